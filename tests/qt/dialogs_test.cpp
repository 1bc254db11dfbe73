#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "platform/qt/qt_fonts.h"
#include "ui/about_box.h"
#include "ui/popup_menus.h"
#include "ui/settings_dialog.h"
#include "ui/styled_button.h"
#include "unit/fakes.h"

namespace vorlen {
namespace {

using testing::TestRig;

struct Look {
  int16_t colour, style, sound, mode;
};

// Sends a key press where the keyboard would: to the focused control, from
// which an unused key travels up to the dialog.
void PressKey(QWidget* dialog, Qt::Key key) {
  QWidget* target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(target, &release);
}

// Clicks a list item with the mouse, as the player picks a paddle style.
void ClickListItem(QListWidget* list, int row) {
  QListWidgetItem* item = list->item(row);
  list->scrollToItem(item);
  const QPointF at = list->visualItemRect(item).center();
  const QPointF global = list->viewport()->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(list->viewport(), &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(list->viewport(), &release);
}

class SettingsDialogWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override { game.StartUp(); }

  void Set(const Look& v) {
    Settings& settings = Probe(game).settings();
    settings.ballColor = v.colour;
    settings.boardStyle = v.style;
    settings.soundEffect = v.sound;
    settings.gameMode = v.mode;
    Probe(game).ball().SetPicture(game.pictures().balls.at(v.colour));
    Probe(game).paddle().SetPicture(game.pictures().paddles.at(v.style));
  }
  void ExpectLook(const Look& v) {
    testing::ExpectSettingsShown(game, v.colour, v.style, v.sound, v.mode);
  }
  // "确定" applies the choice to `game`, as the main window has it do.
  static void AppliedTo(SettingsDialog* d, Game& game) {
    QObject::connect(d, &SettingsDialog::confirmed,
                     [&game](const SettingsChoice& choice) { ApplySettings(game, choice); });
  }
  // Opens a dialog over the game as the main window would, counting its closings.
  std::unique_ptr<SettingsDialog> Open() {
    auto d = std::make_unique<SettingsDialog>(game, nullptr);
    AppliedTo(d.get(), game);
    closings = 0;
    QObject::connect(d.get(), &SettingsDialog::closed, [this] { ++closings; });
    d->open();
    return d;
  }
  // Moves every control away from what it shows at opening.
  static void TouchEverything(SettingsDialog& d, const Look& from) {
    d.ColourOption(from.colour % 6 + 1)->click();
    ClickListItem(d.StyleList(), from.style % 10);
    d.SoundOption(from.sound == 1 ? 1 : 0)->click();
    d.ModeOption(from.mode == 1 ? 0 : 1)->click();
  }

  TestRig rig;
  Game& game = rig.game;
  GameState& s = Probe(game).state();
  int closings = 0;
};

const Look kLooks[] = {{1, 1, 1, 0}, {6, 10, 0, 1}, {3, 7, 1, 1}, {2, 4, 0, 0}};

TEST_F(SettingsDialogWidgetTest, OpensAsAFixedDialogWithACloseBoxOnly) {
  auto d = Open();
  EXPECT_EQ(d->windowTitle(), QStringLiteral("游戏设置"));
  EXPECT_EQ(d->size(), QSize(336, 253));
  EXPECT_EQ(d->minimumSize(), d->maximumSize());
  const Qt::WindowFlags f = d->windowFlags();
  EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(f & Qt::WindowContextHelpButtonHint);
  EXPECT_TRUE(d->isModal());
  EXPECT_TRUE(d->OkButton()->isDefault());
  EXPECT_FALSE(d->CancelButton()->isDefault());
  ASSERT_EQ(d->StyleList()->count(), 10);
  EXPECT_EQ(d->StyleList()->item(0)->text(), QStringLiteral("样式1"));
  EXPECT_EQ(d->StyleList()->item(9)->text(), QStringLiteral("样式10"));
  EXPECT_EQ(d->StyleList()->selectionMode(), QAbstractItemView::SingleSelection);
  for (int c = 1; c <= 6; ++c)
    EXPECT_EQ(d->ColourOption(c)->Ball(), game.pictures().balls.at(c)) << c;
}

TEST_F(SettingsDialogWidgetTest, ConfirmingUntouchedKeepsAllFourSettings) {
  for (bool started : {false, true}) {
    for (const Look& v : kLooks) {
      Set(v);
      started ? s.phase.EnterPlay() : s.phase.EnterTitle();
      auto d = Open();
      EXPECT_TRUE(d->ColourOption(v.colour)->isChecked());
      EXPECT_EQ(d->StyleList()->currentRow(), v.style - 1);
      EXPECT_TRUE(d->SoundOption(v.sound == 1 ? 0 : 1)->isChecked());
      EXPECT_TRUE(d->ModeOption(v.mode)->isChecked());
      d->OkButton()->click();
      ExpectLook(v);
      EXPECT_FALSE(d->isVisible());
      EXPECT_EQ(closings, 1);
    }
  }
}

TEST_F(SettingsDialogWidgetTest, CancelCloseBoxAndEscChangeNothing) {
  enum Way { kCancel, kCloseBox, kEsc };
  for (Way way : {kCancel, kCloseBox, kEsc}) {
    const Look v = kLooks[way];
    Set(v);
    auto d = Open();
    TouchEverything(*d, v);
    switch (way) {
      case kCancel:
        d->CancelButton()->click();
        break;
      case kCloseBox:
        d->close();
        break;
      case kEsc:
        PressKey(d.get(), Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible()) << "Esc must leave the dialog open";
        EXPECT_EQ(closings, 0);
        d->StyleList()->setFocus();
        PressKey(d.get(), Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible());
        d->close();
        break;
    }
    EXPECT_FALSE(d->isVisible()) << way;
    EXPECT_EQ(closings, 1) << way;
    ExpectLook(v);
  }
}

TEST_F(SettingsDialogWidgetTest, EnterActsAsConfirm) {
  // Enter from the dialog itself, from the list and from an option button.
  for (int from = 0; from < 3; ++from) {
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
      Set({1, 1, 1, 0});
      auto d = Open();
      d->ColourOption(5)->click();
      ClickListItem(d->StyleList(), 8);
      d->SoundOption(1)->click();
      d->ModeOption(1)->click();
      if (from == 1) d->StyleList()->setFocus();
      if (from == 2) d->SoundOption(1)->setFocus();
      PressKey(d.get(), key);
      ExpectLook({5, 9, 0, 1});
      EXPECT_FALSE(d->isVisible());
      EXPECT_EQ(closings, 1);
    }
  }
}

TEST_F(SettingsDialogWidgetTest, EachControlMapsToItsSetting) {
  for (int16_t colour = 1; colour <= 6; ++colour) {
    for (int16_t style = 1; style <= 10; ++style) {
      const Look start = (colour + style) % 2 ? Look{1, 1, 1, 0} : Look{6, 10, 0, 1};
      const Look want{colour, style, static_cast<int16_t>(style % 2),
                      static_cast<int16_t>(colour % 2)};
      Set(start);
      auto d = Open();
      d->ColourOption(colour)->click();
      ClickListItem(d->StyleList(), style - 1);
      d->SoundOption(want.sound == 1 ? 0 : 1)->click();
      d->ModeOption(want.mode)->click();
      d->OkButton()->click();
      ExpectLook(want);
    }
  }
}

TEST_F(SettingsDialogWidgetTest, PreviewFollowsTheListWithoutApplying) {
  Set({2, 4, 1, 0});
  auto d = Open();
  EXPECT_EQ(d->PreviewedStyle(), 4);
  EXPECT_EQ(d->PreviewPicture(), game.pictures().paddles.at(4));
  for (int style : {1, 10, 6, 6, 3}) {
    ClickListItem(d->StyleList(), style - 1);
    EXPECT_EQ(d->PreviewedStyle(), style);
    EXPECT_EQ(d->PreviewPicture(), game.pictures().paddles.at(style));
    EXPECT_EQ(game.CurrentSettings().boardStyle, 4);
    EXPECT_EQ(Probe(game).paddle().Sprite().picture, game.pictures().paddles.at(4));
  }
  d->CancelButton()->click();
  ExpectLook({2, 4, 1, 0});
}

TEST_F(SettingsDialogWidgetTest, DuringARunTheModeIsShownLockedAndKept) {
  for (int16_t mode : {0, 1}) {
    Set({1, 2, 1, mode});
    s.phase.EnterPlay();
    auto d = Open();
    EXPECT_TRUE(d->ModeOption(mode)->isChecked());
    EXPECT_FALSE(d->ModeOption(0)->isEnabled());
    EXPECT_FALSE(d->ModeOption(1)->isEnabled());
    d->ModeOption(1 - mode)->click();  // a locked option does not take the click
    EXPECT_TRUE(d->ModeOption(mode)->isChecked());
    d->ColourOption(3)->click();
    ClickListItem(d->StyleList(), 5);
    d->SoundOption(1)->click();
    d->OkButton()->click();
    ExpectLook({3, 6, 0, mode});
  }
}

TEST_F(SettingsDialogWidgetTest, OnTheTitleScreenTheModeCanChange) {
  Set({1, 1, 1, 0});
  s.phase.EnterTitle();
  auto d = Open();
  EXPECT_TRUE(d->ModeOption(0)->isEnabled());
  d->ModeOption(1)->click();
  d->OkButton()->click();
  EXPECT_EQ(game.CurrentSettings().gameMode, 1);
}

TEST_F(SettingsDialogWidgetTest, NewStyleOnALongPaddleChangesOnlyThePicture) {
  Set({1, 3, 1, 0});
  s.phase.EnterPlay();
  Probe(game).paddle().SetPlace(3000, 2100);
  auto d = Open();
  ClickListItem(d->StyleList(), 7);
  d->OkButton()->click();
  EXPECT_EQ(Probe(game).paddle().Sprite().picture, game.pictures().paddles.at(8));
  EXPECT_EQ(Probe(game).paddle().Sprite().size.width, 2100);
  EXPECT_EQ(Probe(game).paddle().Sprite().size.height, 225);
  EXPECT_EQ(Probe(game).paddle().Sprite().place.x, 3000);
}

TEST_F(SettingsDialogWidgetTest, DeletesItselfOnCloseWhenAskedAndReportsOnce) {
  for (bool confirm : {true, false}) {
    Set({1, 1, 1, 0});
    QWidget main;
    main.setWindowIcon(QIcon(QPixmap(16, 16)));
    QPointer<SettingsDialog> d = new SettingsDialog(game, &main);
    AppliedTo(d, game);
    // windowIcon() falls back to the parent's icon: the dialog must have set its own.
    EXPECT_TRUE(d->testAttribute(Qt::WA_SetWindowIcon));
    EXPECT_EQ(d->windowIcon().cacheKey(), main.windowIcon().cacheKey());
    int closed = 0;
    QObject::connect(d, &SettingsDialog::closed, [&] { ++closed; });
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->open();
    d->ColourOption(4)->click();
    if (confirm)
      d->OkButton()->click();
    else
      d->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(d.isNull()) << confirm;
    EXPECT_EQ(closed, 1) << confirm;
    EXPECT_EQ(game.CurrentSettings().ballColor, confirm ? 4 : 1);
  }
}

// ---- The About box ----

TEST(AboutBoxTest, ShowsItsLinesAndClosesFromItsButton) {
  QWidget main;
  main.resize(740, 600);
  main.show();
  auto* box = new AboutBox(&main);
  QPointer<AboutBox> guard = box;
  int closed = 0;
  QObject::connect(box, &AboutBox::closed, [&] { ++closed; });
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
  EXPECT_EQ(box->windowTitle(), QStringLiteral("关于Vorlen"));
  EXPECT_TRUE(box->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(box->size(), QSize(255, 162));
  EXPECT_EQ(box->palette().color(QPalette::Window), QColor(0xE0, 0xE0, 0xE0));
  EXPECT_EQ(box->TitleLine()->text(), QStringLiteral("◇Vorlen游戏◇"));
  // Nothing made up: the version of this build, the licence the game ships
  // under, and what the game is.
  EXPECT_EQ(box->Lines()[1]->text(), QStringLiteral("版本 " VORLEN_VERSION));
  EXPECT_TRUE(box->Lines()[2]->text().contains(QStringLiteral("MIT")));
  EXPECT_TRUE(box->Lines()[3]->text().contains(QStringLiteral("打砖块")));
  for (QLabel* line : box->Lines()) {
    EXPECT_FALSE(line->text().contains(QStringLiteral("example"))) << line->text().toStdString();
    EXPECT_FALSE(line->text().contains(QStringLiteral("www"))) << line->text().toStdString();
  }
  // The designed places of the lines (twips / 15 within the frame).
  EXPECT_EQ(box->Lines()[0]->pos(), QPoint(77, 21));
  EXPECT_EQ(box->Lines()[1]->pos(), QPoint(35, 49));
  EXPECT_EQ(box->Lines()[2]->pos(), QPoint(35, 70));
  EXPECT_EQ(box->Lines()[3]->pos(), QPoint(35, 91));
  EXPECT_EQ(box->CloseButton()->text(), QStringLiteral("关闭"));
  EXPECT_EQ(box->CloseButton()->Style(), 8);
  EXPECT_EQ(box->CloseButton()->geometry(), QRect(154, 133, 71, 22));
  PressKey(box, Qt::Key_Escape);
  EXPECT_TRUE(box->isVisible());
  box->CloseButton()->click();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(guard.isNull());
  EXPECT_EQ(closed, 1);
}

TEST(AboutBoxTest, OpensCentredOverTheMainWindowWhereverItStands) {
  QWidget main;
  main.resize(740, 600);
  main.show();
  for (QPoint place : {QPoint(0, 0), QPoint(300, 120), QPoint(37, 411), QPoint(901, 3)}) {
    main.move(place);
    AboutBox box(&main);
    box.open();
    const QRect m = main.frameGeometry();
    const QRect a = box.frameGeometry();
    EXPECT_EQ(a.left(), m.left() + (m.width() - a.width()) / 2) << place.x();
    EXPECT_EQ(a.top(), m.top() + (m.height() - a.height()) / 2) << place.y();
    EXPECT_LE(std::abs(a.center().x() - m.center().x()), 1);
    EXPECT_LE(std::abs(a.center().y() - m.center().y()), 1);
    box.close();
  }
  // A box made before the main window moves still opens over its new place,
  // to the pixel: half the difference of the sizes, rounded down.
  AboutBox box(&main);
  main.move(500, 260);
  box.open();
  const QRect m = main.frameGeometry();
  const QRect a = box.frameGeometry();
  EXPECT_EQ(a.topLeft(), QPoint(m.left() + (m.width() - a.width()) / 2,
                                m.top() + (m.height() - a.height()) / 2));
}

// ---- Fixed pop-ups: no window manager may offer to maximise or resize them ----

TEST(PopupWindowsTest, NoneOffersMaximiseOrResize) {
  TestRig rig;
  rig.game.StartUp();
  QWidget main;
  main.resize(740, 600);
  struct Case {
    const char* what;
    std::unique_ptr<QWidget> window;
  };
  Case cases[] = {
      {"settings dialog", std::make_unique<SettingsDialog>(rig.game, &main)},
      {"About box", std::make_unique<AboutBox>(&main)},
      {"Esc menu", std::unique_ptr<QWidget>(NewEscMenu(&main))},
      {"end prompt", std::unique_ptr<QWidget>(NewEndPrompt(&main))},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget& w = *c.window;
    w.show();
    const Qt::WindowFlags f = w.windowFlags();
    // A fixed size is what tells the window manager not to offer resizing.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_EQ(w.size(), w.minimumSize());
    EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
    // Either no frame at all, or a frame whose buttons are chosen one by one
    // (without CustomizeWindowHint Qt asks for the full set of buttons).
    EXPECT_TRUE((f & Qt::FramelessWindowHint) || (f & Qt::CustomizeWindowHint));
    EXPECT_EQ(f & Qt::WindowType_Mask, Qt::Dialog);
    w.close();
  }
}

// ---- Latin letters that read right, Chinese in the named face ----

// The pixels `text` covers when drawn in `font` on a white picture.
QImage Drawn(const QFont& font, const QString& text) {
  QImage image(48, 32, QImage::Format_Grayscale8);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setFont(font);
  p.setPen(Qt::black);
  p.drawText(6, 24, text);
  return image;
}

int PixelsApart(const QImage& a, const QImage& b) {
  int apart = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      apart += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 64;
  return apart;
}

TEST(PopupFontsTest, AboutBoxLatinTellsLFromOneAndChineseStaysInItsFace) {
  QWidget main;
  AboutBox box(&main);
  for (QLabel* line : box.Lines()) {
    SCOPED_TRACE(line->text().toStdString());
    const QFont f = line->font();
    // "Vorlen" must not read "Vor1en": l and 1 differ in many pixels, as in
    // any face meant for Latin text (the Chinese faces' Latin l and 1 differ
    // in two or three).
    const int ink = PixelsApart(Drawn(f, QStringLiteral("l")), Drawn(f, QString()));
    EXPECT_GT(PixelsApart(Drawn(f, QStringLiteral("l")), Drawn(f, QStringLiteral("1"))), ink)
        << QFontInfo(f).family().toStdString();
  }
  // The Chinese of the 宋体 lines is drawn exactly as by the named face alone.
  const QFont title = box.TitleLine()->font();
  QFont named = title;
  named.setFamilies({FamilyFor("宋体")});
  EXPECT_EQ(PixelsApart(Drawn(title, QStringLiteral("游戏")), Drawn(named, QStringLiteral("游戏"))),
            0);
  EXPECT_GT(PixelsApart(Drawn(named, QStringLiteral("l")), Drawn(title, QStringLiteral("l"))), 0)
      << "the Latin letters come from another face than the named one";
}

// ---- The ball-colour options: which ball is whose, and which is chosen ----

TEST_F(SettingsDialogWidgetTest, EachBallSitsInOneTileWithItsOwnName) {
  Set({3, 1, 1, 0});
  auto d = Open();
  QWidget* frame = d->ColourOption(1)->parentWidget();
  auto inFrame = [&](BallOption* o, QPointF p) { return QPointF(o->mapTo(frame, QPoint())) + p; };
  for (int c = 1; c <= 6; ++c) {
    SCOPED_TRACE(c);
    BallOption* o = d->ColourOption(c);
    const QRectF tile = o->TileRect();
    EXPECT_TRUE(tile.contains(o->BallRect()));
    EXPECT_TRUE(tile.contains(o->CaptionRect()));
    // The name fits beside its ball inside the tile.
    EXPECT_LE(o->fontMetrics().horizontalAdvance(o->text()), o->CaptionRect().width());
    EXPECT_LE(o->BallRect().right(), o->CaptionRect().left());
    if (c < 6) {
      // A clear gap before the next option's tile and ball.
      BallOption* next = d->ColourOption(c + 1);
      const qreal tileEnd = inFrame(o, tile.topRight()).x();
      EXPECT_GE(inFrame(next, next->TileRect().topLeft()).x() - tileEnd, 2.0);
      EXPECT_GT(inFrame(next, next->BallRect().topLeft()).x(),
                inFrame(o, o->CaptionRect().topRight()).x());
    }
  }
  // The designed places stand.
  EXPECT_EQ(d->ColourOption(1)->geometry(), QRect(24, 16, 50, 22));
  EXPECT_EQ(d->ColourOption(6)->geometry(), QRect(264, 16, 50, 22));
  // The frame's background shows in the gap between two tiles, and each
  // tile's outline stands out from it.
  d->show();
  const QImage shot = frame->grab().toImage();
  BallOption* first = d->ColourOption(1);
  const QPoint gap =
      first->mapTo(frame, QPoint(static_cast<int>(first->TileRect().right()) + 2, 11));
  // The same column below the options: the frame's own background.
  const QColor background = shot.pixelColor(gap.x(), first->geometry().bottom() + 4);
  EXPECT_EQ(shot.pixelColor(gap), background);
  const QPoint edge =
      first->mapTo(frame, QPoint(static_cast<int>(first->TileRect().center().x()), 0));
  EXPECT_NE(shot.pixelColor(edge), background);
}

TEST_F(SettingsDialogWidgetTest, TheChosenColourStandsOutAtAGlance) {
  Set({2, 1, 1, 0});
  auto d = Open();
  d->show();
  for (int c : {2, 5}) {
    SCOPED_TRACE(c);
    BallOption* o = d->ColourOption(c);
    ASSERT_TRUE(o->isEnabled());
    o->setChecked(true);
    o->clearFocus();
    const QImage on = o->grab().toImage();
    d->ColourOption(c == 2 ? 1 : 2)->setChecked(true);
    const QImage off = o->grab().toImage();
    // Most of the tile changes, not a thin ring.
    const QRect tile = o->TileRect().toAlignedRect();
    int changed = 0;
    for (int y = tile.top(); y <= tile.bottom(); ++y)
      for (int x = tile.left(); x <= tile.right(); ++x)
        changed += on.pixel(x, y) != off.pixel(x, y);
    EXPECT_GT(changed, tile.width() * tile.height() / 2) << "of " << tile.width() * tile.height();
  }
  // A click anywhere on the tile, the name included, chooses it.
  BallOption* o = d->ColourOption(4);
  const QPoint onName = o->CaptionRect().center().toPoint();
  QMouseEvent press(QEvent::MouseButtonPress, onName, o->mapToGlobal(onName), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(o, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, onName, o->mapToGlobal(onName), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(o, &release);
  EXPECT_TRUE(o->isChecked());
}

// ---- Pictures of both dialogs, to look at: VORLEN_DIALOG_SHOTS=folder ----

TEST(DialogShots, SaveScreenshots) {
  const QString dir = qEnvironmentVariable("VORLEN_DIALOG_SHOTS");
  if (dir.isEmpty()) GTEST_SKIP() << "set VORLEN_DIALOG_SHOTS to a folder to save the pictures";
  QDir().mkpath(dir);
  TestRig rig;
  rig.game.StartUp();
  Probe(rig.game).settings().ballColor = 6;
  Probe(rig.game).settings().boardStyle = 3;
  {
    SettingsDialog d(rig.game, nullptr);
    d.show();
    EXPECT_TRUE(d.grab().save(dir + "/settings_title.png"));
    ClickListItem(d.StyleList(), 8);
    EXPECT_TRUE(d.grab().save(dir + "/settings_preview9.png"));
  }
  Probe(rig.game).state().phase.EnterPlay();
  Probe(rig.game).settings().gameMode = 1;
  {
    SettingsDialog d(rig.game, nullptr);
    d.show();
    EXPECT_TRUE(d.grab().save(dir + "/settings_run.png"));
  }
  QWidget main;
  main.resize(740, 600);
  main.show();
  AboutBox box(&main);
  box.show();
  EXPECT_TRUE(box.grab().save(dir + "/about.png"));
}

}  // namespace
}  // namespace vorlen
