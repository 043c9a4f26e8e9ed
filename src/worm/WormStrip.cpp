/*
 * Builds, extends and cuts the strip's vertex, uv, weight and triangle arrays. Reset must come
 * first, since AddSegment and Cut work from the rows and corner indices it sets up. AddSegment
 * appends 3 vertices and 12 indices, and Cut relies on those fixed sizes to take rows off the end.
 * CutPiece then turns what Cut returned into arrays with their own numbering.
 */
#include "worm/WormStrip.h"

#include <cmath>
#include <cstddef>

namespace quimbly {

namespace {
constexpr float HALF_WIDTH = 0.5f;
}  // namespace

void WormStrip::ComputeUv(const std::vector<glm::vec3>& vertices, std::vector<glm::vec2>& uv) {
  uv.resize(vertices.size());
  // Vertex 3 and the third from last are read below, so a shorter list cannot be measured.
  if (vertices.size() < 4) return;
  const glm::vec3 v0 = vertices[0];
  const float width = std::abs(vertices[3].x - v0.x);
  // The third from last lies on the bottom edge: vertex 2 for a lone head, otherwise the last
  // row's left corner. With segments of length 1 it is at y = -1 for the head and -2 after one
  // more, which moves the head's bottom corners from v = 0 to 0.5. That is why every change
  // recomputes all the coordinates.
  const float yb = vertices[vertices.size() - 3].y;
  const float height = std::abs(v0.y - yb);
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const float u = width > 0.0f ? std::abs(vertices[i].x - v0.x) / width : 0.0f;
    const float v = height > 0.0f ? std::abs(vertices[i].y - yb) / height : 0.0f;
    uv[i] = {u, v};
  }
}

void WormStrip::Reset(float nodeLength, int maxBones) {
  const float l = nodeLength;
  vertices = {{-HALF_WIDTH, 0.0f, 0.0f}, {-HALF_WIDTH, -l, 0.0f}, {HALF_WIDTH, -l, 0.0f}, {HALF_WIDTH, 0.0f, 0.0f},
              {0.0f, -l * 0.5f, 0.0f}};
  triangles = {0, 3, 4, 3, 2, 4, 4, 2, 1, 0, 4, 1};
  weights.assign(vertices.size(), engine::BoneWeight{0, 0, 1.0f, 0.0f});
  SetCorners(1);
  lastBoneIndex = 0;
  ComputeUv(vertices, uvs);
  // The head takes 5 vertices and each further bone 3, so 5 bones need 3 * 5 + 2 = 17.
  const std::size_t room = 3 * static_cast<std::size_t>(maxBones) + 2;
  vertices.reserve(room);
  uvs.reserve(room);
  weights.reserve(room);
  triangles.reserve(12 * static_cast<std::size_t>(maxBones));
}

void WormStrip::SetCorners(int boneCount) {
  if (boneCount <= 1) {
    bottomLeft = 1;
    bottomRight = 2;
    bottomCentre = 4;
    prevBottomLeft = prevBottomRight = -1;
    return;
  }
  // With 3 bones the last row is 8, 9, 10 and the corners above it are 5 and 6.
  bottomLeft = 3 * boneCount - 1;
  bottomRight = 3 * boneCount;
  bottomCentre = 3 * boneCount + 1;
  // The head's bottom corners are 1 and 2; every later segment's are the first two of its three.
  prevBottomLeft = boneCount == 2 ? 1 : 3 * (boneCount - 1) - 1;
  prevBottomRight = boneCount == 2 ? 2 : 3 * (boneCount - 1);
}

