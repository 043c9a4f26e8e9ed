/*
 * Keeps the state that lets a run be written down and later repeated. Begin chooses replay,
 * recording or neither; in the last case the later calls hand values through unchanged. Both
 * active modes install a clock that follows the attached scene, and a web wrapper that asks
 * Frame() for the current frame, so time, input and web answers share one timeline across scene
 * changes. The order is Begin, Attach, BeforeFrame ahead of each frame, Detach before a scene is
 * replaced, and Finish. The installed callbacks hold this Session's address, so it must not move
 * while they are in use.
 */
#include "app/Session.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "bot/SessionWeb.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/device/CurlWebRequest.h"
#include "platform/device/Devices.h"
#include "platform/device/OfflineWebRequest.h"
#include "platform/input/InputSystem.h"

namespace quimbly {

namespace {
// The step a replay plays when the recording holds no frame times, about 16.7 ms, and the fallback
// for a frame number outside the recorded list.
constexpr float FIXED_FRAME = 1.0f / 60.0f;

// A fresh folder for a replay's save files, so that a replay never touches a player's own.
std::filesystem::path NewReplayFolder() {
  // Shared by all calls in the process, so a second replay gets another number; the process id in
  // the name keeps two running programs apart.
  static std::atomic<int> counter{0};
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::filesystem::path folder =
        base / ("quimbly-replay-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // create_directory gives false for a folder that already exists, so a leftover is passed over:
    // if quimbly-replay-500-0 is there, the next attempt is quimbly-replay-500-1.
    if (std::filesystem::create_directory(folder, ec)) return folder;
  }
  // The empty path tells BeginReplay that all 1000 attempts failed.
  return {};
}

// A path that does not exist yet counts as empty, while an existing plain file does not, because
// it fails the directory test.
bool IsEmptyFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  if (!std::filesystem::exists(folder, ec)) return true;
  return std::filesystem::is_directory(folder, ec) && std::filesystem::is_empty(folder, ec);
}
}  // namespace

// Adds game time to the fixed start and does not read the system clock. With a start of 10:00:00,
// 4 s in earlier scenes and 2.5 s in this one, it gives 10:00:06.5.
engine::DateTime SessionClock::Now() const {
  return start_.AddSeconds(secondsBefore_ + (scene_ ? scene_->time().unscaledTime : 0.0));
}

// LocalClock was given a raw pointer to clock_, which is destroyed right after this body, so the
// pointer has to be taken out first. A session that installed no clock leaves the installed one
// alone.
Session::~Session() {
  if (clock_) engine::LocalClock::Install(nullptr);
}

// On Linux /proc/self/exe leads to the running program itself, so the identity does not depend on
// how or from where it was started.
std::string Session::ThisBuild() {
  return bot::BuildIdentity("/proc/self/exe", engine::AssetsFolder::Path());
}

// Replay is tested first, so it wins when both options are given.
bool Session::Begin(AppOptions& options, std::uint32_t& seed, std::string* error) {
  if (!options.replay.empty()) return BeginReplay(options, seed, error);
  if (!options.record.empty()) return BeginRecording(options, seed, error);
  return true;
}

