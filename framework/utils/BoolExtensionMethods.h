/*
 * Gives boolean negation and conversion to 1 or 0 as constexpr functions.
 */
#pragma once

namespace Template::BoolExtensionMethods {

constexpr bool Invert(bool b) { return !b; }
constexpr int ToInt(bool b) { return b ? 1 : 0; }

}  // namespace Template::BoolExtensionMethods
