#pragma once

class QProcess;

// Waits until `process` has ended while the application keeps handling
// events (the progress page repaints, Cancel can be pressed): it sleeps in a
// local event loop that wakes on the process's end and at least every
// `sliceMs` milliseconds, so nothing spins. Returns false when the process
// was deleted while waiting (its owner went away), true once it has ended or
// when it never started.
bool waitForProcess(QProcess *process, int sliceMs = 100);
