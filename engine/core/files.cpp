#include "engine/core/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace eng {
namespace fs = std::filesystem;

std::optional<Bytes> readFileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // A read error (a directory in the file's place, a failing disk) throws out
  // of the stream buffer rather than setting badbit.
  try {
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<std::string> readFileText(const fs::path& path) {
  auto bytes = readFileBytes(path);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

namespace {
bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}
}  // namespace

bool writeFileAtomic(const fs::path& path, const Bytes& bytes) {
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  const fs::path tmp = path.string() + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    logWarning("file: cannot write " + tmp.string() + ": " + std::strerror(errno));
    return false;
  }
  const bool ok = writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  const int err = errno;
  ::close(fd);
  if (!ok) {
    logWarning("file: writing " + tmp.string() + " failed: " + std::strerror(err));
    ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    logWarning("file: cannot replace " + path.string() + ": " + std::strerror(errno));
    ::unlink(tmp.c_str());
    return false;
  }
  // The rename itself must reach the disk too.
  const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

bool writeFileAtomic(const fs::path& path, std::string_view text) {
  return writeFileAtomic(path, Bytes(text.begin(), text.end()));
}

std::optional<fs::path> keepCorruptCopy(const fs::path& path) {
  for (int n = 1; n < 1000; ++n) {
    fs::path copy = path.string() + ".corrupt-" + std::to_string(n);
    std::error_code ec;
    if (fs::exists(copy, ec) || ec) continue;
    if (fs::copy_file(path, copy, fs::copy_options::none, ec)) return copy;
    logWarning("file: cannot keep a copy of " + path.string() + ": " + ec.message());
    return std::nullopt;
  }
  logWarning("file: no free name for a copy of " + path.string());
  return std::nullopt;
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
