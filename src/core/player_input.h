// The player's input as the game takes it, one thing at a time, and where it
// goes: an InputSink. The game itself takes it through GameInput; a recorder
// of the runs (recording/recorder.h) takes it, notes it and hands it on. The
// window feeds whichever sink it was given and need not know which.
#pragma once

#include <cstdint>

#include "core/choices.h"
#include "settings/config.h"

namespace vorlen {

class Game;

// One thing the player did, as the game takes it.
struct PlayerInput {
  enum class Kind : uint8_t {
    kPointer,         // the pointer over the field, x in client twips
    kKey,             // a GameKey
    kLaunch,          // a click on the field
    kTitleButton,     // a TitleButton
    kEscMenu,         // an EscMenuChoice
    kEndPrompt,       // an EndPromptChoice
    kSettings,        // "确定" in the settings dialog: the settings it set
    kSettingsClosed,  // the settings dialog went
    kAboutClosed,     // the about box went
  };
  Kind kind = Kind::kPointer;
  float x = 0;     // kPointer
  int choice = 0;  // the enum's value for kKey, kTitleButton, kEscMenu, kEndPrompt
  Settings settings;
  friend bool operator==(const PlayerInput&, const PlayerInput&) = default;

  static PlayerInput Of(Kind kind, int choice = 0) {
    PlayerInput in;
    in.kind = kind;
    in.choice = choice;
    return in;
  }
  static PlayerInput Pointer(float x) {
    PlayerInput in;
    in.x = x;
    return in;
  }
  static PlayerInput Key(GameKey key) { return Of(Kind::kKey, static_cast<int>(key)); }
  static PlayerInput Button(TitleButton b) { return Of(Kind::kTitleButton, static_cast<int>(b)); }
  static PlayerInput Menu(EscMenuChoice c) { return Of(Kind::kEscMenu, static_cast<int>(c)); }
  static PlayerInput Prompt(EndPromptChoice c) { return Of(Kind::kEndPrompt, static_cast<int>(c)); }
  static PlayerInput Chosen(const Settings& settings) {
    PlayerInput in = Of(Kind::kSettings);
    in.settings = settings;
    return in;
  }
};

// Hands the input to the game.
void Apply(Game& game, const PlayerInput& input);

// Where the player's input goes.
class InputSink {
 public:
  virtual ~InputSink() = default;
  virtual void Input(const PlayerInput& input) = 0;
};

// The game as a sink: every input handed straight to it.
class GameInput final : public InputSink {
 public:
  explicit GameInput(Game& game) : game_(game) {}
  void Input(const PlayerInput& input) override { Apply(game_, input); }

 private:
  Game& game_;
};

}  // namespace vorlen
