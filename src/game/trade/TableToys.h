#pragma once

#include <string>
#include <vector>

#include "game/trade/InstatiatedSprite.h"
#include "platform/scene/GameObject.h"

namespace toyswap {

// The item identifiers of the table toys under a holder, in child order.
inline std::vector<std::string> TableToyIds(engine::GameObject* holder) {
  std::vector<std::string> ids;
  if (!holder) return ids;
  ids.reserve(holder->ChildCount());
  for (engine::GameObject* child : holder->Children()) {
    if (auto* toy = child->GetComponent<InstatiatedSprite>()) ids.push_back(toy->ItemID());
  }
  return ids;
}

}  // namespace toyswap
