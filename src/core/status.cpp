// The status bar's panels and the run clock.
#include "core/game.h"
#include "platform/numeric.h"

namespace vorlen {

namespace {
constexpr const char* kKeyHelp = "F2 开始  F3 暂停  F4 返回  Esc 选项";
}

void Game::SetupStatusBar() {
  SB1.Height = 300;
  SB1.Panel(1).Width = 4000;
  SB1.Panel(1).Text = kKeyHelp;
  for (int i = 0; i < 4; ++i) SB1.Add().Width = 1200;
  for (int n = 1; n <= SB1.Count(); ++n) SB1.Panel(n).Bevel = false;
}

}  // namespace vorlen
