#include "platform/device/OfflineWebRequest.h"

namespace engine {

std::shared_ptr<WebOperation> OfflineWebRequest::Get(const std::string& url, float timeoutSeconds,
                                                     WebOperation::Callback callback, const Object* owner) {
  (void)timeoutSeconds;
  auto operation = std::make_shared<WebOperation>(url, std::move(callback), owner);
  waiting_.push_back(operation);
  return operation;
}

void OfflineWebRequest::Poll() {
  // Only those asked before this Poll: a callback that asks again is answered next time.
  answering_.swap(waiting_);
  for (const std::shared_ptr<WebOperation>& operation : answering_) {
    WebResponse response;
    response.outcome = WebResponse::Outcome::ConnectionError;
    response.error = ERROR_TEXT;
    operation->Complete(std::move(response));
  }
  answering_.clear();
}

}  // namespace engine
