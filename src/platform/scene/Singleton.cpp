/*
 * Keeps one shared list of slots, joined on construction and left on destruction, so that a single
 * call empties them all.
 */
#include "platform/scene/Singleton.h"

#include <algorithm>
#include <vector>

namespace engine::detail {
namespace {

// Built on first use, so a slot that is itself a static object can register during static
// initialisation.
std::vector<SingletonSlotBase*>& Slots() {
  static std::vector<SingletonSlotBase*> slots;
  return slots;
}

}  // namespace

SingletonSlotBase::SingletonSlotBase() {
  Slots().push_back(this);
}

SingletonSlotBase::~SingletonSlotBase() {
  std::erase(Slots(), this);
}

void ClearAllSingletonSlots() {
  for (SingletonSlotBase* s : Slots())
    s->Clear();
}

}  // namespace engine::detail
