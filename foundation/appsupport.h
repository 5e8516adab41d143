#pragma once

// Lets the application process the events that are pending, for at most
// `maxMs` milliseconds, so that windows repaint during long work.
void processPendingEvents(int maxMs);
