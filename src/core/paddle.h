// The paddle: where it stands, following the pointer across the field, and
// its width growing to the long paddle and shrinking back, a step per tick of
// its own two timers.
#pragma once

#include "core/constants.h"
#include "platform/controls.h"
#include "platform/scheduler.h"

namespace vorlen {

class Paddle {
 public:
  Paddle(Timer& growTimer, Timer& shrinkTimer);
  Paddle(const Paddle&) = delete;
  Paddle& operator=(const Paddle&) = delete;

  const vorlen::Sprite& Sprite() const { return sprite_; }
  float Width() const { return sprite_.size.width; }

  // Its middle under the pointer's x, kept inside the window's outer width
  // (also for the long paddle).
  void Follow(float x, float fieldWidth);
  // Where a level starts: a little left of the middle, 1500 above the window's bottom.
  void PlaceForStart(float fieldWidth, float fieldHeight);
  void CentreIn(float fieldWidth) { sprite_.place.x = (fieldWidth - sprite_.size.width) / 2; }
  void SetShown(bool shown) { sprite_.shown = shown; }
  void SetPicture(PictureRef picture) { sprite_.picture = std::move(picture); }
  void ResetWidth() { sprite_.size.width = kPaddleWidth; }
  void SetPlace(float left, float width) {
    sprite_.place.x = left;
    sprite_.size.width = width;
  }

  void StartGrowing();
  // Only a long or growing paddle shrinks; `longInForce` tells whether the
  // long paddle is the effect in force.
  void StartShrinking(bool longInForce);
  void StepGrow();
  void StepShrink();

 private:
  vorlen::Sprite sprite_;
  Timer& grow_;
  Timer& shrink_;
};

}  // namespace vorlen
