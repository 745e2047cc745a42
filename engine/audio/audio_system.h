#pragma once
// The audio service: advances every audio source once per frame, at the end
// of the frame, by the unscaled frame time (sounds keep their pace when the
// game's time scale changes), and feeds the mixed sound to the output device.
//
// Output: with openDevice, the service opens the default SDL audio device
// (48 kHz stereo float); without it (headless runs, tests) no device is
// opened at all. When opening fails (no sound card, no driver) it logs once
// and stays silent: ALSA's own error lines are switched off before SDL starts
// it, so the game's line is the only one. Sources are timed the same either
// way. The mix is queued a frame at a time and at most kMaxQueuedSeconds
// ahead; when frames come faster than real time the surplus is dropped rather
// than delayed.
#include <cstdint>
#include <vector>

#include "engine/app/service.h"

namespace eng {

class Engine;
class AudioSource;

class AudioSystem : public EngineService {
 public:
  static constexpr int kOutputRate = 48000;
  static constexpr float kMaxQueuedSeconds = 0.15f;

  AudioSystem(Engine& engine, bool openDevice);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  const char* serviceName() const override { return "audio"; }
  void endFrame() override;

  bool deviceOpen() const { return device_ != 0; }

 private:
  void mix(const std::vector<AudioSource*>& sources, int frames);

  Engine& engine_;
  std::uint32_t device_ = 0;
  double frameCarry_ = 0;
  std::vector<float> buffer_;
  std::vector<AudioSource*> playing_;  // this frame's playing sources, reused
};

}  // namespace eng
