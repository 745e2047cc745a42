#pragma once
// Files: whole-file byte reads and writes, the per-app data folder, and text
// resources under assets/.
//
// Reads open regular files only: a directory, FIFO, socket or device standing
// at the path is refused without being read or waited on (a FIFO never blocks
// the caller). writeFileAtomic writes a temporary file beside the target,
// flushes it to disk and renames it over the target, so a crash mid-write
// leaves either the old or the new file, never a torn one. The temporary name
// is "<path>.tmp-<pid>-<n>", unique to the process and the write, so two
// processes saving the same file never share one: the last rename wins and
// each reports only what it really wrote. Paths are plain filesystem paths;
// resource names are relative to the assets folder and may not climb out of it
// ("..", absolute names and NUL bytes are refused with a log line).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

using Bytes = std::vector<std::uint8_t>;

// Why a read gave nothing.
enum class ReadFailure {
  Missing,         // nothing at the path
  NotRegularFile,  // a directory, FIFO, socket or device stands there
  TooLarge,        // larger than the caller's limit
  Failed,          // it could not be opened or read (permissions, I/O error)
};
inline constexpr std::size_t kNoSizeLimit = std::numeric_limits<std::size_t>::max();

// The whole regular file, or nothing (no log line; `failure`, when given, says
// why). A file larger than `maxBytes` is refused before any byte is read.
std::optional<Bytes> readFileBytes(const std::filesystem::path& path, std::size_t maxBytes = kNoSizeLimit,
                                   ReadFailure* failure = nullptr);
std::optional<std::string> readFileText(const std::filesystem::path& path);

// Creates the target's folder when it is missing. Returns false on any
// failure, with the reason in `*error` when given and logged otherwise; the
// previous file is then untouched and no temporary file is left behind. The
// reason names the real cause (a folder that cannot be created is named with
// why, such as "Permission denied", not as missing).
bool writeFileAtomic(const std::filesystem::path& path, const Bytes& bytes, std::string* error = nullptr);
bool writeFileAtomic(const std::filesystem::path& path, std::string_view text, std::string* error = nullptr);

// Copies a file that could not be read as what it should be to the first free
// name "<path>.corrupt-<n>" (n from 1) beside it, so that whatever replaces it
// does not lose it. The copy is made like an atomic write (temporary name,
// flush, rename to a name that is still free), so a failed copy leaves
// nothing behind: no torn or empty "<path>.corrupt-<n>". Returns the copy's
// path, or nothing (and logs) when no copy could be made; a path that is not a
// regular file is never copied.
std::optional<std::filesystem::path> keepCorruptCopy(const std::filesystem::path& path);

// Removes what writeFileAtomic leaves beside `path` when its process is
// killed between writing the temporary file and the rename: each
// "<path>.tmp-<pid>-<n>" regular file whose process no longer runs, with one
// log line each. Files of a process still running (this one, another copy of
// the game saving now) are left alone; so is every other name. Call it before
// the file is first read. Returns how many were removed.
int removeInterruptedWrites(const std::filesystem::path& path);

// Test hook: makes every write of this layer (atomic writes and kept copies)
// fail as on a full disk (ENOSPC) once `bytes` more bytes have been written
// from now on; nothing stops it but a call with std::nullopt.
void failWritesAfter(std::optional<std::size_t> bytes);
// Test hook of the executable: with CAMPUS_TEST_SLOW_WRITES_MS=N in the
// environment, each piece this layer writes waits N milliseconds first (its
// temporary file is open by then), as on a very slow disk, so that a test can
// catch the process in the middle of a save.

// The per-app data folder: the --data-dir override, else $XDG_DATA_HOME/campus,
// else ~/.local/share/campus. Created on first use.
const std::filesystem::path& dataFolder();
void setDataFolder(const std::filesystem::path& folder);

// The assets folder: the --assets override, else $CAMPUS_ASSETS, else the
// source tree's assets/ folder compiled in.
const std::filesystem::path& assetsFolder();
void setAssetsFolder(const std::filesystem::path& folder);

// Path of a resource inside the assets folder, or nothing for a name that is
// empty, absolute or climbs out with "..".
std::optional<std::filesystem::path> resourcePath(std::string_view name);
// Text of a resource ("tables/surnames.json", "text/MultiLang.txt"); nothing
// (and a log line) when it is missing or the name is refused.
std::optional<std::string> readResourceText(std::string_view name);

}  // namespace eng
