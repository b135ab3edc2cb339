#pragma once
// User paths (XDG) and crash-safe file replacement.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Paths {
 public:
  // The folder for preferences and saves: the one the program set, else
  // $XDG_CONFIG_HOME/<application>, else ~/.config/<application>. Not created here.
  static std::filesystem::path ProfileDir();
  static void SetProfileDir(std::filesystem::path dir);
  static void ResetProfileDir();
  // The application's folder name (EngineOptions::applicationName; the engine sets it).
  static void SetApplicationName(std::string name);
};

// Replaces `path` with `bytes` so that a crash at any point leaves either the old file or the new
// one: write a temporary file beside it, flush it to disk, rename it over the old one, flush
// the folder. Creates missing folders. Returns false (with `error` set) on failure, leaving any
// old file as it was.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

// Whole-file read; false if the file cannot be opened.
bool ReadWholeFile(const std::filesystem::path& path, std::string& out);

}  // namespace engine
