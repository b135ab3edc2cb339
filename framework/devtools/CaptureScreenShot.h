#pragma once
// A framework component that scenes may carry; it has no behaviour of its own.

#include "engine/core/Behaviour.h"

namespace Template {

class CaptureScreenShot : public engine::Behaviour {};

}  // namespace Template
