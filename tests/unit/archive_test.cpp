// The archive of recordings (tests/archive/<version>/*.vorlen-replay): runs
// recorded by this build's version and by every earlier one. Each is played
// from its file alone and must check clean on every build: every checkpoint
// compared and matching, the end it names the one played. A change to the
// game that plays a recorded run otherwise fails here, naming the file and
// the first checkpoint that differs. The archive only grows: the current
// version's folder holds each case of common/archive_cases.h, which
// VORLEN_WRITE_ARCHIVE=1 on the writer in golden_trace_test.cpp records.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/archive_cases.h"
#include "fakes.h"
#include "recording/replay.h"
#include "recording/replay_text.h"

namespace vorlen {
namespace {

using testing::ArchiveCase;
using testing::kArchiveCases;
using testing::TempFolder;

const std::filesystem::path kArchive = VORLEN_ARCHIVE_DIR;

// Every recording in the archive, of every version, in order of their paths.
std::vector<std::filesystem::path> ArchivedFiles() {
  std::vector<std::filesystem::path> files;
  std::error_code why;
  for (std::filesystem::recursive_directory_iterator it(kArchive, why), end; !why && it != end;
       it.increment(why)) {
    if (it->is_regular_file() && it->path().extension() == ".vorlen-replay")
      files.push_back(std::filesystem::relative(it->path(), kArchive));
  }
  std::sort(files.begin(), files.end());
  return files;
}

// "0.1.0/hard_mode.vorlen-replay" as a test's name: "v0_1_0_hard_mode".
std::string TestName(const ::testing::TestParamInfo<std::filesystem::path>& info) {
  std::string name = "v" + info.param.parent_path().string() + "_" + info.param.stem().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

class ArchivedRecordingTest : public ::testing::TestWithParam<std::filesystem::path> {};

TEST_P(ArchivedRecordingTest, ChecksClean) {
  const std::string file = "tests/archive/" + GetParam().string();
  Recording recording;
  std::string why;
  ASSERT_TRUE(ReadRecordingFile(kArchive / GetParam(), recording, why)) << file << ": " << why;
  ASSERT_TRUE(recording.endMs) << file << " is cut off: " << CutOffText(*recording.cutOff);
  const TempFolder settings;
  const CheckReport report = CheckRecording(recording, settings.Path());
  ASSERT_FALSE(report.difference) << file << " differs first at the checkpoint at "
                                  << report.difference->first.ms << " ms:\n  recorded: "
                                  << CheckpointText(report.difference->first)
                                  << "\n  played:   " << CheckpointText(report.difference->second);
  EXPECT_TRUE(report.resultMatches)
      << file << ": recorded " << EndText(*recording.endMs, recording.result) << "; played "
      << EndText(*recording.endMs, report.result);
  EXPECT_EQ(static_cast<size_t>(report.checkpoints), recording.checkpoints.size())
      << file << ": not every checkpoint was compared";
}

INSTANTIATE_TEST_SUITE_P(Archive, ArchivedRecordingTest, ::testing::ValuesIn(ArchivedFiles()),
                         TestName);

// The current version's folder holds a run of every case, each showing what
// it is about.
TEST(ArchiveTest, ThisVersionsFolderHoldsEveryCase) {
  const std::filesystem::path folder = kArchive / VORLEN_VERSION;
  for (const ArchiveCase& c : kArchiveCases) {
    const std::filesystem::path path = folder / (std::string(c.name) + ".vorlen-replay");
    SCOPED_TRACE(path.string());
    Recording recording;
    std::string why;
    ASSERT_TRUE(ReadRecordingFile(path, recording, why))
        << why << "; VORLEN_WRITE_ARCHIVE=1 on ArchiveWriterTest records it";
    EXPECT_EQ(recording.gameVersion, VORLEN_VERSION);
    EXPECT_EQ(recording.result.end, c.end) << RunEndWords(recording.result.end);
    EXPECT_TRUE(c.shows(recording)) << EndText(recording.endMs.value_or(0), recording.result);
  }
}

}  // namespace
}  // namespace vorlen
