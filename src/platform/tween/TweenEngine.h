#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/FrameSystem.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"

namespace engine {

class GameObject;
class Scene;

namespace detail {
struct TweenRecord;
enum class TweenAccess : std::uint8_t;
enum class TweenShape : std::uint8_t;
}  // namespace detail

// Where a transform tween reads and writes.
enum class TransformChannel : std::uint8_t { Position, LocalPosition, LocalScale, LocalEuler };
// Which components a tween writes: all of them, or one (the others are re-read at every
// update and written back as found, so tweens of x and of y on one object compose).
enum class TweenAxis : std::uint8_t { All, X, Y, Z };

using FloatGetter = std::function<float()>;
using FloatSetter = std::function<void(float)>;
using Vec2Getter = std::function<Vec2()>;
using Vec2Setter = std::function<void(Vec2)>;
using ColorGetter = std::function<Color()>;
using ColorSetter = std::function<void(Color)>;

// The scene's tween engine: owns every tween and sequence record and advances them in the
// frame's tween phase by the frame's dt (game time). Reach it as scene.Get<TweenEngine>().
//
// Records live in a pool of fixed chunks, so once tweens run an update allocates nothing;
// a callable kept in a std::function may allocate only when the tween is made. A tween bound
// to a target (a Ref to a game object or component) resolves it at every update and dies
// silently (no completion action) once it no longer resolves; inside a sequence such a tween
// drops out and the sequence goes on. A target of null means none: the tween runs on its
// getter and setter alone (tests, benchmarks, values that belong to no object).
//
// The typed shortcuts for the transform live in TransformTweens.h; the generic ones below
// are what the UI's shortcuts (image alpha, slider value, anchored position) build on. Bind
// a generic tween to the entity whose state its getter and setter touch: they then never
// run once it is destroyed.
// Punch and jump shapes are those of the game's tuning:
//   punch: N = max(2, int(vibrato * duration)) segments, segment i lasting
//     2 * duration * (i + 1) / (N * (N + 1)), each eased out-quad towards its waypoint;
//     offsets: +P, then alternately -(P at length S * elasticity) and +(P at length S) with
//     S shrinking by |P| / N per segment, and 0 last. It shakes around the value read at
//     start and ends exactly on it.
//   jump: x and z move linearly in the jump's clock w = D * E(s / D) (E defaults to OutQuad);
//     y = y0 + power * outquad(hop progress, going up then down, `jumps` times)
//         + (end.y - y0) * outquad(w / D).
class TweenEngine final : public FrameSystem {
 public:
  static constexpr FramePhase kPhase = FramePhase::Tweens;

  explicit TweenEngine(Scene& scene);  // a scene facility: one per scene
  ~TweenEngine() override;
  TweenEngine(const TweenEngine&) = delete;
  TweenEngine& operator=(const TweenEngine&) = delete;

  void Step(Scene& scene, float dt) override;
  // Advances every running tween by dt game seconds (a negative or NaN dt counts as 0).
  // Tweens made during the call start on the next one.
  void Update(float dt);

  Sequence NewSequence();

  // A float through a getter and setter (the getter is read once, at start).
  Tween TweenFloat(Ref<SceneEntity> target, FloatGetter get, FloatSetter set, float to,
                   float duration);
  Tween TweenVec2(Ref<SceneEntity> target, Vec2Getter get, Vec2Setter set, Vec2 to, float duration);
  // One coordinate of a 2D value (axis X or Y); the other is read live at every update.
  Tween TweenVec2Axis(Ref<SceneEntity> target, Vec2Getter get, Vec2Setter set, TweenAxis axis,
                      float to, float duration);
  // Writes only the alpha; the other channels are read live at every update.
  Tween TweenColorAlpha(Ref<SceneEntity> target, ColorGetter get, ColorSetter set, float toAlpha,
                        float duration);
  Tween PunchVec2(Ref<SceneEntity> target, Vec2Getter get, Vec2Setter set, Vec2 punch,
                  float duration, int vibrato = 10, float elasticity = 1.0f);

  // Transform tweens, bound to the object (TransformTweens.h names them).
  Tween TweenTransform(GameObject* object, TransformChannel channel, TweenAxis axis, Vec3 to,
                       float duration);
  Tween RotateTransform(GameObject* object, Vec3 euler, float duration, RotateMode mode);
  Tween PunchTransform(GameObject* object, TransformChannel channel, Vec3 punch, float duration,
                       int vibrato, float elasticity);
  // channel is Position or LocalPosition.
  Tween JumpTransform(GameObject* object, TransformChannel channel, Vec3 end, float power,
                      int jumps, float duration);

