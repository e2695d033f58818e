// The results file: written whole and renamed into place, or not at all.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "results/results_file.h"

namespace {

// Runs the results file's life cycle in a fresh directory for each test: open() puts a temporary
// file beside the target, then commit() replaces the target with the given text, or discard()
// drops the temporary file. Failures come back as false with a message on stderr, which the tests
// capture. Counting the directory's entries after each outcome shows whether a temporary file was
// left behind.
class ResultsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp() writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/results-file-test-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    directory_ = name;
    path_ = directory_ + "/results.json";
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  // A file that cannot be opened reads as an empty string, the same as an empty file.
  std::string read(const std::string& path) const {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Counts subdirectories as well as files, but not what lies inside them.
  std::size_t files() const {
    const std::filesystem::directory_iterator all(directory_);
    return static_cast<std::size_t>(std::distance(std::filesystem::begin(all), std::filesystem::end(all)));
  }

  std::string directory_, path_;
};

TEST_F(ResultsFileTest, WrittenWholeAndRenamedIntoPlace) {
  {
    std::ofstream old(path_);
    old << "old";
  }
  // A mode unlike the 0644 that a umask of 022 commonly gives, so that carrying it over can be
  // told from creating a new file.
  chmod(path_.c_str(), 0600);
  ResultsFile file(path_);
  ASSERT_TRUE(file.open());
  EXPECT_EQ(files(), 2u) << "the temporary file beside the old one";
  EXPECT_EQ(read(path_), "old");
  ASSERT_TRUE(file.commit("{}\n"));
  EXPECT_EQ(read(path_), "{}\n");
  struct stat written {};
  stat(path_.c_str(), &written);
  EXPECT_EQ(written.st_mode & 0777, 0600u) << "the old file's mode";
  EXPECT_EQ(files(), 1u);
}

TEST_F(ResultsFileTest, DiscardedKeepsTheOldFile) {
  {
    std::ofstream old(path_);
    old << "old";
  }
  {
    ResultsFile file(path_);
    ASSERT_TRUE(file.open());
    // The scope ends right after this, so the checks below also cover what the destructor does.
    file.discard();
  }
  EXPECT_EQ(read(path_), "old");
  EXPECT_EQ(files(), 1u);
}

TEST_F(ResultsFileTest, AMissingDirectoryFailsAtOpen) {
  ResultsFile file(directory_ + "/missing/results.json");
  // Capture has to start before the call and be ended by GetCapturedStderr() before another one
  // can start.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(file.open());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("No such file or directory"), std::string::npos);
}

TEST_F(ResultsFileTest, AFolderMovedDuringTheRunStillReceivesTheFile) {
  ResultsFile file(path_);
  ASSERT_TRUE(file.open());
  const std::string moved = directory_ + "-moved";
  ASSERT_EQ(rename(directory_.c_str(), moved.c_str()), 0);
  // A new directory now holds the old name, so a commit that looked the path up again would land
  // here and not in the moved one.
  ASSERT_EQ(mkdir(directory_.c_str(), 0700), 0);
  const bool committed = file.commit("{}\n");
  const std::string received = read(moved + "/results.json");
  // TearDown() knows only directory_, so the moved one is removed here, after its content has been
  // read.
  std::filesystem::remove_all(moved);
  EXPECT_TRUE(committed);
  EXPECT_EQ(received, "{}\n");
  EXPECT_EQ(files(), 0u) << "nothing in the folder that took its place";
}

TEST_F(ResultsFileTest, ResultsWhoseRenameFailsAreKeptUnderAVisibleName) {
  ResultsFile file(path_);
  ASSERT_TRUE(file.open());
  ASSERT_EQ(mkdir(path_.c_str(), 0700), 0);  // what the rename cannot replace
  // The entry inside makes the directory non-empty, so rmdir() could not clear the way either.
  ASSERT_EQ(mkdir((path_ + "/x").c_str(), 0700), 0);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(file.commit("{}\n"));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("they are kept whole in " + path_ + ".kept\n"), std::string::npos) << said;
  EXPECT_EQ(read(path_ + ".kept"), "{}\n");
  EXPECT_EQ(files(), 2u) << "the target and the kept results, no temporary file";
}

TEST_F(ResultsFileTest, WhereNoVisibleNameIsFreeTheResultsStayUnderTheTemporaryOneAndAreNotTakenOver) {
  ResultsFile first(path_);
  ASSERT_TRUE(first.open());
  // Right after open() the temporary file is the only entry, so the first one listed gives its
  // name. This has to come before the directories and files below are made.
  const std::string partial = std::filesystem::directory_iterator(directory_)->path().string();
  ASSERT_EQ(mkdir(path_.c_str(), 0700), 0);
  ASSERT_EQ(mkdir((path_ + "/x").c_str(), 0700), 0);
  for (const char* taken : {".kept", ".kept-2", ".kept-3", ".kept-4", ".kept-5", ".kept-6", ".kept-7", ".kept-8",
                            ".kept-9"}) {
    std::ofstream(path_ + taken) << "earlier";
  }
  testing::internal::CaptureStderr();
  EXPECT_FALSE(first.commit("{}\n"));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("they are kept whole in " + partial + "\n"), std::string::npos) << said;
  EXPECT_EQ(read(partial), "{}\n");
  struct stat kept {};
  stat(partial.c_str(), &kept);
  EXPECT_EQ(kept.st_mode & 0777, 0400u);
  // With the target free again, the refusal below can only come from the results left under the
  // temporary name.
  std::filesystem::remove_all(path_);  // what was in the way
  ResultsFile file(path_);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(file.open());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("holds the complete results of an earlier run"),
            std::string::npos);
  EXPECT_EQ(read(partial), "{}\n");
}

TEST_F(ResultsFileTest, TooLittleFreeSpaceIsSaidBeforeTheRun) {
  ResultsFile file(path_);
  ASSERT_TRUE(file.open());
  testing::internal::CaptureStderr();
  // 2^62 bytes are 4 EiB, far more than an ordinary file system has free.
  EXPECT_FALSE(file.room_for(std::size_t{1} << 62));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("KiB free, less than the"), std::string::npos);
  // The refusal itself removes the temporary file; discard() was not called.
  EXPECT_EQ(files(), 0u);
}

}  // namespace
