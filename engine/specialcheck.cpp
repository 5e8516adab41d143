/*
 * Turns a product's comma-separated "performspecialcheck" value into a SpecialCheck. The first
 * field picks the kind from a fixed table of texts, and the next six fields are kept as texts in
 * their order. The level getters turn those texts into numbers and supply defaults for an empty
 * highest service pack (99) and an empty hotfix ("0"). The kind tests sort the kinds into the
 * groups that callers branch on.
 */
#include "engine/specialcheck.h"

#include "engine/addin.h"

#include <QStringList>

namespace {

ProductKind kindNamed(const QString &text)
{
    static const struct
    {
        const char *text;
        ProductKind kind;
    } kinds[] = {
        {"merix_addin_lite", ProductKind::MerixAddInLite},
        {"merix_addin_independent", ProductKind::MerixAddInIndependent},
        {"merix_standalone", ProductKind::MerixStandalone},
        {"zfm_hotfix", ProductKind::ZfmHotfix},
        {"zfm_docu", ProductKind::ZfmDocu},
        {"qln", ProductKind::Qln},
        {"skiv", ProductKind::Skiv},
    };
    for (const auto &entry : kinds) {
        // The match is exact and case-sensitive, so "QLN" or " qln" names no kind and gives None.
        if (text == QLatin1String(entry.text))
            return entry.kind;
    }
    return ProductKind::None;
}

} // namespace

SpecialCheck SpecialCheck::parse(const QString &value)
{
    // Splitting keeps empty fields, so "qln,,3" leaves commandFile empty and sets release to "3".
    // Past the last field, value() gives an empty text, so "skiv" alone gives kind Skiv with every
    // other field empty.
    const QStringList fields = value.split(QLatin1Char(','));
    SpecialCheck check;
    check.kind = kindNamed(fields.value(0));
    check.commandFile = fields.value(1);
    check.release = fields.value(2);
    check.servicePack = fields.value(3);
    check.highestServicePack = fields.value(4);
    check.hotfix = fields.value(5);
    check.merixHotfix = fields.value(6);
    return check;
}

int SpecialCheck::releaseLevel() const
{
    return levelNumber(release);
}

int SpecialCheck::servicePackLevel() const
{
    return levelNumber(servicePack);
}

int SpecialCheck::highestServicePackLevel() const
{
    // Only an empty field becomes 99; any other text goes through levelNumber like the other
    // levels.
    return highestServicePack.isEmpty() ? 99 : levelNumber(highestServicePack);
}

QString SpecialCheck::hotfixLevel() const
{
    return hotfix.isEmpty() ? QStringLiteral("0") : hotfix;
}

bool SpecialCheck::isSpecialKind() const
{
    // ZfmDocu, Qln, Skiv and None fall outside this group.
    return kind == ProductKind::MerixAddInLite || kind == ProductKind::MerixAddInIndependent
        || kind == ProductKind::MerixStandalone || kind == ProductKind::ZfmHotfix;
}

bool SpecialCheck::isMerixAddIn() const
{
    return kind == ProductKind::MerixAddInLite || kind == ProductKind::MerixAddInIndependent;
}

bool SpecialCheck::reportsHostLevels() const
{
    return isMerixAddIn() || kind == ProductKind::MerixStandalone;
}
