// The body's strip on its own, without a scene: growth, cutting back, and the piece a cut makes.
#include <gtest/gtest.h>

#include "worm/WormStrip.h"

namespace quimbly::test {
namespace {

constexpr float L = 0.5f;
const glm::vec3 DOWN{0.0f, -L, 0.0f};

// A strip of `bones` bones: the head segment and bones - 1 more.
WormStrip Grown(int bones) {
  WormStrip strip;
  strip.Reset(L, 14);
  for (int k = 1; k < bones; ++k) EXPECT_EQ(strip.AddSegment(DOWN), k);
  return strip;
}

void ExpectSameWeight(const engine::BoneWeight& a, const engine::BoneWeight& b, std::size_t i) {
  EXPECT_EQ(a.boneIndex0, b.boneIndex0) << "weight " << i;
  EXPECT_FLOAT_EQ(a.weight0, b.weight0) << "weight " << i;
  EXPECT_FLOAT_EQ(a.weight1, b.weight1) << "weight " << i;
  if (a.weight1 > 0.0f) {
    EXPECT_EQ(a.boneIndex1, b.boneIndex1) << "weight " << i;
  }
}

TEST(WormStrip, GrowsARowOfThreeAndFourTrianglesPerSegment) {
  struct Case {
    int bones;
    int bottomLeft, prevBottomLeft;
  };
  for (const Case c : {Case{1, 1, -1}, Case{2, 5, 1}, Case{3, 8, 5}, Case{14, 41, 38}}) {
    SCOPED_TRACE(c.bones);
    const WormStrip strip = Grown(c.bones);
    ASSERT_EQ(static_cast<int>(strip.Vertices().size()), 3 * c.bones + 2);
    EXPECT_EQ(static_cast<int>(strip.Triangles().size()), 12 * c.bones);
    EXPECT_EQ(strip.Uvs().size(), strip.Vertices().size());
    EXPECT_EQ(strip.Weights().size(), strip.Vertices().size());
    EXPECT_EQ(strip.BottomLeft(), c.bottomLeft);
    EXPECT_EQ(strip.BottomRight(), c.bottomLeft + 1);
    EXPECT_EQ(strip.BottomCentre(), c.bones == 1 ? 4 : c.bottomLeft + 2);
    EXPECT_EQ(strip.PrevBottomLeft(), c.prevBottomLeft);
    EXPECT_EQ(strip.LastBoneIndex(), c.bones - 1);
    // The bottom row hangs a whole body below the head, and the tail's corner is where v is 0.
    EXPECT_FLOAT_EQ(strip.Vertices()[static_cast<std::size_t>(strip.BottomLeft())].y, -L * c.bones);
    EXPECT_FLOAT_EQ(strip.Uvs()[static_cast<std::size_t>(strip.BottomLeft())].y, 0.0f);
    EXPECT_FLOAT_EQ(strip.Uvs()[0].y, 1.0f);
    for (int i : strip.Triangles()) {
      EXPECT_GE(i, 0);
      EXPECT_LT(i, static_cast<int>(strip.Vertices().size()));
    }
  }
}

// Cutting back to `keep` bones leaves exactly the strip grown to `keep` bones, and takes the rest.
TEST(WormStrip, CuttingBackLeavesTheStripOfTheKeptBones) {
  struct Case {
    int bones, keep;
  };
  for (const Case c : {Case{4, 1}, Case{6, 2}, Case{9, 5}, Case{14, 13}}) {
    SCOPED_TRACE(testing::Message() << c.bones << " cut to " << c.keep);
    WormStrip strip = Grown(c.bones);
    const std::vector<glm::vec3> before = strip.Vertices();
    const int k = c.bones - c.keep;
    const WormStrip::Removed removed = strip.Cut(c.keep, k);
    const WormStrip fresh = Grown(c.keep);

    ASSERT_EQ(strip.Vertices().size(), fresh.Vertices().size());
    EXPECT_EQ(strip.Vertices(), fresh.Vertices());
    EXPECT_EQ(strip.Uvs(), fresh.Uvs());
    EXPECT_EQ(strip.Triangles(), fresh.Triangles());
    for (std::size_t i = 0; i < fresh.Weights().size(); ++i) ExpectSameWeight(strip.Weights()[i], fresh.Weights()[i], i);
    EXPECT_EQ(strip.BottomLeft(), fresh.BottomLeft());
    EXPECT_EQ(strip.PrevBottomLeft(), fresh.PrevBottomLeft());
    EXPECT_EQ(strip.LastBoneIndex(), c.keep - 1);

    EXPECT_EQ(removed.segments, k);
    EXPECT_EQ(removed.firstBone, c.keep);
    EXPECT_EQ(removed.firstVertex, static_cast<int>(fresh.Vertices().size()));
    EXPECT_EQ(removed.cutLeft, fresh.BottomLeft());
    EXPECT_EQ(removed.cutRight, fresh.BottomRight());
    ASSERT_EQ(static_cast<int>(removed.vertices.size()), 3 * k);
    EXPECT_EQ(static_cast<int>(removed.triangles.size()), 12 * k);
    EXPECT_EQ(removed.vertices.back(), before.back());

    // Growing again after the cut builds the same strip as growing straight through.
    WormStrip regrown = strip;
    for (int i = 0; i < k; ++i) regrown.AddSegment(DOWN);
    EXPECT_EQ(regrown.Vertices(), before);
  }
}

// The piece hangs from the cut line: its first two vertices are the line's corners, its triangles
// point into its own vertices only, and its bones count from the first removed one.
TEST(WormStrip, APieceCutOffIsAStripOfItsOwnBelowTheCutLine) {
  for (const int k : {1, 3, 8}) {
    SCOPED_TRACE(k);
    WormStrip strip = Grown(5 + k);
    const WormStrip::Removed removed = strip.Cut(5, k);
    const glm::vec3 left = strip.Vertices()[static_cast<std::size_t>(strip.BottomLeft())];
    const glm::vec3 right = strip.Vertices()[static_cast<std::size_t>(strip.BottomRight())];
    const WormStrip::Piece piece = WormStrip::CutPiece(removed, left, right);

    ASSERT_EQ(static_cast<int>(piece.vertices.size()), 3 * k + 2);
    EXPECT_EQ(piece.vertices[0], left);
    EXPECT_EQ(piece.vertices[1], right);
    EXPECT_EQ(piece.vertices.back(), removed.vertices.back());
    EXPECT_EQ(piece.uvs.size(), piece.vertices.size());
    EXPECT_FLOAT_EQ(piece.uvs[0].y, 1.0f) << "the cut line is the piece's top";
    ASSERT_EQ(piece.triangles.size(), removed.triangles.size());
    // The first segment of the piece joins the cut line as the head's bottom row did.
    EXPECT_EQ(std::vector<int>(piece.triangles.begin(), piece.triangles.begin() + 4), (std::vector<int>{0, 1, 4, 1}));
    for (int i : piece.triangles) {
      EXPECT_GE(i, 0);
      EXPECT_LT(i, static_cast<int>(piece.vertices.size()));
    }
    ASSERT_EQ(piece.weights.size(), piece.vertices.size());
    for (const engine::BoneWeight& w : piece.weights) {
      EXPECT_GE(w.boneIndex0, 0);
      EXPECT_LT(w.boneIndex0, k);
      if (w.weight1 > 0.0f) {
        EXPECT_EQ(w.boneIndex1, w.boneIndex0 + 1);
      }
    }
    EXPECT_EQ(piece.weights[0].boneIndex0, 0);
    EXPECT_FLOAT_EQ(piece.weights[0].weight0, 1.0f);
  }
}

}  // namespace
}  // namespace quimbly::test
