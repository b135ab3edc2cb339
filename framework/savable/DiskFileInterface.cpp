#include "framework/savable/DiskFileInterface.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <random>
#include <sstream>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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

// ---- mapped reads ----
//
// Reading a page of a mapping that lies past the end of its file raises SIGBUS. The handler
// below, for a fault inside the mapping this thread is reading, maps zero pages over the rest of
// it and notes the cut, and the faulting read goes on with zeros; any other SIGBUS goes to the
// handler that was there before (by default it ends the process, as it would have).

struct MapWatch {
  std::atomic<std::uintptr_t> begin{0};
  std::atomic<std::uintptr_t> end{0};  // page-rounded
  std::atomic<bool> cut{false};
};
thread_local MapWatch t_watch;  // the kernel delivers SIGBUS to the thread that faulted
struct sigaction g_previousBus {};
std::uintptr_t g_pageSize = 4096;

void OnBus(int signal, siginfo_t* info, void* context) {
  const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
  const std::uintptr_t begin = t_watch.begin.load(std::memory_order_relaxed);
  const std::uintptr_t end = t_watch.end.load(std::memory_order_relaxed);
  if (info->si_code == BUS_ADRERR && begin != 0 && at >= begin && at < end) {
    const int savedErrno = errno;  // the interrupted code may be about to read it
    const std::uintptr_t from = at & ~(g_pageSize - 1);
    void* zeros = ::mmap(reinterpret_cast<void*>(from), end - from, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    errno = savedErrno;
    if (zeros != MAP_FAILED) {
      t_watch.cut.store(true, std::memory_order_relaxed);
      return;
    }
  }
  if (g_previousBus.sa_flags & SA_SIGINFO) {
    g_previousBus.sa_sigaction(signal, info, context);
  } else if (g_previousBus.sa_handler != SIG_DFL && g_previousBus.sa_handler != SIG_IGN) {
    g_previousBus.sa_handler(signal);
  } else {
    // Back to the default, and the signal again: it is delivered as the handler returns and ends
    // the process as it would have.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    ::sigemptyset(&fallback.sa_mask);
    ::sigaction(SIGBUS, &fallback, nullptr);
    ::raise(signal);
  }
}

void WatchForCuts() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    g_pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    // The handler there now is read first: ours may run as soon as it is installed.
    ::sigaction(SIGBUS, nullptr, &g_previousBus);
    struct sigaction action {};
    action.sa_sigaction = OnBus;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, nullptr);
  });
}

// A read-only private mapping of a whole file, watched for cuts while it lives; unmapped on every
// path out.
class MappedFile {
 public:
  MappedFile(int fd, std::size_t size) : _size(size) {
    WatchForCuts();
    void* p = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (p == MAP_FAILED) return;
    _data = static_cast<const std::uint8_t*>(p);
    const auto begin = reinterpret_cast<std::uintptr_t>(_data);
    t_watch.cut.store(false, std::memory_order_relaxed);
    t_watch.end.store((begin + size + g_pageSize - 1) & ~(g_pageSize - 1), std::memory_order_relaxed);
    t_watch.begin.store(begin, std::memory_order_relaxed);
    std::atomic_signal_fence(std::memory_order_seq_cst);
  }
  ~MappedFile() {
    if (_data == nullptr) return;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    t_watch.begin.store(0, std::memory_order_relaxed);
    t_watch.end.store(0, std::memory_order_relaxed);
    ::munmap(const_cast<std::uint8_t*>(_data), _size);
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  bool ok() const { return _data != nullptr; }
  std::span<const std::uint8_t> bytes() const { return {_data, _size}; }
  bool Cut() const {
    std::atomic_signal_fence(std::memory_order_seq_cst);
    return t_watch.cut.load(std::memory_order_relaxed);
  }

 private:
  const std::uint8_t* _data = nullptr;
  std::size_t _size;
};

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

namespace {

// Opens the file a read of `filePath` reads: -1 when there is none. `size` gets its size.
int OpenForReading(const std::string& filePath, std::size_t& size) {
  const std::string target = DiskFileInterface::ResolveTarget(filePath);
  DiskFileInterface::RemoveStaleTemporaries(target);
  if (!CheckRegularOrMissing(target)) return -1;
  // O_NONBLOCK: should something else take the path's place after the check, opening it still
  // does not wait; fstat below then refuses it.
  FileDescriptor file{::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (file.fd < 0) {
    if (errno == ENOENT) return -1;
    Fail("cannot open", filePath);
  }
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) Fail("cannot inspect", filePath);
  if (!S_ISREG(info.st_mode)) throw std::runtime_error(filePath + " is " + Describe(info.st_mode) + ", not a save file");
  size = static_cast<std::size_t>(info.st_size);
  return std::exchange(file.fd, -1);
}

Bytes ReadOpened(int fd, std::size_t size, const std::string& filePath) {
  // Exactly the file's size, left unfilled: read() writes every byte of it.
  Bytes bytes;
  bytes.resize(size);
  std::size_t got = 0;
  for (;;) {
    // Once the size is read, one more read finds the end at once, or the bytes of a file that
    // grew meanwhile: the size is a hint, and the file is read to its end all the same.
    std::uint8_t more[4096];
    const bool full = got == bytes.size();
    const ssize_t n = full ? ::read(fd, more, sizeof more) : ::read(fd, bytes.data() + got, bytes.size() - got);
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

}  // namespace

Bytes DiskFileInterface::ReadBytes(const std::string& filePath) {
  std::size_t size = 0;
  FileDescriptor file{OpenForReading(filePath, size)};
  if (file.fd < 0) return {};
  return ReadOpened(file.fd, size, filePath);
}

void DiskFileInterface::UseBytes(const std::string& filePath,
                                 const std::function<void(std::span<const std::uint8_t>)>& use) {
  std::size_t size = 0;
  FileDescriptor file{OpenForReading(filePath, size)};
  if (file.fd >= 0 && size >= kMapFrom) {
    MappedFile map(file.fd, size);
    if (map.ok()) {
      const std::string cut = filePath + " was cut short by another program while it was read";
      try {
        use(map.bytes());
      } catch (...) {
        // What failed on the zeros of a cut is the cut's doing.
        if (map.Cut()) throw std::runtime_error(cut);
        throw;
      }
      if (map.Cut()) throw std::runtime_error(cut);
      return;
    }
  }
  const Bytes bytes = file.fd < 0 ? Bytes{} : ReadOpened(file.fd, size, filePath);
  use(bytes);
}

}  // namespace Template
