// What the main window shows, handed to the desktop as a list in drawing
// order: first the ground (the title screen and the bricks), which changes
// seldom, then what moves over it (the falling power-up, the paddle, the
// ball) and the captions. Hidden things are left out. The title buttons and
// the status panels come beside the list, for the widgets that show them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/controls.h"

namespace vorlen {

enum class TitleButton;

struct SceneItem {
  enum class Kind : uint8_t { kBox, kPicture, kCaption };
  int id = 0;  // names the thing shown; ids rise in drawing order
  Kind kind = Kind::kBox;
  bool ground = false;  // part of the ground, drawn under everything that moves
  float left = 0, top = 0, width = 0, height = 0;  // twips, in the field
  Color colour;                                    // a box's fill
  const Picture* picture = nullptr;                // kPicture: what it shows
  const Label* caption = nullptr;                  // kCaption: its text, font and colour
  // A picture seen only through a box: the box; a width of 0 when it is seen whole.
  float clipLeft = 0, clipTop = 0, clipWidth = 0, clipHeight = 0;
};

struct SceneButton {
  TitleButton which;
  const Button* button = nullptr;  // caption, font, look and whether it takes clicks
  float left = 0, top = 0;         // twips, in the field
  bool visible = false;
};

struct Scene {
  Color back;
  float width = 0, height = 0;  // the field, twips
  std::vector<SceneItem> items;
  std::array<SceneButton, 4> buttons{};
  const StatusBar* status = nullptr;
};

}  // namespace vorlen
