#include "platform/numeric.h"

#include <gtest/gtest.h>

namespace vorlen {
namespace {

TEST(Numeric, RoundingHelpers) {
  struct Case {
    double x;
    double intValue;
    int cint;
  } cases[] = {
      {2.5, 2, 2},  {3.5, 3, 4},       {-2.5, -3, -2}, {-1.5, -2, -2},
      {0.49, 0, 0}, {147.9, 147, 148}, {-0.5, -1, 0},  {32767.4, 32767, 32767},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Floor(c.x), c.intValue) << c.x;
    EXPECT_EQ(RoundToInt16(c.x), c.cint) << c.x;
  }
  EXPECT_EQ(RoundToInt32(100000.5), 100000);
  EXPECT_EQ(RoundToInt32(100001.5), 100002);
}

TEST(Numeric, ParseInteger16) {
  struct Case {
    const char* text;
    std::optional<int16_t> value;
  } cases[] = {{"10", 10},
               {" 10 ", 10},
               {"9.5", 10},
               {"10.5", 10},
               {"-3", -3},
               {"", std::nullopt},
               {"abc", std::nullopt},
               {"1 0", std::nullopt},
               {"32767", 32767},
               {"32768", std::nullopt},
               {"-32768", -32768},
               {"inf", std::nullopt},
               {"0x10", std::nullopt},
               {"1e1", 10}};
  for (const auto& c : cases) EXPECT_EQ(ParseInteger16(c.text), c.value) << c.text;
}

// A setting's number has blanks and tabs around it trimmed, may carry a sign
// and an E exponent, and is refused when anything follows it or it lies
// below the least 16-bit number.
TEST(Numeric, ParseInteger16WithTabsSignsAndExponents) {
  const struct {
    const char* text;
    std::optional<int16_t> value;
  } cases[] = {{"\t10\t", 10},
               {" \t7 ", 7},
               {"+5", 5},
               {"1E1", 10},
               {"1-2", std::nullopt},
               {"1e", std::nullopt},
               {"-32769", std::nullopt},
               {"-1e9", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(ParseInteger16(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace vorlen
