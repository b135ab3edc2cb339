/*
 * Turns table kinds into names and back through one array, gives a DataSource its missing arrays,
 * and tells whether two of them share storage.
 */
#include "framework/savable/DataSource.h"

namespace Template {
namespace {
// Indexed by the enum's value, so the order must follow SavableTable: "text" sits at 6, the value
// of String.
constexpr const char* kNames[kSavableTableCount] = {"int", "uint", "long", "ulong", "float", "double", "text", "vector"};
}

const char* TableName(SavableTable table) { return kNames[static_cast<int>(table)]; }

std::optional<SavableTable> ParseTableName(std::string_view name) {
  for (int i = 0; i < kSavableTableCount; ++i)
    if (name == kNames[i]) return static_cast<SavableTable>(i);
  return std::nullopt;
}

void DataSource::EnsureArrays() {
  ForEachTable(*this, [](SavableTable, std::uint16_t&, IdArray& ids, auto& values) {
    // Only null references are filled; loaded arrays and the counts stay as they are.
    if (!ids) ids = std::make_shared<const std::vector<std::uint16_t>>();
    if (!values) values = std::make_shared<typename std::decay_t<decltype(values)>::element_type>();
  });
}

// Compares references, not contents: equal values in separate arrays do not match.
bool DataSource::SharesArraysWith(const DataSource& o) const {
  return IntIds == o.IntIds && Ints == o.Ints && UIntIds == o.UIntIds && UInts == o.UInts && LongIds == o.LongIds &&
         Longs == o.Longs && ULongIds == o.ULongIds && ULongs == o.ULongs && FloatIds == o.FloatIds &&
         Floats == o.Floats && DoubleIds == o.DoubleIds && Doubles == o.Doubles && StringIds == o.StringIds &&
         Strings == o.Strings && Vector3Ids == o.Vector3Ids && Vector3s == o.Vector3s;
}

}  // namespace Template
