#pragma once
// The worm's body as a flat strip in the root's space, straight and before skinning. The head
// segment is a fan of four triangles around its centre (vertices 0 to 4); every later segment adds
// a row of three vertices (bottom-left, bottom-right, centre) and four triangles joining it to the
// row above. Plain geometry: the generator hangs it on the bones.
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/Mesh.h"

namespace quimbly {

class WormStrip {
 public:
  // What a cut takes from the strip: the removed segments' rows and the cut line above them.
  struct Removed {
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec2> uvs;
    std::vector<int> triangles;
    std::vector<engine::BoneWeight> weights;
    int firstVertex = 0;            // strip index of the first removed vertex
    int firstBone = 0;              // bone index of the first removed bone
    int cutLeft = 0, cutRight = 0;  // strip indices of the corners of the cut line
    int segments = 0;
  };
  // The body of a piece cut off: the cut line's two corners, then the removed rows, with the
  // bones counted from the cut.
  struct Piece {
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec2> uvs;
    std::vector<int> triangles;
    std::vector<engine::BoneWeight> weights;
  };

  // A lone head segment `nodeLength` long, with room for `maxBones` bones.
  void Reset(float nodeLength, int maxBones);
  // Adds a segment `offset` below the last one, on a new bone; returns that bone's index.
  int AddSegment(glm::vec3 offset);
  // Takes off the last `segments` segments, so that `keep` bones stay; the new bottom row
  // follows the last kept bone alone.
  Removed Cut(int keep, int segments);
  // The piece `removed` makes, hanging from the cut line's corners.
  static Piece CutPiece(const Removed& removed, glm::vec3 cutLeft, glm::vec3 cutRight);
  // u across the strip from vertex 0 to vertex 3, v from the bottom-left corner (0) to the head (1).
  static void ComputeUv(const std::vector<glm::vec3>& vertices, std::vector<glm::vec2>& uv);

  bool HasHead() const { return vertices.size() >= 5; }
  const std::vector<glm::vec3>& Vertices() const { return vertices; }
  const std::vector<glm::vec2>& Uvs() const { return uvs; }
  const std::vector<int>& Triangles() const { return triangles; }
  const std::vector<engine::BoneWeight>& Weights() const { return weights; }
  int BottomLeft() const { return bottomLeft; }
  int BottomRight() const { return bottomRight; }
  int BottomCentre() const { return bottomCentre; }
  int PrevBottomLeft() const { return prevBottomLeft; }
  int PrevBottomRight() const { return prevBottomRight; }
  int LastBoneIndex() const { return lastBoneIndex; }

 private:
  void SetCorners(int boneCount);

  std::vector<glm::vec3> vertices;
  std::vector<glm::vec2> uvs;
  std::vector<int> triangles;
  std::vector<engine::BoneWeight> weights;
  int bottomLeft = 1;
  int bottomRight = 2;
  int bottomCentre = 4;
  int prevBottomLeft = -1;
  int prevBottomRight = -1;
  int lastBoneIndex = 0;
};

}  // namespace quimbly
