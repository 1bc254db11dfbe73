#include "app/game_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <cstdio>

#include "app/idle_steps.h"
#include "app/repaint_pacer.h"
#include "core/settings_choice.h"
#include "platform/qt/popup_in_front.h"
#include "platform/qt/qt_cursor.h"
#include "platform/qt/sdl_sound.h"
#include "recording/replay_folder.h"
#include "settings/config_location.h"
#include "ui/about_box.h"
#include "ui/artwork.h"
#include "ui/playfield_view.h"
#include "ui/popup_menus.h"
#include "ui/settings_dialog.h"
#include "ui/styled_button.h"

namespace vorlen {

namespace {
constexpr int kOuterWidthPx = static_cast<int>(kWindowWidth / kTwipsPerPixel);    // 740
constexpr int kOuterHeightPx = static_cast<int>(kWindowHeight / kTwipsPerPixel);  // 600
constexpr int kTitleButtonStyle = 3;  // StyledButton's look on the title screen

// Qt's key to the key the game knows; kOther for the keys it ignores.
GameKey KeyOf(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Escape:
      return GameKey::kEscape;
    case Qt::Key_Space:
      return GameKey::kSpace;
    case Qt::Key_Left:
      return GameKey::kLeft;
    case Qt::Key_Up:
      return GameKey::kUp;
    case Qt::Key_Right:
      return GameKey::kRight;
    case Qt::Key_Down:
      return GameKey::kDown;
    case Qt::Key_F2:
      return GameKey::kF2;
    case Qt::Key_F3:
      return GameKey::kF3;
    case Qt::Key_F4:
      return GameKey::kF4;
    default:
      return GameKey::kOther;
  }
}
}  // namespace

// The pointer service as the game sees it: a pointer put somewhere by the
// game is reported back to the field as a mouse move, even where the pointer
// was already standing there and the desktop reports no motion. A window
// playing a recording leaves the pointer to the player (`free`).
class PointerRelay final : public CursorService {
 public:
  PointerRelay(QtCursor& cursor, std::function<void()> moved, bool free)
      : cursor_(cursor), moved_(std::move(moved)), free_(free) {}
  void Confine(const PixelRect& rect) override {
    if (!free_) cursor_.Confine(rect);
  }
  void Release() override {
    if (!free_) cursor_.Release();
  }
  void SetPosition(int32_t x, int32_t y) override {
    if (free_) return;
    cursor_.SetPosition(x, y);
    moved_();
  }
  bool GameWindowInFront() const override { return cursor_.GameWindowInFront(); }
  void UseGamePointer(bool game) override {
    if (!free_) cursor_.UseGamePointer(game);
  }

 private:
  QtCursor& cursor_;
  std::function<void()> moved_;
  bool free_;
};

GameWindow::GameWindow(std::filesystem::path programFolder, QWidget* parent)
    : GameWindow(std::move(programFolder), Options{}, parent) {}

