/*
 * Turns a clip's curves into writes on transforms and component floats. Bind looks up each curve's
 * target once and stores pointers, then Apply evaluates the curves at the time ClipTime gives and
 * writes through them. The stored time stays unwrapped; ClipTime folds it into the clip on each
 * Apply. Replacing the clip takes effect at the next Play or SetTime, and until then Step goes on
 * with the bound one.
 */
#include "engine/animation/CurveAnimation.h"

#include <cmath>

#include "engine/animation/CurveAnimationSystem.h"
#include "engine/animation/IAnimatedFloats.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

namespace engine {

CurveAnimation::CurveAnimation() = default;
CurveAnimation::~CurveAnimation() = default;

// Disabling leaves the playing flag and the time alone, so an animation disabled halfway resumes
// from there when enabled again instead of restarting.
void CurveAnimation::OnEnable() {
  if (Engine::Exists()) Engine::Current().Get<CurveAnimationSystem>().Register(this);
  if (playAutomatically && clip && !_playing) Play();
}

void CurveAnimation::OnDisable() {
  if (Engine::Exists())
    if (auto* s = Engine::Current().Find<CurveAnimationSystem>()) s->Unregister(this);
}

void CurveAnimation::Play() {
  _time = 0.0f;
  _playing = static_cast<bool>(clip);
  Bind();
  Apply();
}

void CurveAnimation::Play(std::shared_ptr<const CurveClip> c) {
  clip = std::move(c);
  Play();
}

void CurveAnimation::Stop() { _playing = false; }

void CurveAnimation::SetTime(float seconds) {
  if (_playingClip != clip) Bind();
  _time = seconds;
  Apply();
}

void CurveAnimation::Bind() {
  // The bindings hold raw pointers into the old clip, so they go before the reference that may be
  // keeping it alive is replaced.
  _bound.clear();
  _playingClip = clip;
  if (!clip) return;
  for (const CurveBinding& b : clip->bindings) {
    Transform* t = b.path.empty() ? transform() : transform()->Find(b.path);
    const std::string where = "CurveAnimation on '" + name() + "', clip '" + clip->name + "': ";
    if (!t) {
      Log::Warning(where + "no object at '" + b.path + "'; that curve is left out");
      continue;
    }
    Bound bound{&b, t, {}, nullptr};
    if (b.property == CurveProperty::Float) {
      for (Component* c : t->gameObject()->components()) {
        auto* floats = dynamic_cast<IAnimatedFloats*>(c);
        if (float* v = floats ? floats->AnimatedFloat(b.name) : nullptr) {
          bound.owner = c;
          bound.value = v;
          break;
        }
      }
      if (!bound.value) {
        Log::Warning(where + "nothing on '" + t->gameObject()->name() + "' offers a float named '" + b.name +
                     "'; that curve is left out");
        continue;
      }
    }
    _bound.push_back(bound);
  }
}

// With a length of 2, a time of 5 loops to 1, and a ping-pong time of 3 folds to 2 * 2 - 3 = 1.
// The zero-length exit keeps fmod from dividing by zero, which would give NaN.
float CurveAnimation::ClipTime() const {
  const float length = _playingClip ? _playingClip->length() : 0.0f;
  if (length <= 0.0f) return 0.0f;
  switch (_playingClip->wrap) {
    case CurveWrap::Once: return std::fmin(_time, length);
    case CurveWrap::Loop: return std::fmod(std::fmax(_time, 0.0f), length);
    case CurveWrap::PingPong: {
      float t = std::fmod(std::fmax(_time, 0.0f), 2.0f * length);
      return t <= length ? t : 2.0f * length - t;
    }
  }
  return 0.0f;
}

void CurveAnimation::Apply() {
  const float t = ClipTime();
  for (const Bound& b : _bound) {
    const float v = b.binding->curve.Evaluate(t);
    if (b.binding->property == CurveProperty::Float) {
      if (b.owner) *b.value = v;
      continue;
    }
    Transform* tr = b.transform.get();
    if (!tr) continue;
    // Read afresh for each curve, so an X curve and a Y curve on one transform add up: the second
    // starts from what the first wrote.
    Vector3 scale = tr->localScale();
    Vector3 at = tr->localPosition();
    switch (b.binding->property) {
      case CurveProperty::LocalScale: tr->SetLocalScale({v, v, v}); break;
      case CurveProperty::LocalScaleX: scale.x = v; tr->SetLocalScale(scale); break;
      case CurveProperty::LocalScaleY: scale.y = v; tr->SetLocalScale(scale); break;
      case CurveProperty::LocalScaleZ: scale.z = v; tr->SetLocalScale(scale); break;
      case CurveProperty::LocalPositionX: at.x = v; tr->SetLocalPosition(at); break;
      case CurveProperty::LocalPositionY: at.y = v; tr->SetLocalPosition(at); break;
      case CurveProperty::LocalPositionZ: at.z = v; tr->SetLocalPosition(at); break;
      case CurveProperty::Float: break;
    }
  }
}

void CurveAnimation::Step(float deltaTime) {
  if (!_playing || !_playingClip) return;
  _time += deltaTime * speed;
  Apply();
  // Checked after Apply, so a step from 0.95 to 1.05 in a clip of length 1 still writes the values
  // at 1 before playing ends.
  if (_playingClip->wrap == CurveWrap::Once && _time >= _playingClip->length()) _playing = false;
}

}  // namespace engine
