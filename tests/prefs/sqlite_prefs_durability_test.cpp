// A store that returned survives the process being killed at any moment: a child process keeps
// saving, the test kills it with SIGKILL at random moments and checks what the file holds.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>

#include "engine/prefs/sqlite_prefs_store.h"
#include "log_lines.h"
#include "raw_db.h"
#include "temp_folder.h"

namespace {

constexpr int kKills = 25;

std::string labelFor(std::int32_t n) {
  std::string label(1, 'v');
  label += std::to_string(n);
  return label;
}

// The child: saves a rising counter with two companion keys, and reports each counter value on
// the pipe only after storeInt has returned.
[[noreturn]] void keepSaving(const std::filesystem::path& file, int ackFd) {
  {
    engine::SqlitePrefsStore store(file, [](std::string_view) {});
    if (store.inMemoryOnly()) _exit(2);
    for (std::int32_t next = store.loadInt("counter") + 1;; ++next) {
      store.storeText("label", labelFor(next));
      store.storeFloat("ratio", static_cast<float>(next) * 0.5f);
      store.storeInt("counter", next);
      if (write(ackFd, &next, sizeof next) != static_cast<ssize_t>(sizeof next)) break;
    }
  }
  _exit(0);
}

// Waits up to `timeoutMs` for one acknowledged value; false when none came.
bool readAck(int fd, std::int32_t& value, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, timeoutMs) <= 0) return false;
  return read(fd, &value, sizeof value) == static_cast<ssize_t>(sizeof value);
}

TEST(SqlitePrefsDurability, TheLastAcknowledgedStoreSurvivesSigkill) {
  testsupport::TempFolder tmp;
  const auto file = tmp / "prefs.sqlite";
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayUs(0, 6000);

  std::int32_t lastAck = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      keepSaving(file, fds[1]);
    }
    close(fds[1]);

    // The kill lands while the child is saving, not while it is still starting up.
    std::int32_t ack = 0;
    const bool started = readAck(fds[0], ack, 10000);
    if (started) lastAck = std::max(lastAck, ack);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    while (readAck(fds[0], ack, 0)) lastAck = std::max(lastAck, ack);
    close(fds[0]);
    ASSERT_TRUE(started) << "the child never saved (exit status " << status << ")";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    {
      prefs_test::RawDb raw(file);
      ASSERT_EQ(raw.run("PRAGMA integrity_check"), "ok");
    }
    prefs_test::LogLines log;
    engine::SqlitePrefsStore store(file, log.sink());
    ASSERT_FALSE(store.inMemoryOnly()) << log.joined();
    EXPECT_TRUE(log.lines.empty()) << log.joined();
    // At most one store can have reached the disk without being acknowledged.
    const std::int32_t counter = store.loadInt("counter");
    ASSERT_GE(counter, lastAck);
    ASSERT_LE(counter, lastAck + 1);
    const std::string label = store.loadText("label");
    EXPECT_TRUE(label == labelFor(counter) || label == labelFor(counter + 1)) << label;
    const float ratio = store.loadFloat("ratio");
    EXPECT_TRUE(ratio == static_cast<float>(counter) * 0.5f || ratio == static_cast<float>(counter + 1) * 0.5f) << ratio;
    lastAck = counter;
  }
}

}  // namespace
