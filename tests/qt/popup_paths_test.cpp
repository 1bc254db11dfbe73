// Every pop-up path driven through the real windows: the real main window on
// a virtual clock, its real Esc menu, end-of-run prompt, settings dialog and
// About box, clicked and keyed through the window system the way the player
// does (a click or key meant for a window that a modal pop-up blocks is lost,
// as on the desktop). After each step the test reads what the player sees
// (which windows are up, the title screen or the field, the pause caption)
// and what the game holds (its pop-ups, flags, timers, the pointer band and the
// game pointer).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWindow>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_window.h"
#include "platform/qt/qt_cursor.h"
#include "ui/about_box.h"
#include "ui/popup_menus.h"
#include "ui/settings_dialog.h"
#include "ui/styled_button.h"
#include "unit/fakes.h"
#include "window_fixture.h"

namespace vorlen {
namespace {

using testing::TempFolder;

using testing::Settle;

QAbstractButton* ButtonIn(QWidget* window, const std::string& caption) {
  if (window == nullptr) return nullptr;
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
    if (b->text().toStdString() == caption && b->isVisible()) return b;
  return nullptr;
}

class PopupPaths : public testing::WindowTest {
 protected:
  void SetUp() override { Open(QuietOptions(77)); }

  // The visible pop-up of a kind: "menu", "prompt", "settings" or "about".
  QWidget* Popup(const std::string& kind) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible() || w == window_.get()) continue;
      if (auto* menu = qobject_cast<PopupMenu*>(w)) {
        const bool four = menu->findChildren<StyledButton*>().size() == 4;
        if (kind == (four ? "menu" : "prompt")) return w;
      }
      if (kind == "settings" && qobject_cast<SettingsDialog*>(w) != nullptr) return w;
      if (kind == "about" && qobject_cast<AboutBox*>(w) != nullptr) return w;
    }
    return nullptr;
  }
  QWidget* Window(const std::string& kind) { return kind == "title" ? window_.get() : Popup(kind); }

  // A left click on the button's middle, delivered to its window by the window system.
  void Click(QAbstractButton* b) {
    QWidget* top = b->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, b->mapTo(top, b->rect().center()));
    Settle();
  }
  // A key to the window that has the keyboard, as the player types it.
  void Key(Qt::Key key) {
    QWindow* focus = QGuiApplication::focusWindow();
    ASSERT_NE(focus, nullptr) << "no window has the keyboard";
    QTest::keyClick(focus, key);
    Settle();
  }
  void Advance(int ms) {
    window_->Timers().AdvanceBy(ms);
    window_->Sync();
    Settle();
  }

  // Runs one step of a path:
  //   "<window>:<caption>"  a click on that window's button ("title:开始游戏", "menu:设置")
  //   "2click:<caption>"    a double click on the Esc menu's or the prompt's button
  //   "key:<Esc|Space|Enter|F2|F3|F4|Up|Down|Left|Right|A>"  a key to the window with the keyboard
  //   "close:<window>"      the window manager closes the window
  //   "wait:<ms>"           time passes
  bool Do(const std::string& step) {
    bool done = false;
    DoStep(step, done);
    return done;
  }
  void DoStep(const std::string& step, bool& done) {
    const size_t colon = step.find(':');
    const std::string what = step.substr(0, colon), arg = step.substr(colon + 1);
    if (what == "key") {
      static const std::map<std::string, Qt::Key> keys{
          {"Esc", Qt::Key_Escape},  {"Space", Qt::Key_Space}, {"Enter", Qt::Key_Return},
          {"F2", Qt::Key_F2},       {"F3", Qt::Key_F3},       {"F4", Qt::Key_F4},
          {"Up", Qt::Key_Up},       {"Down", Qt::Key_Down},   {"Left", Qt::Key_Left},
          {"Right", Qt::Key_Right}, {"A", Qt::Key_A},
      };
      Key(keys.at(arg));
    } else if (what == "wait") {
      Advance(std::stoi(arg));
    } else if (what == "close") {
      QWidget* w = Window(arg);
      ASSERT_NE(w, nullptr) << "no " << arg << " window to close";
      w->windowHandle()->close();
      Settle();
    } else if (what == "2click") {
      QWidget* w = Popup("menu") != nullptr ? Popup("menu") : Popup("prompt");
      QAbstractButton* b = ButtonIn(w, arg);
      ASSERT_NE(b, nullptr) << "no button " << arg;
      auto* menu = qobject_cast<PopupMenu*>(w);
      QObject::connect(menu, &PopupMenu::chosen, [this] { ++choices_; });
      QTest::mouseDClick(w->windowHandle(), Qt::LeftButton, {}, b->mapTo(w, b->rect().center()));
      Settle();
    } else {
      QAbstractButton* b = ButtonIn(Window(what), arg);
      ASSERT_NE(b, nullptr) << "no button " << arg << " on the " << what << " window";
      Click(b);
    }
    done = true;
  }

  // What the player sees and what the game holds, as one line:
  //   [visible pop-ups] {pop-ups the game counts as open} screen | flags | timers | pointer
  std::string Now() {
    std::ostringstream o;
    o << "[";
    const char* sep = "";
    for (const char* kind : {"menu", "prompt", "settings", "about"}) {
      if (Popup(kind) != nullptr) {
        o << sep << kind;
        sep = " ";
      }
    }
    o << "] {";
    sep = "";
    const Game& g = G();
    const std::pair<bool, const char*> popups[] = {{g.EscMenuOpen(), "menu"},
                                                   {g.EndPromptOpen(), "prompt"},
                                                   {g.SettingsOpen(), "settings"},
                                                   {Probe(g).AboutOpen(), "about"}};
    for (const auto& [open, name] : popups) {
      if (open) {
        o << sep << name;
        sep = " ";
      }
    }
    o << "} ";
    const bool titleShown = ButtonIn(window_.get(), "开始游戏") != nullptr;
    o << (titleShown ? "title" : "") << (Probe(g).paddle().Sprite().shown ? "field" : "")
      << (Probe(g).Look().pauseCaption.shown ? " pause" : "") << " |";
    const GameState& s = g.State();
    // The phase as the flags it was once kept in; the pause (under the menu
    // too) shows no ball launched.
    const Phase phase = s.phase.Now();
    const bool started = phase != Phase::kTitle, paused = s.phase.UnderMenu() == Phase::kPause;
    const std::pair<bool, const char*> flags[] = {
        {started, "started"},
        {InSequence(phase), "seq"},
        {s.paddleLive, "live"},
        {s.ballLaunched && started && !paused, "launched"},
        {paused, "paused"}};
    for (const auto& [on, name] : flags)
      if (on) o << " " << name;
    o << " |";
    const std::pair<const Timer*, const char*> timers[] = {{&Probe(g).ballTimer(), "T1"},
                                                           {&Probe(g).startBlinkTimer(), "blink"},
                                                           {&Probe(g).runClockTimer(), "clock"},
                                                           {&Probe(g).pointerBandTimer(), "T3"}};
    for (const auto& [t, name] : timers)
      if (t->Enabled()) o << " " << name;
    o << " |";
    if (window_->Cursor().WantedBand()) o << " band";
    if (QGuiApplication::overrideCursor() != nullptr) o << " gamepointer";
    return o.str();
  }

  struct Step {
    const char* action;
    const char* expect;  // Now() afterwards; nullptr: not checked
  };
  void Run(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
      SCOPED_TRACE(step.action);
      if (!Do(step.action)) return;
      if (step.expect != nullptr) {
        ASSERT_EQ(Now(), step.expect);
      }
    }
  }

  // Ways into a run, each ending in the state it names.
  void InFlight() {
    Run({{"title:开始游戏", kBlink}, {"wait:2000", kOnPaddle}});
    Launch();
    ASSERT_EQ(Now(), kFlight);
  }
  void Launch() {
    QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {}, QPoint(370, 300));
    Settle();
  }
  void Paused() {
    InFlight();
    Run({{"key:F3", kPause}});
  }
  // The sticky paddle has caught the ball: it rests on the paddle, the clock runs.
  void StickyHeld() {
    InFlight();
    Game& g = G();
    Probe(g).powerUps().SetSticky(true);
    Probe(g).powerUps().SetEffect(4);
    const Sprite& paddle = Probe(g).paddle().Sprite();
    // The ball comes down onto the paddle.
    Probe(g).ball().PlaceAt(
        paddle.place.x + (paddle.size.width - Probe(g).ball().Sprite().size.width) / 2,
        paddle.place.y - 150);
    Probe(g).ball().SetStep(Probe(g).ball().DX(), 40);
    Advance(10);
    ASSERT_EQ(Now(), kOnPaddle);
  }
  void From(const std::string& start) {
    if (start == "flight") InFlight();
    if (start == "pause") Paused();
    if (start == "sticky") StickyHeld();
  }
  static const char* Under(const std::string& start) {
    return start == "pause"    ? kMenuOverPause
           : start == "sticky" ? kMenuOverPaddle
                               : kMenuOverFlight;
  }
  static const char* Back(const std::string& start) {
    return start == "pause" ? kPause : start == "sticky" ? kOnPaddle : kFlight;
  }

  static constexpr const char* kTitle = "[] {} title | | |";
  static constexpr const char* kBlink = "[] {} field | started seq | blink T3 | band gamepointer";
  static constexpr const char* kOnPaddle =
      "[] {} field | started live | clock T3 | band gamepointer";
  static constexpr const char* kFlight =
      "[] {} field | started live launched | T1 clock T3 | band gamepointer";
  static constexpr const char* kPause =
      "[] {} field pause | started paused | T3 | band gamepointer";
  static constexpr const char* kMenuOverFlight = "[menu] {menu} field | started launched | |";
  static constexpr const char* kMenuOverPause = "[menu] {menu} field pause | started paused | |";
  static constexpr const char* kMenuOverPaddle = "[menu] {menu} field | started | |";

  int choices_ = 0;
};

