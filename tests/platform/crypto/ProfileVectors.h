#pragma once
// A first run's saved profile under the shipped key: the JSON and the stored text the game
// writes for it, which every implementation of the cipher must reproduce.

#include <string>
#include <string_view>

#include "platform/crypto/Crypto.h"

namespace engine::crypto::test_vectors {

constexpr std::string_view kProfileKey = "mockquiltbarnfog";
constexpr std::string_view kProfileJson = R"({"Coins":200,"TradableItems":[],"FinisedGame":false})";
constexpr std::string_view kProfileStored =
    "pgQuQhcHbBBHjmtqaJJyAu+SZr2UfyP+ghQtrZl/sQ3zobnQHGW3GUcC1RQXayCJH62j0dWMMsgB+uqsNZdFPQ==";

inline std::string AsText(const Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace engine::crypto::test_vectors
