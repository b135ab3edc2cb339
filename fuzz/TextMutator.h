#pragma once
// Changes of a text file of the kinds a fuzzer makes, plus some that matter to JSON: for the
// short forms of the text targets that ./test runs (tests/*/..._fuzz), where no fuzzer is.

#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace mffuzz {

// One to four of: a byte flipped or set, bytes inserted or erased, the end cut, a piece of
// another seed spliced in, a token that matters to the data (a bound of a range, a wrong type,
// an escaped control character, an unpaired surrogate) put over a value or inserted.
inline std::string MutateText(std::string s, const std::vector<std::string>& seeds, std::mt19937& rng) {
  auto pick = [&](size_t n) { return static_cast<size_t>(rng() % (n == 0 ? 1 : n)); };
  static constexpr std::string_view kTokens[] = {
      "0", "-1", "1", "2147483647", "2147483648", "-2147483649", "18446744073709551615", "1e400", "-0.0", "0.5",
      "null", "true", "[]", "{}", "[[]]", "\"\"", "\"a\\nb\"", "\"\\u0000\"", "\"\\ud800\"", "\"x\"", "[0,0,0]",
      ",", ":", "\"", "{", "}", "[", "]", "\"weapon\"", "\"first\"", "\"level\"", "\"levels/level1.json\"",
  };
  const int changes = 1 + static_cast<int>(rng() % 4);
  for (int c = 0; c < changes; ++c) {
    switch (rng() % 7) {
      case 0:
        if (!s.empty()) s[pick(s.size())] ^= static_cast<char>(1u << (rng() % 8));
        break;
      case 1:
        if (!s.empty()) s[pick(s.size())] = static_cast<char>(rng());
        break;
      case 2:
        if (!s.empty()) {
          const size_t at = pick(s.size()), n = std::min(s.size() - at, 1 + pick(16));
          s.erase(at, n);
        }
        break;
      case 3:
        s.resize(pick(s.size() + 1));
        break;
      case 4: {
        const std::string& other = seeds[pick(seeds.size())];
        if (other.empty()) break;
        const size_t from = pick(other.size()), n = 1 + pick(other.size() - from);
        s.insert(pick(s.size() + 1), other, from, n);
        break;
      }
      case 5: {
        // Over a value: from a digit, quote or bracket to the next comma or closing bracket.
        const std::string_view token = kTokens[pick(std::size(kTokens))];
        const size_t at = s.find_first_of("0123456789\"[{tfn-", pick(s.size() + 1));
        if (at == std::string::npos) break;
        const size_t end = s.find_first_of(",}]\n", at + 1);
        s.replace(at, (end == std::string::npos ? s.size() : end) - at, token);
        break;
      }
      default:
        s.insert(pick(s.size() + 1), kTokens[pick(std::size(kTokens))]);
    }
  }
  return s;
}

}  // namespace mffuzz
