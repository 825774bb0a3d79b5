/*
 * Keeps a constant table that pairs each setting's name with its kind and, for some, number bounds
 * or a list of choices, and lends it out as a read-only view.
 */
#include "game/GameSettings.h"

#include <limits>

namespace toyswap {
namespace {

using engine::SettingKey;
using engine::SettingKind;

// As an upper bound it leaves a number open above: no double compares greater than infinity.
constexpr double kNoLimit = std::numeric_limits<double>::infinity();

// The values live in content/settings.json and in overrides, never here.
constexpr SettingKey kGameSettings[] = {
    {"profile.key", SettingKind::Text},
    {"ads.unitId", SettingKind::Text},
    {"terms.address", SettingKind::Text},
    {"store.ratingLink", SettingKind::Text},
    {"ads.initDelay", SettingKind::Number, 0.0, kNoLimit},
    {"ads.loadDelay", SettingKind::Number, 0.0, kNoLimit},
    {"ads.fill", SettingKind::Choice, 0, 0, "always|never|rate"},
    {"ads.fillRate", SettingKind::Number, 0.0, 1.0},
    {"ads.length", SettingKind::Number, 0.0, kNoLimit},
    {"ads.rewardThread", SettingKind::Choice, 0, 0, "worker|main"},
    {"ads.rewardType", SettingKind::Text},
    {"ads.rewardAmount", SettingKind::Whole, 0.0, kNoLimit},
    {"analytics.dependencyStatus", SettingKind::Choice, 0, 0,
     "available|missing|outdated|disabled|error"},
};

}  // namespace

// The span owns nothing; it points at an array with static storage, so callers may keep it.
std::span<const engine::SettingKey> GameSettingKeys() {
  // The span takes its length from the array type, so an added row needs no count changed.
  return kGameSettings;
}

}  // namespace toyswap
