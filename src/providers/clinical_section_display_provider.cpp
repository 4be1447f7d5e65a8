#include "providers/clinical_section_display_provider.h"

#include "services/config/preferences.h"

#include <QRegularExpression>
#include <QTimer>

namespace orvanta {

namespace {

const QList<QPair<QString, QString>> &sections()
{
    static const QList<QPair<QString, QString>> s{
        {QStringLiteral("chiefComplaint"), QStringLiteral("Chief Complaint")},
        {QStringLiteral("systemicEnquiry"), QStringLiteral("Important Negative History")},
        {QStringLiteral("history"), QStringLiteral("Other History")},
        {QStringLiteral("comorbidities"), QStringLiteral("Co-morbidities")},
        {QStringLiteral("examination"), QStringLiteral("On Examinations")},
        {QStringLiteral("diagnosis"), QStringLiteral("Diagnosis")},
        {QStringLiteral("investigation"), QStringLiteral("Investigation")},
        {QStringLiteral("reports"), QStringLiteral("Reports")},
        {QStringLiteral("plan"), QStringLiteral("Surgical Plan")},
        {QStringLiteral("otNote"), QStringLiteral("Operation Notes")},
        {QStringLiteral("treatmentPlan"), QStringLiteral("Treatment Plan")},
        {QStringLiteral("riskFactor"), QStringLiteral("Risk Factors")},
        {QStringLiteral("followUp"), QStringLiteral("Follow-up")},
        {QStringLiteral("referral"), QStringLiteral("Refer To")},
        {QStringLiteral("medicines"), QStringLiteral("Medicines (Rx)")},
        {QStringLiteral("advice"), QStringLiteral("Advice")},
    };
    return s;
}

QString titleKey(const QString &id) { return QStringLiteral("rx_section_title_") + id; }
QString hintKey(const QString &id) { return QStringLiteral("rx_section_hint_") + id; }

} // namespace

const QStringList &ClinicalSectionDisplayProvider::sectionIds()
{
    static const QStringList ids = [] {
        QStringList l;
        for (const auto &s : sections())
            l << s.first;
        return l;
    }();
    return ids;
}

QString ClinicalSectionDisplayProvider::builtInTitle(const QString &id)
{
    for (const auto &s : sections())
        if (s.first == id)
            return s.second;
    return {};
}

ClinicalSectionDisplayProvider::ClinicalSectionDisplayProvider(Preferences &preferences, QObject *parent)
    : QObject(parent), _prefs(preferences)
{
    _showSectionHints = _prefs.getBool(QStringLiteral("rx_show_section_hints")).value_or(false);
    const auto c = _prefs.getInt(QStringLiteral("rx_section_title_case"));
    if (c && *c >= 0 && *c <= 3)
        _titleCase = SectionTitleCase(*c);
    for (const QString &id : sectionIds()) {
        const auto title = _prefs.getString(titleKey(id));
        if (title && !title->isEmpty())
            _customTitles.insert(id, *title);
        if (const auto hint = _prefs.getString(hintKey(id)))
            _customHints.insert(id, *hint);
    }
    QTimer::singleShot(0, this, [this] { Q_EMIT changed(); });
}

std::optional<QString> ClinicalSectionDisplayProvider::customTitle(const QString &id) const
{
    const auto it = _customTitles.constFind(id);
    return it == _customTitles.constEnd() ? std::nullopt : std::optional<QString>(it.value());
}

std::optional<QString> ClinicalSectionDisplayProvider::customHint(const QString &id) const
{
    const auto it = _customHints.constFind(id);
    return it == _customHints.constEnd() ? std::nullopt : std::optional<QString>(it.value());
}

QString ClinicalSectionDisplayProvider::rawTitle(const QString &id) const
{
    const QString custom = customTitle(id).value_or(QString()).trimmed();
    if (!custom.isEmpty())
        return custom;
    const QString builtIn = builtInTitle(id);
    return builtIn.isEmpty() ? id : builtIn;
}

QString ClinicalSectionDisplayProvider::displayTitle(const QString &id) const
{
    const QString raw = rawTitle(id);
    switch (_titleCase) {
    case SectionTitleCase::uppercase: return raw.toUpper();
    case SectionTitleCase::lowercase: return raw.toLower();
    case SectionTitleCase::asEntered: return raw;
    case SectionTitleCase::titleCase: break;
    }
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    QStringList words;
    for (const QString &w : raw.split(spaces, Qt::SkipEmptyParts))
        words << w.left(1).toUpper() + w.mid(1).toLower();
    return words.join(QLatin1Char(' '));
}

std::optional<QString> ClinicalSectionDisplayProvider::emptyHint(const QString &id) const
{
    if (!_showSectionHints)
        return std::nullopt;
    const auto hint = customHint(id);
    if (!hint)
        return QStringLiteral("Click to add ") + rawTitle(id) + QStringLiteral("...");
    const QString trimmed = hint->trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

void ClinicalSectionDisplayProvider::setCustomTitle(const QString &id, const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        _prefs.remove(titleKey(id));
        _customTitles.remove(id);
    } else {
        _prefs.setString(titleKey(id), t);
        _customTitles.insert(id, t);
    }
    Q_EMIT changed();
}

void ClinicalSectionDisplayProvider::setCustomHint(const QString &id, const QString &text)
{
    _prefs.setString(hintKey(id), text);
    _customHints.insert(id, text);
    Q_EMIT changed();
}

void ClinicalSectionDisplayProvider::setTitleCase(SectionTitleCase c)
{
    _prefs.setInt(QStringLiteral("rx_section_title_case"), int(c));
    _titleCase = c;
    Q_EMIT changed();
}

void ClinicalSectionDisplayProvider::setShowSectionHints(bool show)
{
    _prefs.setBool(QStringLiteral("rx_show_section_hints"), show);
    _showSectionHints = show;
    Q_EMIT changed();
}

void ClinicalSectionDisplayProvider::resetSectionLabels()
{
    for (const QString &id : sectionIds()) {
        _prefs.remove(titleKey(id));
        _prefs.remove(hintKey(id));
    }
    _customTitles.clear();
    _customHints.clear();
    Q_EMIT changed();
}

} // namespace orvanta
