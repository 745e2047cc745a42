#include "engine/core/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/core/log.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Closes now and reports whether the close itself succeeded.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Opens a regular file for reading. The type is checked before opening, so a
// device is never opened, and again on the open descriptor (the path may have
// changed in between); O_NONBLOCK keeps a FIFO swapped in from blocking open.
int openRegularFile(const fs::path& path, ReadFailure& failure, struct stat& info) {
  if (::stat(path.c_str(), &info) != 0) {
    failure = errno == ENOENT || errno == ENOTDIR ? ReadFailure::Missing : ReadFailure::Failed;
    return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    failure = ReadFailure::NotRegularFile;
    return -1;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    failure = errno == ENOENT ? ReadFailure::Missing : ReadFailure::Failed;
    return -1;
  }
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    failure = ReadFailure::NotRegularFile;
    ::close(fd);
    return -1;
  }
  return fd;
}

// Reads up to `size` bytes, retrying interrupted reads; -1 on an error.
ssize_t readSome(int fd, std::uint8_t* data, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd, data, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

std::optional<std::size_t>& writeBudget() {
  static std::optional<std::size_t> budget;
  return budget;
}

std::chrono::milliseconds writePause() {
  static const std::chrono::milliseconds pause = [] {
    const char* text = std::getenv("CAMPUS_TEST_SLOW_WRITES_MS");
    return std::chrono::milliseconds(text ? std::max(0L, std::strtol(text, nullptr, 10)) : 0L);
  }();
  return pause;
}

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
  if (writePause().count() > 0) std::this_thread::sleep_for(writePause());
  while (size > 0) {
    std::size_t chunk = size;
    if (auto& budget = writeBudget()) {
      if (*budget == 0) {
        errno = ENOSPC;
        return false;
      }
      chunk = std::min(chunk, *budget);
    }
    const ssize_t n = ::write(fd, data, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (auto& budget = writeBudget()) *budget -= static_cast<std::size_t>(n);
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// "<target>.tmp-<pid>-<n>": never the name another process or another write
// of this one is using.
fs::path temporaryNameFor(const fs::path& target) {
  static std::atomic<unsigned long> counter{0};
  return target.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

// Creates a fresh temporary file beside `target`, lets `fill` write it,
// flushes it and closes it. On any failure the temporary file is removed and
// the reason is in `error`.
template <class Fill>
std::optional<fs::path> writeTemporary(const fs::path& target, std::string& error, Fill&& fill) {
  const fs::path tmp = temporaryNameFor(target);
  FileDescriptor fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (fd.get() < 0) {
    error = "cannot write " + tmp.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  std::string reason;
  bool ok = fill(fd.get(), reason) && ::fsync(fd.get()) == 0;
  int err = errno;
  if (!fd.close() && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    error = "writing " + tmp.string() + " failed: " + (reason.empty() ? std::strerror(err) : reason);
    ::unlink(tmp.c_str());
    return std::nullopt;
  }
  return tmp;
}

// The rename itself must reach the disk too.
void syncFolderOf(const fs::path& path) {
  const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

}  // namespace

std::optional<Bytes> readFileBytes(const fs::path& path, std::size_t maxBytes, ReadFailure* failure) {
  ReadFailure why = ReadFailure::Failed;
  struct stat info {};
  const FileDescriptor fd(openRegularFile(path, why, info));
  auto fail = [&](ReadFailure reason) -> std::optional<Bytes> {
    if (failure) *failure = reason;
    return std::nullopt;
  };
  if (fd.get() < 0) return fail(why);
  const auto statedSize = static_cast<std::uint64_t>(info.st_size);
  if (statedSize > maxBytes) return fail(ReadFailure::TooLarge);
  Bytes bytes;
  bytes.reserve(static_cast<std::size_t>(statedSize));
  // The file may grow while it is read: never keep more than the limit.
  std::uint8_t buffer[64 * 1024];
  for (;;) {
    const ssize_t n = readSome(fd.get(), buffer, sizeof buffer);
    if (n < 0) return fail(ReadFailure::Failed);
    if (n == 0) break;
    if (static_cast<std::size_t>(n) > maxBytes - bytes.size()) return fail(ReadFailure::TooLarge);
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  return bytes;
}

std::optional<std::string> readFileText(const fs::path& path) {
  auto bytes = readFileBytes(path);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

void failWritesAfter(std::optional<std::size_t> bytes) { writeBudget() = bytes; }

bool writeFileAtomic(const fs::path& path, const Bytes& bytes, std::string* error) {
  std::string reason;
  auto report = [&] {
    if (error) {
      *error = reason;
    } else {
      logWarning("file: " + reason);
    }
    return false;
  };
  // A folder that cannot be made is the cause to name: the temporary file's
  // open would only say that the folder is not there.
  if (path.has_parent_path()) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
      reason = "cannot create the folder " + path.parent_path().string() + ": " + ec.message();
      return report();
    }
  }
  const auto tmp =
      writeTemporary(path, reason, [&](int fd, std::string&) { return writeAll(fd, bytes.data(), bytes.size()); });
  if (!tmp) return report();
  if (::rename(tmp->c_str(), path.c_str()) != 0) {
    reason = "cannot replace " + path.string() + ": " + std::strerror(errno);
    ::unlink(tmp->c_str());
    return report();
  }
  syncFolderOf(path);
  return true;
}

bool writeFileAtomic(const fs::path& path, std::string_view text, std::string* error) {
  return writeFileAtomic(path, Bytes(text.begin(), text.end()), error);
}

std::optional<fs::path> keepCorruptCopy(const fs::path& path) {
  auto fail = [&](const std::string& reason) -> std::optional<fs::path> {
    logWarning("file: cannot keep a copy of " + path.string() + ": " + reason);
    return std::nullopt;
  };
  ReadFailure why = ReadFailure::Failed;
  struct stat info {};
  const FileDescriptor source(openRegularFile(path, why, info));
  if (source.get() < 0)
    return fail(why == ReadFailure::NotRegularFile ? "it is not a regular file"
                : why == ReadFailure::Missing      ? "it is not there"
                                                   : "it cannot be opened");
  std::string reason;
  const auto tmp = writeTemporary(path, reason, [&](int fd, std::string& readError) {
    std::uint8_t buffer[64 * 1024];
    for (;;) {
      const ssize_t n = readSome(source.get(), buffer, sizeof buffer);
      if (n < 0) {
        readError = std::string("reading failed: ") + std::strerror(errno);
        return false;
      }
      if (n == 0) return true;
      if (!writeAll(fd, buffer, static_cast<std::size_t>(n))) return false;
    }
  });
  if (!tmp) return fail(reason);
  for (int n = 1; n < 1000; ++n) {
    fs::path copy = path.string() + ".corrupt-" + std::to_string(n);
    // Never replaces a copy kept earlier (or by another process meanwhile).
    if (::renameat2(AT_FDCWD, tmp->c_str(), AT_FDCWD, copy.c_str(), RENAME_NOREPLACE) == 0) {
      syncFolderOf(copy);
      return copy;
    }
    if (errno == EEXIST) continue;
    // A file system without no-replace renames: take the first name not there.
    if (errno == EINVAL || errno == ENOSYS) {
      std::error_code ec;
      if (fs::exists(copy, ec) || ec) continue;
      if (::rename(tmp->c_str(), copy.c_str()) == 0) {
        syncFolderOf(copy);
        return copy;
      }
    }
    reason = "cannot name it " + copy.string() + ": " + std::strerror(errno);
    ::unlink(tmp->c_str());
    return fail(reason);
  }
  ::unlink(tmp->c_str());
  return fail("no free name for the copy");
}

int removeInterruptedWrites(const fs::path& path) {
  const std::string prefix = path.filename().string() + ".tmp-";
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::error_code ec;
  fs::directory_iterator entries(folder, ec);  // none when there is no folder yet
  int removed = 0;
  for (; !ec && entries != fs::directory_iterator(); entries.increment(ec)) {
    const fs::directory_entry& entry = *entries;
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix)) continue;
    // "<pid>-<n>" and nothing else after the prefix.
    const char* rest = name.c_str() + prefix.size();
    char* end = nullptr;
    const long pid = std::strtol(rest, &end, 10);
    if (end == rest || *end != '-' || pid <= 0 || !std::isdigit(static_cast<unsigned char>(end[1]))) continue;
    const char* counter = end + 1;
    while (std::isdigit(static_cast<unsigned char>(*counter))) ++counter;
    if (*counter != '\0') continue;
    // Still running (this process, or another copy of the game saving now):
    // its write is not over. A process of another user also counts.
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) continue;
    std::error_code removeError;
    if (!entry.is_regular_file(removeError) || !fs::remove(entry.path(), removeError)) continue;
    logMessage("file: removed " + entry.path().string() + ", left by a save that was cut short (process " +
               std::to_string(pid) + " is gone)");
    ++removed;
  }
  return removed;
}

namespace {
fs::path& dataFolderSetting() {
  static fs::path folder;
  return folder;
}
fs::path& assetsFolderSetting() {
  static fs::path folder;
  return folder;
}
}  // namespace

void setDataFolder(const fs::path& folder) { dataFolderSetting() = folder; }

const fs::path& dataFolder() {
  fs::path& folder = dataFolderSetting();
  if (folder.empty()) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
      folder = fs::path(xdg) / "campus";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
      folder = fs::path(home) / ".local" / "share" / "campus";
    } else {
      folder = fs::current_path() / "campus-data";
    }
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  return folder;
}

void setAssetsFolder(const fs::path& folder) { assetsFolderSetting() = folder; }

const fs::path& assetsFolder() {
  fs::path& folder = assetsFolderSetting();
  if (folder.empty()) {
    const char* env = std::getenv("CAMPUS_ASSETS");
    folder = env && *env ? fs::path(env) : fs::path(CAMPUS_ASSETS_DIR);
  }
  return folder;
}

std::optional<fs::path> resourcePath(std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos) return std::nullopt;
  const fs::path rel(name);
  if (rel.is_absolute()) return std::nullopt;
  for (const auto& part : rel)
    if (part == "..") return std::nullopt;
  return assetsFolder() / rel;
}

std::optional<std::string> readResourceText(std::string_view name) {
  const auto path = resourcePath(name);
  if (!path) {
    logWarning("resource: refused name \"" + std::string(name) + "\"");
    return std::nullopt;
  }
  auto text = readFileText(*path);
  if (!text) logWarning("resource: not found \"" + std::string(name) + "\"");
  return text;
}

}  // namespace eng
