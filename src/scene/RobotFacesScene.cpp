// The robot's faces on the trade table.
#include "scene/RobotFacesScene.h"

#include <string>

#include "game/trade/RobotFace.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "scene/SceneContext.h"

namespace toyswap {

// Expects the robot's own sprite to be sized and ordered already, since the faces copy those
// values once and do not follow later changes. A null robot is handed back with nothing created.
engine::GameObject* BuildRobotFaces(SceneContext& ctx, engine::GameObject* robot) {
  if (!robot) return robot;
  auto* idle = robot->GetComponent<engine::SpriteRenderer>();
  auto* face = robot->AddComponent<RobotFace>();
  face->IdleFace = idle;
  using Face = RobotFace::Face;
  // The idle face has no row here, because the robot's own renderer already draws it.
  const struct {
    Face face;
    const char* name;
    const char* sprite;
  } faces[] = {{Face::Thinking, "FaceThinking", "table/robot_thinking.svg"},
               {Face::Pleased, "FacePleased", "table/robot_pleased.svg"},
               {Face::Refusing, "FaceRefusing", "table/robot_refusing.svg"},
               {Face::Sad, "FaceSad", "table/robot_sad.svg"}};
  for (const auto& f : faces) {
    engine::GameObject* o = ctx.scene.CreateObject(f.name, robot);
    auto* r = o->AddComponent<engine::SpriteRenderer>();
    r->SetSprite(ctx.Sprite(f.sprite));
    // Without a renderer on the robot, the faces keep their default size and order.
    if (idle) {
      r->SetSize(idle->Size());
      r->SetSortingOrder(idle->SortingOrder());
    }
    o->SetActive(false);
    // The slot comes from the enum value, not the row's position, so rows can be reordered freely.
    face->Faces[static_cast<std::size_t>(f.face)] = o;
  }
  return robot;
}

}  // namespace toyswap