int WormStrip::AddSegment(glm::vec3 offset) {
  prevBottomLeft = bottomLeft;
  prevBottomRight = bottomRight;
  // Copied before the corner fields move on, because the new triangles and the shared weights need
  // the old corners.
  const int pBL = bottomLeft, pBR = bottomRight;
  const int first = static_cast<int>(vertices.size());
  const glm::vec3 bl = vertices[static_cast<std::size_t>(bottomLeft)] + offset;
  const glm::vec3 br = vertices[static_cast<std::size_t>(bottomRight)] + offset;
  const glm::vec3 bc = vertices[static_cast<std::size_t>(bottomCentre)] + offset;
  vertices.push_back(bl);
  vertices.push_back(br);
  vertices.push_back(bc);
  bottomLeft = first;
  bottomRight = first + 1;
  bottomCentre = first + 2;
  ComputeUv(vertices, uvs);
  const int BL = bottomLeft, BR = bottomRight, C = bottomCentre;
  triangles.insert(triangles.end(), {pBL, pBR, C, pBR, BR, C, C, BR, BL, pBL, C, BL});
  ++lastBoneIndex;
  const int k = lastBoneIndex;

  // The new row follows the new bone; the previous bottom corners are shared half and half.
  for (int i = 0; i < 3; ++i) weights.push_back(engine::BoneWeight{k, 0, 1.0f, 0.0f});
  for (int corner : {pBL, pBR}) {
    engine::BoneWeight& w = weights[static_cast<std::size_t>(corner)];
    w.weight0 = 0.5f;
    w.boneIndex1 = k;
    w.weight1 = 0.5f;
  }
  return k;
}

WormStrip::Removed WormStrip::Cut(int keep, int segments) {
  Removed part;
  part.segments = segments;
  part.firstBone = keep;
  // The last 3k vertices and 12k indices belong to the removed segments.
  const std::size_t firstVertex = vertices.size() - static_cast<std::size_t>(3 * segments);
  const std::size_t firstIndex = triangles.size() - static_cast<std::size_t>(12 * segments);
  part.firstVertex = static_cast<int>(firstVertex);
  // The removed rows are copied out before the resizes below drop them.
  part.vertices.assign(vertices.begin() + static_cast<long>(firstVertex), vertices.end());
  part.uvs.assign(uvs.begin() + static_cast<long>(firstVertex), uvs.end());
  part.weights.assign(weights.begin() + static_cast<long>(firstVertex), weights.end());
  part.triangles.assign(triangles.begin() + static_cast<long>(firstIndex), triangles.end());
  vertices.resize(firstVertex);
  uvs.resize(firstVertex);
  weights.resize(firstVertex);
  triangles.resize(firstIndex);
  SetCorners(keep);
  part.cutLeft = bottomLeft;
  part.cutRight = bottomRight;
  lastBoneIndex = keep - 1;
  // The two corners were shared half and half with the first removed bone, which the strip no
  // longer has.
  for (int corner : {bottomLeft, bottomRight, bottomCentre})
    weights[static_cast<std::size_t>(corner)] = engine::BoneWeight{keep - 1, 0, 1.0f, 0.0f};
  ComputeUv(vertices, uvs);
  return part;
}

WormStrip::Piece WormStrip::CutPiece(const Removed& removed, glm::vec3 cutLeft, glm::vec3 cutRight) {
  Piece piece;
  piece.vertices.reserve(removed.vertices.size() + 2);
  piece.vertices.push_back(cutLeft);
  piece.vertices.push_back(cutRight);
  piece.vertices.insert(piece.vertices.end(), removed.vertices.begin(), removed.vertices.end());
  ComputeUv(piece.vertices, piece.uvs);

  piece.triangles.reserve(removed.triangles.size());
  // Removed triangles use the cut line's corners and the removed rows, not the centre above the
  // cut. With cut corners 8 and 9 and firstVertex 11, index 8 becomes 0, 9 becomes 1 and 11
  // becomes 2.
  for (int i : removed.triangles) {
    if (i == removed.cutLeft)
      piece.triangles.push_back(0);
    else if (i == removed.cutRight)
      piece.triangles.push_back(1);
    else
      piece.triangles.push_back(i - removed.firstVertex + 2);
  }

  piece.weights.assign(2, engine::BoneWeight{0, 0, 1.0f, 0.0f});
  for (const engine::BoneWeight& w : removed.weights) {
    // Counted from the cut: with firstBone 3, a corner shared by bones 3 and 4 goes to bones 0 and
    // 1.
    const int b0 = w.boneIndex0 - removed.firstBone;
    if (w.weight1 > 0.0f)
      piece.weights.push_back(engine::BoneWeight{b0, w.boneIndex1 - removed.firstBone, 0.5f, 0.5f});
    else
      piece.weights.push_back(engine::BoneWeight{b0, 0, 1.0f, 0.0f});
  }
  return piece;
}

}  // namespace quimbly
