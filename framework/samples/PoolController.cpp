/*
 * Takes an object from the static pool on key release and starts a separate timed routine for
 * each, so several can be out at once.
 */
#include "framework/samples/PoolController.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "framework/pools/Pool.h"
#include "framework/samples/PoolObjectMono.h"

namespace Template {

void PoolController::Update() {
  if (!engine::Input::GetKeyUp(engine::KeyCode::Space)) return;
  PoolObjectMono* obj = Pool<PoolObjectMono>::GetFromPool([this] { return MakeObject(); });
  if (obj) StartRoutine(ParkLater(obj));
}

// The pool is reached by type alone, so this clears it for other users of Pool<PoolObjectMono>
// too.
void PoolController::OnDestroy() { Pool<PoolObjectMono>::ForceClearAll(); }

PoolObjectMono* PoolController::MakeObject() {
  engine::GameObject* go = engine::Instantiate(prefab);
  if (!go) return nullptr;
  auto* obj = go->GetComponent<PoolObjectMono>();
  if (!obj) engine::Log::Error("PoolController: the template '" + prefab.name + "' has no PoolObjectMono");
  return obj;
}

engine::Routine PoolController::ParkLater(engine::Ref<PoolObjectMono> obj) {
  co_await engine::WaitSeconds{kParkAfter};
  // Looked up again after the wait, because the object may have been destroyed in the meantime.
  if (PoolObjectMono* o = obj.get()) Pool<PoolObjectMono>::SetInPool(o);
}

}  // namespace Template
