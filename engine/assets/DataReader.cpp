/*
 * Parses JSON text into a shared document and hands out small readers, each a pointer to one value
 * plus its place in the file. Indexing a reader gives another reader, even when nothing is there:
 * the value pointer is then null and the place still grows, so the fault is recorded only when a
 * required value is read. The typed getters check type and range, report through Fail into the
 * caller's DataErrors, and return a usable default.
 */
#include "engine/assets/DataReader.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/platform/Paths.h"

namespace engine {
namespace {

using json = nlohmann::json;

// Empty until SetRoot gives a folder; Root then answers "data", relative to the working folder.
std::filesystem::path g_root;

// A null pointer means the value is absent and reads "nothing", while a JSON null that was written
// in the file reads "null".
std::string TypeName(const json* v) {
  if (!v) return "nothing";
  switch (v->type()) {
    case json::value_t::null: return "null";
    case json::value_t::object: return "an object";
    case json::value_t::array: return "a list";
    case json::value_t::string: return "the text \"" + v->get<std::string>() + "\"";
    case json::value_t::boolean: return v->get<bool>() ? "true" : "false";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: return v->dump();
    default: return "something else";
  }
}

// "waves[2]" and "count" give "waves[2].count"; at the top level the key stands alone, without a
// leading dot.
std::string Join(const std::string& place, std::string_view key) {
  return place.empty() ? std::string(key) : place + "." + std::string(key);
}

// The caller must have checked that two characters exist at this position. "80" gives 128 / 255,
// about 0.502; on a bad digit the output is left untouched.
bool HexByte(std::string_view s, size_t at, float& out) {
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  int hi = digit(s[at]), lo = digit(s[at + 1]);
  if (hi < 0 || lo < 0) return false;
  out = static_cast<float>(hi * 16 + lo) / 255.0f;
  return true;
}

// A fault is one line whatever the data holds: the keys and texts it quotes may carry control
// characters ("a\nb" in the file), which are written as JSON would escape them.
std::string OneLine(std::string s) {
  // The cast matters where char is signed: bytes of UTF-8 text from 0x80 up would be negative,
  // count as below 0x20 and be escaped.
  if (std::none_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
    return s;
  std::string out;
  out.reserve(s.size() + 8);
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else if (u < 0x20 || u == 0x7f) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string DataError::ToString() const {
  std::string s = file;
  if (!place.empty()) s += ": " + place;
  return s + ": " + what;
}

// Faults enter the list here, so escaping at this point keeps each one on a single line in
// ToString.
void DataErrors::Add(std::string file, std::string place, std::string what) {
  _errors.push_back({OneLine(std::move(file)), OneLine(std::move(place)), OneLine(std::move(what))});
}

std::string DataErrors::ToString() const {
  std::string out;
  for (const auto& e : _errors) out += e.ToString() + "\n";
  return out;
}

std::filesystem::path DataFolder::Root() {
  if (!g_root.empty()) return g_root;
  return std::filesystem::path("data");
}

void DataFolder::SetRoot(std::filesystem::path root) { g_root = std::move(root); }

// The value must lie inside the document, whose shared ownership keeps the pointer valid however
// long a reader is kept. The error list is not owned and must outlive the readers.
DataReader::DataReader(std::shared_ptr<const json> document, const json* value, std::string file, std::string place,
                       DataErrors* errors)
    : _document(std::move(document)), _value(value), _file(std::move(file)), _place(std::move(place)), _errors(errors) {}

DataReader DataReader::FromText(std::string_view text, std::string file, DataErrors& errors) {
  auto doc = std::make_shared<json>(json::object());
  try {
    *doc = json::parse(text.begin(), text.end());
  } catch (const json::exception& e) {
    // A syntax error, or a number too large for any type (1e400): either way not valid data.
    // The parser's message carries the byte offset; keep only its useful tail.
    std::string what = e.what();
    // The library's bracketed prefix spells it "parse_error", so this search skips that and finds
    // the readable part. A number overflow has no such phrase, and its message is kept whole.
    auto at = what.find("parse error");
    errors.Add(file, "", "not valid JSON (" + (at == std::string::npos ? what : what.substr(at)) + ")");
    *doc = json::object();
  }
  const json* root = doc.get();
  return DataReader(doc, root, std::move(file), "", &errors);
}

DataReader DataReader::Open(const std::filesystem::path& relativePath, DataErrors& errors) {
  std::filesystem::path full = DataFolder::Root() / relativePath;
  std::string text;
  if (!ReadWholeFile(full, text)) {
    errors.Add(full.string(), "", "cannot be read (missing, or not a readable file)");
    auto doc = std::make_shared<json>(json::object());
    const json* root = doc.get();
    return DataReader(doc, root, full.string(), "", &errors);
  }
  return FromText(text, full.string(), errors);
}

void DataReader::Fail(std::string what) const { _errors->Add(_file, _place, std::move(what)); }

std::string DataReader::Describe() const { return TypeName(_value); }

bool DataReader::IsObject() const { return _value && _value->is_object(); }
bool DataReader::IsArray() const { return _value && _value->is_array(); }
// A key whose value is null counts as there, as it does for present().
bool DataReader::Has(std::string_view key) const { return IsObject() && _value->contains(key); }
size_t DataReader::Size() const { return IsArray() ? _value->size() : 0; }

// Safe to chain through missing levels: looking up a key in an absent value or in a list just
// gives another absent reader.
DataReader DataReader::operator[](std::string_view key) const {
  const json* child = nullptr;
  if (IsObject()) {
    auto it = _value->find(key);
    if (it != _value->end()) child = &*it;
  }
  return DataReader(_document, child, _file, Join(_place, key), _errors);
}

DataReader DataReader::operator[](size_t index) const {
  const json* child = IsArray() && index < _value->size() ? &(*_value)[index] : nullptr;
  return DataReader(_document, child, _file, _place + "[" + std::to_string(index) + "]", _errors);
}

// A single value or an absent one gives an empty list and no fault, so a caller that requires a
// list must check IsArray itself. For an object the order matches Keys().
std::vector<DataReader> DataReader::Elements() const {
  std::vector<DataReader> out;
  if (IsArray()) {
    for (size_t i = 0; i < _value->size(); ++i) out.push_back((*this)[i]);
  } else if (IsObject()) {
    for (auto it = _value->begin(); it != _value->end(); ++it)
      out.emplace_back(_document, &*it, _file, Join(_place, it.key()), _errors);
  }
  return out;
}

std::vector<std::string> DataReader::Keys() const {
  std::vector<std::string> out;
  if (IsObject())
    for (auto it = _value->begin(); it != _value->end(); ++it) out.push_back(it.key());
  return out;
}

// A number written as 3.0 is a float to the parser and is refused. The range is checked in 64 bits
// before narrowing, so 3000000000 is reported instead of wrapping. On a fault the result is the
// value nearest 0 within the range: 1 for a range of 1 to 10.
int32_t DataReader::Int(int32_t min, int32_t max) const {
  if (_value && _value->is_number_integer()) {
    auto v = _value->get<int64_t>();
    if (v >= min && v <= max) return static_cast<int32_t>(v);
  }
  std::ostringstream s;
  s << "expected a whole number";
  if (min != INT32_MIN || max != INT32_MAX) s << " from " << min << " to " << max;
  s << ", found " << Describe();
  Fail(s.str());
  return std::clamp<int32_t>(0, min, max);
}

// Whole numbers are accepted too. Comparing as double catches 1e39 before the conversion to float,
// which cannot hold it.
float DataReader::Float(float min, float max) const {
  if (_value && _value->is_number()) {
    double v = _value->get<double>();
    if (std::isfinite(v) && v >= min && v <= max) return static_cast<float>(v);
  }
  std::ostringstream s;
  s << "expected a number";
  // The bounds are named only when the caller narrowed the default range.
  if (min > -3.4e38f || max < 3.4e38f) s << " from " << min << " to " << max;
  s << ", found " << Describe();
  Fail(s.str());
  return std::clamp(0.0f, min, max);
}

bool DataReader::Bool() const {
  if (_value && _value->is_boolean()) return _value->get<bool>();
  Fail("expected true or false, found " + Describe());
  return false;
}

std::string DataReader::String(bool allowEmpty) const {
  if (_value && _value->is_string()) {
    std::string v = _value->get<std::string>();
    if (allowEmpty || !v.empty()) return v;
    Fail("expected a text that is not empty");
    return v;
  }
  Fail("expected a text, found " + Describe());
  return {};
}

Vector2 DataReader::Vec2() const {
  if (IsArray() && _value->size() == 2 && (*_value)[0].is_number() && (*_value)[1].is_number())
    return {(*_value)[0].get<float>(), (*_value)[1].get<float>()};
  // Dumps the whole value, since Describe would say just "a list" and hide a wrong length or
  // element.
  Fail("expected [x, y], found " + (_value ? _value->dump() : std::string("nothing")));
  return {};
}

Vector3 DataReader::Vec3() const {
  if (IsArray() && _value->size() == 3 && (*_value)[0].is_number() && (*_value)[1].is_number() &&
      (*_value)[2].is_number())
    return {(*_value)[0].get<float>(), (*_value)[1].get<float>(), (*_value)[2].get<float>()};
  Fail("expected [x, y, z], found " + (_value ? _value->dump() : std::string("nothing")));
  return {};
}

// "#FF8000" gives 1, about 0.502 and 0, with alpha left at Color's default. Length and '#' are
// tested first, so HexByte stays within the text. Malformed text or lists fall through to the
// shared fault and give white.
Color DataReader::Colour() const {
  if (_value && _value->is_string()) {
    std::string s = _value->get<std::string>();
    Color c;
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#' && HexByte(s, 1, c.r) && HexByte(s, 3, c.g) &&
        HexByte(s, 5, c.b) && (s.size() == 7 || HexByte(s, 7, c.a)))
      return c;
  } else if (IsArray() && (_value->size() == 3 || _value->size() == 4)) {
    float v[4] = {0, 0, 0, 1};
    bool ok = true;
    for (size_t i = 0; i < _value->size(); ++i) {
      // Once an element fails, ok stays false and later ones are not converted, so a non-number is
      // never read as a float.
      ok = ok && (*_value)[i].is_number();
      if (ok) v[i] = (*_value)[i].get<float>();
      ok = ok && v[i] >= 0.0f && v[i] <= 1.0f;
    }
    if (ok) return {v[0], v[1], v[2], v[3]};
  }
  Fail("expected a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] from 0 to 1), found " + Describe());
  return Color::white();
}

// The match is exact, including case, and the first of equal names wins. A fault returns 0, so the
// list should not be empty if the result is used as an index.
int DataReader::Choice(const std::vector<std::string>& names) const {
  if (_value && _value->is_string()) {
    std::string v = _value->get<std::string>();
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == v) return static_cast<int>(i);
  }
  std::string list;
  for (const auto& n : names) list += (list.empty() ? "" : ", ") + ("\"" + n + "\"");
  Fail("expected one of " + list + ", found " + Describe());
  return 0;
}

// The fallback serves only an absent value and is not checked against the range. A value that is
// present but wrong, null included, gives a fault and Int's own default instead of the fallback;
// the other optional forms work alike.
int32_t DataReader::IntOr(int32_t fallback, int32_t min, int32_t max) const {
  return _value ? Int(min, max) : fallback;
}
float DataReader::FloatOr(float fallback, float min, float max) const { return _value ? Float(min, max) : fallback; }
bool DataReader::BoolOr(bool fallback) const { return _value ? Bool() : fallback; }
std::string DataReader::StringOr(std::string fallback) const { return _value ? String() : fallback; }
Vector3 DataReader::Vec3Or(Vector3 fallback) const { return _value ? Vec3() : fallback; }
Color DataReader::ColourOr(Color fallback) const { return _value ? Colour() : fallback; }

}  // namespace engine
