#pragma once
// How the savable tool writes and reads values. Floats are written in the shortest form that
// reads back to the same bits; the values JSON has no numbers for are words: "Infinity",
// "-Infinity", "NaN" (the default quiet NaN) and "NaN(0x7fc00001)" (any other NaN, its bits).

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace app::savable {

std::string FormatFloat(float value);
std::string FormatDouble(double value);
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

// "x,y,z", each a float as above.
std::string FormatVector(const engine::Vector3& v);
std::optional<engine::Vector3> ParseVector(std::string_view text);

// A float as a JSON token: a number, or the word as a JSON string.
std::string FloatJson(float value);
std::string DoubleJson(double value);
// A text as a JSON string (UTF-8, escaped).
std::string TextJson(std::string_view text);

// Whole decimal numbers within T's range, nothing else (no sign on unsigned types, no spaces).
template <class T>
std::optional<T> ParseInteger(std::string_view text);

}  // namespace app::savable
