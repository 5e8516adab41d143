#include "platform/folderhandle.h"
#include "platform/savedfile.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <dlfcn.h>
#include <functional>
#include <stdio.h>
#include <utility>

namespace {

// Run once just before the next rename by descriptors, as if another
// program acted between the look at a name and its rename.
std::function<void()> beforeNextRename;

} // namespace

// Every rename by descriptors in this program goes through here first.
extern "C" int renameat(int fromFolder, const char *from, int toFolder, const char *to) noexcept
{
    if (beforeNextRename)
        std::exchange(beforeNextRename, {})();
    using Rename = int (*)(int, const char *, int, const char *);
    static const auto rename = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "renameat"));
    return rename(fromFolder, from, toFolder, to);
}

// The move of a saved file to its place, judged by what stands at its name.
class TestSavedFile : public QObject
{
    Q_OBJECT

private slots:
    void movesOnlyAFileToTake_data();
    void movesOnlyAFileToTake();
};

void TestSavedFile::movesOnlyAFileToTake_data()
{
    // "record" is saved and held; then a forged record, which others may
    // write, takes its name: before the look at it, or between the look at
    // the saved file and its rename.
    QTest::addColumn<bool>("forged");
    QTest::addColumn<bool>("betweenLookAndRename");
    QTest::addColumn<platform::SavedFileMove>("outcome");

    QTest::newRow("the saved file") << false << false << platform::SavedFileMove::Moved;
    QTest::newRow("forged before the look") << true << false << platform::SavedFileMove::Replaced;
    QTest::newRow("forged between the look and the rename") << true << true << platform::SavedFileMove::Replaced;
}

void TestSavedFile::movesOnlyAFileToTake()
{
    QFETCH(bool, forged);
    QFETCH(bool, betweenLookAndRename);
    QFETCH(platform::SavedFileMove, outcome);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = dir.path();
    const QString record = root + "/record";
    const QString place = root + "/uninstall/record";
    QVERIFY(QDir().mkpath(root + "/uninstall"));
    writeFile(record, "saved\n");
    int error = 0;
    const platform::FolderHandle folder = platform::FolderHandle::open(root, error);
    QVERIFY(folder.isOpen());
    platform::SavedFile saved;
    QVERIFY(saved.hold(folder, "record", error));
    const QString forgery = root + "/forgery";
    writeFile(forgery, "forged\n");
    QVERIFY(QFile::setPermissions(forgery, QFile::permissions(forgery) | QFileDevice::WriteOther));
    const auto forge = [&] {
        QVERIFY(::rename(QFile::encodeName(forgery).constData(), QFile::encodeName(record).constData()) == 0);
    };
    if (forged && !betweenLookAndRename)
        forge();
    if (forged && betweenLookAndRename)
        beforeNextRename = forge;

    const platform::SavedFileMove moved = saved.moveInside(folder, root, record, place, 1 << 20, error);
    beforeNextRename = {};

    QCOMPARE(moved, outcome);
    if (outcome == platform::SavedFileMove::Moved) {
        QCOMPARE(readFile(place), QByteArray("saved\n"));
        QVERIFY(!QFile::exists(record));
    } else {
        // What was not taken stands at one of the names, for the caller to
        // replace: the saved bytes are nowhere taken for it.
        QCOMPARE(readFile(betweenLookAndRename ? place : record), QByteArray("forged\n"));
    }
}

QTEST_GUILESS_MAIN(TestSavedFile)
#include "tst_savedfile.moc"
