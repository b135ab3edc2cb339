#pragma once
// Plays an AnimatorController on the bones of its own hierarchy.
//
// Each animation step (frame step 5) advances every layer's state machine by the frame's game
// time (or real time, see updateMode), takes the transitions whose conditions hold, cross-fades
// the poses of the states involved, stacks the layers (a higher layer overrides the bones of its
// mask, blended by its weight, or adds its difference from the rest pose) and writes the local
// rotations and positions of every bone that some clip of the controller animates. Bones no clip
// animates are never touched, so the rig or the game may own them. A bone that the current states do not animate returns to the pose it
// had when the animator bound it (its rest pose).
//
// Events: a state's event fires once per pass of its moment, whatever the frame rate: a step
// that jumps over the moment fires it once, a looping state passed twice in one step fires it
// twice. Events go to the IAnimationEventListener components of the animator's object after the
// pose is applied; they fire on every layer, whatever its weight, and from both states of a
// cross-fade. Rigs apply later in the frame, so a handler sees the clip's pose, not the rigged
// one: something that must sit on a rigged bone (a muzzle flash) is best parented to it.
//
// A disabled animator holds its pose, raises nothing and does not advance; its parameters can
// still be set and it goes on from where it was when enabled again.
//
// Parameters are set by name. A name the controller does not have, or a call that does not fit
// the parameter's type, is logged as a warning once per name and animator, then ignored.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class AnimatorController;
class Transform;

enum class AnimatorUpdateMode {
  Normal,         // game time: stretches with the time scale
  UnscaledTime,   // real time
};

struct AnimatorStateInfo {
  std::string_view name;     // empty when there is no state
  float normalizedTime = 0;  // counting passes: 2.25 is a quarter into the third
  float length = 0;          // seconds of one pass at speed 1
  bool loop = false;
  bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

class Animator final : public Component {
 public:
  Animator();
  ~Animator() override;

  // Replaces the controller: parameters and states start from their defaults and the bones are
  // bound again.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return _controller; }

  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  float speed = 1.0f;  // multiplies every state's speed; 0 pauses (events included)

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  // Stays set until a transition whose conditions name it is taken, or until ResetTrigger.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  int layerCount() const;
  int GetLayerIndex(std::string_view layerName) const;
  // Layer 0 always plays at full weight, whatever is set.
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);
  // True from the step that takes a transition with a duration until the step that ends it.
  bool IsInTransition(int layer) const;
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  // The destination while in transition; empty otherwise.
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;

  // Finds the bones again (after bones were added, renamed or re-parented). Bones bound before
  // keep the rest pose they had when first bound.
  void Rebind();
  // Number of bones the controller's clips drive that were found in the hierarchy.
  int boundBoneCount() const { return static_cast<int>(_bones.size()); }

  // One animation step of `deltaTime` seconds (before speed). The animation service calls it
  // each frame; tests and benchmarks may call it directly.
  void Step(float deltaTime);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Value {
    float f = 0.0f;
    int i = 0;
    bool b = false;
  };
  struct Bone {
    std::string name;
    Ref<Transform> transform;
    Quaternion restRotation;
    Vector3 restPosition;
    bool rotationAnimated = false;
    bool positionAnimated = false;
  };
  struct Binding {
    int track;
    int bone;
    // Where the key search on the track starts next time (see AnimationClip::SampleRotation).
    mutable uint32_t rotationCursor = 0;
    mutable uint32_t positionCursor = 0;
  };
  struct PoseEntry {
    Quaternion rotation;
    Vector3 position;
    float rotationWeight = 0.0f;  // how much of the value is present: 0 not animated, 1 fully
    float positionWeight = 0.0f;
  };
  struct LayerRun {
    int current = 0;
    double time = 0.0;  // normalised, counting passes
    int next = -1;      // destination while in transition
    double nextTime = 0.0;
    float elapsed = 0.0f;
    float duration = 0.0f;
    float weight = 1.0f;
  };

  void ResetState();
  void Bind();
  void AdvanceLayer(int layer, float scaledDelta);
  void Advance(int layer, int state, double& time, float scaledDelta);
  void TryTransitions(int layer);
  bool ConditionsHold(int layer, int transition, double time) const;
  void EvaluateAndApply();
  void SampleState(int layer, int state, double time, std::vector<PoseEntry>& out) const;
  // SampleState for the state's own bones only: the entries of other bones are left as they are.
  void SampleStateBones(int layer, int state, double time, std::vector<PoseEntry>& out) const;
  // Writes the state's sampled keys over `out`, weight 1 each; the callers clear the weights first.
  void SampleBindings(int layer, int state, double time, std::vector<PoseEntry>& out) const;
  void DispatchEvents();

  // Index of the parameter, or -1 after warning once (for a missing name or a wrong type).
  int Lookup(std::string_view name, int typeMask, const char* wanted) const;
  bool ValidLayer(int layer) const;
  void WarnOnce(const std::string& key, const std::string& message) const;
  std::string Who() const;

  std::shared_ptr<const AnimatorController> _controller;
  std::vector<Value> _values;
  std::vector<LayerRun> _layers;
  std::vector<Bone> _bones;
  std::vector<std::vector<std::vector<Binding>>> _bindings;  // [layer][state]
  // The bones each state's bindings name, each once: a layer playing one state touches only
  // these, every other bone being absent from its pose.
  std::vector<std::vector<std::vector<int>>> _stateBones;  // [layer][state]
  std::vector<PoseEntry> _final, _layerPose, _scratchA, _scratchB;
  std::vector<const std::string*> _pendingEvents;
  mutable std::unordered_set<std::string> _warned;
  bool _bound = false;
};

}  // namespace engine