TEST_F(PopupPaths, EveryEscMenuButtonFromPlayPauseAndStickyPaddle) {
  struct Case {
    const char* button;
    const char* after;  // nullptr: back where the menu was opened from
  };
  const Case buttons[] = {
      {"重新开始", kBlink},
      {"返回", kTitle},
      {"取消", nullptr},
  };
  for (const char* start : {"flight", "pause", "sticky"}) {
    for (const Case& c : buttons) {
      SCOPED_TRACE(std::string(start) + ", " + c.button);
      TearDown();
      SetUp();
      From(start);
      const std::string menuButton = std::string("menu:") + c.button;
      Run({{"key:Esc", Under(start)},
           {menuButton.c_str(), c.after != nullptr ? c.after : Back(start)}});
    }
  }
}

TEST_F(PopupPaths, SettingsOverTheMenuThenEveryOtherButton) {
  for (const char* start : {"flight", "pause", "sticky"}) {
    const std::string under = Under(start);
    const std::string withSettings = "[menu settings] {menu settings}" + under.substr(13);
    const std::pair<const char*, const char*> next[] = {
        {"menu:重新开始", kBlink}, {"menu:返回", kTitle}, {"menu:取消", Back(start)},
        {"key:Esc", Back(start)},  // the keyboard is back on the menu: Esc is "取消"
        {"key:Space", nullptr},    // the focus is on "设置": it opens the settings again
    };
    for (const auto& [action, after] : next) {
      SCOPED_TRACE(std::string(start) + ", then " + action);
      TearDown();
      SetUp();
      From(start);
      Run({{"key:Esc", under.c_str()},
           {"menu:设置", withSettings.c_str()},
           {"settings:确定", under.c_str()},
           {action, after != nullptr ? after : withSettings.c_str()}});
      if (after == nullptr) Run({{"settings:取消", under.c_str()}, {"menu:取消", Back(start)}});
    }
  }
}

