// Fuzz target for the preferences file: the input is prefs.json, read by engine::Preferences as a
// start reads it. Whatever the bytes, the store loads without a crash and is never read-only (a
// file that can be read is never one that cannot); a file that does not parse as an object is
// moved aside whole and the store starts empty; one that does gives every integer key in the
// 32-bit range its value and ignores the rest. Then a change is written and read back: the
// written file holds what the store held, and nothing else.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "fuzz/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::Preferences;

fs::path g_profile;

// Again for every input: a test that runs the target may put the profile folder back between.
void Prepare() {
  if (g_profile.empty()) {
    engine::Log::SetSink([](const engine::LogEntry&) {});
    g_profile = mffuzz::ScratchFolder() / "profile";
    fs::create_directories(g_profile);
  }
  engine::Paths::SetProfileDir(g_profile);
  Preferences::SetWriteInterval(std::chrono::milliseconds(0));
}

std::string ReadBack(const fs::path& path) {
  std::string text;
  MF_FUZZ_CHECK(engine::ReadFile(path, text) == engine::FileRead::Ok);
  return text;
}

// What the file should give: the integer keys in range, by the same JSON grammar; false when the
// file is not a JSON object.
bool Expected(std::string_view text, std::map<std::string, int32_t>& out) {
  nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return false;
  for (auto& [key, value] : doc.items()) {
    if (!value.is_number_integer()) continue;
    const int64_t v = value.is_number_unsigned() && value.get<uint64_t>() > INT64_MAX ? INT64_MAX : value.get<int64_t>();
    if (v >= INT32_MIN && v <= INT32_MAX) out[key] = static_cast<int32_t>(v);
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Prepare();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Prepare();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const fs::path file = Preferences::FilePath(), aside = file.string() + ".unreadable";
  std::error_code ec;
  fs::remove(aside, ec);
  mffuzz::WriteWhole(file, text);
  Preferences::Reload();

  std::map<std::string, int32_t> expected;
  const bool parses = Expected(text, expected);
  MF_FUZZ_CHECK(!Preferences::IsReadOnly());
  if (!parses) {
    MF_FUZZ_CHECK(!fs::exists(fs::symlink_status(file)));
    MF_FUZZ_CHECK(ReadBack(aside) == text);
  } else {
    MF_FUZZ_CHECK(!fs::exists(fs::symlink_status(aside)));
  }
  // Every key the file gives reads back; a key it does not give reads as the default.
  for (const auto& [key, value] : expected) {
    MF_FUZZ_CHECK(Preferences::HasKey(key));
    MF_FUZZ_CHECK(Preferences::GetInt(key, value == 0 ? 1 : 0) == value);
  }
  const std::string absent = "\x01 not a key of any input";
  if (!expected.count(absent)) MF_FUZZ_CHECK(!Preferences::HasKey(absent) && Preferences::GetInt(absent, 42) == 42);

  // Written and read again: the same values, and nothing the file had that the store ignored.
  Preferences::SetInt("fuzz.written", static_cast<int32_t>(size));
  expected["fuzz.written"] = static_cast<int32_t>(size);
  MF_FUZZ_CHECK(Preferences::Save());
  std::map<std::string, int32_t> written;
  MF_FUZZ_CHECK(Expected(ReadBack(file), written));
  MF_FUZZ_CHECK(written == expected);
  Preferences::Reload();
  for (const auto& [key, value] : expected) MF_FUZZ_CHECK(Preferences::GetInt(key, value == 0 ? 1 : 0) == value);
  return 0;
}
