#pragma once
// The egg screens' pictures (assets/art/eggs/), named in one place so that the screens and the
// asset checker agree on them.
#include <string>
#include <vector>

#include "cosmetics/AccessoireRarity.h"
#include "cosmetics/Rarity.h"

namespace quimbly::egg_art {

enum class Shell { Whole, Top, Bottom };  // the egg, or a half of its broken shell (same canvas)

// An egg box's egg by its rarity (Common, Rare, Legendary, Video; other rarities get the legendary one).
std::string Egg(AccessoireRarity rarity, Shell shell = Shell::Whole);
// The skin egg a reveal shows for a skin of that rarity.
std::string SkinEgg(Rarity rarity, Shell shell = Shell::Whole);

inline constexpr const char* ROCK = "art/eggs/egg_rock.svg";
inline constexpr const char* SOLD_OUT_ROCK = "art/eggs/egg_rock_sold_out.svg";
inline constexpr const char* SOLD_OUT_SIGN = "art/eggs/egg_sold_out_sign.svg";
inline constexpr const char* OPEN_PROMPT = "art/eggs/egg_open_prompt.svg";
inline constexpr const char* BACKGROUND = "art/eggs/eggs_background.svg";

// Every file above, for the asset checker.
std::vector<std::string> AllFiles();

}  // namespace quimbly::egg_art
