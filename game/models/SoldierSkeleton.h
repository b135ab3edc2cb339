#pragma once
// The soldier's skeleton: seventeen bones of a 1.8 m humanoid, as data. In the rest pose every
// bone has no turn of its own: the body faces +z with its arms and legs hanging straight down,
// so a pose is a list of turns (degrees; +x swings a hanging limb backwards, -x forwards; +z
// swings it to the soldier's right).

#include <array>
#include <string_view>

#include "engine/core/Math.h"

namespace game {

enum class SoldierBone : int {
  Hips,
  Spine,
  Chest,
  Neck,
  Head,
  UpperArmL,
  ForearmL,
  HandL,
  UpperArmR,
  ForearmR,
  HandR,
  ThighL,
  ShinL,
  FootL,
  ThighR,
  ShinR,
  FootR,
  Count,
};

inline constexpr int kSoldierBoneCount = static_cast<int>(SoldierBone::Count);

struct SoldierBoneDef {
  SoldierBone bone;
  std::string_view name;
  SoldierBone parent;         // Count: the soldier's root
  engine::Vector3 position;   // rest position in the parent's space, metres
};

// In hierarchy order: a parent comes before its children.
const std::array<SoldierBoneDef, kSoldierBoneCount>& SoldierSkeleton();
const SoldierBoneDef& SoldierBoneInfo(SoldierBone bone);
std::string_view SoldierBoneName(SoldierBone bone);

}  // namespace game
