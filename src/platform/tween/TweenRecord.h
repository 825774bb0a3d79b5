#pragma once

// The tween engine's own records. Private to src/platform/tween: nothing outside includes it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <variant>
#include <vector>

#include "platform/core/Action.h"
#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenEngine.h"

namespace engine::detail {

// What a tween reads and writes.
enum class TweenAccess : std::uint8_t {
  None,  // a sequence
  Position,
  LocalPosition,
  LocalScale,
  LocalEuler,
  Float,
  Vec2,
  ColorAlpha,
};

// How the value moves between its start and its end.
enum class TweenShape : std::uint8_t { Sequence, Lerp, RotateShortWay, Punch, Jump };

enum TweenFlag : std::uint8_t {
  kAlive = 1,        // playing; the handle resolves
  kStarted = 2,      // start values read (a sequence: items sorted, layout fixed)
  kDone = 4,         // reached its end in the current pass
  kPlaced = 8,       // belongs to a sequence, which drives it
  kSnap = 16,        // round written components
  kCompleting = 32,  // inside Kill(true)
  kFresh = 64,       // a sequence pass whose time 0 has not been taken in yet
  kFreed = 128,      // back in the pool
};

struct SequenceItem {
  double start = 0.0;
  double span = 0.0;        // duration * loops of the child; 0 for a callback
  std::int32_t child = -1;  // record index, or -1 for a callback
  std::uint32_t order = 0;  // insertion order, breaks ties of start
  Action callback;
};

struct FloatAccess {
  FloatGetter get;
  FloatSetter set;
};
struct Vec2Access {
  Vec2Getter get;
  Vec2Setter set;
};
struct ColorAccess {
  ColorGetter get;
  ColorSetter set;
};
using Accessors = std::variant<std::monostate, FloatAccess, Vec2Access, ColorAccess>;

// One tween or sequence. The first cache line holds what an update of a running tween
// reads; sequences, callables and the shape parameters follow.
struct alignas(64) TweenRecord {
  std::uint32_t generation = 1;
  std::uint8_t flags = 0;
  TweenAccess access = TweenAccess::None;
  TweenShape shape = TweenShape::Lerp;
  Ease ease = Ease::OutQuad;
  LoopType loopType = LoopType::Restart;
  TweenAxis axis = TweenAxis::All;
  std::int32_t loops = 1;  // -1: forever
  float duration = 0.0f;   // one loop; a sequence keeps its cycle in `span`
  std::uint64_t target = 0;
  // A tween's own clock over all its loops; a sequence's time within its current cycle.
  double time = 0.0;
  Vec3 from{};  // captured at start (axis tweens use x)
  Vec3 to{};    // the end; a punch's vector

  double delayLeft = 0.0;
  float amount = 0.0f;     // punch elasticity, jump power
  std::int32_t count = 0;  // punch segments, jump hops
  // Sequences.
  double span = 0.0;       // D, one cycle
  double lastStart = 0.0;  // start of the item added last, for Join
  std::int64_t cycle = 0;
  std::vector<SequenceItem> items;

