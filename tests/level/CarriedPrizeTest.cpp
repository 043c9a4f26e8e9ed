// The prize of a special level: picked up by the body, carried down to the tail tip, lost with the
// tip, collected at the level end.
#include <algorithm>
#include <string>

#include "level/GemToCarry.h"
#include "level/LevelFixture.h"
#include "level/SkinEgg.h"
#include "platform/render/SpriteRenderer.h"
#include "worm/SpringBone.h"

namespace quimbly::test {
namespace {

// SetUp links this level to EGG_SKIN through bossLevelID. No skin in the test library belongs to
// any other level.
constexpr int EGG_LEVEL = 104;
constexpr int EGG_SKIN = 4;

class CarriedPrizeTest : public LevelTest {
 protected:
  // Skin 1 is owned and skin 4 is known but not owned, which is the state in which an egg offers
  // its skin. Tests that need another state change the owned skins or the special level
  // afterwards.
  void SetUp() override {
    Skin standard;
    standard.skinID = 1;
    Skin prize;
    prize.skinID = EGG_SKIN;
    prize.bossLevelID = EGG_LEVEL;
    player->skinsLibrary.skins = {standard, prize};
    player->SetAvailableSkins({1});
    Launch();
    StartRun();
    manager->SetCurrentSpecialLevel(EGG_LEVEL);
    collected = 0;
    rubies = 0;
    collectedToken = ObjectToCarry::PrizeCollected().AddListener([this] { ++collected; });
    rubyToken = GemToCarry::SuperRubyCollected().AddListener([this] { ++rubies; });
  }
  // The events belong to the classes and not to a single prize, and the listeners hold a pointer
  // to this fixture. Left registered, they would be called in later tests after the fixture is
  // gone.
  void TearDown() override {
    ObjectToCarry::PrizeCollected().RemoveListener(collectedToken);
    GemToCarry::SuperRubyCollected().RemoveListener(rubyToken);
  }

  // An egg as a special level's module places it: built inactive, then switched on.
  engine::GameObject* PlaceEgg(engine::GameObject* module = nullptr) {
    engine::GameObject* object = scene.CreateGameObject("SkinEgg", module ? &module->transform() : nullptr);
    object->SetActive(false);
    object->transform().SetPosition({200.0f, 0.0f, 0.0f});
    const ObstacleClass* cls = ObstacleRegistry::Instance().Find("SkinEgg");
    // An EXPECT, because ASSERT cannot be used in a function that returns a value. If the class is
    // not found, the object comes back without its component and the caller notices.
    EXPECT_NE(cls, nullptr);
    if (cls) cls->build(*object, Obj("SkinEgg", {200.0f, 0.0f}, {1.4f, 1.8f}));
    object->SetActive(true);
    return object;
  }
  // Only lengthens the worm; one that already has enough bones keeps them. Growing can leave the
  // worm immortal, so the helper steps until that has passed and a later Cut can take effect.
  void GrowTo(int bones) {
    while (BoneCount() < bones) body()->AddNewWormNode(true, false);
    while (worm()->IsImmortal()) Step();
  }
  engine::Collider2D& Bone(int index) {
    return *body()->SpringBones()[static_cast<std::size_t>(index)]->gameObject().GetComponent<engine::Collider2D>();
  }
  // A bone that is not in the list gives the number of bones, an index no bone has, so a prize
  // without a carrier cannot be mistaken for one at the tip.
  int CarrierIndex(const ObjectToCarry& prize) const {
    const auto& bones = body()->SpringBones();
    return static_cast<int>(std::find(bones.begin(), bones.end(), prize.CarrierBone()) - bones.begin());
  }
  // Calls the trigger handler directly with the head's collider, so the pick-up does not depend on
  // the worm steering into the egg.
  ObjectToCarry* PickedUp() {
    engine::GameObject* object = PlaceEgg();
    auto* prize = object->GetComponent<ObjectToCarry>();
    if (prize) prize->OnTriggerEnter2D(Bone(0));
    return prize;
  }

