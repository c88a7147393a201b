#include "engine/prefs/save_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

std::unique_ptr<SaveLock> SaveLock::acquire(const std::filesystem::path& folder, Outcome& outcome, std::string& why) {
  std::error_code ec;
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  const std::filesystem::path file = folder / "prefs.lock";
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    outcome = Outcome::Unavailable;
    why = "cannot open " + file.string() + " (" + std::strerror(errno) + ")";
    return nullptr;
  }
  // flock, not fcntl: its lock belongs to this open file, so even a second store opened in the
  // same process is told the save is taken.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) {
      outcome = Outcome::HeldElsewhere;
      why = "another copy of the game holds " + file.string();
    } else {
      outcome = Outcome::Unavailable;
      why = "cannot lock " + file.string() + " (" + std::strerror(error) + ")";
    }
    return nullptr;
  }
  // Who holds it, for a person looking at the folder; the lock itself is what counts.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0 && ::write(fd, pid.data(), pid.size()) < 0) {
    // the number is only a hint
  }
  outcome = Outcome::Held;
  return std::unique_ptr<SaveLock>(new SaveLock(fd, file));
}

SaveLock::~SaveLock() { ::close(fd_); }

}  // namespace engine
