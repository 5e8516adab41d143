#pragma once

#include <QList>
#include <QString>

#include <functional>

class CConfigFile;
class Product;

// The definitions file of ZRIDEF expressions; it has no file name until the
// configuration loader has loaded it, and lives for the whole run.
extern CConfigFile definitionsFile;

// Loads the definitions file whose section "defines" names the ZRIDEF
// values. When it cannot be read, shows the fatal box and returns false: the
// caller ends the installer.
bool loadDefinitionsFile(const QString &path);

// Expands the ZRI expressions of `value` in place: ZRIDEF, then ZRIREGKEY,
// then ZRIENVVAR, then, with a product, ZRIVAR (without one ZRIVAR stays as
// written). Returns the expanded value, or the empty text when an
// expression failed; `value` then holds the replacements made up to the
// failure.
QString expandValue(QString &value, Product *product);
// `expandValue` telling success apart from an empty expansion: false when an
// expression failed (`value` then holds the replacements made up to the
// failure).
bool expandInPlace(QString &value, Product *product);
// `expandValue` on a copy, without a product.
QString expandConfigValue(const QString &value);

// One part of a command line as written: its text with the grouping quotes
// removed, and whether it was written with any double quote in it.
struct CommandPart
{
    QString text;
    bool quoted = false;
};

// Splits a command line, as written in the configuration, into the program
// and its arguments before anything is expanded. Blanks separate the parts
// and double quotes group them as QProcess::splitCommand has it (a quote
// toggles the quoting, three in a row stand for one quote character), with
// two differences: no part ends inside an opened ZRIDEF, ZRIREGKEY, ZRIENVVAR
// or ZRIVAR expression, so a blank in a registry path or a definition name
// stays in its expression; and quotes with nothing between them ("") are an
// empty part, as a command line takes them. Expressions inside an argument
// (a definition in a registry path) nest, each ")" closing the innermost
// one. An expression never closed runs on to the end of the command as one
// part, which the expansion then reports and fails.
QList<CommandPart> splitCommandLine(const QString &command);

// One expansion pass for ZRIDEF, ZRIREGKEY or ZRIENVVAR.
bool ReplaceZRIExpressionInString(const QString &type, QString &value);

// What one expression of a pass is replaced by.
struct ZRIReplacement
{
    enum Outcome {
        Replaced,           // by `text`
        ReplacedAndFailed,  // by `text`, and the expression counts as failed
        NotReplaced,        // the expression stays and the pass ends with failure
    };
    Outcome outcome = Replaced;
    QString text;
};

// Computes the replacement of one expression from its argument.
using ZRIResolver = std::function<ZRIReplacement(const QString &argument)>;

// One pass for the expression type `type` (such as "ZRIDEF"): replaces,
// from the beginning of the value and again after every replacement, the
// first expression "type(argument)" and every other occurrence of the same
// text. The result is that of the last expression replaced (true when there
// was none). An expression without its closing bracket, one that its own
// replacement brings back (directly or through others), a text that would
// grow beyond 64 KiB characters and a pass that needs more than 4096
// replacements end the pass with failure and a log line; the value then
// holds the text as it stood before that expression was replaced.
bool runZRIPass(const QString &type, QString &value, const ZRIResolver &resolve);

// The PROGRAMFILES directory with every " (x86)" removed: the 64-bit
// programs folder of ZRIENVVAR(PROGRAMFILES64) and ZRIVAR(PROGRAMFILES64).
QString programFiles64Dir();

