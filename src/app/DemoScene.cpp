/*
 * Fills a scene with small samples of several engine parts: skinning, sprite masks, tweens,
 * keyframe clips, particles and the interface. BuildDemoScene runs the builders one after another;
 * they share the scene and the layout given below, and none uses another's objects. The builders
 * only set things up: the movement comes later, when the scene ticks.
 */
#include "app/DemoScene.h"

#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UISystem.h"
#include "platform/tween/TransformTweens.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"

namespace quimbly {

using namespace engine;

namespace {

// The layout (world units; the camera shows 20 units of height around the origin):
//   top:    the skinned strip (left) and the masked sprite (right)
//   middle: rich text with inline sprites, then the button (interface)
//   lower:  the tweened gem sliding left and right
//   bottom: the animated leaf (left) and the particle burst (right)
constexpr int STRIP_BONES = 8;
constexpr float STRIP_SEGMENT = 0.6f;

// Sways the strip's bones so the skinning has something to do.
struct DemoWiggle : Component {
  std::vector<Transform*> bones;
  void Update() override {
    const float t = Time::time();
    // Starts at 1 so the head stays still. The bones form a chain, so a turn adds to those before
    // it, and the lag of 0.7 radians per bone makes the sway travel toward the tip. One sway takes
    // 2 pi / 3, about 2.1 seconds.
    for (std::size_t i = 1; i < bones.size(); ++i)
      bones[i]->SetLocalEulerAngles({0, 0, 12.0f * std::sin(t * 3.0f - 0.7f * static_cast<float>(i))});
  }
};

void BuildCamera(Scene& scene) {
  GameObject* o = scene.CreateGameObject("Main Camera");
  o->tag = "MainCamera";
  o->transform().SetPosition({0, 0, -10});
  Camera* camera = o->AddComponent<Camera>();
  camera->orthographicSize = 10.0f;
  camera->backgroundColor = {0.36f, 0.24f, 0.16f, 1.0f};
}

// A worm-like strip: two materials over one submesh, the pattern wrapping along the body.
void BuildStrip(Scene& scene) {
  GameObject* root = scene.CreateGameObject("Strip");
  root->transform().SetPosition({-4.2f, 5.5f, 0});
  std::vector<Transform*> bones;
  Transform* parent = &root->transform();
  // After the first, a bone sits one segment along its parent, so bone 7 rests at x = -4.2 + 7 x
  // 0.6 = 0, and turning a bone carries along those after it.
  for (int b = 0; b < STRIP_BONES; ++b) {
    GameObject* bone = scene.CreateGameObject(b == 0 ? "Main" : "NewBone", parent);
    bone->transform().SetLocalPosition({b == 0 ? 0.0f : STRIP_SEGMENT, 0, 0});
    bones.push_back(&bone->transform());
    parent = &bone->transform();
  }
  MeshPtr mesh = Mesh::Create();
  std::vector<int> tris;
  const int rows = STRIP_BONES;  // a row of two vertices at every bone and one at the tip
  for (int i = 0; i <= rows; ++i) {
    const float x = i * STRIP_SEGMENT;
    const float half = 0.55f - 0.025f * i;
    mesh->vertices.push_back({x, -half, 0});
    mesh->vertices.push_back({x, half, 0});
    const float v = 1.0f - static_cast<float>(i) / rows;
    mesh->uv.push_back({0, v});
    mesh->uv.push_back({1, v});
    // An inner row follows its own bone with 0.6 and the one before with 0.4, which smooths the
    // bend: row 3 uses bones 3 and 2. The first row and the tip follow one bone (0 and 7) with
    // full weight. The weights add up to 1, and min and max keep the indices in range.
    const int b0 = std::min(i, STRIP_BONES - 1), b1 = std::max(0, i - 1);
    const BoneWeight w{b0, b1, i == 0 || i >= STRIP_BONES ? 1.0f : 0.6f, i == 0 || i >= STRIP_BONES ? 0.0f : 0.4f};
    mesh->boneWeights.push_back(w);
    mesh->boneWeights.push_back(w);
    if (i < rows) tris.insert(tris.end(), {i * 2, i * 2 + 2, i * 2 + 1, i * 2 + 1, i * 2 + 2, i * 2 + 3});
  }
  mesh->SetTriangles(tris);
  const glm::mat4 rootToWorld = root->transform().localToWorldMatrix();
  // Takes a vertex from the root's space into the bone's resting space. This has to happen before
  // the bones sway, and in the order of bones, because the weights refer to them by index.
  for (Transform* b : bones) mesh->bindposes.push_back(b->worldToLocalMatrix() * rootToWorld);

  auto base = Material::Create("base");
  base->texturePath = "art/demo/skin.svg";
  auto pattern = Material::Create("pattern");
  pattern->texturePath = "art/demo/pattern.svg";
  // The top of the pattern at the head, 0.2 of it per segment, wrapping.
  pattern->mainTextureScale = {1.0f, 0.2f * STRIP_BONES * 2.0f};
  // The scale is 0.2 x 8 x 2 = 3.2 and the offset 1 - 3.2 = -2.2, so v = 1 at the head lands on 1
  // and v = 0 at the tip on -2.2.
  pattern->mainTextureOffset = {1.0f, 1.0f - 0.2f * STRIP_BONES * 2.0f};

  auto* r = root->AddComponent<SkinnedMeshRenderer>();
  r->sharedMesh = mesh;
  r->SetBones(bones);
  r->rootBone = bones[0];
  r->materials = {base, pattern};
  root->AddComponent<DemoWiggle>()->bones = bones;
}

// A striped square seen only through a round mask.
void BuildMaskedSprite(Scene& scene) {
  GameObject* o = scene.CreateGameObject("Masked");
  o->transform().SetPosition({3.0f, 5.5f, 0});
  o->transform().SetEulerAngles({0, 0, 15});
  auto* s = o->AddComponent<SpriteRenderer>();
  s->sprite = Sprite::FromAssetHeight("art/demo/stripes.svg", 3.0f);
  s->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  s->sortingOrder = 0;
  GameObject* m = scene.CreateGameObject("Mask", &o->transform());
  // Sets the world rotation, which undoes the 15 degrees inherited from the parent: the mask stays
  // upright while the stripes tilt.
  m->transform().SetEulerAngles({0, 0, 0});
  auto* mask = m->AddComponent<SpriteMask>();
  mask->sprite = Sprite::FromAssetHeight("art/demo/disc.svg", 2.6f);
  mask->SetRange(-1, 0);
}

void BuildGem(Scene& scene) {
  GameObject* o = scene.CreateGameObject("Gem");
  o->transform().SetPosition({-3.5f, -4.0f, 0});
  auto* s = o->AddComponent<SpriteRenderer>();
  s->sprite = Sprite::FromAssetHeight("art/demo/gem.svg", 1.4f);
  s->sortingOrder = 2;
  // Starts from the left end set above; with Yoyo a round trip takes 3 seconds, and -1 repeats it
  // without end.
  TweenMoveX(o->transform(), 3.5f, 1.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
}

void BuildAnimatedLeaf(Scene& scene) {
  GameObject* o = scene.CreateGameObject("Leaf");
  o->transform().SetPosition({-3.0f, -7.5f, 0});
  auto* s = o->AddComponent<SpriteRenderer>();
  s->sprite = Sprite::FromAssetHeight("art/demo/leaf.svg", 2.0f);
  // Two pictures in turn and a slow turn of the whole leaf.
  const char* controller = R"({
    "clips": {"Flutter": {"length": 0.8, "loop": true, "curves": [
      {"property": "SpriteRenderer.sprite", "keys": [[0, "art/demo/leaf.svg"], [0.4, "art/demo/leaf_turned.svg"]]},
      {"property": "localEulerAngles.z", "keys": [[0, -10], [0.4, 10], [0.8, -10]]}]}},
    "layers": [{"states": [{"name": "Flutter", "clip": "Flutter"}]}]})";
  // The sprite key at 0.4 splits the 0.8 second loop evenly between the two pictures, and the
  // angle ends at the -10 it began with, so the loop has no jump. If the text does not parse, the
  // leaf stays still and the error is logged.
  ControllerLoadResult loaded = AnimatorController::Parse(controller, "demo leaf");
  if (loaded) {
    AnimationSystem::For(scene);
    o->AddComponent<Animator>()->SetController(loaded.value);
  } else {
    Log::Error(loaded.error);
  }
}

void BuildParticles(Scene& scene) {
  GameObject* o = scene.CreateGameObject("Burst");
  o->transform().SetPosition({3.0f, -7.5f, 0});
  // Kept inactive while the settings are written and switched on at the end, so the system first
  // runs with all of them.
  o->SetActive(false);
  auto* p = o->AddComponent<ParticleSystem>();
  p->shape = ParticleShape::Circle;
  p->radius = 0.2f;
  p->duration = 1.2f;
  p->loop = true;
  p->rateOverTime = 0.0f;
  // With a rate of 0 the particles come from this burst alone, 40 at the start of a 1.2 second
  // cycle. The longest life is also 1.2 seconds, so one burst is gone as the next begins.
  p->bursts = {{0.0f, 40}};
  p->startLifetime = {0.8f, 1.2f};
  p->startSpeed = {1.5f, 3.0f};
  p->startSize = {0.35f, 0.6f};
  p->startColor = {1.0f, 0.85f, 0.2f, 1.0f};
  p->colorOverLifetimeEnd = {1.0f, 0.4f, 0.1f, 0.0f};
  p->sizeOverLifetimeEnd = 0.4f;
  p->gravityModifier = 0.3f;
  p->randomSeed = 1234;
  p->sortingOrder = 3;
  o->SetActive(true);
}

// Both anchors sit at the parent's centre, so size is the real size of the box and at is its
// offset from that centre.
ui::RectTransform* UiBox(Scene& scene, GameObject* parent, const char* name, glm::vec2 at, glm::vec2 size) {
  GameObject* o = scene.CreateGameObject(name, &parent->transform());
  auto* rt = o->AddComponent<ui::RectTransform>();
  rt->SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(at);
  return rt;
}

// Canvas units: the 1080 x 1920 reference screen, origin at its centre.
void BuildInterface(Scene& scene) {
  if (!scene.GetSystem<ui::UISystem>()) scene.AddSystem<ui::UISystem>();
  GameObject* canvas = scene.CreateGameObject("Canvas");
  canvas->AddComponent<ui::RectTransform>();
  canvas->AddComponent<ui::CanvasScaler>();
  canvas->AddComponent<ui::Canvas>();

  auto* label = UiBox(scene, canvas, "Counters", {0, 180}, {1000, 200})->gameObject().AddComponent<ui::TextLabel>();
  label->SetFontSize(72);
  label->SetAlignment(ui::HorizontalAlignment::Center, ui::VerticalAlignment::Middle);
  // The order gives the numbers used in the text: sprite 0 is the leaf, sprite 1 the gem.
  label->SetSprites({Sprite::FromAsset("art/demo/leaf.svg"), Sprite::FromAsset("art/demo/gem.svg")});
  label->SetText("<sprite=0> 12   <color=#81d4fa><sprite=1> 3</color><br><size=50%>rich text</size>");

  ui::RectTransform* buttonBox = UiBox(scene, canvas, "Button", {0, -110}, {400, 160});
  auto* image = buttonBox->gameObject().AddComponent<ui::Image>();
  image->SetSprite(Sprite::FromAsset("art/demo/button.svg"));
  auto* button = buttonBox->gameObject().AddComponent<ui::Button>();
  button->pressedScale = 0.95f;
  button->onClick.AddListener([] { Log::Info("Demo button pressed"); });
  auto* caption = UiBox(scene, &buttonBox->gameObject(), "Caption", {0, 0}, {400, 160})->gameObject().AddComponent<ui::TextLabel>();
  caption->SetFontSize(64);
  caption->SetAlignment(ui::HorizontalAlignment::Center, ui::VerticalAlignment::Middle);
  caption->SetText("PLAY");
  // The caption covers the whole button; left out of pointer hits, it lets the press reach the
  // button underneath.
  caption->raycastTarget = false;
}

}  // namespace

// RunApp calls this on an active scene that already has its render and engine systems. Only the
// interface and animation systems are asked for again here, so another caller has to add the rest
// first.
void BuildDemoScene(Scene& scene) {
  BuildCamera(scene);
  BuildStrip(scene);
  BuildMaskedSprite(scene);
  BuildGem(scene);
  BuildAnimatedLeaf(scene);
  BuildParticles(scene);
  BuildInterface(scene);
}

}  // namespace quimbly
