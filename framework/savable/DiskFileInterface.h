#pragma once
// The file system behind the savable store.
//
// A write goes to a temporary file beside the target, is flushed to disk and renamed over it, so
// a crash, a full disk or a killed process leaves the previous save whole. A path that is a
// symbolic link is followed to the file it names: that file is replaced and the link stays.
// Only a regular file (or none) is read or replaced; anything else at the path (a folder, a FIFO,
// a device) is refused without being opened, so it can neither block nor be written over.
//
// Reading is how a store opens its file: it first removes the temporary files that writers
// killed mid-write left beside it (".NAME.tmp-PID-..." whose process PID is gone).
//
// UseBytes maps a file of kMapFrom bytes or more rather than copying it: decoding then reads the
// page cache itself, and the padding a save file carries past its tables is never touched. Should
// another program cut the file short while it is mapped, the pages past its new end read as zeros
// (instead of the SIGBUS that would end the process) and the call throws once `use` returns.

#include <string>

#include "framework/savable/IFileInterface.h"

namespace Template {

class DiskFileInterface final : public IFileInterface {
 public:
  void WriteBytes(const std::string& filePath, std::span<const std::uint8_t> bytes) override;
  Bytes ReadBytes(const std::string& filePath) override;
  void UseBytes(const std::string& filePath, const std::function<void(std::span<const std::uint8_t>)>& use) override;

  // Files from this size are mapped by UseBytes; smaller ones are read.
  static constexpr std::size_t kMapFrom = std::size_t{1} << 20;

  // The file a write to `filePath` replaces: the path with its symbolic links followed (up to 40;
  // more throws). A link to nothing gives the path it names, which the write then creates.
  static std::string ResolveTarget(const std::string& filePath);
  // Removes the temporary files of `target`'s writers whose process is gone; returns how many.
  // A live process's are kept, this one's too.
  static int RemoveStaleTemporaries(const std::string& target);
  // Whether `name` is a temporary file name of a write to a file named `fileName`, and its PID.
  static bool IsTemporaryName(const std::string& name, const std::string& fileName, long& pid);
};

}  // namespace Template
