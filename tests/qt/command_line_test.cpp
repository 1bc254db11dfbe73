// The command line as the game reads it before Qt starts: its own options
// taken out, Qt's handed on as given (tests/cli/command_line.sh runs the
// real program for the refusals and their words).
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlen {
namespace {

using Args = std::vector<std::string>;

TEST(CommandLineTest, QtsOptionsReachQtInTheirOrderWithTheirValuesAndTheGamesDoNot) {
  struct Case {
    Args given;
    Args toQt;
    const char* display;
    const char* check;
    const char* replay;
  };
  const Case cases[] = {
      {{"vorlen"}, {"vorlen"}, nullptr, nullptr, nullptr},
      {{"/usr/games/vorlen", "--platform=offscreen", "-style", "fusion", "-reverse", "--display",
        ":3", "-qwindowtitle", "-x"},
       {"/usr/games/vorlen", "-platform", "offscreen", "-style", "fusion", "-reverse",
        "-qwindowtitle", "-x"},
       ":3",
       nullptr,
       nullptr},
      // Qt's own -display is the game's: it names the X display to open.
      {{"vorlen", "-display=:7", "-sync"}, {"vorlen", "-sync"}, ":7", nullptr, nullptr},
      // A game option given twice: the last counts; Qt's are all handed on.
      {{"vorlen", "--replay", "a", "-style", "a", "--replay=b", "-style=b"},
       {"vorlen", "-style", "a", "-style", "b"},
       nullptr,
       nullptr,
       "b"},
      // A value may start with a dash.
      {{"vorlen", "-check", "-run"}, {"vorlen"}, nullptr, "-run", nullptr},
  };
  const auto text = [](const std::optional<std::string>& v) { return v ? *v : "(none)"; };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.given));
    const CommandLine line = ReadCommandLine(c.given);
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.qtArguments, c.toQt);
    EXPECT_EQ(text(line.display), c.display ? c.display : "(none)");
    EXPECT_EQ(text(line.check), c.check ? c.check : "(none)");
    EXPECT_EQ(text(line.replay), c.replay ? c.replay : "(none)");
  }
}

TEST(CommandLineTest, AnOptionWithoutItsValueIsNamedAsSuch) {
  for (const char* option : {"--check", "--replay", "--display"}) {
    for (const Args& given : {Args{"vorlen", option}, Args{"vorlen", std::string(option) + "="}}) {
      SCOPED_TRACE(given.back());
      EXPECT_EQ(ReadCommandLine(given).error, std::string("missing value after '") + option + "'");
    }
  }
}

TEST(CommandLineTest, HelpAndVersionAreAnsweredBesideOtherOptions) {
  EXPECT_TRUE(ReadCommandLine({"vorlen", "-h"}).help);
  EXPECT_TRUE(ReadCommandLine({"vorlen", "-platform", "xcb", "--help"}).help);
  EXPECT_TRUE(ReadCommandLine({"vorlen", "--check", "x", "--version"}).version);
  EXPECT_FALSE(ReadCommandLine({"vorlen", "--check", "x"}).version);
}

// --recordings is the game's own: taken with one dash or two, never handed to Qt.
TEST(CommandLineTest, RecordingsIsTheGamesOwn) {
  for (const char* spelt : {"--recordings", "-recordings"}) {
    const CommandLine line = ReadCommandLine({"vorlen", spelt, "-style", "fusion"});
    EXPECT_EQ(line.error, "");
    EXPECT_TRUE(line.recordings) << spelt;
    EXPECT_EQ(line.qtArguments, (Args{"vorlen", "-style", "fusion"}));
  }
  EXPECT_FALSE(ReadCommandLine({"vorlen"}).recordings);
}

}  // namespace
}  // namespace vorlen
