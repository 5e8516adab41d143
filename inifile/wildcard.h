#pragma once

#include <QRegularExpression>
#include <QString>

// A shell wildcard pattern ("*" any text, "?" one character, "[...]" a
// character set, "[!...]" or "[^...]" its complement) as a regular
// expression. Unlike Qt's own conversion, which is made for file paths,
// "*" and "?" here match "/" as well: keys and names are not paths.
// With `anchored` the expression must match the whole text, otherwise it may
// match anywhere in it. The expression is compiled once per pattern
// (compiledExpression).
QRegularExpression wildcardExpression(const QString &pattern, bool anchored,
                                      Qt::CaseSensitivity cs = Qt::CaseSensitive);
