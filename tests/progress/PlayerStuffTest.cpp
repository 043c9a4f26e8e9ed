// The inventory against a real data folder: start-up from no file, a stored file, an old or
// broken one; events and their order; purchases opening the shop; what is saved and when.
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game_flow/GameManager.h"
#include "persistence/PlayerStuffData.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Files.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "progress/PlayerStuff.h"

namespace quimbly::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Gives each test its own data folder, log capture and scene. The folder is named after the
// running test, so tests do not see one another's files. `Create` and `Start` split start-up in
// two, which lets a test attach listeners or write a record before the inventory loads. A second
// `Create` within a test plays the part of a new game session on the same folder.
class PlayerStuffTest : public ::testing::Test {
 protected:
  PlayerStuffTest() {
    folder = fs::path(QUIMBLY_BINARY_DIR) / "test-data" / "progress" /
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Clears what an earlier run of the same test left behind. The folder itself goes too, so a
    // test that writes with a plain stream must create it first.
    fs::remove_all(folder);
    engine::DataFolder::SetOverride(folder);
    engine::Log::Capture(&log);
  }
  ~PlayerStuffTest() override {
    // The scene goes first, while the folder override and the log capture still hold, so whatever
    // its components do on destruction stays within the test. The capture is then ended before the
    // `log` member it points to is destroyed.
    scene.reset();
    engine::Log::Capture(nullptr);
    engine::DataFolder::ClearOverride();
  }

  fs::path File() const { return folder / "player.dat"; }

  void WriteRecord(const PlayerStuffData& data) {
    // A fatal assertion leaves only this helper, not the test that called it, so the test goes on
    // after a failed write.
    ASSERT_TRUE(SavePlayerStuffData(File(), data));
  }
  // Decodes what is on disk, independently of the component's memory. Because it returns a value
  // it can use only non-fatal expectations: a missing file is recorded as a failure and yields a
  // default record.
  PlayerStuffData ReadRecord() const {
    auto bytes = engine::ReadFileBytes(File());
    EXPECT_TRUE(bytes) << "no " << File();
    if (!bytes) return {};
    auto decoded = DecodePlayerStuffData(*bytes);
    EXPECT_TRUE(decoded) << decoded.error;
    return decoded.value;
  }

  // A fresh scene whose inventory loads when `Start` activates it, so that listeners can watch
  // the start-up.
  PlayerStuff* Create() {
    // The new scene is built before the assignment destroys the old one. `PlayerStuff` pointers
    // from an earlier `Create` are invalid from here on.
    scene = std::make_unique<engine::Scene>();
    object = scene->CreateGameObject("PlayerStuff");
    // Must come before `AddComponent`: on an active object the component would start, and load,
    // before a test could subscribe.
    object->SetActive(false);
    return object->AddComponent<PlayerStuff>();
  }
  PlayerStuff* Start() {
    // Needs a preceding `Create`, since `object` is null until then.
    object->SetActive(true);
    return object->GetComponent<PlayerStuff>();
  }
  PlayerStuff* CreateAndStart() {
    Create();
    return Start();
  }

  // Counts every no-argument change event of the inventory under its name.
  void Watch(PlayerStuff& p, std::vector<std::string>& events) {
    // The listeners keep a reference to `events`, so the vector must outlive every event raised on
    // `p`.
    p.LeavesChangedAddListener([&] { events.push_back("leaves"); });
    p.GemsChangedAddListener([&] { events.push_back("gems"); });
    p.ExperienceChangedAddListener([&] { events.push_back("experience"); });
    p.ActiveSkinChangedAddListener([&] { events.push_back("skin"); });
    p.ActiveAccessoireChangedAddListener([&] { events.push_back("accessoire"); });
    p.NewBestRunAddListenerer([&] { events.push_back("best"); });
    p.newSkinAdded.AddListener([&](int id) { events.push_back("newSkin " + std::to_string(id)); });
    p.skinPutOn.AddListener([&](int id) { events.push_back("skinPutOn " + std::to_string(id)); });
    p.newAccessoireAdded.AddListener([&](int id) { events.push_back("newAccessoire " + std::to_string(id)); });
    p.accessoirePutOn.AddListener([&](int id) { events.push_back("accessoirePutOn " + std::to_string(id)); });
    p.onNewAccessoire.AddListener([&] { events.push_back("onNewAccessoire"); });
    events.clear();  // the two wallet subscriptions raise at once
  }

