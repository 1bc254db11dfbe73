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
  if (std::isnan(x)) return 0;
  double r = RoundHalfEven(x);
  if (r < static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (r > static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(r);
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}
}  // namespace

int16_t RoundToInt16(double x) {
  return ClampRound<int16_t>(x);
}
int32_t RoundToInt32(double x) {
  return ClampRound<int32_t>(x);
}

double LeadingNumber(std::string_view text) {
  std::string compact;
  compact.reserve(text.size());
  for (char c : text)
    if (!IsBlank(c)) compact.push_back(c);

  // Take the longest prefix of the form [sign] digits [. digits] [e|d [sign] digits].
  size_t i = 0;
  std::string number;
  if (i < compact.size() && (compact[i] == '+' || compact[i] == '-'))
    number.push_back(compact[i++]);
  bool digits = false;
  while (i < compact.size() && std::isdigit(static_cast<unsigned char>(compact[i]))) {
    number.push_back(compact[i++]);
    digits = true;
  }
  if (i < compact.size() && compact[i] == '.') {
    number.push_back(compact[i++]);
    while (i < compact.size() && std::isdigit(static_cast<unsigned char>(compact[i]))) {
      number.push_back(compact[i++]);
      digits = true;
    }
  }
  if (!digits) return 0.0;
  if (i < compact.size() &&
      (compact[i] == 'e' || compact[i] == 'E' || compact[i] == 'd' || compact[i] == 'D')) {
    size_t j = i + 1;
    std::string exponent = "e";
    if (j < compact.size() && (compact[j] == '+' || compact[j] == '-'))
      exponent.push_back(compact[j++]);
    bool expDigits = false;
    while (j < compact.size() && std::isdigit(static_cast<unsigned char>(compact[j]))) {
      exponent.push_back(compact[j++]);
      expDigits = true;
    }
    if (expDigits) number += exponent;
  }
  double value = std::strtod(number.c_str(), nullptr);
  return std::isfinite(value) ? value : 0.0;
}

std::string FormatNumber(long long value) {
  std::string digits = std::to_string(value);
  return value < 0 ? digits : " " + digits;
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
  if (end != trimmed.c_str() + trimmed.size() || !std::isfinite(value)) return std::nullopt;
  double rounded = RoundHalfEven(value);
  if (rounded < -32768.0 || rounded > 32767.0) return std::nullopt;
  return static_cast<int16_t>(rounded);
}

}  // namespace vorlen
