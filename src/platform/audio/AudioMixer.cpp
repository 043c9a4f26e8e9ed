/*
 * Turns mixer levels in decibels into the linear gain that a source multiplies into its volume. A
 * parameter name leads through the exposed list to a group, which stores its own level clamped.
 * The linear factor is worked out at each query by walking up the parents, so a change to a parent
 * reaches its children without any notification. The constructor adds the master group first, and
 * master() relies on it staying at the front.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioMixerGroup::AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent)
    : name_(std::move(name)), parent_(std::move(parent)) {}

void AudioMixerGroup::SetVolumeDb(float db) {
  if (std::isnan(db)) db = AudioMixer::MIN_DB;  // an undefined gain is safest as silence
  volumeDb_ = std::clamp(db, AudioMixer::MIN_DB, AudioMixer::MAX_DB);
}

float AudioMixerGroup::LinearVolume() const {
  float gain = 1.0f;
  // Multiplying the factors equals adding the decibels: a group at -20 dB under a master at -20 dB
  // gives 0.1 * 0.1 = 0.01. One group at MIN_DB contributes exactly 0 and silences everything
  // below it.
  for (const AudioMixerGroup* g = this; g; g = g->parent_.get())
    gain *= AudioMixer::DecibelsToLinear(g->volumeDb_);
  return gain;
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
  groups_.push_back(std::make_shared<AudioMixerGroup>("Master", nullptr));
  ExposeVolume("Volume", groups_.front());
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string name,
                                                      std::shared_ptr<AudioMixerGroup> parent) {
  auto group = std::make_shared<AudioMixerGroup>(std::move(name), parent ? parent : master());
  groups_.push_back(group);
  return group;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) const {
  // Names are not checked for uniqueness, so among duplicates the group added first is found.
  for (const auto& g : groups_)
    if (g->name() == name) return g;
  return nullptr;
}

void AudioMixer::ExposeVolume(std::string parameter, std::shared_ptr<AudioMixerGroup> group) {
  // Keeping null groups out lets SetFloat and GetFloat use the group of an entry without testing
  // it.
  if (!group) return;
  for (Exposed& e : exposed_)
    if (e.parameter == parameter) {
      e.group = std::move(group);
      return;
    }
  exposed_.push_back({std::move(parameter), std::move(group)});
}

const AudioMixer::Exposed* AudioMixer::FindExposed(std::string_view parameter) const {
  for (const Exposed& e : exposed_)
    if (e.parameter == parameter) return &e;
  return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
  const Exposed* e = FindExposed(parameter);
  if (!e) return false;
  e->group->SetVolumeDb(decibels);
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
  const Exposed* e = FindExposed(parameter);
  if (!e) return false;
  decibels = e->group->volumeDb();
  return true;
}

float AudioMixer::DecibelsToLinear(float decibels) {
  if (!(decibels > MIN_DB)) return 0.0f;  // also NaN
  return std::pow(10.0f, std::min(decibels, MAX_DB) / 20.0f);
}

float AudioMixer::LinearToDecibels(float linear) {
  // Zero, negative and NaN inputs fail this test and never reach log10. An input of 0.5 gives
  // about -6.02 dB.
  if (!(linear > 0.0f)) return MIN_DB;
  return std::clamp(20.0f * std::log10(linear), MIN_DB, MAX_DB);
}

}  // namespace engine
