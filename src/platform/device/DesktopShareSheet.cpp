/*
 * Carries out a share by writing files: the attachment is checked, the folder made, the attachment
 * copied and the text written last. The first step that fails logs its reason and returns it, so
 * earlier steps may have left files behind.
 */
#include "platform/device/DesktopShareSheet.h"

#include <system_error>

#include "platform/core/DataFolder.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace engine {

namespace {
Result<void> Failed(const std::string& why) {
  Log::Error("Share sheet: " + why);
  return Error{why};
}
}  // namespace

Result<void> DesktopShareSheet::Share(const ShareRequest& request) {
  std::error_code ec;
  if (!request.file.empty() && !std::filesystem::is_regular_file(request.file, ec))
    return Failed("no file to attach at \"" + request.file.string() + "\"");
  const std::filesystem::path folder = DataFolder::Path() / FOLDER;
  std::filesystem::create_directories(folder, ec);
  if (ec) return Failed("cannot make " + folder.string() + ": " + ec.message());
  // The text file takes the attachment's stem: "cat.png" gives "cat.txt", and a share without a
  // file gives "share.txt".
  const std::filesystem::path stem = request.file.empty() ? std::filesystem::path("share") : request.file.stem();
  if (!request.file.empty()) {
    const std::filesystem::path copy = folder / request.file.filename();
    // A file already lying in the folder under this name is not copied, since copying it onto
    // itself would fail.
    if (std::filesystem::absolute(copy, ec) != std::filesystem::absolute(request.file, ec)) {
      std::filesystem::copy_file(request.file, copy, std::filesystem::copy_options::overwrite_existing, ec);
      if (ec) return Failed("cannot copy " + request.file.string() + " to " + copy.string() + ": " + ec.message());
    }
  }
  const std::filesystem::path textFile = folder / (stem.string() + ".txt");
  const std::string text = request.title + "\n" + request.text + "\n";
  if (!WriteFileAtomic(textFile, text.data(), text.size()))
    return Failed("cannot write " + textFile.string());
  Log::Info("Share sheet: \"" + request.title + "\" / \"" + request.text + "\" kept in " + folder.string() +
            (request.file.empty() ? std::string() : " with " + request.file.filename().string()));
  return {};
}

}  // namespace engine
