#include "engine/platform/Preferences.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"

namespace engine {
namespace {

struct Store {
  bool loaded = false;
  bool dirty = false;
  std::map<std::string, int32_t, std::less<>> values;
};

Store g_store;

void Load() {
  if (g_store.loaded) return;
  g_store.loaded = true;
  g_store.values.clear();
  std::filesystem::path path = Preferences::FilePath();
  std::string text;
  if (!ReadWholeFile(path, text)) return;  // no file yet: every key reads as its default
  try {
    auto doc = nlohmann::json::parse(text);
    if (!doc.is_object()) throw std::runtime_error("the top level is not an object");
    for (auto& [key, value] : doc.items()) {
      if (!value.is_number_integer()) {
        Log::Warning("Preferences " + path.string() + ": key \"" + key + "\" is not an integer; ignored");
        continue;
      }
      auto v = value.get<int64_t>();
      if (v < INT32_MIN || v > INT32_MAX) {
        Log::Warning("Preferences " + path.string() + ": key \"" + key + "\" is out of range; ignored");
        continue;
      }
      g_store.values[key] = static_cast<int32_t>(v);
    }
  } catch (const std::exception& e) {
    // Keep the unreadable file for whoever wants to look at it, and start from defaults.
    std::filesystem::path aside = path;
    aside += ".unreadable";
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    Log::Warning("Preferences " + path.string() + " could not be read (" + e.what() + "); moved to " +
                 aside.string() + " and starting from defaults");
    g_store.values.clear();
  }
}

}  // namespace

std::filesystem::path Preferences::FilePath() { return Paths::ProfileDir() / "prefs.json"; }

int32_t Preferences::GetInt(std::string_view key, int32_t defaultValue) {
  Load();
  auto it = g_store.values.find(key);
  return it == g_store.values.end() ? defaultValue : it->second;
}

void Preferences::SetInt(std::string_view key, int32_t value) {
  Load();
  auto it = g_store.values.find(key);
  if (it != g_store.values.end() && it->second == value) return;
  g_store.values[std::string(key)] = value;
  g_store.dirty = true;
}

bool Preferences::HasKey(std::string_view key) {
  Load();
  return g_store.values.find(key) != g_store.values.end();
}

void Preferences::DeleteKey(std::string_view key) {
  Load();
  auto it = g_store.values.find(key);
  if (it == g_store.values.end()) return;
  g_store.values.erase(it);
  g_store.dirty = true;
}

void Preferences::DeleteAll() {
  Load();
  if (g_store.values.empty()) return;
  g_store.values.clear();
  g_store.dirty = true;
}

bool Preferences::Save() {
  if (!g_store.loaded || !g_store.dirty) return true;
  nlohmann::json doc = nlohmann::json::object();
  for (auto& [k, v] : g_store.values) doc[k] = v;
  std::string error;
  if (!WriteFileAtomically(FilePath(), doc.dump(2) + "\n", &error)) {
    Log::Error("Preferences could not be saved: " + error);
    return false;
  }
  g_store.dirty = false;
  return true;
}

void Preferences::Reload() { g_store = Store{}; }

}  // namespace engine
