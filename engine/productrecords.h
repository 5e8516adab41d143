#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

class Product;

// The records a product's configuration describes. Each constructor takes the
// texts of one configuration value; a flag is on only when its text is
// exactly "1".

// A component of a product: its own configuration entries (archives,
// shortcuts) as written, and its sub-components, highest number first.
class Component
{
public:
    Component(Product *owner, const QString &name, const QString &defaultOnText,
              const QString &mandatoryText, const QMap<QString, QString> &keys);
    ~Component();
    Component(const Component &) = delete;
    Component &operator=(const Component &) = delete;

    // The keys that match the wildcard pattern as a whole (case-sensitive),
    // with their values, in key order.
    QMap<QString, QString> entriesMatching(const QString &pattern) const;
    // The size in megabytes of what the owner's checked platforms and
    // languages need of this component (with sub-components: the sum of the
    // checked ones); with `updateColumn` the component list's Size column
    // shows it.
    double size(bool updateColumn) const;
    // size() formatted with `decimals` decimals in at least decimals + 4
    // characters ("%4.0f" for 0).
    QString sizeText(bool updateColumn, int decimals) const;

    QList<Component *> subComponents;  // owned
    QString name;
    Product *owner;
    QMap<QString, QString> keys;
    bool defaultOn;
    bool mandatory;

private:
    // The sum of the size fields of the keys that match a packages pattern.
    // The sizes are recomputed on every click in the page's lists, so each
    // pattern's sum is worked out once while the keys stay as they are.
    double packagesSizeMatching(const QString &pattern) const;

    mutable QHash<QString, double> m_packagesSizes;
    // The keys the sums were worked out from. As long as `keys` shares its
    // data with them it is unchanged: a change detaches it.
    mutable QMap<QString, QString> m_summedKeys;
};

class Language
{
public:
    Language(const QString &name, const QString &defaultOnText, const QString &code);

    QString name;
    QString code;  // as "de"
    bool defaultOn;
};

// A place where shortcuts can be made: "Desktop", "Start menu" or
// "Binary folder".
class Shortcut
{
public:
    Shortcut(const QString &name, const QString &defaultOnText);

    bool defaultOn;
    QString name;
};

// A file-name extension the product can register.
class Extension
{
public:
    Extension(const QString &extension, const QString &executable, const QString &iconIndex,
              const QString &type, const QString &typeName, const QString &defaultOnText);

    bool defaultOn;
    QString extension;
    QString executable;  // relative to the installation directory
    QString iconIndex;
    QString type;
    QString typeName;
};
