#pragma once

#include <QColor>
#include <QPixmap>

// The 16x16 icons of a progress page's step list, on a transparent ground:
// a small white dot while a step waits, a white disc while it runs, a white
// tick when it succeeded (both with a dark shadow), a red cross when it
// failed. Needs the GUI application to exist.
enum class StepIcon { Waiting, Running, Ok, Failed };

// The icon for a list of colour `ground`: on a ground that is not dark the
// red cross, which would melt into a blue of its brightness, gets a white
// edge.
QPixmap stepIcon(StepIcon icon, const QColor &ground = Qt::black);
