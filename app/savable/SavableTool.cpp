/*
 * A command-line tool that prints, edits and creates save files of the savable store.
 * RunSavableTool parses the arguments and hands over to one command function, which opens the
 * store and uses WithTable to turn the table named at run time into a C++ type. Expected failures
 * travel as a thrown ToolError with its exit code, and are printed in one place at the end.
 * Changes are written by the store's worker, so a command that edits must call WaitWritten before
 * it returns.
 */
#include "app/savable/SavableTool.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "app/savable/ValueText.h"
#include "engine/platform/Log.h"
#include "framework/savable/DiskFileInterface.h"
#include "framework/savable/SavableAPI.h"
#include "framework/savable/SavableAPIUtils.h"
#include "framework/savable/SavableFormat.h"
#include "framework/savable/SavableLoadError.h"
#include "framework/savable/SavableThread.h"

namespace app::savable {
namespace {

using namespace Template;
namespace fs = std::filesystem;

// Long enough for any disk; the worker retries a failed write every 100 ms meanwhile.
constexpr auto kWriteTimeout = std::chrono::seconds(10);

// Not derived from std::exception, so the handler for other exceptions cannot swallow its exit
// code.
struct ToolError {
  int code;
  std::string message;
};

// The store's log lines go to the tool's error stream while a command runs.
class LogToStream {
 public:
  // Swaps the sink in and keeps the old one in a single step. The new sink refers to err, which
  // must therefore outlive this object. Info lines are dropped; other levels pass.
  explicit LogToStream(std::ostream& err)
      : _previous(engine::Log::SetSink([&err](const engine::LogEntry& e) {
          if (e.level != engine::LogLevel::Info) err << "savable: " << e.message << "\n";
        })) {}
  // Puts the old sink back on every way out of the scope, exceptions included.
  ~LogToStream() { engine::Log::SetSink(std::move(_previous)); }

 private:
  engine::Log::Sink _previous;
};

// Reads nothing, writes through: a store over it starts empty and replaces the file.
class FreshFile final : public IFileInterface {
 public:
  void WriteBytes(const std::string& path, std::span<const std::uint8_t> bytes) override { _disk.WriteBytes(path, bytes); }
  // The old content is never looked at, so even a file that does not load can be replaced.
  Bytes ReadBytes(const std::string&) override { return {}; }

 private:
  DiskFileInterface _disk;
};

// Carries a type as an empty value, so that a generic lambda can recover it with
// decltype(tag)::type.
template <class T>
struct Tag {
  using type = T;
};

// Calls fn once, with the tag of the table's element type. The lambda is compiled for all eight
// types, so its body must be valid for each; a value outside the enum calls nothing.
template <class Fn>
void WithTable(SavableTable table, Fn&& fn) {
  switch (table) {
    case SavableTable::Int: return fn(Tag<std::int32_t>{});
    case SavableTable::UInt: return fn(Tag<std::uint32_t>{});
    case SavableTable::Long: return fn(Tag<std::int64_t>{});
    case SavableTable::ULong: return fn(Tag<std::uint64_t>{});
    case SavableTable::Float: return fn(Tag<float>{});
    case SavableTable::Double: return fn(Tag<double>{});
    case SavableTable::String: return fn(Tag<std::string>{});
    case SavableTable::Vector3: return fn(Tag<engine::Vector3>{});
  }
}

// The form get prints: text comes out bare, without quotes or escapes. Json below is its
// counterpart for dump.
template <class T>
std::string Plain(const T& v) {
  if constexpr (std::is_same_v<T, float>) return FormatFloat(v);
  else if constexpr (std::is_same_v<T, double>) return FormatDouble(v);
  else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) return std::string(v);
  else if constexpr (std::is_same_v<T, engine::Vector3>) return FormatVector(v);
  else return std::to_string(v);
}

template <class T>
std::string Json(const T& v) {
  if constexpr (std::is_same_v<T, float>) return FloatJson(v);
  else if constexpr (std::is_same_v<T, double>) return DoubleJson(v);
  else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) return TextJson(v);
  else if constexpr (std::is_same_v<T, engine::Vector3>)
    return "[" + FloatJson(v.x) + ", " + FloatJson(v.y) + ", " + FloatJson(v.z) + "]";
  else return std::to_string(v);
}

// Empty when the text does not fit the type. Text for the string table is taken as it is, so it
// cannot fail.
template <class T>
std::optional<T> ParseValue(const std::string& text) {
  if constexpr (std::is_same_v<T, float>) return ParseFloat(text);
  else if constexpr (std::is_same_v<T, double>) return ParseDouble(text);
  else if constexpr (std::is_same_v<T, std::string>) return text;
  else if constexpr (std::is_same_v<T, engine::Vector3>) return ParseVector(text);
  else return ParseInteger<T>(text);
}

