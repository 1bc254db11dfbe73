#include "core/text.h"

#include <charconv>

namespace vorlen {

std::string ScoreText(float score) {
  // Plain digits whatever the value (never "1e+05"): the shortest text that
  // reads back as the same float, in fixed notation. The largest float has 39
  // digits.
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, score, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

std::string VictoryText(float score) {
  return "OK!  恭喜获胜!\r\n\r\n您的得分: " + ScoreText(score);
}

}  // namespace vorlen
