#pragma once

#include <string>

#include "platform/render/RenderFrame.hpp"
#include "platform/render/Renderer.hpp"

namespace platform {

// A text on an object: UTF-8, lines separated by "\n", one line `CharacterSize` world units tall
// (times the object's scale), hung from the object's pivot by its anchor and turned with the
// object. The backend lays it out and shapes it; right-to-left text is laid out from the right.
// It is drawn every frame in which it is enabled, its object is active and it is not empty.
class TextMesh : public CloneableComponent<TextMesh, Renderer> {
 public:
  TextMesh() : CloneableComponent(Type::Text) {}
  explicit TextMesh(std::string text, float characterSize = 1, TextAnchor anchor = TextAnchor::MiddleCenter)
      : CloneableComponent(Type::Text) {
    text_ = std::move(text);
    characterSize_ = characterSize;
    anchor_ = anchor;
  }

  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  // Font family name; empty means the default font.
  const std::string& Font() const { return font_; }
  void SetFont(std::string family) { font_ = std::move(family); }
  // Height of one line in world units.
  float CharacterSize() const { return characterSize_; }
  void SetCharacterSize(float size) { characterSize_ = size; }
  TextAnchor Anchor() const { return anchor_; }
  void SetAnchor(TextAnchor anchor) { anchor_ = anchor; }
  TextAlignment Alignment() const { return alignment_; }
  void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }
  bool RightToLeft() const { return rightToLeft_; }
  void SetRightToLeft(bool rightToLeft) { rightToLeft_ = rightToLeft; }
  // Lines longer than this (world units of the object's own, unscaled, like CharacterSize) are
  // broken at spaces; 0 never breaks them.
  float WrapWidth() const { return wrapWidth_; }
  void SetWrapWidth(float width) { wrapWidth_ = width; }
  // The place the text has on its screen: at most `width` wide, in the units of the object's
  // parent (so the text's own scale, which a language file may set, does not change it), and
  // `lines` lines tall (0: no limit). Nothing is cut or shrunk to it; it records what the layout
  // promises, so that a check can measure every translation against it.
  float PlaceWidth() const { return placeWidth_; }
  int PlaceLines() const { return placeLines_; }
  void SetPlace(float width, int lines) {
    placeWidth_ = width;
    placeLines_ = lines;
  }

 private:
  std::string text_;
  std::string font_;
  float characterSize_ = 1;
  TextAnchor anchor_ = TextAnchor::MiddleCenter;
  TextAlignment alignment_ = TextAlignment::Center;
  bool rightToLeft_ = false;
  float wrapWidth_ = 0;
  float placeWidth_ = 0;
  int placeLines_ = 0;
};

}  // namespace platform
