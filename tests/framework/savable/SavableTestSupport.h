#pragma once
// Byte builders and table helpers shared by the savable tests.

#include <bit>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "framework/savable/Bytes.h"
#include "framework/savable/DataSource.h"
#include "framework/savable/SavableAPIUtils.h"

namespace savabletest {

using Bytes = Template::Bytes;

inline Bytes U16(std::uint16_t v) { return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)}; }
inline Bytes U32(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
          static_cast<std::uint8_t>(v >> 24)};
}
inline Bytes F32(float v) { return U32(std::bit_cast<std::uint32_t>(v)); }
inline Bytes Zeros(std::size_t n) { return Bytes(n, 0); }
inline Bytes Text(std::string_view s) { return Bytes(s.begin(), s.end()); }

inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Puts a value into a DataSource the way the store does.
template <class T>
void Put(Template::DataSource& data, std::uint16_t id, const T& value) {
  using Table = Template::SavableTableOf<T>;
  data.EnsureArrays();
  Template::SavableAPIUtils::Update(data.*Table::count, data.*Table::ids, data.*Table::values, id, value);
}

template <class T>
std::vector<std::uint16_t> IdsOf(const Template::DataSource& data) {
  return *(data.*Template::SavableTableOf<T>::ids);
}
template <class T>
std::vector<T> ValuesOf(const Template::DataSource& data) {
  const auto& values = *(data.*Template::SavableTableOf<T>::values);
  return std::vector<T>(values.begin(), values.end());
}

// Waits (up to a generous guard, never as a timing check) until `done` holds; false on timeout.
template <class Fn>
bool Eventually(Fn done, std::chrono::milliseconds guard = std::chrono::seconds(20)) {
  const auto end = std::chrono::steady_clock::now() + guard;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace savabletest
