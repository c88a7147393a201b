// Reading the level folder: level N stays level N even when a file around it is missing,
// doubled or broken, so the game can leave just that level empty.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <variant>

#include "content/level_format/level_files.h"
#include "content/level_format/level_parser.h"

namespace {

namespace fs = std::filesystem;

std::string levelText(int number) {
  return "name: Level " + std::to_string(number) + "\nnumber: " + std::to_string(number) +
         "\ngrid:\n#####\n#S.G#\n#####\n";
}

// Gives each test a new, empty folder and removes it afterwards, so no test sees another's files.
class LevelFolder : public testing::Test {
 protected:
  void SetUp() override {
    // The random suffix keeps test processes running at the same time out of each other's folders.
    std::random_device seed;
    folder_ = fs::temp_directory_path() / ("karvelo-levels-" + std::to_string(seed()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    // The overload with an error code does not throw, so a failed clean-up cannot turn a passed
    // test into a failed one.
    fs::remove_all(folder_, ignored);
  }
  void write(const std::string& name, const std::string& text) {
    // The unnamed stream is closed at the end of this statement, so the text is on file before the
    // loader reads it. Binary mode keeps newlines as single bytes, which the size test counts on.
    std::ofstream(folder_ / name, std::ios::binary) << text;
  }
  // Null means that the level was read. Otherwise the result points into `parsed`, which has to
  // stay alive while it is used.
  static const content::ParseError* errorOf(const content::LevelParse& parsed) {
    return std::get_if<content::ParseError>(&parsed);
  }
  fs::path folder_;
};

// The files are written out of order, so the order found below must come from their numbers.
TEST_F(LevelFolder, LevelsComeInNumberOrderAndOtherFilesAreIgnored) {
  write("level_02.txt", levelText(2));
  write("level_00.txt", levelText(0));
  write("level_01.txt", levelText(1));
  write("README.md", "not a level");
  write("level_01.txt.bak", "not a level either");
  const content::LevelDirectory loaded = content::loadLevelDirectory(folder_);
  EXPECT_TRUE(loaded.problems.empty());
  ASSERT_EQ(loaded.levels.size(), 3u);
  for (int number = 0; number < 3; ++number) {
    const auto* level = std::get_if<content::LevelData>(&loaded.levels[static_cast<std::size_t>(number)]);
    ASSERT_NE(level, nullptr) << number;
    EXPECT_EQ(level->number, number);
    EXPECT_EQ(fs::path(level->fileName).filename(), fs::path(folder_ / ("level_0" + std::to_string(number) + ".txt")).filename());
  }
}

TEST_F(LevelFolder, FaultyLevelsKeepTheirPlace) {
  write("level_00.txt", levelText(0));
  write("level_01.txt", "name: Broken\nnumber: 1\ngrid:\n#####\n#S?G#\n");  // bad symbol
  // level 2 missing
  write("level_03.txt", levelText(4));  // header says another level
  write("level_04.txt", levelText(4));
  write("level_4.txt", levelText(4));   // the same level twice
  write("level_5.txt", levelText(5));   // one digit is fine
  const content::LevelDirectory loaded = content::loadLevelDirectory(folder_);
  // Slots 0 to 5: the index is the level number. The missing level 2 has a slot of its own, and
  // the two files for level 4 share one.
  ASSERT_EQ(loaded.levels.size(), 6u);
  EXPECT_EQ(errorOf(loaded.levels[0]), nullptr);
  const content::ParseError* broken = errorOf(loaded.levels[1]);
  ASSERT_NE(broken, nullptr);
  EXPECT_EQ(content::describe(*broken), (folder_ / "level_01.txt").string() + ":5:3: unknown symbol '?'");
  const content::ParseError* missing = errorOf(loaded.levels[2]);
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(content::describe(*missing), (folder_ / "level_02.txt").string() + ": missing level file");
  const content::ParseError* mismatch = errorOf(loaded.levels[3]);
  ASSERT_NE(mismatch, nullptr);
  EXPECT_EQ(mismatch->line, 2);
  EXPECT_EQ(mismatch->message, "level number 4 does not match the file name, which says 3");
  // Two files for one number make the slot an error. Neither is picked, although each would be
  // fine alone.
  const content::ParseError* doubled = errorOf(loaded.levels[4]);
  ASSERT_NE(doubled, nullptr);
  EXPECT_EQ(doubled->message, "a second file for level 4 besides level_04.txt");
  EXPECT_EQ(errorOf(loaded.levels[5]), nullptr);
}

TEST_F(LevelFolder, FolderProblemsAreReportedNotThrown) {
  // The content is a proper level 0, so only the number in the name can be the reason for leaving
  // it out. With no slot to put it in, the fault goes to the folder's problems.
  write("level_1000.txt", levelText(0));
  const content::LevelDirectory loaded = content::loadLevelDirectory(folder_);
  EXPECT_TRUE(loaded.levels.empty());
  ASSERT_EQ(loaded.problems.size(), 1u);
  EXPECT_EQ(loaded.problems[0].message, "level numbers run from 0 to 999; file left out");

  const content::LevelDirectory none = content::loadLevelDirectory(folder_ / "no-such-folder");
  EXPECT_TRUE(none.levels.empty());
  ASSERT_EQ(none.problems.size(), 1u);
  EXPECT_EQ(none.problems[0].line, 0);
}

TEST_F(LevelFolder, FilesThatCannotBeLevels) {
  const content::LevelParse absent = content::loadLevelFile(folder_ / "level_07.txt");
  ASSERT_NE(errorOf(absent), nullptr);
  EXPECT_EQ(errorOf(absent)->message, "cannot open the file");

  // The text is a valid level and the added newlines alone reach the limit, so the file is over it
  // by the length of the text and size is the only thing wrong.
  write("level_08.txt", levelText(8) + std::string(content::kMaxLevelFileBytes, '\n'));
  const content::LevelParse huge = content::loadLevelFile(folder_ / "level_08.txt");
  ASSERT_NE(errorOf(huge), nullptr);
  EXPECT_EQ(errorOf(huge)->line, 0);
  EXPECT_EQ(errorOf(huge)->message, "file larger than 262144 bytes");

  fs::create_directories(folder_ / "level_09.txt");
  const content::LevelParse folder = content::loadLevelFile(folder_ / "level_09.txt");
  ASSERT_NE(errorOf(folder), nullptr);
  EXPECT_EQ(errorOf(folder)->line, 0);

  // Any other name carries no number to check.
  write("draft.txt", levelText(12));
  const content::LevelParse draft = content::loadLevelFile(folder_ / "draft.txt");
  // The text says level 12 and the name says nothing, so there is no mismatch to report.
  EXPECT_EQ(errorOf(draft), nullptr);
}

// What the game, the checker and the bot read when a level's name stands for something else:
// that level alone is refused, at once (a FIFO used to hang all three), and its neighbours
// keep their numbers.
TEST_F(LevelFolder, StrayFileInALevelsPlaceIsRefusedAtOnce) {
  // `make` puts the odd thing at the path it is given, and `message` is the exact refusal expected
  // for it.
  struct Stray {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* message;
  };
  const Stray strays[] = {
      {"a directory", [](const fs::path& p) { fs::create_directories(p); }, "not a level file: it is a directory"},
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a level file: it is a FIFO"},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "not a level file: it is a character device"},
      {"a huge file", [](const fs::path& p) {
         std::ofstream(p, std::ios::binary) << "x";
         // Growing the one-byte file by resizing writes no data, so on file systems with sparse
         // files it takes hardly any space. The shift is done in uintmax_t because 3 << 30 does
         // not fit a 32-bit int.
         fs::resize_file(p, std::uintmax_t{3} << 30);
       }, "file larger than 262144 bytes"},
  };
  write("level_00.txt", levelText(0));
  write("level_02.txt", levelText(2));
  for (const Stray& stray : strays) {
    SCOPED_TRACE(stray.what);
    const fs::path place = folder_ / "level_01.txt";
    // Clears what the previous case left, a directory included. For the link it removes the link
    // and not the device; in the first round there is nothing to remove.
    fs::remove_all(place);
    stray.make(place);
    // Nobody writes to the FIFO, so a loader that opened it and waited would hang the test here
    // instead of failing it.
    const content::LevelDirectory loaded = content::loadLevelDirectory(folder_);
    ASSERT_EQ(loaded.levels.size(), 3u);
    EXPECT_EQ(errorOf(loaded.levels[0]), nullptr);
    EXPECT_EQ(errorOf(loaded.levels[2]), nullptr);
    const content::ParseError* refused = errorOf(loaded.levels[1]);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->line, 0);
    EXPECT_EQ(refused->message, stray.message);
  }
}

TEST(LevelFileNames, NumberFromTheName) {
  EXPECT_EQ(content::levelNumberOfFileName("level_00.txt"), 0);
  EXPECT_EQ(content::levelNumberOfFileName("level_49.txt"), 49);
  EXPECT_EQ(content::levelNumberOfFileName("level_7.txt"), 7);
  EXPECT_EQ(content::levelNumberOfFileName("level_999.txt"), 999);
  // Each name breaks one rule: four digits, no digit, a letter after the digit, a capital, a
  // further ending, a sign.
  for (const char* name : {"level_1000.txt", "level_.txt", "level_1a.txt", "Level_01.txt", "level_01.txt.bak", "level_-1.txt"}) {
    EXPECT_FALSE(content::levelNumberOfFileName(name).has_value()) << name;
  }
}

}  // namespace
