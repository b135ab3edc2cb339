#include "framework/savable/DiskFileInterface.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/Log.h"

namespace Template {
namespace {

namespace fs = std::filesystem;

// The kernel's own limit on links followed in one path.
constexpr int kMaxLinks = 40;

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

std::string Describe(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Refuses what is at `path` unless it is a regular file or nothing; true when there is a file.
// stat() neither opens nor blocks, whatever the path names.
bool CheckRegularOrMissing(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return false;
    Fail("cannot inspect", path);
  }
  if (!S_ISREG(info.st_mode)) throw std::runtime_error(path + " is " + Describe(info.st_mode) + ", not a save file");
  return true;
}

std::string TemporaryPrefix(const std::string& fileName) { return "." + fileName + ".tmp-"; }

void WriteAll(int fd, std::span<const std::uint8_t> bytes, const std::string& path) {
  const std::uint8_t* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("cannot write", path);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace

std::string DiskFileInterface::ResolveTarget(const std::string& filePath) {
  fs::path path = filePath;
  for (int links = 0;; ++links) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path.string();
    if (links == kMaxLinks) {
      errno = ELOOP;
      Fail("cannot follow the links of", filePath);
    }
    std::error_code ec;
    const fs::path target = fs::read_symlink(path, ec);
    if (ec) throw std::runtime_error("cannot read the link " + path.string() + ": " + ec.message());
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
}

bool DiskFileInterface::IsTemporaryName(const std::string& name, const std::string& fileName, long& pid) {
  const std::string prefix = TemporaryPrefix(fileName);
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
  std::size_t i = prefix.size();
  long value = 0;
  const std::size_t digitsFrom = i;
  for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
    if (i - digitsFrom == 9) return false;  // more digits than a PID has
    value = value * 10 + (name[i] - '0');
  }
  if (i == digitsFrom || value <= 0 || i == name.size() || name[i] != '-') return false;
  const std::size_t hexFrom = ++i;
  for (; i < name.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
  if (i == hexFrom) return false;
  pid = value;
  return true;
}

int DiskFileInterface::RemoveStaleTemporaries(const std::string& target) {
  const fs::path path = target;
  const std::string fileName = path.filename().string();
  const std::string dir = path.parent_path().empty() ? "." : path.parent_path().string();
  DIR* folder = ::opendir(dir.c_str());
  if (folder == nullptr) return 0;  // no folder, no leftovers; a folder we cannot list is not ours to clean
  const int dirFd = ::dirfd(folder);
  const long self = static_cast<long>(::getpid());
  int removed = 0;
  while (const dirent* entry = ::readdir(folder)) {
    long pid = 0;
    if (!IsTemporaryName(entry->d_name, fileName, pid) || pid == self) continue;
    // Signal 0 only asks whether the process exists; EPERM means it does, under another user.
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    struct stat info {};
    if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
    if (::unlinkat(dirFd, entry->d_name, 0) == 0) ++removed;
  }
  ::closedir(folder);
  if (removed > 0)
    engine::Log::Info("Savable: removed " + std::to_string(removed) + " temporary file(s) of " + target +
                      " left by writers that were stopped mid-write");
  return removed;
}

void DiskFileInterface::WriteBytes(const std::string& filePath, std::span<const std::uint8_t> bytes) {
  const std::string target = ResolveTarget(filePath);
  CheckRegularOrMissing(target);
  const fs::path path = target;
  fs::path dir = path.parent_path();
  if (dir.empty()) dir = ".";
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) throw std::runtime_error("cannot create " + dir.string() + ": " + ec.message());

  // A unique name, so two writers never share one; the PID lets the next open tell a dead
  // writer's leftover from a live one's file.
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  std::ostringstream name;
  name << TemporaryPrefix(path.filename().string()) << ::getpid() << "-" << std::hex << rng();
  const std::string tmp = (dir / name.str()).string();

  FileDescriptor file{::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644)};
  if (file.fd < 0) Fail("cannot create", tmp);
  try {
    WriteAll(file.fd, bytes, tmp);
    if (::fsync(file.fd) != 0) Fail("cannot flush", tmp);
    const int fd = std::exchange(file.fd, -1);
    if (::close(fd) != 0) Fail("cannot close", tmp);
    if (::rename(tmp.c_str(), target.c_str()) != 0) Fail("cannot replace", target);
  } catch (...) {
    ::unlink(tmp.c_str());
    throw;
  }
  // The rename itself is only durable once the folder is flushed.
  FileDescriptor folder{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (folder.fd >= 0) ::fsync(folder.fd);
}

Bytes DiskFileInterface::ReadBytes(const std::string& filePath) {
  const std::string target = ResolveTarget(filePath);
  RemoveStaleTemporaries(target);
  if (!CheckRegularOrMissing(target)) return {};
  // O_NONBLOCK: should something else take the path's place after the check, opening it still
  // does not wait; fstat below then refuses it.
  FileDescriptor file{::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (file.fd < 0) {
    if (errno == ENOENT) return {};
    Fail("cannot open", filePath);
  }
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) Fail("cannot inspect", filePath);
  if (!S_ISREG(info.st_mode)) throw std::runtime_error(filePath + " is " + Describe(info.st_mode) + ", not a save file");

  // Exactly the file's size, left unfilled: read() writes every byte of it.
  Bytes bytes;
  bytes.resize(static_cast<std::size_t>(info.st_size));
  std::size_t got = 0;
  for (;;) {
    // Once the size is read, one more read finds the end at once, or the bytes of a file that
    // grew meanwhile: the size is a hint, and the file is read to its end all the same.
    std::uint8_t more[4096];
    const bool full = got == bytes.size();
    const ssize_t n = full ? ::read(file.fd, more, sizeof more) : ::read(file.fd, bytes.data() + got, bytes.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("cannot read", filePath);
    }
    if (n == 0) break;
    if (full) bytes.insert(bytes.end(), more, more + n);
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

}  // namespace Template
