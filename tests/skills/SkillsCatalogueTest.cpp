// The skills' assets: the game's own files load clean, and a broken one is named by file and field.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/DataFolder.h"
#include "platform/core/Files.h"
#include "skills/SkillsCatalogue.h"

namespace quimbly::test {
namespace {

// A file that cannot be read comes back as an empty text, which then shows up as a failed search
// in Replace or as errors from the parser.
std::string Read(const char* name) {
  auto bytes = engine::ReadFileBytes(engine::AssetsFolder::Path() / name, nullptr);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

void Replace(std::string& text, const std::string& from, const std::string& to) {
  // Changes the first occurrence alone, so a fragment that appears several times must be meant for
  // the first place. A failed ASSERT leaves just this helper: the calling test goes on with the
  // unedited text, and the failure names the fragment.
  const auto at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

TEST(SkillsCatalogueTest, TheGamesFilesLoadClean) {
  const SkillsCatalogue catalogue = SkillsCatalogue::Load(engine::AssetsFolder::Path());
  ASSERT_TRUE(catalogue) << catalogue.Message();
  EXPECT_EQ(catalogue.upgrading.skillMilestones.size(), 18u) << "three levels of six skills";
  EXPECT_EQ(catalogue.wormhole.levelsToStart.size(), 3u);
  EXPECT_EQ(catalogue.iDontWatchTV.skillType, SkillType::IDontWatchTV);
}

// One edit to an otherwise good file, with the full message it must cause.
struct Broken {
  bool milestones;  // which file the edit goes into
  // Matched literally against the asset, spaces included, so reformatting or rebalancing the
  // config files means updating these texts too. An empty "to" deletes the fragment.
  std::string from, to;
  std::string message;
};

TEST(SkillsCatalogueTest, ABrokenFileIsNamedByFileAndField) {
  // The indices in the messages count from zero in file order: entry 1 asks for 25 and entry 2 for
  // 45. Lowering the 45 to 20 therefore breaks the rising order at entry 2, and the message quotes
  // both numbers.
  const std::vector<Broken> cases = {
      {true, "\"skillType\": \"RubyHunter\", \"requiredExperience\": 25", "\"skillType\": \"Rubyhunter\", \"requiredExperience\": 25",
       "config/skill_milestones.json: skillMilestones[1].skillType: unknown skill type \"Rubyhunter\""},
      {true, "\"requiredExperience\": 45", "\"requiredExperience\": 20",
       "config/skill_milestones.json: skillMilestones[2].requiredExperience: 20 is not above the previous milestone's 25 "
       "(milestones are in order of rising experience)"},
      {true, "\"skillType\": \"Hallelujah\", \"requiredExperience\": 45", "\"skillType\": \"Hallelujah\"",
       "config/skill_milestones.json: skillMilestones[2].requiredExperience: missing"},
      {false, "\"duration\": 3,", "", "config/skills.json: fastAndFrantic.duration: missing"},
      {false, "\"skillDefaultChances\": [20, 30, 40]", "\"skillDefaultChances\": [20, 30]",
       "config/skills.json: hallelujah.skillDefaultChances: needs 3 entries, one per level, found 2"},
      {false, "\"levelsToStart\": [4, 7, 10]", "\"levelsToStart\": [4, 7, 0]",
       "config/skills.json: wormhole.levelsToStart[2]: 0 is outside 1 to 1000"},
      {false, "\"skillIcon\": \"art/ui/skill_ruby_hunter.svg\"", "\"skillIcon\": \"art/ui/nothing.svg\"",
       "config/skills.json: rubyHunter.skillIcon: no such picture: art/ui/nothing.svg"},
  };
  for (const Broken& c : cases) {
    // Both files are read afresh in each pass, so one case's damage does not carry over to the
    // next.
    std::string skills = Read(SkillsCatalogue::SKILLS_FILE);
    std::string milestones = Read(SkillsCatalogue::MILESTONES_FILE);
    Replace(c.milestones ? milestones : skills, c.from, c.to);
    // The assets folder is passed along because the icon case depends on looking for the picture
    // on disk.
    const SkillsCatalogue catalogue = SkillsCatalogue::Parse(skills, milestones, engine::AssetsFolder::Path());
    EXPECT_FALSE(catalogue) << c.message;
    // Searches for the message among the errors and does not demand that it stands alone, since
    // one edit may upset more than one rule.
    EXPECT_NE(std::find(catalogue.errors.begin(), catalogue.errors.end(), c.message), catalogue.errors.end())
        << "expected: " << c.message << "\ngot:\n" << catalogue.Message();
  }
}

TEST(SkillsCatalogueTest, AFourthMilestoneOfOneSkillIsRefused) {
  // The experience rises from 1 to 4, so the order rule is satisfied and the fourth entry, index
  // 3, is the sole offence. Exactly one error also means that the five skills without milestones
  // are not complained about.
  const std::string milestones =
      R"({"skillMilestones": [{"skillType": "Wormhole", "requiredExperience": 1},
          {"skillType": "Wormhole", "requiredExperience": 2}, {"skillType": "Wormhole", "requiredExperience": 3},
          {"skillType": "Wormhole", "requiredExperience": 4}]})";
  const SkillsCatalogue catalogue = SkillsCatalogue::Parse(Read(SkillsCatalogue::SKILLS_FILE), milestones);
  ASSERT_EQ(catalogue.errors.size(), 1u) << catalogue.Message();
  EXPECT_EQ(catalogue.errors[0],
            "config/skill_milestones.json: skillMilestones[3].skillType: a fourth milestone of Wormhole (a skill has three levels)");
}

}  // namespace
}  // namespace quimbly::test
