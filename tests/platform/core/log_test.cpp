// The engine log's file in the data directory: what it may open and who may read it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/log.h"
#include "support/scratch_dir.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LogFileTest, APlantedSymlinkIsRefusedAndItsTargetLeftAlone) {
  testing_support::ScratchDir scratch("zumbly-log");
  const fs::path target = scratch / "precious.txt";
  { std::ofstream(target) << "someone else's file\n"; }
  fs::create_symlink(target, scratch / "zumbly.log");

  platform::Log log;
  log.SetEcho(false);
  std::string error;
  EXPECT_FALSE(log.SetFile((scratch / "zumbly.log").string(), &error));
  log.Info("a line that must go nowhere but the ring");
  EXPECT_EQ(ReadAll(target), "someone else's file\n");
  EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
}

TEST(LogFileTest, TheFileStartsEmptyEachRunAndOnlyItsOwnerMayReadIt) {
  testing_support::ScratchDir scratch("zumbly-log");
  const fs::path file = scratch / "zumbly.log";
  { std::ofstream(file) << "the last run's lines\n"; }
  fs::permissions(file, fs::perms(0644));
  const fs::path fresh = scratch / "fresh.log";

  platform::Log log;
  log.SetEcho(false);
  const mode_t oldMask = ::umask(022);
  const bool freshOpened = log.SetFile(fresh.string());
  ::umask(oldMask);
  ASSERT_TRUE(freshOpened);
  log.Warning("first");
  ASSERT_TRUE(log.SetFile(file.string()));
  log.Info("second");
  log.SetFile("");

  EXPECT_EQ(ReadAll(fresh), "warning: first\n");
  EXPECT_EQ(ReadAll(file), "second\n");
  struct stat info {};
  ASSERT_EQ(::stat(fresh.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u) << "an existing file keeps its mode";
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
