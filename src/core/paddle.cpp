// The paddle follows the pointer, grows and shrinks.
#include "core/paddle.h"

namespace vorlen {

namespace {
constexpr float kStep = 200;  // width change per growth or shrink tick
constexpr float kLongFrom = 1950;
constexpr int kTickMs = 10;
}  // namespace

Paddle::Paddle(Timer& growTimer, Timer& shrinkTimer) : grow_(growTimer), shrink_(shrinkTimer) {
  sprite_.place = {2940, 6930};
  sprite_.size.width = kPaddleWidth;
  sprite_.size.height = kPaddleHeight;
}

void Paddle::Follow(float x, float fieldWidth) {
  const float w = sprite_.size.width;
  if (x < w / 2)
    sprite_.place.x = 0;
  else if (x > fieldWidth - w / 2)
    sprite_.place.x = fieldWidth - w;
  else
    sprite_.place.x = x - w / 2;
}

void Paddle::PlaceForStart(float fieldWidth, float fieldHeight) {
  sprite_.place.x = (fieldWidth - sprite_.size.width) / 2 - 50;
  sprite_.place.y = fieldHeight - 1500;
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
  if (sprite_.size.width <= kPaddleWidth) return;
  shrink_.SetInterval(kTickMs);
  shrink_.SetEnabled(true);
}

void Paddle::StepGrow() {
  // Grows about its centre; the next pointer move brings it back inside the window.
  sprite_.size.width += kStep;
  sprite_.place.x -= kStep / 2;
  if (sprite_.size.width >= kLongFrom) grow_.SetEnabled(false);
}

void Paddle::StepShrink() {
  if (sprite_.size.width <= kPaddleWidth) return;
  sprite_.size.width -= kStep;
  sprite_.place.x += kStep / 2;
  if (sprite_.size.width <= kPaddleWidth) {
    sprite_.size.width = kPaddleWidth;
    shrink_.SetEnabled(false);
  }
}

}  // namespace vorlen
