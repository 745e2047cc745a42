// Whole-file reads and writes against what a player's disk may hold: things
// that are not files, files too large, a full disk, two processes at once.
#include "engine/core/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Gives each test a fresh folder of its own, so names() can compare the complete folder contents
// and notice stray temporary files or copies.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/files-test-XXXXXX";
    folder_ = ::mkdtemp(pattern);
  }
  void TearDown() override {
    // The write limit lives outside the fixture, and a failed ASSERT can leave a test while it is
    // still set. Lifting it here keeps it from reaching the next test.
    failWritesAfter(std::nullopt);
    fs::remove_all(folder_);
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(folder_)) out.push_back(entry.path().filename().string());
    // A directory iterator promises no order, so the names are sorted before tests compare them
    // with a fixed list.
    std::sort(out.begin(), out.end());
    return out;
  }
  // Bytes run 3, 10, 17 and so on modulo 256; as 7 is odd, they repeat only after 256 bytes, which
  // makes most shifted blocks show. A shorter pattern is the start of a longer one, so
  // pattern(28'400) and pattern(30'000) differ in length alone.
  static Bytes pattern(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return bytes;
  }

  fs::path folder_;
};

TEST_F(FilesTest, OnlyRegularFilesAreRead) {
  const fs::path fifo = folder_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(folder_ / "dir");
  struct Case {
    fs::path path;
    ReadFailure expected;
  };
  const std::vector<Case> cases = {
      {fifo, ReadFailure::NotRegularFile},  // would block a plain open for ever
      {folder_ / "dir", ReadFailure::NotRegularFile},
      {"/dev/zero", ReadFailure::NotRegularFile},  // would never end
      {folder_ / "missing", ReadFailure::Missing},
      {folder_ / "missing" / "below", ReadFailure::Missing},
  };
  for (const auto& c : cases) {
    // Starts at a value no case expects, so a read that fails without setting the reason is
    // caught.
    ReadFailure failure = ReadFailure::Failed;
    EXPECT_FALSE(readFileBytes(c.path, kNoSizeLimit, &failure)) << c.path;
    EXPECT_EQ(failure, c.expected) << c.path;
    EXPECT_FALSE(keepCorruptCopy(c.path)) << c.path;
  }
  EXPECT_EQ(names(), (std::vector<std::string>{"dir", "fifo"}));  // nothing copied, nothing left behind
}

TEST_F(FilesTest, FilesOverTheLimitAreRefusedBeforeReading) {
  const fs::path file = folder_ / "f";
  ASSERT_TRUE(writeFileAtomic(file, pattern(1000)));
  ReadFailure failure = ReadFailure::Failed;
  // The limit is inclusive: 1000 bytes are refused at 999 and read at 1000.
  EXPECT_FALSE(readFileBytes(file, 999, &failure));
  EXPECT_EQ(failure, ReadFailure::TooLarge);
  EXPECT_EQ(readFileBytes(file, 1000), pattern(1000));
  EXPECT_EQ(readFileBytes(file), pattern(1000));
}

