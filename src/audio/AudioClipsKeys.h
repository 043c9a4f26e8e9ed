/*
 * Defines the effect names as compile-time strings and gathers them in one array. AudioManager
 * passes a name on to the library, which compares it as text with the "key" fields of its
 * configuration file. LibraryReader walks the array and warns about each name that has no clip. A
 * changed string must therefore be changed in that file as well, or the effect falls silent.
 */
#pragma once
// The names of the game's sound effects: every caller names a clip through this table, and the
// audio library maps each name to a file.
#include <array>

namespace quimbly::AudioClipsKeys {

// Being inline, each constant is one object shared by all the source files that include this
// header.
inline constexpr const char* ButtonClick = "button_click";
inline constexpr const char* ChestIdle = "chest_idle";
inline constexpr const char* ChestOpen = "chest_open";
inline constexpr const char* CollectItems = "collect_items";
inline constexpr const char* EatLeaf = "eat_leaf";
// Numbered parts are separate keys, each with its own clip entry; a lookup needs the whole text,
// so "skeleton_part" would match neither.
inline constexpr const char* SkeletonPart1 = "skeleton_part_1";
inline constexpr const char* SkeletonPart2 = "skeleton_part_2";
inline constexpr const char* Slime = "slime";
inline constexpr const char* Spade = "spade";
inline constexpr const char* TailCropped = "tail_cropped";
inline constexpr const char* TailRun = "tail_run";
inline constexpr const char* Water = "water";
inline constexpr const char* Win = "win";
inline constexpr const char* WormDeadObstacle = "worm_dead_obstacle";
inline constexpr const char* BestRun = "best_run";
inline constexpr const char* GameOver = "game_over";
inline constexpr const char* WormMovement = "worm_movement";
inline constexpr const char* Run = "run";
inline constexpr const char* Crystal = "crystal";
inline constexpr const char* Boer = "boer";
inline constexpr const char* Scythe = "scythe";
inline constexpr const char* Shuriken = "shuriken";
// The text differs from the constant's name: the configuration file has to say "worm_in_scale".
inline constexpr const char* WormTailScale = "worm_in_scale";
inline constexpr const char* Revive = "revive";
inline constexpr const char* EggAppear = "egg_appear";
inline constexpr const char* EggOpen = "egg_open";
inline constexpr const char* SkinBack = "skin_back";
inline constexpr const char* SkinChange = "skin_change";
inline constexpr const char* SkinFlow = "skin_flow";
inline constexpr const char* WardrobeScroll = "wardrobe_scroll";
inline constexpr const char* Immortality = "immortality";
inline constexpr const char* EggOnLevel = "egg_on_level";
inline constexpr const char* QuestProgress = "quest_progress";
inline constexpr const char* StarFly = "star_fly";
inline constexpr const char* SkillProgress = "skill_progress";
inline constexpr const char* Ice = "ice";
inline constexpr const char* Wind = "wind";
// A new key also needs an entry in ALL and a higher array size. Too small a size does not compile;
// too large a size leaves null pointers at the end, which the library check would read as text.
// The order in ALL decides the order of the missing-clip warnings.
inline constexpr const char* SkillFilled = "skill_filled";

// Every key above, in table order (the library check looks for each).
inline constexpr std::array<const char*, 38> ALL = {
    ButtonClick,
    ChestIdle,
    ChestOpen,
    CollectItems,
    EatLeaf,
    SkeletonPart1,
    SkeletonPart2,
    Slime,
    Spade,
    TailCropped,
    TailRun,
    Water,
    Win,
    WormDeadObstacle,
    BestRun,
    GameOver,
    WormMovement,
    Run,
    Crystal,
    Boer,
    Scythe,
    Shuriken,
    WormTailScale,
    Revive,
    EggAppear,
    EggOpen,
    SkinBack,
    SkinChange,
    SkinFlow,
    WardrobeScroll,
    Immortality,
    EggOnLevel,
    QuestProgress,
    StarFly,
    SkillProgress,
    Ice,
    Wind,
    SkillFilled,
};

}  // namespace quimbly::AudioClipsKeys
