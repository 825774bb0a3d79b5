#pragma once

#include <span>
#include <string>

namespace engine {

// Writes mono samples as a 16-bit PCM WAV file (samples beyond [-1, 1] are clipped), for
// listening to what the mixer played. False, with the reason in `error`, when it cannot.
bool WriteWav(const std::string& path, std::span<const float> samples, int sampleRate,
              std::string* error = nullptr);

// Turns a file of raw native-endian 32-bit float mono samples (what the SDL audio device's
// "disk" driver writes when the game's mixer feeds it: SDL_AUDIODRIVER=disk
// SDL_DISKAUDIOFILE=out.raw) into a WAV file.
bool RawFloatToWav(const std::string& rawPath, const std::string& wavPath, int sampleRate,
                   std::string* error = nullptr);

}  // namespace engine
