/*
 * Test helpers. One writes executable shell check commands into a medium's install/win32 folder,
 * and one builds a file tree below a root from short entry strings, one entry each for a folder, a
 * file or a link.
 */
#include "tests/support/addintrees.h"

#include "tests/support/testfiles.h"
#include "tests/support/testmedium.h"

#include <QDir>
#include <QFile>
#include <QTest>

void writeCheckCommand(const TestMedium &medium, const QString &name, const QString &body)
{
    // No separator is added, so root() must end with one.
    const QString path = medium.root() + QStringLiteral("install/win32/") + name;
    writeFile(path, QStringLiteral("#!/bin/sh\n").toLatin1() + body.toLocal8Bit());
    // Execute permission is added for owner, group and others.
    QVERIFY(QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeGroup
                                            | QFile::ExeOther));
}

QString levelsFileCheckBody()
{
    // The script sources "levels", and the variable for the option becomes the exit code: with
    // "ga=18", "-ga" exits 18, and an unknown option exits 0.
    return QStringLiteral("echo \"check $3 on [$2]\"\n"
                          "ga=0; spk=0; hfx=0\n"
                          "[ -f \"$2/levels\" ] && . \"$2/levels\"\n"
                          "case \"$3\" in\n"
                          "  -ga) exit $ga ;;\n"
                          "  -spk) exit $spk ;;\n"
                          "  -hfx) exit $hfx ;;\n"
                          "esac\n"
                          "exit 0\n");
}

void layOutTree(const QString &root, const QStringList &entries)
{
    for (const QString &entry : entries) {
        // "->" is checked before "=", so "a->b=c" becomes a link; a marker at position 0 falls
        // through to a folder.
        const qsizetype link = entry.indexOf(QStringLiteral("->"));
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        if (link > 0) {
            const QString path = root + QStringLiteral("/") + entry.left(link);
            QDir().mkpath(QFileInfo(path).path());
            // The target is prefixed with root, so the link stores an absolute path.
            QVERIFY2(QFile::link(root + QStringLiteral("/") + entry.mid(link + 2), path), qPrintable(entry));
        } else if (equals > 0) {
            QString text = entry.mid(equals + 1);
            // For example, "a=x|y" writes "x\ny" to the file a.
            text.replace(QLatin1Char('|'), QLatin1Char('\n'));
            writeFile(root + QStringLiteral("/") + entry.left(equals), text.toLatin1());
        } else {
            QVERIFY2(QDir().mkpath(root + QStringLiteral("/") + entry), qPrintable(entry));
        }
    }
}
