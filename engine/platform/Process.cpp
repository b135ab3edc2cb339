#include "engine/platform/Process.h"

#include "engine/platform/Threads.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

extern char** environ;

namespace engine {

bool SpawnDetached(const std::vector<std::string>& argv, std::string& error) {
  if (argv.empty() || argv[0].empty()) {
    error = "no program given";
    return false;
  }
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  // The child must not read what is typed at the game's terminal.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
#ifdef POSIX_SPAWN_SETSID
  // Its own session: a browser started from here outlives the game and its terminal.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
#endif
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    error = std::strerror(rc);
    return false;
  }
  // Without threads nobody reaps it: it stays a zombie until the game exits, which harms nothing.
  if (!Threads::available()) return true;
  try {
    std::thread([pid] {
      int status = 0;
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
    // No thread to reap it: the child stays a zombie until the game exits, which harms nothing.
  }
  return true;
}

namespace {
volatile std::sig_atomic_t g_quitSignal = 0;

void OnQuitSignal(int signal) {
  if (g_quitSignal) {
    // Asked twice: the run is stuck or the user insists.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return;
  }
  g_quitSignal = signal;
}
}  // namespace

void QuitOnSignals() {
  struct sigaction action {};
  action.sa_handler = &OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &action, nullptr);
}

bool QuitSignalled() { return g_quitSignal != 0; }

}  // namespace engine
