/*
 * Gives each way a run can end the words that a report and a recording's end line use.
 */
#include "recording/recording.h"

namespace vorlen {

const char* RunEndWords(RunEnd end) {
  switch (end) {
    case RunEnd::kVictory:
      return "victory";
    case RunEnd::kGameOver:
      return "game-over";
    case RunEnd::kOverTime:
      return "over-time";
    case RunEnd::kLeft:
      return "left";
    case RunEnd::kRestart:
      return "restarted";
    case RunEnd::kClosed:
      return "closed";
  }
  // A value outside the six enumerators gets the same words as kClosed.
  return "closed";
}

}  // namespace vorlen
