#pragma once
// Whole-file access for the savable store. Both calls may come from the save worker's thread.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "framework/savable/Bytes.h"

namespace Template {

class IFileInterface {
 public:
  virtual ~IFileInterface() = default;
  // Replaces the file's whole content with `bytes`, creating it if needed. Throws on failure.
  virtual void WriteBytes(const std::string& filePath, std::span<const std::uint8_t> bytes) = 0;
  // The file's bytes; empty when there is no such file. Throws when the file exists but cannot
  // be read, so a save that is there is never taken for an empty one (and overwritten).
  virtual Bytes ReadBytes(const std::string& filePath) = 0;
  // Calls `use` with the file's bytes, which stay valid only during the call (empty when there is
  // no such file); throws as ReadBytes does. This reads them with ReadBytes; a file system may
  // hand over its own pages instead of a copy.
  virtual void UseBytes(const std::string& filePath, const std::function<void(std::span<const std::uint8_t>)>& use) {
    const Bytes bytes = ReadBytes(filePath);
    use(bytes);
  }
};

}  // namespace Template