TEST_F(PopupPaths, EveryWayOutOfTheSettingsDialogOverTheMenu) {
  const std::string withSettings =
      std::string("[menu settings] {menu settings}") + std::string(kMenuOverFlight).substr(13);
  // Esc leaves the dialog open; a close of the menu by the window manager
  // while the dialog lies over it is refused: the menu stays for afterwards.
  const std::vector<std::vector<const char*>> ways = {
      {"settings:确定"},
      {"settings:取消"},
      {"key:Enter"},
      {"close:settings"},
      {"key:Esc", "settings:取消"},
      {"close:menu", "settings:确定"},
      {"menu:取消", "menu:返回", "settings:取消"},  // clicks on the blocked menu are lost
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.front());
    TearDown();
    SetUp();
    InFlight();
    Run({{"key:Esc", kMenuOverFlight}, {"menu:设置", withSettings.c_str()}});
    for (size_t i = 0; i + 1 < way.size(); ++i) Run({{way[i], withSettings.c_str()}});
    Run({{way.back(), kMenuOverFlight},
         // "设置" a second time, and the menu still works after it.
         {"menu:设置", withSettings.c_str()},
         {"close:settings", kMenuOverFlight},
         {"menu:取消", kFlight}});
  }
}

TEST_F(PopupPaths, SettingsChosenOverTheMenuShowOnTheFieldAtOnce) {
  InFlight();
  Run({{"key:Esc", kMenuOverFlight}, {"menu:设置", nullptr}});
  auto* dialog = qobject_cast<SettingsDialog*>(Popup("settings"));
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->ModeOption(0)->isEnabled());
  dialog->ColourOption(4)->click();
  Run({{"settings:确定", kMenuOverFlight}});
  EXPECT_EQ(G().CurrentSettings().ballColor, 4);
  EXPECT_EQ(Probe(G()).ball().Sprite().picture, G().pictures().balls.at(4));
  Run({{"menu:取消", kFlight}});
}

