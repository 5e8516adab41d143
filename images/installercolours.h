#pragma once

#include <QColor>

// The two colours of the skins.
inline const QColor installerBlue = QColor(0, 117, 189);
inline const QColor installerDark = QColor(6, 8, 8);
