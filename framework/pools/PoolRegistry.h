#pragma once
// Every pool type in use, so that one call empties them all (a test's reset of the process).

#include <vector>

namespace Template {

class PoolRegistry {
 public:
  using Clear = void (*)();

  // Called once by each pool type when its state is made.
  static void Add(Clear clear) { Clears().push_back(clear); }
  // Forgets every parked object of every pool, telling them nothing.
  static void ForceClearAll() {
    for (Clear clear : Clears()) clear();
  }

 private:
  static std::vector<Clear>& Clears() {
    static std::vector<Clear> clears;
    return clears;
  }
};

}  // namespace Template
