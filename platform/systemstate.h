#pragma once

#include "platform/heldfolder.h"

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

// The system-state folder held from "/" down, made when missing and
// `missing` says so: what is read and written there goes through the folder
// held, so that a folder made by another user after a look, or one swapped
// for a link, takes nothing of this run's. Not held, with the reason, when
// it cannot be taken (in a run with administrator rights also when another
// user can change a part of it).
HeldFolder takeSystemStateFolder(HeldFolder::Missing missing, QString &reason);

} // namespace platform
