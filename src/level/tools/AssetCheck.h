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

// How pictures are checked. Decode (the designer's check) reads each one whole. Size (the game
// at every start) takes an SVG whose root gives its size as drawable without parsing the rest;
// one broken further in is then named when it is first drawn, and drawing goes on without it.
enum class PictureCheck : unsigned char { Decode, Size };

int RunAssetCheck(std::ostream& out, PictureCheck pictures = PictureCheck::Decode);
int RunAssetCheck(std::ostream& out, const std::filesystem::path& assetsDir,
                  PictureCheck pictures = PictureCheck::Decode);

// Other subsystems add the checks of their own configuration files here; each appends
// "<file>: <field>: <problem>" messages.
using AssetValidator =
    std::function<void(const std::filesystem::path& assetsDir, std::vector<std::string>& errors)>;
void AddAssetValidator(std::string name, AssetValidator validator);

// Art the game's code names itself (not a level or catalogue): each file must exist and be
// drawable (as the running check's PictureCheck says); a broken one is reported as
// "<where>: art file ... ".
void CheckArtFiles(const std::filesystem::path& assetsDir, const std::vector<std::string>& art,
                   const std::string& where, std::vector<std::string>& errors);

}  // namespace quimbly
