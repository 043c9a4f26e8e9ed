// The catalogue files, as a designer writes them (paths are relative to the assets folder):
//
// config/skins.json: {"skins": [skin, ...]}; element 0 is the standard skin and has ID 1.
//   skinID                          int, required, unique
//   skinMaterialBase                SVG, required: stretched over the whole body
//   skinMaterialTexture             SVG, required: the pattern; each segment shows the next 0.2
//                                   of its height and it wraps, so it must tile vertically
//   skinBaseTexture                 SVG of the interface previews' base layer (default: the
//   skinAdditionalTexture           material's art) and of their pattern layer
//   rarity                          "Common", "Rare" or "Legendary", required
//   eyesColor, bloodColor           "#rrggbb" or "#rrggbbaa" (white, dark red)
//   accessoireID                    a skin-related accessory's ID, -1 (default): none
//   eyesOverAccessoire, disableBottomShadow                                    (false)
//   useDeathMaterial, skinDeathMaterial (SVG, needed with the flag),
//   deathTextureChangesBaseTexture, doNotChangeBaseTextureWithDeath            (false)
//   bossLevelID                     levelID of the special level that gives it (-1: none)
//   postcardBGID                    1 .. POSTCARD_BACKGROUNDS, the postcard's background (1)
//   canBeObtained                   (true)
//   useSpecificInactiveSprite, specificInactiveSprite (SVG, needed with the flag)
//
// config/accessoires.json: {"allAccessoires": [...], "skinsRelatedAccessoires": [...]}.
//   accessoireID                    int, required; the collectibles' IDs run 1..N without gaps
//                                   (the wardrobe's slots), the skin-related ones are unique
//   accessoireName                  text, required
//   accessoireRarity                "Common", "Rare", "Legendary", "Skin" or "Video", required
//   accessoireSprite                SVG, required, drawn at its own pixel size in the interface
//   anchoredPosition, previewPosition, previewSize     [x, y] interface units ([0, 0])
//   accessoireParts                 at least one: {
//     sprite                        SVG, required
//     height                        world units the sprite is tall, required (the worm is 1 wide)
//     pivot                         [x, y], 0..1 from the bottom-left ([0.5, 0.5])
//     sortingOrder                  (3: over the body and the eyes, under eyes drawn over)
//     flipX                         (false)
//     targetBoneIndex               0..13, the head's bone is 0, required
//     localPositionOnBone           [x, y, z] on that bone: x runs down the body, y to the
//                                   worm's right ([0, 0, 0])
//     deathStateSprite              SVG, optional: the first part of a skin's accessory on a
//                                   dead worm }
#include "cosmetics/CosmeticCatalogues.h"

#include <map>

#include <nlohmann/json.hpp>

#include "platform/core/JsonFields.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Files.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

namespace quimbly {

using nlohmann::json;

namespace {

constexpr float INTERFACE_PIXELS_PER_UNIT = 100.0f;
constexpr int DEFAULT_PART_SORTING_ORDER = 3;
const glm::vec4 DEFAULT_BLOOD{0.75f, 0.1f, 0.15f, 1.0f};

class Reader {
 public:
  Reader(std::filesystem::path assetsDir, std::vector<std::string>& errors)
      : assetsDir_(std::move(assetsDir)), errors_(errors) {}

  // The document of `file`, or nullopt with the problem reported.
  std::optional<json> Document(const char* file, engine::JsonFields& in) {
    std::string error;
    auto bytes = engine::ReadFileBytes(assetsDir_ / file, &error);
    if (!bytes) {
      errors_.push_back(std::string(file) + ": cannot be read (" + error + ")");
      return std::nullopt;
    }
    auto doc = in.Parse(std::string(bytes->begin(), bytes->end()));
    if (doc && !doc->is_object()) {
      in.Error("", "expected an object, found " + engine::JsonTypeName(*doc));
      return std::nullopt;
    }
    return doc;
  }

