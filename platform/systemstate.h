#pragma once

#include <QString>

namespace platform {

// The folder that keeps the stand-in's system state (the registry store and
// the shell's notices): "system" below ZERN_SYSTEM_ROOT when that is set,
// else the user's data folder. Not created here.
QString systemStateDirectory();

} // namespace platform
