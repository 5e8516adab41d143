#pragma once

#include "engine/product.h"
#include "tests/support/logcapture.h"
#include "tests/support/productpages.h"
#include "tests/support/scriptedboxes.h"
#include "tests/support/systemroot.h"
#include "tests/support/testmedium.h"

#include <QLineEdit>
#include <QString>
#include <QTemporaryDir>

// A product of one test with what its installation steps work with, all of
// the test's own and gone with the object: a system root for the stand-in, a
// medium that mediaRoot names (the product's folder on it is "tool"), the
// installation directory field naming target(), which does not exist yet,
// the check lists of the product's pages, the run's log captured and the
// boxes answered from a script (a box without a queued answer fails the
// test). Like a plain product it asks before installing over a folder; it
// skips the check for files in use.
class ProductFixture
{
public:
    explicit ProductFixture(const QString &name = QStringLiteral("Tool"));

    // A path in the fixture's own folder.
    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    // The installation directory the field names at first.
    QString target() const { return path(QStringLiteral("target")); }
    // Makes the target and gives the product its install record with the
    // header, as a run does before its steps; false when that fails.
    bool startRecord();
    // The install record in the target, as text.
    QString record() const;

    TestSystemRoot system;
    TestMedium medium;
    LogCapture log;
    ScriptedBoxes boxes;
    QLineEdit installDirEdit;
    Product product;
    ProductPages pages;

private:
    QTemporaryDir m_dir;
};
