#pragma once
// The kill test (scripts/crash-test): a program that plays the game's part, saving through the
// savable store and the preferences every frame, is killed with SIGKILL over and over, and after
// each kill both files are loaded with the project's own loaders.
//
// The game's part (RunGame) keeps, in completed.log beside the files, what it knows reached the
// disk: "store V" once the store's worker has written frame V's values, "prefs V" once
// Preferences::Save has returned with them; each line is flushed to disk before the next frame.
// The killer (KillTest) counts a file that does not load (or that a loader set aside) as corrupt,
// and a value below the last one logged as lost.

#include <cstdint>
#include <filesystem>
#include <string>

namespace crashtest {

struct GameOptions {
  std::filesystem::path dir;
  bool announceWrites = false;  // "w" on stdout as each file write begins
  int prefsIntervalMs = 5;      // the preferences' write interval (the game's is 500)
  // The control: the store's file is rewritten in place (emptied, then written after a pause),
  // as a store without its temporary file would, to show that the check sees what that loses.
  bool unsafeStore = false;
};

// Saves every frame until killed (or `frames` frames, when not 0). Returns the exit code.
int RunGame(const GameOptions& options, int64_t frames = 0);

struct KillOptions {
  std::filesystem::path program;  // this program, run as "game DIR"
  std::filesystem::path dir;      // emptied first
  int count = 100;
  uint32_t seed = 1;
  int maxMs = 300;     // a random kill comes within this long of the start
  bool verbose = false;
  bool unsafeStore = false;  // GameOptions::unsafeStore, for the control: killed in store writes only
};

struct KillFigures {
  int kills = 0;
  int killsAtRandom = 0;
  int killsAfterWriteBegan = 0;
  int corruptFiles = 0;
  int lostValues = 0;
  int temporariesLeftByKills = 0;  // before the next start
  int storeTemporariesLeft = 0;    // of which the store's (the rest are the preferences')
  int strayTemporaries = 0;        // after the next start's loaders ran
  int64_t storeCompleted = 0;      // the last completed values logged at the end
  int64_t prefsCompleted = 0;
  std::string firstFault;
  bool Clean() const { return corruptFiles == 0 && lostValues == 0 && strayTemporaries == 0 && kills > 0; }
  std::string ToString() const;
};

KillFigures KillTest(const KillOptions& options);

}  // namespace crashtest
