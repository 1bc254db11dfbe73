// The ball: where it stands, the step it makes every tick, and the speed and
// bases its re-aims keep to. It knows nothing of the paddle or the bricks; the
// game tells it when to serve, re-aim, move or rest.
#pragma once

#include <cstdint>

#include "core/constants.h"
#include "platform/controls.h"
#include "platform/random.h"

namespace vorlen {

enum class Axis { kHorizontal, kVertical };

class Ball {
 public:
  Ball();

  const vorlen::Sprite& Sprite() const { return sprite_; }
  float CentreX() const { return sprite_.place.x + kBallSize / 2; }
  float CentreY() const { return sprite_.place.y + kBallSize / 2; }
  int16_t DX() const { return dx_; }  // + to the right
  int16_t DY() const { return dy_; }  // + downward
  int32_t SpeedSquared() const { return speedSquared_; }
  int16_t Spread() const { return spread_; }
  int16_t BaseX() const { return baseX_; }
  int16_t BaseY() const { return baseY_; }

  // A fresh direction up and to a random side, and one step along it.
  void Serve(Random& random);
  // One component turned to `direction` (+1 right or down, -1 left or up) with a
  // freshly drawn magnitude; the other keeps its sign and makes up the speed.
  void ReAim(Axis axis, int direction, Random& random);
  // Hard mode: one of the two bases is drawn afresh.
  void RedrawOneBase(Random& random, bool slow);
  // One step along the heading.
  void Advance() { sprite_.place = {sprite_.place.x + dx_, sprite_.place.y + dy_}; }

  void PlaceAt(float left, float top) { sprite_.place = {left, top}; }
  // Sits on the middle of the paddle's top.
  void RestOn(const vorlen::Sprite& paddle);
  void SetShown(bool shown) { sprite_.shown = shown; }
  void SetPicture(PictureRef picture) { sprite_.picture = std::move(picture); }
  void SetSize(float side) { sprite_.size = {side, side}; }
  void SetSpeed(int32_t speedSquared, int16_t spread) {
    speedSquared_ = speedSquared;
    spread_ = spread;
  }
  void SetBases(int16_t x, int16_t y) {
    baseX_ = x;
    baseY_ = y;
  }
  void SetStep(int16_t dx, int16_t dy) {
    dx_ = dx;
    dy_ = dy;
  }

 private:
  vorlen::Sprite sprite_;
  int16_t dx_ = 0, dy_ = 0;
  int32_t speedSquared_ = 0;  // square of the speed, twips per tick
  int16_t spread_ = 0;        // width of the random part of a re-aimed component
  int16_t baseX_ = 0;         // least magnitude of a re-aimed horizontal component
  int16_t baseY_ = 0;         // least magnitude of a re-aimed vertical component
};

}  // namespace vorlen
