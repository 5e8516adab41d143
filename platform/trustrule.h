#pragma once

// For the platform library's own files only: the trust rule as it judges
// one entry, shared by the walk by path and the walk through held folders.
// Nothing outside this folder includes it.

#include <QString>

#include <sys/stat.h>

namespace platform {

// Why another user can change the entry `path` that `info` describes (only
// its own owner and bits count here): it belongs to a user other than root
// and this run's, or (unless it is a link, whose bits mean nothing) its
// group or others may write it. A sticky folder of root's passes when it
// `standsAbove` the entry judged. Empty when nobody else can change it.
QString judgedEntry(const QString &path, const struct stat &info, bool standsAbove);

// The reason for an entry that cannot be looked at or opened, with the
// system's text for `error`: what cannot be looked at is judged as another
// user's, since nothing tells whose it is.
QString unreadableEntry(const QString &path, int error);

// The reason for a path that leads through more links than the system
// follows in one path.
QString tooManyLinks(const QString &path);

// As many links as the kernel follows in one path.
constexpr int maxLinksFollowed = 40;

} // namespace platform
