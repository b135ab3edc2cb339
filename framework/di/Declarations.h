#pragma once
// The per-class tables the container walks: injection points and signal handlers, declared in
// code because there is no run-time reflection. A class lists its own in a static Declare:
//
//   class Table : public Template::Injected<Table, Template::SingleMono> {
//    public:
//     static void Declare(Template::Declarer<Table>& d) {
//       d.In<&Table::System>();
//       d.Get<&Table::_thrower>();
//       d.GetChild<&Table::spawnButton>();
//       d.Sub<&Table::OnFinishLevel>();
//     }
//     engine::Ref<WaitSystem> System;                  // one
//    private:
//     engine::Ref<ItemThrower> _thrower;
//     std::vector<engine::Ref<SpawnButton>> spawnButton; // array: every match
//     void OnFinishLevel(FinishSignal signal);
//   };
//
// The field's type gives the form: engine::Ref<T> (one), std::vector<engine::Ref<T>> (array) or
// Template::List<T> (list: declared, never filled, an error is logged). A table is built once per
// class: the class's own points in declaration order, then its bases'. A field declared with
// several markers keeps the first of In, Get, GetChild, Find.

#include <span>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "framework/di/InjectionCandidate.h"
#include "framework/di/IsInterface.h"
#include "framework/di/List.h"
#include "framework/di/TypeHelperExtensions.h"
#include "framework/signals/HandlerInfo.h"
#include "framework/signals/SignalType.h"

namespace Template {

enum class Marker { In, Get, GetChild, Find };  // in the order of precedence on one field
enum class Form { One, Array, List };

using Candidates = std::span<const InjectionCandidate>;

struct InjectionPoint {
  Marker kind;
  Form form;
  const std::type_info* target;  // the element type for arrays and lists
  const void* field;             // the field's identity
  void (*serve)(engine::Component& to, Candidates candidates);
};

struct HandlerDeclaration {
  SignalType payload;
  HandlerInfo info;
};

struct ClassDeclarations {
  const std::type_info* type = nullptr;  // the class the table is for
  std::vector<InjectionPoint> points;
  std::vector<HandlerDeclaration> handlers;
};

namespace detail {

template <class M>
struct FieldMember {
  static constexpr bool valid = false;
};
template <class C, class F>
struct FieldMember<F C::*> {
  static constexpr bool valid = !std::is_function_v<F>;
  using Class = C;
  using Field = F;
};

template <class F>
struct FieldShape {
  static constexpr bool valid = false;
};
template <class T>
struct FieldShape<engine::Ref<T>> {
  static constexpr bool valid = true;
  static constexpr Form form = Form::One;
  using Target = T;
};
template <class T>
struct FieldShape<std::vector<engine::Ref<T>>> {
  static constexpr bool valid = true;
  static constexpr Form form = Form::Array;
  using Target = TypeHelperExtensions::EnumeratedType<std::vector<engine::Ref<T>>>;
};
template <class T>
struct FieldShape<List<T>> {
  static constexpr bool valid = true;
  static constexpr Form form = Form::List;
  using Target = TypeHelperExtensions::EnumeratedType<List<T>>;
};

template <auto Field>
inline constexpr char kFieldKey = 0;

template <class T>
std::vector<engine::Ref<T>> ToRefs(const std::vector<T*>& found) {
  return std::vector<engine::Ref<T>>(found.begin(), found.end());
}

// Serves one point of `to` (see MonoDI.h for the rules of each marker).
template <auto Field, Marker Kind>
void Serve(engine::Component& to, Candidates candidates) {
  using Member = FieldMember<decltype(Field)>;
  using Shape = FieldShape<typename Member::Field>;
  using T = typename Shape::Target;
  auto& field = static_cast<typename Member::Class&>(to).*Field;
  (void)field;
  (void)candidates;

  if constexpr (Kind == Marker::In) {
    // The form is not looked at: no candidate is ever of an array or list type.
    if constexpr (Shape::form == Form::One) {
      for (const InjectionCandidate& c : candidates) {
        if (T* match = c.template As<T>()) {
          field.Reset(match);
          return;
        }
      }
    }
  } else if constexpr (Shape::form == Form::List) {
    engine::Log::Error(Kind == Marker::GetChild ? "Not support for list" : "No support for list");
  } else if constexpr (Shape::form == Form::One) {
    if constexpr (Kind == Marker::Get) field.Reset(to.gameObject()->GetComponent<T>());
    // Inactive descendants included, unlike the array form.
    if constexpr (Kind == Marker::GetChild) field.Reset(to.gameObject()->GetComponentInChildren<T>(true));
    if constexpr (Kind == Marker::Find) field.Reset(to.gameObject()->scene()->FindObjectOfType<T>(false));
  } else {
    if constexpr (Kind == Marker::Get) field = ToRefs(to.gameObject()->GetComponents<T>());
    if constexpr (Kind == Marker::GetChild) field = ToRefs(to.gameObject()->GetComponentsInChildren<T>(false));
    if constexpr (Kind == Marker::Find) field = ToRefs(to.gameObject()->scene()->FindObjectsOfType<T>(false));
  }
}

}  // namespace detail

template <class Self>
class Declarer {
 public:
  explicit Declarer(ClassDeclarations& out) : _out(out) {}

