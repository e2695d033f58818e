// The results file: written whole and renamed into place, or not at all.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "report/results_file.h"

namespace {

class ResultsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/results-file-test-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    directory_ = name;
    path_ = directory_ + "/results.json";
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  std::string read(const std::string& path) const {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
  }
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
    file.discard();
  }
  EXPECT_EQ(read(path_), "old");
  EXPECT_EQ(files(), 1u);
}

TEST_F(ResultsFileTest, AMissingDirectoryFailsAtOpen) {
  ResultsFile file(directory_ + "/missing/results.json");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(file.open());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("No such file or directory"), std::string::npos);
}

}  // namespace
