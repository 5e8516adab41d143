#include "inifile/expressioncache.h"

#include <QHash>

QRegularExpression compiledExpression(const QString &pattern, QRegularExpression::PatternOptions options)
{
    static QHash<QPair<QString, int>, QRegularExpression> cache;
    const QPair<QString, int> key(pattern, int(options));
    auto found = cache.constFind(key);
    if (found == cache.cend()) {
        QRegularExpression expression(pattern, options);
        // Compiled now, so every copy handed out shares the compiled form.
        expression.optimize();
        found = cache.insert(key, expression);
    }
    return *found;
}
