// karvelo: the game in a window.
#include <cstdio>
#include <cstring>
#include <optional>
#include <iostream>
#include <sstream>
#include <string>

#include <SDL.h>

#include "app/karvelo/bench.h"
#include "app/karvelo/desktop.h"
#include "app/runner/runner.h"
#include "engine/core/safe_read.h"
#include "engine/ads/simulated_ad_client.h"

namespace {

// 16,777,216 bytes, the limit handed to the reader for a script given by path.
constexpr std::size_t kMaxScriptBytes = 16 * 1024 * 1024;

// Goes to standard output for --help, and to standard error after an unknown option or a missing
// value.
const char* kUsage =
    "usage: karvelo [options]\n"
    "  --data-dir DIR     keep the save in DIR (default: the user's data folder)\n"
    "  --offline          play without an internet connection (F9 toggles it while playing)\n"
    "  --windowed WxH     window size (default 1280x720); F11 toggles fullscreen\n"
    "  --fullscreen       start in fullscreen\n"
    "  --script FILE      run a scenario script in the window (a demo and a test driver);\n"
    "                     the scenario language gains `shot FILE` (a PNG of the frame)\n"
    "  --bench [SECONDS]  render the largest level with the light on and print frame times\n"
    "  --help             this text\n"
    "keys: arrows / WASD move, Escape quits (the phone's back key), F11 fullscreen, F9 offline\n";

// Exit status when another copy of the game holds the save (as karvelo-run's).
constexpr int kExitSaveInUse = 3;

// Another copy holds the save: say so in the window and on the terminal, and start nothing.
bool refusedSave(desktop::Desktop& game) {
  // Needs a session, so callers check ok() first: the constructor returns before making one when
  // the window or renderer fails.
  if (!game.session().saveInUse()) return false;
  const std::string& why = game.session().saveInUseReason();
  std::cerr << "karvelo: " << why << '\n';
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Karvelo is already running", why.c_str(), game.window().sdlWindow());
  return true;
}

// Returns 2 for an unreadable script, 1 when the game cannot open, 3 when the save is in use, and
// otherwise what the runner returns.
int runScript(desktop::DesktopOptions options, const std::string& file) {
  std::string text;
  // "-" reads standard input to its end. Either way the text is complete before a window opens, so
  // a bad path fails without one.
  if (file == "-") {
    std::ostringstream all;
    all << std::cin.rdbuf();
    text = all.str();
  } else {
    std::string why;
    std::optional<std::string> read = engine::readSmallFile(file, kMaxScriptBytes, why);
    if (!read) {
      std::cerr << "karvelo: cannot read " << file << ": it " << why << '\n';
      return 2;
    }
    text = std::move(*read);
  }
  // Must be set before Desktop is built: its constructor picks the store and services from this
  // flag.
  options.scripted = true;
  desktop::Desktop game(options);
  if (!game.ok()) return 1;
  if (refusedSave(game)) return kExitSaveInUse;
  // No player closes a scripted run's ads: they end by themselves after `ads delay`, as headless.
  game.session().ads().settings().waitForUser = false;
  game.session().ads().settings().playSeconds = -1;
  scenario::Runner runner(game.session(), std::cout, std::cerr);
  runner.addCommand("shot", "shot FILE", "text", [&game](scenario::Args a) {
    // A step of 0 draws the current state without moving the scene's time on, so taking a picture
    // does not alter the run.
    if (!game.drawAndShoot(0, a[0].text)) return scenario::Verdict::reason("could not write " + a[0].text);
    return scenario::Verdict::pass();
  });
  // The runner advances the game itself; this hook keeps the window answering events and shows
  // each frame, drawn with the runner's own step.
  runner.setAfterFrame([&game, &runner] {
    game.pumpEvents();
    game.draw(static_cast<float>(runner.dt()));
  });
  return runner.runText(text, file);
}

}  // namespace

int main(int argc, char** argv) {
  desktop::DesktopOptions options;
  // Set before the options are read, so play, script and bench all share the user's font cache.
  options.fontCache = desktop::userFontCache();
  std::string script;
  bool bench = false;
  double benchSeconds = 4;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the following argument as the option's value and moves i past it, so the loop does not
    // read it as an option. With nothing left it prints the usage and exits with status 2.
    auto next = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        std::cerr << "karvelo: " << a << " needs " << what << "\n" << kUsage;
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (a == "--data-dir") {
      options.dataDir = next("a folder");
    } else if (a == "--offline") {
      options.offline = true;
    } else if (a == "--windowed") {
      const char* size = next("a size such as 1280x720");
      // Both numbers must parse and lie within 160 to 16384 wide and 120 to 16384 high: "800x600"
      // passes, "800" fills only one field and is refused.
      if (std::sscanf(size, "%dx%d", &options.width, &options.height) != 2 || options.width < 160 || options.height < 120 ||
          options.width > 16384 || options.height > 16384) {
        std::cerr << "karvelo: --windowed wants WxH, e.g. 1280x720\n";
        return 2;
      }
    } else if (a == "--fullscreen") {
      options.fullscreen = true;
    } else if (a == "--script") {
      script = next("a script file");
    } else if (a == "--bench") {
      bench = true;
      // The seconds are optional, so the next argument is taken only if it does not start with a
      // dash: "--bench 10" runs for 10 s, "--bench --offline" keeps the 4 s and leaves --offline
      // to the loop.
      if (i + 1 < argc && argv[i + 1][0] != '-') benchSeconds = std::atof(argv[++i]);
    } else {
      std::cerr << "karvelo: unknown option " << a << "\n" << kUsage;
      return 2;
    }
  }
  // Decided after all options are read, so their order does not matter; --bench wins over
  // --script.
  if (bench) return desktop::runBench(options, benchSeconds);
  if (!script.empty()) return runScript(options, script);
  desktop::Desktop game(options);
  if (!game.ok()) {
    std::cerr << "karvelo: no window could be opened (see above)\n";
    return 1;
  }
  if (refusedSave(game)) return kExitSaveInUse;
  return game.run();
}
