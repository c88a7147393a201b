// The save folder's lock: one holder at a time, let go with its holder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/prefs/save_lock.h"
#include "temp_folder.h"

namespace {

using engine::SaveLock;

TEST(SaveLock, OneHolderAtATimeAndFreeAgainWhenItGoes) {
  testsupport::TempFolder dir("karvelo-save-lock");
  const std::filesystem::path folder = dir / "new folder";  // made on the way
  SaveLock::Outcome outcome{};
  std::string why;
  auto first = SaveLock::acquire(folder, outcome, why);
  ASSERT_NE(first, nullptr) << why;
  EXPECT_EQ(outcome, SaveLock::Outcome::Held);

  // Even within one process: the lock belongs to the open file, not to the process.
  auto second = SaveLock::acquire(folder, outcome, why);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(outcome, SaveLock::Outcome::HeldElsewhere);
  EXPECT_NE(why.find("prefs.lock"), std::string::npos) << why;

  first.reset();
  auto third = SaveLock::acquire(folder, outcome, why);
  EXPECT_NE(third, nullptr) << why;
  EXPECT_EQ(outcome, SaveLock::Outcome::Held);
}

TEST(SaveLock, AFolderThatCannotHoldOneDoesNotStopTheGame) {
  testsupport::TempFolder dir("karvelo-save-lock");
  std::ofstream(dir / "a file") << "x";
  SaveLock::Outcome outcome{};
  std::string why;
  EXPECT_EQ(SaveLock::acquire(dir / "a file", outcome, why), nullptr);
  EXPECT_EQ(outcome, SaveLock::Outcome::Unavailable) << why;
}

}  // namespace
