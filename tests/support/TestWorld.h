#pragma once
// The headless test world: an engine on the fixed clock (1/60 s a frame), an empty active scene,
// a temporary profile folder, the log captured, and engine assertions turned into test failures.
// Helpers step frames or seconds and drive the pointer and keys through the real input queue.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"

namespace mftest {

class TestWorld {
 public:
  explicit TestWorld(uint64_t seed = 1);
  ~TestWorld();
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  engine::Engine& engine() { return *_engine; }
  engine::Scene& scene() { return _engine->activeScene(); }
  engine::LogCapture& log() { return *_log; }
  const std::filesystem::path& profile() const { return _profile; }

  // A new object in the active scene; with a construction scope the caller wakes it later.
  engine::GameObject* Create(const std::string& name, engine::Transform* parent = nullptr);

  void Step(int frames = 1);
  // Steps whole frames until at least `seconds` of unscaled time have passed.
  void StepSeconds(double seconds);

  // Pointer input at screen points (pixels, bottom-left origin); each takes effect next frame.
  void PointerDown(engine::Vector2 at, int button = 0);
  void PointerMove(engine::Vector2 to);
  void PointerUp(engine::Vector2 at, int button = 0);
  // Press, then `steps` frames of motion, then release: the whole drag, stepping frames.
  void Drag(engine::Vector2 from, engine::Vector2 to, int steps = 5);
  void Click(engine::Vector2 at);
  // Press and release a key over two frames.
  void PressKey(engine::KeyCode key);

 protected:
  // Destroys the engine (and with it the scene) now; the destructor does it otherwise.
  void ShutDown();

 private:
  std::filesystem::path _profile;
  std::unique_ptr<engine::LogCapture> _log;
  std::unique_ptr<engine::Engine> _engine;
  engine::AssertHandler _previousAssert = nullptr;
};

}  // namespace mftest
