/*
 * Builds a product tied to the fixture's medium, installation directory field and pages, and can
 * start the product's install record in the target as a run does before its steps.
 */
#include "tests/support/productfixture.h"

#include "engine/installfile.h"
#include "foundation/installerglobals.h"
#include "tests/support/testfiles.h"

#include <QDir>

// The header's declaration order matters here: product is built before pages, which stores its
// lists in it, and the system root, medium, log and boxes exist before either.
ProductFixture::ProductFixture(const QString &name)
    : product(QStringLiteral("p1"), name)
    , pages(product)
{
    mediaRoot = medium.root();
    product.productdir = QStringLiteral("tool");
    product.show_overwritedirmsg = QStringLiteral("1");
    product.nofileinusecheck = QStringLiteral("1");
    // The field holds target() before the product gets it, so the product never sees an empty
    // installation directory.
    installDirEdit.setText(target());
    product.setInstallDirEdit(&installDirEdit);
}

bool ProductFixture::startRecord()
{
    // HeldFolder::take is asked with Missing::Refused, so the target must exist before it is
    // taken.
    if (!QDir().mkpath(target()))
        return false;
    // Held as the preparation holds it.
    QString reason;
    product.installFolder = platform::HeldFolder::take(target(), platform::HeldFolder::Missing::Refused, reason);
    product.installFile = new InstallFile(product.installFolder, QStringLiteral("product.zri"));
    return product.installFile->createHeader(1.0, 1);
}

QString ProductFixture::record() const
{
    return QString::fromLatin1(readFile(target() + QStringLiteral("/product.zri")));
}
