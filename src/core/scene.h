// What the main window shows, handed to the desktop in drawing order: first
// the ground (the title screen, then the bricks), which changes seldom, then
// what moves over it (the falling power-up, the paddle, the ball) and the
// captions. Hidden things are left out. The title buttons and the status
// panels come beside the lists, for the widgets that show them.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/controls.h"

namespace vorlen {

enum class TitleButton;

struct SceneItem {
  enum class Kind : uint8_t { kBox, kPicture, kCaption };
  int id = 0;  // names the thing shown; ids rise in drawing order
  Kind kind = Kind::kBox;
  float left = 0, top = 0, width = 0, height = 0;  // twips, in the field
  Color colour;                                    // a box's fill
  const Picture* picture = nullptr;                // kPicture: what it shows
  const Caption* caption = nullptr;                // kCaption: its text, font and colour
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
  float width = 0, height = 0;    // the field, twips
  std::vector<SceneItem> ground;  // the title screen
  std::vector<SceneItem> bricks;  // refilled only when brickRevision moves
  std::vector<SceneItem> over;    // what moves, and the captions
  uint64_t brickRevision = 0;     // the bricks' revision the list was made from
  std::array<SceneButton, 4> buttons{};
  const StatusBar* status = nullptr;
};

}  // namespace vorlen
