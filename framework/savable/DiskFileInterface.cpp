#include "framework/savable/DiskFileInterface.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/Paths.h"

namespace Template {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path) {
  throw std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

// Closes the descriptor on every path out.
struct FileDescriptor {
  int fd;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

void DiskFileInterface::WriteBytes(const std::string& filePath, std::span<const std::uint8_t> bytes) {
  std::string error;
  std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!engine::WriteFileAtomically(filePath, view, &error)) throw std::runtime_error(error);
}

std::vector<std::uint8_t> DiskFileInterface::ReadBytes(const std::string& filePath) {
  FileDescriptor file{::open(filePath.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) {
    if (errno == ENOENT) return {};
    Fail("cannot open", filePath);
  }
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) Fail("cannot inspect", filePath);
  if (!S_ISREG(info.st_mode)) throw std::runtime_error(filePath + " is not a regular file");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
  std::size_t got = 0;
  // The size is a hint: a file that grows or shrinks meanwhile is read to its end all the same.
  for (;;) {
    if (got == bytes.size()) bytes.resize(bytes.size() + 4096);
    ssize_t n = ::read(file.fd, bytes.data() + got, bytes.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("cannot read", filePath);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

}  // namespace Template
