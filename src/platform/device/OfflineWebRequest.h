#pragma once
// A network that is never there: every request fails as a connection error at the next Poll.
// For runs that must not touch the network and must answer at the same frame every time
// (--offline: simulations, recorded sessions, the balance report).
#include <memory>
#include <string>
#include <vector>

#include "platform/device/WebRequest.h"

namespace engine {

class OfflineWebRequest final : public WebRequest {
 public:
  static constexpr const char* ERROR_TEXT = "offline";

  std::shared_ptr<WebOperation> Get(const std::string& url, float timeoutSeconds,
                                    WebOperation::Callback callback = {},
                                    const Object* owner = nullptr) override;
  void Poll() override;

 private:
  std::vector<std::shared_ptr<WebOperation>> waiting_;
  std::vector<std::shared_ptr<WebOperation>> answering_;
};

}  // namespace engine