GameWindow::GameWindow(std::filesystem::path programFolder, Options options, QWidget* parent)
    : QWidget(parent),
      playback_(options.playback),
      virtualClock_(options.virtualClock || options.playback != nullptr) {
  cursor_ = std::make_unique<QtCursor>(this, [](qreal dpr) { return GamePointerCursor(dpr); });
  pointer_ = std::make_unique<PointerRelay>(
      *cursor_, [this] { QTimer::singleShot(0, this, &GameWindow::PointerMoved); },
      playback_ != nullptr);
  random_ = options.random ? std::move(options.random) : std::make_unique<ClockRandom>();
  if (playback_) {
    // The recording's draws, and its moments on a clock of the window's own.
    auto replayed = std::make_unique<ReplayRandom>();
    replayRandom_ = replayed.get();
    random_ = std::move(replayed);
  } else if (options.replays) {
    auto recorded = std::make_unique<RecordingRandom>(std::move(random_));
    recordingRandom_ = recorded.get();
    random_ = std::move(recorded);
  }
  sound_ = options.sound ? std::move(options.sound)
                         : std::make_unique<SdlSound>(DataFolderFor(programFolder));
  if (auto* sdl = dynamic_cast<SdlSound*>(sound_.get())) {
    // The sound device rests when nothing has played for a while; the timer
    // that tells it so runs on this thread, which plays every sound.
    auto* rest = new QTimer(this);
    rest->setSingleShot(true);
    connect(rest, &QTimer::timeout, this, [sdl] { sdl->Rest(); });
    sdl->SetRestTimer([rest](int64_t ms) { rest->start(static_cast<int>(ms)); });
  }
  game_ = std::make_unique<Game>(Services{scheduler_, *random_, measurer_, *pointer_, *sound_,
                                          *this, std::move(programFolder)});
  Game& g = *game_;
  gameInput_ = std::make_unique<GameInput>(g);
  sink_ = gameInput_.get();
  if (recordingRandom_) {
    // Made after the game, so that its checkpoint ticks after the game's own timers.
    replayFolder_ = std::make_unique<ReplayFolder>(*options.replays);
    recorder_ = std::make_unique<RunRecorder>(g, scheduler_, *recordingRandom_, *replayFolder_,
                                              RunRecorder::Moments{VORLEN_VERSION, UtcNow});
    scheduler_.SetOnLateRun([this](int64_t due, int64_t now) { recorder_->LateTicks(due, now); });
    sink_ = recorder_.get();
  }

  setWindowTitle(QStringLiteral("Vorlen"));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(kOuterWidthPx, kOuterHeightPx);
  setFocusPolicy(Qt::StrongFocus);

  view_ = new PlayfieldView(g, this);
  connect(view_, &PlayfieldView::painted, this, [this] {
    if (!firstPaintReported_) {
      firstPaintReported_ = true;
      emit firstPainted();
      // What the title screen does not show waits until it is up: the icon
      // (drawn at seven sizes) and the sound device and files (a sound asked
      // for sooner opens them itself). The faces only the pop-ups use open
      // with the first pop-up that shows them (a few milliseconds): kept open
      // from the start, they would keep Qt's font cache sweeping itself every
      // ten seconds on the idle title screen.
      std::vector<std::function<void()>> steps{[this] { setWindowIcon(WindowIcon()); }};
      if (auto* sdl = dynamic_cast<SdlSound*>(sound_.get()))
        steps.push_back([sdl] { sdl->Open(); });
      RunInIdleMoments(this, std::move(steps));
    }
  });
  view_->setGeometry(0, 0, kOuterWidthPx, kOuterHeightPx);
  connect(view_, &PlayfieldView::mouseMovedTo, this, &GameWindow::MouseAt);
  connect(view_, &PlayfieldView::clicked, this,
          [this] { Dispatch([&] { Input(PlayerInput::Of(PlayerInput::Kind::kLaunch)); }); });

  g.StartUp();
  // The title buttons are widgets of their own, made once from the scene's.
  g.FillScene(scene_);
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const SceneButton& model = scene_.buttons[i];
    auto* b = new StyledButton(kTitleButtonStyle, view_);
    const QString caption = QString::fromStdString(model.button->text);
    b->setText(caption);
    b->setFont(QFontFor(model.button->font, caption));
    connect(b, &QAbstractButton::clicked, this,
            [this, click = model.which] { Dispatch([&] { Input(PlayerInput::Button(click)); }); });
    buttons_[i] = b;
  }

  status_ = new StatusBarView(*scene_.status, this);

  driver_ = new QtClockDriver(scheduler_, !virtualClock_, this);
  connect(driver_, &QtClockDriver::ticked, this, [this] { SyncAfterTicks(TickMoment()); });
  // What the player does is painted at the next chance Qt gives; only what
  // moves on the game's ticks is drawn on frames at the screen's refresh.
  pacer_ = new RepaintPacer(
      this, [this] { return driver_->NowMicroseconds(); },
      [this](qint64 us) { Frame(static_cast<double>(us) / 1000); });

  if (playback_) {
    replay_ = std::make_unique<RunReplay>(g, scheduler_, *replayRandom_, *playback_);
    playbackTimer_ = new QTimer(this);
    playbackTimer_->setTimerType(Qt::PreciseTimer);
    connect(playbackTimer_, &QTimer::timeout, this, &GameWindow::PlaybackStep);
    playbackTimer_->start(5);
    playbackClock_.start();
  }

  Sync();

  // A recording is watched as it was played, whoever is in front.
  if (!playback_ && qGuiApp != nullptr)
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { LookAway(state != Qt::ApplicationActive); });

  // Centred on the screen.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - QPoint(kOuterWidthPx / 2, kOuterHeightPx / 2));
}

