/*
 * Keeps two process-wide settings and hands checked web addresses to the browser. OpenURL first
 * passes the text to IsOpenableURL, which tests the characters and the scheme and then gives the
 * part between scheme and path to IsValidAuthority. A refusal travels back as false plus a reason,
 * set through Fail, and OpenURL logs it. An accepted address goes to the launcher set by
 * SetURLLauncher if there is one, otherwise to SpawnDetached or, in the page, to a new tab.
 */
#include "engine/platform/Application.h"

#include <cctype>
#include <cstdlib>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/platform/Log.h"
#include "engine/platform/Process.h"

namespace engine {
namespace {

int g_targetFrameRate = -1;
int g_sleepTimeout = SleepTimeout::SystemSetting;

// Longer than any address a browser takes in one piece.
constexpr size_t kMaxUrlLength = 2048;

// An empty launcher means that none is set, which is what OpenURL tests for.
Application::Launcher& CustomLauncher() {
  static Application::Launcher launcher;
  return launcher;
}

// The cast matters: the <cctype> functions are undefined for negative values other than EOF, and a
// plain char above 0x7F can be negative.
bool IsAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Printable ASCII that may stand in an address as written. Quotes, spaces, backslashes, angle
// brackets, braces, '|', '^' and '`' are refused outright: an address from data has no use for
// them, and they are what turns an address into something else on the way to a browser.
bool IsAddressChar(char c) {
  if (c <= 0x20 || c >= 0x7F) return false;
  switch (c) {
    case '"': case '\'': case '\\': case '<': case '>': case '{': case '}': case '|': case '^': case '`':
      return false;
    default:
      return true;
  }
}

// Returns false so that a check can refuse and give its reason in one statement; a null `why` just
// drops the reason.
bool Fail(std::string* why, const char* reason) {
  if (why) *why = reason;
  return false;
}

// Only `s` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// A host name of dot-separated labels of letters, digits and hyphens, or a bracketed IPv6
// literal, optionally followed by ":port".
bool IsValidAuthority(std::string_view a, std::string* why) {
  if (a.empty()) return Fail(why, "it has no host");
  if (a.find('@') != std::string_view::npos) return Fail(why, "it carries a user name or password");
  std::string_view host = a;
  std::string_view port;
  if (a.front() == '[') {
    size_t close = a.find(']');
    if (close == std::string_view::npos) return Fail(why, "its IPv6 host has no closing bracket");
    host = a.substr(0, close + 1);
    std::string_view rest = a.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return Fail(why, "its host is followed by something other than a port");
      port = rest.substr(1);
      if (port.empty()) return Fail(why, "its port is empty");
    }
    // Both brackets are known to be there, so the size is at least 2 and the subtraction cannot
    // wrap; "[]" leaves nothing and is refused.
    std::string_view inner = host.substr(1, host.size() - 2);
    if (inner.empty()) return Fail(why, "it has no host");
    for (char c : inner)
      if (!IsHex(c) && c != ':' && c != '.') return Fail(why, "its IPv6 host is malformed");
  } else {
    // The first colon ends the host, so an IPv6 address without brackets fails: "1:2:3" gives the
    // port "2:3", which is not a number.
    size_t colon = a.find(':');
    if (colon != std::string_view::npos) {
      host = a.substr(0, colon);
      port = a.substr(colon + 1);
      if (port.empty()) return Fail(why, "its port is empty");
    }
    if (host.empty()) return Fail(why, "it has no host");
    size_t labelStart = 0;
    // The index runs one past the end so that the last label goes through the same branch as the
    // others. For "ab.c" the labels are [0, 2) and [3, 4); a trailing dot leaves an empty label
    // and is refused.
    for (size_t i = 0; i <= host.size(); ++i) {
      if (i == host.size() || host[i] == '.') {
        std::string_view label = host.substr(labelStart, i - labelStart);
        if (label.empty()) return Fail(why, "its host has an empty label");
        if (label.front() == '-' || label.back() == '-') return Fail(why, "its host has a label that starts or ends with '-'");
        labelStart = i + 1;
      } else if (!IsAlnum(host[i]) && host[i] != '-') {
        return Fail(why, "its host has a character that no host name has");
      }
    }
  }
  if (!port.empty()) {
    // At most five digits keep `value` below 100000, so the sum cannot overflow; 70000 passes here
    // and is refused by the range check below.
    if (port.size() > 5) return Fail(why, "its port is out of range");
    int value = 0;
    for (char c : port) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return Fail(why, "its port is not a number");
      value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return Fail(why, "its port is out of range");
  }
  return true;
}

// For a log line: printable, and short enough to read.
std::string Printable(std::string_view s) {
  std::string out;
  for (char c : s.substr(0, 200)) out += (c >= 0x20 && c < 0x7F) ? c : '?';
  if (s.size() > 200) out += "...";
  return out;
}

}  // namespace

