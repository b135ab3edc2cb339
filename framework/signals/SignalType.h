#pragma once
// Identity of a payload type, usable as a key. Each type gets a small dense index on first use,
// so a bus finds its list with one indexed load instead of hashing a type name.

#include <cstddef>
#include <string>
#include <typeinfo>

namespace Template {

class SignalType {
 public:
  SignalType() = default;

  template <class T>
  static SignalType Of() {
    static const SignalType type(NextIndex(), typeid(T));
    return type;
  }

  // Dense, starting at 0; npos for the empty identity.
  size_t index() const { return _index; }
  const std::type_info* info() const { return _info; }
  explicit operator bool() const { return _info != nullptr; }
  // Readable name for logs ("game::FinishSignal").
  std::string Name() const;

  friend bool operator==(const SignalType& a, const SignalType& b) { return a._index == b._index; }

  static constexpr size_t npos = static_cast<size_t>(-1);

 private:
  SignalType(size_t index, const std::type_info& info) : _index(index), _info(&info) {}
  static size_t NextIndex();

  size_t _index = npos;
  const std::type_info* _info = nullptr;
};

}  // namespace Template
