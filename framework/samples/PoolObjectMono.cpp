/*
 * Switches the whole game object, not just this component, on and off.
 */
#include "framework/samples/PoolObjectMono.h"

#include "engine/core/GameObject.h"

namespace Template {

void PoolObjectMono::OnEnterPool() { gameObject()->SetActive(false); }

void PoolObjectMono::OnExitPool() { gameObject()->SetActive(true); }

}  // namespace Template
