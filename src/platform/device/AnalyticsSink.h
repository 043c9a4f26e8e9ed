#pragma once
// Custom analytics events with parameters, sent to outside analytics services. `service` names
// which one receives the event (a game may feed several), so one sink can serve them all.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using AnalyticsValue = std::variant<std::int64_t, double, std::string>;

struct AnalyticsParameter {
  std::string key;
  AnalyticsValue value;
};

struct AnalyticsEvent {
  std::string service;
  std::string name;
  std::vector<AnalyticsParameter> parameters;  // in the order given
};

class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  // Fire and forget.
  virtual void Send(const AnalyticsEvent& event) = 0;
};

}  // namespace engine
