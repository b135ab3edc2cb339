#include "engine/audio/AudioClips.h"

#include <map>
#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipSynth.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

struct Registry {
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips;
  std::set<std::string, std::less<>> warned;
};

Registry& TheRegistry() {
  static Registry r;
  return r;
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClips::Get(std::string_view name) {
  Registry& r = TheRegistry();
  if (auto it = r.clips.find(name); it != r.clips.end()) return it->second;
  if (auto made = ClipSynth::Make(name)) {
    r.clips.emplace(std::string(name), made);
    return made;
  }
  if (r.warned.emplace(name).second) Log::Warning("AudioClips: no clip named '" + std::string(name) + "'");
  return nullptr;
}

void AudioClips::Register(std::shared_ptr<const AudioClip> clip) {
  MF_ASSERT(clip != nullptr, "AudioClips::Register needs a clip");
  TheRegistry().clips[clip->name()] = std::move(clip);
}

const std::vector<std::string>& AudioClips::BuiltInNames() {
  static const std::vector<std::string> names{"click", "coin", "merge", "whoosh", "shot", "rocket", "footsteps"};
  return names;
}

}  // namespace engine
