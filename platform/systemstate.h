#pragma once

#include <QString>

namespace platform {

// The folder that keeps the stand-in's system state (the registry store and
// the shell's notices): "system" below ZERN_SYSTEM_ROOT when that is set,
// else the user's data folder; for a run with administrator rights that is
// below root's home as the password database names it, whatever HOME and
// XDG_DATA_HOME say. Not created here.
QString systemStateDirectory();

// For a run with administrator rights, why another user can change the
// system-state folder (see `whyAnotherUserCanChange`), which then is not to
// be used; empty when it can be used, and always for any other run.
QString whyStateFolderIsNotTrusted();

} // namespace platform
