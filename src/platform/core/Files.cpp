#include "platform/core/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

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
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    if (error) *error = path.string() + ": read error";
    return std::nullopt;
  }
  return bytes;
}

bool WriteFileAtomic(const fs::path& path, const void* data, std::size_t size, std::string* error) {
  // Takes errno before the clean-up below can change it.
  auto fail = [&](const std::string& what, int err) {
    if (error) *error = path.string() + ": " + what + ": " + std::strerror(err);
    return false;
  };
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  fs::path tmp = path;
  tmp += ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot create temporary file", errno);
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

fs::path MoveAside(const fs::path& path) {
  for (int n = 1; n < 10000; ++n) {
    fs::path target = path;
    target += ".broken-" + std::to_string(n);
    std::error_code ec;
    if (fs::exists(target, ec)) continue;
    fs::rename(path, target, ec);
    return ec ? fs::path() : target;
  }
  return {};
}

}  // namespace engine