bool Session::BeginRecording(const AppOptions& options, std::uint32_t seed, std::string* error) {
  options_ = options;
  recording_ = true;
  // A headless recording stores no frame times. The empty list is what later makes BeginReplay
  // choose the fixed step.
  fixedSteps_ = options.headless;
  record_.build = ThisBuild();
  record_.seed = seed;
  record_.options = {{"headless", options.headless}, {"offline", options.offline}, {"bot", options.bot},
                     {"botSkill", options.botSkill}, {"safeArea", options.safeArea}};
  // Taken before the session plays, so the record holds the save files as they were at the start
  // and not as the game leaves them.
  if (!bot::SnapshotDataFolder(engine::DataFolder::Path(), record_.files, error)) return false;
  // --clock-offset-days moves the recorded clock, so the replay lives the same day.
  const engine::DateTime start = engine::SystemClock().Now().AddDays(options.clockOffsetDays);
  // The day offset is already inside these ticks, so a replay must not add it again.
  record_.clockTicks = start.ticks;
  clock_ = std::make_unique<SessionClock>(start);
  engine::LocalClock::Install(clock_.get());
  // Every web answer is written down with its frame, whichever network gives it.
  std::unique_ptr<engine::WebRequest> inner;
  if (options.offline) inner = std::make_unique<engine::OfflineWebRequest>();
  else inner = std::make_unique<engine::CurlWebRequest>();
  // The wrapper is given the address of record_.web, so the answers are already in the record when
  // Finish saves it.
  engine::Devices::SetWebRequest(std::make_unique<bot::RecordingWebRequest>(
      std::move(inner), [this] { return Frame(); }, &record_.web));
  return true;
}

// Loads and checks the recording before it touches `options`, then overwrites the settings with
// the recorded ones and installs the recorded clock and web answers in place of the live ones.
bool Session::BeginReplay(AppOptions& options, std::uint32_t& seed, std::string* error) {
  std::optional<bot::SessionRecord> loaded = bot::LoadSessionRecord(options.replay, ThisBuild(), error);
  if (!loaded) return false;
  record_ = std::move(*loaded);
  replaying_ = true;
  fixedSteps_ = record_.steps.empty();
  // A recording with frame times has one for each frame, so 300 frames need exactly 300 entries;
  // with any other count, times and frames could not be paired.
  if (!fixedSteps_ && record_.steps.size() != static_cast<std::size_t>(record_.frames)) {
    if (error) *error = "The recording \"" + options.replay.string() + "\" is damaged: it has " +
                        std::to_string(record_.steps.size()) + " frame times for " + std::to_string(record_.frames) +
                        " frames";
    return false;
  }

  // Its own data folder: an empty one given with --data-dir, else a new temporary one.
  if (!options.dataDir.empty()) {
    if (!IsEmptyFolder(options.dataDir)) {
      if (error) *error = "A replay starts from the recorded save files and needs an empty data folder; \"" +
                          options.dataDir.string() + "\" is not empty";
      return false;
    }
  } else {
    options.dataDir = NewReplayFolder();
    if (options.dataDir.empty()) {
      if (error) *error = "Cannot make a folder for the replay's save files";
      return false;
    }
  }
  engine::DataFolder::SetOverride(options.dataDir);
  // Runs after the folder was found empty or newly made, so the recorded files do not mix with
  // others.
  if (!bot::RestoreDataFolder(options.dataDir, record_.files, error)) return false;
  engine::Log::Info("Replay: save files in " + options.dataDir.string());

  seed = record_.seed;
  options.seed = record_.seed;
  options.headless = true;
  options.bot = false;
  // The second argument is used when the recording has no such field.
  options.offline = record_.options.value("offline", false);
  options.safeArea = record_.options.value("safeArea", std::string());
  // --frames may stop it early (to look at a moment); never beyond what was recorded.
  stopAt_ = options.frames > 0 ? std::min(options.frames, record_.frames) : record_.frames;
  // Zero counts as "no limit" in the test above, so a recording of no frames still asks for one.
  options.frames = std::max(1L, stopAt_);
  options.seconds = 0.0;
  options_ = options;

  clock_ = std::make_unique<SessionClock>(engine::DateTime{record_.clockTicks});
  engine::LocalClock::Install(clock_.get());
  engine::Devices::SetWebRequest(std::make_unique<bot::ReplayWebRequest>(
      record_.web, [this] { return Frame(); }));
  return true;
}

