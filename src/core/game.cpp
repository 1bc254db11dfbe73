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
      Timer1(services.scheduler.Create("Timer1", 10, [this] { Timer1_Tick(); })),
      Timer2(services.scheduler.Create("Timer2", 500, [this] { Timer2_Tick(); })),
      TMNext(services.scheduler.Create("TMNext", 500, [this] { TMNext_Tick(); })),
      TMsleep(services.scheduler.Create("TMsleep", 1000, [this] { TMsleep_Tick(); })),
      Timer3(services.scheduler.Create("Timer3", 1000, [this] { Timer3_Tick(); })),
      TMUseTime(services.scheduler.Create("TMUseTime", 1000, [this] { TMUseTime_Tick(); })),
      TMFun(services.scheduler.Create("TMFun", 10, [this] { TMFun_Tick(); })),
      TMAddLong(services.scheduler.Create("TMAddLong", 10, [this] { TMAddLong_Tick(); })),
      TMShort(services.scheduler.Create("TMShort", 10, [this] { TMShort_Tick(); })),
      TMAddLife(services.scheduler.Create("TMAddLife", 500, [this] { TMAddLife_Tick(); })) {
  const TextMeasurer& m = services.measurer;

  // Design places and sizes of the window's controls.
  Frame1 = Frame{2835, 210, 2955, 750, true, kTitleFrameGrey};
  Picture1.Left = 0;
  Picture1.Top = 0;
  Picture1.Width = 2955;
  Picture1.Height = 765;
  Picture1.Picture = NewPicture("title", 1);

  SetUpLabel(Label4, m, 2940, 1050, "VORLEN GAME", {"Arial", 26.25f, false}, kRed);
  Frame2 = Frame{2940, 4095, 3480, 2430, true, {}};
  SetUpButton(isButton1, 210, "开始游戏", {"宋体", 10.5f, false});
  isButton1.HighlightColor = kRed;
  SetUpButton(isButton2, 735, "游戏设置", {"Verdana", 10.5f, false});
  SetUpButton(isButton3, 1260, "关于游戏", {"Verdana", 10.5f, false});
  SetUpButton(isButton4, 1785, "退出游戏", {"Verdana", 10.5f, false});

  SetUpLabel(Label1, m, 3000, 2100, "GAME  START", {"Arial", 26.25f, false}, kRed);
  SetUpLabel(Label5, m, 3045, 1575, "GAME  PAUSE", {"Arial", 24, false}, kRed);
  SetUpLabel(Label7, m, 3045, 2625, "GAME  OVER", {"Arial", 26.25f, false}, kRed);
  SetUpLabel(Label8, m, 3150, 3150, "GAME  PASS", {"Arial", 26.25f, false}, kRed);
  SetUpLabel(Label9, m, 6090, 315, "OK!  恭喜获胜!", {"Arial", 26.25f, false}, kRed);
  SetUpLabel(Label2, m, 3360, 3570, "OVER TIME", {"Arial", 26.25f, false}, kRed);
  SetUpLabel(Label3, m, 105, 105, "生命+1", {"楷体_GB2312", 12, true}, kGreen);

  ball.Move(3570, 6930);
  ball.Width = ball.Height = 250;
  ImgBD.Move(2940, 6930);
  ImgBD.Width = 1300;
  ImgBD.Height = 225;
  Brick1[0].Move(2835, 6510);
  IMGNowFun.Move(6510, 2730);
  IMGNowFun.Width = IMGNowFun.Height = 480;

  CreatePictureBanks();
  templateBrickPicture = NewPicture("brick", 1);
  Brick1[0].Picture = templateBrickPicture;
}

int BankIndexOf(const PictureBank& bank, const PictureRef& picture) {
  for (const auto& [index, image] : bank)
    if (image.Picture == picture) return index;
  return 0;
}

void Game::CreatePictureBanks() {
  for (int k = 1; k <= 19; ++k)
    if (k != 7) IMGBrick.emplace(k, BankImage("brick", k, 1485, 330));
  for (int k = 1; k <= 6; ++k) IMball.emplace(k, BankImage("ball", k, 255, 255));
  for (int k = 1; k <= 10; ++k) BIM.emplace(k, BankImage("paddle", k, 1695, 225));
  for (int k = 1; k <= 6; ++k) IMGfun.emplace(k, BankImage("powerup", k, 480, 480));
  IMGMouse = BankImage("pointer", 1, 330, 330);
}

void Game::CentreLabel(Label& label, float top) {
  label.Left = (Width - label.Width()) / 2;
  label.Top = top;
}

void Game::Load() {
  BackColor = kWindowGrey;  // 1
  Frame2.BackColor = kWindowGrey;
  Brick1[0].Visible = false;  // 2
  FrameBall.Visible = false;
  Frame1.Left = (Width - Frame1.Width) / 2 + 100;  // 3
  Frame1.Top = 1260;
  Frame3.Visible = false;  // 4
  Frame4.Visible = false;
  FramFun.Left = FramFun.Top = 0;
  FramFun.Visible = false;
  CentreLabel(Label3, (Height - Label3.Height()) / 2 + 700);  // 5
  Label3.Visible = false;
  for (Label* label : {&Label1, &Label4, &Label5, &Label7, &Label8})  // 6
    label->SetFontName("Arial");
  CentreLabel(Label1, 4800);  // 7
  Label1.Visible = false;
  CentreLabel(Label7, (Height - Label7.Height()) / 2 - 500);  // 8
  Label7.Visible = false;
  CentreLabel(Label8, (Height - Label8.Height()) / 2);  // 9
  Label8.Visible = false;
  CentreLabel(Label9, (Height - Label9.Height()) / 2 - 500);  // 10
  Label9.Visible = false;
  CentreLabel(Label2, (Height - Label2.Height()) / 2 - 500);  // 11
  Label2.Visible = false;
  CentreLabel(Label5, (Height - Label5.Height()) / 2 + 500);  // 12
  Label5.Visible = false;
  CentreLabel(Label4, 2750);  // 13
  Frame2.Top = 3800;          // 14
  Frame2.Left = (Width - Frame2.Width) / 2;
  IMGNowFun.Width = IMGNowFun.Height = 480;  // 15
  ball.Visible = false;                      // 16
  ball.Width = ball.Height = 250;
  Brick1[0].Width = 1360;  // 17
  Brick1[0].Height = 330;
  state.paddleLive = false;  // 18
  state.paused = false;
  ImgBD.Visible = false;  // 19
  ImgBD.Width = 1300;
  SetupStatusBar();            // 20
  state.speedSquared = 30000;  // 21
  state.angleSpread = 60;
  state.baseX = 90;
  state.baseY = 90;
  LoadConfig();     // 22
  state.level = 1;  // 23
  state.lives = 6;
}

void Game::Unload() {
  SetGameCursor(-1);
  ReleaseCursor();
  SaveConfig();
}

}  // namespace vorlen
