#pragma once
// `quimbly --demo`: every drawing facility of the engine on one screen.
namespace engine {
class Scene;
}

namespace quimbly {

void BuildDemoScene(engine::Scene& scene);

}  // namespace quimbly
