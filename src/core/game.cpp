// Start-up and shutdown of the main window, its controls and picture banks.
#include "core/game.h"

namespace vorlen {

namespace {
constexpr Color kRed{255, 0, 0};
constexpr Color kGreen{0, 255, 0};
constexpr Color kWindowGrey{50, 50, 50};
constexpr Color kTitleFrameGrey{64, 64, 64};

Image BankImage(std::string bank, int index, float width, float height) {
  Image image;
  image.Width = width;
  image.Height = height;
  image.Visible = false;
  image.Picture = NewPicture(std::move(bank), index);
  return image;
}

void SetUpLabel(Label& label, const TextMeasurer& measurer, float left, float top,
                std::string caption, Font font, Color color) {
  label.Left = left;
  label.Top = top;
  label.ForeColor = color;
  label.SetFont(std::move(font));
  label.SetCaption(std::move(caption));
  label.Attach(&measurer);
}

void SetUpButton(Button& button, float top, std::string caption, Font font) {
  button.Left = 840;
  button.Top = top;
  button.Width = 1800;
  button.Height = 435;
  button.Caption = std::move(caption);
  button.font = std::move(font);
  button.Style = 3;
}
}  // namespace

Game::Game(Services s)
    : services(std::move(s)),
      ballTimer(services.scheduler.Create("ballTimer", 10, [this] { StepBall(); })),
      startBlinkTimer(
          services.scheduler.Create("startBlinkTimer", 500, [this] { StepStartBlink(); })),
      levelPassedTimer(
          services.scheduler.Create("levelPassedTimer", 500, [this] { StepLevelPassed(); })),
      ballLostTimer(services.scheduler.Create("ballLostTimer", 1000, [this] { StepBallLost(); })),
      pointerBandTimer(
          services.scheduler.Create("pointerBandTimer", 1000, [this] { RenewPointerBand(); })),
      runClockTimer(services.scheduler.Create("runClockTimer", 1000, [this] { StepRunClock(); })),
      powerUpFallTimer(
          services.scheduler.Create("powerUpFallTimer", 10, [this] { StepPowerUpFall(); })),
      paddleGrowTimer(
          services.scheduler.Create("paddleGrowTimer", 10, [this] { StepPaddleGrow(); })),
      paddleShrinkTimer(
          services.scheduler.Create("paddleShrinkTimer", 10, [this] { StepPaddleShrink(); })),
      extraBallNoticeTimer(services.scheduler.Create("extraBallNoticeTimer", 500,
                                                     [this] { StepExtraBallNotice(); })) {
  const TextMeasurer& m = services.measurer;

  // Design places and sizes of the window's controls.
  titleFrame = Frame{2835, 210, 2955, 750, true, kTitleFrameGrey};
  titlePicture.Left = 0;
  titlePicture.Top = 0;
  titlePicture.Width = 2955;
  titlePicture.Height = 765;
  titlePicture.Picture = NewPicture("title", 1);

  SetUpLabel(titleCaption, m, 2940, 1050, "VORLEN GAME", {"Arial", 26.25f, false}, kRed);
  titleButtons = Frame{2940, 4095, 3480, 2430, true, {}};
  SetUpButton(startButton, 210, "开始游戏", {"宋体", 10.5f, false});
  startButton.HighlightColor = kRed;
  SetUpButton(settingsButton, 735, "游戏设置", {"Verdana", 10.5f, false});
  SetUpButton(aboutButton, 1260, "关于游戏", {"Verdana", 10.5f, false});
  SetUpButton(exitButton, 1785, "退出游戏", {"Verdana", 10.5f, false});

  SetUpLabel(startCaption, m, 3000, 2100, "GAME  START", {"Arial", 26.25f, false}, kRed);
  SetUpLabel(pauseCaption, m, 3045, 1575, "GAME  PAUSE", {"Arial", 24, false}, kRed);
  SetUpLabel(gameOverCaption, m, 3045, 2625, "GAME  OVER", {"Arial", 26.25f, false}, kRed);
  SetUpLabel(levelPassedCaption, m, 3150, 3150, "GAME  PASS", {"Arial", 26.25f, false}, kRed);
  SetUpLabel(victoryCaption, m, 6090, 315, "OK!  恭喜获胜!", {"Arial", 26.25f, false}, kRed);
  SetUpLabel(timeOverCaption, m, 3360, 3570, "OVER TIME", {"Arial", 26.25f, false}, kRed);
  SetUpLabel(extraBallNotice, m, 105, 105, "生命+1", {"楷体_GB2312", 12, true}, kGreen);

  ball.Move(3570, 6930);
  ball.Width = ball.Height = 250;
  paddle.Move(2940, 6930);
  paddle.Width = kPaddleWidth;
  paddle.Height = 225;
  brickField[0].Move(2835, 6510);
  fallingPowerUp.Move(6510, 2730);
  fallingPowerUp.Width = fallingPowerUp.Height = 480;

  CreatePictureBanks();
  templateBrickPicture = NewPicture("brick", 1);
  brickField[0].Picture = templateBrickPicture;
}

int BankIndexOf(const PictureBank& bank, const PictureRef& picture) {
  for (const auto& [index, image] : bank)
    if (image.Picture == picture) return index;
  return 0;
}

void Game::CreatePictureBanks() {
  for (int k = 1; k <= 19; ++k)
    if (k != 7) brickPictures.emplace(k, BankImage("brick", k, 1485, 330));
  for (int k = 1; k <= 6; ++k) ballPictures.emplace(k, BankImage("ball", k, 255, 255));
  for (int k = 1; k <= 10; ++k) paddlePictures.emplace(k, BankImage("paddle", k, 1695, 225));
  for (int k = 1; k <= 6; ++k) powerUpPictures.emplace(k, BankImage("powerup", k, 480, 480));
}

void Game::CentreLabel(Label& label, float top) {
  label.Left = (Width - label.Width()) / 2;
  label.Top = top;
}

void Game::Load() {
  LayOutTitleScreen();
  PlaceCaptions();
  PutSpritesAway();
  SetupStatusBar();
  state.speedSquared = kNormalSpeedSquared;
  state.angleSpread = kNormalSpread;
  state.baseX = 90;
  state.baseY = 90;
  LoadConfig();
  state.level = 1;
  state.lives = kBallsPerRun;
}

// The window's colour, and the title picture and buttons centred across it.
void Game::LayOutTitleScreen() {
  BackColor = kWindowGrey;
  titleButtons.BackColor = kWindowGrey;
  titleFrame.Left = (Width - titleFrame.Width) / 2 + 100;
  titleFrame.Top = 1260;
  titleButtons.Top = 3800;
  titleButtons.Left = (Width - titleButtons.Width) / 2;
}

// Every caption centred across the field at its height; only the title's shows.
void Game::PlaceCaptions() {
  CentreLabel(extraBallNotice, (Height - extraBallNotice.Height()) / 2 + 700);
  extraBallNotice.Visible = false;
  for (Label* label :
       {&startCaption, &titleCaption, &pauseCaption, &gameOverCaption, &levelPassedCaption})
    label->SetFontName("Arial");
  CentreLabel(startCaption, 4800);
  startCaption.Visible = false;
  CentreLabel(gameOverCaption, (Height - gameOverCaption.Height()) / 2 - 500);
  gameOverCaption.Visible = false;
  CentreLabel(levelPassedCaption, (Height - levelPassedCaption.Height()) / 2);
  levelPassedCaption.Visible = false;
  CentreLabel(victoryCaption, (Height - victoryCaption.Height()) / 2 - 500);
  victoryCaption.Visible = false;
  CentreLabel(timeOverCaption, (Height - timeOverCaption.Height()) / 2 - 500);
  timeOverCaption.Visible = false;
  CentreLabel(pauseCaption, (Height - pauseCaption.Height()) / 2 + 500);
  pauseCaption.Visible = false;
  CentreLabel(titleCaption, 2750);
}

// Ball, paddle and the brick template hidden at their play sizes; the paddle
// does not follow the mouse until a run starts.
void Game::PutSpritesAway() {
  brickField[0].Visible = false;
  brickField[0].Width = 1360;
  brickField[0].Height = 330;
  fallingPowerUp.Width = fallingPowerUp.Height = 480;
  ball.Visible = false;
  ball.Width = ball.Height = 250;
  paddle.Visible = false;
  paddle.Width = kPaddleWidth;
  state.paddleLive = false;
  state.paused = false;
}

void Game::Unload() {
  SetGameCursor(-1);
  ReleaseCursor();
  SaveConfig();
}

}  // namespace vorlen