  // A game-flow object in `state` whose creation never runs (inactive): enough for the state and
  // the score.
  GameManager* AddGameManager(GameState state) {
    engine::GameObject* go = scene->CreateGameObject("GameManager");
    go->SetActive(false);
    auto* manager = go->AddComponent<GameManager>();
    // The state is set before the caller can subscribe, so this change does not show up in a
    // test's count of state changes.
    manager->SetGameState(state);
    return manager;
  }

  fs::path folder;
  // Filled through the pointer handed to the log capture, so it must stay alive until the capture
  // is ended in the destructor.
  std::vector<std::string> log;
  std::unique_ptr<engine::Scene> scene;
  // Belongs to the current `scene` and is replaced by each `Create`.
  engine::GameObject* object = nullptr;
};

TEST_F(PlayerStuffTest, FirstLaunchStartsEmptyRaisesEachChangeOnceAndWritesNothing) {
  PlayerStuff* p = Create();
  std::vector<std::string> events;
  Watch(*p, events);
  Start();
  // The exact list also proves that loading raises neither "best" nor any of the item events that
  // carry an id.
  EXPECT_THAT(events, ElementsAre("leaves", "gems", "experience", "skin", "accessoire"));
  EXPECT_EQ(p->Leaves(), 0);
  EXPECT_EQ(p->Gems(), 0);
  EXPECT_EQ(p->Experience(), 0);
  EXPECT_EQ(p->BestRunHighScore(), 0);
  EXPECT_FALSE(p->GotBonusLeaves());
  EXPECT_EQ(p->ActiveSkinID(), 1);
  // Skin 1 is owned and worn from the start, whereas accessories start with an empty list and -1
  // for none worn.
  EXPECT_THAT(p->AvailableSkins(), ElementsAre(1));
  EXPECT_EQ(p->ActiveAccessoireID(), -1);
  EXPECT_THAT(p->AvailableAccessoires(), IsEmpty());
  EXPECT_EQ(p->LastAddedSkinID(), -1);
  EXPECT_EQ(p->LastAddedAccessoireID(), -1);
  EXPECT_EQ(p->SaveLoad().FilePath(), File());
  // Start-up alone creates no file; the first save does.
  EXPECT_FALSE(fs::exists(File()));
}

TEST_F(PlayerStuffTest, EverythingSavedComesBackInTheNextSession) {
  PlayerStuff* p = CreateAndStart();
  p->AddLeaves(120);
  p->SpendLeaves(20);
  p->AddGems(7);
  p->AddExperience(35);
  p->SetBestRunHighScore(512);
  p->AddNewSkin(3);
  p->ChangeActiveSkin(3);
  p->AddNewAccessoire(5);
  p->AddNewAccessoire(2);
  p->ChangeActiveAccessoire(2);
  p->AddedBonusLeaves();

  // No explicit save was made. Adding items writes the whole record, so the currency amounts
  // travel along: 120 leaves added less 20 spent gives the 100 found here.
  const PlayerStuffData stored = ReadRecord();
  EXPECT_EQ(stored.leaves, 100);
  EXPECT_EQ(stored.gems, 7);
  // The list keeps the order in which items were added; it is not sorted.
  EXPECT_EQ(stored.availableAccessoires, (std::vector<int>{5, 2}));

  p = CreateAndStart();
  EXPECT_EQ(p->Leaves(), 100);
  EXPECT_EQ(p->Gems(), 7);
  EXPECT_EQ(p->Experience(), 35);
  EXPECT_EQ(p->BestRunHighScore(), 512);
  EXPECT_TRUE(p->GotBonusLeaves());
  EXPECT_EQ(p->ActiveSkinID(), 3);
  EXPECT_THAT(p->AvailableSkins(), ElementsAre(1, 3));
  EXPECT_EQ(p->ActiveAccessoireID(), 2);
  EXPECT_THAT(p->AvailableAccessoires(), ElementsAre(5, 2));
  // Only this session's additions count as "last added".
  EXPECT_EQ(p->LastAddedSkinID(), -1);
  EXPECT_EQ(p->LastAddedAccessoireID(), -1);
}

