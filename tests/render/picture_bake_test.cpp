// The UI pictures as the build paints them for the browser: read back, they are the very
// atlas a start would paint; a file that is damaged, of another layout or not a file at all is
// passed over, and the start paints them itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "bake_damage.h"
#include "engine/render/bake_file.h"
#include "engine/render/icon_pictures.h"
#include "temp_folder.h"

namespace engine::render {
namespace {

namespace fs = std::filesystem;

// Paints one atlas for the whole suite, keeps it in a temporary folder and reads it back through
// readPictures, which yields either an atlas or nothing. The fixture's read() gathers the log
// lines, and with them the tests tell a silent refusal from a reported one. Damaged files come
// from the good file's bytes, changed in memory and written over it. The last test goes a layer
// lower and drives BakeWriter and BakeReader with chosen bytes.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// The stream is a temporary that closes at the end of the statement, so the bytes are written out
// before the next read. Truncating matters for damages that shorten the file, as the old tail
// would otherwise remain.
void writeAll(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes; }

class PictureBake : public ::testing::Test {
 protected:
  // The tests share this one atlas and have to leave it unchanged. Its cell size of 32 is also the
  // default of read() and the size passed to keepPictures.
  static void SetUpTestSuite() { painted_ = new PictureAtlas(paintPictures(32)); }
  static void TearDownTestSuite() { delete painted_; }
  std::optional<PictureAtlas> read(const fs::path& file, int cell = 32) {
    return readPictures(
        file.string(), [this](const std::string& l) { log_.push_back(l); }, cell);
  }

  testsupport::TempFolder dir_{"karvelo-picture-bake"};
  std::vector<std::string> log_;
  static inline PictureAtlas* painted_ = nullptr;
};

TEST_F(PictureBake, ReadBackItIsThePaintedAtlas) {
  const fs::path file = dir_ / "web" / "pictures.bake";  // its folder is made too
  // An empty string means the file was kept; otherwise the result is the error text.
  ASSERT_EQ(keepPictures(*painted_, file.string(), 32), "");
  const std::optional<PictureAtlas> back = read(file);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, painted_->width);
  EXPECT_EQ(back->height, painted_->height);
  // Compared inside EXPECT_TRUE so that a failure does not print both pixel buffers.
  EXPECT_TRUE(back->rgba == painted_->rgba) << "the pixels differ";
  ASSERT_EQ(back->slots.size(), painted_->slots.size());
  for (std::size_t i = 0; i < back->slots.size(); ++i) {
    const PictureSlot& a = back->slots[i];
    const PictureSlot& b = painted_->slots[i];
    EXPECT_EQ(a.name, b.name);
    // Exact equality is meant: the coordinates have to come back as the very same floats, without
    // rounding on the way through the file.
    EXPECT_EQ(a.u0, b.u0) << a.name;
    EXPECT_EQ(a.v0, b.v0) << a.name;
    EXPECT_EQ(a.u1, b.u1) << a.name;
    EXPECT_EQ(a.v1, b.v1) << a.name;
  }
  ASSERT_NE(back->find("coin"), nullptr);
  EXPECT_TRUE(log_.empty());
}

TEST_F(PictureBake, AnythingButTheWholeBakeIsPassedOver) {
  const fs::path file = dir_ / "pictures.bake";
  ASSERT_EQ(keepPictures(*painted_, file.string(), 32), "");
  const std::string good = readAll(file);
  std::vector<BakeDamage> damages = bakeDamages();
  // Only the first four bytes change, so everything after the tag is still a good picture bake and
  // the tag alone has to cause the refusal.
  damages.push_back({"the fonts' bake's tag", [](std::string b) { return "KVFA" + b.substr(4); }});
  for (const BakeDamage& d : damages) {
    SCOPED_TRACE(d.what);
    // Each damage is applied to the untouched bytes in memory, never on top of the one before.
    writeAll(file, d.apply(good));
    EXPECT_FALSE(read(file));
  }
  // With the file whole again, the cell size asked for is the only thing left to refuse.
  writeAll(file, good);
  EXPECT_FALSE(read(file, 64)) << "a bake of other tiles is another layout";
  EXPECT_TRUE(log_.empty()) << "a stale or damaged bake is only painted afresh";
}

TEST_F(PictureBake, NoFileIsSilentAndAFolderInItsPlaceIsTold) {
  EXPECT_FALSE(read(dir_ / "none.bake"));
  EXPECT_TRUE(log_.empty());
  fs::create_directories(dir_ / "folder.bake");
  EXPECT_FALSE(read(dir_ / "folder.bake"));
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find("picture bake"), std::string::npos) << log_[0];
  EXPECT_NE(log_[0].find("is a directory"), std::string::npos) << log_[0];
}

