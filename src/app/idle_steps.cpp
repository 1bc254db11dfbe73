#include "app/idle_steps.h"

#include <QTimer>
#include <deque>
#include <memory>
#include <utility>

namespace vorlen {

void RunInIdleMoments(QObject* owner, std::vector<std::function<void()>> steps) {
  if (steps.empty()) return;
  // A zero timer fires once the events waiting have been handled; it is a
  // child of `owner`, so it goes with it.
  auto* timer = new QTimer(owner);
  timer->setInterval(0);
  auto queue = std::make_shared<std::deque<std::function<void()>>>(
      std::make_move_iterator(steps.begin()), std::make_move_iterator(steps.end()));
  QObject::connect(timer, &QTimer::timeout, timer, [timer, queue] {
    std::function<void()> step = std::move(queue->front());
    queue->pop_front();
    if (queue->empty()) {
      timer->stop();
      timer->deleteLater();
    }
    step();
  });
  timer->start();
}

}  // namespace vorlen
