// The component sizes of the components page and the file list of a run:
// which archives the chosen components, languages and platforms need.

#include "engine/product.h"
#include "engine/productrecords.h"

#include "engine/installlog.h"
#include "extraction/cunzipper.h"
#include "foundation/appsupport.h"
#include "foundation/installerglobals.h"
#include "foundation/logfile.h"
#include "inifile/wildcard.h"
#include "widgets/iqchecklistitem.h"
#include "widgets/iqlistview.h"
#include "widgets/iqprogressbar.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace {

// The item of the list whose column-0 text is exactly `name`, anywhere in
// the tree.
QTreeWidgetItem *itemNamed(const IQListView *view, const QString &name)
{
    // A null view, such as a list the page does not have, gives no item, so callers need no null
    // check of their own.
    if (!view)
        return nullptr;
    // When several branches hold the same name, the first item that findItems returns is used.
    const QList<QTreeWidgetItem *> found
        = view->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive | Qt::MatchRecursive, 0);
    return found.isEmpty() ? nullptr : found.first();
}

// The size field (the first) of a packages value; a field that is no number
// counts as 0.
double packagesSize(const QString &value)
{
    // A value such as "12.5,a.zip,b.zip" gives 12.5. Empty fields are dropped first, so ",12"
    // gives 12, and an empty value gives 0.
    const QStringList fields = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
    return fields.isEmpty() ? 0.0 : fields.first().toDouble();
}

} // namespace

// A null view counts as nothing checked, here and in checkedValues.
QStringList Product::checkedTexts(const IQListView *view)
{
    return view ? view->checkedItems() : QStringList();
}

QStringList Product::checkedValues(const IQListView *view)
{
    return view ? view->checkedValues() : QStringList();
}

QString Product::nativeConfigPath(QString path)
{
    // Backslashes become slashes first, so a mixed path such as "a\b/c" comes out with only the
    // platform's separator.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::toNativeSeparators(path);
}

QMap<QString, QString> Component::entriesMatching(const QString &pattern) const
{
    const QRegularExpression expression = wildcardExpression(pattern, true);
    QMap<QString, QString> matching;
    // Every key is tested, and the returned map keeps each value as well, since the value holds
    // the size and the archive names.
    for (auto entry = keys.cbegin(); entry != keys.cend(); ++entry) {
        if (expression.match(entry.key()).hasMatch())
            matching.insert(entry.key(), entry.value());
    }
    return matching;
}

double Component::size(bool updateColumn) const
{
    // The checked platforms and languages are read again on every call, so the result follows the
    // page's current marks.
    const QStringList languageNames = Product::checkedTexts(owner->languageView);
    const QStringList platformNames = Product::checkedTexts(owner->platformView);
    double total = 0;

    // A component with sub-components counts none of its own packages entries. Its size is only
    // the sum of its checked sub-components.
    if (!subComponents.isEmpty()) {
        for (const Component *sub : subComponents) {
            // Each sub-component is sized before its check mark is tested. With updateColumn, a
            // leaf sub-component's row is therefore written whether it is checked or not.
            const double subSize = sub->size(updateColumn);
            const IQCheckListItem *item = IQCheckListItem::fromItem(itemNamed(owner->componentView, sub->name));
            if (item && item->isOn())
                total += subSize;
        }
        return total;
    }

    const auto addMatching = [this, &total](const QString &pattern) { total += packagesSizeMatching(pattern); };
    // Each checked language's code is looked up once and reused in both loops below.
    QStringList codes;
    for (const QString &language : languageNames)
        codes.append(owner->languageCode(language));
    // Four kinds of pattern are summed. For platform P and code de they are "*.packages",
    // "*.packages.de", "*.packages.P.de" and "*.packages.P". Keys are matched whole, so
    // "a.packages.P.de" falls only under the third.
    addMatching(QStringLiteral("*.packages"));
    for (const QString &code : codes)
        addMatching(QStringLiteral("*.packages.") + code);
    for (const QString &platform : platformNames) {
        for (const QString &code : codes)
            addMatching(QStringLiteral("*.packages.") + platform + QLatin1Char('.') + code);
    }
    for (const QString &platform : platformNames)
        addMatching(QStringLiteral("*.packages.") + platform);

    // Only a component without sub-components reaches this point; a parent's own row is written by
    // slotRecalcComponentSizes. A size of 12.6 shows as "  13".
    if (updateColumn) {
        if (QTreeWidgetItem *item = itemNamed(owner->componentView, name))
            item->setText(1, QString::asprintf("%4.0f", total));
    }
    return total;
}

double Component::packagesSizeMatching(const QString &pattern) const
{
    // Assigning or changing keys detaches it from the saved copy. Every cached sum is then dropped
    // and the current keys are saved as a cheap shared copy.
    if (!keys.isSharedWith(m_summedKeys)) {
        m_packagesSizes.clear();
        m_summedKeys = keys;
    }
    auto known = m_packagesSizes.constFind(pattern);
    // A pattern not yet summed is worked out once: matching values "10,a.zip" and "2.5,b.zip"
    // store 12.5.
    if (known == m_packagesSizes.cend()) {
        double sum = 0;
        for (const QString &value : entriesMatching(pattern))
            sum += packagesSize(value);
        known = m_packagesSizes.insert(pattern, sum);
    }
    return *known;
}

QString Component::sizeText(bool updateColumn, int decimals) const
{
    // With decimals 1 and a size of 3.5, the format is "%5.1f" and gives "  3.5".
    return QString::asprintf("%*.*f", decimals + 4, decimals, size(updateColumn));
}

double Product::requiredSize() const
{
    double total = 0;
    // Every top-level component counts, checked or not; only sub-components are filtered by their
    // marks inside size(). Passing false leaves the Size column as it is.
    for (const Component *component : components)
        total += component->size(false);
    return total;
}

