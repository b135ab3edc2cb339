// OpenAL output: a fixed pool of sources shared by the voices, one buffer per clip uploaded on
// its first play. Every call here returns at once (OpenAL mixes on its own thread); errors are
// logged once per kind, never per frame.

#include <AL/al.h>
#include <AL/alc.h>
#ifdef __EMSCRIPTEN__
// The page's OpenAL (over Web Audio) has no extension header, nor the disconnect extension it
// names; asked, it says so, and the constant is never sent.
#define ALC_CONNECTED 0x313
#else
#include <AL/alext.h>
#endif

#include <limits>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

constexpr VoiceId kNoVoice = std::numeric_limits<VoiceId>::max();
// Enough for a busy scene and far below OpenAL Soft's 256.
constexpr int kWantedSources = 32;

const char* ErrorName(ALenum e) {
  switch (e) {
    case AL_INVALID_NAME: return "AL_INVALID_NAME";
    case AL_INVALID_ENUM: return "AL_INVALID_ENUM";
    case AL_INVALID_VALUE: return "AL_INVALID_VALUE";
    case AL_INVALID_OPERATION: return "AL_INVALID_OPERATION";
    case AL_OUT_OF_MEMORY: return "AL_OUT_OF_MEMORY";
    default: return "unknown error";
  }
}

class OpenALBackend final : public AudioBackend {
 public:
  // Opened on the worker thread but made current only by Activate on the main thread, so an
  // opener left behind by a finished system can close its device without touching the context
  // that a newer system uses.
  OpenALBackend(ALCdevice* device, ALCcontext* context) : _device(device), _context(context) {}

  ~OpenALBackend() override {
    if (_active) {
      for (Slot& s : _slots) {
        alSourceStop(s.source);
        alSourcei(s.source, AL_BUFFER, 0);
        alDeleteSources(1, &s.source);
      }
      for (auto& [clip, b] : _buffers) alDeleteBuffers(1, &b.buffer);
    }
    if (alcGetCurrentContext() == _context) alcMakeContextCurrent(nullptr);
    alcDestroyContext(_context);
    alcCloseDevice(_device);
  }

  bool Activate(std::string& error) override {
    if (alcMakeContextCurrent(_context) != ALC_TRUE) {
      error = "the audio device's context could not be made current";
      return false;
    }
    _active = true;
    alGetError();
    for (int i = 0; i < kWantedSources; ++i) {
      ALuint s = 0;
      alGenSources(1, &s);
      if (alGetError() != AL_NO_ERROR) break;
      // Flat, unpositioned sound: the game's sounds are heard the same wherever they come from.
      alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
      alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
      _slots.push_back(Slot{s, kNoVoice, false, 0});
    }
    if (_slots.empty()) {
      error = "the audio device gave no sources";
      return false;
    }
    _canTellDisconnect = alcIsExtensionPresent(_device, "ALC_EXT_disconnect") == ALC_TRUE;
    Check("creating sources");
    return true;
  }

  const char* Name() const override { return "OpenAL"; }

  void Start(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, bool loop, float volume,
             float offset) override {
    ALuint buffer = BufferFor(clip);
    if (buffer == 0) return;
    int i = SlotOf(voice);
    if (i < 0) i = TakeSlot();
    if (i < 0) {
      LogOnce("every source is busy with a loop; a sound is skipped");
      return;
    }
    Slot& s = _slots[static_cast<size_t>(i)];
    s.voice = voice;
    s.loop = loop;
    s.serial = ++_serial;
    _slotOf[voice] = i;
    alSourceStop(s.source);
    alSourcei(s.source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(s.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(s.source, AL_GAIN, volume);
    alSourcef(s.source, AL_SEC_OFFSET, offset);
    alSourcePlay(s.source);
    Check("starting a sound");
  }

  void Stop(VoiceId voice) override {
    int i = SlotOf(voice);
    if (i < 0) return;
    alSourceStop(_slots[static_cast<size_t>(i)].source);
    Unassign(i);
  }

  void Release(VoiceId voice) override {
    int i = SlotOf(voice);
    if (i >= 0) Unassign(i);
  }

  void SetVolume(VoiceId voice, float volume) override {
    if (int i = SlotOf(voice); i >= 0) alSourcef(_slots[static_cast<size_t>(i)].source, AL_GAIN, volume);
  }

  void SetLoop(VoiceId voice, bool loop) override {
    if (int i = SlotOf(voice); i >= 0) {
      _slots[static_cast<size_t>(i)].loop = loop;
      alSourcei(_slots[static_cast<size_t>(i)].source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
  }

  bool Update() override {
    Check("playing");
    if (_canTellDisconnect) {
      ALCint connected = ALC_TRUE;
      alcGetIntegerv(_device, ALC_CONNECTED, 1, &connected);
      if (connected == ALC_FALSE) return false;
    }
    return true;
  }

 private:
  struct Slot {
    ALuint source;
    VoiceId voice;
    bool loop;
    uint64_t serial;  // when it was last started: the oldest is reused first
  };
  struct Buffer {
    ALuint buffer;
    std::shared_ptr<const AudioClip> clip;  // keeps the key's address from being reused
  };

  int SlotOf(VoiceId voice) const {
    auto it = _slotOf.find(voice);
    return it == _slotOf.end() ? -1 : it->second;
  }

  void Unassign(int i) {
    Slot& s = _slots[static_cast<size_t>(i)];
    _slotOf.erase(s.voice);
    s.voice = kNoVoice;
  }

  // A free source (the one released longest ago, whose tail has most likely rung out), else the
  // oldest one-shot: a new sound matters more than the end of an old one. Loops are never cut.
  int TakeSlot() {
    int best = -1;
    for (size_t i = 0; i < _slots.size(); ++i)
      if (_slots[i].voice == kNoVoice && (best < 0 || _slots[i].serial < _slots[static_cast<size_t>(best)].serial))
        best = static_cast<int>(i);
    if (best >= 0) return best;
    for (size_t i = 0; i < _slots.size(); ++i)
      if (!_slots[i].loop && (best < 0 || _slots[i].serial < _slots[static_cast<size_t>(best)].serial))
        best = static_cast<int>(i);
    if (best >= 0) Unassign(best);
    return best;
  }

  ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    if (auto it = _buffers.find(clip.get()); it != _buffers.end()) return it->second.buffer;
    ALuint b = 0;
    alGenBuffers(1, &b);
    const auto& pcm = clip->data();
    alBufferData(b, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                 clip->frequency());
    if (!Check("uploading a clip")) {
      alDeleteBuffers(1, &b);
      return 0;
    }
    _buffers.emplace(clip.get(), Buffer{b, clip});
    return b;
  }

  bool Check(const char* doing) {
    ALenum e = alGetError();
    if (e == AL_NO_ERROR) return true;
    LogOnce(std::string(ErrorName(e)) + " while " + doing);
    return false;
  }

  void LogOnce(const std::string& what) {
    if (_logged.insert(what).second) Log::Warning("Sound: " + what);
  }

  ALCdevice* _device;
  ALCcontext* _context;
  std::vector<Slot> _slots;
  std::unordered_map<VoiceId, int> _slotOf;
  std::unordered_map<const AudioClip*, Buffer> _buffers;
  std::set<std::string> _logged;
  uint64_t _serial = 0;
  bool _canTellDisconnect = false;
  bool _active = false;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenOpenALBackend(std::string& error) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    error = "no audio device could be opened";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context) {
    error = "the audio device gave no context";
    alcCloseDevice(device);
    return nullptr;
  }
  return std::make_unique<OpenALBackend>(device, context);
}

}  // namespace engine