  // From the container's candidates: exactly the target class, or an implemented interface.
  template <auto Field>
  Declarer& In() {
    return Point<Field, Marker::In>();
  }
  // From the component's own object.
  template <auto Field>
  Declarer& Get() {
    return Point<Field, Marker::Get>();
  }
  // From the component's object and its descendants.
  template <auto Field>
  Declarer& GetChild() {
    return Point<Field, Marker::GetChild>();
  }
  // From the whole scene.
  template <auto Field>
  Declarer& Find() {
    return Point<Field, Marker::Find>();
  }
  // Subscribed to the bus under the type of its one argument.
  template <auto Handler>
  Declarer& Sub() {
    using Traits = Template::detail::HandlerTraits<decltype(Handler)>;
    static_assert(Traits::valid, "Sub takes a member function void (C::*)(Payload) or (const Payload&)");
    static_assert(std::is_base_of_v<typename Traits::Class, Self>, "Sub takes a method of this class or a base");
    HandlerInfo info = HandlerInfo::Of<Handler>();
    for (const HandlerDeclaration& h : _out.handlers)
      if (h.info == info) return *this;
    _out.handlers.push_back({info.payload(), info});
    return *this;
  }

 private:
  template <auto Field, Marker Kind>
  Declarer& Point() {
    using Member = detail::FieldMember<decltype(Field)>;
    static_assert(Member::valid, "an injection point is a data member: d.In<&Class::field>()");
    static_assert(std::is_base_of_v<typename Member::Class, Self>, "the field belongs to this class or a base");
    using Shape = detail::FieldShape<typename Member::Field>;
    static_assert(Shape::valid,
                  "an injection point is an engine::Ref<T> (one), a std::vector<engine::Ref<T>> (array) "
                  "or a Template::List<T> (list)");
    using T = typename Shape::Target;
    static_assert(std::is_base_of_v<engine::Object, T> || IsInterface<T>,
                  "an injection target is an engine object class or an interface (see IsInterface.h)");
    static_assert(Kind == Marker::In || std::is_base_of_v<engine::Component, T> || IsInterface<T>,
                  "Get, GetChild and Find look for components or interfaces of components");

    const void* key = &detail::kFieldKey<Field>;
    InjectionPoint point{Kind, Shape::form, &typeid(T), key, &detail::Serve<Field, Kind>};
    for (InjectionPoint& p : _out.points) {
      if (p.field == key) {
        if (Kind < p.kind) p = point;
        return *this;
      }
    }
    _out.points.push_back(point);
    return *this;
  }

  ClassDeclarations& _out;
};

// The table of `Self`: its own declarations, then those of `Base` (which has its own table).
template <class Self>
ClassDeclarations BuildDeclarations(void (*declare)(Declarer<Self>&), const ClassDeclarations* base) {
  ClassDeclarations table;
  table.type = &typeid(Self);
  Declarer<Self> d(table);
  if (declare) declare(d);
  if (base) {
    for (const InjectionPoint& p : base->points) {
      bool seen = false;
      for (InjectionPoint& own : table.points) {
        if (own.field == p.field) {
          if (p.kind < own.kind) own = p;
          seen = true;
        }
      }
      if (!seen) table.points.push_back(p);
    }
    for (const HandlerDeclaration& h : base->handlers) {
      bool seen = false;
      for (const HandlerDeclaration& own : table.handlers) seen = seen || own.info == h.info;
      if (!seen) table.handlers.push_back(h);
    }
  }
  return table;
}

}  // namespace Template
