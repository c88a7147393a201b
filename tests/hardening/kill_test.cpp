// Kills the game with SIGKILL at random moments while it plays (hardening_kill_driver, a child
// process on a real save folder), many times, and looks at the save after every kill:
//   - SQLite finds the file intact and the game's store opens it without putting it aside;
//   - the shops' keys agree with each other (wallet_value.h);
//   - the save is worth what the operations the child finished account for: the worth after
//     the last one, or, when the kill fell inside an operation, that or the worth after it.
//     Anything else made or lost coins: an item without its cost, coins paid for nothing,
//     coins added twice.
// Half the kills fall at a random time after the child starts, half a few microseconds into a
// random operation, where the store writes are. Each lane plays on its own folder and starts a
// fresh one now and then.
//
//   hardening_kill_test --driver PATH [--kills N] [--lanes K] [--seed S] [--keep DIR] [--max-seconds S] [--levels N]
// Exit 0 when no kill found anything; a failure names the operation and the store's keys, and
// the first of each kind keeps a copy of the folder under --keep.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/sqlite_prefs_store.h"
#include "wallet_value.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Settings {
  std::string driver;
  int kills = 200;
  int lanes = 2;
  std::uint32_t seed = 1;
  fs::path keep;
  double maxSeconds = 300;
  int levels = 5;  // the first shipped levels the child plays on
};

struct Finding {
  std::string kind;    // what went wrong, the same text for the same fault
  std::string detail;  // this occurrence
};

class Findings {
 public:
  void add(Finding f, const fs::path& folder, const Settings& settings) {
    std::lock_guard lock(mutex_);
    // the first of each kind, with a copy of the save as the kill left it
    if (++count_[f.kind] == 1) {
      ++shown_;
      std::string kept;
      if (!settings.keep.empty()) {
        const fs::path copy = settings.keep / ("finding-" + std::to_string(shown_));
        std::error_code ec;
        fs::remove_all(copy, ec);
        fs::create_directories(copy, ec);
        fs::copy(folder, copy, fs::copy_options::recursive, ec);
        if (!ec) kept = " (save kept in " + copy.string() + ")";
      }
      std::printf("FOUND: %s\n  %s%s\n", f.kind.c_str(), f.detail.c_str(), kept.c_str());
      std::fflush(stdout);
    }
  }
  int total() const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& [kind, c] : count_) n += c;
    return n;
  }
  void summary() const {
    for (const auto& [kind, c] : count_) std::printf("  %4d x %s\n", c, kind.c_str());
  }

 private:
  mutable std::mutex mutex_;
  std::map<std::string, int> count_;
  int shown_ = 0;
};

// What the child has said so far.
struct Heard {
  std::optional<std::string> inFlight;  // begun, not done
  std::int64_t inFlightDelta = 0;
  std::string lastDone;
  int begins = 0;
  std::vector<std::string> lines;
};

class Child {
 public:
  Child(const Settings& s, const fs::path& folder, std::uint32_t seed, const fs::path& errorLog) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string dir = folder.string(), seedText = std::to_string(seed);
    const std::string levels = std::to_string(s.levels);
    std::vector<char*> argv{const_cast<char*>(s.driver.c_str()), const_cast<char*>("--data-dir"),
                            const_cast<char*>(dir.c_str()),      const_cast<char*>("--seed"),
                            const_cast<char*>(seedText.c_str()), const_cast<char*>("--levels"),
                            const_cast<char*>(levels.c_str()),   nullptr};
    if (posix_spawn(&pid_, s.driver.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
      std::fprintf(stderr, "cannot start %s\n", s.driver.c_str());
      std::exit(2);
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    fd_ = fds[0];
  }
  ~Child() {
    if (fd_ >= 0) ::close(fd_);
  }

  // Reads what arrives within `timeoutMs`; false once the child has closed its end.
  bool read(int timeoutMs, std::vector<std::string>& lines) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return true;
    char buffer[4096];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n <= 0) return false;
    pending_.append(buffer, static_cast<std::size_t>(n));
    for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
      lines.push_back(pending_.substr(0, end));
      pending_.erase(0, end + 1);
    }
    return true;
  }

  void kill() { ::kill(pid_, SIGKILL); }
  int wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    return status;
  }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  std::string pending_;
};

std::string integrity(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string verdict = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    else verdict = sqlite3_errmsg(db);
    sqlite3_finalize(st);
  }
  sqlite3_close_v2(db);
  return verdict;
}

