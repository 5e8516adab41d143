#pragma once

#include <QPixmap>

// The 16x16 icons of a progress page's step list, on a transparent ground:
// a small white dot while a step waits, a white disc while it runs, a white
// tick when it succeeded (both with a dark shadow), a red cross when it
// failed. Needs the GUI application to exist.
enum class StepIcon { Waiting, Running, Ok, Failed };

QPixmap stepIcon(StepIcon icon);
