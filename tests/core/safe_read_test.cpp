// Reading a whole small file: the bytes exactly as on disk, whatever the size the file claims,
// and never past the limit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/safe_read.h"

namespace {

namespace fs = std::filesystem;

class SafeRead : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("karvelo-safe-read-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path write(const std::string& name, const std::string& bytes) {
    const fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  fs::path dir_;
};

TEST_F(SafeRead, ReadsFilesOfEverySizeUpToTheLimitWhole) {
  // empty, around the probe's size, and at the limit itself
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4095}, std::size_t{4096}, std::size_t{4097},
                           std::size_t{10000}}) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 26);
    const fs::path p = write("f" + std::to_string(size), bytes);
    std::string why;
    engine::ReadRefusal refusal = engine::ReadRefusal::CannotRead;
    const auto read = engine::readSmallFile(p, 10000, why, &refusal);
    ASSERT_TRUE(read) << size << ": " << why;
    EXPECT_EQ(*read, bytes) << size;
    EXPECT_EQ(refusal, engine::ReadRefusal::None);
  }
  std::string why;
  engine::ReadRefusal refusal = engine::ReadRefusal::None;
  EXPECT_FALSE(engine::readSmallFile(write("over", std::string(10001, 'x')), 10000, why, &refusal));
  EXPECT_EQ(refusal, engine::ReadRefusal::TooBig);
  EXPECT_EQ(why, "holds 10001 bytes, more than the 10000 expected");
}

// A file whose size says nothing of its contents (as the kernel's files under /proc) is read on
// to its end, and refused once it passes the limit.
TEST_F(SafeRead, AFileLongerThanItsSizeSaysIsReadToItsEndWithinTheLimit) {
  const fs::path status = "/proc/self/status";
  if (!fs::exists(status) || fs::file_size(status) != 0) GTEST_SKIP() << "no /proc here";
  std::string why;
  const auto read = engine::readSmallFile(status, 1 << 20, why);
  ASSERT_TRUE(read) << why;
  EXPECT_NE(read->find("Name:"), std::string::npos);
  EXPECT_GT(read->size(), 100u);

  engine::ReadRefusal refusal = engine::ReadRefusal::None;
  EXPECT_FALSE(engine::readSmallFile(status, 20, why, &refusal));
  EXPECT_EQ(refusal, engine::ReadRefusal::TooBig);
  EXPECT_EQ(why, "grew past the 20 bytes expected while it was read");
}

}  // namespace
