/*
 * Scans the command line twice: once to see whether a tool is asked for at all, then strictly,
 * refusing options the tools do not know. Folder overrides, log level and the dummy audio driver
 * are set before the chosen tool starts, because it reads them as it runs. A wrong command line
 * gives 2; otherwise the tool's own result is passed on.
 */
#include "level/tools/LevelTools.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>


#include "level/tools/AssetCheck.h"
#include "level/tools/ModulePreview.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/core/Files.h"

namespace quimbly {

namespace {

// An empty string means the option was not given.
struct ToolOptions {
  bool checkAssets = false;
  std::string previewModule;
  std::string screenshot;
  std::string assets;
  std::string dataDir;
  std::string logLevel = "warn";
};

// "--name value" or "--name=value".
bool TakeValue(std::string_view arg, std::string_view name, int& i, int argc, const char* const* argv,
               std::string& value, bool& missing) {
  if (arg == name) {
    // Returns true although no value was found: the option was recognised, and the caller reports
    // what is missing.
    if (i + 1 >= argc) {
      missing = true;
      return true;
    }
    // Moves the caller's index too, so that the value is not read as the next option. It is taken
    // as it stands, even if it begins with dashes.
    value = argv[++i];
    return true;
  }
  // For "--assets=x" the sign is at index 8 and the value starts at 9. "--assetsx" does not match.
  if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=') {
    value = std::string(arg.substr(name.size() + 1));
    return true;
  }
  return false;
}

}  // namespace

std::optional<int> RunLevelTools(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  bool wanted = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    // The first 16 characters are the whole option name, so the form with "=" is found as well.
    wanted = wanted || a == "--check-assets" || a.substr(0, 16) == "--preview-module";
  }
  if (!wanted) return std::nullopt;

  ToolOptions o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    bool missing = false;
    if (a == "--check-assets") {
      o.checkAssets = true;
    } else if (TakeValue(a, "--preview-module", i, argc, argv, o.previewModule, missing) ||
               TakeValue(a, "--screenshot", i, argc, argv, o.screenshot, missing) ||
               TakeValue(a, "--assets", i, argc, argv, o.assets, missing) ||
               TakeValue(a, "--data-dir", i, argc, argv, o.dataDir, missing) ||
               TakeValue(a, "--log-level", i, argc, argv, o.logLevel, missing) ||
               a == "--headless") {
      // The message can name the option because `a` was taken before TakeValue moved the index.
      // --headless is accepted here without any effect.
      if (missing) {
        err << "quimbly: " << a << " needs a value\n";
        return 2;
      }
      // An empty name would later look like an option not given, and the override would be
      // silently skipped.
      if ((a == "--data-dir" || a.substr(0, 11) == "--data-dir=") && o.dataDir.empty()) {
        err << "quimbly: --data-dir needs a folder name, not an empty one\n";
        return 2;
      }
    } else {
      err << "quimbly: " << a << " cannot be combined with --check-assets or --preview-module\n";
      return 2;
    }
  }
  if (o.checkAssets && !o.previewModule.empty()) {
    err << "quimbly: use --check-assets or --preview-module, not both\n";
    return 2;
  }
  if (!o.previewModule.empty() && o.screenshot.empty()) {
    err << "quimbly: --preview-module needs --screenshot OUT.png\n";
    return 2;
  }
  if (!o.assets.empty()) {
    if (!engine::IsFolder(o.assets)) {
      err << "quimbly: --assets: " << o.assets << " is not a folder\n";
      return 2;
    }
    // Must come before the tool starts: the asset check asks AssetsFolder for its path.
    engine::AssetsFolder::SetOverride(o.assets);
  }
  // The tools save nothing, but what they build may read preferences: keep them off the
  // player's own folder when asked.
  if (!o.dataDir.empty()) engine::DataFolder::SetOverride(o.dataDir);
  engine::Log::SetLevel(o.logLevel);
  // Neither tool makes a sound: keep the obstacles' sound sources off the real device.
  engine::AudioDevice::UseDummyDriver();
  if (o.checkAssets) return RunAssetCheck(out);
  return RunModulePreview(o.previewModule, o.screenshot, out, err);
}

}  // namespace quimbly
