#pragma once
// Mixers: a tree of groups, each attenuating in decibels the sources routed to it and to its
// children. Parameters are exposed by name ("Volume") and set in decibels; -80 dB is silence.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixerGroup {
 public:
  AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent);

  const std::string& name() const { return name_; }
  const std::shared_ptr<AudioMixerGroup>& parent() const { return parent_; }
  float volumeDb() const { return volumeDb_; }
  void SetVolumeDb(float db);  // clamped to [MIN_DB, MAX_DB]
  // The gain of this group and every parent, as a linear factor.
  float LinearVolume() const;

 private:
  std::string name_;
  std::shared_ptr<AudioMixerGroup> parent_;  // parents live as long as any child is routed to
  float volumeDb_ = 0.0f;
};

class AudioMixer {
 public:
  static constexpr float MIN_DB = -80.0f;
  static constexpr float MAX_DB = 20.0f;

  // Creates the "Master" group and exposes its volume as "Volume".
  explicit AudioMixer(std::string name);

  const std::string& name() const { return name_; }
  const std::shared_ptr<AudioMixerGroup>& master() const { return groups_.front(); }
  // A new group under `parent` (the master when null).
  std::shared_ptr<AudioMixerGroup> AddGroup(std::string name,
                                            std::shared_ptr<AudioMixerGroup> parent = nullptr);
  std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name) const;

  // Exposes the volume of `group` under `parameter` (replacing an earlier exposure of that name).
  void ExposeVolume(std::string parameter, std::shared_ptr<AudioMixerGroup> group);
  // False when no parameter has that name.
  bool SetFloat(std::string_view parameter, float decibels);
  bool GetFloat(std::string_view parameter, float& decibels) const;

  // 10^(dB/20); MIN_DB and below give exactly 0.
  static float DecibelsToLinear(float decibels);
  static float LinearToDecibels(float linear);

 private:
  struct Exposed {
    std::string parameter;
    std::shared_ptr<AudioMixerGroup> group;
  };
  const Exposed* FindExposed(std::string_view parameter) const;

  std::string name_;
  std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
  std::vector<Exposed> exposed_;
};

}  // namespace engine
