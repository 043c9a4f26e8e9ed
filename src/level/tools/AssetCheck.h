#pragma once
// `quimbly --check-assets`: loads every configuration asset and level module and reports each
// broken reference or invariant by file and field. Returns the exit code: 0 when nothing is
// broken (warnings allowed), 1 otherwise.
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace quimbly {

int RunAssetCheck(std::ostream& out);
int RunAssetCheck(std::ostream& out, const std::filesystem::path& assetsDir);

// Other subsystems add the checks of their own configuration files here; each appends
// "<file>: <field>: <problem>" messages.
using AssetValidator =
    std::function<void(const std::filesystem::path& assetsDir, std::vector<std::string>& errors)>;
void AddAssetValidator(std::string name, AssetValidator validator);

// Art the game's code names itself (not a level or catalogue): each file must exist and be
// drawable; a broken one is reported as "<where>: art file ... ".
void CheckArtFiles(const std::filesystem::path& assetsDir, const std::vector<std::string>& art,
                   const std::string& where, std::vector<std::string>& errors);

}  // namespace quimbly
