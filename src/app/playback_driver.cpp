/*
 * Steps a watched recording along at the pace of a clock and turns the window's keys into moves on
 * it. The position it plays to is offset_, the replay's moment when it was last set going, plus
 * the clock time since startedAt_ times the chosen speed, or pausedAt_ while paused. Pausing,
 * changing speed and jumping each reset offset_ and startedAt_ so that the position carries on
 * without a leap. Each one then calls Hear to decide again whether the sound may play. Step
 * reports the run's end once, on stdout and through ended().
 */
#include "app/playback_driver.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "recording/replay_text.h"

namespace vorlen {

namespace {

struct WatchKeyOfQt {
  int qtKey;
  WatchKey key;
};
// WatchKeyOf scans this table in order, so Return and Enter both take over and Escape and F4 both
// close; a Qt code not listed maps to no key.
constexpr std::array<WatchKeyOfQt, 12> kWatchKeys{{
    {Qt::Key_F3, WatchKey::kPause},
    {Qt::Key_Right, WatchKey::kAhead},
    {Qt::Key_Left, WatchKey::kBack},
    {Qt::Key_Home, WatchKey::kStart},
    {Qt::Key_PageDown, WatchKey::kNextLevel},
    {Qt::Key_PageUp, WatchKey::kThisLevel},
    {Qt::Key_Up, WatchKey::kFaster},
    {Qt::Key_Down, WatchKey::kSlower},
    {Qt::Key_Return, WatchKey::kTakeOver},
    {Qt::Key_Enter, WatchKey::kTakeOver},
    {Qt::Key_Escape, WatchKey::kClose},
    {Qt::Key_F4, WatchKey::kClose},
}};

// "mm:ss" of a moment on the run's clock; the minutes go past 59.
QString MinutesAndSeconds(int64_t ms) {
  // Minutes are not wrapped at an hour: 83,500 ms gives 83 s and "01:23", and 3,723,000 ms gives
  // "62:03".
  const int64_t s = ms / 1000;
  return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QChar('0')).arg(s % 60, 2, 10, QChar('0'));
}

}  // namespace

std::optional<WatchKey> WatchKeyOf(int qtKey) {
  for (const WatchKeyOfQt& k : kWatchKeys)
    if (k.qtKey == qtKey) return k.key;
  return std::nullopt;
}

PlaybackDriver::PlaybackDriver(Game& game, Scheduler& scheduler, ReplayRandom& random,
                               const Recording& recording, WatchedRun::FreshGame fresh, Clock clock,
                               PlaybackSound* sound, QObject* parent)
    : QObject(parent),
      watched_(game, scheduler, random, recording, std::move(fresh)),
      cutOff_(recording.cutOff),
      clock_(std::move(clock)),
      sound_(sound) {
  // With no test clock, the driver makes its own clock from elapsed_ and a precise timer that
  // calls Step every kStepMs; elapsed_ must be started before the lambda is first read.
  if (!clock_) {
    elapsed_.start();
    clock_ = [this] { return elapsed_.elapsed(); };
    timer_ = new QTimer(this);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &PlaybackDriver::Step);
    timer_->start(kStepMs);
  }
  // Read only once clock_ is set, so the position starts at offset_ 0.
  startedAt_ = clock_();
  Hear();
}

PlaybackDriver::~PlaybackDriver() = default;

int64_t PlaybackDriver::Position() const {
  if (Paused()) return pausedAt_;
  // The fraction is truncated: an offset of 10,000 ms with 2,000 ms gone at ×4 gives 18,000.
  return offset_ + static_cast<int64_t>(static_cast<double>(clock_() - startedAt_) * Speed());
}

void PlaybackDriver::Rebase() {
  // After a jump, the moment the replay actually reached becomes the base, and a paused run shows
  // that moment too.
  offset_ = watched_.Now();
  startedAt_ = clock_();
  if (Paused()) pausedAt_ = offset_;
}

void PlaybackDriver::Hear() {
  // Sound plays only at the run's own speed (index kOwnSpeed, ×1), and never while paused or
  // stopped.
  if (sound_) sound_->SetAudible(!stopped_ && !Paused() && speed_ == kOwnSpeed);
}