GameWindow::~GameWindow() = default;

void GameWindow::MouseAt(QPointF pos) {
  Dispatch([&] { Input(PlayerInput::Pointer(static_cast<float>(pos.x() * kTwipsPerPixel))); });
}

void GameWindow::Input(const PlayerInput& input) {
  if (playback_) return;
  sink_->Input(input);
}

void GameWindow::PlaybackKey(GameKey key) {
  if (key == GameKey::kEscape || key == GameKey::kF4) {
    close();
  } else if (key == GameKey::kF3) {
    if (playbackPausedAt_ >= 0) {
      playbackOffset_ = playbackPausedAt_;
      playbackPausedAt_ = -1;
      playbackClock_.restart();
    } else {
      playbackPausedAt_ = playbackOffset_ + playbackClock_.elapsed();
    }
  }
}

void GameWindow::PlaybackStep() {
  if (!replay_ || playbackPausedAt_ >= 0 || shutDown_) return;
  replay_->AdvanceTo(playbackOffset_ + playbackClock_.elapsed());
  Sync();
  if (replay_->Done() && !playbackReported_) {
    // The window stays at the run's last moment, and wakes no more for it.
    playbackReported_ = true;
    playbackTimer_->stop();
    const RunResult r = replay_->Result();
    std::printf(
        "vorlen: the recording has been played: %s, level %d, score %lld, lives %d, "
        "clock %s\n",
        RunEndWords(r.end), r.level, static_cast<long long>(r.score), r.lives, r.clock.c_str());
    std::fflush(stdout);
  }
}

void GameWindow::PointerMoved() {
  // On Wayland the pointer's place is known only from the moves Qt is told
  // of: where the game put it comes from the cursor service.
  MouseAt(view_->mapFromGlobal(cursor_->TakePlaced().value_or(QCursor::pos())));
}

template <typename F>
void GameWindow::Dispatch(F&& handler) {
  // Ticks that fell due are shown as ticks, apart from what the handler changes.
  if (driver_->CatchUp()) SyncAfterTicks(TickMoment());
  handler();
  Sync();
}

void GameWindow::Sync() {
  SyncControls();
  // Only the places that look different now are repainted; nothing when nothing changed.
  view_->UpdateChanged(scene_, static_cast<double>(scheduler_.Now()));
  status_->UpdateChanged();
  PaceFrames();
}

void GameWindow::SyncAfterTicks(double tickMs) {
  SyncControls();
  view_->UpdateAfterTick(scene_, tickMs);
  status_->UpdateChanged();
  PaceFrames();
  // A sequence that ended on these ticks hands the run back to a player who may be away.
  if (PauseIfAway()) Sync();
}

void GameWindow::LookAway(bool away) {
  away_ = away;
  // The ticks due until now run first: the player was there for them.
  if (away) Dispatch([this] { PauseIfAway(); });
}

bool GameWindow::PauseIfAway() {
  if (!away_ || shutDown_ || game_->CurrentPhase() != Phase::kPlay) return false;
  // Once: a player who resumes while still away plays on.
  away_ = false;
  Input(PlayerInput::Key(GameKey::kF3));
  return true;
}

