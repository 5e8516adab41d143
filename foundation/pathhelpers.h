#pragma once

#include <QDir>
#include <QString>

// Appends a separator to a non-empty path that ends in neither "/" nor "\",
// removes blanks standing before separators, drops the last character when
// `dropLast` is set, and gives the path in native separators (both "/" and
// "\" are taken as separators).
QString normalizePath(const QString &path, bool dropLast);

// True when `path` (either separator) names its place without the working
// directory's help: an empty or relative path would land wherever the
// program was started.
bool isFullPath(const QString &path);

// Creates `dir` after all its missing parents, each inside the folder held
// above it (`platform::HeldFolder`), so a run with administrator rights
// refuses a folder on the way that another user can change or made first.
// False for a root and for a directory that exists already: callers test
// for existence first.
bool makeDirectoryPath(const QDir &dir);

// The nearest directory of `path` (itself or an ancestor) that exists, as an
// absolute path in "/" notation; a start folder for the directory chooser.
QString nearestExistingDir(const QString &path);

// The system's temporary directory with its final separator, or "".
QString tempPath();

// The folder for the programs' logs: `tempPath()`, else "/tmp/", created
// with its parents when missing. True when it exists afterwards; `dir` is
// set in either case, for the message that tells the user to create it. A
// run as root that may not trust what it makes there (another user could
// swap its log for a link or a pipe between two writes) makes nothing there
// and takes "/tmp/" instead; `notice` then holds the log line that says so,
// and is empty otherwise.
bool settleTemporaryDirectory(QString &dir, QString &notice);

// True when the directory holds nothing at all besides "." and "..": hidden
// and system entries (dot files, links, pipes) count as content.
bool isDirectoryEmpty(const QDir &dir);

// True when files can be made in the directory: the file system says so, or
// a probe file can be created (and is removed again).
bool isDirectoryWritable(const QDir &dir);

// Creates and removes a probe file "tmpzrn0" (or with more zeros, while a
// file of that name exists) in the directory; true when that worked.
bool probeDirectoryWritable(const QDir &dir);