TEST_F(PopupPaths, TheMenuOpenedAndClosedManyTimesInOneRun) {
  InFlight();
  for (int i = 0; i < 25; ++i) {
    SCOPED_TRACE(i);
    Run({{"key:Esc", kMenuOverFlight}, {"wait:1000", kMenuOverFlight}});
    if (i % 5 == 0) Run({{"menu:设置", nullptr}, {"settings:取消", kMenuOverFlight}});
    Run({{i % 2 == 0 ? "menu:取消" : "key:Esc", kFlight}});
  }
  Run({{"key:Esc", kMenuOverFlight}, {"menu:重新开始", kBlink}, {"wait:2000", kOnPaddle}});
}

TEST_F(PopupPaths, ADoubleClickOnAMenuButtonActsOnce) {
  for (const char* button : {"取消", "重新开始", "返回"}) {
    SCOPED_TRACE(button);
    TearDown();
    SetUp();
    choices_ = 0;
    InFlight();
    Run({{"key:Esc", kMenuOverFlight}});
    const std::string action = std::string("2click:") + button;
    Run({{action.c_str(), nullptr}});
    EXPECT_EQ(choices_, 1);
    EXPECT_EQ(Popup("menu"), nullptr);
    EXPECT_FALSE(G().EscMenuOpen());
  }
}

TEST_F(PopupPaths, TheEndOfRunPromptAfterAGameOverAndAfterTheVictory) {
  const std::pair<const char*, const char*> buttons[] = {
      {"prompt:继续", kBlink}, {"prompt:返回", kTitle}, {"close:prompt", kTitle},
      {"key:Esc", kTitle},     {"key:Space", kBlink},  // the keyboard is on "继续"
  };
  for (const bool victory : {false, true}) {
    for (const auto& [action, after] : buttons) {
      SCOPED_TRACE(std::string(victory ? "victory, " : "game over, ") + action);
      TearDown();
      SetUp();
      InFlight();
      Game& g = G();
      Probe(g).state().score = 1230;
      if (victory) {
        Probe(g).state().level = 15;
        Probe(g).BeginLevelPassed();
      } else {
        Probe(g).state().lives = 1;  // the last ball, and it falls past the floor
        Probe(g).ball().PlaceAt(Probe(g).ball().Sprite().place.x, kWindowHeight + 101);
      }
      // The run's flags stand as the run ended; no timer runs, the pointer is free.
      const char* kPrompt = victory ? "[prompt] {prompt}  | started | |"
                                    : "[prompt] {prompt}  | started launched | |";
      Run({{"wait:6020", kPrompt}, {"key:F3", kPrompt}, {"wait:1000", kPrompt}});
      // Task switchers show the pop-up by the game's name.
      EXPECT_EQ(Popup("prompt")->windowTitle().toStdString(), "Vorlen");
      Run({{action, after}});
      if (after == kBlink) {
        EXPECT_EQ(g.State().level, 1);
        EXPECT_EQ(g.State().lives, 6);
        EXPECT_EQ(g.State().score, 0);
      }
    }
  }
}

