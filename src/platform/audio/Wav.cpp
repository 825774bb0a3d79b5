/*
 * Builds a whole WAV file in memory, a 44-byte header followed by 16-bit samples, and writes it in
 * one go. RawFloatToWav loads raw floats and hands them to WriteWav, so both report failure the
 * same way: false, plus a reason if the caller passed a string.
 */
#include "platform/audio/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/FileText.h"

namespace engine {
namespace {

// Shifting makes the byte order independent of the machine: 44100 (0xAC44) in 4 bytes becomes 44
// AC 00 00.
void PutLittle(std::vector<char>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

bool Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

}  // namespace

bool WriteWav(const std::string& path, std::span<const float> samples, int sampleRate,
              std::string* error) {
  if (sampleRate <= 0) return Fail(error, "the sample rate must be positive");
  const std::uint64_t dataBytes = static_cast<std::uint64_t>(samples.size()) * 2u;
  // The RIFF size field has 32 bits and counts the data plus the 36 header bytes that follow it.
  if (dataBytes > 0xffffffffu - 36u) return Fail(error, "too long for one WAV file");
  std::vector<char> bytes;
  bytes.reserve(44 + dataBytes);
  const auto tag = [&](const char* four) { bytes.insert(bytes.end(), four, four + 4); };
  tag("RIFF");
  PutLittle(bytes, static_cast<std::uint32_t>(36 + dataBytes), 4);
  tag("WAVE");
  tag("fmt ");
  PutLittle(bytes, 16, 4);  // the size of a PCM format block
  PutLittle(bytes, 1, 2);   // PCM
  PutLittle(bytes, 1, 2);   // mono
  PutLittle(bytes, static_cast<std::uint32_t>(sampleRate), 4);
  PutLittle(bytes, static_cast<std::uint32_t>(sampleRate) * 2u, 4);  // bytes per second
  PutLittle(bytes, 2, 2);                                            // bytes per frame
  PutLittle(bytes, 16, 2);                                           // bits per sample
  tag("data");
  PutLittle(bytes, static_cast<std::uint32_t>(dataBytes), 4);
  for (float s : samples) {
    // NaN is caught first, because clamp would let it through to lround.
    const float clipped = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
    // Scaling by 32767 keeps both ends in range: 1 becomes 32767 and -1 becomes -32767.
    const auto value = static_cast<std::int16_t>(std::lround(clipped * 32767.0f));
    PutLittle(bytes, static_cast<std::uint16_t>(value), 2);
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return Fail(error, "cannot create " + path);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the check after it also sees a late write failure.
  out.close();
  if (!out) return Fail(error, "cannot write " + path);
  return true;
}

bool RawFloatToWav(const std::string& rawPath, const std::string& wavPath, int sampleRate,
                   std::string* error) {
  const std::optional<std::string> raw = ReadFileText(rawPath);
  if (!raw) return Fail(error, "cannot read " + rawPath);
  // Rounds down, so bytes of an incomplete last sample are dropped: 10 bytes give 2 samples.
  std::vector<float> samples(raw->size() / sizeof(float));
  if (!samples.empty()) std::memcpy(samples.data(), raw->data(), samples.size() * sizeof(float));
  return WriteWav(wavPath, samples, sampleRate, error);
}

}  // namespace engine
