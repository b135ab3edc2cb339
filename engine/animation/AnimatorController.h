#pragma once
// An animator controller: the parameters, the layers and their state machines, as data.
//
// Declared with AnimatorControllerDef (a builder that keeps references stable while it grows)
// and turned into an immutable AnimatorController by Create, which checks every name once and
// resolves it to an index; the animators that share a controller then never look a name up
// while they play.
//
// Semantics the animator follows (see Animator.h for the step itself):
// - A transition leaves its state when all its conditions hold and, with an exit time, once the
//   state's normalised time (counting loops: 2.5 is half-way through the third pass) has reached
//   the exit time. Transitions of the "any state" list are tried first, then the current state's,
//   each list in the order declared; the first that holds is taken.
// - While a layer is in transition no other transition is tried: a trigger set meanwhile waits.
// - Taking a transition consumes (resets) every trigger its conditions name.
// - Durations are in seconds; the offset is the normalised time the destination starts at.

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationClip;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
// "a float", "an int", "a bool", "a trigger": for messages.
const char* ParameterTypeWord(AnimatorParameterType t);

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class AnimatorConditionMode {
  If,        // bool true or trigger set
  IfNot,     // bool false
  Greater,   // float or int above the threshold
  Less,      // float or int below the threshold
  Equals,    // int equal to the threshold
  NotEqual,  // int not equal to the threshold
};

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0.0f;
};

struct AnimatorTransitionDef {
  std::string from;  // empty: from any state
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;  // normalised, counting loops
  float duration = 0.1f;  // seconds of cross-fade
  float offset = 0.0f;    // normalised start time of the destination
  // Only for transitions from any state: may it restart the state the layer is in?
  bool canTransitionToSelf = false;

  AnimatorTransitionDef& If(std::string_view parameter);
  AnimatorTransitionDef& IfNot(std::string_view parameter);
  AnimatorTransitionDef& Greater(std::string_view parameter, float threshold);
  AnimatorTransitionDef& Less(std::string_view parameter, float threshold);
  AnimatorTransitionDef& Equals(std::string_view parameter, int value);
  AnimatorTransitionDef& NotEqual(std::string_view parameter, int value);
  AnimatorTransitionDef& ExitTime(float normalizedTime);
  AnimatorTransitionDef& Duration(float seconds);
  AnimatorTransitionDef& Offset(float normalizedTime);
  AnimatorTransitionDef& ToSelf(bool allowed = true);
};

struct AnimationEventDef {
  float normalizedTime = 0.0f;  // 0..1 within one pass of the state
  std::string name;
};

struct AnimatorStateDef {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // none: an empty state one second long
  float speed = 1.0f;
  std::vector<AnimationEventDef> events;

  AnimatorStateDef& Speed(float s);
  AnimatorStateDef& Event(float normalizedTime, std::string name);
};

// Which bones a layer may drive: each named bone with all its descendants. Empty: every bone.
struct AvatarMask {
  std::vector<std::string> roots;
  bool empty() const { return roots.empty(); }
};

enum class AnimatorLayerBlending {
  Override,  // the layer's pose replaces what lies below, blended by the layer's weight
  // The layer's difference from the rest pose is added onto what lies below: a jolt or a kick
  // that works over any pose. Layer 0 cannot be additive.
  Additive,
};

struct AnimatorLayerDef {
  std::string name;
  float defaultWeight = 1.0f;  // layer 0 always plays at 1
  AnimatorLayerBlending blending = AnimatorLayerBlending::Override;
  AvatarMask mask;
  std::string defaultState;    // empty: the first state declared
  std::deque<AnimatorStateDef> states;
  std::deque<AnimatorTransitionDef> transitions;

  AnimatorStateDef& State(std::string name, std::shared_ptr<const AnimationClip> clip = nullptr);
  AnimatorTransitionDef& Transition(std::string from, std::string to);
  AnimatorTransitionDef& FromAny(std::string to);
  AnimatorLayerDef& Weight(float w);
  AnimatorLayerDef& Mask(std::vector<std::string> roots);
  AnimatorLayerDef& Additive();
  AnimatorLayerDef& Default(std::string state);
};

struct AnimatorControllerDef {
  explicit AnimatorControllerDef(std::string controllerName = {}) : name(std::move(controllerName)) {}

  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::deque<AnimatorLayerDef> layers;

  AnimatorControllerDef& Bool(std::string name, bool value = false);
  AnimatorControllerDef& Trigger(std::string name);
  AnimatorControllerDef& Float(std::string name, float value = 0.0f);
  AnimatorControllerDef& Int(std::string name, int value = 0);
  AnimatorLayerDef& Layer(std::string name);
};

class AnimatorController {
 public:
  struct Condition {
    AnimatorConditionMode mode;
    int parameter;
    float threshold;
  };
  struct Transition {
    int from;  // -1: any state
    int to;
    std::vector<Condition> conditions;
    bool hasExitTime;
    float exitTime;
    float duration;
    float offset;
    bool canTransitionToSelf;
  };
  struct Event {
    float normalizedTime;
    std::string name;
  };
  struct State {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed;
    float length;  // seconds; 1 for an empty state
    std::vector<Event> events;     // sorted by time
    std::vector<int> transitions;  // into Layer::transitions, in declared order
  };
  struct Layer {
    std::string name;
    float defaultWeight;
    AnimatorLayerBlending blending;
    AvatarMask mask;
    int defaultState;
    std::vector<State> states;
    std::vector<Transition> transitions;
    std::vector<int> anyStateTransitions;
  };

  // Checks the definition and builds the controller. Every fault (an unknown state or
  // parameter, a condition that does not fit its parameter's type, a transition that could
  // never wait for anything...) is logged as an error naming the controller, the layer and the
  // place; a definition with faults gives no controller. `faults`, if given, receives them.
  static std::shared_ptr<const AnimatorController> Create(const AnimatorControllerDef& def,
                                                          std::vector<std::string>* faults = nullptr);

  const std::string& name() const { return _name; }
  const std::vector<AnimatorParameter>& parameters() const { return _parameters; }
  const std::vector<Layer>& layers() const { return _layers; }
  // -1 when there is none.
  int ParameterIndex(std::string_view name) const;
  int LayerIndex(std::string_view name) const;
  int StateIndex(int layer, std::string_view name) const;

 private:
  AnimatorController() = default;
  std::string _name;
  std::vector<AnimatorParameter> _parameters;
  std::vector<Layer> _layers;
};

}  // namespace engine
