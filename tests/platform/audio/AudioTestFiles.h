#pragma once
// Small WAV files written for the tests, so no binary assets are checked in.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace audiotest {

// 16-bit mono PCM at 22050 Hz: a tone of `seconds`, quiet unless `amplitude` (0 to 1) says.
std::vector<std::uint8_t> MakeWav(float seconds, float amplitude = 1000.0f / 32767.0f);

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
