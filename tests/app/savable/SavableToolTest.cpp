// The savable tool, driven through its command line: in-process for the commands, and as a
// process for the exit codes a shell sees.

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

#include "app/savable/SavableTool.h"
#include "app/savable/ValueText.h"

namespace fs = std::filesystem;
using namespace app::savable;
using Bytes = std::vector<std::uint8_t>;

namespace {

struct Result {
  int code;
  std::string out, err;
};

// Gives each test a fresh directory and a path in it. The constructor does not create the file
// itself, so a test starts with the new command or with Write.
class SavableToolTest : public ::testing::Test {
 protected:
  SavableToolTest() {
    std::random_device rd;
    // Two random numbers in the name keep tests that run at the same time out of each other's
    // directories.
    dir = fs::temp_directory_path() / ("mergefront-savable-tool-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(dir);
    file = (dir / "s.bin").string();
  }
  ~SavableToolTest() override {
    // The error_code overload does not throw for a failed removal; an exception leaving a
    // destructor would end the whole test program.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // Takes its own copy of the arguments because it adds the program name in front. argv borrows
  // the characters of those strings, so the insertion must come first and args must stay unchanged
  // until the tool returns.
  Result Run(std::vector<std::string> args) {
    args.insert(args.begin(), "savable");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    int code = RunSavableTool(static_cast<int>(argv.size()), argv.data(), out, err);
    return {code, out.str(), err.str()};
  }

  // A file that is missing or cannot be opened reads as no bytes, the same as an empty one.
  Bytes Read() const {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  void Write(const Bytes& bytes) const {
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the tool opens it. Earlier content is truncated.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  fs::path dir;
  std::string file;
};

// int {7: 5}: 01 00, 05 00 00 00, 07 00, seven zero counts, 234 zero bytes.
Bytes OneIntFile() {
  // The size is 256 because a new store is that long. Numbers are little-endian: value 5 fills
  // bytes 2 to 5, id 7 bytes 6 and 7, and the seven counts end at byte 21.
  Bytes b(256, 0);
  b[0] = 1;
  b[2] = 5;
  b[6] = 7;
  return b;
}

// A text table whose one text claims 9 bytes where 3 remain.
Bytes BadFile() {
  // The twelve zero bytes are six empty tables of two count bytes each, so the text table starts
  // at byte 12 and its first entry, the length 9, lies at byte 14.
  Bytes b(12, 0);
  for (std::uint8_t x : {1, 0, 9, 0x61, 0x62, 0x63}) b.push_back(x);  // count 1, length 9, "abc"
  return b;
}

}  // namespace

TEST_F(SavableToolTest, NewSetDumpMakesTheExactFile) {
  ASSERT_EQ(Run({"new", file}).code, kExitOk);
  EXPECT_EQ(Read(), Bytes(256, 0));
  Result set = Run({"set", file, "int", "7", "5"});
  ASSERT_EQ(set.code, kExitOk) << set.err;
  EXPECT_EQ(Read(), OneIntFile());
  Result dump = Run({"dump", file});
  ASSERT_EQ(dump.code, kExitOk) << dump.err;
  EXPECT_EQ(dump.err, "");
  auto json = nlohmann::json::parse(dump.out);
  EXPECT_EQ(json["int"], nlohmann::json::parse(R"([{"id": 7, "value": 5}])"));
  for (const char* t : {"uint", "long", "ulong", "float", "double", "text", "vector"}) EXPECT_TRUE(json[t].empty()) << t;
  EXPECT_EQ(json.size(), 8u);
}

TEST_F(SavableToolTest, EveryTableTakesAndGivesBackItsValues) {
  ASSERT_EQ(Run({"new", file}).code, kExitOk);
  struct Case {
    const char *table, *in, *out;
  };
  const Case cases[] = {
      {"int", "-2147483648", "-2147483648"},
      {"uint", "4294967295", "4294967295"},
      {"long", "-9223372036854775808", "-9223372036854775808"},
      {"ulong", "18446744073709551615", "18446744073709551615"},
      {"float", "0.1", "0.1"},
      {"float", "-0", "-0.0"},
      {"float", "1e30", "1e+30"},
      {"float", "NaN(0xffc00001)", "NaN(0xffc00001)"},
      {"double", "0.1", "0.1"},
      {"double", "-Infinity", "-Infinity"},
      {"double", "NaN", "NaN"},
      {"text", "h\xC3\xA9llo \"world\"\n", "h\xC3\xA9llo \"world\"\n"},
      {"text", "", ""},
      {"vector", "1,-0,3.5", "1.0,-0.0,3.5"},
  };
  // Ids run on across the tables, so float holds ids 5 to 8 and its entry 1 below is the -0 case.
  std::uint16_t id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.table) + " " + c.in);
    const std::string idText = std::to_string(++id);
    // The -- ends the options; without it a value such as -Infinity could be taken for one.
    Result set = Run({"set", file, c.table, idText, "--", c.in});
    ASSERT_EQ(set.code, kExitOk) << set.err;
    Result get = Run({"get", file, c.table, idText});
    ASSERT_EQ(get.code, kExitOk) << get.err;
    EXPECT_EQ(get.out, std::string(c.out) + "\n");
  }
  // A set of an existing id replaces it in place.
  ASSERT_EQ(Run({"set", file, "int", "1", "3"}).code, kExitOk);
  EXPECT_EQ(Run({"get", file, "int", "1"}).out, "3\n");
  auto json = nlohmann::json::parse(Run({"dump", file}).out);
  // This passes for 0.0 and -0.0 alike, since they compare equal; the sign bit needs the check
  // after it.
  EXPECT_EQ(json["float"][1]["value"].get<double>(), 0.0);
  EXPECT_TRUE(std::signbit(json["float"][1]["value"].get<double>())) << "-0.0 keeps its sign in the JSON";
  // JSON has no number for NaN or infinity, so these come out as strings.
  EXPECT_EQ(json["float"][3]["value"], "NaN(0xffc00001)");
  EXPECT_EQ(json["double"][1]["value"], "-Infinity");
  EXPECT_EQ(json["text"][0]["value"], "h\xC3\xA9llo \"world\"\n");
  EXPECT_EQ(json["vector"][0]["value"], nlohmann::json::parse("[1.0, -0.0, 3.5]"));
}

TEST_F(SavableToolTest, FloatsArePrintedSoTheyReadBackToTheSameBits) {
  std::mt19937 rng(7);
  for (int i = 0; i < 20000; ++i) {
    // Random bits reach what random values seldom would: subnormals, infinities and NaNs with odd
    // payloads. The cast is needed because rng() may return a wider type, and bit_cast demands
    // equal sizes.
    const float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
    const double d = std::bit_cast<double>((static_cast<std::uint64_t>(rng()) << 32) | rng());
    auto f2 = ParseFloat(FormatFloat(f));
    auto d2 = ParseDouble(FormatDouble(d));
    ASSERT_TRUE(f2 && d2) << FormatFloat(f) << " " << FormatDouble(d);
    // Bits are compared because a NaN never equals itself and -0.0 equals 0.0.
    ASSERT_EQ(std::bit_cast<std::uint32_t>(*f2), std::bit_cast<std::uint32_t>(f)) << FormatFloat(f);
    ASSERT_EQ(std::bit_cast<std::uint64_t>(*d2), std::bit_cast<std::uint64_t>(d)) << FormatDouble(d);
    if (std::isfinite(d)) {
      // Another JSON reader gets the same double from the dump.
      ASSERT_EQ(std::bit_cast<std::uint64_t>(nlohmann::json::parse(DoubleJson(d)).get<double>()), std::bit_cast<std::uint64_t>(d));
    }
  }
  EXPECT_EQ(FormatFloat(0.1f), "0.1");
  EXPECT_EQ(FormatDouble(5.0), "5.0");
  // Refused are an empty text, a comma, hexadecimal, a NaN whose given bits are no NaN, an
  // exponent without digits, and spaces at either end.
  for (const char* bad : {"", "1,5", "0x10", "NaN(0x3f800000)", "nan(1)", "1e", " 1", "1 "}) EXPECT_FALSE(ParseFloat(bad)) << bad;
}

TEST_F(SavableToolTest, BadInputIsRefusedAndChangesNothing) {
  ASSERT_EQ(Run({"new", file}).code, kExitOk);
  ASSERT_EQ(Run({"set", file, "int", "7", "5"}).code, kExitOk);
  // Several cases lie just outside what is allowed: 2147483648 is one past the largest int, 65536
  // one past the largest 16-bit id, and id 7 exists in the int table but not in text. The last row
  // passes no arguments at all.
  const std::vector<std::vector<std::string>> refused = {
      {"set", file, "int", "7", "abc"},
      {"set", file, "int", "7", "2147483648"},
      {"set", file, "uint", "7", "-1"},
      {"set", file, "vector", "7", "1,2"},
      {"set", file, "int", "65536", "1"},
      {"set", file, "table", "7", "1"},
      {"get", file, "int", "8"},
      {"delete", file, "int", "8"},
      {"delete", file, "text", "7"},
      {"new", file},
      {"set", (dir / "none.bin").string(), "int", "1", "1"},
      {"dump", (dir / "none.bin").string()},
      {},
  };
  for (const auto& args : refused) {
    std::string line;
    for (const auto& a : args) line += a + " ";
    Result r = Run(args);
    EXPECT_EQ(r.code, kExitFailed) << line;
    EXPECT_FALSE(r.err.empty()) << line;
    EXPECT_EQ(Read(), OneIntFile()) << line;
  }
  EXPECT_FALSE(fs::exists(dir / "none.bin"));
  EXPECT_NE(Run({"get", file, "int", "8"}).err.find("no int with id 8"), std::string::npos);
  EXPECT_EQ(Run({"--help"}).code, kExitOk);
}

TEST_F(SavableToolTest, DeleteRemovesAndNewForceStartsOver) {
  ASSERT_EQ(Run({"new", file}).code, kExitOk);
  ASSERT_EQ(Run({"set", file, "int", "7", "5"}).code, kExitOk);
  ASSERT_EQ(Run({"delete", file, "int", "7"}).code, kExitOk);
  EXPECT_EQ(Read(), Bytes(256, 0));
  Write(BadFile());
  EXPECT_EQ(Run({"new", file, "--force"}).code, kExitOk) << "the way out of a file that does not load";
  EXPECT_EQ(Read(), Bytes(256, 0));
}

TEST_F(SavableToolTest, AFileThatDoesNotLoadIsReportedAndLeftUntouched) {
  Write(BadFile());
  // Rewriting the same bytes would pass the content check, so the time of the last write is
  // compared too.
  const auto stamp = fs::last_write_time(file);
  for (std::vector<std::string> args : {std::vector<std::string>{"dump", file}, {"get", file, "text", "0"},
                                        {"set", file, "int", "1", "1"}, {"delete", file, "text", "0"}}) {
    Result r = Run(args);
    EXPECT_EQ(r.code, kExitDoesNotLoad) << args[0];
    EXPECT_NE(r.err.find("does not load: text table, entry 1 of 1, byte 14: end of data: a text of 9 bytes, but only 3 remain"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(Read(), BadFile());
  EXPECT_EQ(fs::last_write_time(file), stamp);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no temporary file either";
}

TEST_F(SavableToolTest, DumpPointsOutWhatTheJsonCannotShow) {
  // int count 2, then one value and nothing more: the rest reads as 0. Then the tail has junk.
  Write(Bytes{2, 0, 5, 0, 0, 0});
  Result cut = Run({"dump", file});
  ASSERT_EQ(cut.code, kExitOk);
  EXPECT_NE(cut.err.find("ends inside its tables"), std::string::npos) << cut.err;
  Bytes junk = OneIntFile();
  // The tables end after 22 bytes, so byte 200 lies in the tail.
  junk[200] = 0xEE;
  Write(junk);
  Result tail = Run({"dump", file});
  EXPECT_NE(tail.err.find("1 bytes that are not zero follow the tables (from byte 22)"), std::string::npos) << tail.err;
  // Two values come first, 1 and 2, then their two ids, both 9.
  Write(Bytes{2, 0, 1, 0, 0, 0, 2, 0, 0, 0, 9, 0, 9, 0});
  EXPECT_NE(Run({"dump", file}).err.find("the int table holds id 9 more than once"), std::string::npos);
  EXPECT_EQ(Run({"get", file, "int", "9"}).out, "1\n") << "the first, as the store's Get finds it";
}

TEST_F(SavableToolTest, AnEmptyFileIsAnEmptyStoreAndAFifoIsRefused) {
  Write(Bytes{});
  Result dump = Run({"dump", file});
  ASSERT_EQ(dump.code, kExitOk) << dump.err;
  EXPECT_NE(dump.err.find("is empty (0 bytes), which is an empty store"), std::string::npos) << dump.err;
  // A file of no bytes counts as an empty store, not as one cut off, so the other warning must
  // stay away.
  EXPECT_EQ(dump.err.find("ends inside"), std::string::npos) << dump.err;
  auto json = nlohmann::json::parse(dump.out);
  for (const auto& [table, entries] : json.items()) EXPECT_TRUE(entries.empty()) << table;
  ASSERT_EQ(Run({"set", file, "int", "7", "5"}).code, kExitOk);
  EXPECT_EQ(Read(), OneIntFile());

  // A FIFO would block a reader that opened it: the tool says what it is and returns.
  const std::string fifo = (dir / "fifo.bin").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  Result r = Run({"dump", fifo});
  EXPECT_EQ(r.code, kExitDoesNotLoad);
  EXPECT_NE(r.err.find("is a FIFO"), std::string::npos) << r.err;
}

// The lines a user types, run as processes: what a shell sees.
TEST_F(SavableToolTest, AsAProcess) {
  auto shell = [&](const std::string& args) {
    const std::string command = std::string("'") + SAVABLE_EXECUTABLE + "' " + args + " > '" + (dir / "out.txt").string() +
                                "' 2> '" + (dir / "err.txt").string() + "'";
    const int status = std::system(command.c_str());
    // system returns a wait status, not an exit code. A process ended by a signal gives -1, which
    // no check below expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  const std::string q = "'" + file + "'";
  // The redirections appended by the lambda apply to the second command only, and && gives 0 only
  // if both succeed.
  EXPECT_EQ(shell("new " + q + " && '" + SAVABLE_EXECUTABLE + "' set " + q + " int 7 5"), 0);
  EXPECT_EQ(Read(), OneIntFile());
  EXPECT_EQ(shell("dump " + q), 0);
  std::ifstream out(dir / "out.txt");
  auto json = nlohmann::json::parse(out);
  EXPECT_EQ(json["int"][0]["id"], 7);
  EXPECT_EQ(json["int"][0]["value"], 5);
  Write(BadFile());
  // The plain 2 is what a script would test for; in-process, the same refusal is kExitDoesNotLoad.
  EXPECT_EQ(shell("set " + q + " int 7 6"), 2);
  EXPECT_EQ(Read(), BadFile());
}
