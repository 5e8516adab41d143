#pragma once

#include <QString>

// The constants every unit of both programs shares.

// The operating-system family: part of the configuration's section names.
inline const QString osFamily = QStringLiteral("win");
// The platform name of a 32-bit host.
inline const QString defaultPlatform = QStringLiteral("win32");
// The wizard's window title and the caption of every message box.
inline const QString installerTitle = QStringLiteral("ZERN Installer");