TEST_F(PlayerStuffTest, CurrencyAndExperienceStayInMemoryUntilTheNextSave) {
  PlayerStuff* p = CreateAndStart();
  p->AddNewSkin(2);  // a file exists from here on
  p->AddGems(50);
  p->AddLeaves(10);
  p->AddExperience(3);
  // The file still holds what `AddNewSkin` wrote, before the 50 gems were added.
  EXPECT_EQ(ReadRecord().gems, 0);
  p->SavePlayerStuff();
  const PlayerStuffData stored = ReadRecord();
  EXPECT_EQ(stored.gems, 50);
  EXPECT_EQ(stored.leaves, 10);
  EXPECT_EQ(stored.experience, 3);
}

TEST_F(PlayerStuffTest, TheWalletSaturatesInsteadOfWrapping) {
  // A valid record near the top of int: the next collection stays at the limit.
  constexpr int MAX = std::numeric_limits<int>::max();
  constexpr int MIN = std::numeric_limits<int>::min();
  PlayerStuffData data = FirstLaunchPlayerStuffData();
  // Adding 50 to MAX - 5 would pass the limit by 45. Signed overflow is undefined in C++, so the
  // sum has to be limited before it is formed, not corrected afterwards.
  data.leaves = MAX - 5;
  data.gems = MAX;
  data.experience = MAX - 1;
  WriteRecord(data);
  PlayerStuff* p = CreateAndStart();
  p->AddLeaves(50);
  p->AddGems(1);
  p->AddExperience(MAX);
  EXPECT_EQ(p->Leaves(), MAX);
  EXPECT_EQ(p->Gems(), MAX);
  EXPECT_EQ(p->Experience(), MAX);
  p->SpendGems(MAX);
  EXPECT_EQ(p->Gems(), 0);
  // Neither setting nor spending stops at zero. MIN + 3 less 10 would fall 7 below the smallest
  // int, so the result stays at MIN.
  p->SetLeaves(MIN + 3);
  p->SpendLeaves(10);
  EXPECT_EQ(p->Leaves(), MIN);
  p->SavePlayerStuff();
  EXPECT_EQ(ReadRecord().experience, MAX);
}