double GameWindow::TickMoment() const {
  // A timer that ticked in the batch counts its next tick from this one.
  const auto ran = [this](const Timer& timer) {
    return timer.Enabled() && timer.Due() - timer.Interval() >= driver_->LastDue();
  };
  for (const Timer* timer : game_->MotionTimers())
    if (ran(*timer)) return static_cast<double>(timer->Due() - timer->Interval());
  return static_cast<double>(driver_->LastDue());
}

void GameWindow::Frame(double ms) {
  // Ticks due by now are run first, so that the frame shows the latest step.
  if (driver_->CatchUp()) SyncAfterTicks(TickMoment());
  view_->ShowFrame(ms);
  PaceFrames();
}

void GameWindow::PaceFrames() {
  // On the virtual clock a test draws the frames itself.
  if (!virtualClock_) pacer_->Run(view_->Gliding());
}

void GameWindow::SyncControls() {
  game_->FillScene(scene_);
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const SceneButton& model = scene_.buttons[i];
    StyledButton* b = buttons_[i];
    const QRect place =
        PxRect(model.left, model.top, model.button->size.width, model.button->size.height).toRect();
    if (b->geometry() != place) b->setGeometry(place);
    b->setEnabled(model.button->enabled);
    b->setVisible(model.visible);
  }
}

void GameWindow::FitClientToOuterSize() {
  // The window's outer size is 740 x 600 logical pixels, frame included; the
  // client area is what remains inside the frame the window manager draws.
  QRect frame = frameGeometry();
  QRect client = geometry();
  int extraW = frame.width() - client.width();
  int extraH = frame.height() - client.height();
  QSize clientSize(kOuterWidthPx - extraW, kOuterHeightPx - extraH);
  if (clientSize != size()) setFixedSize(clientSize);
  view_->setGeometry(0, 0, kOuterWidthPx, kOuterHeightPx);
  int barHeight = static_cast<int>(Px(scene_.status->height));
  status_->setGeometry(0, clientSize.height() - barHeight, clientSize.width(), barHeight);
}

void GameWindow::UpdatePlace() {
  QPoint outer = frameGeometry().topLeft();
  game_->SetWindowPlace({static_cast<float>(outer.x() * kTwipsPerPixel),
                         static_cast<float>(outer.y() * kTwipsPerPixel),
                         static_cast<float>(mapToGlobal(QPoint(0, 0)).y() * kTwipsPerPixel),
                         static_cast<float>(height() * kTwipsPerPixel)});
}

void GameWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  FitClientToOuterSize();
  UpdatePlace();
  // The frame is known only once the window manager has mapped the window.
  QTimer::singleShot(0, this, [this] {
    FitClientToOuterSize();
    UpdatePlace();
  });
}

void GameWindow::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  UpdatePlace();
}

bool GameWindow::event(QEvent* e) {
  // The frame may arrive after the first show; re-fit when Qt learns it.
  if (e->type() == QEvent::WindowActivate) FitClientToOuterSize();
  return QWidget::event(e);
}

void GameWindow::keyPressEvent(QKeyEvent* e) {
  const GameKey key = KeyOf(e->key());
  // Held keys repeat only for the arrows; a held F3 must not flicker the pause.
  const bool arrow = key == GameKey::kLeft || key == GameKey::kUp || key == GameKey::kRight ||
                     key == GameKey::kDown;
  if (key == GameKey::kOther || (e->isAutoRepeat() && !arrow)) {
    QWidget::keyPressEvent(e);
    return;
  }
  if (playback_) {
    PlaybackKey(key);
    return;
  }
  Dispatch([&] { Input(PlayerInput::Key(key)); });
}

bool GameWindow::ShutDown() {
  if (!shutDown_) {
    shutDown_ = true;
    driver_->CatchUp();
    if (recorder_) recorder_->Close();
    // A recording's settings are shown, never saved.
    savedAtShutDown_ = playback_ ? false : game_->ShutDown();
  }
  return savedAtShutDown_;
}

