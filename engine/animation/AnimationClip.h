#pragma once
// A clip: keyframed local rotations (and, where a pose needs them, local positions) of bones
// named in a skeleton. Clips are plain data, made in code (a character's poses) or read from
// files; an animator finds the bones by name in its own hierarchy when it binds.
//
// Between two keys the value is interpolated (slerp for rotations, lerp for positions), with an
// ease in and out when the clip asks for it; before the first key and after the last the
// nearest key holds.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

template <class T>
struct Keyframe {
  float time = 0.0f;  // seconds from the start of the clip
  T value{};
};

struct BoneTrack {
  std::string bone;
  std::vector<Keyframe<Quaternion>> rotation;  // sorted by time
  std::vector<Keyframe<Vector3>> position;     // sorted by time; empty leaves the position alone
  // The slerp of each pair of neighbouring rotation keys, prepared once (kept by the clip's
  // builders): playback samples them every frame. Keys edited by hand leave them stale; a track
  // whose spans do not number one fewer than its keys is sampled without them.
  std::vector<SlerpSpan> rotationSpans;
};

enum class ClipInterpolation {
  Linear,
  // Smooth-step between keys: poses ease in and out of every key, which keeps a few keys from
  // looking mechanical.
  Smooth,
};

class AnimationClip {
 public:
  AnimationClip() = default;
  AnimationClip(std::string name, float length, bool loop);

  std::string name;
  float length = 1.0f;  // seconds; the state's normalised time 1 is the end of the clip
  bool loop = true;
  ClipInterpolation interpolation = ClipInterpolation::Smooth;
  std::vector<BoneTrack> tracks;

  // Builders: add a key to the bone's track (made on first use), keeping keys sorted.
  AnimationClip& Rotate(std::string_view bone, float time, Quaternion rotation);
  AnimationClip& RotateEuler(std::string_view bone, float time, Vector3 eulerDegrees) {
    return Rotate(bone, time, Quaternion::Euler(eulerDegrees));
  }
  AnimationClip& Move(std::string_view bone, float time, Vector3 localPosition);

  BoneTrack* FindTrack(std::string_view bone);
  const BoneTrack* FindTrack(std::string_view bone) const;

  // Clip time in seconds for a state's normalised time: wrapped when the clip loops, held at
  // the end otherwise.
  float ClipTime(float normalizedTime) const;

  Quaternion SampleRotation(const BoneTrack& track, float seconds) const;
  Vector3 SamplePosition(const BoneTrack& track, float seconds) const;
  // The same values, with the key search starting from `cursor`, the key the caller found last
  // time on that track (any value will do; it is updated): playback moves a key at a time, so
  // a step or two replaces a binary search. Rotations come from the track's prepared spans.
  Quaternion SampleRotation(const BoneTrack& track, float seconds, uint32_t& cursor) const;
  Vector3 SamplePosition(const BoneTrack& track, float seconds, uint32_t& cursor) const;

 private:
  BoneTrack& Track(std::string_view bone);
  float Shape(float t) const;
};

}  // namespace engine
