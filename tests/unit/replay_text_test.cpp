// The text of a recorded run, line by line: every line the game writes reads
// back to what was written, the reader takes the edges of what a line may
// hold and refuses, word by word, a line that differs from them; and the
// folder the player's recordings go to, found from the environment.
#include "recording/replay_text.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "fakes.h"
#include "files/player_folders.h"
#include "recording/replay_folder.h"

namespace vorlen {
namespace {

using testing::ScopedEnv;
using testing::TempFolder;

// The five header lines the reader needs, without the optional "rules" line, so the lines of any
// text built on it are numbered from 6; its game, recorded, settings and start lines are the same
// words as kGame, kRecorded, kSettings and kStart below.
const std::string kHeader =
    "vorlen replay 1\ngame 0.1.0\nrecorded now\nsettings ball 1 paddle 1 sound 1 mode 0\n"
    "start level 1 by key F2\n";

// Parses as a non-fatal expectation: on refusal the test goes on with whatever the Recording
// holds, and the failure shows the reader's reason followed by the whole text it was given.
Recording Read(const std::string& text) {
  Recording r;
  std::string why;
  EXPECT_TRUE(ParseRecording(text, r, why)) << why << "\n" << text;
  return r;
}

// Standard input closed while a test runs, so that the next file opened gets
// descriptor 0, as in a game started with its standard input closed.
class StdinClosed {
 public:
  // Dup keeps a copy of standard input on another descriptor before 0 is closed; since open hands
  // out the lowest free descriptor, the next file the code under test opens gets 0.
  StdinClosed() : saved_(::dup(0)) { ::close(0); }
  // Dup2 puts the saved copy back on descriptor 0, closing whatever a test left there, and the
  // spare copy is then closed so no extra descriptor stays open.
  ~StdinClosed() {
    ::dup2(saved_, 0);
    ::close(saved_);
  }
  // Copies are deleted because two objects holding the same saved descriptor would each restore
  // and close it.
  StdinClosed(const StdinClosed&) = delete;
  StdinClosed& operator=(const StdinClosed&) = delete;

