/*
 * Writes the status bar's panel texts, naming each panel through StatusPanelOf rather than a bare
 * number. SetUp must run first, because it adds the four panels after the key help that the Show
 * methods and Clear write to.
 */
#include "core/status_texts.h"

#include "core/text.h"

namespace vorlen {

namespace {
constexpr const char* kKeyHelp = "F2 开始  F3 暂停  F4 返回  Esc 选项";
}

void StatusTexts::SetUp() {
  bar_.height = 300;
  bar_.Panel(kKeyHelpPanel).width = 4000;
  bar_.Panel(kKeyHelpPanel).text = kKeyHelp;
  for (int i = 0; i < 4; ++i) bar_.Add().width = 1200;
  for (int n = 1; n <= bar_.Count(); ++n) bar_.Panel(n).sunken = false;
}

void StatusTexts::ShowLevelAndLives(int16_t level, int16_t lives) {
  bar_.Panel(kLevelPanel).text = "第 " + std::to_string(level) + " 关";
  // Three lives give "生命: 2", because the ball in play is not counted.
  bar_.Panel(kLivesPanel).text = "生命: " + std::to_string(lives - 1);
}

void StatusTexts::ShowScore(int32_t score) {
  bar_.Panel(kScorePanel).text = "分数: " + ScoreText(score);
}

void StatusTexts::ShowClock(const std::string& clock) {
  bar_.Panel(kClockPanel).text = "时间: " + clock;
}

void StatusTexts::Clear() {
  for (int n = kLevelPanel; n <= kClockPanel; ++n) bar_.Panel(n).text.clear();
}

}  // namespace vorlen
