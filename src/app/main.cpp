// Vorlen: a brick-breaking game.
#include <QApplication>
#include <QDir>

#include "app/game_window.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vorlen"));
  std::filesystem::path folder = QCoreApplication::applicationDirPath().toStdString();
  vorlen::GameWindow window(folder);
  window.show();
  return app.exec();
}
