// Work that can wait until the window shows: run step by step in the idle
// moments after, so that input arriving meanwhile waits for one step at most.
#pragma once

#include <QObject>
#include <functional>
#include <vector>

namespace vorlen {

// Runs `steps` in order, one per pass of the event loop once the events
// waiting have been handled, on the thread of `owner`; steps not yet run are
// dropped when `owner` goes.
void RunInIdleMoments(QObject* owner, std::vector<std::function<void()>> steps);

}  // namespace vorlen
