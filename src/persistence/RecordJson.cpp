/*
 * Converts the three save records to JSON text and back, and joins that to the records' own
 * encoders and decoders to get from save bytes to JSON and the reverse. Writing fills an ordered
 * object key by key. Reading parses the text, wraps the object in a RecordFields and pulls the
 * fields out one after another, with nested objects reporting into the same error vector. Once
 * that vector has an entry, reads by key give defaults, and the function returns the first error
 * instead of the record. A key added to a ToJson function must also be added to the matching
 * reader, which refuses keys it doesn't know.
 */
#include "persistence/RecordJson.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>

#include "persistence/DailyRewardData.h"
#include "platform/core/JsonFields.h"
#include "persistence/NrbfReader.h"
#include "persistence/PlayerStuffData.h"
#include "persistence/QuestsData.h"

namespace quimbly {

// Written in the order of the record's members; read with the shared field reader.
using Json = nlohmann::ordered_json;
using In = nlohmann::json;

namespace {

// nullopt becomes null and an empty list becomes [], so the two stay distinct when the text is
// read back.
Json IntList(const std::optional<std::vector<std::int32_t>>& list) {
  if (!list) return nullptr;
  Json a = Json::array();
  for (auto v : *list) a.push_back(v);
  return a;
}

// RecordFields::Kind compares its input with these same names, so writing and reading can't drift
// apart.
const char* KindName(DateTimeKind kind) {
  switch (kind) {
    case DateTimeKind::Utc: return "Utc";
    case DateTimeKind::Local: return "Local";
    default: return "Unspecified";
  }
}

// An indent of -1 keeps everything on one line. With the replace handler, invalid UTF-8 in a
// string turns into the replacement character; the default handler would throw.
std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The records' words: a save edited by hand names the type the record stores.
std::string RecordTypeProblem(engine::JsonKind expected, const In&) {
  switch (expected) {
    case engine::JsonKind::Boolean: return "expected true or false";
    case engine::JsonKind::List: return "expected an array or null";
    case engine::JsonKind::Object: return "expected an object";
    default: return "expected an integer";
  }
}

const engine::JsonWording RECORD_WORDING{&RecordTypeProblem, "missing", "unknown key"};

// Reads the fields of one record object: every key of the shape must be there and no other. The
// first problem is the record's error; later reads give defaults.
class RecordFields {
 public:
  // `optional`: keys among `keys` that may be left out.
  RecordFields(const In& object, std::string path, std::vector<std::string>& errors,
               std::initializer_list<const char*> keys, std::initializer_list<const char*> optional = {})
      : object(object), path(std::move(path)), errors(errors), fields("", errors, RECORD_WORDING) {
    // Without an object there are no keys to check. The recorded error also makes each later Get
    // return nullptr.
    if (!object.is_object()) {
      // Needs `this->`: the parameter of the same name was moved from in the initialiser list.
      Fail(this->path, "expected an object");
      return;
    }
    // Runs before the search for missing keys, so for a misspelt key the message names the unknown
    // key and not the one it should have been.
    fields.OnlyKeys(object, this->path, keys);
    for (const char* k : keys)
      if (!object.contains(k) &&
          std::none_of(optional.begin(), optional.end(), [k](const char* o) { return std::string_view(o) == k; }))
        Fail(engine::JsonFields::Join(this->path, k), "missing");
  }

  // nullptr after an error, or for an optional key left out.
  const In* Get(const char* key) {
    // The vector is shared with the readers of nested objects, so a failure in one of them also
    // stops further reads here. The pointer returned leads into the parsed document and is good
    // only as long as that lives.
    if (!errors.empty() || !object.contains(key)) return nullptr;
    return &object.at(key);
  }

  const std::string& Path() const { return path; }

  // The 0 returned after a failure may lie outside min to max; callers must look at the errors
  // before using the result.
  std::int64_t Integer(const char* key, std::int64_t min, std::int64_t max) {
    const In* v = Get(key);
    if (!v) return 0;
    return Integer(*v, engine::JsonFields::Join(path, key), min, max);
  }

