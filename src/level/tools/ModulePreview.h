#pragma once
// `quimbly --preview-module FILE --screenshot OUT.png`: one module map built as the game builds
// it, over its look (background, soil, walls), seen by a camera over the whole module.
#include <filesystem>
#include <iosfwd>

namespace quimbly {

// `mapFile`: a path as given, or relative to the assets folder. Returns the exit code.
int RunModulePreview(const std::filesystem::path& mapFile, const std::filesystem::path& screenshot,
                     std::ostream& out, std::ostream& err);

}  // namespace quimbly
