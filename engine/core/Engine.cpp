/*
 * Runs the frame loop of the one current engine: poll events, advance time, step the scene,
 * routines and subsystems in a fixed order, then flush destroys and carry out a requested scene
 * load. SceneManager's calls work on that engine's build list and active scene.
 * SceneManager::LoadScene only records an index for the end of the frame, while LoadSceneNow and
 * LoadEmptyScene replace the scene at once. Either way the old scene is unloaded first, and
 * subsystems hear of the new one through OnSceneBuilt, then OnSceneLoaded. Templates are built
 * inside a construction scope, as scene entries are.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Threads.h"
#include "engine/platform/Process.h"
#include "engine/platform/Screen.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
// A fixed step "due" at the accumulator's rounding of 1/60 s must not slip a frame.
constexpr double kFixedTolerance = 1e-7;
}  // namespace

Engine::Engine(EngineOptions options) : _options(std::move(options)) {
  MF_ASSERT(!g_current, "only one Engine may exist at a time");
  g_current = this;
  Paths::SetApplicationName(_options.applicationName);
  // Time, input, screen size and the random source live outside the engine, so a second engine in
  // the same process would otherwise carry on from the first one's state.
  Time::State() = TimeState{};
  Input::Reset();
  Screen::SetSize(540, 960);
  Random::InitState(_options.seed);
  if (_options.fixedClock) {
    _clock = std::make_unique<FixedClock>();
  } else {
    _clock = std::make_unique<RealClock>();
  }
}

// g_current is cleared last, so OnDestroy steps, routines and subsystem destructors can still
// reach Engine::Current() while they go down.
Engine::~Engine() {
  if (_scene) {
    UnloadScene();
  }
  _routines.StopEverything();
  // The end of the run waits until the preferences are on disk.
  Preferences::Save();
  // Services go in reverse order of creation: later ones may use earlier ones.
  while (!_subsystems.empty()) _subsystems.pop_back();
  _byType.clear();
  g_current = nullptr;
}

// Needs a scene: callers test _scene first. Subsystems are told before anything is destroyed, so
// they still find its objects.
void Engine::UnloadScene() {
  ForSubsystems([&](Subsystem& s) { s.OnSceneUnloading(*_scene); });
  // Destroyed while still the active scene: OnDestroy steps may look it up.
  _scene->DestroyAll();
  _scene.reset();
  // A scene change is a moment the player expects kept: written now, not after the interval.
  Preferences::SaveInBackground(SaveTiming::Prompt);
}

Engine& Engine::Current() {
  MF_ASSERT(g_current, "no Engine is running: create one first (tests: use the test world)");
  return *g_current;
}

bool Engine::Exists() { return g_current != nullptr; }

void Engine::AddSubsystem(std::unique_ptr<Subsystem> s) {
  Subsystem* raw = s.get();
  // The key is the object's own class, so a lookup by a base class finds nothing. When Get has
  // already made the entry, emplace leaves it as it is.
  _byType.emplace(std::type_index(typeid(*raw)), raw);
  // upper_bound puts a newcomer behind its equals: with orders 0, 0, 5, a new 0 lands at index 2,
  // which keeps creation order within one Order.
  auto at = std::upper_bound(_subsystems.begin(), _subsystems.end(), raw->Order(),
                             [](int order, const std::unique_ptr<Subsystem>& e) { return order < e->Order(); });
  _subsystems.insert(at, std::move(s));
}

Scene& Engine::activeScene() {
  if (!_scene) LoadEmptyScene();
  return *_scene;
}

Scene& Engine::LoadEmptyScene(std::string name) {
  if (_scene) {
    UnloadScene();
  }
  _scene = std::make_unique<Scene>(std::move(name), -1);
  ForSubsystems([&](Subsystem& s) { s.OnSceneBuilt(*_scene); });
  ForSubsystems([&](Subsystem& s) { s.OnSceneLoaded(*_scene); });
  return *_scene;
}

Scene& Engine::LoadSceneNow(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(_buildList.size())) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list (" +
               std::to_string(_buildList.size()) + " scenes)");
    // A bad index leaves the current scene running; if there is none, an empty one is made so that
    // the reference is valid.
    return activeScene();
  }
  // A copy: the builder may change the build list.
  SceneEntry entry = _buildList[static_cast<size_t>(buildIndex)];
  return LoadEntry(entry, buildIndex);
}

Scene& Engine::LoadSceneNow(const SceneEntry& entry) { return LoadEntry(entry, -1); }

Scene& Engine::LoadEntry(const SceneEntry& entry, int buildIndex) {
  if (_scene) {
    UnloadScene();
  }
  _scene = std::make_unique<Scene>(entry.name, buildIndex);
  {
    // The scope must close between the two notifications: OnSceneBuilt runs while the objects are
    // still unwoken, OnSceneLoaded once they are awake.
    ConstructionScope building(*_scene);
    try {
      entry.build(*_scene);
    } catch (...) {
      // A builder that throws does not stop the load: whatever it made so far stays and becomes
      // the active scene.
      Log::Exception(std::current_exception(), "building scene '" + entry.name + "'");
    }
    ForSubsystems([&](Subsystem& s) { s.OnSceneBuilt(*_scene); });
  }
  ForSubsystems([&](Subsystem& s) { s.OnSceneLoaded(*_scene); });
  return *_scene;
}

void Engine::Step() { StepWith(_clock->NextStep()); }

void Engine::FixedSteps(float dt) {
  TimeState& t = Time::State();
  _fixedAccumulator += dt;
  // Runs as many whole steps as fit and keeps the rest. With 1/60 s steps, a dt of 0.04 s runs two
  // and carries about 0.0067 s into the next frame; a short frame may run none.
  while (_fixedAccumulator + kFixedTolerance >= t.fixedDeltaTime) {
    _fixedAccumulator -= t.fixedDeltaTime;
    t.fixedTime += t.fixedDeltaTime;
    t.inFixedStep = true;
    _scene->RunFixedUpdates();
    ForSubsystems([&](Subsystem& s) { s.OnFixedStep(t.fixedDeltaTime); });
    t.inFixedStep = false;
  }
}

void Engine::StepWith(double seconds) {
  // The flag stays set through EndOfFrame, so a scene builder run by a pending load cannot step
  // the engine either.
  MF_ASSERT(!_inStep, "Engine::Step called from inside a frame");
  _inStep = true;
  Scene& scene = activeScene();
  TimeState& t = Time::State();

  ForSubsystems([](Subsystem& s) { s.OnPollEvents(); });
  if (QuitSignalled()) _quitRequested = true;
  Input::BeginFrame();

  // Caps a long stall and turns a negative time into 0. With a maximum of 0.1 s, a 0.5 s frame
  // counts as 0.1 s, in unscaled time too. A timeScale of 0 stops deltaTime and the fixed steps,
  // but not unscaledTime.
  float unscaled = static_cast<float>(std::clamp(seconds, 0.0, static_cast<double>(t.maximumDeltaTime)));
  t.frameCount += 1;
  t.unscaledDeltaTime = unscaled;
  t.deltaTime = unscaled * t.timeScale;
  t.unscaledTime += unscaled;
  t.time += t.deltaTime;

  // Start comes before a behaviour's first FixedUpdate as well as its first Update.
  scene.RunStarts();
  FixedSteps(t.deltaTime);
  // Again, for behaviours created during the fixed steps: they must have started before
  // RunUpdates.
  scene.RunStarts();
  ForSubsystems([](Subsystem& s) { s.OnBeforeUpdate(); });
  scene.RunUpdates();
  _routines.Step(t.frameCount, t.deltaTime, t.unscaledDeltaTime);
  ForSubsystems([](Subsystem& s) { s.OnAnimate(); });
  scene.RunLateUpdates();
  ForSubsystems([](Subsystem& s) { s.OnLateStep(); });
  ForSubsystems([](Subsystem& s) { s.OnRigStep(); });
  ForSubsystems([](Subsystem& s) { s.OnRender(); });
  EndOfFrame();
  _inStep = false;
}

void Engine::EndOfFrame() {
  _scene->FlushDestroys();
  if (_pendingLoad >= 0) {
    int index = _pendingLoad;
    // Cleared before the load, so a load requested by the new scene's own builder survives and
    // happens at the end of the next frame.
    _pendingLoad = -1;
    LoadSceneNow(index);
  }
  ForSubsystems([](Subsystem& s) { s.OnEndOfFrame(); });
  // Handed to the writer; the frame does not wait for the disk.
  Preferences::SaveInBackground();
  // Without threads, the workers' share of the frame (Threads.h).
  FrameWork::RunAll();
}

// ---- SceneManager -----------------------------------------------------------------------------

void SceneManager::SetBuildList(std::vector<SceneEntry> scenes) { Engine::Current().buildList() = std::move(scenes); }

void SceneManager::AddToBuildList(std::string name, SceneBuilder build) {
  Engine::Current().buildList().push_back({std::move(name), std::move(build)});
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Engine::Current().buildList().size()); }

// The first match wins when names repeat; -1 when there is none.
int SceneManager::IndexOf(std::string_view name) {
  auto& list = Engine::Current().buildList();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].name == name) return static_cast<int>(i);
  return -1;
}

Scene& SceneManager::GetActiveScene() { return Engine::Current().activeScene(); }

// Unlike GetActiveScene, this neither asserts without an engine nor creates an empty scene.
bool SceneManager::HasActiveScene() { return Engine::Exists() && Engine::Current().hasScene(); }

void SceneManager::LoadScene(int buildIndex) {
  Engine& e = Engine::Current();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(e.buildList().size())) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " cannot be loaded: the build list has " +
               std::to_string(e.buildList().size()) + " scenes");
    return;
  }
  // One slot only: after LoadScene(1) and LoadScene(2) in the same frame, just scene 2 is loaded.
  e.RequestLoad(buildIndex);
}

void SceneManager::LoadScene(std::string_view name) {
  int index = IndexOf(name);
  if (index < 0) {
    Log::Error("Scene '" + std::string(name) + "' is not in the build list");
    return;
  }
  LoadScene(index);
}

// ---- templates --------------------------------------------------------------------------------

GameObject* Instantiate(const ObjectTemplate& t, Transform* parent) {
  if (!t.build) {
    Log::Error("Instantiate: the object template '" + t.name + "' has no builder");
    return nullptr;
  }
  // A parent decides the scene; the active scene is used, and created if need be, only without
  // one.
  Scene& scene = parent ? *parent->gameObject()->scene() : SceneManager::GetActiveScene();
  ConstructionScope building(scene);
  return t.build(scene, parent);
}

GameObject* Instantiate(const ObjectTemplate& t, Vector3 position, Quaternion rotation, Transform* parent) {
  if (!t.build) {
    Log::Error("Instantiate: the object template '" + t.name + "' has no builder");
    return nullptr;
  }
  Scene& scene = parent ? *parent->gameObject()->scene() : SceneManager::GetActiveScene();
  ConstructionScope building(scene);
  GameObject* root = t.build(scene, parent);
  // Placed while the construction scope is still open, so the objects wake at their final position
  // rather than where the builder put them. A builder may return null, which is passed on.
  if (root) root->transform()->SetPositionAndRotation(position, rotation);
  return root;
}

}  // namespace engine
