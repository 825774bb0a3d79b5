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

void EventSystem::Step(Scene& scene, float /*dt*/) {
  if (auto* script = scene.Find<PointerScript>()) script->Advance();
  Pointer& pointer = scene.Get<Pointer>();
  pointer.wentDown_ = false;
  pointer.wentUp_ = false;
  pointer.heldMoves_.clear();

  scene.Get<PointerDevice>().TakeQueue(records_);
  bool pointerEvents = false;
  for (const PointerDevice::Record& r : records_) {
    if (r.kind == PointerDevice::Record::Kind::Text || r.kind == PointerDevice::Record::Kind::Key) {
      scene.Get<TextInput>().Deliver(r);
      continue;
    }
    pointerEvents = true;
    Handle(scene, r);
  }
  records_.clear();

  if (!pointerEvents && pointer.present_) {
    const Hit hit = Raycast(pointer.position_);
    UpdateHover(hit, MakeEvent(pointer.position_, {}, hit));
  }
}

PointerEvent EventSystem::MakeEvent(Vec2 position, Vec2 delta, const Hit& hit) const {
  PointerEvent e;
  e.position = position;
  e.delta = delta;
  e.pressPosition = press_.active ? press_.position : position;
  e.pressed = press_.target;
  e.dragging = press_.active && press_.dragging;
  // The world point comes from the provider of what is under the pointer, or, once the
  // pointer has slid off it, from the provider of what took the press.
  for (PointerHitProvider* p : {hit.provider, press_.active ? press_.provider : nullptr}) {
    Vec3 world{};
    if (HasProvider(p) && p->ToWorld(position, world)) {
      e.worldPosition = world;
      break;
    }
  }
  return e;
}

void EventSystem::Handle(Scene& scene, const PointerDevice::Record& r) {
  using Kind = PointerDevice::Record::Kind;
  Pointer& pointer = scene.Get<Pointer>();

  if (r.kind == Kind::Leave) {
    if (!pointer.present_) return;
    pointer.present_ = false;
    ExitAll(MakeEvent(pointer.position_, {}, {}));
    return;
  }

  if (r.kind == Kind::Cancel) {
    if (pointer.down_) {
      pointer.down_ = false;
      pointer.wentUp_ = true;
      // Released where it was last seen, over nothing: no click.
      PointerEvent e = MakeEvent(pointer.position_, {}, {});
      EndPress({}, e);
    }
    if (pointer.present_) {
      pointer.present_ = false;
      ExitAll(MakeEvent(pointer.position_, {}, {}));
    }
    return;
  }

  const Vec2 delta = pointer.present_ ? r.position - pointer.position_ : Vec2{};
  const bool moved = pointer.present_ && !(delta == Vec2{});
  if (moved && pointer.down_) pointer.heldMoves_.push_back({pointer.position_, r.position});
  pointer.position_ = r.position;
  pointer.present_ = true;

  const Hit hit = Raycast(r.position);
  PointerEvent e = MakeEvent(r.position, delta, hit);
  UpdateHover(hit, e);
  if (moved && press_.active) MoveDrag(e);

  if (r.kind == Kind::Down && !pointer.down_) {
    pointer.down_ = true;
    pointer.wentDown_ = true;
    BeginPress(scene, hit, e);
  } else if (r.kind == Kind::Up && pointer.down_) {
    pointer.down_ = false;
    pointer.wentUp_ = true;
    EndPress(hit, e);
  }
}

void EventSystem::UpdateHover(const Hit& hit, const PointerEvent& e) {
  // What was hovered and has since gone or been switched off drops out without a word.
  std::erase_if(hovered_, [](const Ref<GameObject>& r) { return !IsLive(r.Get()); });

  // The pointer resting on the same object, frame after frame, changes nothing.
  bool unchanged = true;
  std::size_t depth = 0;
  for (GameObject* o = hit.object; o != nullptr && unchanged; o = o->Parent(), ++depth)
    unchanged = depth < hovered_.size() && hovered_[depth].Get() == o;
  if (unchanged && depth == hovered_.size()) return;

  std::vector<Ref<GameObject>> next;
  for (GameObject* o = hit.object; o != nullptr; o = o->Parent())
    next.emplace_back(o);

  std::vector<Ref<GameObject>> left;
  for (const Ref<GameObject>& r : hovered_) {
    if (!Contains(next, r.Get())) left.push_back(r);
  }
  std::vector<Ref<GameObject>> entered;
  for (const Ref<GameObject>& r : next) {
    if (!Contains(hovered_, r.Get())) entered.push_back(r);
  }
  hovered_ = std::move(next);

  for (const Ref<GameObject>& r : left)
    Send<IPointerExitHandler>(r.Get(), e, &IPointerExitHandler::OnPointerExit);
  for (const Ref<GameObject>& r : entered)
    Send<IPointerEnterHandler>(r.Get(), e, &IPointerEnterHandler::OnPointerEnter);
}

void EventSystem::ExitAll(const PointerEvent& e) {
  std::vector<Ref<GameObject>> left;
  left.swap(hovered_);
  for (const Ref<GameObject>& r : left)
    Send<IPointerExitHandler>(r.Get(), e, &IPointerExitHandler::OnPointerExit);
}

void EventSystem::MoveDrag(PointerEvent& e) {
  GameObject* drag = press_.drag.Get();
  if (!press_.dragging) {
    if ((e.position - press_.position).Length() <= kDragThreshold || !IsLive(drag)) return;
    press_.dragging = true;
    e.dragging = true;
    Send<IBeginDragHandler>(drag, e, &IBeginDragHandler::OnBeginDrag);
    // The begin handler may have destroyed or switched off the dragged object.
    drag = press_.drag.Get();
  }
  Send<IDragHandler>(drag, e, &IDragHandler::OnDrag);
}

void EventSystem::BeginPress(Scene& scene, const Hit& hit, PointerEvent& e) {
  if (auto* text = scene.Find<TextInput>()) text->PressedOn(hit.object);

  press_ = Press{};
  press_.active = true;
  press_.position = e.position;
  press_.provider = hit.provider;
  if (hit.object != nullptr) {
    GameObject* target = FindHandlerUp<IPointerDownHandler>(hit.object);
    if (target == nullptr) target = FindHandlerUp<IPointerClickHandler>(hit.object);
    if (target == nullptr) target = FindHandlerUp<IPointerUpHandler>(hit.object);
    press_.target = target;
    press_.click = FindHandlerUp<IPointerClickHandler>(hit.object);
    press_.drag = FindHandlerUp<IDragHandler>(hit.object);
  }
  e.pressPosition = press_.position;
  e.pressed = press_.target;
  e.dragging = false;
  Send<IPointerDownHandler>(press_.target.Get(), e, &IPointerDownHandler::OnPointerDown);
}

void EventSystem::EndPress(const Hit& hit, PointerEvent& e) {
  // The gesture ends here whatever its handlers do, even if one of them presses again.
  const Press press = press_;
  press_ = Press{};

  Send<IPointerUpHandler>(press.target.Get(), e, &IPointerUpHandler::OnPointerUp);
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