// Completes the error message of Set, so it must agree with what ParseValue accepts.
const char* ValueForm(SavableTable table) {
  switch (table) {
    case SavableTable::Int: return "a whole number from -2147483648 to 2147483647";
    case SavableTable::UInt: return "a whole number from 0 to 4294967295";
    case SavableTable::Long: return "a whole number from -9223372036854775808 to 9223372036854775807";
    case SavableTable::ULong: return "a whole number from 0 to 18446744073709551615";
    case SavableTable::Float:
    case SavableTable::Double: return "a decimal number, Infinity, -Infinity, NaN or NaN(0x<bits>)";
    case SavableTable::String: return "any text";
    case SavableTable::Vector3: return "x,y,z (three floats)";
  }
  return "";
}

// Picks the store's method by type. The last branch takes whatever is left, today only Vector3; a
// new table type needs its own branch before it.
template <class T>
void SaveTo(SavableAPI& s, std::uint16_t id, const T& v) {
  if constexpr (std::is_same_v<T, std::int32_t>) s.SaveInt(id, v);
  else if constexpr (std::is_same_v<T, std::uint32_t>) s.SaveUInt(id, v);
  else if constexpr (std::is_same_v<T, std::int64_t>) s.SaveLong(id, v);
  else if constexpr (std::is_same_v<T, std::uint64_t>) s.SaveULong(id, v);
  else if constexpr (std::is_same_v<T, float>) s.SaveFloat(id, v);
  else if constexpr (std::is_same_v<T, double>) s.SaveDouble(id, v);
  else if constexpr (std::is_same_v<T, std::string>) s.SaveString(id, v);
  else s.SaveVector3(id, v);
}

// T appears in no argument, so callers have to name it: DeleteFrom<T>(store, id).
template <class T>
void DeleteFrom(SavableAPI& s, std::uint16_t id) {
  if constexpr (std::is_same_v<T, std::int32_t>) s.DeleteInt(id);
  else if constexpr (std::is_same_v<T, std::uint32_t>) s.DeleteUInt(id);
  else if constexpr (std::is_same_v<T, std::int64_t>) s.DeleteLong(id);
  else if constexpr (std::is_same_v<T, std::uint64_t>) s.DeleteULong(id);
  else if constexpr (std::is_same_v<T, float>) s.DeleteFloat(id);
  else if constexpr (std::is_same_v<T, double>) s.DeleteDouble(id);
  else if constexpr (std::is_same_v<T, std::string>) s.DeleteString(id);
  else s.DeleteVector(id);
}

// The first entry with `id`, as Get and Save find it; read from the table set, so that
// nothing is entered and every bit is as stored.
template <class T>
std::optional<T> Lookup(SavableAPI& store, std::uint16_t id) {
  // Held until the return has copied the value out. Ids and values are parallel arrays, so the
  // position of the id is also that of its value.
  PinnedDataSource data(store);
  const auto& ids = *((*data).*SavableTableOf<T>::ids);
  const std::ptrdiff_t at = SavableAPIUtils::FindFirst(ids.data(), ids.size(), id);
  if (at < 0) return std::nullopt;
  return T((*((*data).*SavableTableOf<T>::values))[static_cast<std::size_t>(at)]);
}

std::unique_ptr<SavableAPI> Load(const std::string& file) {
  std::error_code ec;
  if (!fs::exists(file, ec))
    throw ToolError{kExitFailed, file + ": no such file (savable new " + file + " makes an empty one)"};
  // Both handlers give the same exit code; only the message tells content that does not load from
  // another failure to read.
  try {
    return std::make_unique<SavableAPI>(SavableContext{file}, std::make_shared<DiskFileInterface>());
  } catch (const SavableLoadError& e) {
    throw ToolError{kExitDoesNotLoad, file + " does not load: " + e.what()};
  } catch (const std::exception& e) {
    throw ToolError{kExitDoesNotLoad, file + " cannot be read: " + e.what()};
  }
}

// SaveTo and DeleteFrom return before the file is on disk, and leaving early would report success
// too soon. Each round waits for one poll interval, then looks for an error and for the deadline.
// The first write error ends the wait, although the worker itself would try again. The steady
// clock keeps the limit right when the system time is changed.
void WaitWritten(SavableAPI& store, const std::string& file) {
  const auto end = std::chrono::steady_clock::now() + kWriteTimeout;
  while (!store.WaitUntilSaved(SavableThread::kPollInterval)) {
    const std::string error = store.Worker().LastError();
    // Tested before the deadline, so a known cause is reported rather than a plain timeout.
    if (!error.empty()) throw ToolError{kExitFailed, "cannot write " + file + ": " + error + " (the file is as it was)"};
    if (std::chrono::steady_clock::now() > end) throw ToolError{kExitFailed, "writing " + file + " takes too long; gave up"};
  }
}