void Session::Attach(engine::Scene& scene, engine::InputSystem* input, int contentWidth, int contentHeight) {
  scene_ = &scene;
  input_ = input;
  // Passing the earlier scenes' seconds keeps the clock from jumping back when a new scene starts
  // its own time at zero.
  if (clock_) clock_->Follow(&scene, secondsBefore_);
  if (recording_) {
    // A later Attach overwrites the size, so the record ends up with that of the last scene
    // attached.
    record_.options["width"] = contentWidth;
    record_.options["height"] = contentHeight;
    if (input)
      input->SetRecordHook([this](const std::vector<engine::InputSystem::RecordedEvent>& events) {
        // Frame() counts across scenes, and BeforeFrame matches against this same number when the
        // events are played back.
        record_.input.push_back(bot::SessionRecord::FrameInput{Frame(), events});
      });
  }
  if (replaying_) {
    const int width = record_.options.value("width", contentWidth);
    const int height = record_.options.value("height", contentHeight);
    if (width != contentWidth || height != contentHeight)
      engine::Log::Warning("Replay: recorded on a " + std::to_string(width) + " x " + std::to_string(height) +
                           " screen, played on " + std::to_string(contentWidth) + " x " +
                           std::to_string(contentHeight) + "; it may go another way");
  }
}

// Adds the scene's totals before letting go of it. If the start-up scene ran 90 frames, frame 10
// of the next one is frame 100 of the session. A second call in a row returns at once, so nothing
// is counted twice.
void Session::Detach() {
  if (!scene_) return;
  framesBefore_ += scene_->time().frameCount;
  secondsBefore_ += scene_->time().unscaledTime;
  scene_ = nullptr;
  input_ = nullptr;
  // The clock must drop its scene pointer too; until the next Attach it stands still at the time
  // reached so far.
  if (clock_) clock_->Follow(nullptr, secondsBefore_);
}

long Session::Frame() const { return framesBefore_ + (scene_ ? scene_->time().frameCount : 0L); }

float Session::BeforeFrame(long frame, float measuredSeconds) {
  if (recording_) {
    if (!fixedSteps_) record_.steps.push_back(measuredSeconds);
    return measuredSeconds;
  }
  if (!replaying_) return measuredSeconds;
  // nextInput_ moves only forward, so the entries must be in frame order. With entries for frames
  // 12, 12 and 15, frame 12 takes the first two and leaves the third waiting.
  while (nextInput_ < record_.input.size() && record_.input[nextInput_].frame <= frame) {
    const bot::SessionRecord::FrameInput& f = record_.input[nextInput_++];
    // An entry for a frame already past, or one met while no input system is attached, is used up
    // without being played.
    if (f.frame != frame || !input_) continue;
    for (const auto& e : f.events) input_->QueueRecorded(e);
  }
  if (fixedSteps_) return FIXED_FRAME;
  return frame >= 0 && static_cast<std::size_t>(frame) < record_.steps.size()
             ? record_.steps[static_cast<std::size_t>(frame)]
             : FIXED_FRAME;
}

bool Session::Finish(long frames, const nlohmann::json& report, std::string* error) {
  if (recording_) {
    record_.frames = frames;
    // The replay's report goes through the same filter before the comparison, so figures that
    // depend on real time do not count as a difference.
    record_.result = bot::WithoutWallClock(report);
    if (!bot::SaveSessionRecord(record_, options_.record, error)) return false;
    engine::Log::Info("Recording written to " + options_.record.string());
    return true;
  }
  if (!replaying_) return true;
  if (frames < record_.frames) return true;  // stopped early on purpose: nothing to compare
  // The cast gives null if another kind of web request is installed; then the figures alone
  // decide.
  const auto* web = dynamic_cast<const bot::ReplayWebRequest*>(&engine::Devices::WebRequest());
  const nlohmann::json figures = bot::WithoutWallClock(report);
  if (figures != record_.result || (web && web->WentAnotherWay())) {
    if (error)
      *error = "The replay went another way than the recording: it ended with " + figures.dump() +
               ", the recording with " + record_.result.dump();
    return false;
  }
  engine::Log::Info("Replay: the same session as the recording, frame for frame");
  return true;
}

}  // namespace quimbly
