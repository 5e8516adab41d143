#include "engine/zri.h"

#include "boxes/messagebox.h"
#include "engine/product.h"
#include "foundation/logfile.h"
#include "foundation/winhelpers.h"
#include "inifile/cconfigfile.h"
#include "platform/filereading.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cerrno>

CConfigFile definitionsFile;

namespace {

const QString zriMark = QStringLiteral("ZRI");
const QString defType = QStringLiteral("ZRIDEF");
const QString regKeyType = QStringLiteral("ZRIREGKEY");
const QString envVarType = QStringLiteral("ZRIENVVAR");
const QString varType = QStringLiteral("ZRIVAR");

// Bounds of one pass: no configuration value needs more, and a chain of
// definitions that doubles at each step reaches them after a few steps
// instead of filling the memory.
constexpr qsizetype maximumExpansionLength = 64 * 1024;
constexpr int maximumReplacements = 4096;

// An expression "type(argument)" found in a text.
struct Expression
{
    QString text;
    QString argument;
};

// The first expression opened at or after `from`; `closed` is false when its
// opening has no closing bracket after it.
bool findExpression(const QString &text, const QString &opening, int from, Expression &found, bool &closed,
                    int &start)
{
    start = text.indexOf(opening, from);
    if (start < 0)
        return false;
    const int argumentStart = start + int(opening.size());
    const int close = text.indexOf(QLatin1Char(')'), argumentStart);
    closed = close >= 0;
    if (closed) {
        found.argument = text.mid(argumentStart, close - argumentStart);
        found.text = text.mid(start, close - start + 1);
    }
    return true;
}

// Every distinct expression "opening...)" in `text`, also those that begin
// inside another one's argument.
QSet<QString> closedExpressions(const QString &text, const QString &opening)
{
    QSet<QString> expressions;
    Expression found;
    bool closed = false;
    int start = -1;
    int from = 0;
    while (findExpression(text, opening, from, found, closed, start)) {
        if (closed)
            expressions.insert(found.text);
        from = start + 1;
    }
    return expressions;
}

// Whether `expression` descends from itself: the replacement that brought
// it into the text came, step by step, from the same expression.
bool descendsFromItself(const QString &expression, const QHash<QString, QString> &broughtInBy)
{
    QSet<QString> visited;
    QString ancestor = expression;
    while (broughtInBy.contains(ancestor)) {
        ancestor = broughtInBy.value(ancestor);
        if (ancestor == expression)
            return true;
        if (visited.contains(ancestor))
            return false;
        visited.insert(ancestor);
    }
    return false;
}

ZRIReplacement replaced(const QString &text)
{
    return {ZRIReplacement::Replaced, text};
}

ZRIReplacement environmentValue(const QString &name)
{
    const QString value = name.toUpper() == QLatin1String("PROGRAMFILES64") ? programFiles64Dir() : getEnv(name);
    if (value.isEmpty())
        writeLog(QStringLiteral("varvalue isEmpty()! ") + logSafe(name) + QStringLiteral("\n"));
    return replaced(value);
}

// The argument is the root name, a backslash, the key path, a backslash and
// the value name.
ZRIReplacement registryValue(const QString &argument)
{
    const int first = argument.indexOf(QLatin1Char('\\'));
    const int last = argument.lastIndexOf(QLatin1Char('\\'));
    const QString root = first < 0 ? argument : argument.left(first);
    const QString keyPath = first < last ? argument.mid(first + 1, last - first - 1) : QString();
    const QString valueName = last < 0 ? QString() : argument.mid(last + 1);
    QString value;
    if (!readRegKey(root, keyPath, valueName, value)) {
        writeLog(QStringLiteral("readRegKey failed! ") + logSafe(root) + QStringLiteral("  ") + logSafe(keyPath)
                 + QStringLiteral("  ") + logSafe(valueName) + QStringLiteral("\n"));
        return {ZRIReplacement::NotReplaced, QString()};
    }
    return replaced(value);
}

ZRIReplacement definedValue(const QString &name)
{
    return replaced(definitionsFile.readEntry(name, QString()));
}

} // namespace


QString programFiles64Dir()
{
    return getEnv(QStringLiteral("PROGRAMFILES")).remove(QStringLiteral(" (x86)"));
}

bool loadDefinitionsFile(const QString &path)
{
    if (!definitionsFile.fileName().isEmpty())
        definitionsFile.clear();
    definitionsFile.setFileName(path);
    int error = 0;
    if (!definitionsFile.read(error)) {
        const QString text = error == ENOENT
            ? QCoreApplication::translate("QObject", "Can't find '%1'!\n\nExit ...\n").arg(path)
            : QCoreApplication::translate("QObject", "Can't read '%1'!\n\n%2\n\nExit ...\n")
                  .arg(path, platform::readFailureText(error, platform::configurationReadLimit));
        criticalBox(text, 0, QStringLiteral("Ok"));
        return false;
    }
    definitionsFile.setSection(QStringLiteral("defines"));
    return true;
}

