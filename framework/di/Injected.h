#pragma once

#include <type_traits>

#include "framework/di/Declarations.h"
#include "framework/di/InjectedMono.h"

namespace Template {

// Derive every injected component through this helper, naming the class itself and its base:
//   class MoneyText : public Template::Injected<MoneyText> { ... };
//   class Table : public Template::Injected<Table, Template::SingleMono> { ... };
// It builds the class's table once (its own points from Self::Declare, if it has one, then the
// base's) and makes it the one the container walks. Declare is public: this helper calls it.
template <class Self, class Base = InjectedMono>
class Injected : public Base {
  static_assert(std::is_base_of_v<InjectedMono, Base>, "the base of an injected component is an injected component");

 public:
  // Overridden by Self's own Declare when it has points or handlers of its own.
  static void Declare(Declarer<Self>&) {}

  static const ClassDeclarations& Table() {
    static const ClassDeclarations table = BuildDeclarations<Self>(&Self::Declare, &Base::Table());
    return table;
  }
  const ClassDeclarations& Declarations() const override { return Table(); }

 protected:
  Injected() = default;
};

}  // namespace Template
