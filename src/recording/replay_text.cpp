/*
 * Turns a recorded run into lines of text and reads such text back into a Recording, checking
 * every line. The writers build each line from a moment in milliseconds followed by words taken
 * from the shared word tables and number formatters. Reading goes through the Words splitter and
 * small per-line readers. ParseRecording walks the header lines in a fixed order and then the
 * timed lines, while ReadRecordingFile caps and reads a file's bytes before handing them to
 * ParseRecording. Because the word tables serve both directions, a word's position in its table is
 * the value a file stands for.
 */
#include "recording/replay_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vorlen {

namespace {

// A word's index is what PlayerInput::choice holds: WordOf writes by index and OneOf reads back
// the index, so reordering a table changes how existing files read.
constexpr std::array<const char*, 10> kKeyWords{"Esc",  "Space", "Left", "Up", "Right",
                                                "Down", "F2",    "F3",   "F4", "Other"};
constexpr std::array<const char*, 4> kButtonWords{"start", "settings", "about", "exit"};
constexpr std::array<const char*, 4> kMenuWords{"restart", "return", "settings", "cancel"};
constexpr std::array<const char*, 2> kPromptWords{"continue", "return"};
// The order here maps ReadResult's matched index back to a RunEnd; the words themselves come from
// RunEndWords.
constexpr std::array<RunEnd, 6> kEnds{RunEnd::kVictory, RunEnd::kGameOver, RunEnd::kOverTime,
                                      RunEnd::kLeft,    RunEnd::kRestart,  RunEnd::kClosed};

// An out-of-range value is written as "?", which no reading table holds, so a line carrying it is
// refused when read back.
template <size_t N>
const char* WordOf(const std::array<const char*, N>& words, int value) {
  return value >= 0 && static_cast<size_t>(value) < N ? words[static_cast<size_t>(value)] : "?";
}

// A float or double written so that it reads back to the same value.
std::string Exact(double value) {
  // "%a" writes hexadecimal floating point, for example 0.75 as "0x1.8p-1", which strtod in
  // Words::Real reads back bit for bit.
  char text[40];
  std::snprintf(text, sizeof text, "%a", value);
  return text;
}

// The shortest text that reads back to the same float.
std::string ExactFloat(float value) {
  // On a conversion error this gives empty text.
  char text[40];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return std::string(text, error == std::errc() ? end : text);
}

// Floats go through the same shortest to_chars as ExactFloat, so a pointer line appended in place
// reads the same as InputText's.
template <typename T>
void AppendNumber(std::string& out, T value) {
  char text[40];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  if (error == std::errc()) out.append(text, end);
}

// The first line of every recording this game reads.
constexpr std::string_view kFirstLine = "vorlen replay 1";
// kFirstLine is only used to recognise a cut-short first line; the first line itself is checked
// word by word against kReplayFormat.
static_assert(kReplayFormat == 1, "kFirstLine names the format version");

// The rules of every file written before the header named them.
constexpr int kRulesOfAFileWithoutTheLine = 1;

// Every timed line starts this way, so the reader's first Integer is always the moment.
std::string Moment(int64_t ms) {
  return std::to_string(ms) + " ";
}

// Each kind's first word is the one ReadInputWords dispatches on, and the settings text doubles as
// the header's settings line.
std::string InputWords(const PlayerInput& input) {
  using Kind = PlayerInput::Kind;
  switch (input.kind) {
    case Kind::kPointer:
      return "pointer " + ExactFloat(input.x);
    case Kind::kKey:
      return std::string("key ") + WordOf(kKeyWords, input.choice);
    case Kind::kLaunch:
      return "launch";
    case Kind::kTitleButton:
      return std::string("button ") + WordOf(kButtonWords, input.choice);
    case Kind::kEscMenu:
      return std::string("menu ") + WordOf(kMenuWords, input.choice);
    case Kind::kEndPrompt:
      return std::string("prompt ") + WordOf(kPromptWords, input.choice);
    case Kind::kSettings: {
      const Settings& s = input.settings;
      return "settings ball " + std::to_string(s.ballColor) + " paddle " +
             std::to_string(s.boardStyle) + " sound " + std::to_string(s.soundEffect) + " mode " +
             std::to_string(s.gameMode);
    }
    case Kind::kSettingsClosed:
      return "settings-closed";
    case Kind::kAboutClosed:
      return "about-closed";
  }
  return "?";
}

// The clock comes last and ReadResult takes it as a single word of at most 8 characters.
std::string ResultWords(const RunResult& r) {
  return std::string(RunEndWords(r.end)) + " level " + std::to_string(r.level) + " score " +
         std::to_string(r.score) + " lives " + std::to_string(r.lives) + " clock " + r.clock;
}

// ---- Reading ----

// The words of one line, separated by single spaces.
class Words {
 public:
  explicit Words(std::string_view line) : rest_(line) {}
  // False at the end of the line and also on an empty word, so a doubled space stops reading: "a
  // b" yields "a", then fails. A single trailing space is consumed with the word before it, so
  // "clock " leaves nothing and Done is true.
  bool Next(std::string_view& word) {
    if (rest_.empty()) return false;
    const size_t space = rest_.find(' ');
    word = rest_.substr(0, space);
    rest_ = space == std::string_view::npos ? std::string_view() : rest_.substr(space + 1);
    return !word.empty();
  }
  // The word is consumed even when it does not match; every caller refuses the line on false.
  bool Word(std::string_view expected) {
    std::string_view w;
    return Next(w) && w == expected;
  }
  template <typename T>
  bool Integer(T& value, T low, T high) {
    std::string_view w;
    if (!Next(w)) return false;
    T v{};
    const auto [end, error] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (error != std::errc() || end != w.data() + w.size() || v < low || v > high) return false;
    value = v;
    return true;
  }
  // Exactly 16 hex digits with no "0x", the width CheckpointText pads to.
  bool Hex(uint64_t& value) {
    std::string_view w;
    if (!Next(w) || w.size() != 16) return false;
    const auto [end, error] = std::from_chars(w.data(), w.data() + w.size(), value, 16);
    return error == std::errc() && end == w.data() + w.size();
  }
  // from_chars accepts "inf" and "nan", which the isfinite test refuses.
  bool Float(float& value) {
    std::string_view w;
    if (!Next(w)) return false;
    float v = 0;
    const auto [end, error] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (error != std::errc() || end != w.data() + w.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
  }
  // strtod is used because it reads the "0x…p…" form Exact writes. It needs a terminated string,
  // so the word is copied; the 32-character cap keeps the copy and its terminator inside the
  // 40-byte buffer.
  bool Real(double& value) {
    std::string_view w;
    if (!Next(w) || w.size() > 32) return false;
    char text[40];
    std::memcpy(text, w.data(), w.size());
    text[w.size()] = '\0';
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text, &end);
    if (end != text + w.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
  }
  template <size_t N>
  bool OneOf(const std::array<const char*, N>& words, int& value) {
    std::string_view w;
    if (!Next(w)) return false;
    for (size_t i = 0; i < N; ++i) {
      if (w == words[i]) {
        value = static_cast<int>(i);
        return true;
      }
    }
    return false;
  }
  // Takes the remainder with its spaces, so "game 0.1.0 beta" yields "0.1.0 beta".
  bool Rest(std::string_view& rest) {
    rest = rest_;
    rest_ = {};
    return !rest.empty();
  }
  bool Done() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

// The words must come in the order InputWords writes them; ball and paddle run from 1 to their
// counts, sound and mode are 0 or 1.
bool ReadSettings(Words& w, Settings& s) {
  return w.Word("ball") && w.Integer<int16_t>(s.ballColor, 1, kBallColours) && w.Word("paddle") &&
         w.Integer<int16_t>(s.boardStyle, 1, kPaddleStyles) && w.Word("sound") &&
         w.Integer<int16_t>(s.soundEffect, 0, 1) && w.Word("mode") &&
         w.Integer<int16_t>(s.gameMode, 0, 1);
}

// The comma expressions set the kind before reading any arguments, so the kind is set even when
// the line is then refused.
bool ReadInputWords(std::string_view what, Words& w, PlayerInput& in) {
  using Kind = PlayerInput::Kind;
  if (what == "pointer") {
    in.kind = Kind::kPointer;
    return w.Float(in.x) && in.x >= -1e6f && in.x <= 1e6f;
  }
  if (what == "key") return in.kind = Kind::kKey, w.OneOf(kKeyWords, in.choice);
  if (what == "launch") return in.kind = Kind::kLaunch, true;
  if (what == "button") return in.kind = Kind::kTitleButton, w.OneOf(kButtonWords, in.choice);
  if (what == "menu") return in.kind = Kind::kEscMenu, w.OneOf(kMenuWords, in.choice);
  if (what == "prompt") return in.kind = Kind::kEndPrompt, w.OneOf(kPromptWords, in.choice);
  if (what == "settings") return in.kind = Kind::kSettings, ReadSettings(w, in.settings);
  if (what == "settings-closed") return in.kind = Kind::kSettingsClosed, true;
  if (what == "about-closed") return in.kind = Kind::kAboutClosed, true;
  return false;
}

bool ReadResult(Words& w, RunResult& r) {
  int end = 0;
  std::string_view clock;
  std::array<const char*, 6> words{};
  // The table is built from RunEndWords on each call, so reading matches what ResultWords writes.
  for (size_t i = 0; i < kEnds.size(); ++i) words[i] = RunEndWords(kEnds[i]);
  if (!w.OneOf(words, end)) return false;
  r.end = kEnds[static_cast<size_t>(end)];
  if (!(w.Word("level") && w.Integer<int>(r.level, 0, 99) && w.Word("score") &&
        w.Integer<int64_t>(r.score, 0, 1'000'000'000'000) && w.Word("lives") &&
        w.Integer<int>(r.lives, -1, 99) && w.Word("clock") && w.Next(clock) && clock.size() <= 8))
    return false;
  r.clock = std::string(clock);
  return true;
}

// Unlike an end line, the clock here may be missing: a checkpoint taken with no clock panel is
// written as "clock " and reads back with its clock left as it was.
bool ReadCheckpoint(Words& w, Checkpoint& c) {
  std::string_view clock;
  if (!(w.Hex(c.hash) && w.Word("level") && w.Integer<int>(c.level, 0, 99) && w.Word("score") &&
        w.Integer<int64_t>(c.score, 0, 1'000'000'000'000) && w.Word("lives") &&
        w.Integer<int>(c.lives, -1, 99) && w.Word("clock")))
    return false;
  if (w.Next(clock)) {
    if (clock.size() > 8) return false;
    c.clock = std::string(clock);
  }
  return true;
}

}  // namespace

// The rules line is always written, right after the game line, where the reader looks for it. The
// closing '#' line is skipped on reading, and the rules line is not one of the five header lines
// the reader counts.
std::string HeaderText(const Recording& r) {
  PlayerInput settings;
  settings.kind = PlayerInput::Kind::kSettings;
  settings.settings = r.settings;
  return "vorlen replay " + std::to_string(kReplayFormat) + "\ngame " + r.gameVersion + "\nrules " +
         std::to_string(r.rules) + "\nrecorded " + r.recordedAt + "\n" + InputWords(settings) +
         "\nstart level " + std::to_string(r.startLevel) + " by " + r.startedBy +
         "\n# the moment in ms on the run's clock, then what happened\n";
}

std::string InputText(int64_t ms, const PlayerInput& input) {
  return Moment(ms) + InputWords(input);
}

// Produces the same text as EventText for late ticks, without building temporary strings.
void AppendLateLine(std::string& out, int64_t ms, int64_t due) {
  AppendNumber(out, ms);
  out += " late ";
  AppendNumber(out, due);
  out += '\n';
}

void AppendInputLine(std::string& out, int64_t ms, const PlayerInput& input) {
  // The pointer comes with nearly every tick: its line is written in place.
  if (input.kind == PlayerInput::Kind::kPointer) {
    AppendNumber(out, ms);
    out += " pointer ";
    AppendNumber(out, input.x);
  } else {
    out += InputText(ms, input);
  }
  out += '\n';
}

std::string EventText(const ReplayEvent& e) {
  if (e.kind == ReplayEvent::Kind::kLateTicks)
    return Moment(e.ms) + "late " + std::to_string(e.due);
  return InputText(e.ms, e.input);
}

std::string DrawText(int64_t ms, double value) {
  return Moment(ms) + "draw " + Exact(value);
}

// The hash is padded to 16 lowercase hex digits, the exact width Words::Hex requires; 20 bytes
// hold the digits and the terminator.
std::string CheckpointText(const Checkpoint& c) {
  char hash[20];
  std::snprintf(hash, sizeof hash, "%016" PRIx64, c.hash);
  return Moment(c.ms) + "check " + hash + " level " + std::to_string(c.level) + " score " +
         std::to_string(c.score) + " lives " + std::to_string(c.lives) + " clock " + c.clock;
}

std::string EndText(int64_t ms, const RunResult& result) {
  return Moment(ms) + "end " + ResultWords(result);
}

std::string StartWords(const PlayerInput& input) {
  return InputWords(input);
}

// Merges the three lists, each already in moment order, by moment; on equal moments an event goes
// first, then a draw, then a checkpoint. The counts are clamped to the lists' sizes, and a draw
// with no moment of its own takes the last moment written.
std::string WatchedLines(const Recording& recording, size_t events, size_t draws,
                         size_t checkpoints) {
  events = std::min(events, recording.events.size());
  draws = std::min(draws, recording.draws.size());
  checkpoints = std::min(checkpoints, recording.checkpoints.size());
  std::string out;
  size_t e = 0, d = 0, c = 0;
  int64_t last = 0;
  const auto drawMs = [&](size_t i) {
    return i < recording.drawMs.size() ? recording.drawMs[i] : last;
  };
  while (e < events || d < draws || c < checkpoints) {
    const int64_t em = e < events ? recording.events[e].ms : INT64_MAX;
    const int64_t dm = d < draws ? drawMs(d) : INT64_MAX;
    const int64_t cm = c < checkpoints ? recording.checkpoints[c].ms : INT64_MAX;
    if (em <= dm && em <= cm) {
      out += EventText(recording.events[e++]);
      last = em;
    } else if (dm <= cm) {
      out += DrawText(dm, recording.draws[d++]);
      last = dm;
    } else {
      out += CheckpointText(recording.checkpoints[c++]);
      last = cm;
    }
    out += '\n';
  }
  return out;
}

std::string CutOffText(const CutOff& cut) {
  const std::string moment = std::to_string(cut.ms) + " ms on the run's clock";
  const std::string where =
      cut.insideLine ? "inside line " + std::to_string(cut.wholeLines + 1) + ", after line " +
                           std::to_string(cut.wholeLines) + " at " + moment
                     : "after line " + std::to_string(cut.wholeLines) + ", at " + moment;
  return "cut off " + where + "; how the run ended is not recorded";
}

bool ParseRecording(std::string_view text, Recording& r, std::string& why) {
  // Reset first; on refusal `r` keeps whatever was read up to the bad line.
  r = Recording{};
  if (text.size() > kReplayMaxBytes) {
    why = "longer than a recording may be";
    return false;
  }
  // Counts every line, blank and '#' lines included, from 1, as the messages quote them.
  size_t lineNumber = 0;
  int headerLines = 0;      // the five header lines come first, in order
  bool rulesNamed = false;  // the rules line, which may follow the game's
  r.rules = kRulesOfAFileWithoutTheLine;
  int64_t lastMs = 0;
  // Returns false so each refusal can be written as `return fail(...)`.
  const auto fail = [&](const std::string& what) {
    why = "line " + std::to_string(lineNumber) + ": " + what;
    return false;
  };
  while (!text.empty()) {
    ++lineNumber;
    const size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
    // A last line with no line end is where the file was cut off: the game
    // writes whole lines, so one without its end was never finished (a
    // crash, a full disk, the power gone; what it holds is not looked at).
    const bool unfinished = newline == std::string_view::npos;
    // Lets files with CRLF line ends read like LF ones.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // After a complete header, an unfinished line with no end seen becomes the cut; its text is
    // never parsed.
    if (unfinished && headerLines == 5 && !r.endMs) {
      r.cutOff = CutOff{lineNumber - 1, lastMs, true};
      break;
    }
    // An unfinished first line that is a prefix of kFirstLine, such as "vorl", reads as a cut
    // header rather than as not being a recording.
    if (unfinished && (headerLines > 0 || kFirstLine.starts_with(line)) && headerLines < 5) {
      why = "cut short in its header";
      return false;
    }
    // The first line must be the format line itself; blank and '#' lines are only skipped after
    // it.
    if (headerLines == 0) {
      Words w(line);
      int format = 0;
      if (!(w.Word("vorlen") && w.Word("replay")))
        return fail("not a Vorlen recording (it starts \"vorlen replay\")");
      if (!w.Integer<int>(format, 0, 1'000'000) || !w.Done())
        return fail("no format version after \"vorlen replay\"");
      if (format != kReplayFormat)
        return fail("format version " + std::to_string(format) +
                    ", and this game reads only version " + std::to_string(kReplayFormat));
      ++headerLines;
      continue;
    }
    if (line.size() > 200) return fail("a line longer than any a recording has");
    // Blank and comment lines may appear anywhere after the first line, inside the header too.
    if (line.empty() || line[0] == '#') continue;
    Words w(line);
    // A rules line is taken only between the game and recorded lines, and only once; a second one
    // fails as a bad "recorded" line.
    if (headerLines == 2 && !rulesNamed && line.starts_with("rules")) {
      int rules = 0;
      if (!(w.Word("rules") && w.Integer<int>(rules, 0, 1'000'000) && w.Done()))
        return fail("the header wants \"rules N\" here");
      if (rules < kOldestRulesVersion || rules > kRulesVersion)
        return fail("recorded under the game's rules " + std::to_string(rules) +
                    "; this build plays rules " + std::to_string(kOldestRulesVersion) + " to " +
                    std::to_string(kRulesVersion));
      r.rules = rules;
      rulesNamed = true;
      continue;
    }
    if (headerLines < 5) {
      std::string_view rest;
      bool ok = false;
      switch (headerLines) {
        case 1:
          ok = w.Word("game") && w.Rest(rest) && rest.size() <= 40;
          r.gameVersion = std::string(rest);
          break;
        case 2:
          ok = w.Word("recorded") && w.Rest(rest) && rest.size() <= 40;
          r.recordedAt = std::string(rest);
          break;
        case 3:
          ok = w.Word("settings") && ReadSettings(w, r.settings) && w.Done();
          break;
        case 4:
          ok = w.Word("start") && w.Word("level") && w.Integer<int>(r.startLevel, 1, 15) &&
               w.Word("by") && w.Rest(rest) && rest.size() <= 40;
          r.startedBy = std::string(rest);
          break;
      }
      if (!ok) {
        // Index 0 is never used, because the first line is handled above.
        static constexpr const char* kHeader[] = {"", "game VERSION", "recorded WHEN",
                                                  "settings ball N paddle N sound N mode N",
                                                  "start level N by INPUT"};
        return fail(std::string("the header wants \"") + kHeader[headerLines] + "\" here");
      }
      ++headerLines;
      continue;
    }
    // Only blank and '#' lines may follow an end line; the loop carries on to check them.
    if (r.endMs) return fail("more after the run's end");
    int64_t ms = 0;
    std::string_view what;
    // A moment may repeat but never go back; lastMs also gives the moment of any later cut.
    if (!w.Integer<int64_t>(ms, 0, kReplayMaxMs))
      return fail("no moment (milliseconds from 0 to a day) at the start of the line");
    if (ms < lastMs) return fail("a moment earlier than the line before");
    lastMs = ms;
    if (!w.Next(what)) return fail("nothing after the moment");
    if (what == "draw") {
      double value = 0;
      if (!w.Real(value) || value < 0 || value >= 1 || !w.Done())
        return fail("a draw is a number from 0 up to 1");
      if (r.draws.size() >= kReplayMaxDraws) return fail("more draws than a recording may hold");
      // Draws and their moments are pushed together, so both lists stay the same length.
      r.draws.push_back(value);
      r.drawMs.push_back(ms);
    } else if (what == "check") {
      Checkpoint c;
      c.ms = ms;
      if (!ReadCheckpoint(w, c) || !w.Done())
        return fail("a checkpoint is \"check HASH level N score N lives N clock MM:SS\"");
      if (r.checkpoints.size() >= kReplayMaxCheckpoints)
        return fail("more checkpoints than a recording may hold");
      r.checkpoints.push_back(std::move(c));
    } else if (what == "late") {
      ReplayEvent e;
      e.ms = ms;
      e.kind = ReplayEvent::Kind::kLateTicks;
      // The moment the ticks fell due runs from 1 up to the line's own moment.
      if (!w.Integer<int64_t>(e.due, 1, ms) || !w.Done())
        return fail("late ticks name the moment they fell due, at most the line's own");
      if (r.events.size() >= kReplayMaxEvents) return fail("more events than a recording may hold");
      r.events.push_back(e);
    } else if (what == "end") {
      if (!ReadResult(w, r.result) || !w.Done())
        return fail("the end is \"end HOW level N score N lives N clock MM:SS\"");
      r.endMs = ms;
    } else {
      // Any other word must name an input; it is quoted cut to 20 characters.
      ReplayEvent e;
      e.ms = ms;
      if (!ReadInputWords(what, w, e.input) || !w.Done())
        return fail("\"" + std::string(what.substr(0, 20)) + "\" is not an input this game knows");
      if (r.events.size() >= kReplayMaxEvents) return fail("more events than a recording may hold");
      r.events.push_back(e);
    }
  }
  // Reached only when the text has no lines at all, since a first line is either accepted or
  // refused.
  if (headerLines == 0) {
    why = "empty";
    return false;
  }
  if (headerLines < 5) {
    why = "cut short in its header";
    return false;
  }
  // Every line was whole but no end line came: the cut is after the last line, with insideLine
  // false.
  if (!r.endMs && !r.cutOff) r.cutOff = CutOff{lineNumber, lastMs, false};
  return true;
}

// O_NONBLOCK keeps open from waiting on a named pipe; the fstat checks then refuse anything that
// is not a regular file.
bool ReadRecordingFile(const std::filesystem::path& path, Recording& recording, std::string& why) {
  // Opened without waiting, so that a named pipe with no writer is not waited on.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  struct stat st {};
  std::string text;
  bool ok = ::fstat(fd, &st) == 0;
  if (!ok) {
    why = std::strerror(errno);
  } else if (S_ISDIR(st.st_mode)) {
    why = "a folder, not a recording";
    ok = false;
  } else if (!S_ISREG(st.st_mode)) {
    why = "not a regular file (a named pipe or a device)";
    ok = false;
  } else if (static_cast<uint64_t>(st.st_size) > kReplayMaxBytes) {
    why = std::to_string(static_cast<uint64_t>(st.st_size) >> 20) + " MiB, more than the " +
          std::to_string(kReplayMaxBytes >> 20) + " MiB a recording may have";
    ok = false;
  } else {
    // Read to the end, but never past the cap: the file may grow while it is read.
    text.resize(static_cast<size_t>(st.st_size) + 1);
    size_t got = 0;
    while (got < text.size()) {
      const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
      // A read interrupted by a signal is tried again.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        why = std::strerror(errno);
        ok = false;
        break;
      }
      // End of file; the file may have shrunk since fstat, so `got` can be less than its size.
      if (n == 0) break;
      got += static_cast<size_t>(n);
    }
    text.resize(got);
  }
  ::close(fd);
  if (!ok) return false;
  return ParseRecording(text, recording, why);
}

}  // namespace vorlen
