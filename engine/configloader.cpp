#include "engine/configloader.h"

#include "boxes/messagebox.h"
#include "engine/product.h"
#include "engine/productrecords.h"
#include "engine/zri.h"
#include "foundation/commonconstants.h"
#include "foundation/installerglobals.h"
#include "foundation/winhelpers.h"
#include "images/installercolours.h"
#include "inifile/cconfigfile.h"
#include "platform/filereading.h"
#include "platform/trust.h"
#include "widgets/skinglobals.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cerrno>

namespace {

const double supportedVersion = 0.14;
const int productCount = 31;
const int componentCount = 21;

QString versionText(double version)
{
    return QString::number(version, 'g', 6);
}

// A value of the current section, its ZRI expressions expanded without a
// product (ZRIVAR stays); empty after a failed expression.
QString setting(const CConfigFile &config, const QString &key, const QString &defaultValue = QString())
{
    return expandConfigValue(config.readEntry(key, defaultValue));
}

// A command of the current section as written: the run splits it into
// program and arguments before it expands each part, so no expanded value
// can add an argument or change what runs. Empty when its expansion without
// a product fails or leaves nothing (a registry value that is not there):
// the run then has no step for it, which media use for commands that only
// make sense where something is installed.
QString commandSetting(const CConfigFile &config, const QString &key)
{
    const QString command = config.readEntry(key, QString());
    return expandConfigValue(command).isEmpty() ? QString() : command;
}

// The start-menu folder of the current section, expanded. One whose
// expansion fails is a fault of the configuration, named in a box: it
// reads as empty, and the links would otherwise land in the start menu
// itself, which the product's uninstaller removes as its folder.
QString startMenuFolderSetting(const CConfigFile &config, const Product *product)
{
    const QString written = config.readEntry(QStringLiteral("startmenufolder"), QStringLiteral("ZERN Torvanic"));
    QString folder = written;
    if (expandInPlace(folder, nullptr))
        return folder;
    criticalBox(QCoreApplication::translate("ZERNInstallerDialog",
                                            "The start menu folder of %1 in the configuration cannot be "
                                            "expanded:\n%2\n")
                    .arg(product->plainName, written),
                0, QStringLiteral("Ok"));
    return QString();
}

QString field(const QStringList &fields, int index)
{
    return fields.value(index);
}

} // namespace

QString ConfigLoader::mediumConfigPath()
{
    return mediaRoot + QStringLiteral("install/zerninstaller.ini");
}

bool ConfigLoader::load(QList<Product *> &products)
{
    QString path = mediumConfigPath();
    const QString fallback = QStringLiteral("../zerninstaller.ini");
    // A run with administrator rights takes no commands from a folder that
    // another user can change: such a fallback counts as absent.
    if (!QFileInfo::exists(path) && platform::whyThisRunMayNotTrust(fallback).isEmpty())
        path = fallback;
    CConfigFile config(path);
    int error = 0;
    if (!config.read(error)) {
        // A file that is there but no configuration (a pipe, a device, one
        // far too large) is named with the reason.
        const QString text = error == ENOENT
            ? QCoreApplication::translate("ZERNInstallerDialog", "Can't find '%1'!\n\nExit ...\n")
                  .arg(mediumConfigPath())
            : QCoreApplication::translate("ZERNInstallerDialog", "Can't read '%1'!\n\n%2\n\nExit ...\n")
                  .arg(path, platform::readFailureText(error, platform::configurationReadLimit));
        criticalBox(text, 0, QStringLiteral("Ok"));
        return false;
    }

    config.setSection(QStringLiteral("header"));
    const double version = config.readDoubleEntry(QStringLiteral("version"), 0);
    if (version != supportedVersion) {
        criticalBox(QCoreApplication::translate("ZERNInstallerDialog",
                                                "The configuration file\n'%1' (v%2)\nis not compatible with this "
                                                "version (v%3)\nof the ZERN Installer!\n\nExit ...\n")
                        .arg(path, versionText(version), versionText(supportedVersion)),
                    0, QStringLiteral("Ok"));
        return false;
    }
    const QString include = config.readEntry(QStringLiteral("include"), QString());
    if (!include.isEmpty()
        && !loadDefinitionsFile(QFileInfo(path).absolutePath() + QStringLiteral("/") + include))
        return false;
    skinType = config.readNumEntry(QStringLiteral("skintype"), -1);

    const qsizetype first = products.size();
    readProducts(config, products);
    chooseSkin();

    config.setSection(QStringLiteral("productdefaults"));
    globalInstallDir = config.readEntry(QStringLiteral("globalinstalldir.") + platformName(), QStringLiteral("/"));
    expandValue(globalInstallDir, nullptr);

    for (qsizetype i = first; i < products.size(); ++i)
        readProduct(config, products.at(i), version);
    return true;
}

void ConfigLoader::readProducts(CConfigFile &config, QList<Product *> &products)
{
    config.setSection(QStringLiteral("products"));
    for (int n = 1; n <= productCount; ++n) {
        const QString key = QStringLiteral("p%1").arg(n);
        QString name = config.readEntry(key, QString());
        if (name.isEmpty())
            continue;
        // The name keeps what the expansion made of it, even after a failure.
        expandValue(name, nullptr);
        if (!config.hasSection(key + QStringLiteral(".") + osFamily))
            continue;
        products.append(new Product(key, name));
        if (skinType != -1)
            continue;
        if (name.contains(QLatin1String(" R18"), Qt::CaseInsensitive))
            skinType = 1;
        else if (name.contains(QLatin1String(" R17"), Qt::CaseInsensitive))
            skinType = 2;
        else if (name.contains(QLatin1String(" R19"), Qt::CaseInsensitive))
            skinType = 3;
    }
}

