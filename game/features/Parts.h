#pragma once
// One value per type: how the game's data and a level's definition hold each feature's own part
// (the board's layout, the supply's buttons, combat's waves) without knowing the features.
//
//   BoardDef& board = level.parts.Add<BoardDef>();   // a feature's ReadData
//   const BoardDef& board = level.parts.Get<BoardDef>();  // its Build

#include <any>
#include <deque>
#include <utility>

namespace game {

class Parts {
 public:
  // The part of type T, made (default values) if there was none. References to parts stay
  // valid as further parts are added.
  template <class T>
  T& Add() {
    if (T* found = Find<T>()) return *found;
    _parts.emplace_back(Key<T>(), std::any(T{}));
    return *std::any_cast<T>(&_parts.back().second);
  }

  template <class T>
  T* Find() {
    for (auto& [key, value] : _parts)
      if (key == Key<T>()) return std::any_cast<T>(&value);
    return nullptr;
  }
  template <class T>
  const T* Find() const {
    return const_cast<Parts*>(this)->Find<T>();
  }

  // The part of type T, or T's defaults when no feature added one (a definition made by hand in
  // a test, a level without that feature's section).
  template <class T>
  const T& Get() const {
    static const T defaults{};
    const T* found = Find<T>();
    return found ? *found : defaults;
  }

 private:
  // One address per type, the same in every library of the program.
  template <class T>
  static const void* Key() {
    static const char key = 0;
    return &key;
  }

  // A deque: a part found or added stays where it is while later parts are added (a vector
  // would move them, and a std::any holds a small part inside itself).
  std::deque<std::pair<const void*, std::any>> _parts;
};

}  // namespace game
