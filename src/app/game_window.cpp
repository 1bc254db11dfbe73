#include "app/game_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

#include "app/idle_steps.h"
#include "app/key_map.h"
#include "app/playback_driver.h"
#include "app/repaint_pacer.h"
#include "core/settings_choice.h"
#include "platform/qt/popup_in_front.h"
#include "platform/qt/qt_cursor.h"
#include "platform/qt/sdl_sound.h"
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
}  // namespace

GameWindow::GameWindow(std::filesystem::path programFolder, QWidget* parent)
    : GameWindow(std::move(programFolder), Options{}, parent) {}

GameWindow::GameWindow(std::filesystem::path programFolder, Options options, QWidget* parent)
    : QWidget(parent), virtualClock_(options.virtualClock || options.playback != nullptr) {
  const Recording* recording = options.playback;
  std::function<int64_t()> playbackClock = options.playbackClock;
  WindowService& windows = *this;
  services_ = std::make_unique<GameServices>(
      *this, windows, std::move(programFolder), std::move(options), [this](QPoint global) {
        // Heard once the game's handler has returned, never from inside it.
        QTimer::singleShot(0, this, [this, global] { PointerPlaced(global); });
      });
  game_ = &services_->GetGame();
  Game& g = *game_;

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
      if (SdlSound* sdl = services_->Sdl()) steps.push_back([sdl] { sdl->Open(); });
      RunInIdleMoments(this, std::move(steps));
    }
  });
  view_->setGeometry(0, 0, kOuterWidthPx, kOuterHeightPx);
  connect(view_, &PlayfieldView::mouseMovedTo, this, &GameWindow::MouseMoved);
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

  driver_ = &services_->StartClock(this);
  connect(driver_, &QtClockDriver::ticked, this, [this] { SyncAfterTicks(TickMoment()); });
  // What the player does is painted at the next chance Qt gives; only what
  // moves on the game's ticks is drawn on frames at the screen's refresh.
  pacer_ = new RepaintPacer(
      this, [this] { return driver_->NowMicroseconds(); },
      [this](qint64 us) { Frame(static_cast<double>(us) / 1000); });

  if (recording) {
    playback_ = std::make_unique<PlaybackDriver>(
        g, Timers(), *services_->ReplayDraws(), *recording, [this]() -> Game& { return Rewound(); },
        std::move(playbackClock), services_->PlaybackSounds());
    connect(playback_.get(), &PlaybackDriver::stepped, this, [this] {
      Sync();
      ShowPlaybackTitle();
    });
    connect(playback_.get(), &PlaybackDriver::closeAsked, this, &QWidget::close);
    // Once the key's handling is over: the driver goes with the watching.
    connect(playback_.get(), &PlaybackDriver::takeOverAsked, this, &GameWindow::TakeOver,
            Qt::QueuedConnection);
    ShowPlaybackTitle();
  }

  Sync();

  // A recording is watched as it was played, whoever is in front.
  if (!playback_) FollowTheDesktop();

  // Centred on the screen.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - QPoint(kOuterWidthPx / 2, kOuterHeightPx / 2));
}

GameWindow::~GameWindow() = default;

void GameWindow::MouseAt(QPointF pos) {
  Dispatch([&] { Input(PlayerInput::Pointer(static_cast<float>(pos.x() * kTwipsPerPixel))); });
}

void GameWindow::MouseMoved(QPointF pos) {
  // The desktop's report of the move the game made itself: the game heard of
  // it from PointerPlaced already.
  if (services_->Pointer().TakeEcho(view_->mapToGlobal(pos).toPoint())) return;
  MouseAt(pos);
}

void GameWindow::PointerPlaced(QPoint global) {
  MouseAt(view_->mapFromGlobal(QPointF(global)));
}

void GameWindow::Input(const PlayerInput& input) {
  services_->Sink().Input(input);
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
  view_->UpdateChanged(scene_, static_cast<double>(Timers().Now()));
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
  if (playback_) {
    // Only the jumps of ten seconds go on while their key is held.
    const std::optional<WatchKey> key = WatchKeyOf(e->key());
    if (key && (!e->isAutoRepeat() || key == WatchKey::kAhead || key == WatchKey::kBack))
      playback_->Key(*key);
    else
      QWidget::keyPressEvent(e);
    return;
  }
  const GameKey key = KeyOf(e->key());
  if (key == GameKey::kOther || (e->isAutoRepeat() && !RepeatsWhileHeld(key))) {
    QWidget::keyPressEvent(e);
    return;
  }
  Dispatch([&] { Input(PlayerInput::Key(key)); });
}

void GameWindow::FollowTheDesktop() {
  if (qGuiApp != nullptr)
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { LookAway(state != Qt::ApplicationActive); });
}

void GameWindow::TakeOver() {
  if (!playback_) return;
  const WatchedPart part = playback_->Watched().Part();
  playback_->Stop();
  playback_.reset();
  takenOver_ = true;
  services_->TakeOver(part);
  virtualClock_ = services_->VirtualClock();
  setWindowTitle(QStringLiteral("Vorlen"));
  FollowTheDesktop();
  // The pop-ups the watched run had open at this moment open now.
  Game& g = *game_;
  if (g.EscMenuOpen()) ShowEscMenu();
  if (g.EndPromptOpen()) ShowEndPrompt();
  if (g.SettingsOpen()) ShowSettings();
  if (g.AboutOpen()) ShowAbout();
  if (!virtualClock_) driver_->CatchUp();
  Sync();
}

Game& GameWindow::Rewound() {
  Game& g = services_->FreshGame();
  game_ = &g;
  view_->SetGame(g);
  g.FillScene(scene_);
  status_->SetBar(*scene_.status);
  return g;
}

void GameWindow::ShowPlaybackTitle() {
  const QString title = playback_->Title();
  if (title != windowTitle()) setWindowTitle(title);
}

bool GameWindow::ShutDown() {
  if (!shutDown_) {
    shutDown_ = true;
    if (playback_) playback_->Stop();
    driver_->CatchUp();
    if (RunRecorder* recorder = services_->Recorder()) recorder->Close();
    // A recording's settings are shown, never saved, nor those of a run taken over from one.
    savedAtShutDown_ = playback_ || takenOver_ ? false : game_->ShutDown();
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
  PopupMenu* prompt = NewEndPrompt(this);
  connect(prompt, &PopupMenu::chosen, this, [this, prompt](int index) {
    if (!game_->EndPromptOpen()) return;
    ClosePopup(prompt);
    Dispatch([&] { Input(PlayerInput::Prompt(static_cast<EndPromptChoice>(index))); });
  });
  OpenPopup(prompt);
}

void GameWindow::ShowSettings() {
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
