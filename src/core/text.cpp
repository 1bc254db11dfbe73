#include "core/text.h"

#include <charconv>

namespace vorlen {

std::string ScoreText(float score) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, score);
  return std::string(buffer, result.ptr);
}

std::string VictoryText(float score) {
  return "OK!  恭喜获胜!\r\n\r\n您的得分: " + ScoreText(score);
}

}  // namespace vorlen
