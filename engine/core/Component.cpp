/*
 * Forwards a component's name to its game object and reports real changes of its enabled flag to
 * the scene, if there is one.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

const std::string& Component::name() const { return _gameObject->name(); }

void Component::SetEnabled(bool value) {
  if (_enabled == value) return;
  _enabled = value;
  if (_gameObject && _gameObject->scene()) _gameObject->scene()->OnComponentEnabledChanged(this);
}

}  // namespace engine
