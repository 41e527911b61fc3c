#pragma once
// Sends the process's standard error to a file while alive, so a test can
// wait for a line that a background thread writes.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "fs/files.hpp"
#include "support/test_app.hpp"

namespace tarnwick::testing {

class StderrCapture {
 public:
  StderrCapture() {
    std::fflush(stderr);
    saved_ = ::dup(2);
    const int fd = ::open(file().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
    ::dup2(fd, 2);
    ::close(fd);
  }
  ~StderrCapture() {
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
  }
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // What was written so far.
  std::string text() const { return fs::read_file(file()).value_or(""); }

 private:
  std::filesystem::path file() const { return dir_.path() / "stderr"; }

  TempDir dir_;
  int saved_ = -1;
};

}  // namespace tarnwick::testing
