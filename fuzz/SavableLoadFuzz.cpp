// Fuzz target for the savable loader: any bytes must load or fail with SavableLoadError, and a
// loaded table set must be whole, re-encode to a file that loads back to the same file, and
// survive the table operations. A broken property traps, so libFuzzer keeps the input; built
// into the tests (MF_FUZZ_CHECKS_THROW), it throws instead, so the test names the input.
//
// Inputs whose tables declare more than kMaxEntries entries in all are skipped: each would only
// run the same code over up to 65535 entries per table, at a hundred times the cost. The counts
// come from SavableFormat::Counts, a walk that allocates nothing; a full table has its own tests.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <span>
#include <stdexcept>
#include <string>

#include "engine/platform/Log.h"
#include "framework/savable/SavableAPIUtils.h"
#include "framework/savable/SavableFormat.h"
#include "framework/savable/SavableLoadError.h"
#include "framework/savable/Utf8Text.h"

using namespace Template;

namespace {

constexpr std::size_t kMaxEntries = 4096;

#ifdef MF_FUZZ_CHECKS_THROW
#define MF_FUZZ_CHECK(property) \
  ((property) ? void() : throw std::logic_error("fuzz property broken: " #property " (line " + std::to_string(__LINE__) + ")"))
#else
#define MF_FUZZ_CHECK(property) ((property) ? void() : __builtin_trap())
#endif

void CheckWhole(const DataSource& d) {
  ForEachTable(d, [](SavableTable, std::uint16_t count, const IdArray& ids, const auto& values) {
    MF_FUZZ_CHECK(ids && values && ids->size() == count && values->size() == count);
  });
  for (std::string_view s : *d.Strings) MF_FUZZ_CHECK(Utf8Text::IsValid(s));
}

std::array<std::uint16_t, kSavableTableCount> CountsOf(const DataSource& d) {
  std::array<std::uint16_t, kSavableTableCount> counts{};
  ForEachTable(d, [&](SavableTable table, std::uint16_t count, const IdArray&, const auto&) {
    counts[static_cast<std::size_t>(table)] = count;
  });
  return counts;
}

// Table operations on a loaded set, which may hold the same id twice.
template <class T>
void Exercise(DataSource& d, std::uint16_t id, const T& value, const T& other) {
  using Table = SavableTableOf<T>;
  auto& count = d.*Table::count;
  auto& ids = d.*Table::ids;
  auto& values = d.*Table::values;
  SavableAPIUtils::GetValue(count, ids, values, id, value);
  SavableAPIUtils::Update(count, ids, values, static_cast<std::uint16_t>(id ^ 1), other);
  SavableAPIUtils::Update(count, ids, values, id, other);
  SavableAPIUtils::Update(count, ids, values, id, value);  // for texts: shorter again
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
  const auto declared = SavableFormat::Counts(bytes);
  if (std::accumulate(declared.begin(), declared.end(), std::size_t{0}) > kMaxEntries) return 0;

  DataSource loaded;
  try {
    SavableFormat::Decode(bytes, loaded);
  } catch (const SavableLoadError& e) {
    MF_FUZZ_CHECK(e.Offset() <= size);
    return 0;
  }
  CheckWhole(loaded);
  MF_FUZZ_CHECK(CountsOf(loaded) == declared);
  MF_FUZZ_CHECK(SavableFormat::DecodedLength(bytes) <= size);

  const Bytes file = SavableFormat::Encode(loaded);
  MF_FUZZ_CHECK(file.size() == SavableFormat::FileSize(SavableFormat::EncodedSize(loaded)));
  DataSource again;
  SavableFormat::Decode(file, again);  // must not throw
  CheckWhole(again);
  MF_FUZZ_CHECK(SavableFormat::Counts(file) == declared);
  MF_FUZZ_CHECK(SavableFormat::DecodedLength(file) == SavableFormat::EncodedSize(loaded));
  MF_FUZZ_CHECK(SavableFormat::Encode(again) == file);

  const std::uint16_t id = size >= 2 ? static_cast<std::uint16_t>(data[0] | data[1] << 8) : 0;
  Exercise<std::int32_t>(again, id, -1, 7);
  Exercise<std::string>(again, id, std::string("x"), std::string("a longer text"));
  Exercise<engine::Vector3>(again, id, engine::Vector3{1, 2, 3}, engine::Vector3{4, 5, 6});
  CheckWhole(again);
  // What the operations left encodes, and loads back to the same file.
  const Bytes changed = SavableFormat::Encode(again);
  DataSource reloaded;
  SavableFormat::Decode(changed, reloaded);
  MF_FUZZ_CHECK(SavableFormat::Encode(reloaded) == changed);
  return 0;
}