bool runZRIPass(const QString &type, QString &value, const ZRIResolver &resolve)
{
    if (!value.contains(type))
        return true;
    const QString opening = type + QLatin1Char('(');
    QString copy = value;
    bool result = true;
    // For each expression a replacement brought in: the expression replaced.
    QHash<QString, QString> broughtInBy;
    // Only an expression replaced before can be among its own ancestors.
    QSet<QString> replacedBefore;
    int replacements = 0;
    Expression expression;
    bool closed = false;
    int start = -1;
    int from = 0;
    while (findExpression(copy, opening, from, expression, closed, start)) {
        if (!closed) {
            writeLog(type + QStringLiteral(" expression without closing bracket! ") + logSafe(copy.mid(start))
                     + QStringLiteral("\n"));
            result = false;
            break;
        }
        if (replacedBefore.contains(expression.text) && descendsFromItself(expression.text, broughtInBy)) {
            writeLog(type + QStringLiteral(" expression refers to itself! ") + logSafe(expression.text)
                     + QStringLiteral("\n"));
            result = false;
            break;
        }
        if (replacements == maximumReplacements) {
            writeLog(type + QStringLiteral(" expansion needs more than %1 replacements! ").arg(maximumReplacements)
                     + logSafe(expression.text) + QStringLiteral("\n"));
            result = false;
            break;
        }
        const ZRIReplacement replacement = resolve(expression.argument);
        if (replacement.outcome == ZRIReplacement::NotReplaced) {
            result = false;
            break;
        }
        // Definitions that double at every step would otherwise grow the
        // text without end before anything else is checked.
        const qsizetype growth = replacement.text.size() - expression.text.size();
        if (copy.size() + copy.count(expression.text) * growth > maximumExpansionLength) {
            writeLog(type + QStringLiteral(" expansion longer than %1 characters! ").arg(maximumExpansionLength)
                     + logSafe(expression.text) + QStringLiteral("\n"));
            result = false;
            break;
        }
        // What the replacement brings in that the text did not hold yet.
        QStringList broughtIn;
        const QSet<QString> brought = closedExpressions(replacement.text, opening);
        for (const QString &text : brought) {
            if (text == expression.text || !copy.contains(text))
                broughtIn.append(text);
        }
        copy.replace(expression.text, replacement.text);
        for (const QString &text : std::as_const(broughtIn))
            broughtInBy.insert(text, expression.text);
        replacedBefore.insert(expression.text);
        ++replacements;
        result = replacement.outcome == ZRIReplacement::Replaced;
        // Nothing before the replaced expression has changed, but an opening
        // may now begin there and run on into the replacement.
        from = std::max(0, start - int(opening.size()) + 1);
    }
    value = copy;
    return result;
}

QList<CommandPart> splitCommandLine(const QString &command)
{
    const QStringList openings{defType + QLatin1Char('('), regKeyType + QLatin1Char('('),
                               envVarType + QLatin1Char('('), varType + QLatin1Char('(')};
    QList<CommandPart> parts;
    CommandPart part;
    int quotes = 0;  // consecutive double quotes just read
    bool quoted = false;
    int openExpressions = 0;
    for (const QChar c : command) {
        if (c == QLatin1Char('"')) {
            part.quoted = true;
            if (++quotes == 3) {
                quotes = 0;
                part.text += c;
            }
            continue;
        }
        if (quotes == 1)
            quoted = !quoted;
        quotes = 0;
        if (c.isSpace() && !quoted && openExpressions == 0) {
            if (!part.text.isEmpty() || part.quoted)
                parts << part;
            part = CommandPart();
            continue;
        }
        part.text += c;
        // The expansion sees the part with its quotes removed, so an opening
        // counts as it stands there.
        if (c == QLatin1Char('(')) {
            const auto opens = [&part](const QString &opening) { return part.text.endsWith(opening); };
            if (std::any_of(openings.cbegin(), openings.cend(), opens))
                ++openExpressions;
        } else if (c == QLatin1Char(')') && openExpressions > 0) {
            --openExpressions;
        }
    }
    if (!part.text.isEmpty() || part.quoted)
        parts << part;
    return parts;
}

bool ReplaceZRIExpressionInString(const QString &type, QString &value)
{
    if (type == envVarType)
        return runZRIPass(type, value, environmentValue);
    if (type == regKeyType)
        return runZRIPass(type, value, registryValue);
    if (type == defType)
        return runZRIPass(type, value, definedValue);
    return true;
}

bool expandInPlace(QString &value, Product *product)
{
    if (!value.contains(zriMark))
        return true;
    if (value.contains(defType)) {
        if (definitionsFile.fileName().isEmpty()) {
            writeLog(QStringLiteral("ZRIDEF deffile is missing!\n"));
            return false;
        }
        if (!ReplaceZRIExpressionInString(defType, value))
            return false;
    }
    const bool expanded = ReplaceZRIExpressionInString(regKeyType, value)
                          && ReplaceZRIExpressionInString(envVarType, value);
    return expanded && (!product || product->expandZRIVars(value));
}

QString expandValue(QString &value, Product *product)
{
    return expandInPlace(value, product) ? value : QString();
}

QString expandConfigValue(const QString &value)
{
    QString copy = value;
    return expandValue(copy, nullptr);
}
