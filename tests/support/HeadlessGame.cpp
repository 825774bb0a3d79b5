/*
 * Advances an owned scene by fixed frames, counted or timed.
 */
#include "support/HeadlessGame.h"

#include <cmath>

namespace testing_support {

HeadlessGame::HeadlessGame(std::uint64_t seed) : scene_(std::make_unique<engine::Scene>(seed)) {}

HeadlessGame::~HeadlessGame() = default;

void HeadlessGame::Frames(int n) {
  for (int i = 0; i < n; ++i)
    scene_->Step(kFrame);
}

void HeadlessGame::Wait(double seconds) {
  // The 1e-9 slack keeps a tiny rounding shortfall from costing an extra frame.
  const double end = scene_->Time() + seconds - 1e-9;
  while (scene_->Time() < end)
    scene_->Step(kFrame);
}

}  // namespace testing_support