TEST_F(PlayerStuffTest, OldAndIncompleteRecordsAreRepairedAtStartUp) {
  struct Case {
    const char* name;
    // `nullopt` stands for a record that has no such list at all, as opposed to an empty list.
    std::optional<std::vector<int>> skins, accessoires;
    int activeAccessoire;
    std::vector<int> expectSkins, expectAccessoires;
    int expectActiveAccessoire;
  };
  // A stored accessory 0 turns into -1, a missing accessory list into an empty one, and a missing
  // skin list into one holding skin 1. The last row also shows that a worn accessory, 3, is kept
  // although the owned list is empty.
  const std::vector<Case> cases = {
      {"accessory 0 means none", std::vector<int>{1}, std::vector<int>{4}, 0, {1}, {4}, -1},
      {"no accessory list", std::vector<int>{1, 2}, std::nullopt, -1, {1, 2}, {}, -1},
      {"no skin list", std::nullopt, std::vector<int>{}, 3, {1}, {}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerStuffData data = FirstLaunchPlayerStuffData();
    data.availableSkins = c.skins;
    data.availableAccessoires = c.accessoires;
    data.activeAccessoireID = c.activeAccessoire;
    WriteRecord(data);
    PlayerStuff* p = Create();
    std::vector<int> seenAccessoire;
    // Subscribed before `Start`, and it records the value seen during the event. A repair made
    // after raising the event would show the stored 0 here instead of -1.
    p->ActiveAccessoireChangedAddListener([&] { seenAccessoire.push_back(p->ActiveAccessoireID()); });
    Start();
    EXPECT_EQ(p->AvailableSkins(), c.expectSkins);
    EXPECT_EQ(p->AvailableAccessoires(), c.expectAccessoires);
    EXPECT_EQ(p->ActiveAccessoireID(), c.expectActiveAccessoire);
    EXPECT_THAT(seenAccessoire, ElementsAre(c.expectActiveAccessoire));  // the repaired value, once
  }
  // A repaired list takes new items and saves them.
  CreateAndStart()->AddNewAccessoire(6);
  // The session starts from the last case's record, whose accessory list is empty, so 6 is the
  // only entry.
  EXPECT_EQ(ReadRecord().availableAccessoires, (std::vector<int>{6}));
}

TEST_F(PlayerStuffTest, AnUnreadableFileIsKeptAsideAndTheGameGoesOnWithANewRecord) {
  // The constructor removed the folder, and an output stream does not create directories.
  fs::create_directories(folder);
  const std::string garbage = "not a save file";
  // The temporary stream is closed at the end of the statement, so the bytes are on disk before
  // the inventory starts.
  std::ofstream(File(), std::ios::binary) << garbage;

  PlayerStuff* p = CreateAndStart();
  EXPECT_EQ(p->Gems(), 0);
  EXPECT_EQ(p->ActiveSkinID(), 1);
  EXPECT_THAT(p->AvailableSkins(), ElementsAre(1));
  // The bad file is moved, not copied, which leaves its name free for the next save.
  EXPECT_FALSE(fs::exists(File()));
  const fs::path aside = folder / "player.dat.broken-1";
  ASSERT_TRUE(fs::exists(aside));
  auto kept = engine::ReadFileBytes(aside);
  ASSERT_TRUE(kept);
  EXPECT_EQ(std::string(kept->begin(), kept->end()), garbage);

  p->AddNewSkin(4);
  // The optional is dereferenced unchecked, which relies on the saved record having a skin list.
  // The new skin joins the starting skin 1.
  EXPECT_THAT(*ReadRecord().availableSkins, ElementsAre(1, 4));
  EXPECT_TRUE(fs::exists(aside));  // never overwritten
}

TEST_F(PlayerStuffTest, NothingIsSavedBeforeTheRecordIsLoaded) {
  PlayerStuffData data = FirstLaunchPlayerStuffData();
  data.gems = 900;
  WriteRecord(data);
  PlayerStuff* p = Create();  // inactive: not loaded yet
  // Saving here must do nothing. Otherwise the component's unloaded values would replace the
  // stored 900 gems, and the `Start` below would read those.
  p->SavePlayerStuff();
  EXPECT_EQ(ReadRecord().gems, 900);
  EXPECT_EQ(Start()->Gems(), 900);
}

TEST_F(PlayerStuffTest, WalletSubscriptionsRaiseTheWholeEventAtOnceOthersOnlyAdd) {
  PlayerStuff* p = CreateAndStart();
  int first = 0, second = 0, skin = 0, experience = 0, best = 0, accessoire = 0;
  p->GemsChangedAddListener([&] { ++first; });
  EXPECT_EQ(first, 1);
  p->GemsChangedAddListener([&] { ++second; });
  EXPECT_EQ(first, 2);  // the earlier listener runs once more
  EXPECT_EQ(second, 1);
  int leaves = 0;
  p->LeavesChangedAddListener([&] { ++leaves; });
  EXPECT_EQ(leaves, 1);
  p->ActiveSkinChangedAddListener([&] { ++skin; });
  p->ExperienceChangedAddListener([&] { ++experience; });
  p->NewBestRunAddListenerer([&] { ++best; });
  p->ActiveAccessoireChangedAddListener([&] { ++accessoire; });
  // The counters only ever go up, so a sum of zero means that none of the four listeners ran.
  EXPECT_EQ(skin + experience + best + accessoire, 0);
}

TEST_F(PlayerStuffTest, OperationsRaiseTheirEventsInOrderAndSaveAfterThem) {
  PlayerStuff* p = CreateAndStart();
  std::vector<std::string> events;
  Watch(*p, events);
  std::vector<bool> fileDuringEvents;
  // No file exists before the first addition, so its presence during an event tells whether the
  // save ran ahead of the listeners.
  p->newAccessoireAdded.AddListener([&](int) { fileDuringEvents.push_back(fs::exists(File())); });
  p->onNewAccessoire.AddListener([&] { fileDuringEvents.push_back(fs::exists(File())); });

  p->AddNewAccessoire(5);
  EXPECT_THAT(events, ElementsAre("newAccessoire 5", "onNewAccessoire"));
  EXPECT_THAT(fileDuringEvents, ElementsAre(false, false));
  EXPECT_EQ(ReadRecord().availableAccessoires, (std::vector<int>{5}));
  EXPECT_EQ(p->LastAddedAccessoireID(), 5);

  events.clear();
  // Skin 2 is put on before it is added: changing the active skin does not check ownership.
  p->ChangeActiveSkin(2);
  p->ChangeActiveAccessoire(5);
  p->AddNewSkin(2);
  // For each change the plain event comes first and the one carrying the id second.
  EXPECT_THAT(events, ElementsAre("skin", "skinPutOn 2", "accessoire", "accessoirePutOn 5", "newSkin 2"));
  EXPECT_EQ(ReadRecord().activeAccessoireID, 5);

  // Nothing checks for duplicates.
  p->AddNewSkin(2);
  EXPECT_THAT(p->AvailableSkins(), ElementsAre(1, 2, 2));
}

TEST_F(PlayerStuffTest, PuttingOnTheLastAddedItemRaisesOnlyTheChangeAndAlwaysSaves) {
  PlayerStuff* p = CreateAndStart();
  std::vector<std::string> events;
  Watch(*p, events);
  // Nothing has been added in this session, so both last-added ids are -1. The calls leave skin
  // and accessory alone and raise nothing, yet still write the file.
  p->PutOnLastAddedSkin();
  p->PutOnLastAddedAccessoire();
  EXPECT_THAT(events, IsEmpty());
  EXPECT_EQ(p->ActiveSkinID(), 1);
  EXPECT_EQ(p->ActiveAccessoireID(), -1);
  EXPECT_TRUE(fs::exists(File()));

  p->AddNewSkin(4);
  p->AddNewAccessoire(7);
  events.clear();
  p->PutOnLastAddedSkin();
  p->PutOnLastAddedAccessoire();
  // Unlike `ChangeActiveSkin` and `ChangeActiveAccessoire`, these calls do not raise the put-on
  // events that carry an id.
  EXPECT_THAT(events, ElementsAre("skin", "accessoire"));
  EXPECT_EQ(ReadRecord().activeSkinID, 4);
  EXPECT_EQ(ReadRecord().activeAccessoireID, 7);
}

TEST_F(PlayerStuffTest, PurchasesPayWhenTheWalletHoldsThePriceAndOpenTheShopOtherwise) {
  struct Case {
    Currency currency;
    int wallet, price;
    GameState before;
    bool paid;
    int walletAfter;
    GameState after;
  };
  // A wallet equal to the price is enough: 10 for 10 pays and leaves 0, while 9 for 10 keeps the 9
  // and opens the shop. In the last row the shop is already open, so a refusal changes no state.
  const Case cases[] = {
      {Currency::Gems, 10, 10, GameState::PostGame, true, 0, GameState::PostGame},
      {Currency::Gems, 9, 10, GameState::PostGame, false, 9, GameState::Shop},
      {Currency::Leaves, 300, 250, GameState::PreGame, true, 50, GameState::PreGame},
      {Currency::Leaves, 249, 250, GameState::PreGame, false, 249, GameState::Shop},
      {Currency::Gems, 0, 5, GameState::Shop, false, 0, GameState::Shop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.wallet) + " for " + std::to_string(c.price));
    PlayerStuff* p = CreateAndStart();
    GameManager* manager = AddGameManager(c.before);
    std::vector<GameState> backStates;
    p->setShopBackGameState = [&](GameState s) { backStates.push_back(s); };
    int stateChanges = 0, walletEvents = 0;
    // `stateChanges` is not reset below, so this subscription must not call the listener by
    // itself; the paid rows expect 0.
    manager->GameStateChangedAddListener([&] { ++stateChanges; }, false);
    // Refers to the field itself, so the amount can be set without an event and read back after
    // the purchase.
    int& wallet = c.currency == Currency::Gems ? p->gems : p->leaves;
    wallet = c.wallet;
    if (c.currency == Currency::Gems)
      p->GemsChangedAddListener([&] { ++walletEvents; });
    else
      p->LeavesChangedAddListener([&] { ++walletEvents; });
    // Drops the call that subscribing to a wallet event makes at once, leaving only those caused
    // by the purchase.
    walletEvents = 0;

    EXPECT_EQ(p->TryToMakePurchase(c.price, c.currency), c.paid);
    EXPECT_EQ(wallet, c.walletAfter);
    EXPECT_EQ(walletEvents, c.paid ? 1 : 0);
    EXPECT_EQ(manager->CurrentGameState(), c.after);
    // The shop counts as opened only when the purchase fails outside it. Only then are the return
    // state stored and the callback called, so a refusal inside the shop cannot make the shop its
    // own return state.
    const bool opened = !c.paid && c.before != GameState::Shop;
    EXPECT_EQ(stateChanges, opened ? 1 : 0);
    if (opened) {
      EXPECT_EQ(p->ShopReturnState(), c.before);
      EXPECT_THAT(backStates, ElementsAre(c.before));
    } else {
      EXPECT_THAT(backStates, IsEmpty());
    }
    EXPECT_FALSE(fs::exists(File()));  // purchases do not save by themselves
  }
}

