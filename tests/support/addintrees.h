#pragma once

#include <QString>
#include <QStringList>

class TestMedium;

// Writes the host system check command install/win32/<name> of the medium:
// a shell script with `body` after its "#!/bin/sh" line, made executable.
// The command is called with "-path", a directory and an option ($1 to $3).
void writeCheckCommand(const TestMedium &medium, const QString &name, const QString &body);

// A check command body that prints its arguments and answers from the file
// "levels" in its "-path" directory (lines "ga=18", "spk=2", "hfx=0"; a
// level not given is 0).
QString levelsFileCheckBody();

// Lays out a tree below `root`, one entry a line:
//   "dir/"            a folder (with its parents)
//   "file=text"       a file with the text ("\n" written as "|")
//   "link->target"    a symbolic link to `target` (relative to `root`)
// Fails the running test when an entry cannot be made.
void layOutTree(const QString &root, const QStringList &entries);
