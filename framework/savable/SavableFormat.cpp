#include "framework/savable/SavableFormat.h"

#include <bit>
#include <cstring>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "framework/savable/ByteReaders.h"
#include "framework/savable/SavableAPIUtils.h"

namespace Template {
namespace {

template <class T>
constexpr std::size_t FixedSize() {
  if constexpr (std::is_same_v<T, engine::Vector3>) return 12;
  else return sizeof(T);
}

std::size_t VarUIntSize(std::uint64_t v) {
  std::size_t n = 1;
  while (v >= 0x80) {
    v >>= 7;
    ++n;
  }
  return n;
}

template <class U>
std::uint8_t* Put(std::uint8_t* p, U v) {
  for (std::size_t i = 0; i < sizeof(U); ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
  return p + sizeof(U);
}

std::uint8_t* PutValue(std::uint8_t* p, std::int32_t v) { return Put(p, static_cast<std::uint32_t>(v)); }
std::uint8_t* PutValue(std::uint8_t* p, std::uint32_t v) { return Put(p, v); }
std::uint8_t* PutValue(std::uint8_t* p, std::int64_t v) { return Put(p, static_cast<std::uint64_t>(v)); }
std::uint8_t* PutValue(std::uint8_t* p, std::uint64_t v) { return Put(p, v); }
std::uint8_t* PutValue(std::uint8_t* p, float v) { return Put(p, std::bit_cast<std::uint32_t>(v)); }
std::uint8_t* PutValue(std::uint8_t* p, double v) { return Put(p, std::bit_cast<std::uint64_t>(v)); }
std::uint8_t* PutValue(std::uint8_t* p, const engine::Vector3& v) {
  p = PutValue(p, v.x);
  p = PutValue(p, v.y);
  return PutValue(p, v.z);
}
std::uint8_t* PutValue(std::uint8_t* p, const std::string& s) {
  std::uint64_t n = s.size();
  while (n >= 0x80) {
    *p++ = static_cast<std::uint8_t>(n | 0x80);
    n >>= 7;
  }
  *p++ = static_cast<std::uint8_t>(n);
  if (!s.empty()) std::memcpy(p, s.data(), s.size());
  return p + s.size();
}

template <class Ids, class Values>
void CheckTable(SavableTable table, std::uint16_t count, const Ids& ids, const Values& values) {
  const std::size_t haveIds = ids ? ids->size() : 0, haveValues = values ? values->size() : 0;
  if (count > haveIds || count > haveValues)
    throw std::runtime_error(std::string("the ") + TableName(table) + " table counts " + std::to_string(count) +
                             " entries but holds " + std::to_string(haveIds) + " ids and " +
                             std::to_string(haveValues) + " values");
}

// Decodes table by table; returns the bytes the tables took.
std::size_t Walk(std::span<const std::uint8_t> bytes, DataSource& out) {
  BinaryReader cursor(bytes);
  UShortReader ushorts(cursor);
  ForEachTable(out, [&](SavableTable table, std::uint16_t& count, IdArray& ids, auto& values) {
    using V = typename std::decay_t<decltype(values)>::element_type::value_type;
    count = ushorts.Read();
    typename ReaderOf<V>::type reader(cursor);
    try {
      values = SavableAPIUtils::Create(count, reader);
    } catch (SavableLoadError& e) {
      e.SetTable(table);
      throw;
    }
    ids = SavableAPIUtils::Create(count, ushorts);
  });
  return cursor.Position();
}

}  // namespace

std::size_t SavableFormat::EncodedSize(const DataSource& data) {
  std::size_t size = 0;
  ForEachTable(data, [&](SavableTable table, std::uint16_t count, const IdArray& ids, const auto& values) {
    CheckTable(table, count, ids, values);
    using V = typename std::decay_t<decltype(values)>::element_type::value_type;
    size += 2 + std::size_t{count} * 2;
    if constexpr (std::is_same_v<V, std::string>) {
      for (std::size_t i = 0; i < count; ++i) size += VarUIntSize((*values)[i].size()) + (*values)[i].size();
    } else {
      size += std::size_t{count} * FixedSize<V>();
    }
  });
  return size;
}

std::size_t SavableFormat::FileSize(std::size_t encodedSize) {
  std::size_t size = kMinFileSize;
  while (size < encodedSize) size *= 2;
  return size;
}

Bytes SavableFormat::Encode(const DataSource& data) {
  const std::size_t encoded = EncodedSize(data);
  Bytes out(FileSize(encoded));  // zero-filled: the tail is written by the allocation
  std::uint8_t* p = out.data();
  ForEachTable(data, [&](SavableTable, std::uint16_t count, const IdArray& ids, const auto& values) {
    p = Put(p, count);
    for (std::size_t i = 0; i < count; ++i) p = PutValue(p, (*values)[i]);
    for (std::size_t i = 0; i < count; ++i) p = Put(p, (*ids)[i]);
  });
  MF_ASSERT(static_cast<std::size_t>(p - out.data()) == encoded, "encoded size and encoding disagree");
  return out;
}

DataSource& SavableFormat::Decode(std::span<const std::uint8_t> bytes, DataSource& out) {
  DataSource loaded;
  Walk(bytes, loaded);
  loaded.EnsureArrays();
  out = std::move(loaded);
  return out;
}

std::size_t SavableFormat::DecodedLength(std::span<const std::uint8_t> bytes) {
  DataSource scratch;
  return Walk(bytes, scratch);
}

}  // namespace Template
