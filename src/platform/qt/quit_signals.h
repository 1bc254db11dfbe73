// SIGTERM, SIGINT and SIGHUP (a logout, `kill`, Ctrl+C in a terminal, a closed
// terminal) reach the game as a request to close its window, so that the game
// ends the way it does when the player closes it: pointer released, default
// pointer back, settings written. The signal handler only writes the signal's
// number into a pipe; the window thread reads it from there.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace vorlen {

class QuitSignals : public QObject {
  Q_OBJECT
 public:
  // Installs the handlers; only one instance may exist at a time.
  explicit QuitSignals(QObject* parent = nullptr);
  ~QuitSignals() override;
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  // False when the pipe could not be made: the signals keep their default action.
  bool Installed() const { return notifier_ != nullptr; }

 signals:
  // One of the signals arrived (its number).
  void quitRequested(int signal);

 private:
  void Drain();

  int pipe_[2] = {-1, -1};
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace vorlen
