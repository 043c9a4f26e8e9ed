#pragma once
// The services of the main scene: the analytics SDKs' start-up, AdsController with the SDK
// settings, the connectivity checker with its page, and the no-internet popup (laid out for the
// 1080 x 1920 reference screen).
#include <string>

namespace engine {
class Scene;
}

namespace quimbly {

class AdsController;
class AppAnalyticsInitializator;
class AttributionInitializator;
class GameAnalyticsInitializator;
class SocialSdkInitializator;
class EnableNotificationsScreen;
class InternetReachabilityAdsInitializator;
class NoInternetPopup;
class PushNotificationsController;

struct ServicesObjects {
  AppAnalyticsInitializator* appAnalytics = nullptr;
  SocialSdkInitializator* socialSdk = nullptr;
  GameAnalyticsInitializator* gameAnalytics = nullptr;
  AttributionInitializator* attribution = nullptr;
  AdsController* adsController = nullptr;
  InternetReachabilityAdsInitializator* internetReachabilityChecker = nullptr;
  NoInternetPopup* noInternetPopup = nullptr;  // inactive until shown
  PushNotificationsController* pushNotificationsController = nullptr;
  EnableNotificationsScreen* enableNotificationsScreen = nullptr;  // inactive until opened
  std::string rateUsLink;  // the store page to rate the game on
  std::string storeLink;   // the install link a shared look invites to
  std::string error;  // a broken settings file: videos or the check are then unavailable
};

ServicesObjects BuildServices(engine::Scene& scene);

// The popup alone (inactive), on a canvas of its own above the other screens.
NoInternetPopup* BuildNoInternetPopup(engine::Scene& scene);

}  // namespace quimbly
