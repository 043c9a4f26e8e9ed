/*
 * The constructor points the process-wide data folder and log at members of the test, and the
 * destructor takes both back before those members are gone.
 */
#pragma once
// A test with its own data folder, captured log lines and empty device slots afterwards.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/device/Devices.h"

namespace engine::test {

class DeviceTest : public ::testing::Test {
 protected:
  DeviceTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite and test name together keep tests that run side by side apart.
    dataDir = std::filesystem::temp_directory_path() /
              ("quimbly-device-" + std::string(info->test_suite_name()) + "-" + info->name());
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    DataFolder::SetOverride(dataDir);
    Log::Capture(&log);
  }
  ~DeviceTest() override {
    // The devices go first, while their folder and the log still exist.
    Devices::Reset();
    Log::Capture(nullptr);
    Log::SetLevel("info");
    DataFolder::ClearOverride();
    std::error_code ec;
    // The error code version does not throw when the folder cannot be deleted, as a destructor
    // must not.
    std::filesystem::remove_all(dataDir, ec);
  }

  bool Logged(const std::string& part) const {
    for (const auto& line : log)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  std::filesystem::path dataDir;
  std::vector<std::string> log;
};

}  // namespace engine::test
