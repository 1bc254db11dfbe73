#include "app/game_services.h"

#include <QTimer>

#include "app/playback_driver.h"
#include "platform/qt/sdl_sound.h"
#include "recording/replay_folder.h"
#include "settings/config_location.h"
#include "ui/artwork.h"

namespace vorlen {

GameServices::GameServices(QWidget& window, WindowService& windows,
                           std::filesystem::path programFolder, GameServiceOptions options,
                           std::function<void(QPoint)> placed) {
  const bool playback = options.playback != nullptr;
  cursor_ = std::make_unique<QtCursor>(
      &window, [](qreal dpr) { return GamePointerCursor(dpr); }, std::move(options.grab));
  pointer_ = std::make_unique<PointerRelay>(*cursor_, std::move(placed), playback);
  random_ = options.random ? std::move(options.random) : std::make_unique<ClockRandom>();
  if (playback) {
    // The recording's draws, and its moments on a clock of the window's own;
    // the game's own chance waits for a player taking the run over.
    liveRandom_ = std::move(random_);
    auto replayed = std::make_unique<ReplayRandom>();
    replayRandom_ = replayed.get();
    random_ = std::move(replayed);
  }
  if (options.replays) {
    auto recorded = std::make_unique<RecordingRandom>(std::move(random_));
    recordingRandom_ = recorded.get();
    random_ = std::move(recorded);
    replays_ = *options.replays;
  }
  sound_ = options.sound ? std::move(options.sound)
                         : std::make_unique<SdlSound>(DataFolderFor(programFolder));
  sdl_ = dynamic_cast<SdlSound*>(sound_.get());
  if (sdl_) {
    // The sound device rests when nothing has played for a while; the timer
    // that tells it so runs on the window's thread, which plays every sound.
    auto* rest = new QTimer(&window);
    rest->setSingleShot(true);
    QObject::connect(rest, &QTimer::timeout, &window, [sdl = sdl_] { sdl->Rest(); });
    sdl_->SetRestTimer([rest](int64_t ms) { rest->start(static_cast<int>(ms)); });
  }
  if (playback) {
    playbackWindows_ = std::make_unique<PlaybackWindows>(windows);
    playbackSound_ = std::make_unique<PlaybackSound>(*sound_);
  }
  programFolder_ = std::move(programFolder);
  windows_ = &windows;
  game_ = std::make_unique<Game>(GameServicesNow());
  gameInput_ = std::make_unique<GameInput>(*game_);
  sink_ = gameInput_.get();
  if (recordingRandom_ && !playback) MakeRecorder();
  // A recording plays on a clock of its own: its driver moves the timers.
  virtualClock_ = options.virtualClock;
  realTime_ = !virtualClock_ && !playback;
}

Services GameServices::GameServicesNow() {
  // The game of a recording played hears and opens only what the watching lets through.
  return Services{scheduler_,
                  *random_,
                  measurer_,
                  *pointer_,
                  playbackSound_ ? static_cast<SoundService&>(*playbackSound_) : *sound_,
                  playbackWindows_ ? static_cast<WindowService&>(*playbackWindows_) : *windows_,
                  programFolder_};
}

Game& GameServices::FreshGame() {
  sink_ = nullptr;
  gameInput_.reset();
  game_.reset();
  scheduler_.DropTimers();
  game_ = std::make_unique<Game>(GameServicesNow());
  gameInput_ = std::make_unique<GameInput>(*game_);
  sink_ = gameInput_.get();
  game_->StartUp();
  return *game_;
}

void GameServices::MakeRecorder() {
  // Made after the game, so that its checkpoint ticks after the game's own timers.
  replayFolder_ = std::make_unique<ReplayFolder>(*replays_);
  recorder_ = std::make_unique<RunRecorder>(*game_, scheduler_, *recordingRandom_, *replayFolder_,
                                            RunRecorder::Moments{VORLEN_VERSION, UtcNow});
  scheduler_.SetOnLateRun([this](int64_t due, int64_t now) { recorder_->LateTicks(due, now); });
  sink_ = recorder_.get();
}

void GameServices::TakeOver(const WatchedPart& watched) {
  replayRandom_->GoOnWith(std::move(liveRandom_));
  replayRandom_ = nullptr;
  playbackWindows_->HandOver();
  playbackSound_->HandOver();
  pointer_->HoldAsInPlay();
  if (recordingRandom_) {
    MakeRecorder();
    // A run that had ended (back on the title screen) is not taken over:
    // the next run the player starts is recorded as any run is.
    if (game_->CurrentPhase() != Phase::kTitle) recorder_->TakeOver(watched);
  }
  realTime_ = !virtualClock_;
  if (clock_ && realTime_) clock_->GoRealTime();
}

QtClockDriver& GameServices::StartClock(QObject* parent) {
  if (!clock_) clock_ = new QtClockDriver(scheduler_, realTime_, parent);
  return *clock_;
}

GameServices::~GameServices() = default;

}  // namespace vorlen
