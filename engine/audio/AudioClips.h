#pragma once
// Clips by name, shared by every source that plays them. A program registers its clips, made
// or loaded, or a maker that makes one the first time it is asked for (then kept for the rest of
// the process). Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AudioClip;

class AudioClips {
 public:
  using Maker = std::function<std::shared_ptr<const AudioClip>()>;

  // The clip of that name; null for an unknown name (a warning once per name, since a missing
  // sound is a data fault but must never stop a frame).
  static std::shared_ptr<const AudioClip> Get(std::string_view name);
  // Adds or replaces a clip under its own name.
  static void Register(std::shared_ptr<const AudioClip> clip);
  // A clip made on first use; a maker that makes nothing counts as an unknown name.
  static void RegisterMaker(std::string name, Maker make);
};

}  // namespace engine
