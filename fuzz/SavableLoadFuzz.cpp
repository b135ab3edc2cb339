// Fuzz target for the savable loader: any bytes must load or fail with SavableLoadError, and a
// loaded table set must be whole, re-encode to a file that loads back to the same file, and
// survive the table operations. A broken property traps, so libFuzzer keeps the input.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/platform/Log.h"
#include "framework/savable/SavableAPIUtils.h"
#include "framework/savable/SavableFormat.h"
#include "framework/savable/SavableLoadError.h"
#include "framework/savable/Utf8Text.h"

using namespace Template;

namespace {

void Check(bool property) {
  if (!property) __builtin_trap();
}

void CheckWhole(const DataSource& d) {
  ForEachTable(d, [](SavableTable, std::uint16_t count, const IdArray& ids, const auto& values) {
    Check(ids && values && ids->size() == count && values->size() == count);
  });
  for (const std::string& s : *d.Strings) Check(Utf8Text::IsValid(s));
}

// Table operations on a loaded set, which may hold the same id twice.
template <class T>
void Exercise(DataSource& d, std::uint16_t id, const T& value) {
  using Table = SavableTableOf<T>;
  auto& count = d.*Table::count;
  auto& ids = d.*Table::ids;
  auto& values = d.*Table::values;
  // Each operation copies the table; the code paths are the same for a big one, only slower.
  if (count > 4096) return;
  SavableAPIUtils::GetValue(count, ids, values, id, value);
  SavableAPIUtils::Update(count, ids, values, id, value);
  SavableAPIUtils::Delete(ids, values, count, id);
  SavableAPIUtils::Delete(ids, values, count, static_cast<std::uint16_t>(id + 1));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetSink([](const engine::LogEntry&) {});  // a full table logs on every refused insert
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> bytes(data, size);
  DataSource loaded;
  try {
    SavableFormat::Decode(bytes, loaded);
  } catch (const SavableLoadError& e) {
    Check(e.Offset() <= size);
    return 0;
  }
  CheckWhole(loaded);
  Check(SavableFormat::DecodedLength(bytes) <= size);

  const Bytes file = SavableFormat::Encode(loaded);
  Check(file.size() == SavableFormat::FileSize(SavableFormat::EncodedSize(loaded)));
  DataSource again;
  SavableFormat::Decode(file, again);  // must not throw
  CheckWhole(again);
  Check(SavableFormat::DecodedLength(file) == SavableFormat::EncodedSize(loaded));
  Check(SavableFormat::Encode(again) == file);

  const std::uint16_t id = size >= 2 ? static_cast<std::uint16_t>(data[0] | data[1] << 8) : 0;
  Exercise<std::int32_t>(again, id, -1);
  Exercise<std::string>(again, id, std::string("x"));
  Exercise<engine::Vector3>(again, id, engine::Vector3{1, 2, 3});
  CheckWhole(again);
  return 0;
}
