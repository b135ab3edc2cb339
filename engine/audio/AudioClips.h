#pragma once
// Clips by name, shared by every source that plays them. The built-in clips (ClipSynth.h) are
// synthesised the first time they are asked for and kept for the rest of the process.
// Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;

class AudioClips {
 public:
  // The clip of that name; null for an unknown name (a warning once per name, since a missing
  // sound is a data fault but must never stop a frame).
  static std::shared_ptr<const AudioClip> Get(std::string_view name);
  // Adds or replaces a clip under its own name.
  static void Register(std::shared_ptr<const AudioClip> clip);
  static const std::vector<std::string>& BuiltInNames();
};

}  // namespace engine
