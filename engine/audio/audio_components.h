#pragma once
// Registers the audio component types under their data-file names:
// "AudioSource", "AudioListener".
namespace eng {
class ComponentRegistry;
void registerAudioComponents(ComponentRegistry& registry);
}  // namespace eng
