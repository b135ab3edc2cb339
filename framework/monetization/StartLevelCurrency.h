#pragma once
// The starting money of every level: entry k - 1 is the amount of the level at build index k
// (index 0 is the first scene and has none). Read from data/assets/StartLevelCurrency.json:
//   { "count": [300, 400, 500] }

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class DataErrors;
}

namespace Template {

struct StartLevelCurrency {
  static constexpr const char* AssetName = "StartLevelCurrency";

  std::vector<int32_t> count;

  // The amount for a build index, or nothing when the asset has no entry for it.
  std::optional<int32_t> ForBuildIndex(int buildIndex) const;

  // Reads and checks the asset; faults go to `errors` (the result is then empty).
  static StartLevelCurrency Read(engine::DataErrors& errors);
  // The asset from the data folder; null if it could not be read (each fault logged).
  static std::shared_ptr<const StartLevelCurrency> Load();
};

}  // namespace Template
