/*
 * Makes the sound files the tests need and registers the environment that closes audio after the
 * last test. MakeWav builds a whole WAV in memory, a 44-byte header followed by the samples, and
 * TempFolder::Write puts such bytes on disk. The header comes first and holds the sizes, so they
 * are computed before anything is appended.
 */
#include "AudioTestFiles.h"

#include <SDL.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <random>

#include "AudioFixture.h"

void AudioEnvironment::TearDown() {
  engine::AudioDevice::Shutdown();
  SDL_Quit();
}

namespace {
// Initialising this variable registers the environment before main runs; GoogleTest then owns and
// deletes it.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new AudioEnvironment);
}  // namespace

namespace audiotest {

namespace {
// Lowest byte first on any host, as WAV requires: 22050 is 0x5622 and is stored as 22 56 00 00.
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutTag(std::vector<std::uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }
}  // namespace

std::vector<std::uint8_t> MakeWav(float seconds, float amplitude) {
  const std::uint32_t rate = 22050;
  const auto frames = static_cast<std::uint32_t>(seconds * rate);
  const std::uint32_t dataBytes = frames * 2;
  std::vector<std::uint8_t> b;
  PutTag(b, "RIFF");
  // This size excludes the tag and itself, so 44 - 8 = 36 header bytes count. Half a second has
  // 11025 frames, or 22050 data bytes, giving 22086.
  Put32(b, 36 + dataBytes);
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, 1);  // mono
  Put32(b, rate);
  Put32(b, rate * 2);
  Put16(b, 2);
  Put16(b, 16);
  PutTag(b, "data");
  Put32(b, dataBytes);
  for (std::uint32_t i = 0; i < frames; ++i)
    Put16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(
                 32767.0 * amplitude * std::sin(2.0 * 3.14159265 * 440.0 * i / rate))));
  return b;
}

TempFolder::TempFolder() {
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() /
          ("quimbly-audio-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  // With an error code remove_all does not throw for a failed removal; an exception leaving a
  // destructor would end the program.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempFolder::Write(const std::string& name,
                              const std::vector<std::uint8_t>& bytes) const {
  std::filesystem::path file = path_ / name;
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return file.string();
}

}  // namespace audiotest
