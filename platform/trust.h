#pragma once

#include <QString>

namespace platform {

// Whether this run really has administrator rights: its effective user is
// root. No setting changes this answer (unlike the administrator answer the
// pages show), since it decides what the run may trust.
bool runsWithAdministratorRights();

// How the last part of a path is taken when it is a symbolic link.
enum class FinalLink {
    // The entry is used as it is (opened without following it, removed,
    // listed): the link itself is judged, not where it leads.
    AsItIs,
    // The entry is followed on use (a program started, a file read by its
    // path): the link and everything on the way to where it leads are judged.
    Followed,
};

// Why a user other than root and this run's user can change what `path`
// names; empty when nobody else can. That is so when the entry, or a folder
// above it, belongs to such a user or is writable by its group or by
// others; a folder of root's with the sticky bit (as /tmp) only counts when
// it is the entry itself, not when it stands above it, since there nobody
// may rename or remove what others own. Links on the way are followed and
// everything met on the way to their target is judged too. The walk ends at
// the first part that does not exist (or cannot, below a file): what exists
// is judged. The text names
// the entry at fault and says why, for the log and the boxes; an owner is
// named by the user's name where the system has one, by number otherwise.
QString whyAnotherUserCanChange(const QString &path, FinalLink finalLink = FinalLink::Followed);

// Why this run may not trust what `path` names: in a run with administrator
// rights, why another user can change it (as `whyAnotherUserCanChange`
// judges it); empty in any other run, which may use whatever its user may.
// Every place that trusts a path asks this, so that neither half can be
// forgotten. A folder the run then works in is better taken as a
// `HeldFolder` (platform/heldfolder.h), which judges what it holds.
QString whyThisRunMayNotTrust(const QString &path, FinalLink finalLink = FinalLink::Followed);

// Why this run may not trust a new entry it makes in the folder `folder`
// (a log in the temporary folder): as `whyThisRunMayNotTrust` judges the
// path of an entry not there yet inside it, so that a sticky folder of
// root's (as /tmp), where nobody may rename or remove what others own,
// passes as the folder itself. Empty in a run without administrator rights.
QString whyThisRunMayNotTrustWhatItMakesIn(const QString &folder);

// The program file that starting `program` runs: a path with a separator
// taken from the working directory, a bare name looked up in PATH; empty
// when there is none.
QString programToStart(const QString &program);

// For a run with administrator rights, takes away the group's and others'
// write bits from the umask's leave, so that the folders and files the run
// makes are never theirs to change. Call before any thread starts.
void keepWhatTheRunMakesFromOthers();

} // namespace platform
