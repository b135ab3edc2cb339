/*
 * Holds the soldier's rest pose as one constant table and answers lookups of a bone's row or name
 * from it. The table is built on the first call and lives until the process ends, so the
 * references and names handed out stay valid.
 */
#include "game/models/SoldierSkeleton.h"

namespace game {

const std::array<SoldierBoneDef, kSoldierBoneCount>& SoldierSkeleton() {
  using B = SoldierBone;
  // Feet touch the ground at y = 0 (the foot bone is the ankle, 6 cm up); shoulders at 1.44 m.
  static const std::array<SoldierBoneDef, kSoldierBoneCount> skeleton = {{
      {B::Hips, "Hips", B::Count, {0, 0.95f, 0}},
      {B::Spine, "Spine", B::Hips, {0, 0.10f, 0}},
      {B::Chest, "Chest", B::Spine, {0, 0.20f, 0}},
      {B::Neck, "Neck", B::Chest, {0, 0.24f, 0}},
      {B::Head, "Head", B::Neck, {0, 0.08f, 0}},
      {B::UpperArmL, "UpperArm.L", B::Chest, {-0.21f, 0.19f, 0}},
      {B::ForearmL, "Forearm.L", B::UpperArmL, {0, -0.30f, 0}},
      {B::HandL, "Hand.L", B::ForearmL, {0, -0.27f, 0}},
      {B::UpperArmR, "UpperArm.R", B::Chest, {0.21f, 0.19f, 0}},
      {B::ForearmR, "Forearm.R", B::UpperArmR, {0, -0.30f, 0}},
      {B::HandR, "Hand.R", B::ForearmR, {0, -0.27f, 0}},
      {B::ThighL, "Thigh.L", B::Hips, {-0.09f, -0.04f, 0}},
      {B::ShinL, "Shin.L", B::ThighL, {0, -0.43f, 0}},
      {B::FootL, "Foot.L", B::ShinL, {0, -0.42f, 0}},
      {B::ThighR, "Thigh.R", B::Hips, {0.09f, -0.04f, 0}},
      {B::ShinR, "Shin.R", B::ThighR, {0, -0.43f, 0}},
      {B::FootR, "Foot.R", B::ShinR, {0, -0.42f, 0}},
  }};
  return skeleton;
}

// The enum value is used as the row number, so the table's rows must stay in the order of
// SoldierBone; a swapped pair would return the wrong bone. Count has no row and must not be
// passed.
const SoldierBoneDef& SoldierBoneInfo(SoldierBone bone) { return SoldierSkeleton()[static_cast<size_t>(bone)]; }

std::string_view SoldierBoneName(SoldierBone bone) { return SoldierBoneInfo(bone).name; }

}  // namespace game
