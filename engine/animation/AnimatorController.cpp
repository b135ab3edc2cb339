/*
 * Collects an animation state machine's definition through chained calls, then checks it and
 * compiles it into a controller that refers to states and parameters by index. The builders only
 * record what they are given; names, ranges and types are judged in Create. It compiles the
 * parameters first, then each layer's states and then that layer's transitions, because a
 * transition is resolved against both. Checking goes on after a fault, so one run reports as many
 * as it can, and any fault at all means no controller is returned. The index lookups at the end
 * search the compiled tables by name.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <unordered_set>

#include "engine/animation/AnimationClip.h"
#include "engine/platform/Log.h"

namespace engine {

// ---- definition builders ------------------------------------------------------------------------

AnimatorTransitionDef& AnimatorTransitionDef::If(std::string_view p) {
  // The parameter need not be defined yet: the name is kept as text until Create resolves it. The
  // 0 fills the threshold, which this mode has no argument for.
  conditions.push_back({AnimatorConditionMode::If, std::string(p), 0.0f});
  return *this;
}
AnimatorTransitionDef& AnimatorTransitionDef::IfNot(std::string_view p) {
  conditions.push_back({AnimatorConditionMode::IfNot, std::string(p), 0.0f});
  return *this;
}
AnimatorTransitionDef& AnimatorTransitionDef::Greater(std::string_view p, float threshold) {
  conditions.push_back({AnimatorConditionMode::Greater, std::string(p), threshold});
  return *this;
}
AnimatorTransitionDef& AnimatorTransitionDef::Less(std::string_view p, float threshold) {
  conditions.push_back({AnimatorConditionMode::Less, std::string(p), threshold});
  return *this;
}
AnimatorTransitionDef& AnimatorTransitionDef::Equals(std::string_view p, int value) {
  // The integer shares the float threshold of Greater and Less. A float holds each whole number
  // exactly up to 16,777,216 in size.
  conditions.push_back({AnimatorConditionMode::Equals, std::string(p), static_cast<float>(value)});
  return *this;
}
AnimatorTransitionDef& AnimatorTransitionDef::NotEqual(std::string_view p, int value) {
  conditions.push_back({AnimatorConditionMode::NotEqual, std::string(p), static_cast<float>(value)});
  return *this;
}
AnimatorTransitionDef& AnimatorTransitionDef::ExitTime(float t) {
  // The flag is separate from the time because 0 is a valid exit time. It also lets a transition
  // without conditions pass Create.
  hasExitTime = true;
  exitTime = t;
  return *this;
}
AnimatorTransitionDef& AnimatorTransitionDef::Duration(float seconds) {
  duration = seconds;
  return *this;
}
AnimatorTransitionDef& AnimatorTransitionDef::Offset(float t) {
  offset = t;
  return *this;
}
AnimatorTransitionDef& AnimatorTransitionDef::ToSelf(bool allowed) {
  canTransitionToSelf = allowed;
  return *this;
}

AnimatorStateDef& AnimatorStateDef::Speed(float s) {
  speed = s;
  return *this;
}
AnimatorStateDef& AnimatorStateDef::Event(float t, std::string eventName) {
  events.push_back({t, std::move(eventName)});
  return *this;
}

AnimatorStateDef& AnimatorLayerDef::State(std::string stateName, std::shared_ptr<const AnimationClip> clip) {
  states.push_back(AnimatorStateDef{std::move(stateName), std::move(clip), 1.0f, {}});
  // The reference is to the stored state, not a copy, so chained Speed and Event calls edit the
  // definition itself.
  return states.back();
}
AnimatorTransitionDef& AnimatorLayerDef::Transition(std::string from, std::string to) {
  AnimatorTransitionDef t;
  t.from = std::move(from);
  t.to = std::move(to);
  transitions.push_back(std::move(t));
  return transitions.back();
}
// An empty source name marks "any state". It cannot clash with a real state, since Create refuses
// states without a name.
AnimatorTransitionDef& AnimatorLayerDef::FromAny(std::string to) { return Transition("", std::move(to)); }
AnimatorLayerDef& AnimatorLayerDef::Weight(float w) {
  // Create checks the range, and gives the first layer weight 1 whatever is set here.
  defaultWeight = w;
  return *this;
}
AnimatorLayerDef& AnimatorLayerDef::Mask(std::vector<std::string> roots) {
  mask.roots = std::move(roots);
  return *this;
}
AnimatorLayerDef& AnimatorLayerDef::Additive() {
  blending = AnimatorLayerBlending::Additive;
  return *this;
}
AnimatorLayerDef& AnimatorLayerDef::Default(std::string state) {
  // The state may be added after this call, as the name is looked up only in Create. Without a
  // default, the first state is used.
  defaultState = std::move(state);
  return *this;
}

AnimatorControllerDef& AnimatorControllerDef::Bool(std::string n, bool value) {
  AnimatorParameter p{std::move(n), AnimatorParameterType::Bool};
  p.defaultBool = value;
  parameters.push_back(std::move(p));
  return *this;
}
AnimatorControllerDef& AnimatorControllerDef::Trigger(std::string n) {
  parameters.push_back(AnimatorParameter{std::move(n), AnimatorParameterType::Trigger});
  return *this;
}
AnimatorControllerDef& AnimatorControllerDef::Float(std::string n, float value) {
  AnimatorParameter p{std::move(n), AnimatorParameterType::Float};
  p.defaultFloat = value;
  parameters.push_back(std::move(p));
  return *this;
}
AnimatorControllerDef& AnimatorControllerDef::Int(std::string n, int value) {
  AnimatorParameter p{std::move(n), AnimatorParameterType::Int};
  p.defaultInt = value;
  parameters.push_back(std::move(p));
  return *this;
}
AnimatorLayerDef& AnimatorControllerDef::Layer(std::string n) {
  layers.push_back(AnimatorLayerDef{});
  layers.back().name = std::move(n);
  return layers.back();
}

// ---- checking and compiling ---------------------------------------------------------------------

const char* ParameterTypeWord(AnimatorParameterType t) {
  // The article is part of the word so that it can end a message, as in "condition If does not fit
  // 'speed', a float".
  switch (t) {
    case AnimatorParameterType::Float: return "a float";
    case AnimatorParameterType::Int: return "an int";
    case AnimatorParameterType::Bool: return "a bool";
    case AnimatorParameterType::Trigger: return "a trigger";
  }
  return "?";
}

namespace {

// Tells which condition modes a parameter type accepts. A trigger can be tested with If but not
// IfNot, and a float can be compared with Greater or Less but not for equality.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
  using M = AnimatorConditionMode;
  using T = AnimatorParameterType;
  switch (mode) {
    case M::If: return type == T::Bool || type == T::Trigger;
    case M::IfNot: return type == T::Bool;
    case M::Greater:
    case M::Less: return type == T::Float || type == T::Int;
    case M::Equals:
    case M::NotEqual: return type == T::Int;
  }
  return false;
}

const char* ModeName(AnimatorConditionMode mode) {
  switch (mode) {
    case AnimatorConditionMode::If: return "If";
    case AnimatorConditionMode::IfNot: return "IfNot";
    case AnimatorConditionMode::Greater: return "Greater";
    case AnimatorConditionMode::Less: return "Less";
    case AnimatorConditionMode::Equals: return "Equals";
    case AnimatorConditionMode::NotEqual: return "NotEqual";
  }
  return "?";
}

}  // namespace

// Returns null if there is any fault. Each fault is logged, and faultsOut, which may be null, has
// its old contents replaced, so it ends up empty on success.
std::shared_ptr<const AnimatorController> AnimatorController::Create(const AnimatorControllerDef& def,
                                                                     std::vector<std::string>* faultsOut) {
  std::vector<std::string> faults;
  const std::string where = "animator controller '" + def.name + "'";
  auto fault = [&](const std::string& place, const std::string& what) {
    // Gives messages such as "animator controller 'Hero': layer 'Base': a layer needs at least one
    // state".
    faults.push_back(where + ": " + place + ": " + what);
  };

  std::shared_ptr<AnimatorController> c(new AnimatorController());
  c->_name = def.name;

  std::unordered_set<std::string> names;
  for (size_t i = 0; i < def.parameters.size(); ++i) {
    const auto& p = def.parameters[i];
    std::string place = "parameters[" + std::to_string(i) + "]";
    if (p.name.empty()) fault(place, "a parameter needs a name");
    else if (!names.insert(p.name).second) fault(place, "a second parameter named '" + p.name + "'");
    // Faulty parameters are stored too, so an index here equals the position in the definition and
    // later conditions can still be checked.
    c->_parameters.push_back(p);
  }

  if (def.layers.empty()) fault("layers", "a controller needs at least one layer");

  for (size_t li = 0; li < def.layers.size(); ++li) {
    const AnimatorLayerDef& ld = def.layers[li];
    std::string lplace = "layer '" + ld.name + "'";
    Layer layer;
    layer.name = ld.name;
    // The first layer's own weight is overridden but still range-checked below, so a weight of 2
    // there is a fault.
    layer.defaultWeight = li == 0 ? 1.0f : ld.defaultWeight;
    layer.mask = ld.mask;
    layer.blending = ld.blending;
    if (li == 0 && ld.blending == AnimatorLayerBlending::Additive) fault(lplace, "the first layer cannot be additive");
    if (ld.defaultWeight < 0.0f || ld.defaultWeight > 1.0f) fault(lplace, "the weight must lie from 0 to 1");
    if (ld.states.empty()) fault(lplace, "a layer needs at least one state");

    std::unordered_set<std::string> stateNames;
    for (const AnimatorStateDef& sd : ld.states) {
      std::string splace = lplace + ", state '" + sd.name + "'";
      if (sd.name.empty()) fault(lplace, "a state needs a name");
      else if (!stateNames.insert(sd.name).second) fault(splace, "a second state of that name");
      // Written as a negated comparison so that NaN is refused as well. Zero is allowed.
      if (!(sd.speed >= 0.0f)) fault(splace, "the speed must not be negative");
      State s;
      s.name = sd.name;
      s.clip = sd.clip;
      s.speed = sd.speed;
      // A state without a clip lasts one second per pass at speed 1. The value also stands in for
      // a clip without length, which is a fault.
      s.length = 1.0f;
      if (sd.clip) {
        if (!(sd.clip->length > 0.0f)) fault(splace, "clip '" + sd.clip->name + "' has no length");
        else s.length = sd.clip->length;
      }
      for (const auto& e : sd.events) {
        if (e.name.empty()) fault(splace, "an event needs a name");
        if (!(e.normalizedTime >= 0.0f && e.normalizedTime <= 1.0f))
          fault(splace, "event '" + e.name + "' must lie from 0 to 1 of the state");
        s.events.push_back({e.normalizedTime, e.name});
      }
      // Events end up in time order, and the stable sort keeps those of the same moment in the
      // order they were added: A at 0.5, B at 0.2, C at 0.5 become B, A, C.
      std::stable_sort(s.events.begin(), s.events.end(),
                       [](const Event& a, const Event& b) { return a.normalizedTime < b.normalizedTime; });
      layer.states.push_back(std::move(s));
    }
    // Searches the compiled states, so it can be used only once the loop above has added them all.
    // Returns -1 for an unknown name.
    auto stateIndex = [&](const std::string& n) {
      for (size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == n) return static_cast<int>(i);
      return -1;
    };

    layer.defaultState = ld.defaultState.empty() ? 0 : stateIndex(ld.defaultState);
    if (layer.defaultState < 0) {
      fault(lplace, "the default state '" + ld.defaultState + "' does not exist");
      // Keeps the index from staying negative while checking goes on; the fault already rules out
      // returning this controller.
      layer.defaultState = 0;
    }

    for (const AnimatorTransitionDef& td : ld.transitions) {
      std::string tplace = lplace + ", transition " + (td.from.empty() ? std::string("any state") : "'" + td.from + "'") +
                           " -> '" + td.to + "'";
      Transition t;
      // Both "any state" and an unknown source give -1; whether td.from is empty tells them apart
      // below.
      t.from = td.from.empty() ? -1 : stateIndex(td.from);
      t.to = stateIndex(td.to);
      if (!td.from.empty() && t.from < 0) fault(tplace, "no state '" + td.from + "' to leave");
      if (t.to < 0) fault(tplace, "no state '" + td.to + "' to enter");
      if (td.conditions.empty() && !td.hasExitTime)
        fault(tplace, "needs a condition or an exit time, or it would be taken at once every time");
      if (!(td.duration >= 0.0f)) fault(tplace, "the duration must not be negative");
      // Checked only when an exit time is in use. Unlike the offset it has no upper limit, so 2.5
      // is accepted.
      if (td.hasExitTime && !(td.exitTime >= 0.0f)) fault(tplace, "the exit time must not be negative");
      if (!(td.offset >= 0.0f && td.offset <= 1.0f)) fault(tplace, "the offset must lie from 0 to 1");
      for (const auto& cd : td.conditions) {
        int pi = c->ParameterIndex(cd.parameter);
        if (pi < 0) {
          fault(tplace, "no parameter '" + cd.parameter + "'");
          // Skipping the condition cannot yield a transition that is taken too easily, because the
          // fault recorded with it makes Create return null.
          continue;
        }
        if (!ModeFits(cd.mode, c->_parameters[static_cast<size_t>(pi)].type)) {
          fault(tplace, std::string("condition ") + ModeName(cd.mode) + " does not fit '" + cd.parameter + "', " +
                            ParameterTypeWord(c->_parameters[static_cast<size_t>(pi)].type));
          continue;
        }
        t.conditions.push_back({cd.mode, pi, cd.threshold});
      }
      t.hasExitTime = td.hasExitTime;
      t.exitTime = td.exitTime;
      t.duration = td.duration;
      t.offset = td.offset;
      t.canTransitionToSelf = td.canTransitionToSelf;
      // Taken before the push, so it is the position the transition is about to get. Both kinds of
      // list hold such indices in definition order: Idle to Run, any to Hit, Idle to Jump gives
      // Idle the list 0, 2 and the any-state list 1.
      int index = static_cast<int>(layer.transitions.size());
      if (t.from < 0 && td.from.empty()) layer.anyStateTransitions.push_back(index);
      else if (t.from >= 0) layer.states[static_cast<size_t>(t.from)].transitions.push_back(index);
      layer.transitions.push_back(std::move(t));
    }
    c->_layers.push_back(std::move(layer));
  }

  for (const auto& f : faults) Log::Error(f);
  if (faultsOut) *faultsOut = faults;
  if (!faults.empty()) return nullptr;
  return c;
}

// Exact, case-sensitive match; -1 if there is none. Create calls this on the controller it is
// still building, so the parameters must be in place before any layer is compiled.
int AnimatorController::ParameterIndex(std::string_view n) const {
  for (size_t i = 0; i < _parameters.size(); ++i)
    if (_parameters[i].name == n) return static_cast<int>(i);
  return -1;
}

// Create does not require layer names to differ; of several equal ones the lowest index is
// returned.
int AnimatorController::LayerIndex(std::string_view n) const {
  for (size_t i = 0; i < _layers.size(); ++i)
    if (_layers[i].name == n) return static_cast<int>(i);
  return -1;
}

int AnimatorController::StateIndex(int layer, std::string_view n) const {
  // A layer out of range gives the same -1 as an unknown state, so callers need not check the
  // layer first.
  if (layer < 0 || layer >= static_cast<int>(_layers.size())) return -1;
  const auto& states = _layers[static_cast<size_t>(layer)].states;
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return static_cast<int>(i);
  return -1;
}

}  // namespace engine
