#pragma once

#include <functional>

// Lets the application process the events that are pending, for at most
// `maxMs` milliseconds, so that windows repaint during long work.
void processPendingEvents(int maxMs);

// For long work on the GUI thread, to be called often (before each entry of
// a tree walk): lets the application process its pending events at the
// first call and then every `intervalMs`, so that the windows repaint and
// take keys meanwhile.
std::function<void()> eventPauses(int intervalMs);