  std::int64_t Integer(const In& v, const std::string& at, std::int64_t min, std::int64_t max) {
    // The JSON library keeps parsed non-negative numbers as unsigned and negative ones as signed,
    // hence two tests. The unsigned value is compared with max before it is cast:
    // 18446744073709551615 fails against 2147483647 instead of turning into -1. This relies on max
    // not being negative. A number with a fraction part, even 1.0, fits neither test.
    bool fits = (v.is_number_integer() && !v.is_number_unsigned() && v.get<std::int64_t>() >= min &&
                 v.get<std::int64_t>() <= max) ||
                (v.is_number_unsigned() && v.get<std::uint64_t>() <= static_cast<std::uint64_t>(max) &&
                 static_cast<std::int64_t>(v.get<std::uint64_t>()) >= min);
    if (!fits) {
      Fail(at, "expected an integer from " + std::to_string(min) + " to " + std::to_string(max));
      return 0;
    }
    return v.is_number_unsigned() ? static_cast<std::int64_t>(v.get<std::uint64_t>()) : v.get<std::int64_t>();
  }

  std::int32_t Int32(const char* key) {
    return static_cast<std::int32_t>(
        Integer(key, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
  }

  bool Boolean(const char* key) {
    bool out = false;
    if (Get(key)) fields.Bool(object, path, key, out, true);
    return out;
  }

  std::optional<std::vector<std::int32_t>> IntList(const char* key) {
    const In* v = Get(key);
    // A missing key also ends here, but the constructor has already recorded it as an error, so
    // only an explicit null counts as "no list".
    if (!v || v->is_null()) return std::nullopt;
    if (!fields.Array(object, path, key, true)) return std::nullopt;
    std::vector<std::int32_t> list;
    // A bad element adds a 0 and the loop goes on; the recorded error later discards the whole
    // list.
    for (std::size_t i = 0; i < v->size(); ++i) {
      list.push_back(static_cast<std::int32_t>(Integer((*v)[i], engine::JsonFields::Index(engine::JsonFields::Join(path, key), i),
                                                       std::numeric_limits<std::int32_t>::min(),
                                                       std::numeric_limits<std::int32_t>::max())));
    }
    return list;
  }

  DateTimeKind Kind(const char* key) {
    const In* v = Get(key);
    if (!v) return DateTimeKind::Unspecified;
    // The match is exact: "utc" is refused, as is a number.
    if (v->is_string()) {
      for (auto kind : {DateTimeKind::Unspecified, DateTimeKind::Utc, DateTimeKind::Local}) {
        if (v->get<std::string>() == KindName(kind)) return kind;
      }
    }
    Fail(engine::JsonFields::Join(path, key), "expected \"Unspecified\", \"Utc\" or \"Local\"");
    return DateTimeKind::Unspecified;
  }

  bool Fail(const std::string& at, const std::string& message) {
    // Keeps the first problem only, since those that follow may be mere results of it.
    if (errors.empty()) fields.Error(at, message);
    return false;
  }

 private:
  // Held by reference, like `errors`: the parsed document and the vector must both outlive the
  // reader.
  const In& object;
  std::string path;
  std::vector<std::string>& errors;
  engine::JsonFields fields;
};

engine::Result<In> Parse(std::string_view text) {
  // The last argument turns exceptions off, so malformed text gives a discarded value, tested
  // next.
  In j = In::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) return engine::Error{"not valid JSON"};
  return j;
}

}  // namespace

std::optional<RecordKind> RecordKindFromName(std::string_view name) {
  if (name == "player") return RecordKind::Player;
  if (name == "rewards") return RecordKind::Rewards;
  if (name == "quests") return RecordKind::Quests;
  return std::nullopt;
}

std::string ToJson(const PlayerStuffData& d) {
  Json j;
  j["leaves"] = d.leaves;
  j["gotBonusLeaves"] = d.gotBonusLeaves;
  j["gems"] = d.gems;
  j["experience"] = d.experience;
  j["bestRunScore"] = d.bestRunScore;
  j["activeSkinID"] = d.activeSkinID;
  j["availableSkins"] = IntList(d.availableSkins);
  j["activeAccessoireID"] = d.activeAccessoireID;
  j["availableAccessoires"] = IntList(d.availableAccessoires);
  return Dump(j);
}

std::string ToJson(const DailyRewardData& d) {
  Json j;
  if (d.DailyRewardsStatuses) {
    j["statuses"] = Json::array();
    // Iterating a vector<bool> yields proxy objects; naming the type `bool` turns each into a
    // plain value for the JSON.
    for (bool b : *d.DailyRewardsStatuses) j["statuses"].push_back(b);
  } else {
    j["statuses"] = nullptr;
  }
  // A date is split over two keys, ticks and kind, and both are needed to rebuild it.
  j["nextTicks"] = d.nextRewardDateTime.ticks;
  j["nextKind"] = KindName(d.nextRewardDateTime.kind);
  j["pushTicks"] = d.pushRequestDateTime.ticks;
  j["pushKind"] = KindName(d.pushRequestDateTime.kind);
  j["pushRequestCounter"] = d.pushRequestCounter;
  if (d.HasPendingGift())  // only while the file has one, as the file itself
    j["pendingGift"] = {{"gems", d.pendingGiftGems}, {"wallet", d.pendingGiftWallet}, {"accessoire", d.pendingGiftAccessoire}};
  return Dump(j);
}

std::string ToJson(const QuestsData& d) {
  Json j;
  j["completed"] = d.completedQuestsData ? IntList(d.completedQuestsData->completedQuestsIds) : Json(nullptr);
  if (d.activeQuestsData) {
    j["active"] = Json::array();
    for (const auto& q : *d.activeQuestsData) {
      Json e;
      e["id"] = q.id;
      // A std::uint8_t is written as a number, not as a character: 65 gives 65.
      e["type"] = q.type;
      e["oneRun"] = q.oneRun;
      e["value"] = q.value;
      j["active"].push_back(e);
    }
  } else {
    j["active"] = nullptr;
  }
  return Dump(j);
}

engine::Result<PlayerStuffData> PlayerStuffDataFromJson(std::string_view text) {
  auto j = Parse(text);
  if (!j) return engine::Error{j.error};
  std::vector<std::string> errors;
  RecordFields f(j.value, "player", errors,
               {"leaves", "gotBonusLeaves", "gems", "experience", "bestRunScore", "activeSkinID", "availableSkins",
                "activeAccessoireID", "availableAccessoires"});
  // The fields are read without a check after each one. After a failure the rest merely take
  // defaults, and the test at the end drops the record.
  PlayerStuffData d;
  d.leaves = f.Int32("leaves");
  d.gotBonusLeaves = f.Boolean("gotBonusLeaves");
  d.gems = f.Int32("gems");
  d.experience = f.Int32("experience");
  d.bestRunScore = f.Int32("bestRunScore");
  d.activeSkinID = f.Int32("activeSkinID");
  d.availableSkins = f.IntList("availableSkins");
  d.activeAccessoireID = f.Int32("activeAccessoireID");
  d.availableAccessoires = f.IntList("availableAccessoires");
  if (!errors.empty()) return engine::Error{errors.front()};
  return d;
}

engine::Result<DailyRewardData> DailyRewardDataFromJson(std::string_view text) {
  auto j = Parse(text);
  if (!j) return engine::Error{j.error};
  std::vector<std::string> errors;
  // "pendingGift" stands in both lists: the first makes it a known key, the second lets it be left
  // out.
  RecordFields f(j.value, "rewards", errors,
               {"statuses", "nextTicks", "nextKind", "pushTicks", "pushKind", "pushRequestCounter", "pendingGift"},
               {"pendingGift"});
  DailyRewardData d;
  if (const In* s = f.Get("statuses"); s && !s->is_null()) {
    if (!s->is_array()) f.Fail("rewards.statuses", "expected an array or null");
    std::vector<bool> statuses;
    // The array test is repeated in the loop condition because a JSON number or string has size 1,
    // and indexing it would throw.
    for (std::size_t i = 0; s->is_array() && i < s->size(); ++i) {
      if (!(*s)[i].is_boolean()) f.Fail("rewards.statuses[" + std::to_string(i) + "]", "expected true or false");
      // get<bool> would throw on another type, so it runs only after the type test; a wrong
      // element counts as false until the error discards the list.
      statuses.push_back((*s)[i].is_boolean() && (*s)[i].get<bool>());
    }
    d.DailyRewardsStatuses = std::move(statuses);
  }
  // Braced initialisers are evaluated left to right, so if both ticks and kind are bad, the ticks
  // are the ones reported.
  d.nextRewardDateTime = {f.Integer("nextTicks", 0, DateTime::MAX_TICKS), f.Kind("nextKind")};
  d.pushRequestDateTime = {f.Integer("pushTicks", 0, DateTime::MAX_TICKS), f.Kind("pushKind")};
  d.pushRequestCounter = f.Int32("pushRequestCounter");
  // Left out, the three gift fields keep their defaults. When present it must be an object with
  // all three keys; null is refused.
  if (const In* pending = f.Get("pendingGift")) {
    RecordFields p(*pending, engine::JsonFields::Join(f.Path(), "pendingGift"), errors, {"gems", "wallet", "accessoire"});
    d.pendingGiftGems = p.Int32("gems");
    d.pendingGiftWallet = p.Int32("wallet");
    d.pendingGiftAccessoire = p.Int32("accessoire");
  }
  if (!errors.empty()) return engine::Error{errors.front()};
  return d;
}

engine::Result<QuestsData> QuestsDataFromJson(std::string_view text) {
  auto j = Parse(text);
  if (!j) return engine::Error{j.error};
  std::vector<std::string> errors;
  RecordFields f(j.value, "quests", errors, {"completed", "active"});
  QuestsData d;
  if (const In* c = f.Get("completed"); c && !c->is_null()) {
    d.completedQuestsData = CompletedQuestsData{f.IntList("completed")};
  }
  if (const In* a = f.Get("active"); a && !a->is_null()) {
    if (!a->is_array()) f.Fail("quests.active", "expected an array or null");
    std::vector<ActiveQuestData> active;
    // Stops after the first bad entry, as each further read would only give defaults.
    for (std::size_t i = 0; a->is_array() && i < a->size() && errors.empty(); ++i) {
      RecordFields q((*a)[i], engine::JsonFields::Index("quests.active", i), errors, {"id", "type", "oneRun", "value"});
      ActiveQuestData e;
      e.id = q.Int32("id");
      // The range is checked before the cast, so 256 is refused instead of wrapping to 0.
      e.type = static_cast<std::uint8_t>(q.Integer("type", 0, 255));
      e.oneRun = q.Boolean("oneRun");
      e.value = q.Int32("value");
      active.push_back(e);
    }
    d.activeQuestsData = std::move(active);
  }
  if (!errors.empty()) return engine::Error{errors.front()};
  return d;
}

// The graph is read here just to learn the class of its root; the chosen decoder then reads the
// same bytes again from the start and applies its own checks.
engine::Result<std::string> RecordBytesToJson(std::span<const std::uint8_t> bytes) {
  auto graph = nrbf::ReadGraph(bytes);
  if (!graph) return engine::Error{graph.error};
  const nrbf::ClassInfo* root = graph.value.ClassOf(*graph.value.Root());
  // With no class the name stays empty, no branch below matches, and the final error says "no
  // class instance".
  std::string name = root ? root->name : "";
  if (name == "PlayerStuffData") {
    auto d = DecodePlayerStuffData(bytes);
    if (!d) return engine::Error{d.error};
    return ToJson(d.value);
  }
  if (name == "DailyRewardData") {
    auto d = DecodeDailyRewardData(bytes);
    if (!d) return engine::Error{d.error};
    return ToJson(d.value);
  }
  if (name == "QuestsData") {
    auto d = DecodeQuestsData(bytes);
    if (!d) return engine::Error{d.error};
    return ToJson(d.value);
  }
  return engine::Error{"the stream holds " + (root ? "a " + name : std::string("no class instance")) +
               ", not one of the game's save records"};
}

engine::Result<std::vector<std::uint8_t>> RecordBytesFromJson(RecordKind kind, std::string_view text) {
  switch (kind) {
    case RecordKind::Player: {
      auto d = PlayerStuffDataFromJson(text);
      if (!d) return engine::Error{d.error};
      return EncodePlayerStuffData(d.value);
    }
    case RecordKind::Rewards: {
      auto d = DailyRewardDataFromJson(text);
      if (!d) return engine::Error{d.error};
      return EncodeDailyRewardData(d.value);
    }
    case RecordKind::Quests: {
      auto d = QuestsDataFromJson(text);
      if (!d) return engine::Error{d.error};
      return EncodeQuestsData(d.value);
    }
  }
  // Reached only for a value outside the enum. As the switch has no default, a compiler can warn
  // when a kind is added but not handled.
  return engine::Error{"unknown record kind"};
}

}  // namespace quimbly
