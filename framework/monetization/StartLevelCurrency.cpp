/*
 * Reads the starting amounts from a JSON asset and finds one by build index. Load passes on what
 * Read built only if no fault was collected, so its callers never get a partly read list.
 */
#include "framework/monetization/StartLevelCurrency.h"

#include <string>

#include "engine/assets/DataReader.h"
#include "engine/platform/Log.h"

namespace Template {

std::optional<int32_t> StartLevelCurrency::ForBuildIndex(int buildIndex) const {
  // With three entries, index 1 yields count[0] and 3 yields count[2], while 0 and 4 yield
  // nothing. Testing the lower bound first keeps a negative index from being cast to a huge
  // size_t.
  if (buildIndex < 1 || static_cast<size_t>(buildIndex) > count.size()) return std::nullopt;
  return count[static_cast<size_t>(buildIndex - 1)];
}

StartLevelCurrency StartLevelCurrency::Read(engine::DataErrors& errors) {
  StartLevelCurrency asset;
  engine::DataReader doc = engine::DataReader::Open(std::string("assets/") + AssetName + ".json", errors);
  engine::DataReader list = doc["count"];
  if (!list.IsArray()) {
    list.Fail("expected a list of starting amounts, one for each level (build index 1 on)");
    return asset;
  }
  if (list.Size() == 0) list.Fail("expected at least one level's starting amount");
  for (const engine::DataReader& entry : list.Elements()) asset.count.push_back(entry.Int(0, 1000000000));
  return asset;
}

std::shared_ptr<const StartLevelCurrency> StartLevelCurrency::Load() {
  // Read anew each time: once per level start, a file of a few bytes.
  engine::DataErrors errors;
  StartLevelCurrency asset = Read(errors);
  if (!errors.ok()) {
    engine::Log::Error(errors.ToString());
    return nullptr;
  }
  return std::make_shared<const StartLevelCurrency>(std::move(asset));
}

}  // namespace Template
