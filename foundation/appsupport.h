#pragma once

#include <functional>

// Lets the application process the events that are pending, for at most
// `maxMs` milliseconds, so that windows repaint during long work.
void processPendingEvents(int maxMs);

// For long work on the GUI thread, to be called often (before each entry of
// a tree walk): lets the application process its pending events at the
// first call and then every `intervalMs`, so that the windows repaint and
// take keys meanwhile.
// `beforePause`, when given, runs first at each pause (to show what the work
// gathered since the last one).
std::function<void()> eventPauses(int intervalMs, std::function<void()> beforePause = {});

// How often long work on the GUI thread pauses for the events: often enough
// to look live and to take a Cancel at once, seldom enough that painting
// costs little beside the work.
constexpr int pauseIntervalMs = 40;
