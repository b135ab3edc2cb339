#pragma once
// The in-memory table set of a savable store: eight typed tables, each a count, an id array and
// a value array. Arrays are shared, never grown in place: an insertion or removal builds new
// arrays and swaps the references, so a copy of a DataSource is a cheap, stable view.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "framework/savable/Bytes.h"
#include "framework/savable/TextArray.h"

namespace Template {

// Ids are never written in place, so an id array is immutable once built.
using IdArray = std::shared_ptr<const std::vector<std::uint16_t>>;
// What holds a table's values: a vector, except for texts, which share one block (TextArray.h).
template <class T>
struct ValueStorage {
  using type = PlainVector<T>;
};
template <>
struct ValueStorage<std::string> {
  using type = TextArray;
};
// Values of an existing id are written in place (the store copies first while a reader holds it).
template <class T>
using ValueArray = std::shared_ptr<typename ValueStorage<T>::type>;

// A table holds at most this many entries: its count is 16 bits wide.
inline constexpr std::size_t kMaxTableEntries = 65535;

// The tables in file order.
enum class SavableTable : std::uint8_t { Int, UInt, Long, ULong, Float, Double, String, Vector3 };
inline constexpr int kSavableTableCount = 8;

// "int", "uint", "long", "ulong", "float", "double", "text", "vector".
const char* TableName(SavableTable table);
std::optional<SavableTable> ParseTableName(std::string_view name);

struct DataSource {
  std::uint16_t CountInts = 0;
  std::uint16_t CountUInts = 0;
  std::uint16_t CountLong = 0;
  std::uint16_t CountULong = 0;
  std::uint16_t CountFloat = 0;
  std::uint16_t CountDouble = 0;
  std::uint16_t CountString = 0;
  std::uint16_t CountVector3 = 0;

  IdArray IntIds;
  ValueArray<std::int32_t> Ints;
  IdArray UIntIds;
  ValueArray<std::uint32_t> UInts;
  IdArray LongIds;
  ValueArray<std::int64_t> Longs;
  IdArray ULongIds;
  ValueArray<std::uint64_t> ULongs;
  IdArray FloatIds;
  ValueArray<float> Floats;
  IdArray DoubleIds;
  ValueArray<double> Doubles;
  IdArray StringIds;
  ValueArray<std::string> Strings;
  IdArray Vector3Ids;
  ValueArray<engine::Vector3> Vector3s;

  // Gives every table that has none an empty id array and an empty value array.
  void EnsureArrays();
  // True when both hold the very same sixteen arrays.
  bool SharesArraysWith(const DataSource& other) const;
};

// The value type of a table from its value array: std::string for a TextArray.
template <class Array>
using TableValue = std::conditional_t<std::is_same_v<typename std::decay_t<Array>::element_type, TextArray>, std::string,
                                      typename std::decay_t<Array>::element_type::value_type>;

// Which table holds values of type T, and its three members. Each table has its own value type.
template <class T>
struct SavableTableOf;

#define MF_SAVABLE_TABLE(Type, Kind, CountField, IdsField, ValuesField)           \
  template <>                                                                     \
  struct SavableTableOf<Type> {                                                   \
    static constexpr SavableTable kind = SavableTable::Kind;                      \
    static constexpr auto count = &DataSource::CountField;                        \
    static constexpr auto ids = &DataSource::IdsField;                            \
    static constexpr auto values = &DataSource::ValuesField;                      \
  };
MF_SAVABLE_TABLE(std::int32_t, Int, CountInts, IntIds, Ints)
MF_SAVABLE_TABLE(std::uint32_t, UInt, CountUInts, UIntIds, UInts)
MF_SAVABLE_TABLE(std::int64_t, Long, CountLong, LongIds, Longs)
MF_SAVABLE_TABLE(std::uint64_t, ULong, CountULong, ULongIds, ULongs)
MF_SAVABLE_TABLE(float, Float, CountFloat, FloatIds, Floats)
MF_SAVABLE_TABLE(double, Double, CountDouble, DoubleIds, Doubles)
MF_SAVABLE_TABLE(std::string, String, CountString, StringIds, Strings)
MF_SAVABLE_TABLE(engine::Vector3, Vector3, CountVector3, Vector3Ids, Vector3s)
#undef MF_SAVABLE_TABLE

// Calls fn(SavableTable, count&, ids&, values&) for the eight tables in file order; `data` may be
// const. TableValue<decltype(values)> tells the table's type.
template <class Source, class Fn>
void ForEachTable(Source& data, Fn&& fn) {
  fn(SavableTable::Int, data.CountInts, data.IntIds, data.Ints);
  fn(SavableTable::UInt, data.CountUInts, data.UIntIds, data.UInts);
  fn(SavableTable::Long, data.CountLong, data.LongIds, data.Longs);
  fn(SavableTable::ULong, data.CountULong, data.ULongIds, data.ULongs);
  fn(SavableTable::Float, data.CountFloat, data.FloatIds, data.Floats);
  fn(SavableTable::Double, data.CountDouble, data.DoubleIds, data.Doubles);
  fn(SavableTable::String, data.CountString, data.StringIds, data.Strings);
  fn(SavableTable::Vector3, data.CountVector3, data.Vector3Ids, data.Vector3s);
}

}  // namespace Template
