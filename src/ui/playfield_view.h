// Paints the main window's surface from the game's scene: the title screen,
// the bricks, the falling power-up, the paddle, the ball and the captions.
// One widget for the whole field; the sprites are not widgets.
//
// Only what changed is repainted: UpdateChanged compares the scene with what
// the field showed when it was last brought up to date and asks for a repaint
// of the differing places alone. A paint draws that record, so the game's
// scene is filled once per update, never again to paint it. A sprite that a tick moved one step
// (the ball, a falling power-up) glides there over the frames to come instead of jumping a tick's
// step at a time (see Glide); everything else is drawn as the game has it. The ground of the scene
// (background, title screen, bricks) is kept drawn in one picture at device resolution, redrawn
// only when it changes; a repaint copies the exposed part of it and draws the
// items that cross the exposed part.
#pragma once

#include <QImage>
#include <QWidget>
#include <future>
#include <map>
#include <vector>

#include "core/game.h"
#include "ui/artwork.h"
#include "ui/field_snapshot.h"

namespace vorlen {

class PlayfieldView : public QWidget {
  Q_OBJECT
 public:
  PlayfieldView(const Game& game, QWidget* parent = nullptr);
  // Shows another game from now on (a recording played again from its start).
  void SetGame(const Game& game) {
    game_ = &game;
    update();
  }

  // Asks for a repaint of the places where the game's scene now differs from
  // what the field last showed; asks for nothing when nothing changed. What
  // changed is drawn at once; a sprite on its way stays where it is drawn.
  // `ms` is the game's clock. Returns the places asked for.
  QRegion UpdateChanged(const Scene& scene, double ms = 0);
  // The same after ticks of the game's timers, the earliest due at `tickMs`:
  // a sprite they moved one step glides there over the frames to come.
  QRegion UpdateAfterTick(const Scene& scene, double tickMs);
  // Draws the gliding sprites where they stand at `ms`, the moment of the
  // frame, asking for their old and new places. Returns the places asked for.
  QRegion ShowFrame(double ms);
  // Some sprite is still on its way: a later frame draws it elsewhere.
  bool Gliding() const { return !glides_.empty(); }
  // Paints one whole frame of the field onto `painter`, the game as it is now
  // (brought up to date first, as UpdateChanged would).
  void PaintField(QPainter& painter, qreal devicePixelRatio);
  // Paints the part of the field inside `region` (logical pixels) and nothing
  // else, as the last update or frame left it.
  void PaintRegion(QPainter& painter, const QRegion& region, qreal devicePixelRatio);
  // Starts drawing the picture of the ground as the game's scene stands now
  // (the title screen, before the window's first paint), at `devicePixelRatio`,
  // on a worker thread, while the window thread puts the window up. The first
  // paint that shows that same ground at that ratio takes the picture instead
  // of drawing it; any other first paint draws its own.
  void DrawGroundAhead(qreal devicePixelRatio);
  // How often the picture of the background and bricks has been drawn.
  int LayerBuilds() const { return layerBuilds_; }

 signals:
  void mouseMovedTo(QPointF logicalPos);
  void clicked();
  void painted();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mousePressEvent(QMouseEvent*) override;

 private:
  QRegion Update(const Scene& scene, double ms, bool tick);
  // Brings the picture of the ground (background, title screen, bricks) up to date.
  void EnsureLayer(const FieldShot& shot, qreal dpr);
  // `shot` holds a caption's text and font; bricks and boxes need none.
  void DrawItem(QPainter& p, const SceneItem& item, const ItemShot* shot, qreal dpr);
  // Draws `picture`, rendered once at `device` pixels and kept, over `target`.
  void DrawCachedPicture(QPainter& p, const Picture& picture, const QRectF& target, QSize device);

  const Game* game_;
  PictureCache pictures_;
  // What the field shows as of the last update or frame (what a paint draws),
  // and a spare record to capture the game into.
  FieldShot shown_, now_;
  // The scene PaintField fills; the window hands in its own.
  Scene ownScene_;
  // What moves over the ground as the game had it at the last update (where
  // shown_ has the gliding sprites where they are drawn), the sprites on their
  // way, and when each sprite last moved (milliseconds on the game's clock).
  std::vector<SceneItem> gameOver_;
  std::vector<Glide> glides_;
  std::map<int, double> lastMoved_;
  // The layer picture and the ground it was drawn from.
  QImage layer_;
  qreal layerDpr_ = 0;
  FieldShot layerShot_;
  int layerBuilds_ = 0;
  // The layer being drawn ahead, and the ground and ratio it is drawn for.
  std::future<QImage> groundAhead_;
  FieldShot groundAheadShot_;
  qreal groundAheadDpr_ = 0;
};

// The status bar along the bottom: five flat panels of text.
class StatusBarView : public QWidget {
  Q_OBJECT
 public:
  StatusBarView(const StatusBar& bar, QWidget* parent = nullptr);
  // Shows another game's status bar from now on.
  void SetBar(const StatusBar& bar) {
    bar_ = &bar;
    update();
  }

  // Asks for a repaint of the panels whose text or size changed.
  void UpdateChanged();

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  const StatusBar* bar_;
  StatusShot shown_, now_;
};

}  // namespace vorlen
