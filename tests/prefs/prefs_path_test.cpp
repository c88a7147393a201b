// Where the save goes, from the override and the environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/prefs/prefs_path.h"
#include "log_lines.h"

namespace {

// Sets or clears one environment variable for the test and puts it back afterwards.
class EnvVar {
 public:
  // The old value is copied into a string because the pointer from getenv may stop being valid
  // once setenv or unsetenv runs. Only the name's pointer is kept, so the name must outlive this
  // object; the test passes literals.
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~EnvVar() {
    // An empty optional means the variable did not exist, so it is removed again rather than left
    // set to an empty string.
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

struct PathCase {
  const char* override;
  const char* xdg;
  const char* home;
  const char* expected;
  bool logged;
};

// Null override means none given, null xdg or home means unset. Empty strings and a relative
// XDG_DATA_HOME are passed over, so "xdg/relative" with HOME=/home/p lands under
// /home/p/.local/share. A relative override is accepted.
const PathCase kCases[] = {
    {"/data/x", "/xdg", "/home/p", "/data/x/prefs.sqlite", false},
    {"relative/data", nullptr, nullptr, "relative/data/prefs.sqlite", false},
    {"", "/xdg", "/home/p", "/xdg/karvelo/prefs.sqlite", false},
    {nullptr, "/xdg", "/home/p", "/xdg/karvelo/prefs.sqlite", false},
    {nullptr, "xdg/relative", "/home/p", "/home/p/.local/share/karvelo/prefs.sqlite", false},
    {nullptr, "", "/home/p", "/home/p/.local/share/karvelo/prefs.sqlite", false},
    {nullptr, nullptr, "/home/p", "/home/p/.local/share/karvelo/prefs.sqlite", false},
    {nullptr, nullptr, nullptr, "karvelo/prefs.sqlite", true},
    {nullptr, "", "", "karvelo/prefs.sqlite", true},
    {nullptr, "xdg/relative", nullptr, "karvelo/prefs.sqlite", true},
};

TEST(PrefsPath, FollowsTheOverrideThenXdgThenHome) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string("override=") + (c.override ? c.override : "null") + " XDG_DATA_HOME=" + (c.xdg ? c.xdg : "unset") +
                 " HOME=" + (c.home ? c.home : "unset"));
    // Both guards end with the loop body, so no row sees the variables of the row before it.
    EnvVar xdg("XDG_DATA_HOME", c.xdg);
    EnvVar home("HOME", c.home);
    prefs_test::LogLines log;
    EXPECT_EQ(engine::defaultPrefsPath(c.override, log.sink()), std::filesystem::path(c.expected));
    EXPECT_EQ(log.has({"karvelo/prefs.sqlite"}), c.logged) << log.joined();
  }
}

}  // namespace