TEST_F(PictureBake, AFileThatCannotBeKeptSaysWhere) {
  // With a plain file where the folder should be, neither making the folder nor opening the file
  // can work, even for a user allowed to write everywhere.
  writeAll(dir_ / "a file", "not a folder");
  const fs::path file = dir_ / "a file" / "pictures.bake";
  EXPECT_EQ(keepPictures(*painted_, file.string(), 32), "render: cannot keep the picture bake in " + file.string());
}

// The packing of mostly empty atlases: whatever the bytes, they come back as they went in, and
// runs that do not add up to the size asked for are refused.
TEST(BakeFile, PackedBytesComeBackAsTheyWentIn) {
  constexpr BakeKind kKind{{'T', 'E', 'S', 'T'}, 1, "test bake"};
  std::vector<unsigned char> noisy(5000);
  // A fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::uint32_t seed = 7;
  // The top four bits choose: values 0 to 8 give a zero, so about nine bytes in sixteen are zero,
  // and the others fall between 144 and 255. That makes many short runs of both kinds.
  for (unsigned char& b : noisy) b = (seed = seed * 1103515245u + 12345u) >> 28 < 9 ? 0 : static_cast<unsigned char>(seed >> 24);
  const std::vector<std::vector<unsigned char>> cases = {
      {},
      std::vector<unsigned char>(1000, 0),
      std::vector<unsigned char>(1000, 9),
      {0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0},
      {1, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0},
      noisy,
  };
  testsupport::TempFolder dir{"karvelo-bake-file"};
  const std::string file = (dir / "packed.bake").string();
  for (const std::vector<unsigned char>& bytes : cases) {
    SCOPED_TRACE(bytes.size());
    BakeWriter w(kKind, 1);
    w.putPacked(bytes);
    ASSERT_EQ(w.keep(file), "");
    std::optional<BakeReader> r = BakeReader::open(file, kKind, 1, 1 << 20, {});
    ASSERT_TRUE(r);
    std::vector<unsigned char> back;
    ASSERT_TRUE(r->getPacked(back, bytes.size()));
    // Everything written has to be consumed too; a reader that stopped early could still return
    // the right bytes.
    EXPECT_TRUE(r->atEnd());
    EXPECT_EQ(back, bytes);
    // For no bytes at all, size() - 1 would wrap round to a huge number.
    if (!bytes.empty()) {
      std::optional<BakeReader> again = BakeReader::open(file, kKind, 1, 1 << 20, {});
      // Either answer counts as a refusal: unpacking fails, or it leaves something unread.
      EXPECT_FALSE(again->getPacked(back, bytes.size() - 1) && again->atEnd()) << "runs for more than the size asked for";
    }
  }
  // a run claiming more literal bytes than the file holds
  BakeWriter w(kKind, 1);
  // The run is put together by hand: 64 is the length it claims, and only the four bytes of the
  // last word are put after it.
  w.put(std::uint32_t{0});
  w.put(std::uint32_t{64});
  w.put(std::uint32_t{0});
  ASSERT_EQ(w.keep(file), "");
  std::vector<unsigned char> back;
  // Asking for exactly 64 makes the claimed size fit, so the missing bytes are what has to be
  // noticed.
  EXPECT_FALSE(BakeReader::open(file, kKind, 1, 1 << 20, {})->getPacked(back, 64));
}

}  // namespace
}  // namespace engine::render
