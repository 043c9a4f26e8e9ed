#pragma once
// Starts the install-attribution SDK when the scene starts: its developer key and the package
// identifier (settings, config/services.json), then the key and this object's name, which
// receives the SDK's callbacks. Without a key attribution stays off (and says so, once).
#include <string>

#include "platform/core/Component.h"

namespace quimbly {

class AttributionInitializator : public engine::Component {
 public:
  std::string devKey;  // a secret: never logged
  std::string appId;

  void Start() override;
};

}  // namespace quimbly