TEST_F(PlayerStuffTest, TheBestRunFollowsTheScoreFromTheFirstFrame) {
  PlayerStuffData data = FirstLaunchPlayerStuffData();
  // One below the first score set, so 41 is the smallest score that beats the record.
  data.bestRunScore = 40;
  WriteRecord(data);
  PlayerStuff* p = CreateAndStart();
  GameManager* manager = AddGameManager(GameState::Game);
  manager->SetScore(41);  // not followed yet: the subscription is made on the first frame
  int best = 0;
  p->NewBestRunAddListenerer([&] { ++best; });
  // The first frame subscribes to the score and compares the present one straight away: 41 against
  // the stored 40 is a new best.
  scene->Tick(0.02f);
  EXPECT_EQ(best, 1);  // compared at once
  EXPECT_EQ(p->BestRunHighScore(), 41);
  manager->SetScore(41);
  EXPECT_EQ(best, 1);  // equal is no record
  manager->SetScore(60);
  EXPECT_EQ(best, 2);
  EXPECT_EQ(p->BestRunHighScore(), 60);
  manager->SetScore(0);
  EXPECT_EQ(p->BestRunHighScore(), 60);
  EXPECT_EQ(ReadRecord().bestRunScore, 40);  // reaches the file with the next save
  p->SavePlayerStuff();
  EXPECT_EQ(ReadRecord().bestRunScore, 60);
}

