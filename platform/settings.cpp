/*
 * Reads every setting from the process environment at each call, caching nothing. Readers that
 * return an optional give none both for an unset variable and for text they reject, so callers
 * fall back to the real figure either way. The flag readers and autoAnswer use Qt's integer
 * reader, where unset or unreadable text counts as 0.
 */
#include "platform/settings.h"

#include <QStringList>
#include <QtGlobal>

namespace platform::settings {

namespace {

// Tells an unset variable (none) apart from one set to empty text (an empty string).
std::optional<QString> variable(const char *name)
{
    if (!qEnvironmentVariableIsSet(name))
        return std::nullopt;
    return qEnvironmentVariable(name);
}

} // namespace

QString systemRoot()
{
    return variable("ZERN_SYSTEM_ROOT").value_or(QString());
}

std::optional<int> administratorOverride()
{
    const auto value = variable("ZERN_ADMINISTRATOR");
    if (!value)
        return std::nullopt;
    const QString text = value->trimmed();
    // Only these three exact texts are taken after trimming, so "01" or "+1" gives none.
    if (text == QLatin1String("1") || text == QLatin1String("0") || text == QLatin1String("-1"))
        return text.toInt();
    return std::nullopt;
}

std::optional<QString> platformOverride()
{
    const auto value = variable("ZERN_PLATFORM");
    if (value && (*value == QLatin1String("win32") || *value == QLatin1String("win64")))
        return value;
    return std::nullopt;
}

std::optional<int> windowsVersionOverride()
{
    const auto value = variable("ZERN_WINDOWS_VERSION");
    if (!value)
        return std::nullopt;
    const QString text = value->trimmed();
    bool ok = false;
    // "6.1" gives 6 * 256 + 1 = 1537; each part must be 0 to 255, and parts after a second dot are
    // ignored, so "6.1.7" also gives 1537.
    if (text.contains(QLatin1Char('.'))) {
        const QStringList parts = text.split(QLatin1Char('.'));
        bool okMinor = false;
        const int major = parts.value(0).toInt(&ok);
        const int minor = parts.value(1).toInt(&okMinor);
        if (ok && okMinor && major >= 0 && major < 256 && minor >= 0 && minor < 256)
            return major * 256 + minor;
        return std::nullopt;
    }
    // Base 0 lets a prefix choose the base, so "0x601" and "1537" both give 1537.
    const int number = text.toInt(&ok, 0);
    if (ok && number >= 0)
        return number;
    return std::nullopt;
}

int autoAnswer()
{
    const int value = qEnvironmentVariableIntValue("ZERN_AUTO_ANSWER");
    return (value == 1 || value == 2) ? value : 0;
}

std::optional<int> removerDelayOverride()
{
    const auto value = variable("ZERN_REMOVER_DELAY_MS");
    if (!value)
        return std::nullopt;
    bool ok = false;
    const int delay = value->trimmed().toInt(&ok);
    if (ok && delay >= 0)
        return delay;
    return std::nullopt;
}

std::optional<std::optional<quint64>> freeSpaceOverride()
{
    const auto value = variable("ZERN_FREE_SPACE");
    if (!value)
        return std::nullopt;
    const QString text = value->trimmed();
    // "fail" sets the outer optional with an empty inner one; any other text must read as an
    // unsigned decimal number or the outer optional stays empty.
    if (text == QLatin1String("fail"))
        return std::make_optional(std::optional<quint64>());
    bool ok = false;
    const quint64 bytes = text.toULongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return std::make_optional(std::make_optional(bytes));
}

bool autoWizard()
{
    return qEnvironmentVariableIntValue("ZERN_AUTO_WIZARD") == 1;
}

bool quitAfterFirstPage()
{
    return qEnvironmentVariableIntValue("ZERN_QUIT_AFTER_FIRST_PAGE") == 1;
}

} // namespace platform::settings
