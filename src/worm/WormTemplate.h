#pragma once
// The worm's body on the worm template (what an editor would store on the worm object): the
// skinned body and its outline, and the generator's templates, materials and art.
namespace engine {
class GameObject;
}

namespace quimbly {

// Adds the body parts to a worm root (adding the generator and spring manager if it lacks them).
void BuildWormBody(engine::GameObject& root);

}  // namespace quimbly
