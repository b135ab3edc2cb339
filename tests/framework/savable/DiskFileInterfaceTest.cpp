// The file system behind the store, and a store on a real file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

#include "framework/savable/DiskFileInterface.h"
#include "framework/savable/SavableAPI.h"
#include "tests/framework/savable/SavableTestSupport.h"

using namespace Template;
using namespace savabletest;
namespace fs = std::filesystem;

namespace {

class DiskFileInterfaceTest : public ::testing::Test {
 protected:
  DiskFileInterfaceTest() {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("mergefront-savable-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(dir);
  }
  ~DiskFileInterfaceTest() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir;
  DiskFileInterface disk;
};

}  // namespace

TEST_F(DiskFileInterfaceTest, MissingFileReadsAsNoBytes) {
  EXPECT_TRUE(disk.ReadBytes((dir / "none.bin").string()).empty());
}

TEST_F(DiskFileInterfaceTest, WriteCreatesFoldersAndReplacesTheWholeContent) {
  const std::string path = (dir / "sub" / "save.bin").string();
  const Bytes big(5000, 0xAB), small{1, 2, 3};
  disk.WriteBytes(path, big);
  EXPECT_EQ(disk.ReadBytes(path), big);
  disk.WriteBytes(path, small);
  EXPECT_EQ(disk.ReadBytes(path), small) << "nothing of the longer file is left";
  EXPECT_EQ(fs::file_size(path), 3u);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir / "sub")) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"save.bin"}) << "no temporary file left behind";
}

TEST_F(DiskFileInterfaceTest, AFailedWriteThrowsAndLeavesEverythingAsItWas) {
  const std::string path = (dir / "save.bin").string();
  disk.WriteBytes(path, Bytes{9, 9});
  // A folder cannot be made under a file.
  EXPECT_THROW(disk.WriteBytes((dir / "save.bin" / "inner").string(), Bytes{1}), std::runtime_error);
  // The rename over a folder with something in it fails after the temporary file was written.
  fs::create_directories(dir / "taken" / "x");
  EXPECT_THROW(disk.WriteBytes((dir / "taken").string(), Bytes{1}), std::runtime_error);
  EXPECT_EQ(disk.ReadBytes(path), (Bytes{9, 9}));
  EXPECT_EQ(Listing(), (std::vector<std::string>{"save.bin", "taken"})) << "the temporary file is gone";
}

TEST_F(DiskFileInterfaceTest, AFolderIsNotASaveFile) {
  EXPECT_THROW(disk.ReadBytes(dir.string()), std::runtime_error);
}

TEST_F(DiskFileInterfaceTest, AStoreOnDiskComesBackAfterAReopen) {
  const SavableContext context{(dir / "save.bin").string()};
  {
    SavableAPI store(context, std::make_shared<DiskFileInterface>());
    EXPECT_FALSE(fs::exists(context.SourceFilePath));
    store.SaveString(4, "four");
    store.SaveVector3(4, {4, 4, 4});
    ASSERT_TRUE(store.WaitUntilSaved(std::chrono::seconds(20)));
  }
  EXPECT_EQ(fs::file_size(context.SourceFilePath), 256u);
  SavableAPI store(context, std::make_shared<DiskFileInterface>());
  EXPECT_EQ(store.GetString(4, ""), "four");
  EXPECT_EQ(store.GetVector(4).z, 4.0f);
  EXPECT_EQ(Listing(), std::vector<std::string>{"save.bin"});
}
