#pragma once
// Reading the game's data files (JSON under the data folder) with every fault reported by file,
// place and what is wrong, so one run lists them all:
//   data/levels/level1.json: waves[2].count: expected a whole number from 0 to 100, found -3
// Readers never throw and always return a usable value (the default) so validation goes on
// after the first fault; the caller checks DataErrors::ok() once at the end.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"

namespace engine {

struct DataError {
  std::string file;
  std::string place;  // "waves[2].count"; empty for the whole file
  std::string what;
  std::string ToString() const;
};

class DataErrors {
 public:
  void Add(std::string file, std::string place, std::string what);
  bool ok() const { return _errors.empty(); }
  const std::vector<DataError>& errors() const { return _errors; }
  // Every fault as one line each.
  std::string ToString() const;

 private:
  std::vector<DataError> _errors;
};

// One value of a document and where it is.
class DataReader {
 public:
  DataReader(std::shared_ptr<const nlohmann::json> document, const nlohmann::json* value, std::string file,
             std::string place, DataErrors* errors);

  // Reads the file under the data folder; a missing or malformed file is one error and an empty
  // object to read from.
  static DataReader Open(const std::filesystem::path& relativePath, DataErrors& errors);
  static DataReader FromText(std::string_view text, std::string file, DataErrors& errors);

  bool IsObject() const;
  bool IsArray() const;
  bool Has(std::string_view key) const;
  size_t Size() const;  // of an array; 0 otherwise

  DataReader operator[](std::string_view key) const;  // a missing key reads as absent
  DataReader operator[](size_t index) const;
  // Members of an object in file order, or elements of an array.
  std::vector<DataReader> Elements() const;
  std::vector<std::string> Keys() const;

  // Required values: absent or mistyped is an error. Ranges are inclusive.
  int32_t Int(int32_t min = INT32_MIN, int32_t max = INT32_MAX) const;
  float Float(float min = -3.4e38f, float max = 3.4e38f) const;
  bool Bool() const;
  std::string String(bool allowEmpty = true) const;
  Vector2 Vec2() const;      // [x, y]
  Vector3 Vec3() const;      // [x, y, z]
  Color Colour() const;      // "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1
  // One of the listed names; returns its index.
  int Choice(const std::vector<std::string>& names) const;

  // Optional forms: the fallback when absent, an error only when present and wrong.
  int32_t IntOr(int32_t fallback, int32_t min = INT32_MIN, int32_t max = INT32_MAX) const;
  float FloatOr(float fallback, float min = -3.4e38f, float max = 3.4e38f) const;
  bool BoolOr(bool fallback) const;
  std::string StringOr(std::string fallback) const;
  Vector3 Vec3Or(Vector3 fallback) const;
  Color ColourOr(Color fallback) const;

  bool present() const { return _value != nullptr; }
  const std::string& file() const { return _file; }
  const std::string& place() const { return _place; }
  // Records a fault at this value (for rules the caller checks itself).
  void Fail(std::string what) const;
  DataErrors& errors() const { return *_errors; }

 private:
  std::string Describe() const;
  std::shared_ptr<const nlohmann::json> _document;
  const nlohmann::json* _value;
  std::string _file;
  std::string _place;
  DataErrors* _errors;
};

// Where data files live: the --data folder (default "data" beside the working folder).
class DataFolder {
 public:
  static std::filesystem::path Root();
  static void SetRoot(std::filesystem::path root);
};

}  // namespace engine
