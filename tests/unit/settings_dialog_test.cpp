/*
 * Tests how the settings dialog is preset from the game's current settings and how applying a
 * choice writes the ball colour, paddle style, sound and mode back, together with the ball and
 * paddle pictures. Each test first fixes a known state through the fixture's Set, then calls
 * PresetFrom, edits the choice or leaves it as is, and passes it to ApplySettings. The mode is
 * editable only on the title screen. After EnterPlay the preset disables the mode, and applying
 * keeps the old mode while the other settings still change.
 */
#include <gtest/gtest.h>

#include "common/game_test.h"
#include "core/settings_choice.h"
#include "fakes.h"

namespace vorlen {
namespace {

struct SettingsDialogTest : testing::GameTest {
  // Writes all four settings and then points the ball and paddle at the bank pictures for that
  // colour and style, so the pictures agree with the settings before the dialog is used.
  void Set(int16_t colour, int16_t style, int16_t sound, int16_t mode) {
    Settings& settings = Probe(game).settings();
    settings.ballColor = colour;
    settings.boardStyle = style;
    settings.soundEffect = sound;
    settings.gameMode = mode;
    Probe(game).ball().SetPicture(game.pictures().balls.at(colour));
    Probe(game).paddle().SetPicture(game.pictures().paddles.at(style));
  }
};

struct Settings4 {
  int16_t colour, style, sound, mode;
};

// Style 10 becomes list index 9 in the preset; each sound value and each mode appears in two of
// the four combinations.
const Settings4 kSettings[] = {{1, 1, 1, 0}, {6, 10, 0, 1}, {3, 5, 1, 1}, {4, 2, 0, 0}};

TEST_F(SettingsDialogTest, PresetShowsTheCurrentSettings) {
  for (bool started : {false, true}) {
    for (const Settings4& v : kSettings) {
      Set(v.colour, v.style, v.sound, v.mode);
      // The same combinations are checked on the title screen and during play, because only
      // modeEnabled should differ between the two.
      started ? s.phase.EnterPlay() : s.phase.EnterTitle();
      SettingsChoice c = PresetFrom(game);
      EXPECT_EQ(c.chosenColor, v.colour);
      EXPECT_EQ(c.listIndex, v.style - 1);
      EXPECT_EQ(c.soundOn, v.sound == 1);
      EXPECT_EQ(c.hardMode, v.mode == 1);
      EXPECT_EQ(c.modeEnabled, !started);
    }
  }
}

// The settings dialog opens on the ball colour and paddle style in force; one
// outside its range selects no colour and the first style.
TEST_F(SettingsDialogTest, PresetOfSettingsAtAndBeyondTheEndsOfTheirRanges) {
  // Colour and style hold the stored values; chosenColor and listIndex hold what the preset must
  // show for them. For example, kBallColours + 1 and kPaddleStyles + 1 give 0 and 0.
  struct Case {
    int16_t colour, style;
    int16_t chosenColor;
    int listIndex;
  } cases[] = {
      {0, 0, 0, 0},
      {1, 1, 1, 0},
      {kBallColours, kPaddleStyles, kBallColours, kPaddleStyles - 1},
      {kBallColours + 1, kPaddleStyles + 1, 0, 0},
      {-1, -1, 0, 0},
  };
  // Only the settings are written here, not the pictures.
  for (const Case& c : cases) {
    Probe(game).settings().ballColor = c.colour;
    Probe(game).settings().boardStyle = c.style;
    const SettingsChoice choice = PresetFrom(game);
    EXPECT_EQ(choice.chosenColor, c.chosenColor) << c.colour;
    EXPECT_EQ(choice.listIndex, c.listIndex) << c.style;
  }
}

// Applying the untouched preset must leave all four settings and both pictures as Set left them,
// in either phase.
TEST_F(SettingsDialogTest, ConfirmingThePresetChangesNothing) {
  for (bool started : {false, true}) {
    for (const Settings4& v : kSettings) {
      Set(v.colour, v.style, v.sound, v.mode);
      started ? s.phase.EnterPlay() : s.phase.EnterTitle();
      ApplySettings(game, PresetFrom(game));
      testing::ExpectSettingsShown(game, v.colour, v.style, v.sound, v.mode);
    }
  }
}

TEST_F(SettingsDialogTest, EachChoiceBecomesItsSettingAndPicture) {
  for (int colour = 1; colour <= kBallColours; ++colour) {
    for (int index = 0; index < kPaddleStyles; ++index) {
      // Sound and mode follow a parity pattern over the loops. For example, colour 2 with index 0
      // gives sound on and hard on, and colour 1 with index 1 gives sound on and hard off.
      const bool sound = (colour + index) % 2 == 0;
      const bool hard = index % 3 == 0;
      // Resetting to colour 1 and style 1 before each apply means a matching picture can only come
      // from the apply.
      Set(1, 1, 1, 0);
      ApplySettings(game, {static_cast<int16_t>(colour), index, sound, hard, true});
      EXPECT_EQ(game.CurrentSettings().ballColor, colour);
      EXPECT_EQ(game.CurrentSettings().boardStyle, index + 1);
      EXPECT_EQ(game.CurrentSettings().soundEffect, sound ? 1 : 0);
      EXPECT_EQ(game.CurrentSettings().gameMode, hard ? 1 : 0);
      // The ball and the paddle show the bank's own pictures, not look-alikes.
      EXPECT_EQ(Probe(game).ball().Sprite().picture, game.pictures().balls.at(colour));
      EXPECT_EQ(Probe(game).paddle().Sprite().picture, game.pictures().paddles.at(index + 1));
    }
  }
}

// A chosen colour of 0 keeps colour 5, yet the ball picture cleared just below is set again from
// the bank; list index 3 still becomes style 4.
TEST_F(SettingsDialogTest, NoColourChosenKeepsTheColourAndShowsItsPicture) {
  Set(5, 1, 1, 0);
  Probe(game).ball().SetPicture(nullptr);
  ApplySettings(game, {0, 3, true, false, true});
  EXPECT_EQ(game.CurrentSettings().ballColor, 5);
  EXPECT_EQ(Probe(game).ball().Sprite().picture, game.pictures().balls.at(5));
  EXPECT_EQ(game.CurrentSettings().boardStyle, 4);
}

TEST_F(SettingsDialogTest, DuringARunTheModeStaysWhileTheRestApplies) {
  for (int16_t mode : {0, 1}) {
    Set(1, 1, 1, mode);
    s.phase.EnterPlay();
    SettingsChoice c = PresetFrom(game);
    EXPECT_FALSE(c.modeEnabled);
    // The opposite of the current mode, so the test fails if a locked mode gets written.
    c.hardMode = mode == 0;  // whatever the locked options would show
    c.chosenColor = 4;
    // List index 7 must become style 8 and paddle picture 8.
    c.listIndex = 7;
    c.soundOn = false;
    ApplySettings(game, c);
    EXPECT_EQ(game.CurrentSettings().gameMode, mode);
    EXPECT_EQ(game.CurrentSettings().ballColor, 4);
    EXPECT_EQ(game.CurrentSettings().boardStyle, 8);
    EXPECT_EQ(game.CurrentSettings().soundEffect, 0);
    EXPECT_EQ(Probe(game).ball().Sprite().picture, game.pictures().balls.at(4));
    EXPECT_EQ(Probe(game).paddle().Sprite().picture, game.pictures().paddles.at(8));
  }
}

// From one preset on the title screen, the mode switches to hard and back again.
TEST_F(SettingsDialogTest, OnTheTitleScreenTheModeChanges) {
  Set(1, 1, 1, 0);
  s.phase.EnterTitle();
  SettingsChoice c = PresetFrom(game);
  c.hardMode = true;
  ApplySettings(game, c);
  EXPECT_EQ(game.CurrentSettings().gameMode, 1);
  c.hardMode = false;
  ApplySettings(game, c);
  EXPECT_EQ(game.CurrentSettings().gameMode, 0);
}

TEST_F(SettingsDialogTest, ANewStyleOnALongPaddleChangesOnlyItsPicture) {
  Set(2, 3, 1, 0);
  // A long paddle at (4000, 6930): the paddle stands at the top it starts with.
  Probe(game).paddle().SetPlace(4000, 2100);
  // Placing the paddle changes its left and width but not its top.
  ASSERT_EQ(Probe(game).paddle().Sprite().place.y, 6930);
  SettingsChoice c = PresetFrom(game);
  // List index 9 gives style 10; the width of 2100, the height of 225 and the place must all
  // survive the change.
  c.listIndex = 9;
  ApplySettings(game, c);
  EXPECT_EQ(Probe(game).paddle().Sprite().picture, game.pictures().paddles.at(10));
  EXPECT_EQ(Probe(game).paddle().Sprite().size.width, 2100);
  EXPECT_EQ(Probe(game).paddle().Sprite().size.height, 225);
  EXPECT_EQ(Probe(game).paddle().Sprite().place.x, 4000);
  EXPECT_EQ(Probe(game).paddle().Sprite().place.y, 6930);
}

}  // namespace
}  // namespace vorlen
