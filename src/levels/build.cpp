// Laying a level's bricks out on the grid, and taking them away again.
#include "core/game.h"
#include "levels/layouts.h"

namespace vorlen {

void Game::BuildLevel(int16_t level) {
  const LevelLayout* layout = LayoutFor(level);
  if (!layout) return;  // no such level: nothing is laid out
  state.rowCount = layout->rowCount;
  state.bricksToClear = layout->bricksToClear;
  for (int r = 1; r <= state.rowCount; ++r) {
    for (int c = 1; c <= kGridColumns; ++c) {
      const int n = r * 10 + c;
      // An element left over from an earlier level goes back to the template's state.
      brickField.Unload(n);
      brickField.Load(n);
      Image& brick = brickField[n];
      brick.Left = static_cast<float>((c - 1) * 1360 + 80);
      brick.Top = static_cast<float>((r - 1) * 330 + 735);
      const LaidBrick& laid = layout->At(r, c);
      if (laid.kind == 0) continue;
      brick.Picture = brickPictures.at(laid.kind).Picture;
      if (laid.armoured) brick.Enabled = false;
      // Written as one character: GCC 12 falsely warns of an overlapping copy
      // when the optimiser inlines the assignment of the literal "1".
      if (laid.counter) brick.ToolTipText.assign(1, '1');
      brick.Visible = true;
    }
  }
  bricksOnField_ = true;
}

void Game::ClearBricks() {
  if (!bricksOnField_) ++emptyFieldClears_;
  // Elements that do not exist are skipped.
  for (int r = 1; r <= state.rowCount; ++r)
    for (int c = 1; c <= kGridColumns; ++c) brickField.Unload(r * 10 + c);
  bricksOnField_ = false;
  services.forms.Refresh();
}

}  // namespace vorlen
