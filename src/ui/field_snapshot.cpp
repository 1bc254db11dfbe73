#include "ui/field_snapshot.h"

namespace vorlen {

namespace {
QRect Grown(float left, float top, float width, float height, int margin) {
  return PxRect(left, top, width, height)
      .toAlignedRect()
      .adjusted(-margin, -margin, margin, margin);
}
}  // namespace

void SpriteShot::Capture(const Image& image) {
  drawn = image.Visible && image.Picture && image.Width > 0 && image.Height > 0;
  if (!drawn) {
    picture.reset();
    return;
  }
  left = image.Left;
  top = image.Top;
  width = image.Width;
  height = image.Height;
  // Copying the reference only when it changes spares an atomic count per sprite and tick.
  if (picture != image.Picture) picture = image.Picture;
}

QRect SpriteShot::Bounds(int margin) const {
  return Grown(left, top, width, height, margin);
}

void FrameShot::Capture(const Frame& frame) {
  visible = frame.Visible;
  left = frame.Left;
  top = frame.Top;
  width = frame.Width;
  height = frame.Height;
  back = frame.BackColor;
}

QRect FrameShot::Bounds(int margin) const {
  return Grown(left, top, width, height, margin);
}

void LabelShot::Capture(const Label& label) {
  visible = label.Visible;
  if (!visible) return;
  left = label.Left;
  top = label.Top;
  width = label.Width();
  height = label.Height();
  if (caption != label.Caption()) caption = label.Caption();
  if (!(font == label.GetFont())) font = label.GetFont();
  fore = label.ForeColor;
}

QRect LabelShot::Bounds(int margin) const {
  return Grown(left, top, width, height, margin);
}

void LayerShot::Capture(const Game& game) {
  back = game.BackColor;
  field = PxRect(0, 0, game.Width, game.Height).toAlignedRect();
  frame1.Capture(game.titleFrame);
  // The title picture is only seen through its frame.
  if (frame1.visible)
    picture1.Capture(game.titlePicture);
  else
    picture1 = SpriteShot{};
  frame2.Capture(game.titleButtons);
  size_t n = 0;
  for (const auto& [index, brick] : game.brickField.Elements()) {
    if (index == 0) continue;  // the template is never shown
    if (n == bricks.size()) bricks.emplace_back();
    bricks[n].first = index;
    bricks[n].second.Capture(brick);
    ++n;
  }
  bricks.resize(n);
}

std::array<const Label*, 8> LabelsInDrawingOrder(const Game& g) {
  return {&g.titleCaption,       &g.startCaption,   &g.pauseCaption,    &g.gameOverCaption,
          &g.levelPassedCaption, &g.victoryCaption, &g.timeOverCaption, &g.extraBallNotice};
}

void FieldShot::Capture(const Game& game) {
  layer.Capture(game);
  powerUp.Capture(game.fallingPowerUp);
  paddle.Capture(game.paddle);
  ball.Capture(game.ball);
  const auto labelsNow = LabelsInDrawingOrder(game);
  for (size_t i = 0; i < labels.size(); ++i) labels[i].Capture(*labelsNow[i]);
}

QRegion FieldDirtyRegion(const FieldShot& before, const FieldShot& after) {
  const LayerShot& la = before.layer;
  const LayerShot& lb = after.layer;
  // A new background colour or field size: everything.
  if (!(la.back == lb.back) || la.field != lb.field) return QRegion(la.field) + QRegion(lb.field);

  QRegion dirty;
  auto sprite = [&dirty](const SpriteShot& a, const SpriteShot& b) {
    if (a == b) return;
    if (a.drawn) dirty += a.Bounds(kSpriteMargin);
    if (b.drawn) dirty += b.Bounds(kSpriteMargin);
  };
  auto frame = [&dirty](const FrameShot& a, const FrameShot& b, bool contentChanged) {
    if (a == b && !contentChanged) return;
    if (a.visible) dirty += a.Bounds(kSpriteMargin);
    if (b.visible) dirty += b.Bounds(kSpriteMargin);
  };
  frame(la.frame1, lb.frame1, !(la.picture1 == lb.picture1));
  frame(la.frame2, lb.frame2, false);

  // Both lists are sorted by element number: walk them side by side.
  auto a = la.bricks.begin(), b = lb.bricks.begin();
  while (a != la.bricks.end() || b != lb.bricks.end()) {
    if (b == lb.bricks.end() || (a != la.bricks.end() && a->first < b->first)) {
      if (a->second.drawn) dirty += a->second.Bounds(kSpriteMargin);  // unloaded
      ++a;
    } else if (a == la.bricks.end() || b->first < a->first) {
      if (b->second.drawn) dirty += b->second.Bounds(kSpriteMargin);  // newly loaded
      ++b;
    } else {
      sprite(a->second, b->second);
      ++a;
      ++b;
    }
  }

  sprite(before.powerUp, after.powerUp);
  sprite(before.paddle, after.paddle);
  sprite(before.ball, after.ball);
  for (size_t i = 0; i < before.labels.size(); ++i) {
    const LabelShot& x = before.labels[i];
    const LabelShot& y = after.labels[i];
    if (x == y) continue;
    if (x.visible) dirty += x.Bounds(kLabelMargin);
    if (y.visible) dirty += y.Bounds(kLabelMargin);
  }
  return dirty.isEmpty() ? dirty : dirty & lb.field;
}

void CaptureStatus(const StatusBar& bar, StatusShot& out) {
  out.resize(static_cast<size_t>(bar.Count()));
  for (int n = 1; n <= bar.Count(); ++n) {
    const StatusPanel& panel = bar.Panel(n);
    PanelShot& shot = out[static_cast<size_t>(n - 1)];
    if (shot.text != panel.Text) shot.text = panel.Text;
    shot.width = panel.Width;
    shot.bevel = panel.Bevel;
  }
}

QRegion StatusDirtyRegion(const StatusShot& before, const StatusShot& after, int barHeight) {
  QRegion dirty;
  auto cell = [barHeight](qreal x, float width) {
    return QRectF(x, 0, Px(width), barHeight).toAlignedRect().adjusted(-1, 0, 1, 0);
  };
  qreal xa = 0, xb = 0;
  for (size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
    const PanelShot* a = i < before.size() ? &before[i] : nullptr;
    const PanelShot* b = i < after.size() ? &after[i] : nullptr;
    if (!a || !b || xa != xb || !(*a == *b)) {
      if (a) dirty += cell(xa, a->width);
      if (b) dirty += cell(xb, b->width);
    }
    if (a) xa += Px(a->width);
    if (b) xb += Px(b->width);
  }
  return dirty;
}

}  // namespace vorlen
