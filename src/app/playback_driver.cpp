#include "app/playback_driver.h"

#include <cstdio>
#include <string>

#include "recording/replay_text.h"

namespace vorlen {

PlaybackDriver::PlaybackDriver(Game& game, Scheduler& scheduler, ReplayRandom& random,
                               const Recording& recording, Clock clock, QObject* parent)
    : QObject(parent),
      replay_(std::make_unique<RunReplay>(game, scheduler, random, recording)),
      cutOff_(recording.cutOff),
      clock_(std::move(clock)) {
  if (!clock_) {
    elapsed_.start();
    clock_ = [this] { return elapsed_.elapsed(); };
    timer_ = new QTimer(this);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &PlaybackDriver::Step);
    timer_->start(kStepMs);
  }
  startedAt_ = clock_();
}

PlaybackDriver::~PlaybackDriver() = default;

int64_t PlaybackDriver::Elapsed() const {
  return clock_() - startedAt_;
}

void PlaybackDriver::Key(GameKey key) {
  if (key == GameKey::kEscape || key == GameKey::kF4) {
    emit closeAsked();
  } else if (key == GameKey::kF3) {
    if (Paused()) {
      offset_ = pausedAt_;
      pausedAt_ = -1;
      startedAt_ = clock_();
    } else {
      pausedAt_ = offset_ + Elapsed();
    }
  }
}

void PlaybackDriver::Step() {
  if (Paused() || stopped_) return;
  replay_->AdvanceTo(offset_ + Elapsed());
  emit stepped();
  if (replay_->Done() && !reported_) {
    // The window stays at the run's last moment, and wakes no more for it.
    reported_ = true;
    if (timer_) timer_->stop();
    const RunResult r = replay_->Result();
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
}

}  // namespace vorlen
