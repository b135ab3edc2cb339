#pragma once
// The file system behind the savable store. A write goes to a temporary file beside the target,
// is flushed to disk and renamed over it, so a crash, a full disk or a killed process leaves the
// previous save whole.

#include "framework/savable/IFileInterface.h"

namespace Template {

class DiskFileInterface final : public IFileInterface {
 public:
  void WriteBytes(const std::string& filePath, std::span<const std::uint8_t> bytes) override;
  std::vector<std::uint8_t> ReadBytes(const std::string& filePath) override;
};

}  // namespace Template
