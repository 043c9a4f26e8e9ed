/*
 * Draws a full-screen countdown card over a scene and turns touches on it into clicks or a close
 * press. Update drives it: it advances the time, attaches the card to the scene it is given and
 * follows each finger from press to release. The time and the cached texts live in Shared, which
 * the overlay callback set up by Attach reaches through a weak pointer. Drawing and hit testing
 * both take their rectangles from AdCardLayout::For, so the visible button and the touchable one
 * agree as long as both pass the same size.
 */
#include "platform/device/AdCard.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "platform/core/Scene.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextTexture.h"
#include "platform/ui/UISystem.h"

namespace engine {

namespace {

constexpr glm::vec4 BACKGROUND{0.05f, 0.05f, 0.08f, 1.0f};
constexpr glm::vec4 VIDEO{0.15f, 0.22f, 0.40f, 1.0f};
constexpr glm::vec4 VIDEO_BAND{0.22f, 0.32f, 0.55f, 1.0f};
constexpr glm::vec4 TRACK{0.22f, 0.22f, 0.28f, 1.0f};
constexpr glm::vec4 FILL{0.96f, 0.76f, 0.22f, 1.0f};
constexpr glm::vec4 BUTTON{0.92f, 0.92f, 0.94f, 1.0f};
constexpr glm::vec4 CROSS{0.08f, 0.08f, 0.10f, 1.0f};
constexpr float BAND_PERIOD_SECONDS = 1.5f;
// Text empties the whole cache once it finds more entries than this, so 33 can be held until the
// next call.
constexpr std::size_t MAX_CACHED_TEXTS = 32;

bool Contains(const RectF& r, glm::vec2 p) { return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h; }

glm::vec2 ContentSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

}  // namespace

// For 1080 x 1920 the margin is 43.2 and the close button 129.6 wide, at x = 1080 - 43.2 - 129.6 =
// 907.2. The 48 pixel minimum takes over on screens narrower than 400 pixels, so the button stays
// large enough to touch.
AdCardLayout AdCardLayout::For(glm::vec2 size) {
  const float w = size.x, h = size.y;
  AdCardLayout l;
  l.screen = {0.0f, 0.0f, w, h};
  const float margin = 0.04f * w;
  const float closeSide = std::max(48.0f, 0.12f * w);
  l.close = {w - margin - closeSide, margin, closeSide, closeSide};
  l.title = {0.0f, 0.08f * h, w, 0.10f * h};
  l.video = {0.06f * w, 0.24f * h, 0.88f * w, 0.50f * h};
  l.progress = {l.video.x, l.video.y + l.video.h + 0.03f * h, l.video.w, std::max(4.0f, 0.012f * h)};
  return l;
}

struct AdCard::Shared {
  float seconds = 5.0f;
  float elapsed = 0.0f;
  std::map<std::string, TexturePtr> texts;
  const RenderDevice* textDevice = nullptr;

  float remaining() const { return std::max(0.0f, seconds - elapsed); }
  bool closeShown() const { return elapsed >= seconds; }

  // The cache owns the returned texture and a later call may clear it, so use the pointer at once.
  // The pixel size is part of the key ("5@288"), because the same text at another size needs its
  // own texture.
  const Texture* Text(RenderSystem& rs, const std::string& text, int pixelSize) {
    if (textDevice != &rs.device() || texts.size() > MAX_CACHED_TEXTS) {
      texts.clear();
      textDevice = &rs.device();
    }
    const std::string key = text + "@" + std::to_string(pixelSize);
    if (auto it = texts.find(key); it != texts.end()) return it->second.get();
    TexturePtr& slot = texts[key];  // stays empty when the text cannot be drawn: tried once
    slot = ui::TextTexture(rs.textures(), text, pixelSize, glm::vec4(1.0f), "video card: " + text);
    return slot.get();
  }

  void DrawText(Painter& p, RenderSystem& rs, const std::string& text, const RectF& box, float height) {
    const Texture* t = Text(rs, text, std::max(8, static_cast<int>(height)));
    if (!t) return;
    const float tw = static_cast<float>(t->width()), th = static_cast<float>(t->height());
    // Drawn at the texture's own size and centred; a text larger than its box sticks out evenly on
    // both sides.
    p.DrawTexture(*t, nullptr, RectF{box.x + (box.w - tw) * 0.5f, box.y + (box.h - th) * 0.5f, tw, th});
  }

  static void DrawCross(Painter& p, const RectF& box) {
    const glm::vec2 c{box.x + box.w * 0.5f, box.y + box.h * 0.5f};
    const float half = box.w * 0.28f, thick = box.w * 0.05f;
    const int indices[] = {0, 1, 2, 0, 2, 3};
    // Each pass draws one diagonal bar. The vector d has length sqrt(2), hence the division: in a
    // box 100 wide, along is 28 long and across 5, which gives a bar 56 by 10.
    for (const glm::vec2 d : {glm::vec2(1.0f, 1.0f), glm::vec2(1.0f, -1.0f)}) {
      const glm::vec2 along = d * (half / std::sqrt(2.0f));
      const glm::vec2 across = glm::vec2(-d.y, d.x) * (thick / std::sqrt(2.0f));
      const PainterVertex v[] = {{c - along - across, CROSS, {}}, {c + along - across, CROSS, {}},
                                 {c + along + across, CROSS, {}}, {c - along + across, CROSS, {}}};
      p.DrawGeometry(nullptr, v, indices);
    }
  }

