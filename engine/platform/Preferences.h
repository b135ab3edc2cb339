#pragma once
// The preferences store: 32-bit integers by key, kept in prefs.json in the profile folder.
//
// Reads and changes are in memory, on the main thread. Writing is a worker's job: the engine
// hands the changes over at the end of every frame (SaveInBackground), the worker coalesces
// them and replaces the file atomically at most once per write interval; a scene change hands
// them over to be written at once, and the engine's end writes and waits (Save). A frame never
// waits for a disk.
//
// The file is never lost: a file that exists but cannot be read (permissions, an I/O error, a
// folder in its place) is logged as an error and leaves the store read-only for the run (the
// game goes on with defaults and its changes in memory; the file is not touched). A file that
// does not parse is moved aside (prefs.json.unreadable, or -2, -3... beside an earlier one) and
// logged, and the store starts from defaults.
//
// A prefs.json that is a symbolic link is read and written through: the file it names is
// replaced and the link stays. Loading first removes the temporary files that writers killed
// mid-write left beside that file.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

enum class SaveTiming {
  Coalesced,  // within the write interval of the worker's last write
  Prompt,     // at once, without waiting for the interval
};

class Preferences {
 public:
  static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
  static void SetInt(std::string_view key, int32_t value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Hands what changed to the writer and returns at once.
  static void SaveInBackground(SaveTiming timing = SaveTiming::Coalesced);
  // Writes every change now and waits for it: true when the file holds them. False when the
  // write failed (logged; the worker tries again) or the store is read-only and has changes.
  static bool Save();

  // Read-only for this run: the file exists but could not be read (the log said why).
  static bool IsReadOnly();

  // Waits for the writer to finish what it was given, then forgets what is in memory; the next
  // call reads the file of the current profile folder again. Changes not yet handed over are
  // dropped.
  static void Reload();
  static std::filesystem::path FilePath();

  // The least time between two writes of the worker (default 500 ms); tests make it long.
  static void SetWriteInterval(std::chrono::milliseconds interval);
  static constexpr std::chrono::milliseconds kDefaultWriteInterval{500};
};

}  // namespace engine
