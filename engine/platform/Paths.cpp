#include "engine/platform/Paths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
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

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
  FileLayer& fs = FileLayer::Current();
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
  name << "." << path.filename().string() << ".tmp-" << ::getpid() << "-" << std::hex << rng();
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
  int fd = fs.Open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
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
  struct stat info {};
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
