/*
 * Keeps whole files in a map under one mutex, which each method holds to its end; content is
 * handed out as copies.
 */
#include "framework/savable/MemoryFileInterface.h"

namespace Template {

void MemoryFileInterface::WriteBytes(const std::string& filePath, std::span<const std::uint8_t> bytes) {
  std::lock_guard lock(_mutex);
  _files[filePath].assign(bytes.begin(), bytes.end());
  ++_writes;
}

Bytes MemoryFileInterface::ReadBytes(const std::string& filePath) {
  std::lock_guard lock(_mutex);
  auto it = _files.find(filePath);
  // A missing path reads like a file stored empty; Get tells the two apart.
  return it == _files.end() ? Bytes{} : it->second;
}

void MemoryFileInterface::Put(const std::string& filePath, Bytes bytes) {
  std::lock_guard lock(_mutex);
  // The write counter is left alone here.
  _files[filePath] = std::move(bytes);
}

std::optional<Bytes> MemoryFileInterface::Get(const std::string& filePath) const {
  std::lock_guard lock(_mutex);
  auto it = _files.find(filePath);
  if (it == _files.end()) return std::nullopt;
  return it->second;
}

int MemoryFileInterface::Writes() const {
  std::lock_guard lock(_mutex);
  return _writes;
}

}  // namespace Template
