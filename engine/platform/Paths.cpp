#include "engine/platform/Paths.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/FileLayer.h"

namespace engine {
namespace {
std::filesystem::path g_profile;
std::string g_application = "engine";

bool Fail(std::string* error, const std::string& what) {
  if (error) *error = what + ": " + std::strerror(errno);
  return false;
}

// The kernel's own limit on links followed in one path.
constexpr int kMaxLinks = 40;

std::string TemporaryPrefix(std::string_view fileName) { return "." + std::string(fileName) + ".tmp-"; }

std::string Describe(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "something else";
}
}  // namespace

std::filesystem::path Paths::ProfileDir() {
  if (!g_profile.empty()) return g_profile;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / g_application;
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".config" / g_application;
  return std::filesystem::current_path() / ("." + g_application);
}

void Paths::SetApplicationName(std::string name) {
  // A plain folder name: anything else would place the profile elsewhere.
  if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos ||
      name.find('\0') != std::string::npos)
    name = "engine";
  g_application = std::move(name);
}

void Paths::SetProfileDir(std::filesystem::path dir) { g_profile = std::move(dir); }
void Paths::ResetProfileDir() { g_profile.clear(); }

bool ResolveLinks(const std::filesystem::path& path, std::filesystem::path& target, std::string* error) {
  std::filesystem::path at = path;
  for (int links = 0;; ++links) {
    struct stat info {};
    if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      target = at;
      return true;
    }
    if (links == kMaxLinks) {
      errno = ELOOP;
      return Fail(error, "cannot follow the links of " + path.string());
    }
    std::error_code ec;
    const std::filesystem::path next = std::filesystem::read_symlink(at, ec);
    if (ec) {
      if (error) *error = "cannot read the link " + at.string() + ": " + ec.message();
      return false;
    }
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
}

bool IsTemporaryName(std::string_view name, std::string_view fileName, long& pid) {
  const std::string prefix = TemporaryPrefix(fileName);
  if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return false;
  size_t i = prefix.size();
  const size_t digitsFrom = i;
  long value = 0;
  for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
    if (i - digitsFrom == 9) return false;  // more digits than a PID has
    value = value * 10 + (name[i] - '0');
  }
  if (i == digitsFrom || value <= 0 || i == name.size() || name[i] != '-') return false;
  const size_t hexFrom = ++i;
  for (; i < name.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
  if (i == hexFrom) return false;
  pid = value;
  return true;
}

int RemoveStaleTemporaries(const std::filesystem::path& target) {
  FileLayer& fs = FileLayer::Current();
  const std::string fileName = target.filename().string();
  const std::filesystem::path dir = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
  DIR* folder = ::opendir(dir.c_str());
  if (folder == nullptr) return 0;  // no folder, no leftovers; one we cannot list is not ours to clean
  const long self = static_cast<long>(::getpid());
  int removed = 0;
  while (const dirent* entry = ::readdir(folder)) {
    long pid = 0;
    if (!IsTemporaryName(entry->d_name, fileName, pid) || pid == self) continue;
    // Signal 0 only asks whether the process exists; EPERM means it does, under another user.
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    const std::filesystem::path leftover = dir / entry->d_name;
    struct stat info {};
    if (::lstat(leftover.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    if (fs.Unlink(leftover.c_str()) == 0) ++removed;
  }
  ::closedir(folder);
  return removed;
}

bool WriteFileAtomically(const std::filesystem::path& linkOrFile, std::string_view bytes, std::string* error) {
  FileLayer& fs = FileLayer::Current();
  // Through a symbolic link: the temporary file goes beside the file it names, and replaces
  // that file, so the link stays a link.
  std::filesystem::path path;
  if (!ResolveLinks(linkOrFile, path, error)) return false;
  std::error_code ec;
  std::filesystem::path dir = path.parent_path();
  if (dir.empty()) dir = ".";
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    if (error) *error = "cannot create " + dir.string() + ": " + ec.message();
    return false;
  }
  // A unique temporary name, so two writers never share one.
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  std::ostringstream name;
  // The PID lets the next start tell a dead writer's leftover from a live one's file.
  name << TemporaryPrefix(path.filename().string()) << ::getpid() << "-" << std::hex << rng();
  std::filesystem::path tmp = dir / name.str();

  int fd = fs.Open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(error, "cannot create " + tmp.string());
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = fs.Write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(error, "cannot write " + tmp.string());
      fs.Close(fd);
      fs.Unlink(tmp.c_str());
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (fs.Fsync(fd) != 0) {
    Fail(error, "cannot flush " + tmp.string());
    fs.Close(fd);
    fs.Unlink(tmp.c_str());
    return false;
  }
  if (fs.Close(fd) != 0) {
    Fail(error, "cannot close " + tmp.string());
    fs.Unlink(tmp.c_str());
    return false;
  }
  if (fs.Rename(tmp.c_str(), path.c_str()) != 0) {
    Fail(error, "cannot replace " + path.string());
    fs.Unlink(tmp.c_str());
    return false;
  }
  // The rename itself is only durable once the folder is flushed.
  int dfd = fs.Open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (dfd >= 0) {
    fs.Fsync(dfd);
    fs.Close(dfd);
  }
  return true;
}

FileRead ReadFile(const std::filesystem::path& path, std::string& out, std::string* error) {
  FileLayer& fs = FileLayer::Current();
  out.clear();
  // stat() neither opens nor blocks, whatever the path names: a FIFO would wait for a writer,
  // a device could answer.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return FileRead::Missing;
    Fail(error, "cannot inspect " + path.string());
    return FileRead::Failed;
  }
  if (!S_ISREG(info.st_mode)) {
    if (error) *error = path.string() + " is " + Describe(info.st_mode) + ", not a regular file";
    return FileRead::Failed;
  }
  // O_NONBLOCK: should something else take the path's place after the check, opening it still
  // does not wait; fstat below then refuses it.
  int fd = fs.Open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
  if (fd < 0) {
    if (errno == ENOENT) return FileRead::Missing;
    Fail(error, "cannot open " + path.string());
    return FileRead::Failed;
  }
  struct Closer {
    FileLayer& fs;
    int fd;
    ~Closer() { fs.Close(fd); }
  } closer{fs, fd};
  if (fs.Fstat(fd, info) != 0) {
    Fail(error, "cannot inspect " + path.string());
    return FileRead::Failed;
  }
  if (!S_ISREG(info.st_mode)) {
    if (error) *error = path.string() + " is not a regular file";
    return FileRead::Failed;
  }
  // The size is a hint: a file that changes meanwhile is read to its end all the same.
  out.resize(static_cast<size_t>(info.st_size) + 1);
  size_t got = 0;
  for (;;) {
    if (got == out.size()) out.resize(out.size() * 2);
    ssize_t n = fs.Read(fd, out.data() + got, out.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(error, "cannot read " + path.string());
      out.clear();
      return FileRead::Failed;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  out.resize(got);
  return FileRead::Ok;
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& out) { return ReadFile(path, out) == FileRead::Ok; }

}  // namespace engine