void GameWindow::closeEvent(QCloseEvent* e) {
  ShutDown();
  e->accept();
  // Pop-ups still open go with the main window.
  QCoreApplication::quit();
}

void GameWindow::OpenPopup(QWidget* popup) {
  popup->setAttribute(Qt::WA_DeleteOnClose);
  new PopupInFront(popup, this);
  // Focus may not come back by itself once the pop-up has gone.
  connect(popup, &QObject::destroyed, this, [this] {
    activateWindow();
    raise();
  });
  popup->show();
  popup->activateWindow();
}

void GameWindow::ClosePopup(PopupMenu* popup) {
  popup->Finish();
  // The keyboard comes back to the field at once, not only once the pop-up is gone.
  activateWindow();
  raise();
}

void GameWindow::ShowEscMenu() {
  if (playback_) return;  // the recording holds the choices made in it
  PopupMenu* menu = NewEscMenu(this);
  escMenu_ = menu;
  connect(menu, &PopupMenu::chosen, this, [this, menu](int index) {
    // While the settings dialog lies over the menu the menu takes no choice,
    // not even a close from the window manager: it stays for when the dialog is gone.
    if (!game_->EscMenuOpen() || game_->SettingsOpen()) return;
    const auto choice = static_cast<EscMenuChoice>(index);
    if (choice == EscMenuChoice::kSettings) {  // the menu stays open under the settings
      Dispatch([&] { Input(PlayerInput::Menu(choice)); });
      return;
    }
    ClosePopup(menu);
    Dispatch([&] { Input(PlayerInput::Menu(choice)); });
  });
  OpenPopup(menu);
}

void GameWindow::ShowEndPrompt() {
  if (playback_) return;
  PopupMenu* prompt = NewEndPrompt(this);
  connect(prompt, &PopupMenu::chosen, this, [this, prompt](int index) {
    if (!game_->EndPromptOpen()) return;
    ClosePopup(prompt);
    Dispatch([&] { Input(PlayerInput::Prompt(static_cast<EndPromptChoice>(index))); });
  });
  OpenPopup(prompt);
}

void GameWindow::ShowSettings() {
  if (playback_) return;
  // Over the Esc menu when it is open, so that it blocks both windows.
  QWidget* owner = escMenu_ ? static_cast<QWidget*>(escMenu_.data()) : this;
  auto* dialog = new SettingsDialog(*game_, owner);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  new PopupInFront(dialog, this);
  connect(dialog, &SettingsDialog::confirmed, this, [this](const SettingsChoice& choice) {
    Dispatch([&] { Input(PlayerInput::Chosen(SettingsFrom(*game_, choice))); });
  });
  connect(dialog, &SettingsDialog::closed, this, [this, owner = QPointer<QWidget>(owner)] {
    Input(PlayerInput::Of(PlayerInput::Kind::kSettingsClosed));
    Sync();
    // The keyboard goes back to the window the dialog lay over, also where no
    // window manager hands it on.
    if (owner) {
      owner->activateWindow();
      owner->raise();
    }
  });
  dialog->open();
}

void GameWindow::ShowAbout() {
  if (playback_) return;
  auto* box = new AboutBox(this);
  box->setAttribute(Qt::WA_DeleteOnClose);
  new PopupInFront(box, this);
  connect(box, &AboutBox::closed, this, [this] {
    Input(PlayerInput::Of(PlayerInput::Kind::kAboutClosed));
    Sync();
    activateWindow();
  });
  box->open();
}
void GameWindow::CloseMainWindow() {
  if (playback_) return;
  // Closed after the click handler has returned, never from inside it.
  QTimer::singleShot(0, this, &QWidget::close);
}
void GameWindow::Refresh() {
  // Shown at once, in the middle of the handler: brought up to date first,
  // since a paint draws what the last update recorded.
  Sync();
  view_->repaint();
}

}  // namespace vorlen
