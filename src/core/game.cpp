// Start-up and shutdown of the main window: the design places of what it
// shows, the title screen, the captions, and the settings.
#include "core/game.h"

namespace vorlen {

namespace {
constexpr Color kRed{255, 0, 0};
constexpr Color kGreen{0, 255, 0};
constexpr Color kWindowGrey{50, 50, 50};
constexpr Color kTitleFrameGrey{64, 64, 64};

void SetUpCaption(Caption& caption, const TextMeasurer& measurer, Place place, std::string text,
                  Font font, Color colour) {
  caption.place = place;
  caption.colour = colour;
  caption.SetFont(std::move(font));
  caption.SetText(std::move(text));
  caption.Attach(&measurer);
}

void SetUpButton(Button& button, float top, std::string text, Font font) {
  button.place = {840, top};
  button.size = {1800, 435};
  button.text = std::move(text);
  button.font = std::move(font);
}
}  // namespace

Game::Game(Services s)
    : services_(std::move(s)),
      store_(services_.programFolder),
      sound_(services_.sound, settings_.soundEffect),
      ballTimer_(services_.scheduler.Create("ballTimer", 10, [this] { StepBall(); })),
      startBlinkTimer_(
          services_.scheduler.Create("startBlinkTimer", 500, [this] { StepStartBlink(); })),
      levelPassedTimer_(
          services_.scheduler.Create("levelPassedTimer", 500, [this] { StepLevelPassed(); })),
      ballLostTimer_(services_.scheduler.Create("ballLostTimer", 1000, [this] { StepBallLost(); })),
      pointerBandTimer_(
          services_.scheduler.Create("pointerBandTimer", 1000, [this] { RenewPointerBand(); })),
      runClockTimer_(services_.scheduler.Create("runClockTimer", 1000, [this] { StepRunClock(); })),
      powerUpFallTimer_(
          services_.scheduler.Create("powerUpFallTimer", 10, [this] { StepPowerUpFall(); })),
      paddleGrowTimer_(
          services_.scheduler.Create("paddleGrowTimer", 10, [this] { paddle_.StepGrow(); })),
      paddleShrinkTimer_(
          services_.scheduler.Create("paddleShrinkTimer", 10, [this] { paddle_.StepShrink(); })),
      extraBallNoticeTimer_(services_.scheduler.Create("extraBallNoticeTimer", 500,
                                                       [this] { StepExtraBallNotice(); })),
      paddle_(paddleGrowTimer_, paddleShrinkTimer_),
      powerUps_(powerUpFallTimer_),
      startBlink_(startBlinkTimer_),
      levelPassed_(levelPassedTimer_),
      ballLost_(ballLostTimer_),
      extraBallShown_(extraBallNoticeTimer_) {
  const TextMeasurer& m = services_.measurer;
  WindowLook& w = look_;

  // The window's colour; the title picture and buttons centred across it, the
  // picture a little right of the middle; the captions at their design places.
  w.back = kWindowGrey;
  w.titleFrame = Box{{0, 1260}, {2955, 750}, true, kTitleFrameGrey};
  w.titleFrame.place.x = (kWindowWidth - w.titleFrame.size.width) / 2 + 100;
  w.titlePicture.size.width = 2955;
  w.titlePicture.size.height = 765;
  w.titlePicture.picture = pictures_.title;

  SetUpCaption(w.titleCaption, m, {2940, 1050}, "VORLEN GAME", {"Arial", 26.25f, false}, kRed);
  w.titleButtons = Box{{0, 3800}, {3480, 2430}, true, kWindowGrey};
  w.titleButtons.place.x = (kWindowWidth - w.titleButtons.size.width) / 2;
  SetUpButton(w.startButton, 210, "开始游戏", {"宋体", 10.5f, false});
  SetUpButton(w.settingsButton, 735, "游戏设置", {"Verdana", 10.5f, false});
  SetUpButton(w.aboutButton, 1260, "关于游戏", {"Verdana", 10.5f, false});
  SetUpButton(w.exitButton, 1785, "退出游戏", {"Verdana", 10.5f, false});

  SetUpCaption(w.startCaption, m, {3000, 2100}, "GAME  START", {"Arial", 26.25f, false}, kRed);
  SetUpCaption(w.pauseCaption, m, {3045, 1575}, "GAME  PAUSE", {"Arial", 24, false}, kRed);
  SetUpCaption(w.gameOverCaption, m, {3045, 2625}, "GAME  OVER", {"Arial", 26.25f, false}, kRed);
  SetUpCaption(w.levelPassedCaption, m, {3150, 3150}, "GAME  PASS", {"Arial", 26.25f, false}, kRed);
  SetUpCaption(w.victoryCaption, m, {6090, 315}, "OK!  恭喜获胜!", {"Arial", 26.25f, false}, kRed);
  SetUpCaption(w.timeOverCaption, m, {3360, 3570}, "OVER TIME", {"Arial", 26.25f, false}, kRed);
  SetUpCaption(w.extraBallNotice, m, {105, 105}, "生命+1", {"楷体_GB2312", 12, true}, kGreen);
}

void Game::CentreCaption(Caption& caption, float top) {
  caption.place = {(kWindowWidth - caption.Width()) / 2, top};
}

void Game::StartUp() {
  PlaceCaptions();
  PutSpritesAway();
  status_.SetUp();
  ball_.SetSpeed(kNormalSpeedSquared, kNormalSpread);
  ball_.SetBases(90, 90);
  store_.Load(settings_);
  ShowSettingsPictures();
  state_.level = 1;
  state_.lives = kBallsPerRun;
}

// Only the title's caption shows; it is centred across the field. The
// captions of a run are placed when the first run starts (PlaceRunCaptions),
// so that the faces only they use are not opened before the title screen shows.
void Game::PlaceCaptions() {
  WindowLook& w = look_;
  for (Caption* caption :
       {&w.extraBallNotice, &w.startCaption, &w.gameOverCaption, &w.levelPassedCaption,
        &w.victoryCaption, &w.timeOverCaption, &w.pauseCaption})
    caption->shown = false;
  for (Caption* caption : {&w.startCaption, &w.titleCaption, &w.pauseCaption, &w.gameOverCaption,
                           &w.levelPassedCaption})
    caption->SetFontName("Arial");
  CentreCaption(w.titleCaption, 2750);
}

// The captions of a run centred across the field at their heights, once.
void Game::PlaceRunCaptions() {
  if (runCaptionsPlaced_) return;
  runCaptionsPlaced_ = true;
  WindowLook& w = look_;
  const float h = kWindowHeight;
  CentreCaption(w.extraBallNotice, (h - w.extraBallNotice.Height()) / 2 + 700);
  CentreCaption(w.startCaption, 4800);
  CentreCaption(w.gameOverCaption, (h - w.gameOverCaption.Height()) / 2 - 500);
  CentreCaption(w.levelPassedCaption, (h - w.levelPassedCaption.Height()) / 2);
  CentreCaption(w.victoryCaption, (h - w.victoryCaption.Height()) / 2 - 500);
  CentreCaption(w.timeOverCaption, (h - w.timeOverCaption.Height()) / 2 - 500);
  CentreCaption(w.pauseCaption, (h - w.pauseCaption.Height()) / 2 + 500);
}

// Ball and paddle hidden at their play sizes; the paddle does not follow the
// mouse until a run starts.
void Game::PutSpritesAway() {
  ball_.SetShown(false);
  ball_.SetSize(kBallSize);
  paddle_.SetShown(false);
  paddle_.ResetWidth();
  state_.paddleLive = false;
}

// The ball and the paddle show the colour and style of the settings.
void Game::ShowSettingsPictures() {
  if (const PictureRef ball = Pictures::Of(pictures_.balls, settings_.ballColor))
    ball_.SetPicture(ball);
  if (const PictureRef paddle = Pictures::Of(pictures_.paddles, settings_.boardStyle))
    paddle_.SetPicture(paddle);
}

void Game::ChangeSettings(const Settings& settings) {
  const int16_t mode = settings_.gameMode;
  settings_ = settings;
  if (state_.phase.Now() != Phase::kTitle) settings_.gameMode = mode;
  ShowSettingsPictures();
}

bool Game::ShutDown() {
  SetGameCursor(false);
  ReleaseCursor();
  return store_.Save(settings_);
}

}  // namespace vorlen
