// The scene's settings file: key = value lines, read once per file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/scene/settings.h"

namespace {

TEST(SceneSettings, ReadsKeyValueLinesAsTheFileWritesThem) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "karvelo_scene_settings_test.settings";
  {
    std::ofstream out(file, std::ios::binary);
    out << "# the ads\n"
           "ads.gameId =  1234  \r\n"
           "\n"
           "links.site = https://example.org/a#b\n"
           "links.other = x   # the page\n"
           "no equals sign here\n"
           "menu.wait = 600000\n"
           "menu.wait = 2.5\n"
           "  spaced.key\t=\tvalue with spaces\t\n"
           "empty =\n"
           "flag = true\n"
           "last = no newline";
  }
  content::setSettingsFile(file.string());
  struct Case {
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      {"ads.gameId", "1234"},                     // trimmed, a CR at the end too
      {"links.site", "https://example.org/a#b"},  // a '#' inside a value stays
      {"links.other", "x"},                       // one after a space starts a comment
      {"spaced.key", "value with spaces"},        // tabs trimmed, inner spaces kept
      {"menu.wait", "2.5"},                       // the later line wins
      {"empty", ""},                              // set, and empty
      {"last", "no newline"},                     // the last line needs no newline
      {"no equals sign here", "(fallback)"},      // not a setting
      {"# the ads", "(fallback)"},                // a comment
  };
  for (const Case& c : cases) EXPECT_EQ(content::setting(c.key, "(fallback)"), c.expected) << c.key;
  EXPECT_FLOAT_EQ(content::settingFloat("menu.wait", 0), 2.5f);
  EXPECT_FLOAT_EQ(content::settingFloat("missing", 7), 7.0f);
  EXPECT_TRUE(content::settingBool("flag", false));
  EXPECT_TRUE(content::settingBool("links.site", true));  // not a yes or no: the fallback
  content::setSettingsFile(KARVELO_SETTINGS_FILE);
  std::filesystem::remove(file);
}

}  // namespace