TEST_F(FilesTest, FailedWritesLeaveNothingBehind) {
  const fs::path file = folder_ / "save";
  const Bytes old = pattern(28'400);
  ASSERT_TRUE(writeFileAtomic(file, old));
  // A full disk at the start, inside the first buffer, and deep into the file.
  for (std::size_t budget : {std::size_t{0}, std::size_t{5}, std::size_t{12'288}}) {
    // The budget is the number of bytes that may still be written before the simulated disk is
    // full. All three are below the 30'000 bytes of the new content, so the write has to fail and
    // the old file has to stay whole.
    failWritesAfter(budget);
    std::string error;
    EXPECT_FALSE(writeFileAtomic(file, pattern(30'000), &error)) << budget;
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
    // Retries of the copy-aside add no empty or torn copies.
    LogCapture log;
    // The copy needs 28'400 bytes, more than even the largest budget of 12'288, so it fails as
    // well.
    EXPECT_FALSE(keepCorruptCopy(file)) << budget;
    EXPECT_FALSE(keepCorruptCopy(file)) << budget;
    EXPECT_TRUE(log.contains("cannot keep a copy of " + file.string()));
    failWritesAfter(std::nullopt);
    EXPECT_EQ(readFileBytes(file), old) << budget;
    EXPECT_EQ(names(), std::vector<std::string>{"save"}) << budget;
  }
  // Six copies have failed by now, two for each budget, yet this one is still number 1: a failed
  // attempt uses up no number.
  const auto copy = keepCorruptCopy(file);
  ASSERT_TRUE(copy);
  EXPECT_EQ(*copy, folder_ / "save.corrupt-1");
  EXPECT_EQ(readFileBytes(*copy), old);
}

TEST_F(FilesTest, CopiesNeverReplaceEarlierOnes) {
  const fs::path file = folder_ / "save";
  ASSERT_TRUE(writeFileAtomic(file, std::string("first")));
  ASSERT_EQ(keepCorruptCopy(file), folder_ / "save.corrupt-1");
  ASSERT_TRUE(writeFileAtomic(file, std::string("second")));
  // The number goes up because save.corrupt-1 is taken. The source stays in place after a copy,
  // which is why "save" is still among the names below.
  ASSERT_EQ(keepCorruptCopy(file), folder_ / "save.corrupt-2");
  EXPECT_EQ(readFileText(folder_ / "save.corrupt-1"), "first");
  EXPECT_EQ(readFileText(folder_ / "save.corrupt-2"), "second");
  EXPECT_EQ(names(), (std::vector<std::string>{"save", "save.corrupt-1", "save.corrupt-2"}));
}

// What a save killed before its rename leaves is removed; a write still going
// on in a live process, and every other name, stay.
TEST_F(FilesTest, OnlyTemporaryFilesOfProcessesThatAreGoneAreRemoved) {
  // A child that exits at once and is waited for yields a process id that was real and is now
  // gone. Without waitpid it would remain as a zombie, and its id would still count as existing.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // _exit skips the exit handlers and stream flushing that the child inherited from the test
  // program.
  if (child == 0) _exit(0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  const std::string gone = std::to_string(child);
  const std::string alive = std::to_string(::getpid());
  const std::vector<std::string> removed = {"save.tmp-" + gone + "-1", "save.tmp-" + gone + "-17"};
  const std::vector<std::string> kept = {
      "save",
      "save.tmp-" + alive + "-2",  // this process: its write may be going on
      "save.tmp-1-3",              // init, always running
      "other.tmp-" + gone + "-1",  // another file's
      "save.tmp-" + gone,          // not a name the writes give
      "save.tmp-" + gone + "-",
      "save.tmp-" + gone + "-4x",
      "save.tmp-x-1",
      "save.tmp--5-1",
      "save.corrupt-1",
  };
  for (const std::string& name : removed) ASSERT_TRUE(writeFileAtomic(folder_ / name, std::string("cut")));
  for (const std::string& name : kept) ASSERT_TRUE(writeFileAtomic(folder_ / name, std::string("kept")));
  // Its name fits the pattern of a dead process exactly, so only its being a directory saves it.
  fs::create_directory(folder_ / ("save.tmp-" + gone + "-9"));  // not a file

  LogCapture log;
  // The result counts removed files: the two in `removed`, and not the directory.
  EXPECT_EQ(removeInterruptedWrites(folder_ / "save"), 2);
  std::vector<std::string> expected = kept;
  expected.push_back("save.tmp-" + gone + "-9");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names(), expected);
  for (const std::string& name : removed)
    EXPECT_TRUE(log.contains("file: removed " + (folder_ / name).string() + ", left by a save that was cut short (process " +
                             gone + " is gone)"))
        << name;
  // A folder that does not exist means nothing to clean up and gives 0.
  EXPECT_EQ(removeInterruptedWrites(folder_ / "missing-folder" / "save"), 0);
}

TEST_F(FilesTest, TwoProcessesSavingTheSameFileBothSucceed) {
  const fs::path file = folder_ / "save";
  // The texts differ in both letter and length, so a file mixed from two writes, or cut short,
  // equals neither.
  const std::string parentText(5000, 'p');
  const std::string childText(7000, 'c');
  constexpr int kWrites = 200;
  auto writeMany = [&](const std::string& text) {
    int written = 0;
    for (int i = 0; i < kWrites; ++i) written += writeFileAtomic(file, text) ? 1 : 0;
    return written;
  };
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // A failed EXPECT in the child would not reach the parent's test result, so the child reports
  // through its exit status: 0 when all its writes succeeded.
  if (child == 0) _exit(writeMany(childText) == kWrites ? 0 : 1);
  EXPECT_EQ(writeMany(parentText), kWrites);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // An exit status exists only if the child exited by itself; one ended by a signal has to be
  // ruled out before WEXITSTATUS is read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a write of the other process failed";
  // The last rename wins whole; no temporary file is left.
  const auto text = readFileText(file);
  EXPECT_TRUE(text == parentText || text == childText);
  EXPECT_EQ(names(), std::vector<std::string>{"save"});
}

}  // namespace
