// The text of a recorded run: a header of a few lines, then one line per
// event, each starting with its moment in milliseconds on the run's clock.
//
//   vorlen replay 1
//   game 0.1.0
//   rules 1
//   recorded 2026-12-13T21:30:00Z
//   settings ball 3 paddle 2 sound 1 mode 0
//   start level 1 by key F2
//   0 draw 0x1.8p-1
//   1523 pointer 4567.5
//   2000 check 0123456789abcdef level 1 score 0 lives 5 clock 00:01
//   2011 late 2010
//   61234 end left level 1 score 40 lives 5 clock 01:01
//
// The rules line names the game's rules the run was played under
// (kRulesVersion, core/constants.h); a file written before the line existed
// has none, and was played under rules 1.
//
// The reader takes nothing on trust: a file larger than kReplayMaxBytes, a
// folder, a named pipe or a device, a line it does not know, a moment out of
// order or rules this game does not play is refused with one line saying why. A file with no end
// line was cut off (the game killed, the disk full, the power gone): it is read to its last whole
// line, and a last line without its line end is the cut, not a fault; only a cut inside the header
// is refused.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "recording/recording.h"

namespace vorlen {

inline constexpr int kReplayFormat = 1;
// What the reader takes at most: a 60-minute run with a busy mouse is about 15 MB.
inline constexpr uint64_t kReplayMaxBytes = 32u << 20;
inline constexpr size_t kReplayMaxEvents = 2'000'000;
inline constexpr size_t kReplayMaxDraws = 2'000'000;
inline constexpr size_t kReplayMaxCheckpoints = 100'000;
// The latest moment a recording may name: a day.
inline constexpr int64_t kReplayMaxMs = 24LL * 60 * 60 * 1000;

// The header: everything of `recording` up to its first event.
std::string HeaderText(const Recording& recording);
// Lines without their newline.
std::string InputText(int64_t ms, const PlayerInput& input);
// The same line with its newline, added to `out`.
void AppendInputLine(std::string& out, int64_t ms, const PlayerInput& input);
// A batch of ticks run late, its line added to `out`.
void AppendLateLine(std::string& out, int64_t ms, int64_t due);
std::string EventText(const ReplayEvent& event);
std::string DrawText(int64_t ms, double value);
std::string CheckpointText(const Checkpoint& checkpoint);
std::string EndText(int64_t ms, const RunResult& result);
// The input that started a run, as the header names it ("key F2").
std::string StartWords(const PlayerInput& input);

// The lines of `recording` up to the moment a watcher took its run over: its
// first `events` events, `draws` draws and `checkpoints` looks, in the order
// of their moments.
std::string WatchedLines(const Recording& recording, size_t events, size_t draws,
                         size_t checkpoints);

// Where a file was cut off, in one line: "cut off after line 1017, at 1010
// ms on the run's clock; how the run ended is not recorded".
std::string CutOffText(const CutOff& cut);

// Reads a recording from its text. False, with `why` set to one line, when
// the text is not one.
bool ParseRecording(std::string_view text, Recording& recording, std::string& why);

// Reads the file at `path`: only a regular file of at most kReplayMaxBytes
// is read, and never waited on. False, with `why` set, when it cannot be.
bool ReadRecordingFile(const std::filesystem::path& path, Recording& recording, std::string& why);

}  // namespace vorlen