void ConfigLoader::chooseSkin()
{
    if (skinType == -1)
        skinType = 0;
    if (skinType == 0) {
        skinColorA = Qt::white;
        skinColorB = installerBlue;
        m_dialogWidth = 763;
    } else {
        skinColorA = installerDark;
        skinColorB = Qt::white;
        m_dialogWidth = 1036;
    }
}

void ConfigLoader::readProduct(CConfigFile &config, Product *product, double version)
{
    product->configVersion = version;
    config.setSection(product->key + QStringLiteral(".") + osFamily);

    product->installdir = setting(config, QStringLiteral("installdir"));
    product->appendinstalldir = setting(config, QStringLiteral("appendinstalldir"));
    product->productdir = setting(config, QStringLiteral("productdir"));
    product->defaultdir1 = setting(config, QStringLiteral("defaultdir1"));
    product->defaultdir2 = setting(config, QStringLiteral("defaultdir2"));
    product->ignoreplatformcheck = setting(config, QStringLiteral("ignoreplatformcheck"), QStringLiteral("1"));
    product->ignorelanguagecheck = setting(config, QStringLiteral("ignorelanguagecheck"), QStringLiteral("0"));

    product->platforms = setting(config, QStringLiteral("platforms"));
    QString platform = platformName();
    if (skinType != 0) {
        if (product->platforms.contains(QLatin1Char(',')))
            warningBox(QStringLiteral("It is not allowed to have more than\none platform for ZFM installations!"), 0,
                       QStringLiteral("Ok"));
        platform = product->platforms.section(QLatin1Char(','), 0, 0);
    }

    const QString on = QStringLiteral("1");
    const QString off = QStringLiteral("0");
    product->show_platforms = setting(config, QStringLiteral("show_platforms"), on);
    product->show_languages = setting(config, QStringLiteral("show_languages"), on);
    product->show_components = setting(config, QStringLiteral("show_components"), on);
    product->show_progresslog = setting(config, QStringLiteral("show_progresslog"), on);
    product->show_overwritedirmsg = setting(config, QStringLiteral("show_overwritedirmsg"), on);
    product->mustbeadmin = setting(config, QStringLiteral("mustbeadmin"), off);
    product->installdirmustexist = setting(config, QStringLiteral("installdirmustexist"), off);
    product->usepreviousinstalldir = setting(config, QStringLiteral("usepreviousinstalldir"), off);
    product->needsmediachange = setting(config, QStringLiteral("needsmediachange"), off);
    product->productuserselection = setting(config, QStringLiteral("productuserselection"), off);
    product->checkforfileonmedia = setting(config, QStringLiteral("checkforfileonmedia"));
    product->checkforfileininstalldir = setting(config, QStringLiteral("checkforfileininstalldir.") + platform);
    product->setPerformSpecialCheck(setting(config, QStringLiteral("performspecialcheck")));
    product->startmenufolder = startMenuFolderSetting(config, product);
    product->uninstallinfoinregistry = setting(config, QStringLiteral("uninstallinfoinregistry"));
    product->externalapp_pre = commandSetting(config, QStringLiteral("externalapp.pre.") + platform);
    product->externalapp_post = commandSetting(config, QStringLiteral("externalapp.post.") + platform);
    product->postinstallmsg = setting(config, QStringLiteral("postinstallmsg.") + uiLanguage);
    product->uninstaller_ext = setting(config, QStringLiteral("uninstaller_ext"));
    product->nofileinusecheck = setting(config, QStringLiteral("nofileinusecheck"), on);

    readRecords(config, product);
    readComponents(config, product);
}

void ConfigLoader::readRecords(CConfigFile &config, Product *product)
{
    // Each list runs from number 1 up to the first empty value.
    const auto readList = [&config](const QString &base, const auto &append) {
        for (int n = 1;; ++n) {
            const QString value = setting(config, base + QString::number(n));
            if (value.isEmpty())
                return;
            append(value.split(QLatin1Char(',')));
        }
    };
    readList(QStringLiteral("language"), [product](const QStringList &fields) {
        product->languages.append(new Language(field(fields, 0), field(fields, 1), field(fields, 2)));
    });
    readList(QStringLiteral("shortcut"), [product](const QStringList &fields) {
        product->shortcuts.append(new Shortcut(field(fields, 0), field(fields, 1)));
    });
    readList(QStringLiteral("extension"), [product](const QStringList &fields) {
        product->extensions.append(new Extension(field(fields, 0), field(fields, 1), field(fields, 2),
                                                 field(fields, 3), field(fields, 4), field(fields, 5)));
    });
}

void ConfigLoader::readComponents(CConfigFile &config, Product *product)
{
    const auto ownEntries = [&config](const QString &key) {
        return config.readEntries(QStringLiteral("^") + key + QStringLiteral("\\.\\D"), false);
    };
    for (int n = 1; n <= componentCount; ++n) {
        const QString key = QStringLiteral("component%1").arg(n);
        const QString value = setting(config, key);
        if (value.isEmpty())
            continue;
        const QStringList fields = value.split(QLatin1Char(','));
        auto *component = new Component(product, field(fields, 0), field(fields, 1), field(fields, 2), ownEntries(key));
        product->components.prepend(component);
        for (int m = 1; m <= componentCount; ++m) {
            // The dot between the two numbers stays a pattern's "any character".
            const QString subKey = QStringLiteral("%1.%2").arg(key).arg(m);
            const QString subValue = setting(config, subKey);
            if (subValue.isEmpty())
                continue;
            const QStringList subFields = subValue.split(QLatin1Char(','));
            component->subComponents.prepend(new Component(product, field(subFields, 0), field(subFields, 1),
                                                           field(subFields, 2), ownEntries(subKey)));
        }
    }
}
