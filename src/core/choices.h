// The keys the game answers and the choices the player makes on the title
// screen's buttons and in the two pop-ups over the field, as the game and the
// desktop both name them.
#pragma once

namespace vorlen {

// The keys the game answers; the desktop maps its keys onto them, every other
// key onto kOther.
enum class GameKey { kEscape, kSpace, kLeft, kUp, kRight, kDown, kF2, kF3, kF4, kOther };

enum class TitleButton { kStart, kSettings, kAbout, kExit };
enum class EscMenuChoice { kRestart, kReturn, kSettings, kCancel };
enum class EndPromptChoice { kContinue, kReturn };

}  // namespace vorlen
