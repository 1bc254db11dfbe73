/*
 * Rounds reals half to even through std::nearbyint, clamps them into 16- and 32-bit integers, and
 * parses whole decimal text into a 16-bit integer, refusing out-of-range values instead of
 * clamping them.
 */
#include "platform/numeric.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace vorlen {

double Floor(double x) {
  return std::floor(x);
}

double RoundHalfEven(double x) {
  double r = std::nearbyint(x);  // the default rounding mode rounds halves to even
  return r;
}

namespace {
template <typename T>
T ClampRound(double x) {
  // NaN has no nearest integer and would make the cast undefined, so it gives 0.
  if (std::isnan(x)) return 0;
  double r = RoundHalfEven(x);
  // Comparing as double before the cast keeps out-of-range values from an undefined conversion:
  // 40000.0 becomes 32767 for int16_t.
  if (r < static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (r > static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(r);
}
}  // namespace

int16_t RoundToInt16(double x) {
  return ClampRound<int16_t>(x);
}
int32_t RoundToInt32(double x) {
  return ClampRound<int32_t>(x);
}

std::optional<int16_t> ParseInteger16(std::string_view text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && (text[first] == ' ' || text[first] == '\t')) ++first;
  while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t')) --last;
  std::string trimmed(text.substr(first, last - first));
  if (trimmed.empty()) return std::nullopt;
  // Only plain decimal notation counts: strtod would also take "inf", "nan" and hex.
  for (char c : trimmed) {
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.' ||
          c == 'e' || c == 'E'))
      return std::nullopt;
  }
  char* end = nullptr;
  double value = std::strtod(trimmed.c_str(), &end);
  // An end short of the text means trailing characters, as in "1+2"; "1e999" overflows to
  // infinity.
  if (end != trimmed.c_str() + trimmed.size() || !std::isfinite(value)) return std::nullopt;
  double rounded = RoundHalfEven(value);
  // The test is on the rounded value: 32767.4 gives 32767, while 32767.5 rounds to 32768 and is
  // refused.
  if (rounded < -32768.0 || rounded > 32767.0) return std::nullopt;
  return static_cast<int16_t>(rounded);
}

}  // namespace vorlen
