#pragma once
// The system calls that the crash-safe file helpers (Paths.h) go through. The real layer calls
// the system; a test puts one in its place that fails or counts, to show what a failing disk, a
// crash between two calls, or the frame thread's share of the flushes does. Each call returns
// what the system call would (-1 with errno set on failure).

#include <cstddef>
#include <sys/stat.h>
#include <sys/types.h>

namespace engine {

class FileLayer {
 public:
  virtual ~FileLayer() = default;
  virtual int Open(const char* path, int flags, mode_t mode);
  virtual ssize_t Read(int fd, void* buffer, size_t size);
  virtual ssize_t Write(int fd, const void* data, size_t size);
  virtual int Fstat(int fd, struct stat& info);
  virtual int Fsync(int fd);
  virtual int Close(int fd);
  virtual int Rename(const char* from, const char* to);
  virtual int Unlink(const char* path);

  // The layer in use (the real one unless a test put another in place). Any thread may call it.
  static FileLayer& Current();
  // Puts `layer` in place and returns the previous one; null puts the real one back. The caller
  // keeps `layer` alive while it is in place, and swaps only while no file is being written.
  static FileLayer* Set(FileLayer* layer);
};

// Puts a layer in place for a scope.
class ScopedFileLayer {
 public:
  explicit ScopedFileLayer(FileLayer& layer) : _previous(FileLayer::Set(&layer)) {}
  ~ScopedFileLayer() { FileLayer::Set(_previous); }
  ScopedFileLayer(const ScopedFileLayer&) = delete;
  ScopedFileLayer& operator=(const ScopedFileLayer&) = delete;

 private:
  FileLayer* _previous;
};

}  // namespace engine
