/*
 * Defines the soldier's poses as lists of bone turns, keys them into clips at set times, and wires
 * the clips into a four-layer animator controller. With and Mirror derive new poses from existing
 * ones, and Key writes a pose into a clip. Build declares the parameters, layers, states and
 * transitions; SoldierAnimatorController runs it once and hands out the shared result. The pose
 * constants are initialised from top to bottom, so one that is built from another must stay below
 * it.
 */
#include "game/models/SoldierAnimations.h"

#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/platform/Log.h"
#include "game/models/SoldierSkeleton.h"

namespace game {

using engine::AnimationClip;
using engine::Vector3;
using B = SoldierBone;

namespace {

// A pose: turns (Euler degrees) of some bones.
struct Turn {
  B bone;
  Vector3 euler;
};
using Pose = std::vector<Turn>;

// `base` with the turns of `changes` put over it.
Pose With(Pose base, const Pose& changes) {
  // A matching bone's turn is replaced whole, not added to: an arm at {0, 0, -6} changed to {0, 0,
  // -7.5} ends at -7.5. A bone the base lacks is appended. `base` is a copy, so the shared
  // constants stay as they are.
  for (const Turn& c : changes) {
    bool found = false;
    for (Turn& t : base)
      if (t.bone == c.bone) {
        t.euler = c.euler;
        found = true;
      }
    if (!found) base.push_back(c);
  }
  return base;
}

// Swaps left and right: the same pose seen in a mirror.
Pose Mirror(const Pose& pose) {
  auto other = [](B b) {
    switch (b) {
      case B::UpperArmL: return B::UpperArmR;
      case B::ForearmL: return B::ForearmR;
      case B::HandL: return B::HandR;
      case B::UpperArmR: return B::UpperArmL;
      case B::ForearmR: return B::ForearmL;
      case B::HandR: return B::HandL;
      case B::ThighL: return B::ThighR;
      case B::ShinL: return B::ShinR;
      case B::FootL: return B::FootR;
      case B::ThighR: return B::ThighL;
      case B::ShinR: return B::ShinL;
      case B::FootR: return B::FootL;
      // Bones on the centre line, such as the spine and head, have no partner and keep their
      // place.
      default: return b;
    }
  };
  Pose out;
  // In a left-right mirror a turn about x stays the same, while turns about y and z change sign.
  // The right upper arm at {30, 0, 8} becomes the left one at {30, 0, -8}.
  for (const Turn& t : pose) out.push_back({other(t.bone), {t.euler.x, -t.euler.y, -t.euler.z}});
  return out;
}

// Bones missing from the pose get no key at this time. The poses of one clip should therefore name
// the same bones, or a bone would run past this moment towards its next key.
void Key(AnimationClip& clip, float time, const Pose& pose) {
  for (const Turn& t : pose) clip.RotateEuler(SoldierBoneName(t.bone), time, t.euler);
}

// Sideways and forward offsets are keyed at 0: the clip raises and lowers the body but does not
// carry it along.
void KeyHips(AnimationClip& clip, float time, float height) {
  clip.Move(SoldierBoneName(B::Hips), time, {0, height, 0});
}

std::shared_ptr<AnimationClip> NewClip(const char* name, float length, bool loop) {
  return std::make_shared<AnimationClip>(name, length, loop);
}

const float kStandHeight = SoldierBoneInfo(B::Hips).position.y;
// Goes together with the leg bends in kSit: changing one without the other lifts the feet off the
// ground or sinks them into it.
const float kCrouchHeight = 0.57f;

// The zero turns are needed: they give each leg bone a key, which brings it back to rest when a
// clip ends in a pose built from these.
const Pose kRestLegs = {{B::ThighL, {}}, {B::ShinL, {}}, {B::FootL, {}}, {B::ThighR, {}}, {B::ShinR, {}}, {B::FootR, {}}};
const Pose kRestTorso = {{B::Spine, {}}, {B::Chest, {}}, {B::Neck, {}}, {B::Head, {}}};
const Pose kIdleArms = {{B::UpperArmL, {0, 0, -6}}, {B::ForearmL, {-8, 0, 0}}, {B::UpperArmR, {0, 0, 6}}, {B::ForearmR, {-8, 0, 0}}};
const Pose kIdle = With(With(kRestTorso, kIdleArms), kRestLegs);
// The chest tips forward 2.5 degrees and the head back 2, so the gaze moves by only half a degree
// while breathing.
const Pose kIdleBreath = With(kIdle, {{B::Chest, {2.5f, 0, 0}},
                                      {B::Head, {-2, 0, 0}},
                                      {B::UpperArmL, {0, 0, -7.5f}},
                                      {B::UpperArmR, {0, 0, 7.5f}},
                                      {B::ForearmL, {-11, 0, 0}},
                                      {B::ForearmR, {-11, 0, 0}}});

// Crouched behind cover, the left knee lower than the right, looking up over the cover.
const Pose kSit = {{B::Spine, {22, 0, 0}},       {B::Chest, {6, 0, 0}},         {B::Neck, {0, 0, 0}},
                   {B::Head, {-22, 0, 0}},       {B::UpperArmL, {-35, 0, -10}}, {B::ForearmL, {-45, 0, 0}},
                   {B::UpperArmR, {-30, 0, 10}}, {B::ForearmR, {-50, 0, 0}},    {B::ThighL, {-80, 0, -6}},
                   {B::ShinL, {100, 0, 0}},      {B::FootL, {-20, 0, 0}},       {B::ThighR, {-60, 0, 8}},
                   {B::ShinR, {115, 0, 0}},      {B::FootR, {-55, 0, 0}}};

// Run: right foot down in front, then passing with the left knee high; the second half mirrors.
const Pose kRunContact = {{B::Spine, {12, 0, 0}},       {B::Chest, {0, -6, 0}},        {B::Neck, {0, 0, 0}},
                          {B::Head, {-8, 0, 0}},        {B::UpperArmR, {30, 0, 8}},    {B::ForearmR, {-55, 0, 0}},
                          {B::UpperArmL, {-35, 0, -8}}, {B::ForearmL, {-70, 0, 0}},    {B::ThighR, {-32, 0, 0}},
                          {B::ShinR, {12, 0, 0}},       {B::FootR, {-5, 0, 0}},        {B::ThighL, {28, 0, 0}},
                          {B::ShinL, {55, 0, 0}},       {B::FootL, {10, 0, 0}}};
// The right leg carries the weight nearly straight while the left thigh swings forward with its
// shin folded under it. The arms pass each other at the sides.
const Pose kRunPassing = {{B::Spine, {12, 0, 0}},       {B::Chest, {0, 0, 0}},         {B::Neck, {0, 0, 0}},
                          {B::Head, {-8, 0, 0}},        {B::UpperArmR, {0, 0, 8}},     {B::ForearmR, {-60, 0, 0}},
                          {B::UpperArmL, {0, 0, -8}},   {B::ForearmL, {-60, 0, 0}},    {B::ThighR, {8, 0, 0}},
                          {B::ShinR, {18, 0, 0}},       {B::FootR, {0, 0, 0}},         {B::ThighL, {-50, 0, 0}},
                          {B::ShinL, {95, 0, 0}},       {B::FootL, {-15, 0, 0}}};

// Upper body (layer 1) poses touch the arms only, so a crouch or a lean from layer 0 shows.
const Pose kHoldArms = {{B::UpperArmR, {-20, 0, 12}}, {B::ForearmR, {-75, 0, 0}}, {B::HandR, {}},
                        {B::UpperArmL, {-40, 0, -20}}, {B::ForearmL, {-70, 0, -10}}, {B::HandL, {}}};
const Pose kAimArms = {{B::UpperArmR, {-80, 0, 30}}, {B::ForearmR, {-50, 0, 0}}, {B::HandR, {}},
                       {B::UpperArmL, {-75, 0, -20}}, {B::ForearmL, {-45, 0, 0}}, {B::HandL, {}}};
// Adds the hands, which kIdleArms leaves out. DropClip bends the right hand by 40 degrees and
// needs a key that straightens it again.
const Pose kIdleArmsFull = With(kIdleArms, {{B::HandR, {}}, {B::HandL, {}}});

// Like the other looping clips, it ends on the pose it began with, so the wrap from 2.4 back to 0
// shows no jump.
std::shared_ptr<AnimationClip> IdleClip() {
  auto c = NewClip("Idle", 2.4f, true);
  Key(*c, 0.0f, kIdle);
  Key(*c, 1.2f, kIdleBreath);
  Key(*c, 2.4f, kIdle);
  return c;
}

// One cycle is two steps, with a key each quarter (0.18). The second half is the mirrored first
// half, so a change to either run pose shows on both sides.
std::shared_ptr<AnimationClip> RunClip() {
  auto c = NewClip("Run", 0.72f, true);
  Key(*c, 0.00f, kRunContact);
  Key(*c, 0.18f, kRunPassing);
  Key(*c, 0.36f, Mirror(kRunContact));
  Key(*c, 0.54f, Mirror(kRunPassing));
  Key(*c, 0.72f, kRunContact);
  // The hips dip by 0.03 whenever a foot lands and rise by 0.03 as the legs pass, so they bob
  // twice in a cycle.
  for (float t : {0.0f, 0.36f, 0.72f}) KeyHips(*c, t, kStandHeight - 0.03f);
  for (float t : {0.18f, 0.54f}) KeyHips(*c, t, kStandHeight + 0.03f);
  return c;
}

std::shared_ptr<AnimationClip> SitClip() {
  auto c = NewClip("Sit", 3.0f, true);
  Key(*c, 0.0f, kSit);
  // Only the spine and chest move, by 2 and 1.5 degrees. Legs and arms hold still, so the crouch
  // looks alive without shifting its footing.
  Key(*c, 1.5f, With(kSit, {{B::Spine, {24, 0, 0}}, {B::Chest, {7.5f, 0, 0}}}));
  Key(*c, 3.0f, kSit);
  for (float t : {0.0f, 3.0f}) KeyHips(*c, t, kCrouchHeight);
  KeyHips(*c, 1.5f, kCrouchHeight - 0.01f);
  return c;
}

// Starts exactly in the Sit pose and ends exactly in the Idle one, at matching hip heights, so the
// fades on either side have little to hide.
std::shared_ptr<AnimationClip> StandUpClip() {
  auto c = NewClip("StandUp", 0.7f, false);
  Key(*c, 0.0f, kSit);
  Key(*c, 0.35f, With(kIdle, {{B::Spine, {25, 0, 0}}, {B::ThighL, {-30, 0, 0}}, {B::ShinL, {40, 0, 0}},
                              {B::ThighR, {-20, 0, 0}}, {B::ShinR, {30, 0, 0}}}));
  Key(*c, 0.7f, kIdle);
  KeyHips(*c, 0.0f, kCrouchHeight);
  // Halfway up the knees are still bent, so the hips stay 0.12 below standing height; at full
  // height the feet would hang in the air.
  KeyHips(*c, 0.35f, kStandHeight - 0.12f);
  KeyHips(*c, 0.7f, kStandHeight);
  return c;
}

std::shared_ptr<AnimationClip> TurnClip() {
  auto c = NewClip("Turn", 0.6f, true);
  const Pose stepRight = With(kIdle, {{B::ThighR, {-25, 0, 0}}, {B::ShinR, {35, 0, 0}}, {B::FootR, {-10, 0, 0}}});
  Key(*c, 0.0f, kIdle);
  Key(*c, 0.15f, stepRight);
  Key(*c, 0.3f, kIdle);
  // Mirroring the whole pose changes only the legs here, because the idle arms are already
  // symmetric. The result is the same step taken with the left foot.
  Key(*c, 0.45f, Mirror(stepRight));
  Key(*c, 0.6f, kIdle);
  return c;
}

std::shared_ptr<AnimationClip> HoldClip() {
  auto c = NewClip("Hold", 2.0f, true);
  Key(*c, 0.0f, kHoldArms);
  Key(*c, 1.0f, With(kHoldArms, {{B::UpperArmR, {-22, 0, 13}}, {B::UpperArmL, {-42, 0, -21}}}));
  Key(*c, 2.0f, kHoldArms);
  return c;
}

std::shared_ptr<AnimationClip> AimClip() {
  auto c = NewClip("Aim", 2.0f, true);
  Key(*c, 0.0f, kAimArms);
  // The arms sway by a single degree, half the sway of HoldClip's upper arms at most, so the aim
  // stays steady.
  Key(*c, 1.0f, With(kAimArms, {{B::UpperArmR, {-81, 0, 31}}, {B::UpperArmL, {-76, 0, -21}}}));
  Key(*c, 2.0f, kAimArms);
  return c;
}

// Begins and ends in the holding pose, with both arms thrown up at 0.3 to meet the weapon; the
// hold that follows continues from the same arms.
std::shared_ptr<AnimationClip> CatchClip() {
  auto c = NewClip("Catch", 0.8f, false);
  Key(*c, 0.0f, kHoldArms);
  Key(*c, 0.3f, {{B::UpperArmR, {-150, 0, 15}}, {B::ForearmR, {-15, 0, 0}}, {B::HandR, {-10, 0, 0}},
                 {B::UpperArmL, {-135, 0, -15}}, {B::ForearmL, {-15, 0, 0}}, {B::HandL, {-10, 0, 0}}});
  Key(*c, 0.8f, kHoldArms);
  return c;
}

// Ends with empty, hanging arms instead of the holding pose, which matches layer 0's idle arms
// when the layer falls back to Empty.
std::shared_ptr<AnimationClip> DropClip() {
  auto c = NewClip("Drop", 0.5f, false);
  Key(*c, 0.0f, kHoldArms);
  Key(*c, 0.2f, {{B::UpperArmR, {-55, 0, 25}}, {B::ForearmR, {-5, 0, 0}}, {B::HandR, {40, 0, 0}},
                 {B::UpperArmL, {-10, 0, -12}}, {B::ForearmL, {-15, 0, 0}}, {B::HandL, {}}});
  Key(*c, 0.5f, kIdleArmsFull);
  return c;
}

// Additive: differences from the rest pose.
std::shared_ptr<AnimationClip> ShootClip() {
  auto c = NewClip("Shoot", 0.25f, false);
  c->interpolation = engine::ClipInterpolation::Linear;  // a kick is sharp, the recovery even
  // Positions are keyed as whole values, so the rest position is the base for each key: the first
  // and last then add nothing, and the middle one adds only the small kick up and back.
  const Vector3 chest = SoldierBoneInfo(B::Chest).position;
  const std::string_view chestName = SoldierBoneName(B::Chest);
  c->Move(chestName, 0.0f, chest).Move(chestName, 0.03f, chest + Vector3{0, 0.01f, -0.045f}).Move(chestName, 0.25f, chest);
  Key(*c, 0.0f, {{B::Head, {}}});
  Key(*c, 0.04f, {{B::Head, {-5, 0, 0}}});
  Key(*c, 0.25f, {{B::Head, {}}});
  return c;
}

// Played additively, so the zero turns at both ends mean no change to the pose below. The jolt
// peaks at 0.07 and takes the remaining 0.38 to fade.
std::shared_ptr<AnimationClip> HitClip() {
  auto c = NewClip("Hit", 0.45f, false);
  Key(*c, 0.0f, {{B::Spine, {}}, {B::Chest, {}}, {B::Head, {}}});
  Key(*c, 0.07f, {{B::Spine, {-14, 0, 4}}, {B::Chest, {0, -6, 0}}, {B::Head, {-16, 0, -5}}});
  Key(*c, 0.45f, {{B::Spine, {}}, {B::Chest, {}}, {B::Head, {}}});
  return c;
}

std::shared_ptr<const engine::AnimatorController> Build() {
  namespace P = SoldierParameters;
  engine::AnimatorControllerDef def("Soldier");
  // Triggers are for single events, while bools hold until they are set again. Shoot is a bool, so
  // its owner has to lower it after a pulse, or the Shoot state keeps restarting.
  def.Bool(P::Aim).Bool(P::Shoot).Trigger(P::React).Trigger(P::Drop).Bool(P::HasWeapon).Trigger(P::Throw)
      .Bool(P::Rotate).Bool(P::Run).Trigger(P::Stand).Trigger(P::Sit);

  // Layers are numbered in the order they are added, and the kSoldier...Layer constants in the
  // header rely on that order.
  auto& body = def.Layer("Body");
  body.State("Idle", IdleClip());
  body.State("Run", RunClip());
  body.State("Sit", SitClip());
  body.State("StandUp", StandUpClip());
  body.State("Turn", TurnClip());
  // Sit can interrupt whatever the body is doing. The only way out is Stand, so setting Run on a
  // crouched soldier has no effect until StandUp is reached.
  body.FromAny("Sit").If(P::Sit).Duration(0.25f);
  body.Transition("Idle", "Run").If(P::Run).Duration(0.15f);
  body.Transition("Run", "Idle").IfNot(P::Run).Duration(0.2f);
  body.Transition("Sit", "StandUp").If(P::Stand).Duration(0.1f);
  // A soldier about to run leaves at 85% of the clip, about 0.6 into its 0.7; otherwise the clip
  // plays to its end before Idle.
  body.Transition("StandUp", "Run").If(P::Run).ExitTime(0.85f).Duration(0.15f);
  body.Transition("StandUp", "Idle").IfNot(P::Run).ExitTime(1.0f).Duration(0.2f);
  // Turn is entered from Idle and returns only there, so a run asked for during a turn starts
  // after Rotate is cleared.
  body.Transition("Idle", "Turn").If(P::Rotate).Duration(0.15f);
  body.Transition("Turn", "Idle").IfNot(P::Rotate).Duration(0.2f);

  auto& upper = def.Layer("UpperBody").Mask({std::string(SoldierBoneName(B::Spine))});
  // Has no clip, so the arms of layer 0 show through while the soldier is unarmed.
  upper.State("Empty");
  upper.State("Hold", HoldClip());
  upper.State("Aim", AimClip());
  upper.State("Catch", CatchClip());
  upper.State("Drop", DropClip());
  // Drop before Catch: a thrown weapon first drops the old one (both triggers in one frame),
  // so the old weapon goes, then the new one is caught.
  upper.FromAny("Drop").If(P::Drop).Duration(0.1f);
  upper.FromAny("Catch").If(P::Throw).Duration(0.1f);
  upper.Transition("Empty", "Aim").If(P::Aim).Duration(0.25f);
  upper.Transition("Hold", "Aim").If(P::Aim).Duration(0.25f);
  upper.Transition("Empty", "Hold").If(P::HasWeapon).Duration(0.25f);
  upper.Transition("Hold", "Empty").IfNot(P::HasWeapon).Duration(0.25f);
  // Leaving Aim is split on HasWeapon, so exactly one of these two transitions applies once Aim is
  // cleared.
  upper.Transition("Aim", "Hold").IfNot(P::Aim).If(P::HasWeapon).Duration(0.25f);
  upper.Transition("Aim", "Empty").IfNot(P::Aim).IfNot(P::HasWeapon).Duration(0.25f);
  // Both clips play out before moving on. Aim is listed first, so a soldier still aiming goes
  // straight back to it; failing that, HasWeapon picks Hold or Empty, and no combination leaves
  // the layer stuck.
  for (const char* from : {"Catch", "Drop"}) {
    upper.Transition(from, "Aim").If(P::Aim).ExitTime(1.0f).Duration(0.2f);
    upper.Transition(from, "Hold").If(P::HasWeapon).ExitTime(1.0f).Duration(0.2f);
    upper.Transition(from, "Empty").IfNot(P::HasWeapon).ExitTime(1.0f).Duration(0.2f);
  }

  auto& shots = def.Layer("Shots").Additive();
  shots.State("Ready");
  shots.State("Shoot", ShootClip()).Event(0.08f, kSoldierShotEvent);
  shots.Transition("Ready", "Shoot").If(P::Shoot).Duration(0);
  // A new pulse during the recoil restarts it and raises the shot event again, so fire faster than
  // the 0.25 clip loses no shots.
  shots.Transition("Shoot", "Shoot").If(P::Shoot).Duration(0);
  shots.Transition("Shoot", "Ready").ExitTime(1.0f).Duration(0);

  auto& reaction = def.Layer("Reaction").Additive();
  reaction.State("Calm");
  reaction.State("Hit", HitClip());
  // With ToSelf, a second hit during the jolt starts it afresh instead of being ignored.
  reaction.FromAny("Hit").If(P::React).Duration(0.05f).ToSelf();
  reaction.Transition("Hit", "Calm").ExitTime(1.0f).Duration(0.1f);

  auto controller = engine::AnimatorController::Create(def);
  MF_ASSERT(controller, "the soldier's animator controller has faults (logged above)");
  return controller;
}

}  // namespace

const std::shared_ptr<const engine::AnimatorController>& SoldierAnimatorController() {
  // The first call builds the controller; later calls return the same one, so the clips exist once
  // however many soldiers there are.
  static const std::shared_ptr<const engine::AnimatorController> controller = Build();
  return controller;
}

}  // namespace game
