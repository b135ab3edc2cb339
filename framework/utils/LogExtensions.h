#pragma once
// Logging and conditions that read as a chain: LogExtensions::If(ready, start).

#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace Template::LogExtensions {

// Writes `s` to the log as an information line and returns it.
std::string Log(std::string s);

// Calls `call`, if there is one, when b is true; returns b.
bool If(bool b, const std::function<void()>& call);
// Calls `call`, if there is one, when b is false; returns b.
bool Else(bool b, const std::function<void()>& call);

// Calls `call`, if there is one, when v is no longer than dist; returns v.
engine::Vector3 IfMagnitude(engine::Vector3 v, float dist, const std::function<void()>& call);
// Whether v is no longer than dist.
bool IfMagnitude(engine::Vector3 v, float dist);

}  // namespace Template::LogExtensions
