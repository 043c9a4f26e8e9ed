#pragma once
// Analytics calls, as the outside services receive them. `sink` names the service (the game feeds
// four: see AnalyticsServices.h) and `kind` the call (a custom event, a design event...), so one
// sink can record or send them all.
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
  std::string sink;
  std::string kind;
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
