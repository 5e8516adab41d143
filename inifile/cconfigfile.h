#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>

// One named section of a configuration file: keys and their values, kept in
// the order of their 16-bit character codes (case-sensitive).
class CConfigSection
{
public:
    explicit CConfigSection(const QString &name);

    QString name() const { return m_name; }
    const QMap<QString, QString> &entries() const { return m_entries; }

    // The value, or `defaultValue` when the key is missing or its value empty.
    QString readEntry(const QString &key, const QString &defaultValue = QString()) const;
    void writeEntry(const QString &key, const QString &value);
    void removeEntry(const QString &key);

    // The keys, in order, in which `pattern` finds a match anywhere: a
    // case-sensitive regular expression, or a shell wildcard pattern when
    // `wildcard` is set. A pattern matches a whole key only when it says so.
    QStringList matchingKeys(const QString &pattern, bool wildcard) const;
    QMap<QString, QString> readEntries(const QString &pattern, bool wildcard) const;

private:
    QString m_name;
    QMap<QString, QString> m_entries;
};

// An INI-style file held in memory: named sections of key/value strings and
// one current section to which the entry operations apply. The file is one
// byte per character (Latin-1); written with CR LF line ends, sections and
// keys in their sort order, empty sections left out.
//
// While no section is current (an object built without a file name, or
// after `clear`), reads give the default, writes change nothing, and key
// lines that `read` meets before a section line are skipped.
class CConfigFile
{
public:
    CConfigFile();
    // Sets the file name and selects the empty section "Default".
    explicit CConfigFile(const QString &fileName);
    ~CConfigFile();

    CConfigFile(const CConfigFile &) = delete;
    CConfigFile &operator=(const CConfigFile &) = delete;

    QString fileName() const { return m_fileName; }
    void setFileName(const QString &name);

    // Makes the named section current, creating an empty one when needed.
    void setSection(const QString &name);
    bool hasSection(const QString &name) const;

    // Adds the file's sections and keys to what the object holds (keys in
    // the file replace stored values), then selects "Default". False, with
    // the object unchanged, when there is no file name or the file cannot
    // be read; `error` then says why. The file is read as one of the
    // installation medium: links are followed, but only to a plain file no
    // larger than any configuration (a pipe is never waited for).
    [[nodiscard]] bool read(int &error);
    [[nodiscard]] bool read();
    // Adds the sections and keys of the file's bytes `bytes`, read by the
    // caller, as `read` does.
    void readFrom(const QByteArray &bytes);
    // Writes the whole object to the file, replacing it in one step so that
    // an interrupted write leaves the earlier file in place. The file's own
    // folder is opened as the path names it; a link at the file's name is
    // replaced by the file, never written through. A file of this
    // program's user keeps its permission bits; a new one, or one that
    // another user made, gets 0644 less the umask.
    [[nodiscard]] bool write();
    // The bytes `write` writes: every section that holds entries, one
    // byte per character, with CR LF line ends.
    QByteArray contents() const;

    QString readEntry(const QString &key, const QString &defaultValue = QString()) const;
    // A decimal integer with optional blanks around and an optional sign;
    // the default for a missing or empty value, 0 for any other text or a
    // number outside the 32-bit range.
    int readNumEntry(const QString &key, int defaultValue = 0) const;
    // A number in the system locale's notation, else in the C notation; the
    // default for a missing or empty value, 0.0 for anything that is not
    // wholly a number.
    double readDoubleEntry(const QString &key, double defaultValue = 0.0) const;

    void writeEntry(const QString &key, const QString &value);
    void writeEntry(const QString &key, int value);
    // In C's %g form with 6 significant digits: 0.14, 1, 1e-07.
    void writeEntry(const QString &key, double value);
    void removeEntry(const QString &key);

    QMap<QString, QString> readEntries(const QString &pattern, bool wildcard) const;

    // The first character of `text` that a line of the file cannot carry as
    // it is: "[" (reading takes the line for a section line), a line end, or
    // one beyond Latin-1 (it would be written as "?"); none when there is
    // none.
    static std::optional<char32_t> unwritableCharacter(const QString &text);
    // Whether `write` and a later `read` give back exactly this key with
    // exactly this value: neither holds an unwritable character or begins
    // or ends with white space (reading trims it), the key holds no "=", and
    // the entry's line is no longer than `read` takes at once.
    static bool keepsEntry(const QString &key, const QString &value);

    // Deletes every section; none is current afterwards. The file name stays.
    void clear();

private:
    void parseLine(const QString &line);

    QString m_fileName;
    std::map<QString, std::unique_ptr<CConfigSection>> m_sections;
    CConfigSection *m_current = nullptr;
};
