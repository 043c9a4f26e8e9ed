/*
 * Reads, writes, lists and sets aside whole files, turning failures into return values and
 * optional error texts. A write fills a temporary file, flushes it and renames it over its target;
 * RemoveStaleTemporaryFiles later recognises what an interrupted write left by its name alone, so
 * both must keep the same name pattern. ReadAssetText only resolves the path and leaves the
 * reading to ReadFileBytes, while ReadSmallFile works on its own descriptor to check type and
 * size.
 */
#include "platform/core/Files.h"

#include "platform/core/DataFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

// Collects 16 KiB chunks until fread yields nothing, so the size need not be known first and has
// no upper bound. An empty file gives an empty vector, not nullopt.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const fs::path& path, std::string* error) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    if (error) *error = path.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[16384];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  // fread returns 0 at the end and on an error alike; ferror tells them apart and must be asked
  // before fclose ends the stream.
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    if (error) *error = path.string() + ": read error";
    return std::nullopt;
  }
  return bytes;
}

std::optional<std::vector<std::uint8_t>> ReadSmallFile(const fs::path& path, std::uintmax_t maxSize,
                                                       std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return std::nullopt;
  };
  // Non-blocking, so that opening a FIFO returns at once; checked on the descriptor itself.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail("not a regular file");
  }
  if (static_cast<std::uintmax_t>(st.st_size) > maxSize) {
    ::close(fd);
    return fail(std::to_string(st.st_size) + " bytes is too large (at most " + std::to_string(maxSize) + ")");
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // close may change errno, so the reason is kept first.
      const int err = errno;
      ::close(fd);
      return fail(std::string("read error: ") + std::strerror(err));
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
    // Checked after each chunk, so the vector never holds more than one 16 KiB chunk beyond
    // maxSize.
    if (bytes.size() > maxSize) {  // grew while being read
      ::close(fd);
      return fail("more than " + std::to_string(maxSize) + " bytes");
    }
  }
  ::close(fd);
  return bytes;
}

std::optional<std::string> ReadAssetText(const std::string& path, std::string* error) {
  fs::path file(path);
  if (file.is_relative()) file = AssetsFolder::Path() / file;
  // This text already holds the resolved path, so the caller's message shows the path as given,
  // then the resolved one, then the reason.
  std::string readError;
  const auto bytes = ReadFileBytes(file, &readError);
  if (!bytes) {
    if (error) *error = path + ": " + readError;
    return std::nullopt;
  }
  return std::string(bytes->begin(), bytes->end());
}

bool WriteFileAtomic(const fs::path& path, const void* data, std::size_t size, std::string* error) {
  // Takes errno before the clean-up below can change it.
  auto fail = [&](const std::string& what, int err) {
    if (error) *error = path.string() + ": " + what + ": " + std::strerror(err);
    return false;
  };
  std::error_code ec;
  // ec is not looked at: if the folder is still missing, mkostemp fails and gives the reason.
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  // A name of its own for every write: two writers never share a temporary file, and O_EXCL
  // never opens what is already there (a link is not followed).
  std::string name = path.string() + ".tmp-XXXXXX";
  // Replaces the six X in name in place, so tmp may be taken from it only afterwards. The file
  // starts with mode 0600, hence the fchmod to 0644.
  int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return fail("cannot create temporary file", errno);
  const fs::path tmp = name;
  ::fchmod(fd, 0644);
  const auto* p = static_cast<const std::uint8_t*>(data);
  std::size_t left = size;
  while (left > 0) {
    ssize_t w = ::write(fd, p, left);
    if (w < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      ::unlink(tmp.c_str());
      return fail("write failed", err);
    }
    // write may take only a part: if it takes 65536 of 100000 bytes, the next round starts there
    // with 34464 left.
    p += w;
    left -= static_cast<std::size_t>(w);
  }
  // Close even when the flush fails, or the descriptor leaks.
  int err = ::fsync(fd) != 0 ? errno : 0;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err != 0) {
    ::unlink(tmp.c_str());
    return fail("flush failed", err);
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    err = errno;
    ::unlink(tmp.c_str());
    return fail("rename failed", err);
  }
  // The rename itself lives in the folder: flush that too, so it survives a power cut.
  fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  // The new file is already in place, so a folder that cannot be opened or flushed does not make
  // the call fail.
  int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

bool WriteFileAtomic(const fs::path& path, const std::vector<std::uint8_t>& bytes, std::string* error) {
  return WriteFileAtomic(path, bytes.data(), bytes.size(), error);
}

namespace {
// Judges what follows the last ".tmp": nothing, or a dash and six characters.
// "save.json.tmp-a1B2c3" leaves "-a1B2c3" and matches; "save.tmp.json" leaves ".json" and does
// not. A name that starts with its only ".tmp" is refused.
bool IsTemporaryName(const std::string& name) {
  const auto at = name.rfind(".tmp");
  if (at == std::string::npos || at == 0) return false;
  const std::string rest = name.substr(at + 4);
  return rest.empty() || (rest.size() == 7 && rest[0] == '-');
}
}  // namespace

int RemoveStaleTemporaryFiles(const fs::path& folder) {
  int removed = 0;
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    if (!IsTemporaryName(it->path().filename().string())) continue;
    // An error of its own, so an entry whose type cannot be read is skipped without ending the
    // loop.
    std::error_code typeError;
    const fs::file_type type = it->symlink_status(typeError).type();
    if (typeError || (type != fs::file_type::regular && type != fs::file_type::symlink)) continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

fs::path MoveAside(const fs::path& path) {
  for (int n = 1; n < 10000; ++n) {
    fs::path target = path;
    target += ".broken-" + std::to_string(n);
    std::error_code ec;
    if (fs::exists(target, ec)) continue;
    fs::rename(path, target, ec);
    // A failed rename ends the search at once with an empty path; only a taken name moves on to
    // the next number.
    return ec ? fs::path() : target;
  }
  return {};
}

bool IsFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool IsFolder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool PathExists(const fs::path& path) {
  std::error_code ec;
  const fs::file_type type = fs::symlink_status(path, ec).type();
  // symlink_status gives none on an error, so a path that cannot be examined counts as absent.
  return type != fs::file_type::not_found && type != fs::file_type::none;
}

std::vector<fs::path> FilesIn(const fs::path& folder, const std::string& extension, bool recursive,
                              std::string* error) {
  std::vector<fs::path> files;
  std::error_code ec;
  // A missing folder is an empty result without an error text.
  if (!fs::is_directory(folder, ec)) return files;
  auto keep = [&](const fs::directory_entry& entry) {
    std::error_code typeError;
    // The extension is compared with its dot and in its exact case: ".png" keeps "a.png" but not
    // "a.PNG".
    if (entry.is_regular_file(typeError) && (extension.empty() || entry.path().extension() == extension))
      files.push_back(entry.path());
  };
  if (recursive) {
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      keep(*it);
  } else {
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
      keep(*it);
  }
  // Files found before the failure are still returned, so a caller that needs the full list must
  // look at error.
  if (ec && error) *error = ec.message();
  std::sort(files.begin(), files.end());
  return files;
}

bool MakeFolders(const fs::path& folder, std::string* error) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  // create_directories returns false for a folder that already exists, so success is judged by
  // what is there afterwards.
  if (!ec && fs::is_directory(folder, ec)) return true;
  if (error) *error = ec ? ec.message() : "not a folder";
  return false;
}

}  // namespace engine
