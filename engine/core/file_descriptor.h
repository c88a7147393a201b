// An open file descriptor that closes itself: the reads that must not block or leak (a save,
// a level, a sound) open by hand, to look at what they opened before reading it.
#pragma once
#include <unistd.h>

namespace engine {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace engine
