/*
 * Checks the two settings readers, for rewarded videos and for services, first on the files the
 * game ships and then on short JSON texts. Load reads a file and Parse takes a text plus the name
 * to use in messages; both return a result that is false on failure and then carries an error. The
 * broken texts pin down how that error starts: the file, the field, then the rule that was broken.
 */
#include "DeviceFixture.h"
#include "platform/device/DeviceSettings.h"

namespace engine::test {
namespace {

class DeviceSettingsTest : public DeviceTest {
 protected:
  // The game's real assets are read here, while the data folder stays the private one of
  // DeviceTest.
  DeviceSettingsTest() { AssetsFolder::SetOverride(QUIMBLY_ASSETS_DIR); }
  ~DeviceSettingsTest() override { AssetsFolder::ClearOverride(); }
};

TEST_F(DeviceSettingsTest, TheGamesFilesAreValid) {
  auto ads = RewardedVideoSettings::Load();
  // Fatal, because the values checked below mean nothing when loading failed.
  ASSERT_TRUE(ads) << ads.error;
  EXPECT_EQ(ads.value.sdkKey.size(), 86u);
  EXPECT_EQ(ads.value.rewardedAdUnitId.size(), 16u);
  // npos means that no character falls outside the lowercase hexadecimal digits.
  EXPECT_EQ(ads.value.rewardedAdUnitId.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_FLOAT_EQ(ads.value.videoSeconds, 5.0f);

  auto services = ServicesSettings::Load();
  ASSERT_TRUE(services) << services.error;
  EXPECT_FALSE(services.value.connectivityCheckUrl.empty());
  EXPECT_FLOAT_EQ(services.value.timeoutSeconds, 2.0f);
  // "pid=share_look" has 14 characters, so the link has to end with it.
  EXPECT_EQ(services.value.storeLink.substr(services.value.storeLink.size() - 14), "pid=share_look");
  EXPECT_EQ(services.value.rateUsLink.find("pid="), std::string::npos) << "rating is not a shared look";
  auto plain = ServicesSettings::Parse(R"({"connectivityCheckUrl": "https://x/", "storeLink": "https://s/"})", "s.json");
  ASSERT_TRUE(plain) << plain.error;
  EXPECT_EQ(plain.value.rateUsLink, "https://s/") << "without its own link the popup opens the store link";
  // The game ships no attribution key: it is given per build; the package is the store's.
  EXPECT_TRUE(services.value.attributionDevKey.empty());
  // The closing & makes the whole identifier match: com.a would not pass for a link with
  // id=com.ab.
  EXPECT_NE(services.value.storeLink.find("id=" + services.value.packageIdentifier + "&"), std::string::npos);
  auto keyed = ServicesSettings::Parse(
      R"({"connectivityCheckUrl": "https://x/", "storeLink": "https://s/", "attributionDevKey": "abcdefghijKLMNOPQRST12"})",
      "s.json");
  ASSERT_TRUE(keyed) << keyed.error;
  // The key has 22 characters, the one length that is accepted; a shorter one is refused in the
  // next tables.
  EXPECT_EQ(keyed.value.attributionDevKey, "abcdefghijKLMNOPQRST12");
}

TEST_F(DeviceSettingsTest, DefaultsFillWhatTheFileLeavesOut) {
  // Only the two required texts and the seed are given; the seed shows that a given value wins
  // over its default.
  auto s = RewardedVideoSettings::Parse(R"({"sdkKey": "k", "rewardedAdUnitId": "u", "seed": 9})", "ads.json");
  ASSERT_TRUE(s) << s.error;
  EXPECT_FLOAT_EQ(s.value.fillRate, 1.0f);
  EXPECT_FLOAT_EQ(s.value.videoSeconds, 5.0f);
  EXPECT_EQ(s.value.rewardAmount, 1);
  EXPECT_EQ(s.value.seed, 9u);
}

TEST_F(DeviceSettingsTest, ABrokenFileNamesTheFileAndTheField) {
  // The error is the expected start of the message, so a row may leave out the end, as the one for
  // loadDelaySeconds does with its limits.
  struct Case {
    const char* json;
    const char* error;
  };
  // A missing field, an empty text and a wrong type get different messages, and a number written
  // as a text, such as "5", is not converted.
  const Case ads[] = {
      {R"({"rewardedAdUnitId": "u"})", "ads.json: sdkKey: is missing"},
      {R"({"sdkKey": "", "rewardedAdUnitId": "u"})", "ads.json: sdkKey: must be a text that is not empty"},
      {R"({"sdkKey": "k", "rewardedAdUnitId": 12})", "ads.json: rewardedAdUnitId: must be a text"},
      {R"({"sdkKey": "k", "rewardedAdUnitId": "u", "fillRate": 1.5})", "ads.json: fillRate: must be between 0 and 1"},
      {R"({"sdkKey": "k", "rewardedAdUnitId": "u", "loadDelaySeconds": -1})", "ads.json: loadDelaySeconds: must be between"},
      {R"({"sdkKey": "k", "rewardedAdUnitId": "u", "videoSeconds": "5"})", "ads.json: videoSeconds: must be a number"},
      {R"({"sdkKey": "k", "rewardedAdUnitId": "u", "seed": -3})", "ads.json: seed: must be a whole number"},
      {R"({"sdkKey": "k", "rewardedAdUnitId": "u", "rewardAmount": 1.5})", "ads.json: rewardAmount: must be a whole number"},
      {R"(["sdkKey"])", "ads.json: must be a JSON object"},
      {R"({"sdkKey": )", "ads.json: is not valid JSON"},
  };
  for (const Case& c : ads) {
    SCOPED_TRACE(c.json);
    auto s = RewardedVideoSettings::Parse(c.json, "ads.json");
    EXPECT_FALSE(s);
    // Searching backwards from position 0 can only match at the very start, so 0 means that the
    // message begins with the expected text.
    EXPECT_EQ(s.error.rfind(c.error, 0), 0u) << s.error;
  }
  const Case services[] = {
      {R"({"storeLink": "https://s/"})", "services.json: connectivityCheckUrl: is missing"},
      {R"({"connectivityCheckUrl": "ftp://x/", "storeLink": "https://s/"})",
       "services.json: connectivityCheckUrl: must be an http or https address"},
      {R"({"connectivityCheckUrl": "https://x/", "storeLink": "https://s/", "timeoutSeconds": 0})",
       "services.json: timeoutSeconds: must be between 0.1 and 300"},
      {R"({"connectivityCheckUrl": "https://x/"})", "services.json: storeLink: is missing"},
      {R"({"connectivityCheckUrl": "https://x/", "storeLink": "https://s/", "attributionDevKey": "short-secret"})",
       "services.json: attributionDevKey: must be 22 characters long"},
      {R"({"connectivityCheckUrl": "https://x/", "storeLink": "https://s/", "attributionDevKey": 7})",
       "services.json: attributionDevKey: must be a text"},
  };
  // The key in the table has 12 characters instead of 22, so its row fails on the length, and the
  // message must do without the key itself.
  for (const Case& c : services) {
    SCOPED_TRACE(c.json);
    auto s = ServicesSettings::Parse(c.json, "services.json");
    EXPECT_FALSE(s);
    EXPECT_EQ(s.error.rfind(c.error, 0), 0u) << s.error;
    EXPECT_EQ(s.error.find("short-secret"), std::string::npos) << "a key is named, never quoted";
  }
  // The data folder is new and empty, so this file does not exist; that comes back as an error
  // with the file's name in it.
  auto missing = ServicesSettings::Load(dataDir / "none.json");
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error.find("none.json: cannot be read"), std::string::npos) << missing.error;
}

}  // namespace
}  // namespace engine::test
