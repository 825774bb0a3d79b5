/*
 * Gives the event tests something to hit and something that listens. FakeHits answers which
 * objects lie under a point, and the probe components sit on those objects and write a line for
 * each event they receive. Probes that are given the same journal write into one list, so a test
 * can compare the order of events across several objects with a single equality check. The journal
 * is held by address and must outlive the probes.
 */
#pragma once

// Small handler components and a fake hit provider for the event system's tests.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/EventSystem.h"
#include "platform/input/PointerEvents.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace input_test {

using Journal = std::vector<std::string>;

// Screen rectangles that stand for UI hit areas; the one added last is on top.
class FakeHits final : public engine::PointerHitProvider {
 public:
  explicit FakeHits(int priority = engine::kUiHitPriority) : priority_(priority) {}
  struct Area {
    // Held as a Ref and not as a raw pointer, so Collect can find out that the object is gone
    // before using it.
    engine::Ref<engine::GameObject> object;
    engine::Vec2 min;
    engine::Vec2 max;
  };
  void Add(engine::GameObject* object, engine::Vec2 min, engine::Vec2 max) {
    areas_.push_back({object, min, max});
  }
  int Priority() const override { return priority_; }
  void Collect(engine::Vec2 p, std::vector<engine::GameObject*>& hits) override {
    // Goes backwards so that the area added last comes first in the hits, which is what puts it on
    // top.
    for (auto it = areas_.rbegin(); it != areas_.rend(); ++it) {
      engine::GameObject* o = it->object.Get();
      if (o == nullptr) continue;
      // All four edges belong to the area. Two areas that meet at x = 200 are both hit there, and
      // the later one comes first.
      if (p.x >= it->min.x && p.x <= it->max.x && p.y >= it->min.y && p.y <= it->max.y)
        hits.push_back(o);
    }
  }

 private:
  int priority_;
  std::vector<Area> areas_;
};

// Writes "<tag>:<event>" for every event it hears.
class Noter : public engine::Component {
 public:
  Noter(Journal& journal, std::string tag) : journal_(&journal), tag_(std::move(tag)) {}

 protected:
  // Tag "a" and event "enter" become "a:enter", the form the expected journals are written in.
  void Note(const char* what) { journal_->push_back(tag_ + ":" + what); }
  Journal* journal_;
  std::string tag_;
};

// A button: down, up and click.
class TapProbe : public Noter,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler {
 public:
  using Noter::Noter;
  // Optional hook that runs after the note, so "down" is in the journal even when the hook
  // destroys the object.
  std::function<void()> onDown;
  void OnPointerDown(const engine::PointerEvent&) override {
    Note("down");
    if (onDown) onDown();
  }
  void OnPointerUp(const engine::PointerEvent&) override { Note("up"); }
  void OnPointerClick(const engine::PointerEvent&) override { Note("click"); }
};

class DownOnly : public Noter, public engine::IPointerDownHandler {
 public:
  using Noter::Noter;
  void OnPointerDown(const engine::PointerEvent&) override { Note("down"); }
};

class ClickOnly : public Noter, public engine::IPointerClickHandler {
 public:
  using Noter::Noter;
  void OnPointerClick(const engine::PointerEvent&) override { Note("click"); }
};

// Enter and exit; it also keeps whether the pointer was held at each enter.
class HoverProbe : public Noter,
                   public engine::IPointerEnterHandler,
                   public engine::IPointerExitHandler {
 public:
  using Noter::Noter;
  std::vector<bool> heldAtEnter;
  void OnPointerEnter(const engine::PointerEvent&) override {
    Note("enter");
    // Reads the live pointer during the event, so the entry shows the state at that moment and not
    // at the end of the frame.
    heldAtEnter.push_back(GetScene().Get<engine::Pointer>().IsDown());
  }
  void OnPointerExit(const engine::PointerEvent&) override { Note("exit"); }
};

// A drag handler that notes each event with its movement: "tag:drag(11,0)".
class DragProbe : public Noter,
                  public engine::IBeginDragHandler,
                  public engine::IDragHandler,
                  public engine::IEndDragHandler {
 public:
  using Noter::Noter;
  // Whole copies of the events, for checks on fields that the journal line leaves out, such as the
  // press position.
  std::vector<engine::PointerEvent> events;
  void OnBeginDrag(const engine::PointerEvent& e) override { Log("begin", e); }
  void OnDrag(const engine::PointerEvent& e) override { Log("drag", e); }
  void OnEndDrag(const engine::PointerEvent& e) override { Log("end", e); }

 private:
  void Log(const char* what, const engine::PointerEvent& e) {
    events.push_back(e);
    // The casts cut fractions towards zero, so a movement of 0.9 reads as 0. The temporary string
    // lives until Note returns, and Note has copied the text by then.
    Note((std::string(what) + "(" + std::to_string(static_cast<int>(e.delta.x)) + "," +
          std::to_string(static_cast<int>(e.delta.y)) + ")")
             .c_str());
  }
};

}  // namespace input_test
