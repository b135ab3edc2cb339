#pragma once

#include <cstdint>

namespace Template {

// The states of a level's UI. Values are fixed: scene data stores them.
enum class EUIState : int32_t { Start = 0, Game = 1, Lose = 2, Win = 3 };

inline const char* EUIStateName(EUIState s) {
  switch (s) {
    case EUIState::Start: return "Start";
    case EUIState::Game: return "Game";
    case EUIState::Lose: return "Lose";
    case EUIState::Win: return "Win";
  }
  return "?";
}

}  // namespace Template
