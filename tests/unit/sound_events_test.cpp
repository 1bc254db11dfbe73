// Which sound each event of play makes, heard through a recording player.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "fakes.h"

namespace vorlen {
namespace {

using testing::TestRig;

// Level 1 after its start blink, the ball on the paddle (Left 4850, Top 7500).
struct Field {
  // The rig is declared first because game and s refer into it, and members are initialised in
  // declaration order.
  TestRig rig;
  Game& game = rig.game;
  GameState& s = Probe(game).state();

  // The sound setting is changed and the record cleared only after start-up and the blink, so each
  // event hears just its own sounds.
  explicit Field(int16_t soundEffect) {
    game.StartUp();
    rig.StartAndWaitOutTheBlink();
    Probe(game).settings().soundEffect = soundEffect;
    rig.sound.played.clear();
  }

  // Marking the ball launched and enabling its timer makes the next 10 ms tick move the ball by
  // the given step from the given place.
  void Fly(float left, float top, int dx, int dy) {
    Probe(game).ball().PlaceAt(left, top);
    Probe(game).ball().SetStep(static_cast<int16_t>(dx), static_cast<int16_t>(dy));
    s.ballLaunched = true;
    Probe(game).ballTimer().SetEnabled(true);
  }
  // No power-up drops from the next hit (a draw above 12).
  void NoDrop() { rig.random.Push(0.9); }
  // The next hit drops a power-up of this kind (1..6).
  void Drop(int kind) { rig.random.Push((kind - 0.5) / 50); }

  // An action and the sound numbers it must play, in order; an empty list means silence.
  struct Event {
    const char* what;
    std::function<void(Field&)> act;
    std::vector<int> sounds;
  };
  static std::vector<Event> Events() {
    return {
        {"the launch", [](Field& t) { t.game.Launch(); }, {1}},
        {"the left wall",
         [](Field& t) {
           t.Fly(0, 5000, -100, 100);
           t.rig.scheduler.AdvanceBy(10);
         },
         {2}},
        {"the ceiling",
         [](Field& t) {
           t.Fly(3000, 0, 100, -100);
           t.rig.scheduler.AdvanceBy(10);
         },
         {2}},
        {"the paddle",
         [](Field& t) {
           t.Fly(5300, 7300, 60, 120);
           t.rig.scheduler.AdvanceBy(10);
         },
         {1}},
        {"the sticky paddle holds the ball, then the launch",
         [](Field& t) {
           Probe(t.game).powerUps().SetSticky(true);
           t.Fly(5300, 7300, 60, 120);
           t.rig.scheduler.AdvanceBy(10);
           t.game.Launch();
         },
         {1}},
        {"a wood brick breaks",
         [](Field& t) {
           t.NoDrop();
           t.Fly(3000, 3100, 50, -120);  // rising into row 8
           t.rig.scheduler.AdvanceBy(10);
         },
         {6}},
        {"a brick drops a power-up: its sound, then the drop's 10 ms later",
         [](Field& t) {
           // Advancing 20 ms covers the tick of the hit and the tick of the drop that follows it.
           t.Drop(3);
           t.Fly(3000, 3100, 50, -120);
           t.rig.scheduler.AdvanceBy(20);
         },
         {6, 5}},
        {"a caught power-up",
         [](Field& t) {
           // The power-up starts 400 right of the paddle's left and 480 above its top, so one 10
           // ms tick is enough for the catch.
           Probe(t.game).DropPowerUp(4, Probe(t.game).paddle().Sprite().place.x + 400,
                                     Probe(t.game).paddle().Sprite().place.y - 480);
           t.rig.scheduler.AdvanceBy(10);
         },
         {7}},
        {"a lost ball",
         [](Field& t) {
           t.Fly(3000, 9101, 50, 100);
           t.rig.scheduler.AdvanceBy(10);
         },
         {8}},
        {"a pause, the menu and a level passed play nothing",
         [](Field& t) {
           // Pause, open the menu, cancel it, unpause, then wait three seconds through a level
           // passed; none of these may play a sound.
           t.game.KeyDown(GameKey::kF3);
           t.game.KeyDown(GameKey::kEscape);
           t.game.Choose(EscMenuChoice::kCancel);
           t.game.KeyDown(GameKey::kF3);
           Probe(t.game).BeginLevelPassed();
           t.rig.scheduler.AdvanceBy(3000);
         },
         {}},
    };
  }
};

TEST(SoundEvents, EachEventPlaysItsSound) {
  for (const Field::Event& e : Field::Events()) {
    // A fresh Field for each event, so no event's state carries into the next.
    Field t(1);  // every event from the same start
    e.act(t);
    EXPECT_EQ(t.rig.sound.played, e.sounds) << e.what;
  }
}

TEST(SoundEvents, WithSoundOffNoEventCallsThePlayer) {
  for (const Field::Event& e : Field::Events()) {
    // Sound setting 0: every event must leave the recording player empty.
    Field t(0);
    e.act(t);
    EXPECT_TRUE(t.rig.sound.played.empty()) << e.what;
  }
}

}  // namespace
}  // namespace vorlen
