#include "platform/input/EventSystem.h"

#include <algorithm>

#include "platform/input/PointerScript.h"
#include "platform/input/TextInput.h"
#include "platform/scene/Scene.h"

namespace engine {

namespace {

bool IsLive(const GameObject* o) {
  return o != nullptr && !o->IsDestroyed() && o->ActiveInHierarchy();
}

bool Contains(const std::vector<Ref<GameObject>>& chain, const GameObject* o) {
  return std::any_of(chain.begin(), chain.end(),
                     [o](const Ref<GameObject>& r) { return r.Get() == o; });
}

}  // namespace

// The event system must not reach for the Pointer or the PointerDevice here: they make
// the event system when they are made, and reach it through Scene::Get.
EventSystem::EventSystem(Scene& /*scene*/) {}

EventSystem::~EventSystem() = default;

void EventSystem::AddProvider(PointerHitProvider* provider) {
  if (provider == nullptr) return;
  RemoveProvider(provider);
  // After every provider of the same priority: equal ones answer in the order they came.
  const int priority = provider->Priority();
  const auto at = std::find_if(providers_.begin(), providers_.end(),
                               [&](const ProviderEntry& p) { return p.priority < priority; });
  providers_.insert(at, ProviderEntry{provider, priority});
}

void EventSystem::RemoveProvider(PointerHitProvider* provider) {
  std::erase_if(providers_, [provider](const ProviderEntry& p) { return p.provider == provider; });
}

bool EventSystem::HasProvider(const PointerHitProvider* provider) const {
  return provider != nullptr &&
         std::any_of(providers_.begin(), providers_.end(),
                     [provider](const ProviderEntry& p) { return p.provider == provider; });
}

GameObject* EventSystem::HitAt(Vec2 screenPosition) {
  return Raycast(screenPosition).object;
}

EventSystem::Hit EventSystem::Raycast(Vec2 screenPosition) {
  // A provider may add or remove providers while it collects; walk a copy (kept, so that
  // the raycast of every idle frame allocates nothing).
  providerWalk_.assign(providers_.begin(), providers_.end());
  for (const ProviderEntry& p : providerWalk_) {
    if (!HasProvider(p.provider)) continue;
    hits_.clear();
    p.provider->Collect(screenPosition, hits_);
    for (GameObject* o : hits_) {
      if (IsLive(o)) return {o, p.provider};
    }
  }
  return {};
}

GameObject* EventSystem::PressTarget(PointerId pointer) const {
  if (pointer < 0 || pointer >= kMaxPointers) return nullptr;
  return tracks_[pointer].press.target.Get();
}

GameObject* EventSystem::DragTarget(PointerId pointer) const {
  if (pointer < 0 || pointer >= kMaxPointers) return nullptr;
  return tracks_[pointer].press.drag.Get();
}

bool EventSystem::IsDragging() const {
  return std::any_of(tracks_.begin(), tracks_.end(), [](const Track& t) {
    return t.press.active && t.press.dragging && !t.press.refused;
  });
}

bool EventSystem::HeldByOther(PointerId id, const GameObject* o) const {
  if (o == nullptr) return false;
  for (PointerId p = 0; p < kMaxPointers; ++p) {
    const Press& press = tracks_[p].press;
    if (p != id && press.active && (press.target.Get() == o || press.click.Get() == o)) return true;
  }
  return false;
}

bool EventSystem::OtherDrags(PointerId id) const {
  for (PointerId p = 0; p < kMaxPointers; ++p) {
    const Press& press = tracks_[p].press;
    if (p != id && press.active && press.dragging && !press.refused) return true;
  }
  return false;
}

void EventSystem::Step(Scene& scene, float /*dt*/) {
  if (auto* script = scene.Find<PointerScript>()) script->Advance();
  Pointer& pointer = scene.Get<Pointer>();
  pointer.wentDown_ = 0;
  pointer.wentUp_ = 0;
  pointer.heldMoves_.clear();
  for (Track& t : tracks_)
    t.heard = false;

  scene.Get<PointerDevice>().TakeQueue(records_);
  for (const PointerDevice::Record& r : records_) {
    if (r.kind == PointerDevice::Record::Kind::Text || r.kind == PointerDevice::Record::Kind::Key) {
      scene.Get<TextInput>().Deliver(r);
      continue;
    }
    Handle(scene, r);
  }
  records_.clear();

  // A still pointer looks again at what lies under it: things move, appear and go away.
  for (PointerId id = 0; id < kMaxPointers; ++id) {
    Track& t = tracks_[id];
    if (t.heard || !t.present) continue;
    const Hit hit = Raycast(t.position);
    UpdateHover(t, hit, MakeEvent(t, id, t.position, {}, hit));
  }
}

PointerEvent EventSystem::MakeEvent(const Track& t, PointerId id, Vec2 position, Vec2 delta,
                                    const Hit& hit) const {
  PointerEvent e;
  e.position = position;
  e.delta = delta;
  e.pressPosition = t.press.active ? t.press.position : position;
  e.pressed = t.press.target;
  e.dragging = t.press.active && t.press.dragging && !t.press.refused;
  e.pointer = id;
  e.held = t.down;
  // The world point comes from the provider of what is under the pointer, or, once the
  // pointer has slid off it, from the provider of what took the press.
  for (PointerHitProvider* p : {hit.provider, t.press.active ? t.press.provider : nullptr}) {
    Vec3 world{};
    if (HasProvider(p) && p->ToWorld(position, world)) {
      e.worldPosition = world;
      break;
    }
  }
  return e;
}

void EventSystem::Cancel(Scene& scene, PointerId id) {
  Pointer& pointer = scene.Get<Pointer>();
  Track& t = tracks_[id];
  const std::uint32_t bit = Pointer::Bit(id);
  if (t.down) {
    t.down = false;
    pointer.held_ &= ~bit;
    pointer.wentUp_ |= bit;
    // Released where it was last seen, over nothing: no click.
    PointerEvent e = MakeEvent(t, id, t.position, {}, {});
    EndPress(t, {}, e);
  }
  if (t.present) {
    t.present = false;
    pointer.present_ &= ~bit;
    ExitAll(t, MakeEvent(t, id, t.position, {}, {}));
  }
}

void EventSystem::Handle(Scene& scene, const PointerDevice::Record& r) {
  using Kind = PointerDevice::Record::Kind;
  Pointer& pointer = scene.Get<Pointer>();

  if (r.kind == Kind::Cancel) {
    for (PointerId id = 0; id < kMaxPointers; ++id)
      Cancel(scene, id);
    return;
  }
  if (r.pointer < 0 || r.pointer >= kMaxPointers) return;
  const PointerId id = r.pointer;
  const std::uint32_t bit = Pointer::Bit(id);
  Track& t = tracks_[id];
  t.heard = true;

  if (r.kind == Kind::Leave) {
    if (!t.present) return;
    t.present = false;
    pointer.present_ &= ~bit;
    ExitAll(t, MakeEvent(t, id, t.position, {}, {}));
    return;
  }

  const Vec2 delta = t.present ? r.position - t.position : Vec2{};
  const bool moved = t.present && !(delta == Vec2{});
  if (moved && t.down) pointer.heldMoves_.push_back({t.position, r.position, id});
  t.position = r.position;
  t.present = true;
  pointer.position_ = r.position;
  pointer.present_ |= bit;

  const Hit hit = Raycast(r.position);
  PointerEvent e = MakeEvent(t, id, r.position, delta, hit);
  UpdateHover(t, hit, e);
  if (moved && t.press.active) MoveDrag(t, e);

  if (r.kind == Kind::Down && !t.down) {
    t.down = true;
    pointer.held_ |= bit;
    pointer.wentDown_ |= bit;
    e.held = true;
    BeginPress(scene, t, hit, e);
  } else if (r.kind == Kind::Up && t.down) {
    t.down = false;
    pointer.held_ &= ~bit;
    pointer.wentUp_ |= bit;
    e.held = false;
    EndPress(t, hit, e);
  }
}

void EventSystem::UpdateHover(Track& t, const Hit& hit, const PointerEvent& e) {
  std::vector<Ref<GameObject>>& hovered = t.hovered;
  // What was hovered and has since gone or been switched off drops out without a word.
  std::erase_if(hovered, [](const Ref<GameObject>& r) { return !IsLive(r.Get()); });

  // The pointer resting on the same object, frame after frame, changes nothing.
  bool unchanged = true;
  std::size_t depth = 0;
  for (GameObject* o = hit.object; o != nullptr && unchanged; o = o->Parent(), ++depth)
    unchanged = depth < hovered.size() && hovered[depth].Get() == o;
  if (unchanged && depth == hovered.size()) return;

  std::vector<Ref<GameObject>> next;
  for (GameObject* o = hit.object; o != nullptr; o = o->Parent())
    next.emplace_back(o);

  std::vector<Ref<GameObject>> left;
  for (const Ref<GameObject>& r : hovered) {
    if (!Contains(next, r.Get())) left.push_back(r);
  }
  std::vector<Ref<GameObject>> entered;
  for (const Ref<GameObject>& r : next) {
    if (!Contains(hovered, r.Get())) entered.push_back(r);
  }
  hovered = std::move(next);

  for (const Ref<GameObject>& r : left)
    Send<IPointerExitHandler>(r.Get(), e, &IPointerExitHandler::OnPointerExit);
  for (const Ref<GameObject>& r : entered)
    Send<IPointerEnterHandler>(r.Get(), e, &IPointerEnterHandler::OnPointerEnter);
}

void EventSystem::ExitAll(Track& t, const PointerEvent& e) {
  std::vector<Ref<GameObject>> left;
  left.swap(t.hovered);
  for (const Ref<GameObject>& r : left)
    Send<IPointerExitHandler>(r.Get(), e, &IPointerExitHandler::OnPointerExit);
}

void EventSystem::MoveDrag(Track& t, PointerEvent& e) {
  Press& press = t.press;
  if (press.refused) return;
  GameObject* drag = press.drag.Get();
  if (!press.dragging) {
    if ((e.position - press.position).Length() <= kDragThreshold || !IsLive(drag)) return;
    press.dragging = true;
    if (OtherDrags(e.pointer)) {
      // Another finger drags already: this one's gesture ends here, quietly.
      press.refused = true;
      return;
    }
    e.dragging = true;
    Send<IBeginDragHandler>(drag, e, &IBeginDragHandler::OnBeginDrag);
    // The begin handler may have destroyed or switched off the dragged object, or the
    // gesture may have ended.
    if (!t.press.active) return;
    drag = t.press.drag.Get();
  }
  Send<IDragHandler>(drag, e, &IDragHandler::OnDrag);
}

void EventSystem::BeginPress(Scene& scene, Track& t, const Hit& hit, PointerEvent& e) {
  if (auto* text = scene.Find<TextInput>()) text->PressedOn(hit.object);

  t.press = Press{};
  t.press.active = true;
  t.press.position = e.position;
  t.press.provider = hit.provider;
  if (hit.object != nullptr) {
    GameObject* target = FindHandlerUp<IPointerDownHandler>(hit.object);
    if (target == nullptr) target = FindHandlerUp<IPointerClickHandler>(hit.object);
    if (target == nullptr) target = FindHandlerUp<IPointerUpHandler>(hit.object);
    GameObject* click = FindHandlerUp<IPointerClickHandler>(hit.object);
    // One press per object: what another finger holds pressed is not pressed again, and
    // such a press takes nothing at all.
    if (!HeldByOther(e.pointer, target) && !HeldByOther(e.pointer, click)) {
      t.press.target = target;
      t.press.click = click;
      t.press.drag = FindHandlerUp<IDragHandler>(hit.object);
    }
  }
  e.pressPosition = t.press.position;
  e.pressed = t.press.target;
  e.dragging = false;
  Send<IPointerDownHandler>(t.press.target.Get(), e, &IPointerDownHandler::OnPointerDown);
}

void EventSystem::EndPress(Track& t, const Hit& hit, PointerEvent& e) {
  // The gesture ends here whatever its handlers do, even if one of them presses again.
  const Press press = t.press;
  t.press = Press{};

  Send<IPointerUpHandler>(press.target.Get(), e, &IPointerUpHandler::OnPointerUp);
  if (press.refused) return;
  if (press.dragging) {
    Send<IEndDragHandler>(press.drag.Get(), e, &IEndDragHandler::OnEndDrag);
    return;
  }
  GameObject* click = press.click.Get();
  if (!IsLive(click) || hit.object == nullptr) return;
  if (hit.object == click || hit.object->IsChildOf(click))
    Send<IPointerClickHandler>(click, e, &IPointerClickHandler::OnPointerClick);
}

}  // namespace engine
