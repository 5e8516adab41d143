/*
 * Checks the German and French catalogues against the texts lupdate extracts from the translated
 * source directories. initTestCase runs lupdate once into a temporary .ts file and keeps its
 * (context, source) keys. Each data-driven test reads one language's catalogue with readCatalogue,
 * compares it key by key and collects every problem into one failure message, so a single run
 * lists them all. translatedTextsAreLiterals scans the same directories for tr and translate calls
 * whose text is not a literal, which lupdate cannot see.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QKeySequence>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// A text of the catalogues: its translation context and its English source.
using TextKey = QPair<QString, QString>;

struct Entry
{
    QString translation;
    QString type;  // "" for a finished one, "unfinished", "vanished", "obsolete"
};

// The messages of a catalogue file by context and source text.
QMap<TextKey, Entry> readCatalogue(const QString &path)
{
    // Relies on the .ts order: a context's name comes before its messages and each source before
    // its translation, so every translation is stored under the latest context and source read. An
    // unreadable file gives an empty map, so every text counts as missing; a repeated key keeps
    // the later entry.
    QMap<TextKey, Entry> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("cannot read %s", qPrintable(path));
        return entries;
    }
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    while (!xml.atEnd()) {
        // readNextStartElement returns false at end elements, which are passed over.
        if (!xml.readNextStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            Entry entry;
            entry.type = xml.attributes().value(QLatin1String("type")).toString();
            entry.translation = xml.readElementText();
            entries.insert({context, source}, entry);
        }
    }
    // A parse error ends the loop; what was read so far is returned with a warning.
    if (xml.hasError())
        qWarning("%s: %s", qPrintable(path), qPrintable(xml.errorString()));
    return entries;
}

QString catalogueFile(const QString &language)
{
    // e.g. "de" gives translations/zerninstaller_de.ts under the source root.
    return QStringLiteral(ZERN_SOURCE_DIR "/translations/zerninstaller_%1.ts").arg(language);
}

QString describe(const TextKey &key)
{
    // Line ends are written as \n so each problem stays on one line of the failure message.
    QString source = key.second;
    return key.first + QStringLiteral(": \"") + source.replace(QLatin1Char('\n'), QLatin1String("\\n"))
        + QLatin1Char('"');
}

QStringList placeholders(const QString &text)
{
    // Sorted, so only the placeholders and their counts must agree, not their order: "%2 of %1"
    // may become "%1 von %2", but "%1 %1" and "%1" differ.
    static const QRegularExpression placeholder(QStringLiteral("%\\d+"));
    QStringList found;
    for (const QRegularExpressionMatch &match : placeholder.globalMatch(text))
        found << match.captured();
    found.sort();
    return found;
}

// The blanks and line ends a text begins or ends with: they join it to the
// texts around it, so a translation keeps them as they are.
QString edge(const QString &text, bool front)
{
    // For " Next\n" the front run is " " and the back run "\n"; a text of blanks only returns
    // itself both ways.
    static const QString blanks = QStringLiteral(" \t\n");
    QString run;
    if (front) {
        for (int i = 0; i < text.size() && blanks.contains(text.at(i)); ++i)
            run += text.at(i);
    } else {
        for (int i = int(text.size()) - 1; i >= 0 && blanks.contains(text.at(i)); --i)
            run.prepend(text.at(i));
    }
    return run;
}

// The number of accelerator marks: an "&" not doubled.
int acceleratorCount(const QString &text)
{
    int count = 0;
    // A doubled "&&" shows a literal ampersand and is skipped as a pair: "Save && &Quit" counts 1,
    // and a lone "&" at the end counts too.
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&'))
            ++i;
        else
            ++count;
    }
    return count;
}

} // namespace

// The German and French catalogues against the installer's sources: every
// text that lupdate finds there is translated, and its translation keeps
// what joins it to the program (placeholders, accelerator, line ends).
class TestCatalogues : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void everySourceTextIsTranslated_data();
    void everySourceTextIsTranslated();
    void translationsKeepTheirForm_data();
    void translationsKeepTheirForm();
    void translatedTextsAreLiterals();

private:
    void languages();

    QTemporaryDir m_work;
    QList<TextKey> m_sourceTexts;
};

void TestCatalogues::initTestCase()
{
    // The same reading of the sources as the update_translations target.
    const QString extracted = m_work.filePath(QStringLiteral("sources.ts"));
    // The options macro is a comma-separated list; each translated directory is passed under the
    // source root.
    QStringList arguments = QStringLiteral(ZERN_LUPDATE_OPTIONS).split(QLatin1Char(','));
    arguments << QStringLiteral("-silent");
    for (const QString &dir : QStringLiteral(ZERN_TRANSLATED_SOURCE_DIRS).split(QLatin1Char(',')))
        arguments << QStringLiteral(ZERN_SOURCE_DIR "/") + dir;
    arguments << QStringLiteral("-ts") << extracted;
    QProcess lupdate;
    lupdate.start(QStringLiteral(ZERN_LUPDATE), arguments);
    // Waits up to two minutes; on failure the process error or lupdate's stderr becomes the
    // message.
    QVERIFY2(lupdate.waitForFinished(120000), qPrintable(lupdate.errorString()));
    QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
             lupdate.readAllStandardError().constData());
    m_sourceTexts = readCatalogue(extracted).keys();
    // A broken reading would find next to nothing and prove nothing.
    QVERIFY2(m_sourceTexts.size() > 100, qPrintable(QString::number(m_sourceTexts.size())));
}

void TestCatalogues::languages()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("de") << "de";
    QTest::newRow("fr") << "fr";
}

void TestCatalogues::everySourceTextIsTranslated_data()
{
    languages();
}

void TestCatalogues::everySourceTextIsTranslated()
{
    QFETCH(QString, language);
    const QMap<TextKey, Entry> catalogue = readCatalogue(catalogueFile(language));
    QStringList problems;
    for (const TextKey &key : std::as_const(m_sourceTexts)) {
        const auto entry = catalogue.constFind(key);
        // Absent, vanished or obsolete counts as missing; present but unfinished or empty counts
        // as unfinished. Catalogue entries with no source text are not checked.
        if (entry == catalogue.constEnd() || entry->type == QLatin1String("vanished")
            || entry->type == QLatin1String("obsolete"))
            problems << QStringLiteral("missing ") + describe(key);
        else if (entry->type == QLatin1String("unfinished") || entry->translation.isEmpty())
            problems << QStringLiteral("unfinished ") + describe(key);
    }
    QVERIFY2(problems.isEmpty(),
             qPrintable(QStringLiteral("run the update_translations target and translate:\n")
                        + problems.join(QLatin1Char('\n'))));
}

void TestCatalogues::translationsKeepTheirForm_data()
{
    languages();
}

void TestCatalogues::translationsKeepTheirForm()
{
    QFETCH(QString, language);
    const QMap<TextKey, Entry> catalogue = readCatalogue(catalogueFile(language));
    QStringList problems;
    for (const TextKey &key : std::as_const(m_sourceTexts)) {
        const Entry entry = catalogue.value(key);
        // Entries with a type set are left to everySourceTextIsTranslated.
        if (!entry.type.isEmpty())
            continue;
        const QString &source = key.second;
        const QString &translation = entry.translation;
        if (placeholders(translation) != placeholders(source))
            problems << QStringLiteral("placeholders of ") + describe(key);
        if (acceleratorCount(translation) != acceleratorCount(source))
            problems << QStringLiteral("accelerator of ") + describe(key);
        // Only the number of line breaks must match, so a translation may move a break but not add
        // or drop one.
        if (translation.count(QLatin1Char('\n')) != source.count(QLatin1Char('\n')))
            problems << QStringLiteral("line breaks of ") + describe(key);
        if (edge(translation, true) != edge(source, true) || edge(translation, false) != edge(source, false))
            problems << QStringLiteral("blanks or line ends at the edges of ") + describe(key);
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TestCatalogues::translatedTextsAreLiterals()
{
    // lupdate sees only texts written at the call; a text passed through a
    // variable would ship untranslated without any test noticing.
    static const QRegularExpression hidden(
        QStringLiteral("(\\btr\\(\\s*(?![\\s\")])|\\btranslate\\(\\s*\"[^\"]*\"\\s*,\\s*(?![\\s\"]))"));
    QStringList problems;
    for (const QString &dir : QStringLiteral(ZERN_TRANSLATED_SOURCE_DIRS).split(QLatin1Char(','))) {
        QDirIterator files(QStringLiteral(ZERN_SOURCE_DIR "/") + dir, {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            // Reported as the path under the source root and the line, counted as the newlines
            // before the match plus one.
            for (const QRegularExpressionMatch &match : hidden.globalMatch(text))
                problems << QStringLiteral("%1:%2")
                                .arg(QDir(QStringLiteral(ZERN_SOURCE_DIR)).relativeFilePath(file.fileName()))
                                .arg(text.left(match.capturedStart()).count(QLatin1Char('\n')) + 1);
        }
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestCatalogues)
#include "tst_catalogues.moc"
