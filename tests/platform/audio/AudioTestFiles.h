#pragma once
// Small WAV files written for the tests, so no binary assets are checked in.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace audiotest {

// 16-bit mono PCM at 22050 Hz: a quiet tone of `seconds`.
std::vector<std::uint8_t> MakeWav(float seconds);

// A fresh folder under the system's temporary folder, removed by the destructor.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::filesystem::path& path() const { return path_; }
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;

 private:
  std::filesystem::path path_;
};

}  // namespace audiotest