 private:
  int saved_;
};

// F_GETFD fails with -1 when the descriptor is not open, so this tells whether any file still
// holds it.
bool DescriptorOpen(int fd) {
  return ::fcntl(fd, F_GETFD) != -1;
}

// ---- Lines written and read back ----

TEST(RecordingLineTest, EveryInputIsWrittenAsItsWordsAndReadsBack) {
  using Kind = PlayerInput::Kind;
  // Each input beside the exact words written after its moment; the two Chosen rows sit at the
  // lowest and highest settings, and the pointer rows cover a fraction, negatives and values large
  // enough to be written in exponent form.
  const struct {
    PlayerInput input;
    const char* words;
  } cases[] = {
      {PlayerInput::Key(GameKey::kEscape), "key Esc"},
      {PlayerInput::Key(GameKey::kF2), "key F2"},
      {PlayerInput::Key(GameKey::kOther), "key Other"},
      {PlayerInput::Button(TitleButton::kStart), "button start"},
      {PlayerInput::Button(TitleButton::kExit), "button exit"},
      {PlayerInput::Menu(EscMenuChoice::kRestart), "menu restart"},
      {PlayerInput::Menu(EscMenuChoice::kCancel), "menu cancel"},
      {PlayerInput::Prompt(EndPromptChoice::kContinue), "prompt continue"},
      {PlayerInput::Prompt(EndPromptChoice::kReturn), "prompt return"},
      {PlayerInput::Of(Kind::kLaunch), "launch"},
      {PlayerInput::Of(Kind::kSettingsClosed), "settings-closed"},
      {PlayerInput::Of(Kind::kAboutClosed), "about-closed"},
      {PlayerInput::Chosen({1, 1, 0, 0}), "settings ball 1 paddle 1 sound 0 mode 0"},
      {PlayerInput::Chosen({kBallColours, kPaddleStyles, 1, 1}),
       "settings ball 6 paddle 10 sound 1 mode 1"},
      {PlayerInput::Pointer(4567.5f), "pointer 4567.5"},
      {PlayerInput::Pointer(-12.25f), "pointer -12.25"},
      {PlayerInput::Pointer(0.1f), "pointer 0.1"},
      {PlayerInput::Pointer(-1e6f), "pointer -1e+06"},
      {PlayerInput::Pointer(1e6f), "pointer 1e+06"},
  };
  // Each case goes through three writers and the reader: the plain line, the line appended to
  // existing text, the line of a ReplayEvent, and a header plus that line parsed back into one
  // equal event.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words);
    const std::string line = std::string("1523 ") + c.words;
    EXPECT_EQ(InputText(1523, c.input), line);
    // The "before" text checks that appending keeps what was there and ends the new line with
    // exactly one newline.
    std::string out = "before\n";
    AppendInputLine(out, 1523, c.input);
    EXPECT_EQ(out, "before\n" + line + "\n");
    ReplayEvent event;
    event.ms = 1523;
    event.input = c.input;
    EXPECT_EQ(EventText(event), line);
    // The line gets its newline so the reader takes it as whole rather than as a cut-off line.
    const Recording r = Read(kHeader + line + "\n");
    ASSERT_EQ(r.events.size(), 1u);
    // The event's kind is left as constructed, so this also checks that the reader gives an input
    // line that same kind.
    EXPECT_EQ(r.events[0], event);
  }
  // The word of the input that started a run, as the header names it.
  EXPECT_EQ(StartWords(PlayerInput::Key(GameKey::kF2)), "key F2");
  // Unlike InputText, no moment comes before the words.
  EXPECT_EQ(StartWords(PlayerInput::Button(TitleButton::kStart)), "button start");
}

// A choice outside its list (a build with more keys than this one knows) is
// written as "?", which no reader takes.
TEST(RecordingLineTest, AChoiceOutsideItsListIsWrittenAsAQuestionMark) {
  using Kind = PlayerInput::Kind;
  // Choices just past either end of each list: -1 and 10 for keys, 4 for buttons and menus, 2 and
  // -5 for the end prompt, all made through PlayerInput::Of, which takes a raw kind and number.
  const struct {
    Kind kind;
    int choice;
    const char* line;
  } cases[] = {
      {Kind::kKey, -1, "0 key ?"},           {Kind::kKey, 10, "0 key ?"},
      {Kind::kTitleButton, 4, "0 button ?"}, {Kind::kEscMenu, 4, "0 menu ?"},
      {Kind::kEndPrompt, 2, "0 prompt ?"},   {Kind::kEndPrompt, -5, "0 prompt ?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The moment 0 is written as is; only the choice word becomes "?".
    EXPECT_EQ(InputText(0, PlayerInput::Of(c.kind, c.choice)), c.line);
    Recording r;
    std::string why;
    // Read back, "?" matches no word in any list, so the whole text is refused.
    EXPECT_FALSE(ParseRecording(kHeader + c.line + "\n", r, why));
  }
}

TEST(RecordingLineTest, LateTicksDrawsCheckpointsAndEndsReadBack) {
  std::string late = "x\n";
  // A late line holds the moment it was written and the earlier moment its ticks were due, here
  // due 1980 at 1999.
  AppendLateLine(late, 1999, 1980);
  EXPECT_EQ(late, "x\n1999 late 1980\n");
  ReplayEvent lateEvent;
  lateEvent.ms = 1999;
  // A late event uses kind kLateTicks and the due field in place of an input.
  lateEvent.kind = ReplayEvent::Kind::kLateTicks;
  lateEvent.due = 1980;
  EXPECT_EQ(EventText(lateEvent), "1999 late 1980");

  // Draws are written as hexadecimal floating point, which keeps every bit of the double: 0.75 is
  // 1.5 × 2^-1, so "0x1.8p-1".
  EXPECT_EQ(DrawText(0, 0.75), "0 draw 0x1.8p-1");
  // The draws include 0, the largest double below 1 and a value near the bottom of the range; each
  // must come back equal, not merely close.
  const double draws[] = {0.0, 0.1, 0.75, std::nextafter(1.0, 0.0), 1e-300};
  // substr(2) drops the "x\n" the late line was appended after, leaving only "1999 late 1980\n".
  std::string text = kHeader + late.substr(2);
  for (const double d : draws) text += DrawText(1999, d) + "\n";

  // Checkpoint fields in order are moment, hash, level, score, lives and clock; the rows reach a
  // zero hash, an all-ones hash, lives of -1 and 99, a score of a trillion and an empty clock.
  const Checkpoint checks[] = {
      {2000, 0x0123456789abcdefull, 1, 0, 5, "00:01"},
      {3000, 0, 0, 0, -1, ""},
      {4000, ~uint64_t{0}, 99, 1'000'000'000'000, 99, "12:34:56"},
  };
  // The hash is written as 16 lowercase hex digits.
  EXPECT_EQ(CheckpointText(checks[0]),
            "2000 check 0123456789abcdef level 1 score 0 lives 5 clock 00:01");
  // A zero hash is padded to 16 zeros, and an empty clock leaves the line ending in "clock " with
  // its space.
  EXPECT_EQ(CheckpointText(checks[1]),
            "3000 check 0000000000000000 level 0 score 0 lives -1 clock ");
  for (const Checkpoint& c : checks) text += CheckpointText(c) + "\n";

  RunResult end;
  end.end = RunEnd::kOverTime;
  end.level = 99;
  end.score = 1'000'000'000'000;
  end.lives = -1;
  end.clock = "12:34:56";
  // The end line carries how the run ended as a word, then the same level, score, lives and clock
  // fields as a checkpoint, with no hash.
  EXPECT_EQ(EndText(61234, end),
            "61234 end over-time level 99 score 1000000000000 lives -1 clock 12:34:56");
  text += EndText(61234, end) + "\n";

  // The reader sorts each line by its word: late lines join the events, draws and checkpoints go
  // to their own lists in file order, and the end line sets endMs and result.
  const Recording r = Read(text);
  EXPECT_EQ(r.events, std::vector<ReplayEvent>{lateEvent});
  EXPECT_EQ(r.draws, std::vector<double>(std::begin(draws), std::end(draws)));
  EXPECT_EQ(r.checkpoints, std::vector<Checkpoint>(std::begin(checks), std::end(checks)));
  // endMs is set only when an end line was read.
  ASSERT_TRUE(r.endMs);
  EXPECT_EQ(*r.endMs, 61234);
  EXPECT_EQ(r.result, end);
}

TEST(RecordingLineTest, EveryEndReadsBack) {
  // Every RunEnd value, each written and parsed alone after the header, so an end the reader lacks
  // or two ends sharing a word would fail here.
  for (const RunEnd how : {RunEnd::kVictory, RunEnd::kGameOver, RunEnd::kOverTime, RunEnd::kLeft,
                           RunEnd::kRestart, RunEnd::kClosed}) {
    RunResult end;
    end.end = how;
    end.level = 0;
    end.score = 0;
    // Level 0 and lives 99 are at the edges the end line takes; lives 100 and level 100 are
    // refused below.
    end.lives = 99;
    end.clock = "60:00";
    SCOPED_TRACE(EndText(5, end));
    const Recording r = Read(kHeader + EndText(5, end) + "\n");
    EXPECT_EQ(r.result, end);
  }
}

TEST(RecordingLineTest, TheHeaderReadsBack) {
  Recording written;
  // Forty characters is the longest version the reader takes; the Header cases refuse 41.
  written.gameVersion = std::string(40, 'v');
  written.recordedAt = "2026-12-13T21:30:00Z";
  // The highest ball and paddle choices, with sound 0 and mode 1.
  written.settings = {kBallColours, kPaddleStyles, 0, 1};
  written.startLevel = 15;
  written.startedBy = "button start";
  // Unlike kHeader, HeaderText writes a "rules" line after the game line, so its start line is the
  // sixth.
  const std::string header = HeaderText(written);
  // HeaderText follows the start line with a comment line beginning "# "; only the lines before it
  // are compared exactly.
  EXPECT_EQ(header.substr(0, header.find("\n# ")),
            "vorlen replay 1\ngame " + written.gameVersion +
                "\nrules 1\nrecorded 2026-12-13T21:30:00Z\nsettings ball 6 paddle 10 sound 0 "
                "mode 1\nstart level 15 by button start");
  // Reading the writer's own output back must give every header field, the rules version included,
  // and no events or end.
  const Recording r = Read(header);
  EXPECT_EQ(r.gameVersion, written.gameVersion);
  EXPECT_EQ(r.rules, kRulesVersion);
  EXPECT_EQ(r.recordedAt, written.recordedAt);
  EXPECT_EQ(r.settings, written.settings);
  EXPECT_EQ(r.startLevel, 15);
  EXPECT_EQ(r.startedBy, "button start");
  EXPECT_TRUE(r.events.empty());
  EXPECT_FALSE(r.endMs);
}

// A file written before the header named the game's rules was played under
// the first; one that names them is read as it says.
TEST(RecordingLineTest, AHeaderWithoutItsRulesLineIsRulesOne) {
  // kHeader has no rules line, and the reader fills rules with 1.
  EXPECT_EQ(Read(kHeader).rules, 1);
  // Reading kHeader first gives a Recording with every header field set, so rewriting it with a
  // rules version shows the added rules line leaves the fields around it as they were.
  Recording named = Read(kHeader);
  named.rules = kRulesVersion;
  const Recording r = Read(HeaderText(named));
  EXPECT_EQ(r.rules, kRulesVersion);
  EXPECT_EQ(r.settings, named.settings);
  EXPECT_EQ(r.startedBy, named.startedBy);
}

// ---- The edges of what a line may hold ----

struct TextCase {
  // Becomes the case's name in the test output through Name, so it holds only letters, digits and
  // underscores.
  const char* name;
  std::string text;
  const char* why;  // for a refused text: a part of the line the reader says
};

// Gives each instantiated case its own name instead of an index.
std::string Name(const ::testing::TestParamInfo<TextCase>& info) {
  return info.param.name;
}

// Builds the five header lines in order; a case can slip in an extra line by prefixing it to one
// argument, as the rules cases do with the recorded argument.
std::string Header(const std::string& game, const std::string& recorded,
                   const std::string& settings, const std::string& start) {
  return "vorlen replay 1\n" + game + "\n" + recorded + "\n" + settings + "\n" + start + "\n";
}

// Header lines that read, each used where a case changes only another line.
const std::string kGame = "game 0.1.0";
const std::string kRecorded = "recorded now";
const std::string kSettings = "settings ball 1 paddle 1 sound 1 mode 0";
const std::string kStart = "start level 1 by key F2";
// A checkpoint and an end line that read, used as the base of cases that add words after them.
const std::string kCheck = "0 check 0123456789abcdef level 1 score 0 lives 5 clock 00:01";
const std::string kEnd = "0 end left level 1 score 0 lives 5 clock 00:01";

class TakenTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(TakenTextTest, Reads) {
  Recording r;
  std::string why;
  // Texts at the edges of what is allowed; each must read.
  EXPECT_TRUE(ParseRecording(GetParam().text, r, why)) << why;
}

// Edges taken: 40-character header fields; a rules line after the game line with a comment and
// empty line before it; the highest settings; a 200-character comment ("# " and 198 letters); CRLF
// ends; a last line without newline; one moment twice and 86400000 ms, a day; pointers at
// ±1000000; a 32-character draw; late due 1 and due equal to its moment; checkpoint fields at both
// ends, including "clock" with nothing after it.
INSTANTIATE_TEST_SUITE_P(
    Edges, TakenTextTest,
    ::testing::Values(
        TextCase{"header_fields_of_40",
                 Header("game " + std::string(40, 'g'), "recorded " + std::string(40, 'r'),
                        kSettings, "start level 15 by " + std::string(40, 'b')),
                 ""},
        TextCase{"rules_after_the_game",
                 "vorlen replay 1\n" + kGame + "\n# a comment\n\nrules 1\n" + kRecorded + "\n" +
                     kSettings + "\n" + kStart + "\n",
                 ""},
        TextCase{"settings_at_their_ends",
                 Header(kGame, kRecorded, "settings ball 6 paddle 10 sound 0 mode 1", kStart), ""},
        TextCase{"comments_and_empty_lines",
                 "vorlen replay 1\n# a comment\n\ngame 0.1.0\nrecorded now\n\n# another\n" +
                     kSettings + "\n" + kStart + "\n\n# " + std::string(198, 'c') + "\n0 launch\n",
                 ""},
        TextCase{"crlf_line_ends",
                 "vorlen replay 1\r\ngame 0.1.0\r\nrecorded now\r\n" + kSettings + "\r\n" + kStart +
                     "\r\n0 launch\r\n" + kEnd + "\r\n",
                 ""},
        TextCase{"no_last_newline", kHeader + "0 launch", ""},
        TextCase{"a_moment_twice_and_a_day", kHeader + "0 launch\n0 launch\n86400000 launch\n", ""},
        TextCase{"pointer_at_its_ends", kHeader + "0 pointer -1000000\n0 pointer 1000000\n", ""},
        TextCase{"draws_at_their_ends",
                 kHeader + "0 draw 0\n0 draw 0x1.fffffffffffffp-1\n0 draw 0." +
                     std::string(30, '5') + "\n",
                 ""},
        TextCase{"late_at_its_ends", kHeader + "5 late 1\n5 late 5\n", ""},
        TextCase{"checkpoint_at_its_ends",
                 kHeader + "0 check ffffffffffffffff level 99 score 1000000000000 lives -1 clock "
                           "12:34:56\n0 check 0000000000000000 level 0 score 0 lives 99 clock\n",
                 ""},
        TextCase{"end_at_its_ends",
                 kHeader + "0 end victory level 99 score 1000000000000 lives -1 clock 12:34:56\n",
                 ""}),
    Name);

class RefusedTextTest : public ::testing::TestWithParam<TextCase> {};

// Each refused text must fail, and its reason must contain the case's why and stay on one line.
TEST_P(RefusedTextTest, IsRefusedWithOneLine) {
  const TextCase& c = GetParam();
  Recording r;
  std::string why;
  EXPECT_FALSE(ParseRecording(c.text, r, why));
  // find gives npos when the expected words are not in the reason.
  EXPECT_NE(why.find(c.why), std::string::npos) << why;
  EXPECT_EQ(why.find('\n'), std::string::npos) << why;
}

INSTANTIATE_TEST_SUITE_P(
    Header, RefusedTextTest,
    ::testing::Values(
        TextCase{"empty_first_line", "\n" + kHeader, "not a Vorlen recording"},
        TextCase{"other_first_word", "vorlon replay 1\n", "not a Vorlen recording"},
        TextCase{"other_second_word", "vorlen replays 1\n", "not a Vorlen recording"},
        TextCase{"format_not_a_number", "vorlen replay one\n", "no format version"},
        TextCase{"more_after_the_format", "vorlen replay 1 more\n", "no format version"},
        TextCase{"format_0", "vorlen replay 0\n", "format version 0"},
        TextCase{"only_the_first_line", "vorlen replay 1\n", "cut short in its header"},
        TextCase{"cut_before_its_last_line",
                 "vorlen replay 1\n" + kGame + "\n" + kRecorded + "\n" + kSettings + "\n",
                 "cut short in its header"},
        TextCase{"game_misspelt", Header("gme 0.1.0", kRecorded, kSettings, kStart), "line 2"},
        TextCase{"game_without_version", Header("game", kRecorded, kSettings, kStart), "line 2"},
        TextCase{"game_of_41", Header("game " + std::string(41, 'g'), kRecorded, kSettings, kStart),
                 "line 2"},
        TextCase{"rules_this_game_does_not_play",
                 Header(kGame, "rules 2\n" + kRecorded, kSettings, kStart),
                 "line 3: recorded under the game's rules 2; this build plays rules 1 to 1"},
        TextCase{"rules_0", Header(kGame, "rules 0\n" + kRecorded, kSettings, kStart),
                 "line 3: recorded under the game's rules 0; this build plays rules 1 to 1"},
        TextCase{"rules_not_a_number", Header(kGame, "rules one\n" + kRecorded, kSettings, kStart),
                 "line 3: the header wants \"rules N\" here"},
        TextCase{"rules_without_number", Header(kGame, "rules\n" + kRecorded, kSettings, kStart),
                 "line 3: the header wants \"rules N\" here"},
        TextCase{"rules_more", Header(kGame, "rules 1 more\n" + kRecorded, kSettings, kStart),
                 "line 3: the header wants \"rules N\" here"},
        TextCase{"rules_twice", Header(kGame, "rules 1\nrules 1\n" + kRecorded, kSettings, kStart),
                 "line 4: the header wants \"recorded WHEN\" here"},
        TextCase{"rules_after_recorded", Header(kGame, kRecorded + "\nrules 1", kSettings, kStart),
                 "line 4: the header wants \"settings"},
        TextCase{"recorded_misspelt", Header(kGame, "recordid now", kSettings, kStart), "line 3"},
        TextCase{"recorded_without_when", Header(kGame, "recorded", kSettings, kStart), "line 3"},
        TextCase{"recorded_of_41",
                 Header(kGame, "recorded " + std::string(41, 'r'), kSettings, kStart), "line 3"},
        TextCase{"settings_misspelt",
                 Header(kGame, kRecorded, "setting ball 1 paddle 1 sound 1 mode 0", kStart),
                 "line 4"},
        TextCase{"settings_more", Header(kGame, kRecorded, kSettings + " more", kStart), "line 4"},
        TextCase{"start_misspelt", Header(kGame, kRecorded, kSettings, "begin level 1 by key F2"),
                 "line 5"},
        TextCase{"start_level_misspelt",
                 Header(kGame, kRecorded, kSettings, "start lvl 1 by key F2"), "line 5"},
        TextCase{"start_level_0", Header(kGame, kRecorded, kSettings, "start level 0 by key F2"),
                 "line 5"},
        TextCase{"start_level_16", Header(kGame, kRecorded, kSettings, "start level 16 by key F2"),
                 "line 5"},
        TextCase{"start_by_misspelt",
                 Header(kGame, kRecorded, kSettings, "start level 1 via key F2"), "line 5"},
        TextCase{"start_by_nothing", Header(kGame, kRecorded, kSettings, "start level 1 by"),
                 "line 5"},
        TextCase{"start_by_41",
                 Header(kGame, kRecorded, kSettings, "start level 1 by " + std::string(41, 'b')),
                 "line 5"}),
    Name);

// A settings line, as the header or an input, with one word or number wrong.
INSTANTIATE_TEST_SUITE_P(
    Settings, RefusedTextTest,
    ::testing::Values(
        TextCase{"ball_misspelt", kHeader + "0 settings bal 1 paddle 1 sound 1 mode 0\n", "line 6"},
        TextCase{"ball_0", kHeader + "0 settings ball 0 paddle 1 sound 1 mode 0\n", "line 6"},
        TextCase{"ball_7", kHeader + "0 settings ball 7 paddle 1 sound 1 mode 0\n", "line 6"},
        TextCase{"paddle_misspelt", kHeader + "0 settings ball 1 padle 1 sound 1 mode 0\n",
                 "line 6"},
        TextCase{"paddle_0", kHeader + "0 settings ball 1 paddle 0 sound 1 mode 0\n", "line 6"},
        TextCase{"paddle_11", kHeader + "0 settings ball 1 paddle 11 sound 1 mode 0\n", "line 6"},
        TextCase{"sound_misspelt", kHeader + "0 settings ball 1 paddle 1 sond 1 mode 0\n",
                 "line 6"},
        TextCase{"sound_2", kHeader + "0 settings ball 1 paddle 1 sound 2 mode 0\n", "line 6"},
        TextCase{"sound_minus_1", kHeader + "0 settings ball 1 paddle 1 sound -1 mode 0\n",
                 "line 6"},
        TextCase{"mode_misspelt", kHeader + "0 settings ball 1 paddle 1 sound 1 mod 0\n", "line 6"},
        TextCase{"mode_2", kHeader + "0 settings ball 1 paddle 1 sound 1 mode 2\n", "line 6"},
        TextCase{"mode_missing", kHeader + "0 settings ball 1 paddle 1 sound 1 mode\n", "line 6"},
        TextCase{"number_with_a_tail", kHeader + "0 settings ball 1x paddle 1 sound 1 mode 0\n",
                 "line 6"},
        TextCase{"number_too_big",
                 kHeader + "0 settings ball 1 paddle 1 sound 99999999999999999999 mode 0\n",
                 "line 6"}),
    Name);

// Event refusals: the moment must be a non-negative whole number followed by exactly one space and
// a word; each input word takes only its own list and nothing after; pointers must be finite
// floats within ±1000000, so 1e39, past the largest float, fails; draws must be non-negative,
// alone and at most 32 characters; late ticks must be due above 0.
INSTANTIATE_TEST_SUITE_P(
    Events, RefusedTextTest,
    ::testing::Values(
        TextCase{"moment_negative", kHeader + "-1 launch\n", "no moment"},
        TextCase{"moment_with_a_tail", kHeader + "1x launch\n", "no moment"},
        TextCase{"moment_alone", kHeader + "5\n", "nothing after the moment"},
        TextCase{"two_spaces", kHeader + "5  launch\n", "nothing after the moment"},
        TextCase{"key_unknown", kHeader + "0 key Enter\n", "\"key\" is not an input"},
        TextCase{"key_missing", kHeader + "0 key\n", "\"key\" is not an input"},
        TextCase{"key_and_more", kHeader + "0 key Esc Esc\n", "\"key\" is not an input"},
        TextCase{"launch_and_more", kHeader + "0 launch now\n", "\"launch\" is not an input"},
        TextCase{"button_unknown", kHeader + "0 button quit\n", "\"button\" is not an input"},
        TextCase{"menu_unknown", kHeader + "0 menu quit\n", "\"menu\" is not an input"},
        TextCase{"prompt_unknown", kHeader + "0 prompt quit\n", "\"prompt\" is not an input"},
        TextCase{"key_of_a_button", kHeader + "0 key start\n", "\"key\" is not an input"},
        TextCase{"button_of_a_menu", kHeader + "0 button restart\n", "\"button\" is not"},
        TextCase{"menu_of_a_prompt", kHeader + "0 menu continue\n", "\"menu\" is not an input"},
        TextCase{"end_of_a_key", kHeader + "0 end Esc level 1 score 0 lives 5 clock 00:01\n",
                 "the end is"},
        TextCase{"pointer_with_a_tail", kHeader + "0 pointer 12x\n", "\"pointer\" is not"},
        TextCase{"pointer_missing", kHeader + "0 pointer\n", "\"pointer\" is not"},
        TextCase{"pointer_infinite", kHeader + "0 pointer inf\n", "\"pointer\" is not"},
        TextCase{"pointer_past_a_float", kHeader + "0 pointer 1e39\n", "\"pointer\" is not"},
        TextCase{"pointer_far_left", kHeader + "0 pointer -1000001\n", "\"pointer\" is not"},
        TextCase{"pointer_far_right", kHeader + "0 pointer 1000001\n", "\"pointer\" is not"},
        TextCase{"draw_negative", kHeader + "0 draw -0x1p-1\n", "a draw is"},
        TextCase{"draw_with_a_tail", kHeader + "0 draw 0.5x\n", "a draw is"},
        TextCase{"draw_and_more", kHeader + "0 draw 0.5 0.5\n", "a draw is"},
        TextCase{"draw_missing", kHeader + "0 draw\n", "a draw is"},
        TextCase{"draw_of_33", kHeader + "0 draw 0." + std::string(31, '5') + "\n", "a draw is"},
        TextCase{"draw_of_100", kHeader + "0 draw 0." + std::string(98, '5') + "\n", "a draw is"},
        TextCase{"late_due_0", kHeader + "5 late 0\n", "late ticks"},
        TextCase{"late_and_more", kHeader + "5 late 4 4\n", "late ticks"},
        TextCase{"late_missing", kHeader + "5 late\n", "late ticks"}),
    Name);

// A checkpoint or an end with one word or number wrong.
INSTANTIATE_TEST_SUITE_P(
    CheckpointsAndEnds, RefusedTextTest,
    ::testing::Values(
        TextCase{"hash_of_15",
                 kHeader + "0 check 123456789abcdef level 1 score 0 lives 5 clock 00:01\n",
                 "a checkpoint is"},
        TextCase{"hash_of_17",
                 kHeader + "0 check 00123456789abcdef level 1 score 0 lives 5 clock 00:01\n",
                 "a checkpoint is"},
        TextCase{"hash_not_hex",
                 kHeader + "0 check 0123456789abcdeg level 1 score 0 lives 5 clock 00:01\n",
                 "a checkpoint is"},
        TextCase{"hash_no_digit",
                 kHeader + "0 check zzzzzzzzzzzzzzzz level 1 score 0 lives 5 clock 00:01\n",
                 "a checkpoint is"},
        TextCase{"hash_missing", kHeader + "0 check\n", "a checkpoint is"},
        TextCase{"check_level_misspelt",
                 kHeader + "0 check 0123456789abcdef levl 1 score 0 lives 5 clock 00:01\n",
                 "a checkpoint is"},
        TextCase{"check_level_100",
                 kHeader + "0 check 0123456789abcdef level 100 score 0 lives 5 clock 00:01\n",
                 "a checkpoint is"},
        TextCase{"check_score_misspelt",
                 kHeader + "0 check 0123456789abcdef level 1 scor 0 lives 5 clock 00:01\n",
                 "a checkpoint is"},
        TextCase{"check_score_negative",
                 kHeader + "0 check 0123456789abcdef level 1 score -1 lives 5 clock 00:01\n",
                 "a checkpoint is"},
        TextCase{"check_lives_misspelt",
                 kHeader + "0 check 0123456789abcdef level 1 score 0 live 5 clock 00:01\n",
                 "a checkpoint is"},
        TextCase{"check_lives_minus_2",
                 kHeader + "0 check 0123456789abcdef level 1 score 0 lives -2 clock 00:01\n",
                 "a checkpoint is"},
        TextCase{"check_clock_misspelt",
                 kHeader + "0 check 0123456789abcdef level 1 score 0 lives 5 clok 00:01\n",
                 "a checkpoint is"},
        TextCase{"check_clock_of_9",
                 kHeader + "0 check 0123456789abcdef level 1 score 0 lives 5 clock 123:45:67\n",
                 "a checkpoint is"},
        TextCase{"check_and_more", kHeader + kCheck + " more\n", "a checkpoint is"},
        TextCase{"end_unknown", kHeader + "0 end won level 1 score 0 lives 5 clock 00:01\n",
                 "the end is"},
        TextCase{"end_level_misspelt", kHeader + "0 end left levl 1 score 0 lives 5 clock 00:01\n",
                 "the end is"},
        TextCase{"end_level_100", kHeader + "0 end left level 100 score 0 lives 5 clock 00:01\n",
                 "the end is"},
        TextCase{"end_score_misspelt", kHeader + "0 end left level 1 scor 0 lives 5 clock 00:01\n",
                 "the end is"},
        TextCase{"end_score_past_the_most",
                 kHeader + "0 end left level 1 score 1000000000001 lives 5 clock 00:01\n",
                 "the end is"},
        TextCase{"end_lives_misspelt", kHeader + "0 end left level 1 score 0 live 5 clock 00:01\n",
                 "the end is"},
        TextCase{"end_lives_100", kHeader + "0 end left level 1 score 0 lives 100 clock 00:01\n",
                 "the end is"},
        TextCase{"end_clock_misspelt", kHeader + "0 end left level 1 score 0 lives 5 clok 00:01\n",
                 "the end is"},
        TextCase{"end_clock_missing", kHeader + "0 end left level 1 score 0 lives 5 clock\n",
                 "the end is"},
        TextCase{"end_clock_of_9", kHeader + "0 end left level 1 score 0 lives 5 clock 123:45:67\n",
                 "the end is"},
        TextCase{"end_and_more", kHeader + kEnd + " more\n", "the end is"},
        TextCase{"line_of_201", kHeader + "# " + std::string(199, 'c') + "\n", "longer than any"}),
    Name);

// ---- Files cut off ----

// A file cut off as a crash, a full disk or the power gone leaves it: it
// reads as far as its last whole line, and says which that is, the latest
// moment up to it and whether the cut fell inside the next line.
struct CutCase {
  const char* name;
  std::string text;
  // The wholeLines, ms and insideLine the reader must report for this text.
  CutOff cut;
};

class CutOffTextTest : public ::testing::TestWithParam<CutCase> {};

// Each cut text must still read, with no end and a cutOff matching the case in all three fields.
TEST_P(CutOffTextTest, ReadsAsFarAsItsLastWholeLine) {
  const CutCase& c = GetParam();
  const Recording r = Read(c.text);
  EXPECT_FALSE(r.endMs);
  ASSERT_TRUE(r.cutOff);
  EXPECT_EQ(r.cutOff->wholeLines, c.cut.wholeLines);
  EXPECT_EQ(r.cutOff->ms, c.cut.ms);
  EXPECT_EQ(r.cutOff->insideLine, c.cut.insideLine);
}

// Worked: kHeader alone is five whole lines at moment 0; adding "0 launch\n1200 pointer 5\n" makes
// seven at 1200; a line without its newline is never counted, so "700 launch\n1200 pointer 5"
// gives six at 700 with the cut inside; a draw's moment counts as the latest; 4096 zero bytes
// after the last newline count as one unfinished line.
INSTANTIATE_TEST_SUITE_P(
    Cuts, CutOffTextTest,
    ::testing::Values(
        CutCase{"right_after_the_header", kHeader, {5, 0, false}},
        CutCase{"inside_the_line_after_the_header", kHeader + "# the mom", {5, 0, true}},
        CutCase{"between_lines", kHeader + "0 launch\n1200 pointer 5\n", {7, 1200, false}},
        CutCase{"inside_a_line", kHeader + "0 launch\n1200 poi", {6, 0, true}},
        // A line that would read whole is still not taken without its line end:
        // "pointer 5" may have been "pointer 5550".
        CutCase{"before_a_line_end", kHeader + "700 launch\n1200 pointer 5", {6, 700, true}},
        CutCase{"inside_the_end_line",
                kHeader + "700 launch\n800 end left level 1 score 0 lives 5 clock 00:0",
                {6, 700, true}},
        CutCase{"before_the_end_lines_line_end", kHeader + "700 launch\n" + kEnd, {6, 700, true}},
        CutCase{"a_draw_names_the_latest_moment",
                kHeader + "100 launch\n250 draw 0x1p-1\n",
                {7, 250, false}},
        CutCase{"crlf_line_ends",
                "vorlen replay 1\r\ngame 0.1.0\r\nrecorded now\r\n" + kSettings + "\r\n" + kStart +
                    "\r\n5 launch\r\n7 laun",
                {6, 5, true}},
        CutCase{"zeros_after_a_power_loss",
                kHeader + "300 launch\n" + std::string(4096, '\0'),
                {6, 300, true}}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

// A cut inside the header is refused, not read as cut off, including the first line alone without
// its newline and a header that stops after its rules line; substr(0, 90) ends ten characters into
// the start line, since the four lines before it are 80 bytes. A bad whole line before the cut is
// still refused by number, and any bytes after an end line are refused.
INSTANTIATE_TEST_SUITE_P(
    Cuts, RefusedTextTest,
    ::testing::Values(
        TextCase{"inside_the_first_line", "vorlen rep", "cut short in its header"},
        TextCase{"before_the_first_lines_end", "vorlen replay 1", "cut short in its header"},
        TextCase{"inside_a_header_line", "vorlen replay 1\ngame 0.1.0\nrecor",
                 "cut short in its header"},
        TextCase{"inside_the_rules_line", "vorlen replay 1\ngame 0.1.0\nrul",
                 "cut short in its header"},
        TextCase{"after_the_rules_line", "vorlen replay 1\ngame 0.1.0\nrules 1\n",
                 "cut short in its header"},
        TextCase{"inside_the_headers_last_line",
                 Header(kGame, kRecorded, kSettings, kStart).substr(0, 90),
                 "cut short in its header"},
        TextCase{"another_first_line_unfinished", "vorlon replay 1", "not a Vorlen recording"},
        TextCase{"damaged_before_the_cut", kHeader + "0 laun\n5 launch", "line 6"},
        TextCase{"unfinished_after_the_end", kHeader + kEnd + "\n12", "more after the run's end"}),
    Name);

TEST(CutOffWordsTest, SayWhereInOneLine) {
  EXPECT_EQ(CutOffText(CutOff{1017, 1010, false}),
            "cut off after line 1017, at 1010 ms on the run's clock; how the run ended is not "
            "recorded");
  EXPECT_EQ(CutOffText(CutOff{1017, 1010, true}),
            "cut off inside line 1018, after line 1017 at 1010 ms on the run's clock; how the run "
            "ended is not recorded");
}

// A text of exactly the most a recording may hold reads; a byte more is refused.
TEST(RecordingSizeTest, TheMostARecordingMayHoldReadsAndAByteMoreIsRefused) {
  std::string text = kHeader;
  // Each comment line is 200 bytes with its newline, the longest a line may be.
  const std::string comment = "# " + std::string(197, 'c') + "\n";
  while (text.size() + comment.size() <= kReplayMaxBytes) text += comment;
  // The loop stops with fewer than 200 bytes left, so one last line of '#' fills the rest to
  // exactly kReplayMaxBytes, newline included, and stays within the line limit.
  text += std::string(kReplayMaxBytes - text.size() - 1, '#') + "\n";
  ASSERT_EQ(text.size(), kReplayMaxBytes);
  Recording r;
  std::string why;
  EXPECT_TRUE(ParseRecording(text, r, why)) << why;
  TempFolder folder;
  // The same text through a file checks that the file reader takes the limit too, not only the
  // parser.
  std::ofstream(folder.Path() / "most") << text;
  EXPECT_TRUE(ReadRecordingFile(folder.Path() / "most", r, why)) << why;

  // One newline more puts the text one byte past the limit; the parser and the file reader refuse
  // it with different reasons, the file reader's naming the limit in MiB.
  text += "\n";
  EXPECT_FALSE(ParseRecording(text, r, why));
  EXPECT_EQ(why, "longer than a recording may be");
  std::ofstream(folder.Path() / "more") << text;
  EXPECT_FALSE(ReadRecordingFile(folder.Path() / "more", r, why));
  EXPECT_NE(why.find("more than the 32 MiB"), std::string::npos) << why;
}

// Each list a recording holds takes at most its number of lines; the line
// after the last it takes is refused.
TEST(RecordingSizeTest, EachListTakesItsMostAndNoMore) {
  // Each line, the most lines its list takes, and the words of the reason for the line after.
  const struct {
    const char* line;
    size_t most;
    const char* why;
  } cases[] = {
      {"0 draw 0\n", kReplayMaxDraws, "more draws than"},
      {"0 launch\n", kReplayMaxEvents, "more events than"},
      {"5 late 1\n", kReplayMaxEvents, "more events than"},
      {"0 check 0123456789abcdef level 1 score 0 lives 5 clock 00:01\n", kReplayMaxCheckpoints,
       "more checkpoints than"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::string text = kHeader;
    const std::string line = c.line;
    // Reserving the whole length at once avoids repeated regrowth while the lines are appended.
    text.reserve(text.size() + line.size() * (c.most + 1));
    // most + 1 lines, one past the limit.
    for (size_t i = 0; i <= c.most; ++i) text += line;
    Recording r;
    std::string why;
    EXPECT_FALSE(ParseRecording(text, r, why));
    EXPECT_EQ(why, "line " + std::to_string(6 + c.most) + ": " + c.why + " a recording may hold");
  }
}

// ---- The player's folder ----

TEST(PlayerReplayFolderTest, ComesFromTheDataHomeOrElseFromHome) {
  // XDG_DATA_HOME is used only when set, non-empty and absolute; otherwise the folder goes under
  // HOME/.local/share, and with neither variable the path stays relative.
  const struct {
    const char* what;
    std::optional<std::string> data, home;
    std::filesystem::path folder;
  } cases[] = {
      {"the data home", "/data", "/home/p", "/data/vorlen/replays"},
      {"no data home", std::nullopt, "/home/p", "/home/p/.local/share/vorlen/replays"},
      {"an empty data home", "", "/home/p", "/home/p/.local/share/vorlen/replays"},
      {"a relative data home", "data", "/home/p", "/home/p/.local/share/vorlen/replays"},
      {"no home either", std::nullopt, std::nullopt, ".local/share/vorlen/replays"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gives both variables a value, or with nullopt none, before the folder is asked
    // for.
    ScopedEnv data("XDG_DATA_HOME", c.data);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(PlayerReplayFolder(), c.folder);
  }
}

// The recording's moment and the default file name are the time now, in UTC.
TEST(PlayerReplayFolderTest, TheMomentAndTheFileNameAreTheTimeNow) {
  // The times read before and after bracket the stamp and the file name; at one-second resolution
  // both must fall within them inclusive.
  const std::time_t before = std::time(nullptr);
  const std::string now = UtcNow();
  TempFolder home;
  // The folder is made with no clock, so the name it gives the run comes from the time now.
  ReplayFolder folder(home.Path());
  folder.Begin("header\n");
  const std::string name = folder.Current().filename().string();
  const std::time_t after = std::time(nullptr);

  std::tm parsed{};
  // Twenty characters is the full year-month-dayThour:minute:second form ending in Z.
  ASSERT_EQ(now.size(), 20u) << now;
  // strptime returns a pointer past what it matched, so an empty rest shows nothing follows the Z.
  const char* rest = strptime(now.c_str(), "%Y-%m-%dT%H:%M:%SZ", &parsed);
  ASSERT_NE(rest, nullptr) << now;
  EXPECT_EQ(*rest, '\0') << now;
  // timegm reads the fields as UTC, where mktime would read them as local time.
  const std::time_t at = timegm(&parsed);
  EXPECT_LE(before, at) << now;
  EXPECT_LE(at, after) << now;

  std::tm named{};
  // rfind from position 0 gives 0 only when the name begins with "run-".
  ASSERT_EQ(name.rfind("run-", 0), 0u) << name;
  // After the four characters of "run-" comes the stamp, then the extension.
  rest = strptime(name.c_str() + 4, "%Y%m%d-%H%M%S", &named);
  ASSERT_NE(rest, nullptr) << name;
  EXPECT_STREQ(rest, ".vorlen-replay") << name;
  const std::time_t namedAt = timegm(&named);
  EXPECT_LE(before, namedAt) << name;
  EXPECT_LE(namedAt, after) << name;
}

// A game started with its standard input closed opens the recording it
// checks as descriptor 0, and reads it as any other.
TEST(RecordingFileTest, IsReadWhenItGetsDescriptorZero) {
  TempFolder folder;
  // The file is written and closed before standard input is closed, so only the reader's open can
  // take descriptor 0.
  std::ofstream(folder.Path() / "run") << kHeader + "0 launch\n";
  const StdinClosed stdinClosed;
  Recording r;
  std::string why;
  EXPECT_TRUE(ReadRecordingFile(folder.Path() / "run", r, why)) << why;
  EXPECT_EQ(r.events.size(), 1u);
  // Descriptor 0 free again shows the reader closed its file, even though that file held the
  // descriptor standard input uses.
  EXPECT_FALSE(DescriptorOpen(0)) << "the file is closed after reading";
}

// Files in the folder that are not the game's runs (shorter than a run's
// name, or named otherwise) are left where they are.
TEST(PlayerReplayFolderTest, OtherFilesInTheFolderAreLeftAlone) {
  TempFolder home;
  // Names that look like parts of a run's name; each must survive the pruning.
  const std::vector<std::string> others = {"run-", "run-1", "notes.txt", ".vorlen-replay",
                                           "run-x.vorlen-replay.bak"};
  for (const std::string& name : others) std::ofstream(home.Path() / name) << "mine";
  int second = 0;
  // The clock gives a new stamp each call, 101 then 102 and on, so each run has its own name and
  // the oldest is the one at 101.
  ReplayFolder folder(home.Path(),
                      [&second] { return "20261213-" + std::to_string(100 + ++second); });
  RunResult left;
  left.end = RunEnd::kLeft;
  // One run more than the folder keeps makes it prune exactly one.
  for (int run = 0; run < kKeptRuns + 1; ++run) {
    folder.Begin("run\n");
    // A left end keeps the run's plain name, which is why the names checked below have no suffix.
    folder.End("end\n", left);
  }
  for (const std::string& name : others) {
    SCOPED_TRACE(name);
    EXPECT_EQ(testing::ReadFile(home.Path() / name), "mine");
  }
  // Of the game's 21 runs the oldest went, and only it.
  EXPECT_FALSE(std::filesystem::exists(home.Path() / "run-20261213-101.vorlen-replay"));
  EXPECT_TRUE(std::filesystem::exists(home.Path() / "run-20261213-102.vorlen-replay"));
}

// A run's file is closed when the next run begins without the last one's end
// and when the folder goes, also when it got descriptor 0.
TEST(PlayerReplayFolderTest, ARunsFileIsClosedWhenTheNextBeginsAndWhenTheFolderGoes) {
  TempFolder home;
  // Standard input is closed first, so the first run's file gets descriptor 0.
  const StdinClosed stdinClosed;
  int second = 0;
  {
    // The clock gives stamps ending 1, 2 and 3, one per Begin.
    ReplayFolder folder(home.Path(),
                        [&second] { return "20261213-00000" + std::to_string(++second); });
    folder.Begin("first\n");
    ASSERT_TRUE(DescriptorOpen(0)) << "the first run's file took descriptor 0";
    const std::filesystem::path first = folder.Current();
    // The first file keeps its plain name and holds only its header, as checked below.
    folder.Begin("second\n");
    // The first file was closed before the second was opened, which took 0 again.
    EXPECT_EQ(std::filesystem::read_symlink("/proc/self/fd/0"), folder.Current());
    EXPECT_EQ(testing::ReadFile(first), "first\n");
    RunResult victory;
    victory.end = RunEnd::kVictory;
    // A victory end writes its line, closes the file and adds "-victory" to its name, as the
    // listing below shows.
    folder.End("end\n", victory);
    EXPECT_FALSE(DescriptorOpen(0)) << "the run's end closed its file";
    folder.Begin("third\n");
    ASSERT_TRUE(DescriptorOpen(0));
  }
  // The third run was never ended; its file was closed as the folder went out of scope and keeps
  // its plain name with only its header.
  EXPECT_FALSE(DescriptorOpen(0)) << "the folder closed its file as it went";
  std::vector<std::string> names;
  // Directory order is unspecified, so the names are sorted before comparing.
  for (const auto& entry : std::filesystem::directory_iterator(home.Path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"run-20261213-000001.vorlen-replay",
                                             "run-20261213-000002-victory.vorlen-replay",
                                             "run-20261213-000003.vorlen-replay"}));
  EXPECT_EQ(testing::ReadFile(home.Path() / "run-20261213-000002-victory.vorlen-replay"),
            "second\nend\n");
  EXPECT_EQ(testing::ReadFile(home.Path() / "run-20261213-000003.vorlen-replay"), "third\n");
}

// Runs begun in one second get a number after the first's name, up to 99;
// past that, and on any other failure to make the file, the folder says so
// once, naming the file it tried, and records nothing.
TEST(PlayerReplayFolderTest, RunsBegunInOneSecondAreNumbered) {
  TempFolder home;
  std::vector<std::string> said;
  // The clock always gives the same stamp, so each run after the first needs a number; the third
  // argument collects what the folder says.
  ReplayFolder folder(
      home.Path(), [] { return std::string("20261213-000001"); },
      [&said](const std::string& line) { said.push_back(line); });
  RunResult left;
  left.end = RunEnd::kLeft;
  for (int run = 1; run <= 3; ++run) {
    folder.Begin("run " + std::to_string(run) + "\n");
    folder.End("end\n", left);
  }
  // The first run has no number and the second gets -2, not -1.
  EXPECT_EQ(testing::ReadFile(home.Path() / "run-20261213-000001.vorlen-replay"), "run 1\nend\n");
  EXPECT_EQ(testing::ReadFile(home.Path() / "run-20261213-000001-2.vorlen-replay"), "run 2\nend\n");
  EXPECT_EQ(testing::ReadFile(home.Path() / "run-20261213-000001-3.vorlen-replay"), "run 3\nend\n");
  // Files for numbers 4 to 99 are made by hand, leaving the next run no number to take.
  for (int n = 4; n <= 99; ++n)
    std::ofstream(home.Path() / ("run-20261213-000001-" + std::to_string(n) + ".vorlen-replay"));
  // The 100th run fails, so nothing is recorded: Current is empty and End writes nothing.
  folder.Begin("run 100\n");
  EXPECT_TRUE(folder.Current().empty());
  folder.End("end\n", left);
  EXPECT_FALSE(std::filesystem::exists(home.Path() / "run-20261213-000001-100.vorlen-replay"));
  ASSERT_EQ(said.size(), 1u);
  // The message names the last name tried, -99, with the system's text for the error.
  EXPECT_NE(said[0].find("(run-20261213-000001-99.vorlen-replay): File exists"), std::string::npos)
      << said[0];
}

TEST(PlayerReplayFolderTest, AFileThatCannotBeMadeIsNotTriedUnderOtherNumbers) {
  TempFolder home;
  std::vector<std::string> said;
  // A 250-character stamp makes a file name too long for the file system, so the folder says so
  // once and tries no numbered name.
  const std::string stamp(250, 's');
  ReplayFolder folder(
      home.Path(), [&stamp] { return stamp; },
      [&said](const std::string& line) { said.push_back(line); });
  folder.Begin("run\n");
  EXPECT_TRUE(folder.Current().empty());
  ASSERT_EQ(said.size(), 1u);
  // The name in the message has no number, showing the first failure ended the attempt.
  EXPECT_NE(said[0].find("(run-" + stamp + ".vorlen-replay): File name too long"),
            std::string::npos)
      << said[0];
}

// The file of the run being recorded is named while the run goes on, and
// none is once it ended or its folder could not be made; lines given outside
// a run go nowhere and say nothing.
TEST(PlayerReplayFolderTest, TheCurrentFileIsNamedOnlyWhileARunIsRecorded) {
  TempFolder home;
  // A folder not yet made, so Begin must make it.
  const std::filesystem::path replays = home.Path() / "replays";
  std::vector<std::string> said;
  ReplayFolder folder(
      replays, [] { return std::string("20261213-000001"); },
      [&said](const std::string& line) { said.push_back(line); });
  RunResult left;
  left.end = RunEnd::kLeft;
  RunResult victory;
  victory.end = RunEnd::kVictory;
  // With no run open, Add and End write nowhere and say nothing.
  folder.Add("before any run\n");
  folder.End("end\n", victory);
  EXPECT_TRUE(said.empty()) << said[0];
  folder.Begin("run\n");
  EXPECT_EQ(folder.Current(), replays / "run-20261213-000001.vorlen-replay");
  // Add writes its text as given, with no newline added, so End's line follows straight after it.
  folder.Add("+");  // a line of one byte
  folder.End("end\n", left);
  // Once the run has ended, the folder names no current file.
  EXPECT_TRUE(folder.Current().empty());
  folder.Add("after the run\n");
  EXPECT_TRUE(said.empty()) << said[0];
  EXPECT_EQ(testing::ReadFile(replays / "run-20261213-000001.vorlen-replay"), "run\n+end\n");

  folder.Begin("run\n");
  ASSERT_FALSE(folder.Current().empty());
  // Replacing the folder with a plain file makes the next Begin fail to make its folder.
  std::filesystem::remove_all(replays);
  std::ofstream(replays) << "x";
  folder.Begin("run\n");
  EXPECT_TRUE(folder.Current().empty());
  // That failure is said once.
  EXPECT_EQ(said.size(), 1u);
}

// With no one given to tell, the folder that cannot be written says its one
// line on standard error.
TEST(PlayerReplayFolderTest, WithNoOneToTellTheLineGoesToStandardError) {
  TempFolder home;
  // A plain file stands where a folder is needed, so the replays folder under it can never be
  // made.
  std::ofstream(home.Path() / "file") << "x";
  // No clock and no one to tell are given.
  ReplayFolder folder(home.Path() / "file" / "replays");
  ::testing::internal::CaptureStderr();
  // Two Begins fail the same way, but only one line may reach standard error.
  folder.Begin("run\n");
  folder.Begin("run\n");
  const std::string said = ::testing::internal::GetCapturedStderr();
  // rfind from 0 checks the line starts with the program's prefix and the words of the failure.
  EXPECT_EQ(said.rfind("vorlen: cannot make the recordings' folder", 0), 0u) << said;
  // One newline shows a single line was written for both failures.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

}  // namespace
}  // namespace vorlen
