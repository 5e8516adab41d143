/*
 * Reads and writes INI-style settings. CConfigFile owns its sections by name, and m_current points
 * at the selected one; every entry call goes through it and does nothing while it is null.
 * readFrom splits the bytes into lines, and parseLine sends each "key = value" to whichever
 * section the last "[" line selected. Afterwards Default is selected again. contents writes each
 * section that has entries as Latin-1 with CRLF line ends. unwritableCharacter and keepsEntry tell
 * whether a pair comes back unchanged after such a write and read.
 */
#include "inifile/cconfigfile.h"

#include "inifile/expressioncache.h"
#include "inifile/wildcard.h"

#include "platform/filereading.h"
#include "platform/newfile.h"

#include <QLocale>
#include <QRegularExpression>
#include <QFileInfo>

#include <cerrno>
#include <optional>

namespace {

// The longest line `read` takes at once; the rest of a longer line is read
// as the next line. Stored files rely on this split.
constexpr qint64 maxLineBytes = 1499;

const QString defaultSectionName = QStringLiteral("Default");

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Optional blanks, an optional sign, decimal digits, optional blanks.
std::optional<int> parseDecimal(const QString &text)
{
    // Example: " -12 " gives -12, while "+", "1 2" and "3x" give nothing. A value outside the int
    // range fails in toInt and also gives nothing.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    qsizetype digits = begin;
    if (digits < end && (text[digits] == QLatin1Char('+') || text[digits] == QLatin1Char('-')))
        ++digits;
    if (digits == end)
        return std::nullopt;
    for (qsizetype i = digits; i < end; ++i) {
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const int value = QStringView(text).mid(begin, end - begin).toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

// Tries the system locale first, then the C locale, then falls back to 0. In a German locale "0,5"
// reads as 0.5, and "0.140" fails there but reads as 0.14 in C.
double parseDouble(const QString &text)
{
    // A version such as "0.140" must not read as 140 where "." groups
    // thousands.
    QLocale system = QLocale::system();
    system.setNumberOptions(system.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = system.toDouble(text, &ok);
    if (ok)
        return value;
    QLocale c = QLocale::c();
    c.setNumberOptions(c.numberOptions() | QLocale::RejectGroupSeparator);
    const double cValue = c.toDouble(text, &ok);
    return ok ? cValue : 0.0;
}

} // namespace

// ---------------------------------------------------------------- section

CConfigSection::CConfigSection(const QString &name)
    : m_name(name)
{
}

QString CConfigSection::readEntry(const QString &key, const QString &defaultValue) const
{
    // An entry stored as empty reads back as `defaultValue`, just like a missing one.
    const QString value = m_entries.value(key);
    return value.isEmpty() ? defaultValue : value;
}

void CConfigSection::writeEntry(const QString &key, const QString &value)
{
    // Replaces any value already stored under `key`.
    m_entries.insert(key, value);
}

void CConfigSection::removeEntry(const QString &key)
{
    m_entries.remove(key);
}

QStringList CConfigSection::matchingKeys(const QString &pattern, bool wildcard) const
{
    const QRegularExpression expression =
        wildcard ? wildcardExpression(pattern, false) : compiledExpression(pattern);
    QStringList keys;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        if (expression.match(it.key()).hasMatch())
            keys.append(it.key());
    }
    return keys;
}

QMap<QString, QString> CConfigSection::readEntries(const QString &pattern, bool wildcard) const
{
    QMap<QString, QString> result;
    // Looks each matching key up again to collect its value.
    for (const QString &key : matchingKeys(pattern, wildcard))
        result.insert(key, m_entries.value(key));
    return result;
}

// ---------------------------------------------------------------- file

CConfigFile::CConfigFile() = default;

CConfigFile::CConfigFile(const QString &fileName)
    : m_fileName(fileName)
{
    // Only this constructor selects Default; after the default constructor, entry calls do nothing
    // until setSection.
    setSection(defaultSectionName);
}

CConfigFile::~CConfigFile()
{
    // Clearing nulls m_current before the sections it points at are destroyed.
    clear();
}

void CConfigFile::setFileName(const QString &name)
{
    m_fileName = name;
}

void CConfigFile::setSection(const QString &name)
{
    auto it = m_sections.find(name);
    if (it == m_sections.end())
        it = m_sections.emplace(name, std::make_unique<CConfigSection>(name)).first;
    m_current = it->second.get();
}

bool CConfigFile::hasSection(const QString &name) const
{
    return m_sections.count(name) != 0;
}

bool CConfigFile::read(int &error)
{
    QByteArray bytes;
    if (m_fileName.isEmpty()) {
        // An empty name fails with ENOENT without touching the file system.
        error = ENOENT;
        return false;
    }
    if (!platform::readMediumFile(m_fileName, platform::configurationReadLimit, bytes, error))
        return false;
    // The read adds to the sections already held and overwrites equal keys; it does not clear
    // first.
    readFrom(bytes);
    return true;
}

bool CConfigFile::read()
{
    int error = 0;
    return read(error);
}

void CConfigFile::readFrom(const QByteArray &bytes)
{
    for (qsizetype at = 0; at < bytes.size();) {
        // A line ends after its line feed, or after as many bytes as the
        // longest line: only that piece is searched, so that data without
        // line feeds is not searched to its end once per piece.
        const qsizetype piece = qMin(bytes.size() - at, qsizetype(maxLineBytes));
        const qsizetype feed = QByteArrayView(bytes.constData() + at, piece).indexOf('\n');
        const qsizetype end = feed < 0 ? at + piece : at + feed + 1;
        // Latin-1 maps each byte to one character; a trailing CR or LF stays on the line until
        // parseLine trims it.
        parseLine(QString::fromLatin1(bytes.constData() + at, end - at));
        at = end;
    }
    setSection(defaultSectionName);
}

void CConfigFile::parseLine(const QString &line)
{
    const qsizetype open = line.indexOf(QLatin1Char('['));
    if (open >= 0) {
        // Whatever else the line holds, a "[" makes it a section line.
        const qsizetype close = line.lastIndexOf(QLatin1Char(']'));
        // The text between the first "[" and the last "]" names the section, so "a = [b]" selects
        // section "b" instead of storing a value.
        setSection(close > open ? line.mid(open + 1, close - open - 1) : line.mid(open + 1));
        return;
    }
    const QString text = line.trimmed();
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    // Lines without "=" are dropped, and so is every line while no section is selected. "a = b =
    // c" stores "b = c" under "a".
    if (equals < 0 || !m_current)
        return;
    m_current->writeEntry(text.left(equals).trimmed(), text.mid(equals + 1).trimmed());
}

QByteArray CConfigFile::contents() const
{
    QByteArray bytes;
    for (const auto &[name, section] : m_sections) {
        // Sections without entries are left out, so they are gone after the next read.
        if (section->entries().isEmpty())
            continue;
        QString text = QLatin1Char('[') + name + QStringLiteral("]\r\n");
        const QMap<QString, QString> &entries = section->entries();
        for (auto it = entries.cbegin(); it != entries.cend(); ++it)
            text += it.key() + QStringLiteral(" = ") + it.value() + QStringLiteral("\r\n");
        // toLatin1 cannot keep characters above 0xFF; unwritableCharacter reports them.
        bytes += text.toLatin1();
    }
    return bytes;
}

bool CConfigFile::write()
{
    if (m_fileName.isEmpty())
        return false;
    constexpr quint32 permissions = 0644;
    int error = 0;
    // Rewrites the file in its own folder with mode 0644; the error code is dropped, and only
    // success is returned.
    return platform::rewriteFileInside(QFileInfo(m_fileName).absolutePath(), m_fileName, contents(), permissions,
                                       error);
}

QString CConfigFile::readEntry(const QString &key, const QString &defaultValue) const
{
    return m_current ? m_current->readEntry(key, defaultValue) : defaultValue;
}

int CConfigFile::readNumEntry(const QString &key, int defaultValue) const
{
    const QString value = readEntry(key);
    if (value.isEmpty())
        return defaultValue;
    // A value that is present but not a plain decimal gives 0, not `defaultValue`, so "abc" reads
    // as 0.
    return parseDecimal(value).value_or(0);
}

double CConfigFile::readDoubleEntry(const QString &key, double defaultValue) const
{
    const QString value = readEntry(key);
    if (value.isEmpty())
        return defaultValue;
    return parseDouble(value);
}

void CConfigFile::writeEntry(const QString &key, const QString &value)
{
    if (m_current)
        m_current->writeEntry(key, value);
}

void CConfigFile::writeEntry(const QString &key, int value)
{
    writeEntry(key, QString::number(value));
}

void CConfigFile::writeEntry(const QString &key, double value)
{
    // Six significant digits: 3.14159265 is stored as "3.14159".
    writeEntry(key, QString::number(value, 'g', 6));
}

void CConfigFile::removeEntry(const QString &key)
{
    if (m_current)
        m_current->removeEntry(key);
}

QMap<QString, QString> CConfigFile::readEntries(const QString &pattern, bool wildcard) const
{
    return m_current ? m_current->readEntries(pattern, wildcard) : QMap<QString, QString>();
}

std::optional<char32_t> CConfigFile::unwritableCharacter(const QString &text)
{
    for (const char32_t c : text.toUcs4()) {
        // "[" would turn the line into a section line, CR or LF would split it, and anything above
        // 0xFF has no Latin-1 byte.
        if (c == U'[' || c == U'\r' || c == U'\n' || c > 0xFF)
            return c;
    }
    return std::nullopt;
}

bool CConfigFile::keepsEntry(const QString &key, const QString &value)
{
    // The line as `write` makes it, without its line end: a longer one is
    // split, and its rest read as a line of its own. Every character that
    // passed the test above is one byte.
    const qsizetype lineBytes = key.size() + 3 + value.size();
    // An "=" in the key would move the split, and parseLine trims both sides, so any outer blank
    // would be lost.
    return !unwritableCharacter(key) && !unwritableCharacter(value) && !key.contains(QLatin1Char('='))
           && key == key.trimmed() && value == value.trimmed() && lineBytes <= maxLineBytes;
}

void CConfigFile::clear()
{
    // With no section selected, entry calls do nothing until setSection.
    m_current = nullptr;
    m_sections.clear();
}