TEST_F(PlayerStuffTest, QueriesReadTheCatalogues) {
  PlayerStuff* p = CreateAndStart();
  // The ids have gaps, so a lookup that took an id for a position in the list would fail.
  for (int id : {1, 5, 9}) {
    Skin skin;
    skin.skinID = id;
    p->skinsLibrary.skins.push_back(skin);
  }
  // Indexed by id - 1: accessories 1, 3 and 5 are common, 2 is rare and 4 legendary.
  const AccessoireRarity rarities[] = {AccessoireRarity::Common, AccessoireRarity::Rare, AccessoireRarity::Common,
                                       AccessoireRarity::Legendary, AccessoireRarity::Common};
  for (int id = 1; id <= 5; ++id) {
    Accessoire a;
    a.accessoireID = id;
    a.accessoireRarity = rarities[id - 1];
    p->accessoiresLibrary.allAccessoires.push_back(a);
  }
  // 42 is owned but absent from the catalogue, so it adds to no rarity count. Of the common ones 3
  // is owned, giving 1 available, and 1 and 5 are not, giving 2 unopened.
  p->SetAvailableAccessoires({3, 4, 42});

  EXPECT_THAT(p->AllSkins(), ElementsAre(1, 5, 9));
  EXPECT_THAT(p->AllAccessoires(), ElementsAre(1, 2, 3, 4, 5));
  EXPECT_EQ(p->AmountOfAvailableAccessoiresOfRarity(AccessoireRarity::Common), 1);
  EXPECT_EQ(p->AmountOfNotOpenedAccessoiresOfRarity(AccessoireRarity::Common), 2);
  EXPECT_EQ(p->AmountOfAvailableAccessoiresOfRarity(AccessoireRarity::Legendary), 1);
  EXPECT_EQ(p->AmountOfNotOpenedAccessoiresOfRarity(AccessoireRarity::Video), 0);

  EXPECT_EQ(p->GetActiveAccessoire(), nullptr);
  p->SetActiveAccessoireID(4);
  ASSERT_NE(p->GetActiveAccessoire(), nullptr);
  EXPECT_EQ(p->GetActiveAccessoire()->accessoireID, 4);
  p->SetActiveAccessoireID(42);  // owned but unknown: nothing is worn
  EXPECT_EQ(p->GetActiveAccessoire(), nullptr);

  // Skin 5 is in the catalogue but not among the owned skins; the lookup uses the catalogue alone.
  p->SetActiveSkinID(5);
  EXPECT_EQ(p->GetActiveSkin().skinID, 5);
  log.clear();
  p->SetActiveSkinID(77);
  // An unknown skin falls back to skin 1, whereas an unknown accessory gives null. The getter is
  // called only once because the log is expected to hold exactly one line.
  EXPECT_EQ(p->GetActiveSkin().skinID, 1);
  EXPECT_THAT(log, ElementsAre(HasSubstr("There is no skin with ID = 77. Returning standart one")));
}

}  // namespace
}  // namespace quimbly::test
