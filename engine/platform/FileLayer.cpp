/*
 * Forwards file calls to the system and holds the pointer that decides which layer Current
 * returns. A null pointer stands for the real layer, so nothing has to be set up before the first
 * file is written.
 */
#include "engine/platform/FileLayer.h"

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "engine/platform/FrameLoop.h"

namespace engine {
namespace {

FileLayer& Real() {
  static FileLayer real;
  return real;
}

std::atomic<FileLayer*> g_current{nullptr};

}  // namespace

int FileLayer::Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t FileLayer::Read(int fd, void* buffer, size_t size) { return ::read(fd, buffer, size); }
ssize_t FileLayer::Write(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
int FileLayer::Fstat(int fd, struct stat& info) { return ::fstat(fd, &info); }
int FileLayer::Fsync(int fd) { return ::fsync(fd); }
int FileLayer::Close(int fd) { return ::close(fd); }
int FileLayer::Rename(const char* from, const char* to) {
  int rc = std::rename(from, to);
  // A file written whole (WriteFileAtomically ends with this rename) is copied to the page's
  // storage; on the desktop it is on disk already.
  if (rc == 0) PersistFiles();
  return rc;
}
int FileLayer::Unlink(const char* path) { return ::unlink(path); }

FileLayer& FileLayer::Current() {
  // The acquire load pairs with the exchange in Set, so a thread that sees a new layer also sees
  // it fully constructed.
  FileLayer* layer = g_current.load(std::memory_order_acquire);
  return layer ? *layer : Real();
}

FileLayer* FileLayer::Set(FileLayer* layer) {
  // The real layer is stored as null, so handing back the pointer that Set returned restores the
  // initial state.
  FileLayer* previous = g_current.exchange(layer == &Real() ? nullptr : layer, std::memory_order_acq_rel);
  return previous ? previous : &Real();
}

}  // namespace engine
