#pragma once
// Whole-file reading and writing for save files and preferences.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The game asks the file system only through these helpers and the two folders (DataFolder,
// AssetsFolder), so a port swaps one place (on Android the assets live inside the package).
// None of them throws; an error reads as "no".
bool IsFile(const std::filesystem::path& path);    // a regular file, also behind a link
bool IsFolder(const std::filesystem::path& path);  // a folder, also behind a link
// Anything at `path`, a dangling link included (the link itself is not followed).
bool PathExists(const std::filesystem::path& path);
// The regular files in `folder` (and below it when `recursive`) whose extension is `extension`
// (every file when empty), sorted; empty when the folder cannot be listed. `error` is set when
// the listing failed part way.
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder, const std::string& extension = {},
                                           bool recursive = false, std::string* error = nullptr);
// Creates `folder` and its missing parents; false (and `error` set) when it cannot.
bool MakeFolders(const std::filesystem::path& folder, std::string* error = nullptr);

// Save files and preferences hold a few dozen values; anything larger is not one of ours.
inline constexpr std::uintmax_t MAX_SMALL_FILE_SIZE = 1 << 20;

// Reads the whole file; nullopt (and `error` set) when it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path,
                                                       std::string* error = nullptr);

// Reads a file the game itself keeps (save files, preferences): only a regular file (a FIFO or a
// device, also behind a link, would block or never end) of at most `maxSize` bytes.
std::optional<std::vector<std::uint8_t>> ReadSmallFile(const std::filesystem::path& path,
                                                       std::uintmax_t maxSize, std::string* error = nullptr);

// The text of an asset; a relative path is taken under the assets folder. nullopt (and `error`
// set, starting with `path`) when it cannot be read.
std::optional<std::string> ReadAssetText(const std::string& path, std::string* error = nullptr);

// Writes to a new temporary file beside `path` ("<name>.tmp-XXXXXX", created exclusively, so
// nothing already there, a link or a folder, is ever opened or written through), flushes it to
// disk and renames it over `path`: a crash during the write leaves either the old file or the
// new one. Creates missing parent folders.
bool WriteFileAtomic(const std::filesystem::path& path, const void* data, std::size_t size,
                     std::string* error = nullptr);
bool WriteFileAtomic(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
                     std::string* error = nullptr);

// Renames an unreadable file to "<name>.broken-<n>" (the first n not yet taken) so that it is kept
// for inspection and never overwritten. Returns the new path, or an empty path on failure.
std::filesystem::path MoveAside(const std::filesystem::path& path);

// Removes the temporary files a crashed writer left in `folder` ("*.tmp-XXXXXX", and "*.tmp" of
// older versions): plain files and links (never what a link points to); folders are left alone.
// Only safe while no other writer uses the folder (see DataFolderLock). Returns how many went.
int RemoveStaleTemporaryFiles(const std::filesystem::path& folder);

}  // namespace engine
