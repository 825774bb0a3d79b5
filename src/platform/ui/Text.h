#pragma once

#include <string>

#include "platform/render/Renderer.h"
#include "platform/ui/Graphic.h"

namespace engine {

// A line (or lines) of text in the game's rounded font, placed in its RectTransform by the
// alignment. The font size is in reference pixels. Long text wraps at the rectangle's width
// unless wrapping is off; a newline always breaks. The renderer draws the text at the size
// it shows at and keeps that picture until the text or its size changes.
//
// Texts do not catch touches by default, so a label never hides the button under it.
class Text : public Graphic {
 public:
  Text() : Graphic(false) { SetColor(Color::Black()); }

  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  float FontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size > 0.0f ? size : 0.0f; }
  TextAlign Alignment() const { return alignment_; }
  void SetAlignment(TextAlign a) { alignment_ = a; }
  bool Bold() const { return bold_; }
  void SetBold(bool on) { bold_ = on; }
  bool Wrap() const { return wrap_; }
  void SetWrap(bool on) { wrap_ = on; }

  // A text cursor after the last character (the input field shows it while typing).
  bool CaretVisible() const { return caret_; }
  void SetCaretVisible(bool on) { caret_ = on; }

 private:
  std::string text_;
  float fontSize_ = 48.0f;
  TextAlign alignment_ = TextAlign::MiddleCenter;
  bool bold_ = false;
  bool wrap_ = true;
  bool caret_ = false;
};

}  // namespace engine
