/*
 * Turns a shell wildcard pattern into a regular expression one character at a time. "*" becomes
 * ".*" and "?" becomes ".". A closed "[...]" set is copied with its brackets and backslashes
 * escaped, and every other character is escaped literally. For example, "k?[!0-9]*" gives
 * "k.[^0-9].*". The result comes from compiledExpression, so a repeated pattern reuses one
 * compiled form.
 */
#include "inifile/wildcard.h"

#include "inifile/expressioncache.h"

namespace {

// Appends the character set starting at pattern[i] ("[") to `out` and
// returns the index after its "]"; -1 when the set is not closed, so the
// "[" stands for itself.
qsizetype appendCharacterSet(const QString &pattern, qsizetype i, QString &out)
{
    qsizetype j = i + 1;
    QString set;
    // A "!" or "^" right after the "[" negates the set; both become the regular expression's "^".
    if (j < pattern.size() && (pattern[j] == QLatin1Char('!') || pattern[j] == QLatin1Char('^'))) {
        set += QLatin1Char('^');
        ++j;
    }
    // A "]" right after the opening (or its negation) belongs to the set.
    bool first = true;
    for (; j < pattern.size(); ++j, first = false) {
        const QChar c = pattern[j];
        // Because of `first`, "[]a]" gives the set "\]a" instead of an empty set followed by a
        // literal "a]".
        if (c == QLatin1Char(']') && !first) {
            out += QLatin1Char('[') + set + QLatin1Char(']');
            return j + 1;
        }
        // Backslashes and brackets are escaped so they stay literal inside the set.
        if (c == QLatin1Char('\\') || c == QLatin1Char('[') || c == QLatin1Char(']')
            || (c == QLatin1Char('^') && set.isEmpty()))
            set += QLatin1Char('\\');
        set += c;
    }
    return -1;
}

} // namespace

QRegularExpression wildcardExpression(const QString &pattern, bool anchored, Qt::CaseSensitivity cs)
{
    QString expression;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('*')) {
            expression += QStringLiteral(".*");
            ++i;
        } else if (c == QLatin1Char('?')) {
            expression += QLatin1Char('.');
            ++i;
        } else if (c == QLatin1Char('[')) {
            const qsizetype next = appendCharacterSet(pattern, i, expression);
            // An unclosed "[" matches itself, so "a[b" gives "a\[b".
            if (next < 0) {
                expression += QStringLiteral("\\[");
                ++i;
            } else {
                i = next;
            }
        } else {
            expression += QRegularExpression::escape(QString(c));
            ++i;
        }
    }
    if (anchored)
        expression = QRegularExpression::anchoredPattern(expression);
    // Dot-matches-everything lets "*" and "?" match line ends as well.
    QRegularExpression::PatternOptions options = QRegularExpression::DotMatchesEverythingOption;
    if (cs == Qt::CaseInsensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    return compiledExpression(expression, options);
}
