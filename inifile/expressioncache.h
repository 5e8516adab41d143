#pragma once

#include <QRegularExpression>
#include <QString>

// The regular expression of a pattern and options, compiled once and kept
// for the rest of the run: the same few patterns are matched again and
// again (the component sizes are recomputed on every click in a page's
// lists, and every product of a medium queries the same component keys).
// Copies share the compiled form. Patterns come from the configuration, so
// there are only as many as it names. For the one GUI thread only.
QRegularExpression compiledExpression(const QString &pattern, QRegularExpression::PatternOptions options = {});
