#pragma once
// Creating tweens. Every tween has a target (a transform or another engine object); when the
// target is destroyed the tween is dropped silently, without its callbacks. A tween starts
// playing in the frame it is created if that frame's tween step has not run yet (so a tween made
// in Update or a routine moves in the same frame); one made from inside another tween's callback
// starts on the next frame. Start values are read on that first frame of play.
//
// Eases: kDefaultEase (OutQuad) unless SetEase says otherwise, except punches, shakes and
// typewriters, whose shape is their own: they run on linear time (an ease reshapes that time).
//
// Punch: the value swings from its start by up to `punch` and back, `vibrato` oscillations per
// second (at least one over the tween). It rises to the full punch a quarter oscillation in;
// from there its amplitude falls linearly to zero at the end. Swings back past the start reach
// `elasticity` (0..1) of the amplitude: 0 never passes the start, 1 swings as far back as out.
// It ends exactly where it began.
//
// Shake: the value jumps between N = max(1, round(vibrato × duration)) random offsets and back
// to its start, moving in a straight line between them (N + 1 equal legs). The first offset has
// a random direction; each next one points away from the previous one, turned by a random angle
// of up to `randomness` degrees (0: back and forth on one line; 180: anywhere). Offsets are
// `strength` long per axis (axes of strength 0 stay still); with fade-out the k-th of N is
// scaled by (N − k + 1) / N. Snapping rounds positions to whole units. It ends exactly where it
// began. Directions come from the shared engine::Random source, so a seeded run repeats.
// Shakes do not play backwards: a Yoyo loop restarts them like a Restart loop.

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Object;
class Transform;

enum class RotateMode : uint8_t {
  Shortest,  // the shortest way to the end orientation (a quaternion slerp)
  FullTurn,  // the Euler angles move literally from the current ones to the given ones: 0 to 360
             // makes a whole turn, 180 back to 0 turns back
};

// Which parts of a Vector2 a tween moves; the others keep whatever they hold meanwhile.
enum class AxisConstraint : uint8_t { None, X, Y };

namespace Tweens {

// World position and local position.
Tween Move(Transform* transform, Vector3 end, float duration);
Tween LocalMove(Transform* transform, Vector3 end, float duration);
// World and local rotation to Euler angles (degrees).
Tween Rotate(Transform* transform, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Shortest);
Tween LocalRotate(Transform* transform, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Shortest);
// World and local rotation to an orientation, the shortest way.
Tween RotateQuaternion(Transform* transform, Quaternion end, float duration);
Tween LocalRotateQuaternion(Transform* transform, Quaternion end, float duration);
// Local scale.
Tween Scale(Transform* transform, Vector3 end, float duration);
Tween Scale(Transform* transform, float end, float duration);

// Punches of the local position and the local scale (see above).
Tween PunchPosition(Transform* transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f,
                    bool snapping = false);
Tween PunchScale(Transform* transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);

// Shakes of the local position (world units) and the local rotation (degrees about the
// object's own axes).
Tween ShakePosition(Transform* transform, float duration, Vector3 strength, int vibrato = 10, float randomness = 90.0f,
                    bool snapping = false, bool fadeOut = true);
Tween ShakePosition(Transform* transform, float duration, float strength, int vibrato = 10, float randomness = 90.0f,
                    bool snapping = false, bool fadeOut = true);
Tween ShakeRotation(Transform* transform, float duration, Vector3 strength, int vibrato = 10, float randomness = 90.0f,
                    bool fadeOut = true);
Tween ShakeRotation(Transform* transform, float duration, float strength, int vibrato = 10, float randomness = 90.0f,
                    bool fadeOut = true);

// Plain values through a getter (read once, on the first frame of play) and a setter (called
// every frame). `target` is the object the value belongs to (an image, a canvas group, a
// component); null makes a free tween that only ends, is killed, or goes with the scene.
Tween ToFloat(Object* target, std::function<float()> getter, std::function<void(float)> setter, float end,
              float duration);
// Rounded to the nearest whole number every frame; lands exactly on `end`.
Tween ToInt(Object* target, std::function<int()> getter, std::function<void(int)> setter, int end, float duration);
// Anchored positions and the like. With an axis constraint only that axis moves, and the getter
// is asked every frame for the other one.
Tween ToVector2(Object* target, std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                float duration, AxisConstraint axis = AxisConstraint::None);
Tween ToVector3(Object* target, std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                float duration);
Tween ToColor(Object* target, std::function<Color()> getter, std::function<void(Color)> setter, Color end,
              float duration);
// A fade: only the alpha moves; the colour's other channels are read every frame and kept.
Tween ToAlpha(Object* target, std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
              float duration);

// Types `text` through `setter` over `duration`: on the first frame the setter gets the empty
// prefix, then each time another character shows, then the whole text. With rich text, tags are
// never cut and a sprite tag counts as one character (TypewriterText.h).
Tween Typewriter(Object* target, std::function<void(const std::string&)> setter, std::string text, float duration,
                 bool richText = true);

// Calls `callback` after `delay` seconds of game time (SetUpdate(true) for real time). With an
// owner, the call is dropped if the owner is destroyed first. The callback is the tween's
// OnComplete, so Kill(true) and Complete run it at once and a later OnComplete replaces it.
Tween DelayedCall(float delay, std::function<void()> callback, Object* owner = nullptr);

// Kills every tween whose target is `target` (with `complete`, completes them); returns how many.
int Kill(Object* target, bool complete = false);

}  // namespace Tweens
}  // namespace engine
