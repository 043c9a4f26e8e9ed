// The head's eyes through death and revive: the controller's triggers reach the head mask's
// animator, the body turns grey and comes back.
#include "WormFixture.h"
#include "platform/anim/Animator.h"
#include "platform/render/Material.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "worm/WormHeadMask.h"

namespace quimbly::test {
namespace {

class HeadAndDeath : public WormTest {
 protected:
  void SetUp() override {
    worm = SpawnWorm(Options{5, {}, true});
    controller = worm->gameObject().GetComponent<WormController>();
    animator = worm->HeadMask()->gameObject().GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    Step(20);  // the rebuilds' grace periods are over
    ASSERT_FALSE(controller->IsImmortal());
  }
  std::string HeadState() const { return std::string(animator->GetCurrentAnimatorStateInfo(0).name); }
  engine::Transform& Eyes() const { return *worm->HeadMask()->transform().Find("Eyes"); }
  std::shared_ptr<engine::Material> Base() const { return worm->GetSkinnedMeshRenderer()->materials.at(0); }

  WormMeshGenerator* worm = nullptr;
  WormController* controller = nullptr;
  engine::Animator* animator = nullptr;
};

TEST_F(HeadAndDeath, DeathShutsTheEyesAndGreysTheBodyReviveRestores) {
  EXPECT_EQ(HeadState(), "Idle");
  controller->Die(false);
  Step(40);
  EXPECT_EQ(HeadState(), "Dead");
  EXPECT_LT(Eyes().localScale().y, 0.2f);
  // A skin without death material or flags: the base becomes the death material, faded to grey.
  EXPECT_EQ(Base()->name, "WormDeath");
  EXPECT_NEAR(Base()->color.r, 0.5f, 1e-3f);
  EXPECT_NEAR(Base()->color.a, 1.0f, 1e-3f);

  controller->Revive();
  Step(3);
  EXPECT_EQ(HeadState(), "Idle");
  EXPECT_EQ(Base()->name, "WormBase");
  for (const auto& m : worm->GetSkinnedMeshRenderer()->materials) EXPECT_EQ(m->color, glm::vec4(1.0f));
  Step(5);
  EXPECT_NEAR(Eyes().localScale().y, 1.0f, 1e-3f);
}

TEST_F(HeadAndDeath, DrowningRollsTheEyes) {
  controller->Die(true);
  Step(30);
  EXPECT_EQ(HeadState(), "Drowned");
  EXPECT_LT(Eyes().localScale().x, 0.8f);
}

TEST_F(HeadAndDeath, SkinsOwnDeathMaterialReplacesTheRightLayer) {
  Skin skin;
  skin.useDeathMaterial = true;
  skin.skinDeathMaterial = engine::Material::Create("SkinDeath");
  skin.doNotChangeBaseTextureWithDeath = true;
  WearSkin(skin);
  worm->DeathAnimation(worm->GetSkinnedMeshRenderer(), true);
  auto& materials = worm->GetSkinnedMeshRenderer()->materials;
  EXPECT_EQ(materials.at(0)->name, "WormBase");
  EXPECT_EQ(materials.at(1)->name, "SkinDeath");
  EXPECT_NEAR(materials.at(1)->mainTextureScale.y, 0.2f * BoneCount(*worm), 1e-4f);

  skin.deathTextureChangesBaseTexture = true;
  WearSkin(skin);
  worm->DeathAnimation(worm->GetSkinnedMeshRenderer(), true);
  EXPECT_EQ(materials.at(0)->name, "SkinDeath");
  EXPECT_EQ(materials.at(1)->name, "WormPattern");
  worm->DeathAnimation(nullptr, true);  // a missing renderer is no error
}

}  // namespace
}  // namespace quimbly::test