std::string NoEntry(const std::string& file, SavableTable table, std::uint16_t id) {
  return file + ": no " + TableName(table) + " with id " + std::to_string(id);
}

// What a repairer should know that the JSON does not show: a file cut short, bytes after the
// tables, ids held twice.
void DumpNotes(const std::string& file, const DataSource& data, std::ostream& err) {
  // Reads the raw bytes once more, because the loaded tables no longer show how long the file was
  // or what followed them.
  DiskFileInterface disk;
  const Bytes bytes = disk.ReadBytes(file);
  const std::size_t tables = SavableFormat::DecodedLength(bytes);
  if (bytes.empty())
    err << "savable: note: " << file << " is empty (0 bytes), which is an empty store; the next write makes it "
        << SavableFormat::kMinFileSize << " bytes\n";
  else if (SavableFormat::EncodedSize(data) > bytes.size())
    err << "savable: note: " << file << " ends inside its tables (" << bytes.size()
        << " bytes); the values and ids it cuts off read as 0\n";
  // Zeros after the tables are ordinary padding and give no note: a small store in a 256-byte file
  // stays silent unless one of the spare bytes is set.
  const auto nonZero = std::count_if(bytes.begin() + static_cast<std::ptrdiff_t>(tables), bytes.end(), [](auto b) { return b != 0; });
  if (nonZero > 0)
    err << "savable: note: " << nonZero << " bytes that are not zero follow the tables (from byte " << tables
        << "); they are ignored and dropped by the next write\n";
  ForEachTable(data, [&](SavableTable table, std::uint16_t, const IdArray& ids, const auto&) {
    // A copy, since sorting must not disturb the store's order; equal ids become neighbours.
    std::vector<std::uint16_t> sorted(*ids);
    std::sort(sorted.begin(), sorted.end());
    // Notes an id once however often it occurs. With 5, 5, 5 the pair at i = 1 is reported; at i =
    // 2 the element two back is also 5, so it is skipped.
    for (std::size_t i = 1; i < sorted.size(); ++i)
      if (sorted[i] == sorted[i - 1] && (i == 1 || sorted[i - 2] != sorted[i]))
        err << "savable: note: the " << TableName(table) << " table holds id " << sorted[i]
            << " more than once; get and set use the first, delete removes the last\n";
  });
}

// The JSON goes to out and the notes to err, so the output can be piped into a JSON reader.
int Dump(const std::string& file, std::ostream& out, std::ostream& err) {
  auto store = Load(file);
  PinnedDataSource data(*store);
  out << "{\n";
  ForEachTable(*data, [&](SavableTable table, std::uint16_t count, const IdArray& ids, const auto& values) {
    out << "  \"" << TableName(table) << "\": [";
    // The comma comes before each entry but the first, which leaves none after the last.
    for (std::size_t i = 0; i < count; ++i)
      out << (i ? ",\n" : "\n") << "    {\"id\": " << (*ids)[i] << ", \"value\": " << Json((*values)[i]) << "}";
    // An empty table closes on the same line as []. The comma is left out after Vector3, which
    // relies on ForEachTable visiting that table last.
    out << (count ? "\n  ]" : "]") << (table == SavableTable::Vector3 ? "\n" : ",\n");
  });
  out << "}\n";
  DumpNotes(file, *data, err);
  return kExitOk;
}

int Get(const std::string& file, SavableTable table, std::uint16_t id, std::ostream& out) {
  auto store = Load(file);
  WithTable(table, [&](auto tag) {
    using T = typename decltype(tag)::type;
    auto value = Lookup<T>(*store, id);
    if (!value) throw ToolError{kExitFailed, NoEntry(file, table, id)};
    out << Plain(*value) << "\n";
  });
  return kExitOk;
}

// Parses, then loads, then checks for room, and only then saves, so a refused request leaves the
// file as it was.
int Set(const std::string& file, SavableTable table, std::uint16_t id, const std::string& text) {
  WithTable(table, [&](auto tag) {
    using T = typename decltype(tag)::type;
    // Checked before the file is opened: a value that does not parse changes nothing.
    auto value = ParseValue<T>(text);
    if (!value)
      throw ToolError{kExitFailed, "\"" + text + "\" does not fit the " + TableName(table) + " table; give " + ValueForm(table)};
    auto store = Load(file);
    PinnedDataSource before(*store);
    const bool present = Lookup<T>(*store, id).has_value();
    // The limit matters only for a new id; saving over an existing entry adds none and works in a
    // full table too.
    if (!present && (*before).*SavableTableOf<T>::count >= kMaxTableEntries)
      throw ToolError{kExitFailed, file + ": the " + std::string(TableName(table)) + " table is full (" +
                                       std::to_string(kMaxTableEntries) + " entries); delete one first"};
    SaveTo(*store, id, *value);
    WaitWritten(*store, file);
  });
  return kExitOk;
}