void PlaybackDriver::Wake() {
  // Restarts the timer that Step stops at the run's end, so a jump back plays on from there.
  if (timer_ && !stopped_ && !timer_->isActive()) timer_->start(kStepMs);
}

void PlaybackDriver::JumpTo(int64_t ms) {
  if (stopped_) return;
  // What a jump plays on the way is never heard.
  if (sound_) sound_->SetAudible(false);
  watched_.JumpTo(ms);
  Rebase();
  Hear();
  Wake();
  emit stepped();
}

void PlaybackDriver::Key(WatchKey key) {
  switch (key) {
    case WatchKey::kClose:
      emit closeAsked();
      return;
    case WatchKey::kTakeOver:
      if (!stopped_) emit takeOverAsked();
      return;
    case WatchKey::kPause:
      if (Paused()) {
        // Resuming: the paused moment becomes the new base and pausedAt_ goes back to -1, so
        // Paused() turns false.
        offset_ = std::exchange(pausedAt_, -1);
        startedAt_ = clock_();
      } else {
        // Position() is read while pausedAt_ is still -1, so it counts the time up to now.
        pausedAt_ = Position();
      }
      Hear();
      return;
    case WatchKey::kFaster:
    case WatchKey::kSlower: {
      // The index is clamped to 0..6: ↑ at ×16 stays at ×16, ↓ at ×0.25 stays there.
      const size_t to = key == WatchKey::kFaster ? std::min(speed_ + 1, kSpeeds.size() - 1)
                                                 : (speed_ == 0 ? 0 : speed_ - 1);
      // While paused the position is pausedAt_, which no speed alters, so there is nothing to
      // rebase.
      if (!Paused()) {
        // The time at the old speed is counted before the new one takes over.
        offset_ = Position();
        startedAt_ = clock_();
      }
      speed_ = to;
      Hear();
      emit stepped();
      return;
    }
    case WatchKey::kAhead:
      JumpTo(watched_.Now() + kJumpMs);
      return;
    case WatchKey::kBack:
      JumpTo(watched_.Now() - kJumpMs);
      return;
    case WatchKey::kStart:
      JumpTo(0);
      return;
    case WatchKey::kNextLevel:
      if (sound_) sound_->SetAudible(false);
      if (const std::optional<int64_t> next = watched_.NextLevelStart()) {
        JumpTo(*next);
      } else {
        // No later level: the sound goes back to what the current state allows.
        Hear();
      }
      return;
    case WatchKey::kThisLevel:
      if (sound_) sound_->SetAudible(false);
      JumpTo(watched_.ThisOrPreviousLevelStart());
      return;
  }
}

void PlaybackDriver::Step() {
  if (Paused() || stopped_) return;
  // Plays the replay up to the paced position.
  watched_.Replay().AdvanceTo(Position());
  emit stepped();
  if (watched_.Replay().Done()) {
    // The window stays at the run's last moment, and wakes no more for it.
    if (timer_) timer_->stop();
    // The end is reported once, even when a jump back plays to the end again.
    if (reported_) return;
    reported_ = true;
    const RunResult r = watched_.Replay().Result();
    // A file cut off is played as far as it goes, and how its run ended is not claimed.
    std::printf(
        "vorlen: the recording has been played: %s, level %d, score %lld, lives %d, "
        "clock %s%s\n",
        cutOff_ ? "cut off" : RunEndWords(r.end), r.level, static_cast<long long>(r.score), r.lives,
        r.clock.c_str(), cutOff_ ? ("; " + CutOffText(*cutOff_)).c_str() : "");
    std::fflush(stdout);
    emit ended(r);
  }
}

void PlaybackDriver::Stop() {
  stopped_ = true;
  if (timer_) timer_->stop();
  Hear();
}

QString PlaybackDriver::Title() const {
  QString title = QStringLiteral("Vorlen — 回放 ") + MinutesAndSeconds(watched_.Now()) +
                  QStringLiteral(" / ") + MinutesAndSeconds(watched_.EndMs());
  if (speed_ != kOwnSpeed) {
    const double s = Speed();
    // Speeds below 1 show as "0.25" or "0.5", the others without decimals, as "×4".
    title += QStringLiteral(" ×") + (s < 1 ? QString::number(s) : QString::number(s, 'f', 0));
  }
  return title;
}

}  // namespace vorlen
