/*
 * Logs the exception being handled, so call it inside a catch block.
 */
#include "engine/ui/UIEvent.h"

#include "engine/platform/Log.h"

namespace engine::ui {

void LogListenerFailure() { Log::Exception(std::current_exception(), "a UI event listener"); }

}  // namespace engine::ui