int Delete(const std::string& file, SavableTable table, std::uint16_t id) {
  auto store = Load(file);
  WithTable(table, [&](auto tag) {
    using T = typename decltype(tag)::type;
    // The store accepts the deletion of an absent id without complaint, so the check here is what
    // turns it into an error.
    if (!Lookup<T>(*store, id)) throw ToolError{kExitFailed, NoEntry(file, table, id)};
    DeleteFrom<T>(*store, id);
    WaitWritten(*store, file);
  });
  return kExitOk;
}

// Refuses an existing file unless forced, and otherwise lets an empty store write itself over the
// path.
int New(const std::string& file, bool force) {
  std::error_code ec;
  if (fs::exists(file, ec) && !force)
    throw ToolError{kExitFailed, file + " exists; add --force to replace it with an empty store"};
  SavableAPI store(SavableContext{file}, std::make_shared<FreshFile>());
  // Deleting an absent id changes nothing but counts as a change: the worker writes the store.
  store.DeleteInt(0);
  WaitWritten(store, file);
  return kExitOk;
}

}  // namespace

int RunSavableTool(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App cli{
      "Look into or repair a save file of the savable store.\n"
      "Tables: int, uint, long, ulong, float, double, text, vector. Exit codes: 0 done; 1 a usage\n"
      "error, no such file or entry, or a failed write; 2 the file does not load (it is left as it is).",
      "savable"};
  // With exactly one subcommand required, the last return of the dispatch below can only mean new.
  cli.require_subcommand(1);
  std::string file, tableName, value;
  int id = 0;
  bool force = false;
  std::vector<std::string> names;
  // Relies on the enum's values running from 0 to kSavableTableCount - 1 without gaps.
  for (int i = 0; i < kSavableTableCount; ++i) names.push_back(TableName(static_cast<SavableTable>(i)));

  // The subcommands share the same variables; this works because only one of them is parsed in a
  // run.
  auto addFile = [&](CLI::App* c) { c->add_option("FILE", file, "The save file")->required(); };
  auto addEntry = [&](CLI::App* c) {
    addFile(c);
    c->add_option("TABLE", tableName, "The table")->required()->check(CLI::IsMember(names));
    // The range check is what makes the later cast to 16 bits lossless.
    c->add_option("ID", id, "The entry's id, 0 to 65535")->required()->check(CLI::Range(0, 65535));
  };
  CLI::App* dump = cli.add_subcommand("dump", "Print the eight tables as JSON: table, then id and value, in file order");
  addFile(dump);
  CLI::App* get = cli.add_subcommand("get", "Print the value under ID in TABLE");
  addEntry(get);
  CLI::App* set = cli.add_subcommand("set", "Save VALUE under ID in TABLE (in place if the id is there, else last)");
  addEntry(set);
  set->add_option("VALUE", value,
                  "Integers in decimal; floats as decimals, Infinity, -Infinity, NaN or NaN(0x<bits>); vectors as x,y,z; "
                  "a value that begins with - and is no number needs -- before it (set F text 1 -- -a)")
      ->required();
  CLI::App* del = cli.add_subcommand("delete", "Remove the entry under ID from TABLE");
  addEntry(del);
  CLI::App* fresh = cli.add_subcommand("new", "Write an empty store (256 zero bytes) to FILE");
  addFile(fresh);
  fresh->add_flag("--force", force, "Replace FILE if it exists");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // A request for help also arrives as a ParseError, for which exit returns 0. The library's
    // other codes are folded into kExitFailed, so that 2 keeps its meaning of a file that does not
    // load.
    return cli.exit(e, out, err) == 0 ? kExitOk : kExitFailed;
  }

  // Lives until the function returns, so it covers the loading and writing of whichever command
  // runs.
  LogToStream logToErr(err);
  try {
    // The entry commands have had their table name checked by the parser. dump and new take no
    // table and ignore both of these values.
    const SavableTable table = ParseTableName(tableName).value_or(SavableTable::Int);
    const auto entry = static_cast<std::uint16_t>(id);
    if (*dump) return Dump(file, out, err);
    if (*get) return Get(file, table, entry, out);
    if (*set) return Set(file, table, entry, value);
    if (*del) return Delete(file, table, entry);
    return New(file, force);
  } catch (const ToolError& e) {
    err << "savable: " << e.message << "\n";
    return e.code;
  } catch (const std::exception& e) {
    err << "savable: " << e.what() << "\n";
    return kExitFailed;
  }
}

}  // namespace app::savable
