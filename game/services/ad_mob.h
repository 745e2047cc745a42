#pragma once
// AdMob: the advertisement network's slot. This build shows no network
// advertisements: every request does nothing.
#include "engine/scene/component.h"

namespace game {

class AdMob : public eng::Behaviour {
 public:
  void RequestInterstitial() {}
  void ShowInterstitial() {}
  void RequestRewardBasedVideo() {}
  void pushAds(int /*mode*/) {}
};

}  // namespace game
