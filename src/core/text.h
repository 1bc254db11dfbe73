// How numbers show in the status bar and the victory text.
#pragma once

#include <cstdint>
#include <string>

namespace vorlen {

// A score in plain decimal digits, with no exponent and no leading blank:
// 0, 10, 1230, 100000.
std::string ScoreText(int32_t score);

// The victory text: its first line, an empty line, then the score.
std::string VictoryText(int32_t score);

}  // namespace vorlen
