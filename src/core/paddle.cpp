// The paddle follows the pointer, grows and shrinks.
#include "core/paddle.h"

namespace vorlen {

namespace {
constexpr float kStep = 200;  // width change per growth or shrink tick
constexpr float kLongFrom = 1950;
constexpr int kTickMs = 10;
}  // namespace

Paddle::Paddle(Timer& growTimer, Timer& shrinkTimer) : grow_(growTimer), shrink_(shrinkTimer) {
  sprite_.Move(2940, 6930);
  sprite_.Width = kPaddleWidth;
  sprite_.Height = kPaddleHeight;
}

void Paddle::Follow(float x, float fieldWidth) {
  const float w = sprite_.Width;
  if (x < w / 2)
    sprite_.Left = 0;
  else if (x > fieldWidth - w / 2)
    sprite_.Left = fieldWidth - w;
  else
    sprite_.Move(x - w / 2);
}

void Paddle::PlaceForStart(float fieldWidth, float fieldHeight) {
  sprite_.Left = (fieldWidth - sprite_.Width) / 2 - 50;
  sprite_.Top = fieldHeight - 1500;
}

void Paddle::StartGrowing() {
  grow_.SetInterval(kTickMs);
  grow_.SetEnabled(true);
}

void Paddle::StartShrinking(bool longInForce) {
  // A paddle still growing stops growing first, so that it always ends at the
  // normal width whatever the order in which the two timers tick; one caught
  // before its first growth tick is already at the normal width and needs no shrink.
  if (!longInForce && !grow_.Enabled()) return;
  grow_.SetEnabled(false);
  if (sprite_.Width <= kPaddleWidth) return;
  shrink_.SetInterval(kTickMs);
  shrink_.SetEnabled(true);
}

void Paddle::StepGrow() {
  // Grows about its centre; the next pointer move brings it back inside the window.
  sprite_.Width += kStep;
  sprite_.Left -= kStep / 2;
  if (sprite_.Width >= kLongFrom) grow_.SetEnabled(false);
}

void Paddle::StepShrink() {
  if (sprite_.Width <= kPaddleWidth) return;
  sprite_.Width -= kStep;
  sprite_.Left += kStep / 2;
  if (sprite_.Width <= kPaddleWidth) {
    sprite_.Width = kPaddleWidth;
    shrink_.SetEnabled(false);
  }
}

}  // namespace vorlen
