// The browser host's parts that need no browser: the system told from the user agent, the
// links a page may open, touch identifiers to pointers, and the save's copies to IndexedDB
// (when a write, a group of writes, reaches the browser's storage).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/prefs/memory_prefs_store.h"
#include "engine/web/synced_prefs_store.h"
#include "engine/web/touch_slots.h"
#include "engine/web/user_agent.h"
#include "engine/web/web_links.h"

namespace {

using engine::web::osFromUserAgent;
using kv::OsKind;

// The Macintosh string stands in the table twice and only the touch points differ: 5 gives IOS, 0
// gives Other. The CrOS row, with 1 touch point, stays Other, so touch alone must not make a
// system a phone. The Android rows also hold the word Linux or Mobile, and must still come out as
// Android.
TEST(UserAgent, TellsThePhonesApart) {
  struct Case {
    const char* ua;
    int touchPoints;
    OsKind os;
  } cases[] = {
      {"Mozilla/5.0 (iPhone; CPU iPhone OS 17_4 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.4 Mobile/15E148 Safari/604.1", 5, OsKind::IOS},
      {"Mozilla/5.0 (iPad; CPU OS 12_2 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Mobile/15E148", 5, OsKind::IOS},
      // an iPad asking for the desktop site says Macintosh, and has touch points
      {"Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.4 Safari/605.1.15", 5, OsKind::IOS},
      {"Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.4 Safari/605.1.15", 0, OsKind::Other},
      {"Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0.0.0 Mobile Safari/537.36", 5, OsKind::Android},
      {"Mozilla/5.0 (Android 14; Mobile; rv:125.0) Gecko/125.0 Firefox/125.0", 5, OsKind::Android},
      {"Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0.0.0 Safari/537.36", 0, OsKind::Linux},
      {"Mozilla/5.0 (X11; CrOS x86_64 14541.0.0) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0.0.0 Safari/537.36", 1, OsKind::Other},
      {"Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0.0.0 Safari/537.36", 0, OsKind::Other},
      {"", 0, OsKind::Other},
  };
  // EXPECT goes on after a mismatch, so one run reports every row that fails; the message carries
  // both inputs because two rows share a string.
  for (const Case& c : cases) EXPECT_EQ(osFromUserAgent(c.ua, c.touchPoints), c.os) << c.ua << " with " << c.touchPoints << " touch points";
}

TEST(WebLinks, OpensOnlyWebAddresses) {
  struct Case {
    const char* url;
    bool opens;
  } cases[] = {
      {"https://www.instagram.com/karvelo", true},
      {"http://example.com/", true},
      {"HTTPS://example.com", true},
      {"javascript:alert(document.cookie)", false},
      {"JavaScript://example.com/%0aalert(1)", false},
      {"data:text/html,<script>alert(1)</script>", false},
      {"file:///etc/passwd", false},
      {"https:example.com", false},
      {"https://", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n", false},
      {"//example.com", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::web::isWebLink(c.url), c.opens) << c.url;
}

TEST(TouchSlots, EachFingerKeepsItsOwnPointerFromStartToEnd) {
  engine::web::TouchSlots slots;
  const int joystick = slots.press(1'000'000'017);  // browsers that count identifiers up for ever
  const int button = slots.press(1'000'000'018);
  EXPECT_GT(joystick, 0) << "pointer 0 is the mouse's";
  EXPECT_GT(button, 0);
  EXPECT_NE(joystick, button);
  EXPECT_EQ(slots.find(1'000'000'017), joystick);
  EXPECT_EQ(slots.press(1'000'000'017), joystick) << "a start heard twice is the same finger";
  EXPECT_EQ(slots.release(1'000'000'018), button);
  EXPECT_EQ(slots.find(1'000'000'018), -1);
  // A release gives back the pointer once; after that the identifier is unknown and answers -1, as
  // find does.
  EXPECT_EQ(slots.release(1'000'000'018), -1) << "an end heard twice frees nothing else";
  EXPECT_EQ(slots.find(1'000'000'017), joystick) << "the other finger still holds the joystick";
  EXPECT_EQ(slots.find(5), -1) << "a finger whose start went elsewhere";
}

TEST(TouchSlots, AnEleventhFingerTakesTheOldestPointer) {
  engine::web::TouchSlots slots;
  const int first = slots.press(100);
  // Identifier 100 already holds one slot, so this loop adds kSlots - 1 more and fills the table
  // exactly. With kSlots at 10 it would press 101 to 109.
  for (long id = 101; id < 100 + engine::web::TouchSlots::kSlots; ++id) slots.press(id);
  // With no slot free the new finger gets the pointer of the earliest press, and identifier 100 is
  // forgotten in the same step, so two fingers never share a pointer.
  EXPECT_EQ(slots.press(200), first);
  EXPECT_EQ(slots.find(100), -1);
  EXPECT_EQ(slots.find(200), first);
}

// The save's layer counts the copies it asks for; the inner store keeps the values.
class SyncedSave : public ::testing::Test {
 protected:
  SyncedSave() {
    // The raw pointer has to be taken before the move, which leaves the local unique_ptr empty.
    auto inner = std::make_unique<engine::MemoryPrefsStore>();
    inner_ = inner.get();
    save_ = std::make_unique<engine::web::SyncedPrefsStore>(std::move(inner), [this] { ++copies_; });
  }
  // Not owned: it points into the store handed to save_, and lets a test read or write values
  // without passing through the layer that counts.
  engine::MemoryPrefsStore* inner_ = nullptr;
  std::unique_ptr<engine::web::SyncedPrefsStore> save_;
  int copies_ = 0;
};

TEST_F(SyncedSave, EveryKindOfWriteIsCopiedOnceAtTheNextFlush) {
  using Write = void (*)(kv::PrefsStore&);
  // The order matters: the erase comes last and removes the Coin stored by the first entry, which
  // the check after the loop relies on.
  const Write writes[] = {
      [](kv::PrefsStore& s) { s.storeInt("Coin", 20); },
      [](kv::PrefsStore& s) { s.storeFloat("music", -12.5f); },
      [](kv::PrefsStore& s) { s.storeText("LastTimeClicked", "639158040000000000"); },
      [](kv::PrefsStore& s) { s.erase("Coin"); },
  };
  int expected = 0;
  for (Write write : writes) {
    write(*save_);
    EXPECT_TRUE(save_->unsaved());
    save_->flush();
    // The count goes 1, 2, 3, 4 over the four writes, one copy for each.
    EXPECT_EQ(copies_, ++expected);
    EXPECT_FALSE(save_->unsaved());
    save_->flush();
    EXPECT_EQ(copies_, expected) << "nothing new was written: no copy";
  }
  EXPECT_FALSE(inner_->contains("Coin"));
  EXPECT_FLOAT_EQ(save_->loadFloat("music"), -12.5f);
  EXPECT_EQ(save_->loadText("LastTimeClicked"), "639158040000000000");
}

TEST_F(SyncedSave, ReadsAloneCopyNothing) {
  // Written behind the layer's back, so save_ has no write of its own to copy, yet its reads must
  // still find the value.
  inner_->storeInt("Coin", 7);
  EXPECT_EQ(save_->loadInt("Coin"), 7);
  EXPECT_TRUE(save_->contains("Coin"));
  save_->flush();
  EXPECT_EQ(copies_, 0);
}

TEST_F(SyncedSave, APurchaseIsCopiedOnlyWholeAfterItsGroupCloses) {
  save_->storeInt("Coin", 100);
  save_->flush();
  // ASSERT stops the test here, since the later counts of 1 and 2 start from this copy.
  ASSERT_EQ(copies_, 1);
  {
    // The group lasts as long as this object, so it needs a name: an unnamed temporary would close
    // at the end of its own statement.
    const kv::PrefsGroup purchase(*save_);
    save_->storeInt("Coin", 40);
    save_->flush();  // a frame's end, or the page hidden, in the middle of the purchase
    EXPECT_EQ(copies_, 1) << "half a purchase reached the browser's storage";
    {
      const kv::PrefsGroup nested(*save_);
      save_->storeInt("BuyVisibility", 1);
    }
    save_->flush();
    EXPECT_EQ(copies_, 1) << "an inner group closing does not close the purchase";
  }
  // The flushes refused inside the group must not lose the pending state. Closing the outer group
  // leaves the writes unsaved, and the next flush takes both in one copy, from 1 to 2.
  EXPECT_TRUE(save_->unsaved());
  save_->flush();
  EXPECT_EQ(copies_, 2);
  EXPECT_EQ(inner_->loadInt("Coin"), 40);
  EXPECT_EQ(inner_->loadInt("BuyVisibility"), 1);
}

}  // namespace
