#pragma once

#include <concepts>
#include <type_traits>

namespace Template {

// Marker of signal payload records: small value types copied once per handler.
//   struct FinishSignal : Template::ISignal { bool IsWin = false; int AmountOfPoints = 0; };
//   bus.Fire(FinishSignal{{}, true, 120});
struct ISignal {};

template <class T>
concept Signal = std::is_base_of_v<ISignal, T> && std::copy_constructible<T> && !std::is_reference_v<T> &&
                 !std::is_const_v<T>;

}  // namespace Template
