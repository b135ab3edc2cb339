#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

namespace engine {

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  if (!gameObject()->activeInHierarchy()) {
    Log::Warning("Routine couldn't be started because the game object '" + name() + "' is inactive");
    return {};
  }
  if (IsDestroyRequested()) return {};
  return Engine::Current().routines().Start(this, std::move(routine));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
  auto s = handle.lock();
  // A routine belongs to the behaviour it was started on; others cannot stop it.
  if (!s || s->host != this) return;
  Engine::Current().routines().Stop(handle);
}

void Behaviour::StopAllRoutines() { Engine::Current().routines().StopAll(this); }

}  // namespace engine
