// Calling an operation by name, the one way bindings, the runner, the bot and the game's
// cross-subsystem calls all go through; and a child looked up by a name that is not there.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "fixture.h"
#include "platform/registry.h"

using namespace testing_support;

namespace {

// The operations cover what a call by name can meet: no argument, one argument, a standard
// exception, a thrown value of another type, and a returned answer.
struct Callee : kv::BehaviourOf<Callee> {
  static constexpr std::string_view kClassName = "Callee";
  int counter = 0;
  void Bump() { ++counter; }
  void Add(int n) { counter += n; }
  void Fail() { throw std::runtime_error("broken"); }
  void Odd() { throw 7; }
  bool Ready() { return counter > 0; }
  static void describe(kv::ClassBuilder<Callee>& c) {
    c.op("Bump", &Callee::Bump).op("Add", &Callee::Add).op("Fail", &Callee::Fail).op("Odd", &Callee::Odd).op("Ready", &Callee::Ready);
  }
};

// never registered: what a scene binding to a class that was left out of the build meets
struct Stray : kv::BehaviourOf<Stray> {
  static constexpr std::string_view kClassName = "Stray";
};

std::size_t linesHolding(const engine::LogBook& log, std::string_view text) {
  std::size_t n = 0;
  // The comparison adds 1 or 0, so a line counts once however often it holds the text.
  for (const std::string& l : log.lines()) n += l.find(text) != std::string::npos;
  return n;
}

class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    kv::registerClass<Callee>();
    // The fixture keeps this builder and runs it again on loadScene, which points holder, callee
    // and stray at the new scene's objects. A copy of these pointers taken before a load would be
    // stale after it.
    f.launch([this] {
      holder = kv::createObject("holder");
      callee = &holder.addBehaviour<Callee>();
      stray = &kv::createObject("stray").addBehaviour<Stray>();
      kv::createObject("child", holder);
    });
  }
  EngineFixture f;
  kv::Object holder;
  Callee* callee = nullptr;
  Stray* stray = nullptr;
};

// The result says whether the operation was found and run, not whether it succeeded: Fail and Odd
// throw and still return true with no reason given, and their failure goes to the log. Of these
// cases Fly alone returns false.
TEST_F(Registry, CallsByNameAreGuardedAndLogTheCallerClassAndOperation) {
  struct Case {
    std::string operation;
    kv::FieldValue arg;
    bool called;
    int counterAfter;
    std::string whyNot;   // empty: none expected
    std::string logLine;  // empty: nothing logged
  };
  for (const Case& c : {Case{"Bump", {}, true, 1, "", ""},
                        Case{"Add", std::int64_t{4}, true, 4, "", ""},
                        Case{"Fly", {}, false, 0, "Callee has no operation Fly", "menu: Callee.Fly: Callee has no operation Fly"},
                        Case{"Fail", {}, true, 0, "", "menu: Callee.Fail failed: broken"},
                        Case{"Odd", {}, true, 0, "", "menu: Callee.Odd failed: unknown exception"}}) {
    SCOPED_TRACE(c.operation);
    // Each case starts from 0 with an empty log, so Add with 4 must leave 4, not 5 from the Bump
    // before it.
    callee->counter = 0;
    f.log.clear();
    std::string why;
    EXPECT_EQ(kv::callOperation(*callee, c.operation, c.arg, "menu", nullptr, &why), c.called);
    EXPECT_EQ(callee->counter, c.counterAfter);
    EXPECT_EQ(why, c.whyNot);
    if (c.logLine.empty()) EXPECT_TRUE(f.log.lines().empty());
    else EXPECT_EQ(f.log.lines(), std::vector<std::string>{c.logLine});
  }
}

TEST_F(Registry, AQueryHandsBackItsAnswer) {
  kv::FieldValue answer;
  ASSERT_TRUE(kv::callOperation(*callee, "Ready", {}, "test", &answer));
  // Compared as a FieldValue, so the answer must hold a bool, not a number. The call itself
  // succeeds even when the answer is false.
  EXPECT_EQ(answer, kv::FieldValue{false});
  callee->counter = 2;
  ASSERT_TRUE(kv::callOperation(*callee, "Ready", {}, "test", &answer));
  EXPECT_EQ(answer, kv::FieldValue{true});
}

TEST_F(Registry, AnUnregisteredClassIsAMissNotACrash) {
  std::string why;
  EXPECT_FALSE(kv::callOperation(*stray, "Bump", {}, "ads", nullptr, &why));
  // The reason handed back leaves out the caller and the operation; the log line puts them in
  // front of it.
  EXPECT_EQ(why, "class Stray is not registered");
  EXPECT_TRUE(f.log.contains("ads: Stray.Bump: class Stray is not registered"));
}

TEST_F(Registry, CallingOnAnObjectFindsTheBehaviourByClassName) {
  struct Case {
    const char* name;
    kv::Object target;
    std::string className;
    bool called;
    std::string logLine;
  };
  // The logged reason tells the misses apart: an empty handle has no object at all, while holder
  // exists but carries no InterAd.
  for (const Case& c : {Case{"found", holder, "Callee", true, ""},
                        Case{"empty handle", kv::Object(), "Callee", false, "UIManager: Callee.Bump: no object to call it on"},
                        Case{"other class", holder, "InterAd", false, "UIManager: InterAd.Bump: no InterAd on holder"}}) {
    SCOPED_TRACE(c.name);
    callee->counter = 0;
    f.log.clear();
    EXPECT_EQ(kv::callOperation(c.target, c.className, "Bump", "UIManager"), c.called);
    EXPECT_EQ(callee->counter, c.called ? 1 : 0);
    if (c.logLine.empty()) EXPECT_TRUE(f.log.lines().empty());
    else EXPECT_EQ(f.log.lines(), std::vector<std::string>{c.logLine});
  }
}

TEST_F(Registry, AChildMissedByNameIsLoggedOnceWithObjectNameAndCaller) {
  EXPECT_TRUE(holder.childNamed("child"));
  EXPECT_TRUE(f.log.lines().empty());
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(holder.childNamed("Buttonnn"));  // one line: a lookup every frame must not flood
  ASSERT_EQ(f.log.lines().size(), 1u);
  const std::string& line = f.log.lines()[0];
  EXPECT_NE(line.find("core/registry_test.cpp:"), std::string::npos) << line;
  EXPECT_NE(line.find(": no child \"Buttonnn\" under holder"), std::string::npos) << line;
  EXPECT_EQ(line.find("/work"), std::string::npos) << "the build's own folders say nothing: " << line;
  // Misses are remembered by name, so another missing name under the same object gets a line of
  // its own.
  EXPECT_FALSE(holder.childNamed("txt"));
  EXPECT_EQ(linesHolding(f.log, "no child \"txt\" under holder"), 1u);
  EXPECT_FALSE(kv::Object().childNamed("txt"));  // nothing to look under: the miss that made it is logged already
  EXPECT_EQ(f.log.lines().size(), 2u);
  kv::loadScene(0);
  f.frames(1);  // the scene is built again: a new holder, whose first miss is logged
  EXPECT_FALSE(holder.childNamed("Buttonnn"));
  // The log was not cleared, so 2 is the old holder's one line plus the new holder's.
  EXPECT_EQ(linesHolding(f.log, "no child \"Buttonnn\" under holder"), 2u);
}

}  // namespace
