// The game's real main window on Qt's offscreen platform, for the tests that
// drive it as the player does: its timers on a virtual clock the test moves,
// its chance from a fixed seed, no sound, its settings in a folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <memory>
#include <utility>

#include "app/game_window.h"
#include "platform/random.h"
#include "platform/services.h"
#include "unit/fakes.h"

namespace vorlen::testing {

// Lets the window system deliver what it has pending, the widgets deleted
// later among it.
inline void Settle() {
  for (int i = 0; i < 3; ++i) {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

class WindowTest : public ::testing::Test {
 protected:
  // A virtual clock, chance drawn from `seed`, no sound.
  static GameWindow::Options QuietOptions(uint64_t seed) {
    GameWindow::Options options;
    options.virtualClock = true;
    options.random = std::make_unique<SeededRandom>(seed);
    options.sound = std::make_unique<NullSound>();
    return options;
  }
  // Shows the window and gives it the keyboard.
  void Open(GameWindow::Options options) {
    window_ = std::make_unique<GameWindow>(folder_.Path(), std::move(options));
    window_->show();
    window_->activateWindow();
    Settle();
  }
  void TearDown() override {
    window_.reset();
    Settle();
    while (QGuiApplication::overrideCursor() != nullptr) QGuiApplication::restoreOverrideCursor();
  }

  Game& G() { return window_->GetGame(); }

  // Time passes as the window's clock driver lets it pass: a tick of 10 ms at
  // a time, the window brought in line after each.
  void AdvanceTicks(int ms) {
    Scheduler& timers = window_->Timers();
    for (int step = 0; step < ms; step += 10) {
      timers.AdvanceBy(10);
      window_->SyncAfterTicks(static_cast<double>(timers.Now()));
    }
    Settle();
  }

  TempFolder folder_;  // the program's folder: its Config.ini
  std::unique_ptr<GameWindow> window_;
};

}  // namespace vorlen::testing