  Action onComplete;
  Accessors accessors;
};

inline float AxisValue(Vec3 v, TweenAxis axis) {
  switch (axis) {
    case TweenAxis::Y:
      return v.y;
    case TweenAxis::Z:
      return v.z;
    default:
      return v.x;
  }
}

inline void SetAxisValue(Vec3& v, TweenAxis axis, float value) {
  switch (axis) {
    case TweenAxis::Y:
      v.y = value;
      break;
    case TweenAxis::Z:
      v.z = value;
      break;
    default:
      v.x = value;
      break;
  }
}

inline float EaseOf(Ease ease, float u) {
  if (ease == Ease::OutQuad) {
    u = std::clamp(u, 0.0f, 1.0f);
    return u * (2.0f - u);
  }
  if (ease == Ease::Linear) return std::clamp(u, 0.0f, 1.0f);
  return EvaluateEase(ease, u);
}

// Progress through the current loop at time t (0 to 1, yoyo loops already turned round).
// A tween of no length is at its end, or at its start when a backward pass reaches it.
inline float LoopProgress(const TweenRecord& r, double t, bool backward) {
  const double d = r.duration;
  if (!(d > 0.0)) return backward ? 0.0f : 1.0f;
  if (r.loops == 1) return static_cast<float>(std::clamp(t / d, 0.0, 1.0));
  double k = std::floor(t / d);
  double local;
  if (k < 0.0) {
    k = 0.0;
    local = 0.0;
  } else if (r.loops > 0 && k >= r.loops) {
    k = r.loops - 1;
    local = d;
  } else {
    local = t - k * d;
  }
  double u = std::clamp(local / d, 0.0, 1.0);
  if (r.loopType == LoopType::Yoyo && std::fmod(k, 2.0) == 1.0) u = 1.0 - u;
  return static_cast<float>(u);
}

// The punch's offset i of N (see TweenEngine.h).
inline Vec3 PunchOffset(Vec3 punch, float length, int i, int n, float elasticity) {
  if (i == 0) return punch;
  if (i >= n - 1 || length <= 0.0f) return {};
  const float dec = length / static_cast<float>(n);
  const float s = length - dec * static_cast<float>(i);
  const Vec3 dir = punch / length;
  return (i % 2 == 1) ? -(dir * (s * elasticity)) : dir * s;
}

inline Vec3 PunchValue(const TweenRecord& r, float u) {
  const int n = r.count;
  const double total = r.duration;
  const double tau = static_cast<double>(u) * total;
  const double denom = static_cast<double>(n) * (n + 1);
  int i = 0;
  while (i < n - 1 && tau > total * (i + 1) * (i + 2) / denom)
    ++i;
  const double segStart = total * i * (i + 1) / denom;
  const double segLength = 2.0 * total * (i + 1) / denom;
  const float q = segLength > 0.0
                      ? static_cast<float>(std::clamp((tau - segStart) / segLength, 0.0, 1.0))
                      : 1.0f;
  const float length = r.to.Length();
  const Vec3 a = i == 0 ? Vec3{} : PunchOffset(r.to, length, i - 1, n, r.amount);
  const Vec3 b = PunchOffset(r.to, length, i, n, r.amount);
  return r.from + a + (b - a) * (q * (2.0f - q));
}

inline Vec3 JumpValue(const TweenRecord& r, float u) {
  const float p = std::clamp(EaseOf(r.ease, u), 0.0f, 1.0f);  // w / D
  if (p >= 1.0f) return r.to;
  const float hops = 2.0f * static_cast<float>(r.count);
  const float phase = p * hops;  // w / h
  const float k = std::floor(phase);
  float q = phase - k;
  if (std::fmod(k, 2.0f) == 1.0f) q = 1.0f - q;
  const float arc = k >= hops ? 0.0f : r.amount * q * (2.0f - q);
  return {r.from.x + (r.to.x - r.from.x) * p,
          r.from.y + arc + (r.to.y - r.from.y) * (p * (2.0f - p)),
          r.from.z + (r.to.z - r.from.z) * p};
}

inline Vec3 ValueAtProgress(const TweenRecord& r, float u) {
  switch (r.shape) {
    case TweenShape::Punch:
      return PunchValue(r, u);
    case TweenShape::Jump:
      return JumpValue(r, u);
    default: {
      const float e = EaseOf(r.ease, u);
      if (e == 1.0f) return r.to;
      return r.from + (r.to - r.from) * e;
    }
  }
}

inline Vec3 ValueAt(const TweenRecord& r, double t, bool backward) {
  return ValueAtProgress(r, LoopProgress(r, t, backward));
}

// Where the tween ends: the end of its last loop (the start, for a yoyo with an even count).
inline Vec3 FinalValue(const TweenRecord& r) {
  const bool endsBackward = r.loopType == LoopType::Yoyo && r.loops > 0 && r.loops % 2 == 0;
  if (endsBackward) return ValueAtProgress(r, 0.0f);
  return r.shape == TweenShape::Punch ? r.from : r.to;
}

// The whole value the tween works on, as it stands now.
inline Vec3 ReadValue(const TweenRecord& r, SceneEntity* entity) {
  switch (r.access) {
    case TweenAccess::Position:
      return static_cast<GameObject*>(entity)->Position();
    case TweenAccess::LocalPosition:
      return static_cast<GameObject*>(entity)->LocalPosition();
    case TweenAccess::LocalScale:
      return static_cast<GameObject*>(entity)->LocalScale();
    case TweenAccess::LocalEuler:
      return static_cast<GameObject*>(entity)->LocalEuler();
    case TweenAccess::Float:
      return {std::get<FloatAccess>(r.accessors).get(), 0.0f, 0.0f};
    case TweenAccess::Vec2: {
      const engine::Vec2 v = std::get<Vec2Access>(r.accessors).get();
      return {v.x, v.y, 0.0f};
    }
    case TweenAccess::ColorAlpha:
      return {std::get<ColorAccess>(r.accessors).get().a, 0.0f, 0.0f};
    case TweenAccess::None:
      break;
  }
  return {};
}

// Writes the value: the whole of it, or only the tween's own component into what is there.
inline void WriteValue(TweenRecord& r, SceneEntity* entity, Vec3 v) {
  if (r.flags & kSnap) v = {std::nearbyint(v.x), std::nearbyint(v.y), std::nearbyint(v.z)};
  const TweenAxis axis = r.axis;
  const auto merge = [axis, v](Vec3 current) {
    if (axis == TweenAxis::All) return v;
    SetAxisValue(current, axis, v.x);
    return current;
  };
  switch (r.access) {
    case TweenAccess::Position: {
      auto* o = static_cast<GameObject*>(entity);
      o->SetPosition(axis == TweenAxis::All ? v : merge(o->Position()));
      break;
    }
    case TweenAccess::LocalPosition: {
      auto* o = static_cast<GameObject*>(entity);
      o->SetLocalPosition(merge(o->LocalPosition()));
      break;
    }
    case TweenAccess::LocalScale: {
      auto* o = static_cast<GameObject*>(entity);
      o->SetLocalScale(merge(o->LocalScale()));
      break;
    }
    case TweenAccess::LocalEuler: {
      auto* o = static_cast<GameObject*>(entity);
      o->SetLocalEuler(merge(o->LocalEuler()));
      break;
    }
    case TweenAccess::Float:
      std::get<FloatAccess>(r.accessors).set(v.x);
      break;
    case TweenAccess::Vec2: {
      auto& a = std::get<Vec2Access>(r.accessors);
      if (axis == TweenAxis::All) {
        a.set({v.x, v.y});
      } else {
        const engine::Vec2 now = a.get();
        const Vec3 merged = merge({now.x, now.y, 0.0f});
        a.set({merged.x, merged.y});
      }
      break;
    }
    case TweenAccess::ColorAlpha: {
      auto& a = std::get<ColorAccess>(r.accessors);
      Color c = a.get();
      c.a = v.x;
      a.set(c);
      break;
    }
    case TweenAccess::None:
      break;
  }
}

inline float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  if (d >= 360.0f) d = 0.0f;
  return d;
}

// Reads the start values (once: restart loops and sequence loops reuse them).
inline void CaptureStart(TweenRecord& r, SceneEntity* entity) {
  const Vec3 now = ReadValue(r, entity);
  if (r.shape == TweenShape::RotateShortWay) {
    const auto shortWay = [](float start, float end, float& outFrom, float& outTo) {
      outFrom = Wrap360(start);
      float change = std::fmod(end, 360.0f) - outFrom;
      if (std::fabs(change) > 180.0f) change -= change > 0.0f ? 360.0f : -360.0f;
      outTo = outFrom + change;
    };
    shortWay(now.x, r.to.x, r.from.x, r.to.x);
    shortWay(now.y, r.to.y, r.from.y, r.to.y);
    shortWay(now.z, r.to.z, r.from.z, r.to.z);
  } else if (r.axis != TweenAxis::All) {
    r.from = {AxisValue(now, r.axis), 0.0f, 0.0f};
  } else {
    r.from = now;
  }
  r.flags |= kStarted;
}

}  // namespace engine::detail

namespace engine {
inline detail::TweenRecord& TweenEngine::At(std::uint32_t index) const {
  return chunks_[index >> kChunkBits][index & (kChunkSize - 1)];
}
}  // namespace engine
