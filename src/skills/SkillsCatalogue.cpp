/*
 * Reads the two configuration files, checks them field by field and gathers the problems in one
 * list instead of stopping at the first. Load fetches both texts and passes them to Parse, which
 * runs ParseSkills and ParseMilestones on the same catalogue. Reader holds the checks that the
 * skill records share. After an error the values may be only partly filled, so a caller must test
 * the catalogue before using it, as BuildSkills does.
 */
#include "skills/SkillsCatalogue.h"

#include <algorithm>
#include <map>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "platform/core/JsonFields.h"
#include "platform/core/Files.h"

namespace quimbly {

namespace {

using nlohmann::json;
// Levels 1 to 3 have an entry in the per-level lists. Level 0, a locked skill, has none there but
// does have a background, hence the larger count below.
constexpr int LEVELS = 3;
constexpr int BACKGROUNDS = 4;  // one per level, 0 to 3

// A failed read adds a message and returns an empty text, so the caller must look at the error
// list and not at the text.
std::string ReadText(const std::filesystem::path& file, const std::string& name, std::vector<std::string>& errors) {
  std::string error;
  auto bytes = engine::ReadFileBytes(file, &error);
  if (!bytes) {
    errors.push_back(name + ": cannot be read (" + error + ")");
    return {};
  }
  return std::string(bytes->begin(), bytes->end());
}

// Keeps references, not copies: the JsonFields and the path must outlive it, which holds for its
// one use as a local in ParseSkills.
class Reader {
 public:
  Reader(engine::JsonFields& in, const std::filesystem::path& assetsDir) : in(in), assetsDir(assetsDir) {}

  // A picture is optional ("" for none), but one that is named must exist.
  void Picture(const json& object, const std::string& path, const char* key, std::string& out) {
    if (in.String(object, path, key, out, false)) CheckPicture(engine::JsonFields::Join(path, key), out);
  }
  void CheckPicture(const std::string& at, const std::string& picture) {
    std::error_code ec;
    // An empty assetsDir, the default of Parse, switches the file check off, so that texts can be
    // parsed without an assets folder at hand.
    if (!picture.empty() && !assetsDir.empty() && !engine::IsFile(assetsDir / picture))
      in.Error(at, "no such picture: " + picture);
  }

  // A list of exactly `count` numbers, each at least `minimum`.
  template <class T>
  void Numbers(const json& object, const std::string& path, const char* key, std::vector<T>& out, T minimum,
               T maximum) {
    // The list is required. The bounds share the type T with the vector, so they must be written
    // in its element type: 0.0f for floats, 0 for ints. Mixed types do not compile.
    const json* list = in.Array(object, path, key, true);
    if (!list) return;
    const std::string at = engine::JsonFields::Join(path, key);
    if (list->size() != static_cast<std::size_t>(LEVELS)) {
      in.Error(at, "needs " + std::to_string(LEVELS) + " entries, one per level, found " + std::to_string(list->size()));
      return;
    }
    // Cleared only once the length is right. A bad entry further on ends the loop and leaves the
    // entries before it in place, with the error recorded.
    out.clear();
    for (std::size_t i = 0; i < list->size(); ++i) {
      const json& v = (*list)[i];
      const bool integral = std::is_integral_v<T>;
      // The parser stores 2.0 as a floating-point number, so a list of whole numbers refuses it,
      // while a float list takes both 2 and 2.0.
      if (integral ? !v.is_number_integer() : !v.is_number()) {
        in.Error(engine::JsonFields::Index(at, i), std::string("expected ") + (integral ? "a whole number" : "a number") +
                                               ", found " + engine::JsonTypeName(v));
        return;
      }
      const T value = v.get<T>();
      // Both bounds are allowed values: with 0 to 100, an entry of 0 or 100 passes and 100.5 is
      // reported.
      if (value < minimum || value > maximum) {
        in.Error(engine::JsonFields::Index(at, i), engine::FormatNumber(static_cast<double>(value)) + " is outside " +
                                               engine::FormatNumber(static_cast<double>(minimum)) + " to " +
                                               engine::FormatNumber(static_cast<double>(maximum)));
        return;
      }
      out.push_back(value);
    }
  }

