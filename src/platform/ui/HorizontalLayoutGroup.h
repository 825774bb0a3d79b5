#pragma once

#include "platform/scene/Component.h"

namespace engine {

// Lays the object's children out left to right inside its RectTransform (the content of a
// horizontal scroll view): padding on the four sides, Spacing between neighbours, each
// child at its own size and centred on the vertical middle of the padded area (or at its
// top or bottom). The content's width follows the children: padding, their widths and the
// spacing between them. Inactive children and children without a RectTransform take no
// place. A child's scale (a punch) does not move its neighbours.
//
// The UI walks (drawing, touching) lay the group out before they look at its children;
// Apply does it at once for code that needs the positions now.
class HorizontalLayoutGroup : public Component {
 public:
  enum class VerticalAlign { Top, Middle, Bottom };

  float Spacing = 0.0f;
  float PaddingLeft = 0.0f;
  float PaddingRight = 0.0f;
  float PaddingTop = 0.0f;
  float PaddingBottom = 0.0f;
  VerticalAlign ChildAlignment = VerticalAlign::Middle;
  // The content's width follows the children (on by default).
  bool FitWidth = true;

  void Apply();
};

}  // namespace engine
