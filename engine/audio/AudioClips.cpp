/*
 * Looks a clip up by name in one process-wide registry: finished clips first, then makers, whose
 * result is stored so that later lookups share it.
 */
#include "engine/audio/AudioClips.h"

#include <map>
#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

struct Registry {
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips;
  std::map<std::string, AudioClips::Maker, std::less<>> makers;
  std::set<std::string, std::less<>> warned;
};

Registry& TheRegistry() {
  // Built at the first call, so registering works even from another file's static initialisers.
  static Registry r;
  return r;
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClips::Get(std::string_view name) {
  Registry& r = TheRegistry();
  if (auto it = r.clips.find(name); it != r.clips.end()) return it->second;
  if (auto maker = r.makers.find(name); maker != r.makers.end()) {
    // A null result is not stored, so the maker runs again at the next Get.
    if (auto made = maker->second()) {
      r.clips.emplace(std::string(name), made);
      return made;
    }
  }
  if (r.warned.emplace(name).second) Log::Warning("AudioClips: no clip named '" + std::string(name) + "'");
  return nullptr;
}

void AudioClips::Register(std::shared_ptr<const AudioClip> clip) {
  MF_ASSERT(clip != nullptr, "AudioClips::Register needs a clip");
  TheRegistry().clips[clip->name()] = std::move(clip);
}

void AudioClips::RegisterMaker(std::string name, Maker make) {
  MF_ASSERT(static_cast<bool>(make), "AudioClips::RegisterMaker needs a maker");
  // Replacing a maker leaves a clip already made in place, since Get looks there first.
  TheRegistry().makers[std::move(name)] = std::move(make);
}

}  // namespace engine
