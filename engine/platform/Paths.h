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
// one: write a temporary file (".NAME.tmp-PID-HEX") beside it, flush it to disk, rename it over
// the old one, flush the folder. A path that is a symbolic link is followed to the file it
// names: that file is replaced and the link stays. Creates missing folders. Returns false (with
// `error` set) on failure, leaving any old file as it was.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

// The file a write to `path` replaces: the path with its symbolic links followed (up to 40, the
// kernel's own limit). A link to nothing gives the path it names, which a write then creates.
// False (with `error` set) for a loop or a link that cannot be read.
bool ResolveLinks(const std::filesystem::path& path, std::filesystem::path& target, std::string* error = nullptr);

// Removes the temporary files that writers of `target` killed mid-write left beside it (those
// of WriteFileAtomically's pattern whose process is gone); returns how many. A live process's
// are kept, this one's too. Through the file layer's Unlink.
int RemoveStaleTemporaries(const std::filesystem::path& target);

// Whether `name` is a temporary file name of a write to a file named `fileName`, and its PID.
bool IsTemporaryName(std::string_view name, std::string_view fileName, long& pid);

enum class FileRead {
  Ok,
  Missing,  // there is no such file
  Failed,   // something is there but could not be read: permissions, an I/O error, not a file
};

// Reads a whole regular file; `error` says why when it Failed. Anything else at the path (a
// FIFO, a device) is refused without waiting for it: the open does not block. Through the file
// layer (FileLayer.h), like WriteFileAtomically.
FileRead ReadFile(const std::filesystem::path& path, std::string& out, std::string* error = nullptr);

// Whole-file read; false if the file is missing or cannot be read.
bool ReadWholeFile(const std::filesystem::path& path, std::string& out);

}  // namespace engine
