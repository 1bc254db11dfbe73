/*
 * Turns a score into the decimal text that the status bar and the victory message show.
 */
#include "core/text.h"

namespace vorlen {

std::string ScoreText(int32_t score) {
  return std::to_string(score);
}

std::string VictoryText(int32_t score) {
  return "OK!  恭喜获胜!\r\n\r\n您的得分: " + ScoreText(score);
}

}  // namespace vorlen
