#pragma once
// One game at a time on a data folder: two processes saving into the same files would overwrite
// each other's progress. The lock is an advisory lock on "<folder>/.lock", held for the life of
// this object and dropped by the system if the process dies.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class DataFolderLock {
 public:
  static constexpr const char* FILE_NAME = ".lock";

  enum class Outcome { Locked, HeldByAnother, Unavailable };

  // Locked: this object holds the folder. HeldByAnother: another process has it. Unavailable:
  // the lock file cannot be made (`error` says why); the folder is not locked.
  static std::unique_ptr<DataFolderLock> Acquire(const std::filesystem::path& folder, Outcome& outcome,
                                                 std::string* error = nullptr);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace engine