  // Running top-level tweens and sequences (a sequence counts once, whatever it holds).
  std::size_t LiveCount() const { return live_; }
  // Of those, the ones that will end by themselves (every tween and sequence not looping
  // forever, a delayed one too): 0 when nothing moves but the endless idle loops (a
  // button's pulse, a star's turning). A walk over the running tweens.
  std::size_t EndingCount() const;

 private:
  friend class Tween;
  friend class Sequence;
  using Record = detail::TweenRecord;

  static constexpr std::uint32_t kChunkBits = 8;
  static constexpr std::uint32_t kChunkSize = 1u << kChunkBits;

  Record& At(std::uint32_t index) const;  // defined with the record, in TweenRecord.h
  // The live record a handle names, or null.
  Record* Find(std::uint32_t index, std::uint32_t generation) const;
  static TweenEngine* FromHandle(std::uint32_t engineId);
  struct Found {
    TweenEngine* engine;
    Record* record;
  };
  static Found Lookup(const Tween& handle);

  std::uint32_t NewRecord();
  std::uint32_t MakeLeaf(detail::TweenAccess access, detail::TweenShape shape, TweenAxis axis,
                         std::uint64_t target, Vec3 to, float duration);
  void SetPunch(std::uint32_t index, int vibrato, float elasticity);
  Tween Handle(std::uint32_t index) const;
  // Ends the record (and what it holds) at once: its handles stop resolving. Its slot goes
  // back to the pool at the next update, when nothing can be walking it.
  void Die(std::uint32_t index);
  void Free(std::uint32_t index);
  bool RootAlive(std::uint32_t root) const;

  // Updating. Functions that may run game code return false once `root` (the top-level
  // record being updated) has died, and the caller unwinds at once.
  void UpdateRoot(std::uint32_t index, double dt);
  void UpdateLeafRoot(std::uint32_t index, double dt);
  void UpdateSequenceRoot(std::uint32_t index, double dt);
  void LockSequence(Record& seq);
  bool MoveSequence(std::uint32_t seq, std::uint32_t root, double delta);
  bool RunPass(std::uint32_t seq, std::uint32_t root, double rawFrom, double rawTo, bool inclusive);
  bool RunItems(std::uint32_t seq, std::uint32_t root, double from, double to, bool inclusive);
  bool DriveChild(std::uint32_t child, std::uint32_t root, double time, bool forward);
  bool RunCompletion(std::uint32_t index, std::uint32_t root);
  bool RunAction(std::uint32_t root, const Action& action);
  bool Rewind(std::uint32_t seq, std::uint32_t root);
  bool FastForward(std::uint32_t seq, std::uint32_t root);
  void CompleteNow(std::uint32_t index);
  // Readies a leaf to be written: resolves its target and, on its first use, captures its
  // start (which runs the getter, game code). Leaves `entity` set when the leaf can go on.
  enum class Ready { Go, Dropped, RootGone };
  Ready Prepare(std::uint32_t index, std::uint32_t root, SceneEntity*& entity);
  bool CompleteChildren(std::uint32_t seq, std::uint32_t root);

  // Building sequences (through the Sequence handle).
  enum class PlaceMode { Append, Join, Insert };
  void Place(std::uint32_t seq, const Tween& tween, PlaceMode mode, double at);
  void AddCallback(std::uint32_t seq, Action callback, bool append, double at);
  void AddInterval(std::uint32_t seq, double seconds);

  std::uint32_t id_;
  std::vector<std::unique_ptr<Record[]>> chunks_;
  std::uint32_t used_ = 0;              // records handed out so far, the pool's high mark
  std::vector<std::uint32_t> free_;     // reserved to the pool's size: freeing never allocates
  std::vector<std::uint32_t> active_;   // top-level records being updated, in creation order
  std::vector<std::uint32_t> pending_;  // made since the last update
  std::size_t live_ = 0;
  bool updating_ = false;
};

// The generic tweens, on the engine of the target's scene. An empty Tween when the target
// does not resolve.
Tween TweenFloat(Ref<SceneEntity> target, FloatGetter get, FloatSetter set, float to,
                 float duration);
Tween TweenVec2(Ref<SceneEntity> target, Vec2Getter get, Vec2Setter set, Vec2 to, float duration);
Tween TweenVec2X(Ref<SceneEntity> target, Vec2Getter get, Vec2Setter set, float to, float duration);
Tween TweenVec2Y(Ref<SceneEntity> target, Vec2Getter get, Vec2Setter set, float to, float duration);
Tween TweenColorAlpha(Ref<SceneEntity> target, ColorGetter get, ColorSetter set, float toAlpha,
                      float duration);
Tween PunchVec2(Ref<SceneEntity> target, Vec2Getter get, Vec2Setter set, Vec2 punch, float duration,
                int vibrato = 10, float elasticity = 1.0f);

}  // namespace engine