  void Draw(Painter& p, RenderSystem& rs) {
    const AdCardLayout l = AdCardLayout::For(glm::vec2(p.OutputSize()));
    p.FillRect(l.screen, BACKGROUND);
    p.FillRect(l.video, VIDEO);
    // A band sweeping across the picture, so it reads as something playing.
    const float band = l.video.w * 0.18f;
    // Runs from 0 to 1 and starts over each period: at 2.25 s the remainder is 0.75, so the phase
    // is 0.5. Scaling it by the width less the band keeps the band inside the picture.
    const float phase = std::fmod(elapsed, BAND_PERIOD_SECONDS) / BAND_PERIOD_SECONDS;
    p.FillRect(RectF{l.video.x + phase * (l.video.w - band), l.video.y, band, l.video.h}, VIDEO_BAND);
    p.FillRect(l.progress, TRACK);
    // A countdown of zero seconds counts as finished, which also avoids dividing by zero.
    const float done = seconds > 0.0f ? std::min(1.0f, elapsed / seconds) : 1.0f;
    p.FillRect(RectF{l.progress.x, l.progress.y, l.progress.w * done, l.progress.h}, FILL);
    DrawText(p, rs, TITLE, l.title, l.title.h * 0.6f);
    if (closeShown()) {
      p.FillRect(l.close, BUTTON);
      DrawCross(p, l.close);
    } else {
      // Rounded up, so 4.2 s left shows 5 and the last second shows 1; at zero the close button
      // takes the number's place.
      const int count = static_cast<int>(std::ceil(remaining()));
      DrawText(p, rs, std::to_string(count), l.video, l.video.h * 0.3f);
    }
  }
};

AdCard::AdCard(float seconds) : shared_(std::make_shared<Shared>()) { shared_->seconds = seconds; }

AdCard::~AdCard() { Detach(); }

float AdCard::remainingSeconds() const { return shared_->remaining(); }
bool AdCard::closeButtonShown() const { return shared_->closeShown(); }

glm::vec2 AdCard::CloseButtonScreenPosition() const {
  const glm::vec2 size = ContentSize();
  const RectF c = AdCardLayout::For(size).close;
  // The layout counts y downwards and touches count it upwards, hence the flip: on 1080 x 1920 the
  // centre is 108 below the top, so y is 1812.
  return {c.x + c.w * 0.5f, size.y - (c.y + c.h * 0.5f)};
}

void AdCard::Attach(Scene& scene) {
  Detach();
  GameObject* anchor = scene.CreateGameObject("Rewarded video");
  if (ui::UISystem::Of(scene)) {
    anchor->AddComponent<ui::RectTransform>();
    anchor->AddComponent<ui::CanvasScaler>();
    anchor->AddComponent<ui::Canvas>()->sortingOrder = BLOCKER_SORTING_ORDER;
    GameObject* blocker = scene.CreateGameObject("Input blocker", &anchor->transform());
    auto* rect = blocker->AddComponent<ui::RectTransform>();
    // Anchored to opposite corners with no extra size or offset, so the blocker covers its whole
    // parent.
    rect->SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
    rect->SetSizeDelta(glm::vec2(0.0f));
    rect->SetAnchoredPosition(glm::vec2(0.0f));
    auto* image = blocker->AddComponent<ui::Image>();
    image->color = glm::vec4(0.0f);  // the overlay draws the card; this only stops touches
    image->raycastTarget = true;
  }
  if (RenderSystem* rs = RenderSystem::Of(scene)) {
    // The callback holds no ownership: once the card is gone, lock() yields null and nothing is
    // drawn.
    std::weak_ptr<Shared> weak = shared_;
    rs->AddOverlay(
        OVERLAY_ORDER,
        [weak, rs](Painter& p) {
          if (auto s = weak.lock()) s->Draw(p, *rs);
        },
        anchor);
  }
  anchor_ = anchor;
  // Presses begun on an earlier scene are forgotten; their later release is then ignored.
  presses_.clear();
}

void AdCard::Detach() {
  // The anchor's own scene has to destroy it, since Attach may be moving the card to a different
  // one. Without an anchor this does nothing, so the destructor and Attach can call it at any
  // time.
  if (GameObject* anchor = anchor_.Get()) anchor->scene().Destroy(anchor);
  anchor_.Reset();
}

AdCard::Frame AdCard::Update(Scene* scene, float unscaledDeltaTime) {
  Frame frame;
  // Comes before the scene check, so the countdown goes on while there is no scene. Zero and
  // negative steps are ignored.
  if (unscaledDeltaTime > 0.0f) shared_->elapsed += unscaledDeltaTime;
  if (!scene) return frame;
  if (!anchor_ || &anchor_->scene() != scene) Attach(*scene);
  InputSystem* input = scene->GetSystem<InputSystem>();
  if (!input) return frame;
  const glm::vec2 size = ContentSize();
  const RectF close = AdCardLayout::For(size).close;
  const bool shown = shared_->closeShown();
  for (const Touch& t : input->touches()) {
    const glm::vec2 at{t.position.x, size.y - t.position.y};
    auto press = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.fingerId == t.fingerId; });
    if (t.phase == TouchPhase::Began) {
      // Whether a press belongs to the close button is settled here, when it begins. A finger put
      // on that corner before the button appears counts as a click on the card, even if it lifts
      // after the button is up.
      if (press == presses_.end()) presses_.push_back(Press{t.fingerId, shown && Contains(close, at)});
      continue;
    }
    if (press == presses_.end()) continue;  // began before the card came up
    if (t.phase == TouchPhase::Ended) {
      // A press that began on the button but slid off it reports nothing, so the user can still
      // back out. One that began elsewhere is a click wherever it ends.
      if (press->onClose) {
        if (Contains(close, at)) frame.closePressed = true;
      } else {
        frame.clicked = true;
      }
      presses_.erase(press);
    } else if (t.phase == TouchPhase::Canceled) {
      presses_.erase(press);
    }
  }
  return frame;
}

}  // namespace engine
