// Stored integer preferences in the data folder.
#include "engine/core/prefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/files.h"
#include "engine/core/log.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = dataFolder();
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/prefs-test-XXXXXX";
    folder_ = ::mkdtemp(pattern);
    setDataFolder(folder_);
    prefs::reload();
  }
  void TearDown() override {
    setDataFolder(previous_);
    prefs::reload();
    fs::remove_all(folder_);
  }
  fs::path file() const { return folder_ / "prefs.json"; }

  fs::path previous_;
  fs::path folder_;
};

TEST_F(PrefsTest, MissingKeyGivesTheFallback) {
  EXPECT_EQ(prefs::getInt("Language", -1), -1);
  EXPECT_FALSE(prefs::hasKey("Language"));
  EXPECT_FALSE(fs::exists(file()));
}

TEST_F(PrefsTest, ValuesReachTheFileOnlyThroughSave) {
  prefs::setInt("Language", 2);
  prefs::setInt("isRLock", 1);
  EXPECT_EQ(prefs::getInt("Language", 0), 2);
  prefs::reload();  // unsaved: gone
  EXPECT_FALSE(prefs::hasKey("Language"));

  prefs::setInt("Language", 2);
  prefs::setInt("isRLock", 1);
  ASSERT_TRUE(prefs::save());
  EXPECT_EQ(readFileText(file()), R"({"Language":2,"isRLock":1})");
  prefs::reload();
  EXPECT_EQ(prefs::getInt("Language", 0), 2);
  EXPECT_EQ(prefs::getInt("isRLock", 0), 1);
}

TEST_F(PrefsTest, DeleteKeyRemovesItFromTheFile) {
  prefs::setInt("a", 1);
  prefs::setInt("b", -5);
  prefs::deleteKey("a");
  prefs::deleteKey("never-there");
  ASSERT_TRUE(prefs::save());
  prefs::reload();
  EXPECT_FALSE(prefs::hasKey("a"));
  EXPECT_EQ(prefs::getInt("b", 0), -5);
}

TEST_F(PrefsTest, CorruptFileStartsEmptyAndIsKept) {
  const std::string deep = "{\"Language\":" + std::string(100'000, '[') + std::string(100'000, ']') + "}";
  for (const std::string& text : {std::string("{\"Language\":"), std::string("[1,2]"), std::string("\xff\xfe"),
                                  std::string(), deep}) {
    ASSERT_TRUE(writeFileAtomic(file(), text));
    prefs::reload();
    // The capture starts after reload and still has to see the message, so the file is parsed at
    // the first lookup, not by reload itself.
    LogCapture log;
    EXPECT_FALSE(prefs::hasKey("Language")) << text.substr(0, 20);
    EXPECT_TRUE(log.contains("not a preferences file")) << text.substr(0, 20);
    fs::remove(file());
  }
  // Each bad file got its own copy; none was overwritten.
  EXPECT_EQ(readFileText(folder_ / "prefs.json.corrupt-1"), "{\"Language\":");
  EXPECT_EQ(readFileText(folder_ / "prefs.json.corrupt-2"), "[1,2]");
  // The number follows the order of the bad files, so the fourth text in the list above gives
  // corrupt-4.
  EXPECT_TRUE(fs::exists(folder_ / "prefs.json.corrupt-4"));
  EXPECT_EQ(readFileText(folder_ / "prefs.json.corrupt-5"), deep);
}

TEST_F(PrefsTest, MembersThatAreNotWholeNumbersAreSkipped) {
  // The last value is whole but does not fit a 32-bit int, whose largest value is 2147483647, so
  // it is skipped like the string and the fraction.
  ASSERT_TRUE(writeFileAtomic(file(), std::string(R"({"Language":1,"x":"2","y":1.5,"z":99999999999})")));
  LogCapture log;
  EXPECT_EQ(prefs::getInt("Language", 0), 1);
  EXPECT_FALSE(prefs::hasKey("x"));
  EXPECT_FALSE(prefs::hasKey("y"));
  EXPECT_FALSE(prefs::hasKey("z"));
  EXPECT_EQ(log.count("not a whole number"), 3);
}

TEST_F(PrefsTest, FailedSaveKeepsTheOldFile) {
  prefs::setInt("Language", 1);
  ASSERT_TRUE(prefs::save());
  // A full disk makes the write fail before the rename, as a crash mid-write
  // would.
  failWritesAfter(3);
  prefs::setInt("Language", 2);
  LogCapture log;
  EXPECT_FALSE(prefs::save());
  failWritesAfter(std::nullopt);
  EXPECT_EQ(readFileText(file()), R"({"Language":1})");
  // Only prefs.json is left in the folder: the failed save leaves no half-written temporary file
  // behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

}  // namespace
