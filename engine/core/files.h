#pragma once
// Files: whole-file byte reads and writes, the per-app data folder, and text
// resources under assets/.
//
// writeFileAtomic writes a temporary file beside the target, flushes it to
// disk and renames it over the target, so a crash mid-write leaves either the
// old or the new file, never a torn one. Paths are plain filesystem paths;
// resource names are relative to the assets folder and may not climb out of it
// ("..", absolute names and NUL bytes are refused with a log line).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

using Bytes = std::vector<std::uint8_t>;

std::optional<Bytes> readFileBytes(const std::filesystem::path& path);
std::optional<std::string> readFileText(const std::filesystem::path& path);
// Returns false (and logs) on any failure; the previous file is then untouched.
bool writeFileAtomic(const std::filesystem::path& path, const Bytes& bytes);
bool writeFileAtomic(const std::filesystem::path& path, std::string_view text);

// Copies a file that could not be read as what it should be to the first free
// name "<path>.corrupt-<n>" (n from 1) beside it, so that whatever replaces it
// does not lose it. Returns the copy's path, or nothing (and logs) when no copy
// could be made.
std::optional<std::filesystem::path> keepCorruptCopy(const std::filesystem::path& path);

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
