/*
 * Builds the configuration records from their texts, keeping the texts as given and turning each
 * flag text into a boolean. A component owns its sub-components and deletes them along with
 * itself.
 */
#include "engine/productrecords.h"

namespace {

bool isOn(const QString &flag)
{
    // " 1", "01" and "true" all count as off.
    return flag == QLatin1String("1");
}

} // namespace

Component::Component(Product *owner, const QString &name, const QString &defaultOnText,
                     const QString &mandatoryText, const QMap<QString, QString> &keys)
    : name(name)
    , owner(owner)
    , keys(keys)
    , defaultOn(isOn(defaultOnText))
    , mandatory(isOn(mandatoryText))
{
}

Component::~Component()
{
    // Each sub-component is deleted with its parent, so it may sit in only one parent's list.
    qDeleteAll(subComponents);
}

Language::Language(const QString &name, const QString &defaultOnText, const QString &code)
    : name(name)
    , code(code)
    , defaultOn(isOn(defaultOnText))
{
}

Shortcut::Shortcut(const QString &name, const QString &defaultOnText)
    : defaultOn(isOn(defaultOnText))
    , name(name)
{
}

Extension::Extension(const QString &extension, const QString &executable, const QString &iconIndex,
                     const QString &type, const QString &typeName, const QString &defaultOnText)
    : defaultOn(isOn(defaultOnText))
    , extension(extension)
    , executable(executable)
    , iconIndex(iconIndex)
    , type(type)
    , typeName(typeName)
{
}
