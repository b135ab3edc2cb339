#pragma once
// Plays a CurveClip on its object: each animation step (frame step 5) advances the clip's time by
// the frame's game time (or real time) times `speed`, wraps it as the clip says, and writes every
// bound property. Bindings are resolved when the clip starts playing; a path or a float that is
// not found is warned about once and left out, and a target destroyed meanwhile is skipped.
// A clip played Once stops at its end with its last values written.

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/CurveClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;

class CurveAnimation final : public Component {
 public:
  CurveAnimation();
  ~CurveAnimation() override;

  std::shared_ptr<const CurveClip> clip;
  bool playAutomatically = true;  // starts `clip` when enabled
  float speed = 1.0f;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

  // Starts `clip` (or the given one) from time 0.
  void Play();
  void Play(std::shared_ptr<const CurveClip> c);
  void Stop();
  bool isPlaying() const { return _playing; }
  // Seconds into the clip, before wrapping.
  float time() const { return _time; }
  // Jumps to `seconds` and writes the values there.
  void SetTime(float seconds);

  // One step of `deltaTime` seconds (before speed); the animation service calls it each frame.
  void Step(float deltaTime);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Bound {
    const CurveBinding* binding;
    Ref<Transform> transform;
    Ref<Component> owner;  // of `value`
    float* value = nullptr;
  };
  void Bind();
  void Apply();
  float ClipTime() const;

  // The clip the bindings point into, kept while they do (`clip` may be replaced meanwhile).
  std::shared_ptr<const CurveClip> _playingClip;
  std::vector<Bound> _bound;
  float _time = 0.0f;
  bool _playing = false;
};

}  // namespace engine