void Product::slotRecalcComponentSizes(QTreeWidgetItem *item)
{
    // All top-level rows are written here, parents included; leaf sub-component rows are written
    // by size() itself.
    for (const Component *component : components) {
        const QString text = component->sizeText(true, 0);
        if (QTreeWidgetItem *row = itemNamed(componentView, component->name))
            row->setText(1, text);
    }
    // Only a clicked item whose text contains "Plenk Archive", in any case, affects the extra
    // widget, which is shown exactly while that item is checked. A null item only refreshes the
    // sizes.
    if (!item || !item->text(0).contains(QLatin1String("Plenk Archive"), Qt::CaseInsensitive))
        return;
    const IQCheckListItem *checkItem = IQCheckListItem::fromItem(item);
    if (qlnWidget && checkItem)
        qlnWidget->setVisible(checkItem->isOn());
}

bool Product::addArchives(const Component *component, const QString &pattern)
{
    bool result = true;
    const QMap<QString, QString> matching = component->entriesMatching(pattern);
    for (const QString &value : matching) {
        // The first field is the size and the rest are archive names, so "12,a.zip,b.zip" gives
        // a.zip and b.zip.
        const QStringList names = value.split(QLatin1Char(','), Qt::SkipEmptyParts).mid(1);
        for (const QString &name : names) {
            // An archive already taken, by an earlier pattern or component, is skipped, so it is
            // counted and logged only once.
            if (archives.contains(name))
                continue;
            // The name is recorded before the existence test, so a missing archive that is named
            // again is not reported a second time.
            archives.append(name);
            writeLog(QStringLiteral("   ") + logSafe(name) + QStringLiteral(" "));
            const QString path = archivePath(name);
            if (!QFileInfo::exists(path)) {
                writeLog(tr("does not exist!") + QStringLiteral("\n"));
                // A missing archive fails the list, but the remaining names are still scanned. An
                // archive that is not a zip is only logged and does not fail the list.
                result = false;
                continue;
            }
            CUnzipper unzipper;
            if (!unzipper.openArchive(path)) {
                writeLog(QStringLiteral("   Not a valid zip file!\n"));
                continue;
            }
            int entries = 0;
            ZipEntryInfo info;
            // Every entry, folder or file, adds to fileCount, even one whose info cannot be read.
            // Only readable entries reach unpackedSize, and their time in seconds is passed only
            // when it is valid. An archive with no entries logs "ok (0)".
            for (bool more = unzipper.firstEntry(); more; more = unzipper.nextEntry()) {
                if (unzipper.currentEntryInfo(info)) {
                    const QDateTime time = CUnzipper::entryTime(info);
                    unpackedSize.add(info.name, info.isFolder, info.uncompressedSize,
                                     time.isValid() ? std::optional(time.toSecsSinceEpoch()) : std::nullopt);
                }
                ++entries;
            }
            fileCount += entries;
            writeLog(QStringLiteral("ok (%1)\n").arg(entries));
            // Only counted: the copy step opens the archive again.
            static_cast<void>(unzipper.closeArchive());
        }
    }
    return result;
}

QString Product::archivePath(const QString &archive) const
{
    // No separator is added after mediaRoot, so mediaRoot has to end in one for the path to lead
    // into its products folder.
    return nativeConfigPath(mediaRoot + QStringLiteral("products/") + productdir + QLatin1Char('/') + archive);
}

bool Product::prepareFileList()
{
    processPendingEvents(1000);
    if (progressBar) {
        progressBar->startAnimation();
        progressBar->reset();
    }
    // The counters and the archive list start empty on each call, so a second run does not add to
    // the first.
    fileCount = 0;
    unpackedSize.clear();
    archives.clear();
    logStepBegin(tr("Prepare file list"));
    bool result = true;

    const QStringList platformNames = checkedTexts(platformView);
    const QStringList languageNames = checkedTexts(languageView);
    const QStringList componentNames = checkedTexts(componentView);
    // For each checked component the patterns come in a fixed order: the general one, each
    // language, then each platform alone and with each language. A cancel stops at the next test,
    // but the step is still closed.
    for (const QString &componentName : componentNames) {
        if (cancelled)
            break;
        const Component *component = findComponent(componentName);
        // A checked name with no component is logged and reported, the list fails, and the other
        // components are still handled.
        if (!component) {
            writeLog(QStringLiteral("\n ") + tr("Selected component") + QStringLiteral(": ") + logSafe(componentName)
                     + QStringLiteral("\n"));
            reportInstallError(tr("  '%1'\ndoes not exist! (selected Component)\n").arg(logSafe(componentName)));
            result = false;
            continue;
        }
        if (!addArchives(component, QStringLiteral("*.packages")))
            result = false;
        for (const QString &language : languageNames) {
            if (cancelled)
                break;
            if (!addArchives(component, QStringLiteral("*.packages.") + languageCode(language)))
                result = false;
        }
        for (const QString &platform : platformNames) {
            if (cancelled)
                break;
            if (!addArchives(component, QStringLiteral("*.packages.") + platform))
                result = false;
            for (const QString &language : languageNames) {
                if (cancelled)
                    break;
                const QString pattern
                    = QStringLiteral("*.packages.") + platform + QLatin1Char('.') + languageCode(language);
                if (!addArchives(component, pattern))
                    result = false;
            }
        }
    }
    writeLog(tr("files") + QStringLiteral(": ") + QStringLiteral(" %1").arg(fileCount) + QStringLiteral("\n"));
    if (progressBar) {
        progressBar->stopAnimation();
        // The bar ends with a range from 0 to the number of entries counted.
        progressBar->setRange(0, fileCount);
    }
    logStepEnd(result);
    return result;
}
