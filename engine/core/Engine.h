#pragma once
// The engine: one frame loop over the active scene, its routines and its services.
//
// One frame:
//   1. input      queued events become this frame's state
//   2. fixed      FixedUpdate and the services' fixed steps (physics), 1/60 s from an accumulator
//   3. update     Start for behaviours not yet started, the UI's events, then Update in execution order
//   4. routines   resume those whose wait is over
//   5. animation  services' animate step
//   6. late       LateUpdate; then the tween step; then the rig step
//   7. render     UI layout and drawing (nothing with the null renderer)
//   8. end        pending destroys; a requested scene load replaces the scene; preferences handed
//                 to their writer (a scene change has them written at once, the engine's end waits)
//
// Services (physics, tweens, rendering...) are Subsystems created on first use.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/routines/Routine.h"
#include "engine/time/Time.h"

namespace engine {

class Engine;

class Subsystem {
 public:
  virtual ~Subsystem() = default;
  // Before the input step; a window pumps its events here.
  virtual void OnPollEvents() {}
  // Once per fixed step, after the behaviours' FixedUpdate.
  virtual void OnFixedStep(float fixedDeltaTime) { (void)fixedDeltaTime; }
  // After the behaviours' Start, before their Update: the UI's event step, so a click is seen by
  // this frame's updates and routines.
  virtual void OnBeforeUpdate() {}
  virtual void OnAnimate() {}
  // After LateUpdate: tweens.
  virtual void OnLateStep() {}
  // After the tweens: rigs.
  virtual void OnRigStep() {}
  virtual void OnRender() {}
  virtual void OnEndOfFrame() {}
  // Around scene changes: the old scene is about to go; the new one has been built but not yet
  // woken (a navigation mesh is baked here, before agents wake); the new one is awake.
  virtual void OnSceneUnloading(Scene& scene) { (void)scene; }
  virtual void OnSceneBuilt(Scene& scene) { (void)scene; }
  virtual void OnSceneLoaded(Scene& scene) { (void)scene; }
  // Lower runs first within one phase. Fixed per subsystem.
  virtual int Order() const { return 0; }
};

using SceneBuilder = std::function<void(Scene&)>;

struct SceneEntry {
  std::string name;
  SceneBuilder build;
};

class SceneManager {
 public:
  // The build list: index 0 is the first scene.
  static void SetBuildList(std::vector<SceneEntry> scenes);
  static void AddToBuildList(std::string name, SceneBuilder build);
  static int sceneCountInBuildSettings();
  static int IndexOf(std::string_view name);
  static Scene& GetActiveScene();
  static bool HasActiveScene();
  // Requests a load; it happens at the end of the frame and replaces the active scene.
  static void LoadScene(int buildIndex);
  static void LoadScene(std::string_view name);
};

// What the program tells the engine when it makes it. The engine reads no other setting of the
// program: a game's own flags stay in the game.
struct EngineOptions {
  // Names the profile folder ($XDG_CONFIG_HOME/<name>) unless the program sets one (Paths.h).
  std::string applicationName = "engine";
  // The fixed clock steps exactly 1/60 s a frame; the real clock follows the wall clock.
  bool fixedClock = true;
  uint64_t seed = 0;
  // No window and no sound device: a run for a machine.
  bool headless = false;
  // Where Screenshots::Capture writes; empty: captures are off.
  std::filesystem::path screenshotDir;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool Exists();

  const EngineOptions& options() const { return _options; }
  // The screenshot folder may change while running (tests); the rest is fixed at creation.
  void SetScreenshotDir(std::filesystem::path dir) { _options.screenshotDir = std::move(dir); }

  // Replaces the active scene now with build-list entry `index`, with a scene outside the build
  // list (a showcase; build index -1), or with an empty scene.
  Scene& LoadSceneNow(int buildIndex);
  Scene& LoadSceneNow(const SceneEntry& entry);
  Scene& LoadEmptyScene(std::string name = "Scene");
  Scene& activeScene();
  bool hasScene() const { return static_cast<bool>(_scene); }

  void Step();
  // Steps with a given frame time (tests, benchmarks); the clock is not asked.
  void StepWith(double seconds);

  RoutineScheduler& routines() { return _routines; }

  template <class T>
  T& Get();
  template <class T>
  T* Find();
  void AddSubsystem(std::unique_ptr<Subsystem> s);

  void RequestQuit() { _quitRequested = true; }
  bool quitRequested() const { return _quitRequested; }
  void SetClock(std::unique_ptr<Clock> clock) { _clock = std::move(clock); }

  // Build list and pending load (SceneManager is its static face).
  std::vector<SceneEntry>& buildList() { return _buildList; }
  void RequestLoad(int buildIndex) { _pendingLoad = buildIndex; }

 private:
  template <class F>
  void ForSubsystems(F&& fn);
  void FixedSteps(float dt);
  Scene& LoadEntry(const SceneEntry& entry, int buildIndex);
  void UnloadScene();
  void EndOfFrame();

  EngineOptions _options;
  std::unique_ptr<Clock> _clock;
  std::unique_ptr<Scene> _scene;
  RoutineScheduler _routines;
  std::vector<std::unique_ptr<Subsystem>> _subsystems;  // sorted by Order, then creation
  std::vector<Subsystem*> _walkScratch;                 // reused by ForSubsystems
  std::unordered_map<std::type_index, Subsystem*> _byType;
  std::vector<SceneEntry> _buildList;
  int _pendingLoad = -1;
  double _fixedAccumulator = 0.0;
  bool _quitRequested = false;
  bool _inStep = false;
};

template <class T>
T* Engine::Find() {
  auto it = _byType.find(std::type_index(typeid(T)));
  return it == _byType.end() ? nullptr : static_cast<T*>(it->second);
}

template <class T>
T& Engine::Get() {
  if (T* found = Find<T>()) return *found;
  auto made = std::make_unique<T>();
  T* raw = made.get();
  _byType[std::type_index(typeid(T))] = raw;
  AddSubsystem(std::move(made));
  return *raw;
}

template <class F>
void Engine::ForSubsystems(F&& fn) {
  // Over a snapshot: a service made on first use inside a phase joins from the next phase on,
  // and never shifts the others so that one of them runs twice.
  _walkScratch.clear();
  for (auto& s : _subsystems) _walkScratch.push_back(s.get());
  std::vector<Subsystem*> walk;
  walk.swap(_walkScratch);
  for (Subsystem* s : walk) fn(*s);
  walk.clear();
  if (_walkScratch.capacity() < walk.capacity()) _walkScratch.swap(walk);
}

template <class TTransform>
GameObject* GameObject::CreateWith(std::string name, Transform* parent) {
  Scene* scene = parent ? parent->gameObject()->scene() : &SceneManager::GetActiveScene();
  return scene->CreateGameObjectWith<TTransform>(std::move(name), parent);
}

// Object templates: named builders that make a hierarchy with every field set. Instantiate
// builds one inside a construction scope, places it, and returns the woken root.
struct ObjectTemplate {
  std::string name;
  std::function<GameObject*(Scene& scene, Transform* parent)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

GameObject* Instantiate(const ObjectTemplate& t, Transform* parent = nullptr);
GameObject* Instantiate(const ObjectTemplate& t, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

}  // namespace engine
