// The kill test's program: "game DIR" plays the game's part until killed; "kill COUNT DIR" runs
// it COUNT times, kills it each time and checks what the next start finds (CrashTest.h).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "tests/tools/crashtest/CrashTest.h"

namespace {

// The exit code 2 keeps a bad command line apart from the 1 that main returns when a kill test is
// not clean.
int Usage() {
  std::fprintf(stderr,
               "usage: mergefront_crashtest game DIR [--announce-writes] [--frames N]\n"
               "       mergefront_crashtest kill COUNT DIR [--seed N] [--max-ms MS] [--unsafe-store]\n"
               "  --unsafe-store: the control, a store that rewrites its file in place\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string role = argv[1];
  if (role == "game") {
    crashtest::GameOptions o;
    o.dir = argv[2];
    // Stays 0 without --frames, which makes RunGame save until it is killed.
    long long frames = 0;
    for (int i = 3; i < argc; ++i) {
      const std::string a = argv[i];
      // A --frames given last, with no number after it, fails its bounds check and ends in Usage.
      if (a == "--announce-writes") o.announceWrites = true;
      else if (a == "--unsafe-store") o.unsafeStore = true;
      else if (a == "--frames" && i + 1 < argc) frames = std::atoll(argv[++i]);
      else return Usage();
    }
    return crashtest::RunGame(o, frames);
  }
  if (role == "kill" && argc >= 4) {
    crashtest::KillOptions o;
    o.count = std::atoi(argv[2]);
    o.dir = argv[3];
    // Resolves the link to the running binary's real path, so it holds however the program was
    // started.
    o.program = std::filesystem::canonical("/proc/self/exe");
    o.verbose = true;
    // The process id varies the kills between runs; --seed below replaces it to repeat one.
    o.seed = static_cast<uint32_t>(::getpid());
    for (int i = 4; i < argc; ++i) {
      const std::string a = argv[i];
      if (a == "--seed" && i + 1 < argc) o.seed = static_cast<uint32_t>(std::atol(argv[++i]));
      else if (a == "--max-ms" && i + 1 < argc) o.maxMs = std::atoi(argv[++i]);
      else if (a == "--unsafe-store") o.unsafeStore = true;
      else return Usage();
    }
    // atoi gives 0 for text that is no number, so "kill abc DIR" stops here, before KillTest
    // empties the directory.
    if (o.count <= 0) return Usage();
    // Printed and flushed before the first kill, so the seed is known even if the run is cut
    // short.
    std::printf("crashtest: seed %u\n", o.seed);
    std::fflush(stdout);
    const crashtest::KillFigures f = crashtest::KillTest(o);
    std::printf("%s", f.ToString().c_str());
    return f.Clean() ? 0 : 1;
  }
  return Usage();
}