class Lane {
 public:
  Lane(int index, const Settings& s, Findings& findings, int quota)
      : index_(index), settings_(s), findings_(findings), quota_(quota), random_(s.seed * 7919u + static_cast<unsigned>(index)) {
    folder_ = fs::temp_directory_path() / ("karvelo-kill-" + std::to_string(::getpid()) + "-" + std::to_string(index));
    errorLog_ = folder_.string() + ".stderr";
  }
  ~Lane() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
    fs::remove(errorLog_, ec);
  }

  void run(const Clock::time_point deadline) {
    while (kills_ < quota_ && Clock::now() < deadline) {
      if (kills_ % 12 == 0 && !freshDone_) freshFolder();
      freshDone_ = kills_ % 12 == 0;
      oneChild();
    }
  }
  int kills() const { return kills_; }
  int children() const { return children_; }

 private:
  void freshFolder() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
    fs::create_directories(folder_);
    worth_ = 0;
  }

  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  void oneChild() {
    ++children_;
    Heard heard;
    Child child(settings_, folder_, static_cast<std::uint32_t>(random_()), errorLog_);
    const auto started = Clock::now();
    const bool atTime = pick(0, 1) == 0;
    const auto killAt = started + std::chrono::milliseconds(pick(0, 700));
    const int killInBegin = pick(1, 14);
    const auto giveUp = started + std::chrono::seconds(20);
    bool open = true, killed = false;
    std::vector<std::string> lines;
    while (open) {
      const auto now = Clock::now();
      if (now >= giveUp || (atTime && now >= killAt)) break;
      const int wait =
          atTime ? static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(killAt - now).count()) : 50;
      lines.clear();
      open = child.read(std::max(wait, 0), lines);
      bool reached = false;
      for (const std::string& l : lines) reached |= hear(heard, l) && heard.begins == killInBegin;
      if (!atTime && reached) {
        std::this_thread::sleep_for(std::chrono::microseconds(pick(0, 4000)));
        break;
      }
    }
    if (open) {
      child.kill();
      killed = true;
    }
    const int status = child.wait();
    for (lines.clear(); child.read(0, lines);) {}
    for (const std::string& l : lines) hear(heard, l);
    const bool saidWhy = !heard.lines.empty() && heard.lines.back().rfind("fail ", 0) == 0;
    if (killed) ++kills_;
    else if ((!WIFEXITED(status) || WEXITSTATUS(status) != 0) && !saidWhy) noteExit(status, heard);
    checkStore(heard);
  }

  // Keeps track of the child's lines; true for a "begin".
  bool hear(Heard& h, const std::string& line) {
    h.lines.push_back(line);
    char what[64] = {};
    long long number = 0;
    if (std::sscanf(line.c_str(), "begin %63s %lld", what, &number) == 2) {
      h.inFlight = what;
      h.inFlightDelta = number;
      ++h.begins;
      return true;
    }
    if (std::sscanf(line.c_str(), "done %63s %lld", what, &number) == 2) {
      if (number != worth_ + (h.inFlight ? h.inFlightDelta : 0))
        report("the game's own worth after " + std::string(what) + " disagrees with the operations",
               "the child says " + std::to_string(number) + ", the operations account for " +
                   std::to_string(worth_ + (h.inFlight ? h.inFlightDelta : 0)));
      worth_ = number;
      h.lastDone = what;
      h.inFlight.reset();
      return false;
    }
    if (line.rfind("fail ", 0) == 0) {
      std::string before;
      for (std::size_t i = h.lines.size() > 5 ? h.lines.size() - 5 : 0; i + 1 < h.lines.size(); ++i) before += h.lines[i] + " | ";
      report("the game broke a rule while playing, without a kill", before + line.substr(5));
    }
    return false;
  }

  void noteExit(int status, const Heard& heard) {
    std::string tail;
    for (std::size_t i = heard.lines.size() > 3 ? heard.lines.size() - 3 : 0; i < heard.lines.size(); ++i)
      tail += " | " + heard.lines[i];
    const std::string how = WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                                                : "exited with " + std::to_string(WEXITSTATUS(status));
    // the next child writes over its error log: keep the end of it here
    std::ifstream errors(errorLog_);
    std::string text{std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>()};
    if (text.size() > 1500) text = "..." + text.substr(text.size() - 1500);
    report("the child ended by itself, not by the kill", how + "; its last lines" + tail + "; its errors:\n" + text);
  }

  void checkStore(const Heard& heard) {
    const fs::path file = folder_ / "prefs.sqlite";
    std::error_code ec;
    if (!fs::exists(file, ec)) return;  // killed before the store made its file
    const std::string verdict = integrity(file);
    if (verdict != "ok") report("SQLite finds the save damaged", verdict);

    std::vector<std::string> log;
    engine::SqlitePrefsStore store(file, [&log](std::string_view l) { log.emplace_back(l); });
    for (const std::string& l : log)
      if (l.find("could not be read") != std::string::npos || l.find("cannot open") != std::string::npos)
        report("the game cannot read its save after a kill", l);

    const std::int64_t found = hardening::worthOf(store).total();
    const std::string during = heard.inFlight           ? *heard.inFlight
                               : heard.lastDone.empty() ? std::string("the child's start")
                                                        : "the pause after " + heard.lastDone;
    const bool before = found == worth_;
    const bool after = heard.inFlight && found == worth_ + heard.inFlightDelta;
    if (!before && !after) {
      std::string allowed = std::to_string(worth_);
      if (heard.inFlight && heard.inFlightDelta != 0) allowed += " or " + std::to_string(worth_ + heard.inFlightDelta);
      report("a kill during " + during + " left the save worth what no finished operation accounts for",
             "worth " + std::to_string(found) + ", allowed " + allowed + "; " + hardening::describeWorthKeys(store));
    }
    for (const std::string& wrong : hardening::inconsistencies(store))
      report("a kill during " + during + " left the shop's keys disagreeing", wrong + "; " + hardening::describeWorthKeys(store));
    worth_ = found;  // the next child starts from what is there
    // A save already found wrong would be found wrong again by every later kill: start over.
    if (foundHere_ > 0) {
      foundHere_ = 0;
      freshFolder();
    }
  }

  void report(const std::string& kind, const std::string& detail) {
    ++foundHere_;
    findings_.add({kind, "lane " + std::to_string(index_) + ", kill " + std::to_string(kills_) + ": " + detail}, folder_,
                  settings_);
  }

  int index_;
  const Settings& settings_;
  Findings& findings_;
  int quota_;
  std::mt19937 random_;
  fs::path folder_;
  std::string errorLog_;
  std::int64_t worth_ = 0;
  int kills_ = 0;
  int children_ = 0;
  bool freshDone_ = false;
  int foundHere_ = 0;  // findings since the folder was last checked
};

