#pragma once
// The preferences store: 32-bit integers by key, kept in prefs.json in the profile folder.
// Reads come from memory; changes are written (atomically) at the end of the frame in which
// they were made, on Save(), and when the engine shuts down.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Preferences {
 public:
  static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
  static void SetInt(std::string_view key, int32_t value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Writes now if anything changed; false if the write failed (logged; retried at the next Save).
  static bool Save();

  // Forget what is in memory and read the file of the current profile folder again.
  static void Reload();
  static std::filesystem::path FilePath();
};

}  // namespace engine
