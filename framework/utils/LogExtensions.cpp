/*
 * Lets a log line or a conditional callback sit inside a larger expression by handing back the
 * value that was logged or tested.
 */
#include "framework/utils/LogExtensions.h"

#include "engine/platform/Log.h"

namespace Template::LogExtensions {

std::string Log(std::string s) {
  engine::Log::Info(s);
  return s;
}

bool If(bool b, const std::function<void()>& call) {
  if (b && call) call();
  return b;
}

bool Else(bool b, const std::function<void()>& call) {
  if (!b && call) call();
  return b;
}

engine::Vector3 IfMagnitude(engine::Vector3 v, float dist, const std::function<void()>& call) {
  // Calling an empty std::function throws, so `call` is tested first.
  if (call && IfMagnitude(v, dist)) call();
  return v;
}

bool IfMagnitude(engine::Vector3 v, float dist) { return v.magnitude() <= dist; }

}  // namespace Template::LogExtensions
