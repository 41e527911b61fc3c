#include "fs/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

namespace tarnwick::fs {

namespace {

// Callers show the operating system's own words ("Permission denied"), so
// the error carries just that.
std::string os_error(std::string_view, int err) { return std::strerror(err); }

Result<void> write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(os_error("write failed", errno));
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

constexpr std::string_view kTempMarker = ".tmp-";
constexpr std::size_t kTempSuffixLength = 6;  // mkstemp's XXXXXX

// The file a write of `path` must replace: `path` itself when it is no
// symbolic link, else where its chain of links ends (a relative link read
// from its own folder; a dangling end is created). Renaming over the link
// would turn it into a plain file and leave the file it points at stale, so
// a chain that loops or outruns the kernel's limit fails as opening it would.
Result<stdfs::path> final_target(const stdfs::path& path) {
  constexpr int kMaxLinks = 40;  // the kernel's own limit on a chain
  stdfs::path at = path;
  for (int hops = 0;; ++hops) {
    struct stat info {};
    // Missing or unreachable: the temporary's creation reports the cause.
    if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return at;
    if (hops == kMaxLinks) return fail(os_error("too many links", ELOOP));
    std::error_code ec;
    stdfs::path next = stdfs::read_symlink(at, ec);
    if (ec) return fail(os_error("cannot read link " + at.string(), ec.value()));
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
}

}  // namespace

Result<StagedFile> stage_file(const stdfs::path& link_or_target, std::string_view bytes) {
  auto resolved = final_target(link_or_target);
  if (!resolved) return fail(resolved.error());
  const stdfs::path target = std::move(*resolved);
  // The start-up sweep covers only our own folders; a write killed in the
  // user's (an export, a linked file's real folder) is cleared by the next
  // write of the same file. One older than a minute belongs to no live write.
  (void)remove_stale_temps_of(target, stdfs::file_time_type::clock::now() - std::chrono::minutes(1));
  std::string pattern = target.string() + std::string(kTempMarker) + std::string(kTempSuffixLength, 'X');
  int fd = ::mkstemp(pattern.data());
  if (fd < 0) return fail(os_error("cannot create " + pattern, errno));

  auto abandon = [&](std::string error) -> Result<StagedFile> {
    ::close(fd);
    ::unlink(pattern.c_str());
    return fail(std::move(error));
  };

  // mkstemp makes the file 0600; keep the mode the target had, or what a
  // plain create would have given.
  mode_t mode;
  struct stat existing{};
  if (::stat(target.c_str(), &existing) == 0) {
    mode = existing.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(fd, mode) != 0) return abandon(os_error("cannot set mode", errno));
  if (auto r = write_all(fd, bytes); !r) return abandon(r.error());
  if (::fsync(fd) != 0) return abandon(os_error("cannot flush", errno));
  if (::close(fd) != 0) {
    ::unlink(pattern.c_str());
    return fail(os_error("cannot close", errno));
  }
  return StagedFile(pattern, target);
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : temp_(std::exchange(other.temp_, {})), target_(std::move(other.target_)) {}

StagedFile::~StagedFile() {
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

Result<void> StagedFile::commit() {
  if (temp_.empty()) return fail("nothing staged");
  const stdfs::path temp = std::exchange(temp_, {});
  if (::rename(temp.c_str(), target_.c_str()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    return fail(os_error("cannot replace " + target_.string(), err));
  }
  return {};
}

Result<void> write_file_via_temp(const stdfs::path& target, std::string_view bytes) {
  auto staged = stage_file(target, bytes);
  if (!staged) return fail(staged.error());
  return staged->commit();
}

bool is_staged_temp_name(std::string_view name) {
  const std::size_t tail = kTempMarker.size() + kTempSuffixLength;
  // A target name of its own comes first: ".tmp-abcdef" alone is not ours.
  if (name.size() <= tail) return false;
  const std::string_view suffix = name.substr(name.size() - tail);
  if (!suffix.starts_with(kTempMarker)) return false;
  return std::all_of(suffix.begin() + kTempMarker.size(), suffix.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
}

namespace {

bool remove_if_stale_temp(const stdfs::directory_entry& entry, stdfs::file_time_type cutoff) {
  std::error_code ec;
  // symlink_status: a link named like a temporary is not one of ours.
  if (!stdfs::is_regular_file(entry.symlink_status(ec)) || ec) return false;
  if (!is_staged_temp_name(entry.path().filename().string())) return false;
  const auto written = stdfs::last_write_time(entry.path(), ec);
  if (ec || written >= cutoff) return false;
  return stdfs::remove(entry.path(), ec) && !ec;
}

}  // namespace

std::size_t remove_stale_temp_files(const stdfs::path& folder, bool recursive, stdfs::file_time_type cutoff) {
  std::size_t removed = 0;
  std::error_code ec;
  const auto options = stdfs::directory_options::skip_permission_denied;
  if (recursive) {
    stdfs::recursive_directory_iterator it(folder, options, ec), end;
    for (; !ec && it != end; it.increment(ec)) removed += remove_if_stale_temp(*it, cutoff) ? 1 : 0;
  } else {
    stdfs::directory_iterator it(folder, options, ec), end;
    for (; !ec && it != end; it.increment(ec)) removed += remove_if_stale_temp(*it, cutoff) ? 1 : 0;
  }
  return removed;
}

std::size_t remove_stale_temps_of(const stdfs::path& target, stdfs::file_time_type cutoff) {
  const std::string own = target.filename().string() + std::string(kTempMarker);
  std::size_t removed = 0;
  std::error_code ec;
  const stdfs::path folder = target.has_parent_path() ? target.parent_path() : stdfs::path(".");
  stdfs::directory_iterator it(folder, stdfs::directory_options::skip_permission_denied, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() != own.size() + kTempSuffixLength || !name.starts_with(own)) continue;
    removed += remove_if_stale_temp(*it, cutoff) ? 1 : 0;
  }
  return removed;
}

Result<void> write_file(const stdfs::path& target, std::string_view bytes) {
  int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return fail(std::strerror(errno));
  auto r = write_all(fd, bytes);
  if (::close(fd) != 0 && r) return fail(std::strerror(errno));
  return r;
}

Result<std::string> read_file(const stdfs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail(os_error("cannot open " + path.string(), errno));
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return fail("cannot read " + path.string());
  return std::move(buffer).str();
}

Result<std::string> read_regular_file(const stdfs::path& path, std::size_t max_bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return fail(os_error("cannot open " + path.string(), errno));
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) return fail(os_error("cannot read " + path.string(), errno));
  if (!S_ISREG(info.st_mode)) return fail("not a regular file: " + path.string());
  if (static_cast<std::uint64_t>(info.st_size) > max_bytes) return fail("too large: " + path.string());
  std::string out;
  out.resize(static_cast<std::size_t>(info.st_size));
  std::size_t used = 0;
  // One byte more than the size: a file that grew since fstat is refused too.
  for (;;) {
    if (used == out.size()) {
      if (out.size() >= max_bytes) {
        char extra;
        const ssize_t n = ::read(fd, &extra, 1);
        if (n == 0) break;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(os_error("cannot read " + path.string(), errno));
        return fail("too large: " + path.string());
      }
      out.resize(std::min(max_bytes, out.size() + 4096));
    }
    const ssize_t n = ::read(fd, out.data() + used, out.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(os_error("cannot read " + path.string(), errno));
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  out.resize(used);
  return out;
}

bool is_safe_segment(std::string_view s) {
  if (s.empty() || s.size() > 128 || s == "." || s == "..") return false;
  for (char c : s) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '_' || c == '.';
    if (!ok) return false;
  }
  return true;
}

bool is_game_version(std::string_view text) {
  int parts = 0;
  std::size_t pos = 0;
  while (true) {
    std::size_t start = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
    if (pos == start || pos - start > 9) return false;
    ++parts;
    if (pos == text.size()) break;
    if (text[pos] != '.') return false;
    ++pos;
  }
  return parts >= 2 && parts <= 4;
}

Result<stdfs::path> confined_path(const stdfs::path& base, std::initializer_list<std::string_view> segments) {
  stdfs::path out = base;
  for (auto segment : segments) {
    if (!is_safe_segment(segment)) return fail("unsafe path segment");
    out /= stdfs::path(std::string(segment));
  }
  return out;
}

}  // namespace tarnwick::fs
