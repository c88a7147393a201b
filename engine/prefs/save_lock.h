// One save, one writer: the first copy of the game on a save folder holds an advisory lock on
// "<folder>/prefs.lock" for as long as it runs. The system lets go of it when the process ends,
// however it ends, so a copy that was killed never leaves a lock behind that blocks the next.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

namespace engine {

class SaveLock {
 public:
  enum class Outcome {
    Held,            // this copy holds the save
    HeldElsewhere,   // another running copy holds it: do not start on this save
    Unavailable,     // no lock can be taken here (a read-only folder, no locking): go on without
  };

  // Takes the lock of `folder` (made when missing) without waiting. `why` says what stood in
  // the way when the outcome is not Held.
  static std::unique_ptr<SaveLock> acquire(const std::filesystem::path& folder, Outcome& outcome, std::string& why);
  ~SaveLock();
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;

  const std::filesystem::path& file() const { return file_; }

 private:
  SaveLock(int fd, std::filesystem::path file) : fd_(fd), file_(std::move(file)) {}
  int fd_;
  std::filesystem::path file_;
};

}  // namespace engine