  // The record's common fields; false when the record is missing.
  const json* Common(const json& root, const char* key, SkillType expected, SkillConfig& out) {
    const json* record = in.ObjectMember(root, "", key, true);
    if (!record) return nullptr;
    std::string type;
    if (in.String(*record, key, "skillType", type, true)) {
      // The name must be known and must also match the key the record stands under, so two records
      // swapped by mistake are reported rather than loaded into each other's skill.
      const auto value = SkillTypeFromName(type);
      if (!value || *value == SkillType::None) in.Error(engine::JsonFields::Join(key, "skillType"), "unknown skill type \"" + type + "\"");
      else if (*value != expected)
        in.Error(engine::JsonFields::Join(key, "skillType"), "this record is the " + std::string(SkillTypeName(expected)) +
                                                         " skill's, found \"" + type + "\"");
      // Set to the expected type even after a wrong name; the error recorded above already makes
      // the catalogue test false.
      out.skillType = expected;
    }
    in.String(*record, key, "skillTitle", out.skillTitle, true);
    in.String(*record, key, "skillDescription", out.skillDescription, true);
    Picture(*record, key, "skillIcon", out.skillIcon);
    if (const json* backgrounds = in.Array(*record, key, "backgrounds", false)) {
      const std::string at = engine::JsonFields::Join(key, "backgrounds");
      // An empty list is accepted. A wrong count is reported, but the loop still runs, so missing
      // pictures show up in the same pass.
      if (!backgrounds->empty() && backgrounds->size() != static_cast<std::size_t>(BACKGROUNDS))
        in.Error(at, "needs " + std::to_string(BACKGROUNDS) + " pictures (levels 0 to 3) or none, found " +
                         std::to_string(backgrounds->size()));
      for (std::size_t i = 0; i < backgrounds->size(); ++i) {
        const json& picture = (*backgrounds)[i];
        if (!picture.is_string()) {
          in.Error(engine::JsonFields::Index(at, i), "expected a string, found " + engine::JsonTypeName(picture));
          // Skipping an entry shifts the later ones down by one place, which does no harm because
          // the catalogue has already failed.
          continue;
        }
        CheckPicture(engine::JsonFields::Index(at, i), picture.get<std::string>());
        out.backgrounds.push_back(picture.get<std::string>());
      }
    }
    return record;
  }

