#pragma once
// User paths (XDG), crash-safe file replacement and whole-file reads.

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

enum class FileRead {
  Ok,
  Missing,  // there is no such file
  Failed,   // something is there but could not be read: permissions, an I/O error, not a file
};

// Reads a whole regular file; `error` says why when it Failed. Through the file layer
// (FileLayer.h), like WriteFileAtomically.
FileRead ReadFile(const std::filesystem::path& path, std::string& out, std::string* error = nullptr);

// Whole-file read; false if the file is missing or cannot be read.
bool ReadWholeFile(const std::filesystem::path& path, std::string& out);

}  // namespace engine
