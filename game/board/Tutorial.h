#pragma once
// The tutorial's flags and actions are the tutorial overlay's statics (game/tutorial).
#include "game/tutorial/Tutorial.h"