  // A picture the catalogue names: it must exist and be drawable. Empty when it is not.
  std::string Art(engine::JsonFields& in, const json& object, const std::string& path, const char* key, bool required) {
    std::string art;
    if (!in.Text(object, path, key, art, required)) return {};
    const std::string field = engine::JsonFields::Join(path, key);
    std::error_code ec;
    if (!engine::IsFile(assetsDir_ / art)) {
      in.Error(field, "art file \"" + art + "\" does not exist");
      return {};
    }
    const glm::ivec2 size = engine::AssetPixelSize(art);
    if (size.x <= 0 || size.y <= 0) {
      in.Error(field, "art file \"" + art + "\" cannot be drawn (broken picture)");
      return {};
    }
    return art;
  }

  std::filesystem::path assetsDir_;
  std::vector<std::string>& errors_;
};

engine::MaterialPtr ArtMaterial(const std::string& name, const std::string& art, engine::TextureWrap wrap) {
  if (art.empty()) return nullptr;
  auto material = engine::Material::Create(name);
  material->texturePath = art;
  material->wrap = wrap;
  return material;
}

engine::SpritePtr Picture(const std::string& art) {
  return art.empty() ? nullptr : engine::Sprite::FromAsset(art, INTERFACE_PIXELS_PER_UNIT);
}

// ---- Skins ----

void ReadSkin(Reader& reader, engine::JsonFields& in, const json& s, const std::string& at, Skin& skin) {
  in.OnlyKeys(s, at,
              {"skinID", "skinMaterialBase", "skinBaseTexture", "skinMaterialTexture", "skinAdditionalTexture",
               "useDeathMaterial", "skinDeathMaterial", "deathTextureChangesBaseTexture",
               "doNotChangeBaseTextureWithDeath", "accessoireID", "eyesOverAccessoire", "disableBottomShadow",
               "bloodColor", "eyesColor", "rarity", "bossLevelID", "postcardBGID", "useSpecificInactiveSprite",
               "canBeObtained", "specificInactiveSprite"});
  in.Int(s, at, "skinID", skin.skinID, true);
  const std::string name = "Skin" + std::to_string(skin.skinID);
  const std::string base = reader.Art(in, s, at, "skinMaterialBase", true);
  const std::string pattern = reader.Art(in, s, at, "skinMaterialTexture", true);
  std::string baseTexture = reader.Art(in, s, at, "skinBaseTexture", false);
  std::string additionalTexture = reader.Art(in, s, at, "skinAdditionalTexture", false);
  skin.skinMaterialBase = ArtMaterial(name + "Base", base, engine::TextureWrap::Clamp);
  skin.skinMaterialTexture = ArtMaterial(name + "Pattern", pattern, engine::TextureWrap::Repeat);
  skin.skinBaseTexture = Picture(baseTexture.empty() ? base : baseTexture);
  skin.skinAdditionalTexture = Picture(additionalTexture.empty() ? pattern : additionalTexture);

  in.Bool(s, at, "useDeathMaterial", skin.useDeathMaterial, false);
  in.Bool(s, at, "deathTextureChangesBaseTexture", skin.deathTextureChangesBaseTexture, false);
  in.Bool(s, at, "doNotChangeBaseTextureWithDeath", skin.doNotChangeBaseTextureWithDeath, false);
  const std::string death = reader.Art(in, s, at, "skinDeathMaterial", skin.useDeathMaterial);
  // The death material takes the place of the base or of the pattern, and wraps like it.
  skin.skinDeathMaterial = ArtMaterial(
      name + "Death", death,
      skin.deathTextureChangesBaseTexture ? engine::TextureWrap::Clamp : engine::TextureWrap::Repeat);

  skin.accessoireID = -1;
  in.Int(s, at, "accessoireID", skin.accessoireID, false);
  in.Bool(s, at, "eyesOverAccessoire", skin.eyesOverAccessoire, false);
  in.Bool(s, at, "disableBottomShadow", skin.disableBottomShadow, false);
  skin.bloodColor = DEFAULT_BLOOD;
  skin.eyesColor = glm::vec4(1.0f);
  in.Colour(s, at, "bloodColor", skin.bloodColor, false);
  in.Colour(s, at, "eyesColor", skin.eyesColor, false);
  int rarity = 0;
  if (in.Choice(s, at, "rarity", {"Common", "Rare", "Legendary"}, rarity, true))
    skin.rarity = static_cast<Rarity>(rarity);
  // Ordinary levels have ID 0, and so does "no special level yet": a skin without a boss level
  // must match neither.
  skin.bossLevelID = -1;
  in.Int(s, at, "bossLevelID", skin.bossLevelID, false);
  // The postcard shows background postcardBGID - 1 of its list: 0 would read before the list.
  skin.postcardBGID = 1;
  if (in.Int(s, at, "postcardBGID", skin.postcardBGID, false) &&
      (skin.postcardBGID < 1 || skin.postcardBGID > CosmeticCatalogues::POSTCARD_BACKGROUNDS))
    in.Error(at + ".postcardBGID", "the postcard backgrounds are 1 to " +
                                       std::to_string(CosmeticCatalogues::POSTCARD_BACKGROUNDS) + ", found " +
                                       std::to_string(skin.postcardBGID));
  skin.canBeObtained = true;
  in.Bool(s, at, "canBeObtained", skin.canBeObtained, false);
  in.Bool(s, at, "useSpecificInactiveSprite", skin.useSpecificInactiveSprite, false);
  skin.specificInactiveSprite =
      Picture(reader.Art(in, s, at, "specificInactiveSprite", skin.useSpecificInactiveSprite));
}

void ReadSkins(Reader& reader, SkinsLibrary& library) {
  engine::JsonFields in(CosmeticCatalogues::SKINS_FILE, reader.errors_);
  auto doc = reader.Document(CosmeticCatalogues::SKINS_FILE, in);
  if (!doc) return;
  in.OnlyKeys(*doc, "", {"skins"});
  const json* skins = in.Array(*doc, "", "skins", true);
  if (!skins) return;
  if (skins->empty()) in.Error("skins", "no skins: the standard skin (ID 1) must come first");
  std::map<int, std::size_t> seen;
  for (std::size_t i = 0; i < skins->size(); ++i) {
    const std::string at = engine::JsonFields::Index("skins", i);
    const json& s = (*skins)[i];
    if (!s.is_object()) {
      in.Error(at, "expected an object, found " + engine::JsonTypeName(s));
      continue;
    }
    Skin skin;
    ReadSkin(reader, in, s, at, skin);
    if (auto [it, fresh] = seen.emplace(skin.skinID, i); !fresh)
      in.Error(at + ".skinID", std::to_string(skin.skinID) + " is already the ID of skins[" +
                                   std::to_string(it->second) + "]");
    if (i == 0 && skin.skinID != 1)
      in.Error(at + ".skinID", "the standard skin comes first and has ID 1 (every player owns and wears it "
                               "at first), found " + std::to_string(skin.skinID));
    library.skins.push_back(std::move(skin));
  }
}

// ---- Accessories ----

AccessoirePart ReadPart(Reader& reader, engine::JsonFields& in, const json& p, const std::string& at,
                        const std::string& name) {
  in.OnlyKeys(p, at, {"sprite", "height", "pivot", "sortingOrder", "flipX", "targetBoneIndex",
                      "localPositionOnBone", "deathStateSprite"});
  AccessoirePart part;
  const std::string art = reader.Art(in, p, at, "sprite", true);
  float height = 0.0f;
  if (in.Float(p, at, "height", height, true) && height <= 0.0f)
    in.Error(at + ".height", "must be above 0, found " + std::to_string(height));
  glm::vec2 pivot(0.5f);
  in.Vec2(p, at, "pivot", pivot, false);
  int sortingOrder = DEFAULT_PART_SORTING_ORDER;
  in.Int(p, at, "sortingOrder", sortingOrder, false);
  bool flipX = false;
  in.Bool(p, at, "flipX", flipX, false);
  if (in.Int(p, at, "targetBoneIndex", part.targetBoneIndex, true) &&
      (part.targetBoneIndex < 0 || part.targetBoneIndex >= CosmeticCatalogues::MAX_BONES))
    in.Error(at + ".targetBoneIndex", "the worm has bones 0 to " + std::to_string(CosmeticCatalogues::MAX_BONES - 1) +
                                          ", found " + std::to_string(part.targetBoneIndex));
  in.Vec3(p, at, "localPositionOnBone", part.localPositionOnBone, false);
  const std::string death = reader.Art(in, p, at, "deathStateSprite", false);
  if (!death.empty()) part.deathStateSprite = engine::Sprite::FromAssetHeight(death, height, pivot);
  if (art.empty() || height <= 0.0f) return part;
  engine::SpritePtr sprite = engine::Sprite::FromAssetHeight(art, height, pivot);
  part.accessoireObject = {name, [sprite, sortingOrder, flipX](engine::GameObject& root) {
                             auto* renderer = root.AddComponent<engine::SpriteRenderer>();
                             renderer->sprite = sprite;
                             renderer->sortingOrder = sortingOrder;
                             renderer->flipX = flipX;
                           }};
  return part;
}

Accessoire ReadAccessoire(Reader& reader, engine::JsonFields& in, const json& a, const std::string& at) {
  in.OnlyKeys(a, at, {"accessoireID", "accessoireName", "accessoireRarity", "accessoireSprite", "anchoredPosition",
                      "previewPosition", "previewSize", "accessoireParts"});
  Accessoire accessoire;
  in.Int(a, at, "accessoireID", accessoire.accessoireID, true);
  in.Text(a, at, "accessoireName", accessoire.accessoireName, true);
  int rarity = 0;
  if (in.Choice(a, at, "accessoireRarity", {"Common", "Rare", "Legendary", "Skin", "Video"}, rarity, true))
    accessoire.accessoireRarity = static_cast<AccessoireRarity>(rarity);
  accessoire.accessoireSprite = Picture(reader.Art(in, a, at, "accessoireSprite", true));
  in.Vec2(a, at, "anchoredPosition", accessoire.anchoredPosition, false);
  in.Vec2(a, at, "previewPosition", accessoire.previewPosition, false);
  in.Vec2(a, at, "previewSize", accessoire.previewSize, false);
  const json* parts = in.Array(a, at, "accessoireParts", true);
  if (parts && parts->empty()) in.Error(at + ".accessoireParts", "no parts: nothing would be worn");
  for (std::size_t i = 0; parts && i < parts->size(); ++i) {
    const std::string partAt = engine::JsonFields::Index(at + ".accessoireParts", i);
    const json& p = (*parts)[i];
    if (!p.is_object()) {
      in.Error(partAt, "expected an object, found " + engine::JsonTypeName(p));
      continue;
    }
    accessoire.accessoireParts.push_back(
        ReadPart(reader, in, p, partAt, accessoire.accessoireName + " " + std::to_string(i)));
  }
  return accessoire;
}

std::vector<Accessoire> ReadAccessoireList(Reader& reader, engine::JsonFields& in, const json& doc, const char* key) {
  std::vector<Accessoire> list;
  const json* entries = in.Array(doc, "", key, true);
  if (!entries) return list;
  std::map<int, std::size_t> seen;
  for (std::size_t i = 0; i < entries->size(); ++i) {
    const std::string at = engine::JsonFields::Index(key, i);
    const json& a = (*entries)[i];
    if (!a.is_object()) {
      in.Error(at, "expected an object, found " + engine::JsonTypeName(a));
      continue;
    }
    Accessoire accessoire = ReadAccessoire(reader, in, a, at);
    if (auto [it, fresh] = seen.emplace(accessoire.accessoireID, i); !fresh)
      in.Error(at + ".accessoireID", std::to_string(accessoire.accessoireID) + " is already the ID of " + key + "[" +
                                         std::to_string(it->second) + "]");
    list.push_back(std::move(accessoire));
  }
  return list;
}

void ReadAccessoires(Reader& reader, AccessoiresLibrary& library) {
  engine::JsonFields in(CosmeticCatalogues::ACCESSOIRES_FILE, reader.errors_);
  auto doc = reader.Document(CosmeticCatalogues::ACCESSOIRES_FILE, in);
  if (!doc) return;
  in.OnlyKeys(*doc, "", {"allAccessoires", "skinsRelatedAccessoires"});
  library.allAccessoires = ReadAccessoireList(reader, in, *doc, "allAccessoires");
  library.skinsRelatedAccessoires = ReadAccessoireList(reader, in, *doc, "skinsRelatedAccessoires");
  // The wardrobe shows accessory i in slot i - 1.
  const int count = static_cast<int>(library.allAccessoires.size());
  for (std::size_t i = 0; i < library.allAccessoires.size(); ++i) {
    const int id = library.allAccessoires[i].accessoireID;
    if (id < 1 || id > count)
      in.Error(engine::JsonFields::Index("allAccessoires", i) + ".accessoireID",
               "the collectible accessories' IDs run 1 to " + std::to_string(count) + " without gaps, found " +
                   std::to_string(id));
  }
}

}  // namespace

std::string CosmeticCatalogues::PostcardBackgroundArt(int postcardBGID) {
  return "art/postcards/postcard_bg_" + std::to_string(postcardBGID) + ".svg";
}

std::string CosmeticCatalogues::Message() const {
  std::string text;
  for (const std::string& e : errors) text += (text.empty() ? "" : "\n") + e;
  return text;
}

CosmeticCatalogues CosmeticCatalogues::Load(const std::filesystem::path& assetsDir) {
  CosmeticCatalogues out;
  Reader reader(assetsDir, out.errors);
  ReadSkins(reader, out.skinsLibrary);
  ReadAccessoires(reader, out.accessoiresLibrary);
  for (int id = 1; id <= POSTCARD_BACKGROUNDS; ++id) {
    const std::string art = PostcardBackgroundArt(id);
    if (!engine::IsFile(assetsDir / art))
      out.errors.push_back("postcard background " + std::to_string(id) + ": art file \"" + art + "\" does not exist");
    else if (const glm::ivec2 size = engine::AssetPixelSize(art); size.x <= 0 || size.y <= 0)
      out.errors.push_back("postcard background " + std::to_string(id) + ": art file \"" + art +
                           "\" cannot be drawn (broken picture)");
  }
  for (std::size_t i = 0; i < out.skinsLibrary.skins.size(); ++i) {
    const int id = out.skinsLibrary.skins[i].accessoireID;
    if (id != -1 && !out.accessoiresLibrary.GetSkinRelatedAccessoireWithID(id))
      out.errors.push_back(std::string(SKINS_FILE) + ": " + engine::JsonFields::Index("skins", i) +
                           ".accessoireID: no entry of " + ACCESSOIRES_FILE +
                           " skinsRelatedAccessoires has ID " + std::to_string(id));
  }
  if (!out.errors.empty()) {
    out.skinsLibrary = {};
    out.accessoiresLibrary = {};
  }
  return out;
}

CosmeticCatalogues CosmeticCatalogues::LoadOrError() {
  CosmeticCatalogues out = Load(engine::AssetsFolder::Path());
  for (const std::string& e : out.errors) engine::Log::Error(e);
  return out;
}

}  // namespace quimbly
