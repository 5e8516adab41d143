#include "widgets/skinglobals.h"

#include "images/installercolours.h"

// The values without a skin, until the configuration is read.
int skinType = 0;
QColor skinColorA = QColor(Qt::white);
QColor skinColorB = installerBlue;
