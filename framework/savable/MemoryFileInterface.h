#pragma once
// Files kept in memory: for tests, tools and benchmarks that must not touch the disk.
// Safe to use from the save worker and the main thread at once.

#include <map>
#include <mutex>
#include <optional>

#include "framework/savable/IFileInterface.h"

namespace Template {

class MemoryFileInterface : public IFileInterface {
 public:
  void WriteBytes(const std::string& filePath, std::span<const std::uint8_t> bytes) override;
  Bytes ReadBytes(const std::string& filePath) override;

  void Put(const std::string& filePath, Bytes bytes);
  std::optional<Bytes> Get(const std::string& filePath) const;
  // Successful WriteBytes calls so far.
  int Writes() const;

 private:
  mutable std::mutex _mutex;
  std::map<std::string, Bytes> _files;
  int _writes = 0;
};

}  // namespace Template
