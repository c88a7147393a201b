// Paths: roots by name, child indices and names (quoted too), tag:TAG#K, @Class.field[i].
#include "app/runner/scene_lookup.h"
#include "tests/runner/case_name.h"
#include "tests/runner/runner_fixture.h"

namespace {

// Checks how written paths are turned into live scene objects, and what reason is given when a
// step fails. The table test sends each path through the tokenizer, the path parser and the scene
// lookup in turn, against the box scene from the fixture. The remaining tests run whole scripts
// while the scene changes between runs, covering destroyed objects and the choice among several
// probes. Exit 0 means the expectations held, 1 that one failed while running.
struct PathCase {
  const char* path;
  const char* object;  // the name found, or empty when it must not resolve
  const char* why;     // part of the reason when it does not
};

class Paths : public RunnerTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(Paths, ResolveOrSayWhichStepFailed) {
  startWith(buildBoxScene);
  const PathCase& c = GetParam();
  std::vector<scenario::Token> words;
  std::string error;
  ASSERT_TRUE(scenario::tokenize(c.path, words, error)) << error;
  // Spaces inside quotes must not split a path, so /Box/"Main Camera" still has to arrive as a
  // single word.
  ASSERT_EQ(words.size(), 1u);
  scenario::Path path;
  // Rows that must not resolve still have to parse: their failure belongs to the lookup, which
  // alone knows the scene.
  ASSERT_TRUE(scenario::parsePath(words[0], path, error)) << c.path << ": " << error;
  const scenario::SceneLookup lookup(game_.engine().world());
  const scenario::SceneLookup::Found found = lookup.resolve(path);
  if (*c.object) {
    // Fatal on failure, because the next line reads the name of the found object.
    ASSERT_TRUE(found) << c.path << ": " << found.why;
    EXPECT_EQ(found.object.name(), c.object) << c.path;
  } else {
    EXPECT_FALSE(found) << c.path << " found " << found.object.name();
    EXPECT_NE(found.why.find(c.why), std::string::npos) << c.path << " said: " << found.why;
  }
}

// Tag steps count only the children with that tag, from 0. Box holds a[coin], Main Camera[wall],
// b[coin] and 7, so tag:coin#1 is b although b is child 2, and tag:coin#2 fails. An unquoted
// number is a child index: /Box/3 finds the object named 7 by position, while /Box/"7" finds it by
// name.
INSTANTIATE_TEST_SUITE_P(
    Table, Paths,
    ::testing::Values(PathCase{"/Box", "Box", ""}, PathCase{"/Box/0", "a", ""}, PathCase{"/Box/3", "7", ""},
                      PathCase{"/Box/b/inner", "inner", ""}, PathCase{"/Box/2/0", "inner", ""},
                      PathCase{"/Box/tag:coin#0", "a", ""}, PathCase{"/Box/tag:coin#1", "b", ""},
                      PathCase{"/Box/tag:wall#0", "Main Camera", ""}, PathCase{R"(/Box/"Main Camera")", "Main Camera", ""},
                      PathCase{R"("/Box/Main Camera")", "Main Camera", ""},
                      // a quoted step is a name even when it reads as a number
                      PathCase{R"(/Box/"7")", "7", ""}, PathCase{"@RunnerProbe.target", "Main Camera", ""},
                      PathCase{"@RunnerProbe.items[1]", "b", ""}, PathCase{"@RunnerProbe.items[1]/0", "inner", ""},
                      PathCase{"/Box/4", "",
                               "no child 4 under /Box (children: 0 a [coin], 1 Main Camera [wall], 2 b [coin], 3 7)"},
                      PathCase{"/Box/tag:coin#2", "", "no child tag:coin#2 under /Box"},
                      PathCase{"/Box/b/nothing", "", "no child nothing under /Box/b (children: 0 inner)"},
                      PathCase{"/Nope/0", "", "no root named Nope (roots: Box, Holder)"},
                      PathCase{"@RunnerProbe.items[5]", "", "RunnerProbe.items has 2 entries, no [5]"},
                      PathCase{"@RunnerProbe.items", "", "is a list: give an index"},
                      PathCase{"@RunnerProbe.count", "", "@RunnerProbe.count is not an object (it holds 3)"},
                      PathCase{"@RunnerProbe.label[0]", "", "RunnerProbe.label is not a list"},
                      PathCase{"@RunnerProbe.nothing", "", "RunnerProbe has no field nothing"},
                      PathCase{"@NotAClass.x", "", "no live NotAClass (class not registered)"}),
    [](const auto& info) { return caseName(info.index, info.param.path); });

TEST_F(RunnerTest, ExistsIsFalseForWhatIsGoneButFailsForATypo) {
  startWith(buildBoxScene);
  // The scene is still whole here: b is the second coin, and Box has children 0 to 3, so index 5
  // is absent without being an error.
  EXPECT_EQ(run("expect exists /Box/tag:coin#1 true\nexpect exists /Box/5 false\nexpect exists /Gone false\n"), 0) << err();
  // destroyed during this frame: gone at once for the script, though its slot lasts to the frame's end
  kv::destroy(kv::findRoot("Box").child(2));
  // With b gone the later child moves down: a is 0, Main Camera is 1 and 7 is 2. Index 3 is
  // therefore empty, and index 2 exists but has no inner. The probe's list still has its entry 1,
  // which now counts as not existing.
  EXPECT_EQ(run("expect exists @RunnerProbe.items[1] false\nexpect children /Box 3\nexpect exists /Box/tag:coin#1 false\n"
                "expect exists /Box/3 false\nexpect exists /Box/2/inner false\nexpect exists /Box/2 true\n"),
            0)
      << err();
  // A misspelt field must not pass as "does not exist", or a typo would make an expectation of
  // false succeed for ever.
  EXPECT_EQ(run("expect exists @RunnerProbe.nothing false\n"), 1);
  EXPECT_NE(err().find("got: RunnerProbe has no field nothing"), std::string::npos) << err();
}

TEST_F(RunnerTest, LiveInstanceIsTheCreatedOneAndPrefersTheClassReference) {
  startWith([] {
    // scene order: Sleeping (never active), First, Second; Second claims the class reference
    const kv::Object sleeping = kv::createObject("Sleeping");
    // Made inactive before the probe is attached, so this probe stays uncreated. Its count of 1
    // would show up below if the lookup simply took the first probe in scene order.
    sleeping.setActive(false);
    sleeping.addBehaviour<RunnerProbe>().count = 1;
    auto& first = kv::createObject("First").addBehaviour<RunnerProbe>();
    first.count = 2;
    // onCreated checks this flag, so First leaves the class reference to Second.
    first.claimsInstance = false;
    kv::createObject("Second").addBehaviour<RunnerProbe>().count = 5;
  });
  EXPECT_EQ(run("expect field RunnerProbe.count 5\n"), 0) << err();
  // without the reference, the first created one in scene order
  RunnerProbe::instance.reset();
  // 2 is First's count: Sleeping comes earlier in the scene but is passed over because it was
  // never created.
  EXPECT_EQ(run("expect field RunnerProbe.count 2\n"), 0) << err();
  // none created: the reason names the object that never became active
  game_.engine().setSceneBuilder([] {
    const kv::Object sleeping = kv::createObject("Sleeping");
    sleeping.setActive(false);
    sleeping.addBehaviour<RunnerProbe>();
  });
  game_.engine().requestLoad(0);
  EXPECT_EQ(run("frame\ncall RunnerProbe.Bump\n"), 1);
  EXPECT_EQ(err(),
            "t.scn:2: expected call RunnerProbe.Bump got: no live RunnerProbe (its object Sleeping never became active)\n");
  game_.engine().setSceneBuilder([] { kv::createObject("Empty"); });
  game_.engine().requestLoad(0);
  EXPECT_EQ(run("frame\nexpect field RunnerProbe.count 1\n"), 1);
  // Same failure as before but a different reason, since this scene has no probe at all, not even
  // a sleeping one.
  EXPECT_EQ(err(), "t.scn:2: expected field RunnerProbe.count 1 got: no live RunnerProbe (none in the scene)\n");
}

}  // namespace
