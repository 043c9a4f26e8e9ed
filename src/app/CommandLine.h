#pragma once
// The game's command line (CLI11).
#include <iosfwd>
#include <optional>

#include "app/AppOptions.h"

namespace quimbly {

// Fills `options`. Returns nothing when the program should run, else its exit code: 0 after
// --help or --version, 2 (with the usage on `err`) for a bad command line.
std::optional<int> ParseCommandLine(int argc, const char* const* argv, AppOptions& options,
                                    std::ostream& out, std::ostream& err);

const char* VersionText();

}  // namespace quimbly