  int collected = 0;
  int rubies = 0;
  engine::ListenerToken collectedToken, rubyToken;
};

TEST_F(CarriedPrizeTest, AnEggRidesFromTheSecondBoneToTheTipOneSegmentEveryFifthOfASecond) {
  GrowTo(8);
  engine::GameObject* object = PlaceEgg();
  auto* egg = object->GetComponent<SkinEgg>();
  ASSERT_NE(egg, nullptr);
  EXPECT_EQ(egg->skinID, EGG_SKIN) << "the level's skin, not owned yet";
  EXPECT_TRUE(manager->ObjectToCarrySpawned());
  egg->OnTriggerEnter2D(*tailProbeCollider);  // the tail does not pick up
  EXPECT_FALSE(egg->IsCarried());
  egg->OnTriggerEnter2D(Bone(0));
  EXPECT_TRUE(egg->IsCarried());
  EXPECT_TRUE(worm()->PickedUpObject());
  EXPECT_EQ(egg->currentBoneIndex, 1);
  // currentBoneIndex is the bone last reached, while CarrierBone is already the one being headed
  // for. The two agree only when the prize is at rest, as at the end of this test.
  EXPECT_EQ(CarrierIndex(*egg), 2) << "already on its way to the next bone";
  // From bone 1 to bone 7 there are six slides. Five slide times and a little more put the egg
  // inside the sixth, and one further slide time finishes it.
  StepSeconds(5 * ObjectToCarry::SLIDE_TIME + 0.05f);
  EXPECT_TRUE(egg->IsSliding()) << "one step still to go";
  StepSeconds(ObjectToCarry::SLIDE_TIME);
  EXPECT_EQ(egg->currentBoneIndex, 7);
  EXPECT_FALSE(egg->IsSliding());
  EXPECT_EQ(CarrierIndex(*egg), 7);
  const glm::vec3 tip = body()->SpringBones().back()->transform().position();
  EXPECT_NEAR(object->transform().position().x, tip.x, 1e-3f);
  EXPECT_NEAR(object->transform().position().y, tip.y, 1e-3f);
}

TEST_F(CarriedPrizeTest, ASegmentGrownOnTheWayExtendsTheTripAndTheDropFollowsTheNewTip) {
  GrowTo(8);
  ObjectToCarry* egg = PickedUp();
  ASSERT_NE(egg, nullptr);
  // Part of the trip is done before the ninth bone appears, so the egg has to notice the new end
  // of the worm while it is under way.
  StepSeconds(0.5f);
  body()->AddNewWormNode(true, false);
  while (worm()->IsImmortal()) Step();
  // The whole trip from bone 1 to bone 8 takes seven slides, so eight slide times are enough
  // whatever part was covered before the growth.
  StepSeconds(8 * ObjectToCarry::SLIDE_TIME);
  ASSERT_EQ(BoneCount(), 9);
  EXPECT_EQ(egg->currentBoneIndex, 8);
  EXPECT_EQ(CarrierIndex(*egg), 8);
  // The old tip is a middle segment now: cutting just behind it still loses the prize.
  ASSERT_TRUE(worm()->Cut(body()->SpringBones()[8], body()->SpringBones()[8]->transform().position()));
  Step();
  EXPECT_TRUE(egg->IsDropped());
}

TEST_F(CarriedPrizeTest, ACutAnywhereBehindTheHeadDropsTheEggGreyAndTheLevelEndLeavesItLying) {
  // With eight bones, 7 is the tip itself, and 3 and 5 lie further forward. The same worm is used
  // for all three rounds, and GrowTo replaces what the previous cut took away.
  for (int cutAt : {3, 5, 7}) {
    SCOPED_TRACE("cut at bone " + std::to_string(cutAt));
    GrowTo(8);
    engine::GameObject* object = PlaceEgg();
    auto* egg = object->GetComponent<SkinEgg>();
    ASSERT_NE(egg, nullptr);
    egg->OnTriggerEnter2D(Bone(0));
    StepSeconds(1.5f);
    // Kept from before the cut, so that the change to the grey picture can be told from an egg
    // that was grey all along.
    engine::SpritePtr picture = egg->eggSprite->sprite;
    SpringBone* hit = body()->SpringBones()[static_cast<std::size_t>(cutAt)];
    ASSERT_TRUE(worm()->Cut(hit, hit->transform().position()));
    Step();
    engine::Handle<engine::GameObject> alive(object);
    ASSERT_TRUE(alive) << "a dropped egg stays lying in the level";
    EXPECT_TRUE(egg->IsDropped());
    EXPECT_EQ(object->transform().parent(), nullptr);
    EXPECT_NE(egg->eggSprite->sprite, picture);
    EXPECT_EQ(egg->eggSprite->sprite->assetPath(), "art/level/skin_egg_grey.svg");
    const glm::vec3 lying = object->transform().position();
    StepSeconds(0.5f);
    EXPECT_EQ(object->transform().position(), lying) << "it no longer follows the worm";
    egg->OnTriggerEnter2D(Bone(0));
    EXPECT_FALSE(egg->IsCarried()) << "a dropped prize cannot be picked up again";
    // Raising the current level by one stands in for reaching the level end, the moment at which a
    // carried prize is paid out.
    manager->SetCurrentLevel(manager->CurrentLevel() + 1);  // the level end
    Step();
    EXPECT_EQ(collected, 0);
    EXPECT_EQ(player->AvailableSkins(), std::vector<int>{1});
    // Prepares the next round: without clearing the spawn mark the next egg would count as a
    // second one in the same special level and be removed.
    scene.Destroy(object);
    manager->ResetMarkThatObjectToCarryWasSpawned();
    while (worm()->IsImmortal()) Step();
  }
}

TEST_F(CarriedPrizeTest, AnEggBroughtToTheLevelEndGivesItsSkinOnce) {
  GrowTo(6);
  engine::GameObject* module = scene.CreateGameObject("Module");
  // The egg starts as a child of the module. Picking it up has to detach it, or destroying the
  // module below would take the egg along.
  auto* egg = PlaceEgg(module)->GetComponent<ObjectToCarry>();
  egg->OnTriggerEnter2D(Bone(0));
  // The handle turns false once the object is destroyed, so the test can ask about the egg later
  // without touching a dangling pointer.
  engine::Handle<engine::GameObject> object(&egg->gameObject());
  StepSeconds(1.0f);
  scene.Destroy(module);  // the worm has passed the egg's module
  Step();
  ASSERT_TRUE(object) << "carried out of its module";
  manager->SetCurrentLevel(manager->CurrentLevel() + 1);
  Step();
  EXPECT_EQ(collected, 1);
  EXPECT_EQ(rubies, 0);
  // The new skin is added behind the ones already owned, and it appears once.
  EXPECT_EQ(player->AvailableSkins(), (std::vector<int>{1, EGG_SKIN}));
  EXPECT_FALSE(object);
  EXPECT_FALSE(worm()->PickedUpObject());
}

TEST_F(CarriedPrizeTest, AnOwnedSkinOrALevelWithoutASkinMakesTheEggASuperRubyAtOnce) {
  struct Case {
    const char* name;
    int levelID;
    std::vector<int> owned;
  };
  // The first case owns the level's skin already; in the second, no skin belongs to level 999.
  // Both leave the egg with no skin to give.
  for (const Case& c : {Case{"owned skin", EGG_LEVEL, {1, EGG_SKIN}}, Case{"no skin for the level", 999, {1}}}) {
    SCOPED_TRACE(c.name);
    // The mark survives from the round before, and with it set the new egg would be removed as a
    // surplus one instead of turning into a ruby.
    manager->ResetMarkThatObjectToCarryWasSpawned();
    manager->SetCurrentSpecialLevel(c.levelID);
    player->SetAvailableSkins(c.owned);
    engine::Handle<engine::GameObject> egg(PlaceEgg());
    Step();
    EXPECT_FALSE(egg) << "the egg gives way to the ruby";
    engine::GameObject* ruby = scene.Find("GemToCarry");
    ASSERT_NE(ruby, nullptr);
    EXPECT_EQ(ruby->transform().position().x, 200.0f);
    auto* gem = ruby->GetComponent<GemToCarry>();
    gem->OnTriggerEnter2D(Bone(0));
    EXPECT_TRUE(gem->IsCarried());
    // The counter belongs to the fixture and runs on through both rounds, so it is cleared just
    // before the level end that should raise it to 1.
    rubies = 0;
    manager->SetCurrentLevel(manager->CurrentLevel() + 1);
    Step();
    EXPECT_EQ(rubies, 1) << "the super-ruby reward opens";
    EXPECT_EQ(player->AvailableSkins(), c.owned) << "no skin, certainly not skin 0";
    EXPECT_EQ(scene.Find("GemToCarry"), nullptr);
  }
}

TEST_F(CarriedPrizeTest, OnlyTheFirstEggOfASpecialLevelTakesPart) {
  engine::Handle<engine::GameObject> first(PlaceEgg());
  // Placed while the first egg's mark is still set, so this one is destroyed and the first stays.
  engine::Handle<engine::GameObject> second(PlaceEgg());
  Step();
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
  manager->SpecialLevelPassed(SpecialLevelRarity::Rare);  // clears the mark
  engine::Handle<engine::GameObject> nextLevels(PlaceEgg());
  Step();
  EXPECT_TRUE(nextLevels);
}

TEST_F(CarriedPrizeTest, APrizeCarriedByAWormThatDiesGoesWithTheRestart) {
  GrowTo(7);
  ObjectToCarry* egg = PickedUp();
  engine::Handle<engine::GameObject> object(&egg->gameObject());
  StepSeconds(1.5f);
  worm()->Die(false);
  StepSeconds(0.5f);
  EXPECT_TRUE(object) << "still on the dead worm's tail";
  // Death alone leaves the prize on the tail. It has to be gone after the reset and restart, and
  // without counting as collected, because no level end was reached.
  manager->ResetGame(false);
  Step();
  manager->RestartGame();
  StepSeconds(0.5f);
  EXPECT_FALSE(object);
  EXPECT_EQ(collected, 0);
  EXPECT_FALSE(worm()->PickedUpObject()) << "the new worm carries nothing";
}

}  // namespace
}  // namespace quimbly::test
