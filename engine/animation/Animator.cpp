/*
 * Runs one controller for one object: it advances the state machine of every layer, blends the
 * sampled poses and writes them to the bone transforms. Bind resolves bone names and layer masks
 * to indices ahead of time, so a step works on flat arrays instead of searching the hierarchy.
 * Within Step the order is fixed: all layers advance, then the pose is built and applied, then the
 * events gathered while advancing are delivered. The controller is shared and read-only;
 * everything that changes lives in _values (parameters), _layers (run state) and the pose buffers,
 * which are indexed like _bones.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/IAnimationEventListener.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

// One bit per parameter type, so that Lookup can accept several types in one call, as GetBool does
// with kBool | kTrigger.
constexpr int kFloat = 1 << static_cast<int>(AnimatorParameterType::Float);
constexpr int kInt = 1 << static_cast<int>(AnimatorParameterType::Int);
constexpr int kBool = 1 << static_cast<int>(AnimatorParameterType::Bool);
constexpr int kTrigger = 1 << static_cast<int>(AnimatorParameterType::Trigger);

// A step longer than this many passes of a state is a mistake somewhere (a clip of a
// microsecond); events stop there rather than flood the frame.
constexpr int kMaxPassesPerStep = 1000;

// Depth first, a parent before its children, starting with `t` itself. When several objects share
// a name, the first one met in child order wins.
Transform* FindBone(Transform* t, std::string_view name) {
  if (t->gameObject()->name() == name) return t;
  for (Transform* c : t->children())
    if (Transform* found = FindBone(c, name)) return found;
  return nullptr;
}

// Walks up from the bone, so a mask root covers itself and everything beneath it.
bool InMask(const AvatarMask& mask, Transform* bone, Transform* root) {
  if (mask.empty()) return true;
  for (Transform* t = bone; t; t = t->parent()) {
    const std::string& n = t->gameObject()->name();
    for (const auto& r : mask.roots)
      if (r == n) return true;
    // The animator's own object is still compared, but nothing above it: a parent that happens to
    // carry a mask name must not let the whole rig in.
    if (t == root) break;
  }
  return false;
}

}  // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

std::string Animator::Who() const { return "Animator on '" + (gameObject() ? gameObject()->name() : std::string("?")) + "'"; }

// insert reports whether the key was new, which makes the set itself the once-only test. _warned
// is mutable because const getters warn too.
void Animator::WarnOnce(const std::string& key, const std::string& message) const {
  if (_warned.insert(key).second) Log::Warning(Who() + ": " + message);
}

// Clearing _bones before Bind is what separates this from Rebind: no earlier rest pose is found,
// so each bone's rest pose is taken afresh from its transform at the moment of binding.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  _controller = std::move(controller);
  ResetState();
  _bones.clear();
  _bound = false;
  // Before Awake the binding is left to Awake, or to the first Step if that comes sooner.
  if (IsAwake()) Bind();
}

void Animator::ResetState() {
  _values.clear();
  _layers.clear();
  if (!_controller) return;
  for (const auto& p : _controller->parameters()) {
    Value v;
    v.f = p.defaultFloat;
    v.i = p.defaultInt;
    // A trigger starts unset even if its definition carries a true defaultBool.
    v.b = p.type == AnimatorParameterType::Bool && p.defaultBool;
    _values.push_back(v);
  }
  for (const auto& l : _controller->layers()) {
    LayerRun run;
    run.current = l.defaultState;
    run.weight = l.defaultWeight;
    _layers.push_back(run);
  }
}

void Animator::Awake() { Bind(); }

void Animator::OnEnable() { Engine::Current().Get<AnimationSystem>().Register(this); }

void Animator::OnDisable() {
  // The engine or the animation system may already be gone when this runs during shutdown, so
  // neither is taken for granted here.
  if (Engine::Exists())
    if (auto* system = Engine::Current().Find<AnimationSystem>()) system->Unregister(this);
}

// Keeps _bones in place, so Bind can carry the old rest poses over by name.
void Animator::Rebind() { Bind(); }

// Rebuilds everything derived from the controller and the hierarchy: bones, bindings per layer and
// state, and the pose buffers. Indices from an earlier binding mean nothing afterwards.
void Animator::Bind() {
  _bindings.clear();
  _stateBones.clear();
  _bound = true;
  if (!_controller) {
    _bones.clear();
    return;
  }
  Transform* root = transform();
  std::vector<Bone> previous = std::move(_bones);
  _bones.clear();
  // Returns the index of the bone called `name`, adding it on first use, or -1 if the hierarchy
  // lacks it. Callers keep indices, not pointers, because _bones may reallocate as it grows.
  auto boneIndex = [&](const std::string& name, const std::string& clipName) -> int {
    for (size_t i = 0; i < _bones.size(); ++i)
      if (_bones[i].name == name) return static_cast<int>(i);
    Transform* t = FindBone(root, name);
    if (!t) {
      WarnOnce("bone:" + name, "clip '" + clipName + "' animates bone '" + name + "', which is not in its hierarchy");
      return -1;
    }
    Bone b;
    b.name = name;
    b.transform = t;
    b.restRotation = t->localRotation();
    b.restPosition = t->localPosition();
    // On a rebind the transform may hold an animated pose. The rest pose recorded earlier takes
    // precedence, otherwise the bone would later settle into whatever frame was showing.
    for (const auto& old : previous)
      if (old.name == name) {
        b.restRotation = old.restRotation;
        b.restPosition = old.restPosition;
      }
    _bones.push_back(std::move(b));
    return static_cast<int>(_bones.size()) - 1;
  };

  const auto& layers = _controller->layers();
  _bindings.resize(layers.size());
  for (size_t li = 0; li < layers.size(); ++li) {
    const auto& layer = layers[li];
    _bindings[li].resize(layer.states.size());
    for (size_t si = 0; si < layer.states.size(); ++si) {
      const auto& clip = layer.states[si].clip;
      if (!clip) continue;
      for (size_t ti = 0; ti < clip->tracks.size(); ++ti) {
        const BoneTrack& track = clip->tracks[ti];
        int bi = boneIndex(track.bone, clip->name);
        if (bi < 0) continue;
        // Taken only after boneIndex has returned, since that call can move the elements of
        // _bones.
        Bone& bone = _bones[static_cast<size_t>(bi)];
        // Outside the layer's mask a track is ignored, and does not make the bone animated.
        if (!InMask(layer.mask, bone.transform.get(), root)) continue;
        if (!track.rotation.empty()) bone.rotationAnimated = true;
        if (!track.position.empty()) bone.positionAnimated = true;
        _bindings[li][si].push_back({static_cast<int>(ti), bi});
      }
    }
  }
  // A clip may hold two tracks for one bone, say one for rotation and one for position. Listing
  // the bone once keeps the blend from being applied to it twice, which would double an additive
  // layer's offset.
  _stateBones.resize(_bindings.size());
  for (size_t li = 0; li < _bindings.size(); ++li) {
    _stateBones[li].resize(_bindings[li].size());
    for (size_t si = 0; si < _bindings[li].size(); ++si) {
      std::vector<int>& bones = _stateBones[li][si];
      for (const Binding& b : _bindings[li][si])
        if (std::find(bones.begin(), bones.end(), b.bone) == bones.end()) bones.push_back(b.bone);
    }
  }
  // The four buffers get one entry per bone here; the step indexes them without resizing.
  _final.assign(_bones.size(), {});
  _layerPose.assign(_bones.size(), {});
  _scratchA.assign(_bones.size(), {});
  _scratchB.assign(_bones.size(), {});
}

// ---- parameters ---------------------------------------------------------------------------------

int Animator::Lookup(std::string_view name, int typeMask, const char* wanted) const {
  // Without a controller every name is missing, so a value set then is dropped, not kept for a
  // controller assigned later.
  int i = _controller ? _controller->ParameterIndex(name) : -1;
  if (i < 0) {
    WarnOnce("param:" + std::string(name), "no parameter '" + std::string(name) + "'");
    return -1;
  }
  auto type = _controller->parameters()[static_cast<size_t>(i)].type;
  // Example: GetBool passes bits 2 and 3 (4 | 8 = 12); a Trigger has enum value 3, so its bit is
  // 8, and 12 & 8 is non-zero: accepted. SetBool passes only 4, so a trigger is refused.
  if (!(typeMask & (1 << static_cast<int>(type)))) {
    WarnOnce("param:" + std::string(name),
             "parameter '" + std::string(name) + "' is " + ParameterTypeWord(type) + ", not " + wanted);
    return -1;
  }
  return i;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (int i = Lookup(name, kBool, "a bool"); i >= 0) _values[static_cast<size_t>(i)].b = value;
}
bool Animator::GetBool(std::string_view name) const {
  // Triggers keep their state in the same `b` field, so they can be read as bools, though only
  // SetTrigger and ResetTrigger may change them by name.
  int i = Lookup(name, kBool | kTrigger, "a bool");
  return i >= 0 && _values[static_cast<size_t>(i)].b;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (int i = Lookup(name, kFloat, "a float"); i >= 0) _values[static_cast<size_t>(i)].f = value;
}
float Animator::GetFloat(std::string_view name) const {
  int i = Lookup(name, kFloat, "a float");
  return i >= 0 ? _values[static_cast<size_t>(i)].f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (int i = Lookup(name, kInt, "an int"); i >= 0) _values[static_cast<size_t>(i)].i = value;
}
int Animator::GetInteger(std::string_view name) const {
  int i = Lookup(name, kInt, "an int");
  return i >= 0 ? _values[static_cast<size_t>(i)].i : 0;
}
void Animator::SetTrigger(std::string_view name) {
  if (int i = Lookup(name, kTrigger, "a trigger"); i >= 0) _values[static_cast<size_t>(i)].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (int i = Lookup(name, kTrigger, "a trigger"); i >= 0) _values[static_cast<size_t>(i)].b = false;
}

// ---- layers and states ---------------------------------------------------------------------------

int Animator::layerCount() const { return static_cast<int>(_layers.size()); }

int Animator::GetLayerIndex(std::string_view layerName) const {
  return _controller ? _controller->LayerIndex(layerName) : -1;
}

bool Animator::ValidLayer(int layer) const {
  if (layer >= 0 && layer < layerCount()) return true;
  // Asked every frame by waits on a transition: say it once.
  WarnOnce("layer:" + std::to_string(layer),
           "no layer " + std::to_string(layer) + " (the controller has " + std::to_string(layerCount()) + ")");
  return false;
}

float Animator::GetLayerWeight(int layer) const {
  if (!ValidLayer(layer)) return 0.0f;
  // Layer 0 may have a stored weight, but it is not used: EvaluateAndApply applies the same rule.
  return layer == 0 ? 1.0f : _layers[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (ValidLayer(layer)) _layers[static_cast<size_t>(layer)].weight = Mathf::Clamp01(weight);
}

bool Animator::IsInTransition(int layer) const { return ValidLayer(layer) && _layers[static_cast<size_t>(layer)].next >= 0; }

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (!ValidLayer(layer)) return {};
  const LayerRun& run = _layers[static_cast<size_t>(layer)];
  const auto& s = _controller->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(run.current)];
  // The name is a view into the controller's own string, so the returned info must not outlive the
  // controller.
  return {s.name, static_cast<float>(run.time), s.length, s.clip && s.clip->loop};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (!ValidLayer(layer)) return {};
  const LayerRun& run = _layers[static_cast<size_t>(layer)];
  if (run.next < 0) return {};
  const auto& s = _controller->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(run.next)];
  return {s.name, static_cast<float>(run.nextTime), s.length, s.clip && s.clip->loop};
}

// ---- the step ------------------------------------------------------------------------------------

void Animator::Step(float deltaTime) {
  if (!_controller) return;
  // Covers a direct call to Step before Awake has run.
  if (!_bound) Bind();
  // A negative product becomes zero: a negative speed holds the animation still instead of playing
  // it backwards.
  float scaled = std::max(0.0f, deltaTime * speed);
  // Layers run in index order and share the parameters, so a trigger consumed by layer 0 is
  // already unset when layer 1 looks at it in the same step.
  for (int l = 0; l < layerCount(); ++l) AdvanceLayer(l, scaled);
  EvaluateAndApply();
  DispatchEvents();
}

// Moves `time`, counted in passes, and queues the events it crosses. The reference lets the same
// code serve the current state and the destination.
void Animator::Advance(int layer, int state, double& time, float scaledDelta) {
  const auto& s = _controller->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
  double prev = time;
  // Seconds become passes: 0.5 s at state speed 2 with a length of 4 s adds 0.25.
  time += static_cast<double>(scaledDelta) * s.speed / s.length;
  if (s.events.empty() || !(time > prev)) return;
  // Each pass k fires the event at k + moment once, for every moment in [prev, time).
  bool loops = s.clip && s.clip->loop;
  // A state that does not loop only looks at pass 0, although its time keeps growing beyond 1, so
  // its events do not repeat.
  long first = loops ? static_cast<long>(std::floor(prev)) : 0;
  long last = loops ? static_cast<long>(std::floor(time)) : 0;
  last = std::min(last, first + kMaxPassesPerStep);
  for (long k = first; k <= last; ++k)
    for (const auto& e : s.events) {
      // Example: a looping state going from 0.9 to 2.3 with an event at 0.25 tests 0.25, 1.25 and
      // 2.25; the last two lie in the range, so it fires twice. The end is excluded because the
      // next step starts there and would fire the same moment again.
      double at = static_cast<double>(k) + e.normalizedTime;
      // Points at the name inside the controller; DispatchEvents keeps the controller alive while
      // it uses these.
      if (at >= prev && at < time) _pendingEvents.push_back(&e.name);
    }
}

void Animator::AdvanceLayer(int layer, float scaledDelta) {
  LayerRun& run = _layers[static_cast<size_t>(layer)];
  Advance(layer, run.current, run.time, scaledDelta);
  if (run.next >= 0) {
    Advance(layer, run.next, run.nextTime, scaledDelta);
    // Fade time is scaled by the animator's speed but not by the speed of either state.
    run.elapsed += scaledDelta;
    if (run.elapsed >= run.duration) {
      // The destination keeps the time it reached during the fade, so its motion continues without
      // a jump.
      run.current = run.next;
      run.time = run.nextTime;
      run.next = -1;
    }
  }
  // Tried after the advance, so a transition started here shows the source pose unchanged in this
  // step and begins to fade in the next. A new one may start in the very step that ends the last.
  if (run.next < 0) TryTransitions(layer);
}

// All conditions must hold; a transition with none depends on its exit time alone.
bool Animator::ConditionsHold(int layer, int transition, double time) const {
  const auto& t = _controller->layers()[static_cast<size_t>(layer)].transitions[static_cast<size_t>(transition)];
  // Passes are counted, not wrapped: with an exit time of 0.9 a looping state at 1.2 still
  // qualifies, as it does at any later time.
  if (t.hasExitTime && time < t.exitTime) return false;
  for (const auto& c : t.conditions) {
    const Value& v = _values[static_cast<size_t>(c.parameter)];
    bool isInt = _controller->parameters()[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Int;
    // Greater and Less work on either numeric type; the equality modes below compare ints and cut
    // the threshold to a whole number.
    float number = isInt ? static_cast<float>(v.i) : v.f;
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: ok = v.b; break;
      case AnimatorConditionMode::IfNot: ok = !v.b; break;
      case AnimatorConditionMode::Greater: ok = number > c.threshold; break;
      case AnimatorConditionMode::Less: ok = number < c.threshold; break;
      case AnimatorConditionMode::Equals: ok = v.i == static_cast<int>(c.threshold); break;
      case AnimatorConditionMode::NotEqual: ok = v.i != static_cast<int>(c.threshold); break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::TryTransitions(int layer) {
  const auto& def = _controller->layers()[static_cast<size_t>(layer)];
  LayerRun& run = _layers[static_cast<size_t>(layer)];
  int chosen = -1;
  for (int ti : def.anyStateTransitions) {
    const auto& t = def.transitions[static_cast<size_t>(ti)];
    // Without this, a condition that stays true would restart the state on every step.
    if (t.to == run.current && !t.canTransitionToSelf) continue;
    if (ConditionsHold(layer, ti, run.time)) {
      chosen = ti;
      break;
    }
  }
  // The state's own transitions get a turn only if nothing from the any-state list held.
  if (chosen < 0)
    for (int ti : def.states[static_cast<size_t>(run.current)].transitions)
      if (ConditionsHold(layer, ti, run.time)) {
        chosen = ti;
        break;
      }
  if (chosen < 0) return;

  const auto& t = def.transitions[static_cast<size_t>(chosen)];
  // Triggers are consumed only once a transition is chosen; a candidate that failed leaves them
  // set.
  for (const auto& c : t.conditions)
    if (_controller->parameters()[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
      _values[static_cast<size_t>(c.parameter)].b = false;
  // A cut: the destination is sampled in this same step, and its own transitions wait for the next
  // one.
  if (t.duration <= 0.0f) {
    run.current = t.to;
    run.time = t.offset;
    return;
  }
  run.next = t.to;
  run.nextTime = t.offset;
  run.elapsed = 0.0f;
  run.duration = t.duration;
}

void Animator::SampleState(int layer, int state, double time, std::vector<PoseEntry>& out) const {
  // Every entry is cleared, not just this state's bones, because the cross-fade reads the whole
  // buffer.
  for (auto& e : out) e.rotationWeight = e.positionWeight = 0.0f;
  SampleBindings(layer, state, time, out);
}

void Animator::SampleStateBones(int layer, int state, double time, std::vector<PoseEntry>& out) const {
  const auto& s = _controller->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
  if (!s.clip) return;
  // _layerPose is reused by all layers and steps. A bone with only a rotation track would
  // otherwise keep a position weight left by another state.
  for (int bone : _stateBones[static_cast<size_t>(layer)][static_cast<size_t>(state)]) {
    PoseEntry& e = out[static_cast<size_t>(bone)];
    e.rotationWeight = e.positionWeight = 0.0f;
  }
  SampleBindings(layer, state, time, out);
}

void Animator::SampleBindings(int layer, int state, double time, std::vector<PoseEntry>& out) const {
  const auto& s = _controller->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
  if (!s.clip) return;
  const AnimationClip& clip = *s.clip;
  float seconds = clip.ClipTime(static_cast<float>(time));
  // If two tracks drive the same channel of one bone, the later one wins. The cursors are mutable
  // so that this const method can move them on.
  for (const Binding& b : _bindings[static_cast<size_t>(layer)][static_cast<size_t>(state)]) {
    const BoneTrack& track = clip.tracks[static_cast<size_t>(b.track)];
    PoseEntry& e = out[static_cast<size_t>(b.bone)];
    // A channel without keys keeps weight 0, which tells the blend to leave the value below alone.
    if (!track.rotation.empty()) {
      e.rotation = clip.SampleRotation(track, seconds, b.rotationCursor);
      e.rotationWeight = 1.0f;
    }
    if (!track.position.empty()) {
      e.position = clip.SamplePosition(track, seconds, b.positionCursor);
      e.positionWeight = 1.0f;
    }
  }
}

void Animator::EvaluateAndApply() {
  const size_t n = _bones.size();
  // Step still delivers events in this case, so a controller without bones can be used for its
  // events.
  if (n == 0) return;
  // Starting from rest each step means nothing accumulates between steps, and a bone no state
  // drives now goes back to rest.
  for (size_t i = 0; i < n; ++i) {
    _final[i].rotation = _bones[i].restRotation;
    _final[i].position = _bones[i].restPosition;
  }
  for (int l = 0; l < layerCount(); ++l) {
    const LayerRun& run = _layers[static_cast<size_t>(l)];
    float w = l == 0 ? 1.0f : run.weight;
    // Only the pose is skipped; the layer's states have already advanced and queued their events.
    if (w <= 0.0f) continue;
    const bool additive = _controller->layers()[static_cast<size_t>(l)].blending == AnimatorLayerBlending::Additive;
    auto blend = [&](size_t i) {
      const PoseEntry& p = _layerPose[i];
      if (additive) {
        const Bone& bone = _bones[i];
        if (p.rotationWeight > 0.0f) {
          // The rotation that leads from rest to the sampled value. Multiplied on the right, it
          // turns the bone relative to the pose below; the Slerp from identity scales it by the
          // weight.
          Quaternion delta = Quaternion::Inverse(bone.restRotation) * p.rotation;
          _final[i].rotation =
              (_final[i].rotation * Quaternion::Slerp(Quaternion::identity(), delta, w * p.rotationWeight)).normalized();
        }
        // Example: rest height 1.0, clip height 1.2 and weight 0.5 raise the bone by 0.1 over
        // whatever the lower layers gave.
        if (p.positionWeight > 0.0f)
          _final[i].position += (p.position - bone.restPosition) * (w * p.positionWeight);
        return;
      }
      if (p.rotationWeight > 0.0f) {
        float k = w * p.rotationWeight;
        // At full weight the sample is copied as it is, which saves the interpolation and hides
        // the layers below completely.
        _final[i].rotation = k >= 1.0f ? p.rotation : Quaternion::Slerp(_final[i].rotation, p.rotation, k);
      }
      if (p.positionWeight > 0.0f) {
        float k = w * p.positionWeight;
        _final[i].position = k >= 1.0f ? p.position : Vector3::Lerp(_final[i].position, p.position, k);
      }
    };
    if (run.next < 0) {
      // One state: only its own bones are in the layer's pose (none for a state without a clip).
      SampleStateBones(l, run.current, run.time, _layerPose);
      // Entries of other bones in _layerPose may be stale here, so the blend must stay within this
      // list.
      for (int bone : _stateBones[static_cast<size_t>(l)][static_cast<size_t>(run.current)]) blend(static_cast<size_t>(bone));
      continue;
    }
    // Cross-fade: a bone one side does not animate fades between the other side's value and
    // whatever lies below this layer.
    SampleState(l, run.current, run.time, _scratchA);
    SampleState(l, run.next, run.nextTime, _scratchB);
    float t = run.duration > 0.0f ? Mathf::Clamp01(run.elapsed / run.duration) : 1.0f;
    for (size_t i = 0; i < n; ++i) {
      const PoseEntry& a = _scratchA[i];
      const PoseEntry& b = _scratchB[i];
      PoseEntry& o = _layerPose[i];
      // Example: a quarter into the fade (t = 0.25), a bone only the old state animates gets
      // weight 0.75 and keeps that state's value; the blend then moves it 75% of the way from the
      // pose below.
      o.rotationWeight = a.rotationWeight * (1.0f - t) + b.rotationWeight * t;
      o.positionWeight = a.positionWeight * (1.0f - t) + b.positionWeight * t;
      // Values are mixed only when both sides have one. Otherwise the single value is used whole
      // and the weight alone carries the fade, so an unset entry never leaks in.
      if (a.rotationWeight > 0.0f && b.rotationWeight > 0.0f) o.rotation = Quaternion::Slerp(a.rotation, b.rotation, t);
      else o.rotation = a.rotationWeight > 0.0f ? a.rotation : b.rotation;
      if (a.positionWeight > 0.0f && b.positionWeight > 0.0f) o.position = Vector3::Lerp(a.position, b.position, t);
      else o.position = a.positionWeight > 0.0f ? a.position : b.position;
    }
    for (size_t i = 0; i < n; ++i) blend(i);
  }
  for (size_t i = 0; i < n; ++i) {
    Transform* t = _bones[i].transform.get();
    // A bone destroyed since binding is skipped; its slot stays, so the other indices remain
    // valid.
    if (!t) continue;
    // Only channels that some clip animates are written. With rotation tracks alone, the bone's
    // position stays free for other code to set.
    if (_bones[i].rotationAnimated && _bones[i].positionAnimated) t->SetLocalPositionAndRotation(_final[i].position, _final[i].rotation);
    else if (_bones[i].rotationAnimated) t->SetLocalRotation(_final[i].rotation);
    else if (_bones[i].positionAnimated) t->SetLocalPosition(_final[i].position);
  }
}

void Animator::DispatchEvents() {
  if (_pendingEvents.empty()) return;
  // Locals only from here: a handler may replace the controller (the names live in it) or
  // destroy this animator outright.
  auto keep = _controller;
  std::vector<const std::string*> events;
  // Empties the member before any handler runs, so a handler that calls Step gathers its events in
  // a fresh list and does not disturb this loop.
  events.swap(_pendingEvents);
  Ref<Animator> self(this);
  GameObject* owner = gameObject();
  for (const std::string* name : events) {
    // Once the animator is disabled or being destroyed, the events still waiting in this batch are
    // dropped.
    if (!self || IsDestroyRequested() || !isActiveAndEnabled()) break;
    // Gathered anew for each event, and before any call, because a handler may add or remove
    // components while the object's list would otherwise be under iteration.
    std::vector<Ref<Component>> listeners;
    for (Component* c : owner->components())
      if (dynamic_cast<IAnimationEventListener*>(c)) listeners.emplace_back(c);
    bool heard = false;
    for (const auto& ref : listeners) {
      Component* c = ref.get();
      // An earlier listener of the same event may have destroyed or disabled this one.
      if (!c || !c->isActiveAndEnabled()) continue;
      // Set before the call, so a listener that throws still counts as having heard the event.
      heard = true;
      try {
        dynamic_cast<IAnimationEventListener*>(c)->OnAnimationEvent(*name);
      } catch (...) {
        // The exception ends here: the remaining listeners and events still get their turn.
        Log::Exception(std::current_exception(), "animation event '" + *name + "'");
      }
      // Must come before any further use of members, WarnOnce below included, since the handler
      // may have destroyed the animator.
      if (!self) return;
    }
    if (!heard) WarnOnce("event:" + *name, "event '" + *name + "' has no listener on its object");
  }
}

}  // namespace engine
