#pragma once
// The level designer's command-line tools, run before the game's own options are read:
//   quimbly --check-assets [--assets DIR] [--data-dir DIR]
//   quimbly --preview-module FILE --screenshot OUT.png [--assets DIR] [--data-dir DIR]
#include <iosfwd>
#include <optional>

namespace quimbly {

// nullopt when the command line asks for neither tool; otherwise the tool's exit code.
std::optional<int> RunLevelTools(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace quimbly
