/*
 * Takes an exclusive lock on a file in the data folder without waiting, and ties it to an object's
 * life. Acquire opens the file, creating it if needed, then tries the lock; a failure returns null
 * with an outcome and an optional message.
 */
#include "platform/core/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& folder, Outcome& outcome,
                                                        std::string* error) {
  const std::filesystem::path file = folder / FILE_NAME;
  // Never through a link: the lock file is ours, in our folder.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    outcome = Outcome::Unavailable;
    if (error) *error = file.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first because close may overwrite errno.
    const int err = errno;
    ::close(fd);
    outcome = err == EWOULDBLOCK ? Outcome::HeldByAnother : Outcome::Unavailable;
    if (error) *error = file.string() + ": " + std::strerror(err);
    return nullptr;
  }
  outcome = Outcome::Locked;
  return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

// Closing the descriptor releases the lock. The file stays behind, and its mere presence does not
// block the next Acquire.
DataFolderLock::~DataFolderLock() { ::close(fd_); }

}  // namespace engine