int Application::targetFrameRate() { return g_targetFrameRate; }
// Zero and negative values all become -1, so readers have a single value for "no target".
void Application::SetTargetFrameRate(int framesPerSecond) { g_targetFrameRate = framesPerSecond > 0 ? framesPerSecond : -1; }

int Application::sleepTimeout() { return g_sleepTimeout; }
void Application::SetSleepTimeout(int value) { g_sleepTimeout = value; }

bool Application::IsOpenableURL(std::string_view url, std::string* why) {
  if (url.empty()) return Fail(why, "it is empty");
  if (url.size() > kMaxUrlLength) return Fail(why, "it is too long");
  for (size_t i = 0; i < url.size(); ++i) {
    char c = url[i];
    if (!IsAddressChar(c)) {
      if (c == ' ') return Fail(why, "it contains a space");
      if (c == '"' || c == '\'') return Fail(why, "it contains a quote");
      return Fail(why, "it contains a character that an address may not hold");
    }
    // The size test comes first and keeps both look-aheads inside the text: in a 10-character
    // address a '%' at index 7 reads 8 and 9, while one at index 8 is refused unread.
    if (c == '%' && (i + 2 >= url.size() || !IsHex(url[i + 1]) || !IsHex(url[i + 2])))
      return Fail(why, "it has a '%' that is not followed by two hex digits");
  }
  size_t schemeLength;
  if (StartsWithNoCase(url, "https://")) {
    schemeLength = 8;
  } else if (StartsWithNoCase(url, "http://")) {
    schemeLength = 7;
  } else {
    return Fail(why, "only http and https addresses are opened");
  }
  std::string_view rest = url.substr(schemeLength);
  // For "host:8080/a?b" this gives 9, hence "host:8080". With none of the three characters `end`
  // is npos and substr takes the whole rest.
  size_t end = rest.find_first_of("/?#");
  return IsValidAuthority(rest.substr(0, end), why);
}

bool Application::OpenURL(std::string_view url) {
  std::string why;
  if (!IsOpenableURL(url, &why)) {
    Log::Warning("OpenURL: refused '" + Printable(url) + "': " + why);
    return false;
  }
  std::vector<std::string> argv{"xdg-open", std::string(url)};
  std::string error;
  const Launcher& custom = CustomLauncher();
#ifdef __EMSCRIPTEN__
  // The page is in the browser already: a new tab, checked as above.
  if (!custom) {
    std::string address(url);
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, address.c_str());
    return true;
  }
#endif
  bool started = custom ? custom(argv, error) : SpawnDetached(argv, error);
  if (!started) Log::Warning("OpenURL: could not start the browser (xdg-open): " + error);
  return started;
}

Application::Launcher Application::SetURLLauncher(Launcher launcher) {
  Launcher previous = std::move(CustomLauncher());
  // A moved-from std::function has an unspecified value, so this assignment is needed even when
  // `launcher` is empty.
  CustomLauncher() = std::move(launcher);
  return previous;
}

}  // namespace engine