Settings parse(int argc, char** argv) {
  Settings s;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i], value = argv[i + 1];
    if (flag == "--driver") s.driver = value;
    else if (flag == "--kills") s.kills = std::max(1, std::atoi(value.c_str()));
    else if (flag == "--lanes") s.lanes = std::max(1, std::atoi(value.c_str()));
    else if (flag == "--seed") s.seed = static_cast<std::uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
    else if (flag == "--keep") s.keep = value;
    else if (flag == "--max-seconds") s.maxSeconds = std::atof(value.c_str());
    else if (flag == "--levels") s.levels = std::max(2, std::atoi(value.c_str()));
  }
  if (s.driver.empty()) {
    std::fprintf(stderr,
                 "usage: hardening_kill_test --driver PATH [--kills N] [--lanes K] [--seed S] [--keep DIR] [--max-seconds S] "
                 "[--levels N]\n");
    std::exit(2);
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  const Settings settings = parse(argc, argv);
  std::printf("kill test: %d kills over %d lanes, seed %u\n", settings.kills, settings.lanes, settings.seed);
  std::fflush(stdout);
  Findings findings;
  const auto start = Clock::now();
  const auto deadline = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(settings.maxSeconds));
  std::vector<std::unique_ptr<Lane>> lanes;
  for (int i = 0; i < settings.lanes; ++i)
    lanes.push_back(std::make_unique<Lane>(i, settings, findings, (settings.kills + settings.lanes - 1 - i) / settings.lanes));
  std::vector<std::thread> threads;
  for (auto& lane : lanes) threads.emplace_back([&lane, deadline] { lane->run(deadline); });
  for (std::thread& t : threads) t.join();

  int kills = 0, children = 0;
  for (const auto& lane : lanes) {
    kills += lane->kills();
    children += lane->children();
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("kill test: %d kills, %d children, %.1f s, %d findings\n", kills, children, seconds, findings.total());
  findings.summary();
  if (kills < settings.kills) {
    std::printf("kill test: only %d of %d kills within %.0f s\n", kills, settings.kills, settings.maxSeconds);
    return 1;
  }
  return findings.total() == 0 ? 0 : 1;
}
