#pragma once
// The settings feature: in every level's game screen, the gear menu in the top-left corner with
// the privacy button, the haptics toggle and the sound toggle. A level names the address the
// privacy button opens; only an http or https address passes the data check:
//   "settings": { "privacyUrl": "https://mergefront.example/privacy" }

#include <string>

#include "game/features/Feature.h"

namespace game {

struct SettingsDef {
  std::string privacyUrl;
};

class SettingsFeature : public Feature {
 public:
  std::string_view Name() const override { return "settings"; }
  void ReadData(const engine::DataReader& file, LevelDef& level, const GameData& data) const override;
  void Build(LevelBuild& scene, const LevelDef& level) const override;
  void ResetProcessState() const override;
};

}  // namespace game