TEST_F(PopupPaths, SettingsFromTheTitleScreenAndTheAboutBox) {
  const char* kSettings = "[settings] {settings} title | | |";
  const char* kAbout = "[about] {about} title | | |";
  const std::vector<std::vector<Step>> paths = {
      {{"title:游戏设置", kSettings}, {"settings:确定", kTitle}},
      {{"title:游戏设置", kSettings}, {"settings:取消", kTitle}},
      {{"title:游戏设置", kSettings}, {"key:Enter", kTitle}},
      {{"title:游戏设置", kSettings}, {"key:Esc", kSettings}, {"close:settings", kTitle}},
      {{"title:关于游戏", kAbout}, {"key:Esc", kAbout}, {"about:关闭", kTitle}},
      // Twice each, and the title buttons still work afterwards.
      {{"title:关于游戏", kAbout},
       {"about:关闭", kTitle},
       {"title:游戏设置", kSettings},
       {"settings:取消", kTitle},
       {"title:开始游戏", kBlink}},
  };
  for (const auto& path : paths) {
    SCOPED_TRACE(path.front().action + std::string(" / ") + path[1].action);
    TearDown();
    SetUp();
    Run(path);
  }
}

TEST_F(PopupPaths, PopUpsShowTheirOwnCaptions) {
  const auto captions = [](QWidget* w) {
    std::string all;
    for (auto* b : w->findChildren<StyledButton*>()) all += b->text().toStdString() + " ";
    return all;
  };
  InFlight();
  Run({{"key:Esc", kMenuOverFlight}});
  EXPECT_EQ(captions(Popup("menu")), "重新开始 返回 设置 取消 ");
  EXPECT_EQ(Popup("menu")->windowTitle().toStdString(), "Vorlen");
  Run({{"menu:设置", nullptr}});
  EXPECT_EQ(Popup("settings")->windowTitle().toStdString(), "游戏设置");
  Run({{"settings:取消", nullptr}, {"menu:返回", kTitle}, {"title:关于游戏", nullptr}});
  EXPECT_EQ(Popup("about")->windowTitle().toStdString(), "关于Vorlen");
  EXPECT_EQ(captions(Popup("about")), "关闭 ");
}

// Each key the desktop hands the game is the game's key of the same name: F2
// starts, the arrows step the look each its own way (held down too), Space
// launches, F3 pauses and resumes (not again while held), F4 leaves, and a key
// the game has no use for changes nothing.
TEST_F(PopupPaths, TheDesktopsKeysReachTheGameAsItsOwn) {
  Run({{"key:A", kTitle}, {"key:F2", kBlink}, {"wait:2000", kOnPaddle}});
  Settings& look = Probe(G()).settings();
  look.ballColor = 3;
  look.boardStyle = 5;
  const std::pair<const char*, std::pair<int, int>> arrows[] = {
      {"key:Up", {2, 5}}, {"key:Down", {3, 5}}, {"key:Left", {3, 4}}, {"key:Right", {3, 5}}};
  for (const auto& [key, after] : arrows) {
    Run({{key, kOnPaddle}});
    EXPECT_EQ(G().CurrentSettings().ballColor, after.first) << key;
    EXPECT_EQ(G().CurrentSettings().boardStyle, after.second) << key;
  }
  const auto held = [this](Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), /*autorep=*/true);
    QApplication::sendEvent(window_.get(), &press);
    Settle();
  };
  held(Qt::Key_Down);
  EXPECT_EQ(G().CurrentSettings().ballColor, 4) << "a held arrow repeats";
  held(Qt::Key_F3);
  EXPECT_EQ(Now(), kOnPaddle) << "a held F3 does not pause";
  Run({{"key:A", kOnPaddle},
       {"key:Space", kFlight},
       {"key:F3", kPause},
       {"key:F3", kFlight},
       {"key:F4", kTitle}});
}

}  // namespace
}  // namespace vorlen
