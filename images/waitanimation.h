#pragma once

#include <QList>
#include <QPixmap>

// The remover's wait animation: eleven 60x60 frames with transparent
// surroundings (so each has a mask). Frame 0 is the resting picture, a ring
// of ten dots in one blue; frames 1 to 10 let a bright dot run round the
// ring with a fading tail. Needs the GUI application to exist.
QList<QPixmap> waitAnimationFrames();
