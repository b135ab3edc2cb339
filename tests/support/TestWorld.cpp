/*
 * Sets up an engine on a temporary profile folder and takes it down again, putting back the
 * process-wide state it replaced. The pointer and key functions only inject events, which need an
 * engine step to take effect, so Drag, Click and PressKey put a step after each press, move or
 * release.
 */
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <stdexcept>

#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"

namespace mftest {
namespace {

// The failure is recorded before the throw, so the test still fails if code on the way up catches
// the exception.
void ThrowingAssert(const char* expression, const char* message, const char* file, int line) {
  std::ostringstream s;
  s << "engine assertion failed: " << message << " (" << expression << ") at " << file << ":" << line;
  ADD_FAILURE() << s.str();
  throw std::logic_error(s.str());
}

std::filesystem::path MakeTempDir() {
  std::random_device rd;
  std::ostringstream name;
  name << "mergefront-test-" << std::hex << rd() << rd();
  auto dir = std::filesystem::temp_directory_path() / name.str();
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace

// The profile folder is set before Reload so that the preferences come from the new, empty folder.
// The log capture exists before the engine, so messages from the engine's start are captured too.
TestWorld::TestWorld(uint64_t seed) : _profile(MakeTempDir()) {
  _previousAssert = engine::SetAssertHandler(&ThrowingAssert);
  engine::Paths::SetProfileDir(_profile);
  engine::Preferences::Reload();
  _log = std::make_unique<engine::LogCapture>();
  engine::EngineOptions options;
  options.fixedClock = true;
  options.seed = seed;
  _engine = std::make_unique<engine::Engine>(options);
  _engine->LoadEmptyScene("Test");
}

void TestWorld::ShutDown() { _engine.reset(); }

// The engine goes first, while its log, profile folder and assertion handler are still in place.
// The error_code form of remove_all reports a failed removal without throwing out of the
// destructor.
TestWorld::~TestWorld() {
  ShutDown();
  _log.reset();
  engine::Preferences::Reload();
  engine::Paths::ResetProfileDir();
  engine::SetAssertHandler(_previousAssert);
  std::error_code ec;
  std::filesystem::remove_all(_profile, ec);
}

engine::GameObject* TestWorld::Create(const std::string& name, engine::Transform* parent) {
  return scene().CreateGameObject(name, parent);
}

void TestWorld::Step(int frames) {
  for (int i = 0; i < frames; ++i) _engine->Step();
}

void TestWorld::StepSeconds(double seconds) {
  // The 1e-9 absorbs rounding: 60 frames of 1/60 s may add up to just under 1.0, and that must not
  // cost a 61st frame.
  double start = engine::Time::State().unscaledTime;
  while (engine::Time::State().unscaledTime - start + 1e-9 < seconds) _engine->Step();
}

void TestWorld::PointerDown(engine::Vector2 at, int button) { engine::Input::InjectPointerDown(at, button); }
void TestWorld::PointerMove(engine::Vector2 to) { engine::Input::InjectPointerMove(to); }
void TestWorld::PointerUp(engine::Vector2 at, int button) { engine::Input::InjectPointerUp(at, button); }

void TestWorld::Drag(engine::Vector2 from, engine::Vector2 to, int steps) {
  PointerMove(from);
  PointerDown(from);
  Step();
  // With 5 steps the pointer stands at 0.2, 0.4, 0.6, 0.8 and 1.0 of the way, so it has reached
  // `to` a frame before the release.
  for (int i = 1; i <= steps; ++i) {
    PointerMove(engine::Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
    Step();
  }
  PointerUp(to);
  Step();
}

void TestWorld::Click(engine::Vector2 at) {
  PointerMove(at);
  PointerDown(at);
  Step();
  PointerUp(at);
  Step();
}

void TestWorld::PressKey(engine::KeyCode key) {
  engine::Input::InjectKeyDown(key);
  Step();
  engine::Input::InjectKeyUp(key);
  Step();
}

}  // namespace mftest
