/*
 * Records what is asked of the fake devices in public lists, and lets a test decide when and how
 * they answer. Web requests queue up until Poll or AnswerNext completes them, the advertising
 * events are raised by hand, and scene loads are handed back as operations the test holds too.
 * InstallFakeDevices gives ownership of the fakes to Devices and keeps plain pointers for the
 * test.
 */
#include "platform/device/DeviceFakes.h"

#include "platform/device/Devices.h"

namespace engine {

void FakeNotifications::RegisterChannel(const NotificationChannel& channel) {
  calls.push_back("RegisterChannel " + channel.id);
  channels.push_back(channel);
}

int FakeNotifications::Schedule(const LocalNotification& notification) {
  calls.push_back("Schedule " + notification.title + " at " + notification.fireTime.ToString());
  // Ids count up from 1 and CancelAll does not restart them, so an id is not used twice by one
  // fake.
  const int id = nextId_++;
  pending.push_back(ScheduledNotification{id, notification});
  return id;
}

std::optional<ScheduledNotification> FakeNotifications::LaunchNotification() const {
  // The query is const but still logged, which is why the list of calls is mutable.
  calls.push_back("LaunchNotification");
  return launch;
}

void FakeNotifications::CancelAll() {
  calls.push_back("CancelAll");
  ++cancelAllCalls;
  pending.clear();
}

std::shared_ptr<WebOperation> FakeWebRequest::Get(const std::string& url, float timeoutSeconds,
                                                  WebOperation::Callback callback, const Object* owner) {
  requests.push_back(Request{url, timeoutSeconds});
  auto operation = std::make_shared<WebOperation>(url, std::move(callback), owner);
  waiting_.push_back(operation);
  return operation;
}

void FakeWebRequest::Poll() {
  if (hold) return;
  // Only those asked before this Poll: a callback that asks again is answered next time.
  for (std::size_t n = waiting_.size(); n > 0; --n) AnswerNext();
}

bool FakeWebRequest::AnswerNext(std::optional<WebResponse> response) {
  if (waiting_.empty()) return false;
  std::shared_ptr<WebOperation> operation = waiting_.front();
  // Taken off the queue before it completes, so a callback that calls Get or AnswerNext does not
  // meet this same request again.
  waiting_.pop_front();
  operation->Complete(response ? *response : AnswerFor(operation->url()));
  return true;
}

void FakeWebRequest::SetAnswerFor(const std::string& url, WebResponse response) {
  // Setting a URL again replaces its answer, so there is one entry for each URL; AnswerFor falls
  // back to the general answer when none matches.
  for (auto& [u, r] : byUrl_)
    if (u == url) {
      r = std::move(response);
      return;
    }
  byUrl_.emplace_back(url, std::move(response));
}

WebResponse FakeWebRequest::AnswerFor(const std::string& url) const {
  for (const auto& [u, r] : byUrl_)
    if (u == url) return r;
  return answer;
}

WebResponse FakeWebRequest::Ok(std::string body) {
  WebResponse r;
  r.outcome = WebResponse::Outcome::Success;
  r.statusCode = 200;
  r.body = std::move(body);
  return r;
}

WebResponse FakeWebRequest::Error(WebResponse::Outcome outcome, std::string error) {
  WebResponse r;
  r.outcome = outcome;
  r.error = std::move(error);
  return r;
}

void FakeRewardedVideoSdk::ShowRewardedAd(const std::string& adUnitId, const std::string& placement) {
  shows.push_back(Show{adUnitId, placement});
  // A shown ad is used up: IsRewardedAdReady is false until RaiseLoaded is called again.
  ready = false;
}

void FakeRewardedVideoSdk::RaiseInitialized() {
  // The flag is set before the listeners run, so one that asks IsInitialized already gets true.
  // The load events below set ready first for the same reason.
  initialized = true;
  onSdkInitialized.Invoke();
}

void FakeRewardedVideoSdk::RaiseLoaded(const std::string& adUnitId) {
  ready = true;
  onRewardedAdLoaded.Invoke(adUnitId);
}

void FakeRewardedVideoSdk::RaiseLoadFailed(const std::string& adUnitId, int errorCode) {
  ready = false;
  onRewardedAdLoadFailed.Invoke(adUnitId, errorCode);
}

void FakeRewardedVideoSdk::RaiseDisplayFailed(const std::string& adUnitId, int errorCode) {
  onRewardedAdDisplayFailed.Invoke(adUnitId, errorCode);
}

std::shared_ptr<SceneLoadOperation> FakeSceneLoader::LoadSceneAsync(std::string_view name) {
  requested.emplace_back(name);
  operations.push_back(std::make_shared<SceneLoadOperation>(std::string(name)));
  return operations.back();
}

FakeDevices InstallFakeDevices() {
  FakeDevices f;
  auto vibrator = std::make_unique<FakeVibrator>();
  // The plain pointer is taken before the move, which leaves the local one null. It dangles once
  // the slot is replaced or reset; the same holds for each device below.
  f.vibrator = vibrator.get();
  Devices::SetVibrator(std::move(vibrator));
  auto notifications = std::make_unique<FakeNotifications>();
  f.notifications = notifications.get();
  Devices::SetLocalNotifications(std::move(notifications));
  auto share = std::make_unique<FakeShareSheet>();
  f.share = share.get();
  Devices::SetShareSheet(std::move(share));
  auto links = std::make_unique<FakeLinkOpener>();
  f.links = links.get();
  Devices::SetLinkOpener(std::move(links));
  auto web = std::make_unique<FakeWebRequest>();
  f.web = web.get();
  Devices::SetWebRequest(std::move(web));
  auto analytics = std::make_unique<FakeAnalytics>();
  f.analytics = analytics.get();
  Devices::SetAnalyticsSink(std::move(analytics));
  auto ads = std::make_unique<FakeRewardedVideoSdk>();
  f.ads = ads.get();
  Devices::SetRewardedVideoSdk(std::move(ads));
  auto scenes = std::make_unique<FakeSceneLoader>();
  f.scenes = scenes.get();
  Devices::SetSceneLoader(std::move(scenes));
  return f;
}

}  // namespace engine