  engine::JsonFields& in;
  const std::filesystem::path& assetsDir;
};

// Each record is parsed on its own: a missing one skips only its own fields, and the checks go on
// with the next.
void ParseSkills(const std::string& text, const std::filesystem::path& assetsDir, SkillsCatalogue& out) {
  engine::JsonFields in(SkillsCatalogue::SKILLS_FILE, out.errors);
  const auto root = in.Parse(text);
  if (!root) return;
  if (!root->is_object()) {
    in.Error("", "expected an object");
    return;
  }
  Reader r(in, assetsDir);
  r.Picture(*root, "", "lockedProgressBar", out.lockedProgressBar);
  r.Picture(*root, "", "unlockedProgressBar", out.unlockedProgressBar);
  if (const json* s = r.Common(*root, "fastAndFrantic", SkillType::FastAndFrantic, out.fastAndFrantic)) {
    // The range is tested only when the field was read, so a missing duration is not also reported
    // as being too small.
    if (in.Float(*s, "fastAndFrantic", "duration", out.fastAndFrantic.duration, true) &&
        out.fastAndFrantic.duration <= 0.0f)
      in.Error("fastAndFrantic.duration", "must be above 0 seconds");
    if (in.Float(*s, "fastAndFrantic", "speedModifier", out.fastAndFrantic.speedModifier, true) &&
        out.fastAndFrantic.speedModifier <= 0.0f)
      in.Error("fastAndFrantic.speedModifier", "must be above 0");
    r.Numbers(*s, "fastAndFrantic", "skillDefaultChances", out.fastAndFrantic.skillDefaultChances, 0.0f, 100.0f);
  }
  if (const json* s = r.Common(*root, "hallelujah", SkillType::Hallelujah, out.hallelujah))
    r.Numbers(*s, "hallelujah", "skillDefaultChances", out.hallelujah.skillDefaultChances, 0.0f, 100.0f);
  if (const json* s = r.Common(*root, "iDontWatchTV", SkillType::IDontWatchTV, out.iDontWatchTV))
    r.Numbers(*s, "iDontWatchTV", "skillDefaultChances", out.iDontWatchTV.skillDefaultChances, 0.0f, 100.0f);
  if (const json* s = r.Common(*root, "rubyHunter", SkillType::RubyHunter, out.rubyHunter))
    r.Numbers(*s, "rubyHunter", "skillDefaultChances", out.rubyHunter.skillDefaultChances, 0.0f, 100.0f);
  // A coefficient here is at least 1.0; the 0 that SkillsManager returns for an absent skill can't
  // come from this list.
  if (const json* s = r.Common(*root, "growEvenMore", SkillType::GrowEvenMore, out.growEvenMore))
    r.Numbers(*s, "growEvenMore", "bonusTailCoefficients", out.growEvenMore.bonusTailCoefficients, 1.0f, 10.0f);
  if (const json* s = r.Common(*root, "wormhole", SkillType::Wormhole, out.wormhole)) {
    r.Numbers(*s, "wormhole", "levelsToStart", out.wormhole.levelsToStart, 1, 1000);
    r.Numbers(*s, "wormhole", "metersToAdd", out.wormhole.metersToAdd, 0, 100000);
  }
}

// Walks the list once, carrying the number of milestones per skill and the highest total so far,
// because both rules depend on earlier entries.
void ParseMilestones(const std::string& text, SkillsCatalogue& out) {
  engine::JsonFields in(SkillsCatalogue::MILESTONES_FILE, out.errors);
  const auto root = in.Parse(text);
  if (!root) return;
  const json* list = in.Array(*root, "", "skillMilestones", true);
  if (!list) return;
  std::map<SkillType, int> perType;
  int previous = 0;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const std::string at = engine::JsonFields::Index("skillMilestones", i);
    const json& entry = (*list)[i];
    if (!entry.is_object()) {
      in.Error(at, "expected an object, found " + engine::JsonTypeName(entry));
      continue;
    }
    SkillMilestone milestone;
    std::string type;
    if (in.String(entry, at, "skillType", type, true)) {
      const auto value = SkillTypeFromName(type);
      if (!value || *value == SkillType::None) {
        in.Error(engine::JsonFields::Join(at, "skillType"), "unknown skill type \"" + type + "\"");
      } else {
        milestone.skillType = *value;
        // The count rises before the test, so the third milestone of a skill passes with 3 and the
        // fourth fails with 4.
        if (++perType[*value] > 3)
          in.Error(engine::JsonFields::Join(at, "skillType"), "a fourth milestone of " + type + " (a skill has three levels)");
      }
    }
    if (in.Int(entry, at, "requiredExperience", milestone.requiredExperience, true)) {
      // Rising strictly: every milestone asks for some stars, and the screens divide by them.
      if (milestone.requiredExperience <= previous)
        in.Error(engine::JsonFields::Join(at, "requiredExperience"),
                 std::to_string(milestone.requiredExperience) + " is not above the previous milestone's " +
                     std::to_string(previous) + " (milestones are in order of rising experience)");
      // Keeps the highest total, not the latest. With 10, 30, 20, 25 the 20 is refused and 30
      // stays the mark, so 25 is refused too. Starting from 0 means the first milestone must ask
      // for at least 1.
      previous = std::max(previous, milestone.requiredExperience);
    }
    // Added even when a field was wrong; only entries that are not objects are left out.
    out.upgrading.skillMilestones.push_back(milestone);
  }
}

}  // namespace

std::string SkillsCatalogue::Message() const {
  std::string text;
  for (const auto& e : errors) text += (text.empty() ? "" : "\n") + e;
  return text;
}

SkillsCatalogue SkillsCatalogue::Parse(const std::string& skillsText, const std::string& milestonesText,
                                       const std::filesystem::path& assetsDir) {
  SkillsCatalogue out;
  // Skills come first, so their messages stand before those of the milestones.
  ParseSkills(skillsText, assetsDir, out);
  ParseMilestones(milestonesText, out);
  return out;
}

SkillsCatalogue SkillsCatalogue::Load(const std::filesystem::path& assetsDir) {
  std::vector<std::string> readErrors;
  const std::string skills = ReadText(assetsDir / SKILLS_FILE, SKILLS_FILE, readErrors);
  const std::string milestones = ReadText(assetsDir / MILESTONES_FILE, MILESTONES_FILE, readErrors);
  // Both files are read before this test, so two unreadable files give two messages. Nothing is
  // parsed if either is unreadable, as its empty text would only add misleading errors.
  if (!readErrors.empty()) {
    SkillsCatalogue out;
    out.errors = std::move(readErrors);
    return out;
  }
  return Parse(skills, milestones, assetsDir);
}

}  // namespace quimbly
