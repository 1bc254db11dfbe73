// The ball's serve and the re-aim rule of every rebound.
#include "core/ball.h"

#include <cmath>

#include "platform/numeric.h"

namespace vorlen {

namespace {

int16_t Sgn(int16_t v) {
  return static_cast<int16_t>((v > 0) - (v < 0));
}

// The magnitude of the partner of a drawn component m, so that the speed is
// at most the square root of speedSquared. A slow ball on high bases can draw
// m with m * m above speedSquared, where no real partner exists; the partner
// then keeps a magnitude of 1 so that it never becomes 0 (a zero component
// would trap the ball, shuttling in one column or one row for ever).
int16_t PartnerMagnitude(int32_t speedSquared, int m) {
  const double rest = static_cast<double>(speedSquared) - static_cast<double>(m) * m;
  if (rest < 1) return 1;
  return static_cast<int16_t>(Floor(std::sqrt(rest)));
}

}  // namespace

Ball::Ball() {
  sprite_.place = {3570, 6930};
  SetSize(kBallSize);
}

void Ball::ReAim(Axis axis, int direction, Random& random) {
  const double r = random.Draw();
  const int16_t base = axis == Axis::kHorizontal ? baseX_ : baseY_;
  const auto m = static_cast<int16_t>(Floor(spread_ * r + base));
  int16_t& drawn = axis == Axis::kHorizontal ? dx_ : dy_;
  int16_t& other = axis == Axis::kHorizontal ? dy_ : dx_;
  drawn = static_cast<int16_t>(direction * m);
  other = static_cast<int16_t>(PartnerMagnitude(speedSquared_, m) * Sgn(other));
}

void Ball::Serve(Random& random) {
  random.Reseed();
  const double r = random.Draw();
  dx_ = static_cast<int16_t>(Floor(spread_ * r + baseX_));
  dy_ = static_cast<int16_t>(-PartnerMagnitude(speedSquared_, dx_));
  const double side = random.Draw();
  if (Floor(side * 2) == 0) dx_ = static_cast<int16_t>(-dx_);
  Advance();
}

void Ball::RedrawOneBase(Random& random, bool slow) {
  if (Floor(random.Draw() * 2) == 0)
    baseX_ = static_cast<int16_t>(Floor(random.Draw() * (slow ? 61 : 101)) + 10);
  else
    baseY_ = static_cast<int16_t>(Floor(random.Draw() * (slow ? 51 : 91)) + 20);
}

void Ball::RestOn(const vorlen::Sprite& paddle) {
  sprite_.place.x = paddle.place.x + (paddle.size.width - sprite_.size.width) / 2;
  sprite_.place.y = paddle.place.y - sprite_.size.height;
}

}  // namespace vorlen
