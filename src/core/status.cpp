// The status bar's panels and the run clock.
#include "core/game.h"
#include "core/text.h"
#include "platform/numeric.h"

namespace vorlen {

namespace {
constexpr const char* kKeyHelp = "F2 开始  F3 暂停  F4 返回  Esc 选项";
}

// Four 1200-wide panels follow the 4000-wide key help. ShowLevelAndLives, ShowScore and ShowClock
// write into panels 2 to 5. The last loop turns Bevel off on every panel, the key help's included.
void Game::SetupStatusBar() {
  statusBar.Height = 300;
  statusBar.Panel(1).Width = 4000;
  statusBar.Panel(1).Text = kKeyHelp;
  for (int i = 0; i < 4; ++i) statusBar.Add().Width = 1200;
  for (int n = 1; n <= statusBar.Count(); ++n) statusBar.Panel(n).Bevel = false;
}

}  // namespace vorlen

namespace vorlen {

namespace {
// Two digits, with a leading 0 below ten.
std::string TwoDigits(long long n) {
  // A leading blank in FormatNumber's text is dropped, then a single digit gets a 0 in front: 7
  // gives "07", 12 gives "12".
  std::string t = FormatNumber(n).substr(FormatNumber(n)[0] == ' ' ? 1 : 0);
  return t.size() == 1 ? "0" + t : t;
}
}  // namespace

void Game::ShowLevelAndLives() {
  statusBar.Panel(2).Text = "第 " + std::to_string(state.level) + " 关";
  statusBar.Panel(3).Text = "生命: " + std::to_string(state.lives - 1);
}

void Game::ShowScore() {
  statusBar.Panel(4).Text = "分数: " + ScoreText(state.score);
}

void Game::ShowClock() {
  statusBar.Panel(5).Text = "时间: " + state.clockText;
}

void Game::ClearStatus() {
  for (int n = 2; n <= 5; ++n) statusBar.Panel(n).Text.clear();
}

// The clock text is "MM:SS". Below 59 seconds the last two characters go up by one ("04:37" to
// "04:38"); at 59 the minutes go up and the seconds restart ("04:59" to "05:00").
void Game::StepRunClock() {
  const std::string& clock = state.clockText;
  const std::string seconds = clock.size() >= 2 ? clock.substr(clock.size() - 2) : clock;
  if (seconds != "59") {
    state.clockText =
        clock.substr(0, 3) + TwoDigits(static_cast<long long>(LeadingNumber(seconds)) + 1);
  } else {
    const long long minutes = static_cast<long long>(LeadingNumber(clock.substr(0, 2))) + 1;
    if (minutes == 60) {  // OVER TIME: the clock stays at 59:59
      // Both timers stop and the run is marked over before BeginBallLost runs; the return skips
      // ShowClock.
      ballTimer.SetEnabled(false);
      runClockTimer.SetEnabled(false);
      state.paddleLive = false;
      timeOverCaption.Visible = true;
      state.timeOver = true;
      state.gameOver = true;
      StopSequencesForOverTime();
      BeginBallLost();
      return;
    }
    state.clockText = TwoDigits(minutes) + ":00";
  }
  ShowClock();
}

}  // namespace vorlen
