#pragma once

namespace engine {
class GameObject;
}

namespace toyswap {

struct SceneContext;

// Gives the table's robot (a world sprite of the idle face) its other faces, each a hidden
// child drawn at the robot's size and order, and the RobotFace that shows them. Returns
// the robot.
engine::GameObject* BuildRobotFaces(SceneContext& ctx, engine::GameObject* robot);

}  // namespace toyswap
