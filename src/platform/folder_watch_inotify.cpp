/*
 * Turns inotify events for one folder into FolderChange calls on a thread of its own. watch sets
 * up the inotify watch and a stop eventfd before any thread starts, so every failure returns an
 * error with nothing running. The destructor's write to the eventfd wakes the thread's poll and
 * makes it return. The join that follows means the handler is no longer running.
 */
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>

#include "platform/folder_watch.hpp"

namespace tarnwick::platform {

namespace {

// Closes the descriptor it owns. release lets watch pass both descriptors on only once all setup
// has succeeded.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// IN_ONLYDIR makes adding the watch fail for a path that is not a folder. The SELF events report
// the folder itself being deleted or moved.
constexpr std::uint32_t kEvents = IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE | IN_MOVED_FROM |
                                  IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

class InotifyWatcher final : public FolderWatcher {
 public:
  InotifyWatcher(std::filesystem::path folder, int inotify_fd, int stop_fd, FolderChangeHandler handler)
      : folder_(std::move(folder)), inotify_(inotify_fd), stop_(stop_fd), handler_(std::move(handler)) {
    // Started last in the body, after every member run uses has been initialised.
    thread_ = std::thread([this] { run(); });
  }

  ~InotifyWatcher() override {
    std::uint64_t one = 1;
    (void)!::write(stop_.get(), &one, sizeof one);
    thread_.join();
  }

 private:
  void run() {
    // Aligned as inotify_event requires.
    alignas(inotify_event) std::array<char, std::size_t{16} * 1024> buffer;
    for (;;) {
      std::array<pollfd, 2> fds{{{inotify_.get(), POLLIN, 0}, {stop_.get(), POLLIN, 0}}};
      if (::poll(fds.data(), fds.size(), -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      // The stop request is checked before reading, so events still pending are dropped once the
      // destructor asks to stop.
      if (fds[1].revents) return;
      // The descriptor is non-blocking, so a wakeup with nothing to read gives EAGAIN and goes
      // back to poll.
      ssize_t length = ::read(inotify_.get(), buffer.data(), buffer.size());
      if (length < 0) {
        if (errno == EINTR || errno == EAGAIN) continue;
        handler_(fail(std::string("cannot read folder changes: ") + std::strerror(errno)));
        return;
      }
      for (ssize_t offset = 0; offset < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + offset);
        // Each record is the fixed header followed by `len` bytes of padded name, which is how the
        // loop steps to the next record.
        offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        // A named event reports the entry's path, and a nameless one reports the folder itself.
        // IN_IGNORED, which only says the watch is gone, is skipped.
        if (event->mask & IN_Q_OVERFLOW) {
          handler_(fail("folder change notifications were lost"));
        } else if (event->len > 0) {
          handler_(FolderChange{{folder_ / std::string(event->name)}});
        } else if (!(event->mask & IN_IGNORED)) {
          handler_(FolderChange{{folder_}});
        }
      }
    }
  }

  std::filesystem::path folder_;
  FileDescriptor inotify_;
  FileDescriptor stop_;
  FolderChangeHandler handler_;
  std::thread thread_;
};

}  // namespace

Result<std::unique_ptr<FolderWatcher>> FolderWatcher::watch(const std::filesystem::path& folder,
                                                           FolderChangeHandler handler) {
  FileDescriptor inotify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  if (inotify.get() < 0) return fail(std::string("inotify: ") + std::strerror(errno));
  if (::inotify_add_watch(inotify.get(), folder.c_str(), kEvents) < 0)
    return fail("cannot watch " + folder.string() + ": " + std::strerror(errno));
  FileDescriptor stop(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (stop.get() < 0) return fail(std::string("eventfd: ") + std::strerror(errno));
  return std::unique_ptr<FolderWatcher>(
      new InotifyWatcher(folder, inotify.release(), stop.release(), std::move(handler)));
}

}  // namespace tarnwick::platform
