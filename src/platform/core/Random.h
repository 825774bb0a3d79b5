#pragma once

#include <cstdint>

namespace engine {

// The one source of random numbers. Every draw in the game goes through the scene's
// source, so one seed replays a whole run. The generator and the ways numbers are drawn
// from it are our own (not the standard library's distributions), so a seed gives the
// same numbers with every compiler and on every platform.
class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }

  void Seed(std::uint64_t seed);
  std::uint64_t SeedValue() const { return seed_; }

  // An integer in the half-open range [min, max); an empty range (max <= min) gives min.
  int Range(int min, int max);
  // A float in the closed range [min, max] (both ends can be drawn).
  float Range(float min, float max);
  // 64 raw random bits.
  std::uint64_t Next();

 private:
  std::uint64_t seed_ = 1;
  std::uint64_t state_[4] = {};
};

}  // namespace engine
