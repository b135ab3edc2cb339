/*
 * Builds keyframed tracks per bone and samples them at a given moment. Rotate and Move find or
 * create a track by name and insert in time order, which both key searches rely on. ClipTime turns
 * a normalised time into the seconds the samplers take; they locate a segment, ease its fraction
 * through Shape and blend its two keys. Sampling changes nothing in the clip: the playback
 * position lives in the caller's cursor.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

template <class T>
void InsertSorted(std::vector<Keyframe<T>>& keys, float time, T value) {
  // The first key not earlier than `time` is both the one to replace and the place to insert
  // before. Times must match exactly to count as the same moment.
  auto it = std::lower_bound(keys.begin(), keys.end(), time, [](const Keyframe<T>& k, float t) { return k.time < t; });
  if (it != keys.end() && it->time == time) {
    it->value = value;  // a second key at the same moment replaces the first
    return;
  }
  keys.insert(it, Keyframe<T>{time, value});
}

// Index of the key at or before `seconds` and the fraction towards the next one.
template <class T>
size_t Segment(const std::vector<Keyframe<T>>& keys, float seconds, float& fraction) {
  // The samplers return early on an empty track, since front() and back() need at least one key.
  fraction = 0.0f;
  if (seconds <= keys.front().time) return 0;
  if (seconds >= keys.back().time) return keys.size() - 1;
  // With keys at 0, 0.5 and 1, 0.75 finds the key at 1 and steps back to index 1, fraction 0.5.
  auto it = std::upper_bound(keys.begin(), keys.end(), seconds, [](float t, const Keyframe<T>& k) { return t < k.time; });
  size_t i = static_cast<size_t>(it - keys.begin()) - 1;
  float span = keys[i + 1].time - keys[i].time;
  fraction = span > 0.0f ? (seconds - keys[i].time) / span : 0.0f;
  return i;
}

// Segment's answer, walking from the cursor: the key at or before `seconds` is the one whose
// successor lies after it, the same index the binary search finds.
template <class T>
size_t SegmentFrom(const std::vector<Keyframe<T>>& keys, float seconds, float& fraction, uint32_t& cursor) {
  fraction = 0.0f;
  if (seconds <= keys.front().time) return 0;
  if (seconds >= keys.back().time) return keys.size() - 1;
  // Passing both end checks means at least two keys, so the subtraction cannot wrap and keys[i +
  // 1] exists. The end keys lie strictly either side of `seconds`, which stops both walks inside
  // the array.
  size_t i = std::min<size_t>(cursor, keys.size() - 2);
  while (i > 0 && keys[i].time > seconds) --i;
  while (keys[i + 1].time <= seconds) ++i;
  cursor = static_cast<uint32_t>(i);
  float span = keys[i + 1].time - keys[i].time;
  fraction = span > 0.0f ? (seconds - keys[i].time) / span : 0.0f;
  return i;
}

}  // namespace

AnimationClip::AnimationClip(std::string name_, float length_, bool loop_)
    : name(std::move(name_)), length(length_), loop(loop_) {}

BoneTrack& AnimationClip::Track(std::string_view bone) {
  if (BoneTrack* t = FindTrack(bone)) return *t;
  // Growing the vector can move its elements, so a track reference or pointer obtained earlier may
  // dangle after this.
  tracks.push_back(BoneTrack{std::string(bone), {}, {}, {}});
  return tracks.back();
}

BoneTrack* AnimationClip::FindTrack(std::string_view bone) {
  for (auto& t : tracks)
    if (t.bone == bone) return &t;
  return nullptr;
}

const BoneTrack* AnimationClip::FindTrack(std::string_view bone) const {
  for (const auto& t : tracks)
    if (t.bone == bone) return &t;
  return nullptr;
}

AnimationClip& AnimationClip::Rotate(std::string_view bone, float time, Quaternion rotation) {
  BoneTrack& track = Track(bone);
  InsertSorted(track.rotation, time, rotation.normalized());
  // A new or replaced key alters the spans on both sides of it, so all are rebuilt.
  track.rotationSpans.clear();
  for (size_t i = 0; i + 1 < track.rotation.size(); ++i)
    track.rotationSpans.push_back(SlerpSpan::Between(track.rotation[i].value, track.rotation[i + 1].value));
  return *this;
}

AnimationClip& AnimationClip::Move(std::string_view bone, float time, Vector3 localPosition) {
  InsertSorted(Track(bone).position, time, localPosition);
  return *this;
}

float AnimationClip::ClipTime(float normalizedTime) const {
  if (length <= 0.0f) return 0.0f;
  if (loop) {
    // Subtracting the floor also wraps negative times: 2.25 gives 0.25 and -0.25 gives 0.75.
    // Exactly 1 wraps to the start.
    float f = normalizedTime - std::floor(normalizedTime);
    return f * length;
  }
  return Mathf::Clamp01(normalizedTime) * length;
}

float AnimationClip::Shape(float t) const {
  return interpolation == ClipInterpolation::Smooth ? t * t * (3.0f - 2.0f * t) : t;
}

Quaternion AnimationClip::SampleRotation(const BoneTrack& track, float seconds) const {
  const auto& keys = track.rotation;
  if (keys.empty()) return Quaternion::identity();
  float f;
  size_t i = Segment(keys, seconds, f);
  // A zero fraction covers both ends and exact key hits, so the stored value returns unblended.
  if (f <= 0.0f || i + 1 >= keys.size()) return keys[i].value;
  return Quaternion::SlerpUnclamped(keys[i].value, keys[i + 1].value, Shape(f));
}

Vector3 AnimationClip::SamplePosition(const BoneTrack& track, float seconds) const {
  const auto& keys = track.position;
  if (keys.empty()) return Vector3::zero();
  float f;
  size_t i = Segment(keys, seconds, f);
  if (f <= 0.0f || i + 1 >= keys.size()) return keys[i].value;
  return Vector3::LerpUnclamped(keys[i].value, keys[i + 1].value, Shape(f));
}

Quaternion AnimationClip::SampleRotation(const BoneTrack& track, float seconds, uint32_t& cursor) const {
  const auto& keys = track.rotation;
  if (keys.empty()) return Quaternion::identity();
  float f;
  size_t i = SegmentFrom(keys, seconds, f, cursor);
  if (f <= 0.0f || i + 1 >= keys.size()) return keys[i].value;
  if (track.rotationSpans.size() + 1 == keys.size()) return track.rotationSpans[i].At(Shape(f));
  return Quaternion::SlerpUnclamped(keys[i].value, keys[i + 1].value, Shape(f));
}

Vector3 AnimationClip::SamplePosition(const BoneTrack& track, float seconds, uint32_t& cursor) const {
  const auto& keys = track.position;
  if (keys.empty()) return Vector3::zero();
  float f;
  size_t i = SegmentFrom(keys, seconds, f, cursor);
  if (f <= 0.0f || i + 1 >= keys.size()) return keys[i].value;
  return Vector3::LerpUnclamped(keys[i].value, keys[i + 1].value, Shape(f));
}

}  // namespace engine
