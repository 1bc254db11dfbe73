// Writes the game's window icon as PNG files for the desktop's icon theme:
// <folder>/<size>x<size>/apps/<name>.png for each size the icon is drawn at.
// Run by the build on Qt's offscreen platform, so it needs no display.
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <cstdio>

#include "ui/artwork.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <icons folder> <icon name>\n", argv[0]);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const QString name = QString::fromLocal8Bit(argv[2]);
  const QIcon icon = vorlen::WindowIcon();
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    QPixmap pixmap = icon.pixmap(QSize(size, size), 1.0);
    // The theme wants each file at exactly its folder's size.
    if (pixmap.size() != QSize(size, size)) {
      std::fprintf(stderr, "render_icons: the %d px icon came out %dx%d\n", size, pixmap.width(),
                   pixmap.height());
      return 1;
    }
    const QString dir = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
    const QString file = QStringLiteral("%1/%2.png").arg(dir, name);
    if (!QDir().mkpath(dir) || !pixmap.save(file, "PNG")) {
      std::fprintf(stderr, "render_icons: cannot write %s\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
