// The choices the player makes on the title screen's buttons and in the two
// pop-ups over the field, as the game and the desktop both name them.
#pragma once

namespace vorlen {

enum class TitleButton { kStart, kSettings, kAbout, kExit };
enum class EscMenuChoice { kRestart, kReturn, kSettings, kCancel };
enum class EndPromptChoice { kContinue, kReturn };

}  // namespace vorlen
