/*
 * Gives the process one scratch folder, created on first call and deleted by an exit handler, and
 * writes whole files with plain system calls. The folder's path is shared state without a lock.
 */
#include "fuzz/FuzzSupport.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace mffuzz {
namespace {

std::filesystem::path g_scratch;

void RemoveScratch() {
  // The error code keeps a failed removal from throwing inside an exit handler, which would end
  // the process.
  std::error_code ec;
  if (!g_scratch.empty()) std::filesystem::remove_all(g_scratch, ec);
}

}  // namespace

const std::filesystem::path& ScratchFolder() {
  if (!g_scratch.empty()) return g_scratch;
  std::error_code ec;
  std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                             : std::filesystem::temp_directory_path();
  std::random_device rd;
  g_scratch = base / ("mergefront-fuzz-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
  std::filesystem::create_directories(g_scratch);
  std::atexit(RemoveScratch);
  return g_scratch;
}

void WriteWhole(const std::filesystem::path& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(errno));
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    // A signal before any byte was written is no failure: the same range is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(errno));
    }
    // A write may take fewer bytes than asked, so the loop goes on from where it stopped.
    p += n;
    left -= static_cast<size_t>(n);
  }
  ::close(fd);
}

}  // namespace mffuzz
