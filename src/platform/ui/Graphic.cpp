/*
 * Looks up the RectTransform beside the graphic, giving null while it has no object.
 */
#include "platform/ui/Graphic.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const {
  return Object() ? Object()->GetComponent<RectTransform>() : nullptr;
}

}  // namespace engine
