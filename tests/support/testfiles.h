#pragma once

#include <QByteArray>
#include <QString>

// Small file helpers for fixtures. writeFile creates the missing parent
// folders and fails the running test when the file cannot be written.
void writeFile(const QString &path, const QByteArray &content);
// The file's bytes; empty when it cannot be read.
QByteArray readFile(const QString &path);
// The file's text in the local 8-bit encoding (logs).
QString readTextFile(const QString &path);
