#include "services/clinical/section_editor_rules.h"

namespace orvanta {

const QStringList &SectionEditorRules::sectionKeys()
{
    static const QStringList keys{
        QStringLiteral("chiefComplaint"), QStringLiteral("systemicEnquiry"), QStringLiteral("comorbidities"),
        QStringLiteral("history"),        QStringLiteral("examination"),     QStringLiteral("diagnosis"),
        QStringLiteral("investigation"),  QStringLiteral("reports"),         QStringLiteral("plan"),
        QStringLiteral("otNote"),         QStringLiteral("treatmentPlan"),   QStringLiteral("riskFactor"),
        QStringLiteral("followUp"),       QStringLiteral("referral"),        QStringLiteral("notes"),
    };
    return keys;
}

QString SectionEditorRules::normaliseKey(const QString &key)
{
    QString k = key;
    if (k == QLatin1String("followUpRefer"))
        k = QStringLiteral("followUp");
    if (k.startsWith(QLatin1String("chiefComplaint")))
        k = QStringLiteral("chiefComplaint");
    const qsizetype colon = k.indexOf(QLatin1Char(':'));
    if (colon >= 0)
        k = k.left(colon);
    return k;
}

bool SectionEditorRules::innerFor(const QString &key, const DockSettings &settings)
{
    const QString k = normaliseKey(key);
    if (settings.expandedBySection.value(k, false))
        return true;
    const auto it = settings.innerBySection.constFind(k);
    if (it != settings.innerBySection.cend())
        return *it;
    return settings.defaultInner;
}

bool SectionEditorRules::useInnerPopup(const std::optional<QString> &openKey, const std::optional<QString> &activeKey,
                                       const DockSettings &settings)
{
    const QString k = openKey.value_or(activeKey.value_or(QString()));
    return k.isEmpty() ? settings.defaultInner : innerFor(k, settings);
}

bool SectionEditorRules::isActiveDocked(const QString &key, const std::optional<QString> &activeKey)
{
    return activeKey && (*activeKey == key || activeKey->startsWith(key + QLatin1Char(':')));
}

bool SectionEditorRules::isOpen(const QString &key, const std::optional<QString> &openKey,
                                const std::optional<QString> &activeKey)
{
    return isActiveDocked(key, activeKey) || (openKey && *openKey == key);
}

std::optional<int> SectionEditorRules::otNoteEditIndex(const QString &key)
{
    static const QString prefix = QStringLiteral("otNoteItem:");
    if (!key.startsWith(prefix))
        return std::nullopt;
    bool ok = false;
    const int n = key.mid(prefix.size()).toInt(&ok);
    if (!ok || n < 0)
        return std::nullopt;
    return n;
}

} // namespace orvanta
