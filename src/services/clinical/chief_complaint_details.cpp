#include "services/clinical/chief_complaint_details.h"

#include "services/clinical/clinical_section_texts.h"
#include "utils/json_text_form.h"

#include <QRegularExpression>

namespace orvanta {

namespace {
QString text(const QVariantMap &m, const char *key) { return lenient::textOrEmpty(m.value(QLatin1String(key))); }

QVariantMap detailOf(const ClinicalEntry &complaint)
{
    const QVariant d = complaint.value(QStringLiteral("symptomDetail"));
    return d.typeId() == QMetaType::QVariantMap ? d.toMap() : QVariantMap{};
}

bool hasDetail(const ClinicalEntry &complaint)
{
    return complaint.value(QStringLiteral("symptomDetail")).typeId() == QMetaType::QVariantMap;
}

QString humanise(const QString &id)
{
    QString out = id;
    out.replace(QLatin1Char('_'), QLatin1Char(' '));
    out.replace(QRegularExpression(QStringLiteral("([a-z])([A-Z])")), QStringLiteral("\\1 \\2"));
    out = out.toLower();
    return out.isEmpty() ? out : out.left(1).toUpper() + out.mid(1);
}
} // namespace

QString ChiefComplaintDetails::contentString(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
        QStringList parts;
        for (const QVariant &v : value.toList())
            parts << contentString(v);
        return parts.join(QStringLiteral(", "));
    }
    return lenient::textOrEmpty(value);
}

QString ChiefComplaintDetails::normaliseUnit(const QString &unit)
{
    const QString u = unit.trimmed().toLower();
    if (u.isEmpty())
        return QStringLiteral("day");
    for (const char *known : {"hour", "day", "week", "month", "year", "indefinite", "insidious"})
        if (u.startsWith(QLatin1String(known)))
            return QString::fromLatin1(known);
    return u;
}

QString ChiefComplaintDetails::unitLabel(const QString &unit)
{
    const QString u = normaliseUnit(unit);
    if (u == QLatin1String("hour"))
        return QStringLiteral("Hr(s)");
    if (u == QLatin1String("day"))
        return QStringLiteral("Day(s)");
    if (u == QLatin1String("week"))
        return QStringLiteral("Wk(s)");
    if (u == QLatin1String("month"))
        return QStringLiteral("Month(s)");
    if (u == QLatin1String("year"))
        return QStringLiteral("Year(s)");
    if (u == QLatin1String("indefinite"))
        return QStringLiteral("Indefinite period");
    if (u == QLatin1String("insidious"))
        return QStringLiteral("Insidious onset");
    return unit;
}

QString ChiefComplaintDetails::inlineSummary(const QString &customContext, const QString &number, const QString &unit)
{
    QStringList parts;
    const QString u = normaliseUnit(unit);
    if (u == QLatin1String("indefinite") || u == QLatin1String("insidious"))
        parts << unitLabel(u);
    else if (!number.trimmed().isEmpty())
        parts << number.trimmed() + QLatin1Char(' ') + unitLabel(u);
    if (!customContext.trimmed().isEmpty())
        parts << customContext.trimmed();
    return parts.join(QStringLiteral(" — "));
}

QStringList ChiefComplaintDetails::lines(const ClinicalEntry &complaint)
{
    QStringList out;
    const QVariantMap d = detailOf(complaint);
    const QString number = text(d, "durationNumber");
    const bool withNumber = hasDetail(complaint) && !number.trimmed().isEmpty();
    if (hasDetail(complaint)) {
        const QString unit = normaliseUnit(text(d, "durationUnit"));
        const QString custom = text(d, "customContext");
        const QString summary = inlineSummary(custom, number, unit);
        if (!summary.isEmpty()) {
            out << summary;
        } else {
            if (unit == QLatin1String("indefinite"))
                out << QStringLiteral("Duration: Indefinite period");
            else if (!number.isEmpty())
                out << QStringLiteral("Duration: ") + number + QLatin1Char(' ') + unitLabel(unit);
            const QString tags = contentString(d.value(QStringLiteral("durationTags")));
            if (!tags.isEmpty() && number.isEmpty())
                out << QStringLiteral("Duration: ") + tags;
        }
        if (!custom.isEmpty() && !summary.contains(custom))
            out << custom;
        const std::pair<const char *, const char *> labelled[] = {{"Patient's Verbatim: ", "patientVerbatim"},
                                                                  {"Tags: ", "verbatimTags"},
                                                                  {"Onset: ", "onset"},
                                                                  {"Onset Tags: ", "onsetTags"}};
        for (const auto &[label, key] : labelled)
            if (const QString v = contentString(d.value(QLatin1String(key))); !v.isEmpty())
                out << QLatin1String(label) + v;
        if (const QString severity = contentString(d.value(QStringLiteral("severity"))); !severity.isEmpty())
            out << QStringLiteral("Severity: ") + severity + QStringLiteral("/10");
        const std::pair<const char *, const char *> more[] = {{"Frequency: ", "frequency"},
                                                              {"Frequency Tags: ", "frequencyTags"},
                                                              {"Associated: ", "associated"},
                                                              {"Cultural Context: ", "culturalContext"}};
        for (const auto &[label, key] : more)
            if (const QString v = contentString(d.value(QLatin1String(key))); !v.isEmpty())
                out << QLatin1String(label) + v;
        const QVariantMap protocol = d.value(QStringLiteral("protocolData")).toMap();
        for (auto it = protocol.begin(); it != protocol.end(); ++it)
            if (const QString v = contentString(it.value()); !v.isEmpty())
                out << humanise(it.key()) + QStringLiteral(": ") + v;
    }
    const QString value = text(complaint, "value");
    if (!value.isEmpty() && !withNumber)
        out << value;
    static const QRegularExpression durationNote(QStringLiteral("^\\s*duration\\s*[:\\-]"),
                                                 QRegularExpression::CaseInsensitiveOption);
    for (const QString &piece : text(complaint, "note").split(QLatin1Char('\n'))) {
        const QString t = piece.trimmed();
        if (t.isEmpty() || (withNumber && durationNote.match(t).hasMatch()))
            continue;
        out << t;
    }
    return out;
}

QString ChiefComplaintDetails::fingerprint(const ClinicalEntryList &complaints)
{
    QStringList entries;
    for (const ClinicalEntry &c : complaints) {
        const QStringList detail = lines(c);
        const bool meaningful = !text(c, "value").trimmed().isEmpty() || !detail.isEmpty();
        if (meaningful)
            entries << text(c, "name") + QLatin1Char(':') + detail.join(QLatin1Char(';'));
    }
    entries.sort();
    return entries.join(QLatin1Char('|'));
}

void ChiefComplaintDetails::clearDetailsKeepSymptom(ClinicalEntry &c)
{
    const QVariantMap d = detailOf(c);
    const QString number = text(d, "durationNumber"), unit = normaliseUnit(text(d, "durationUnit"));
    c.insert(QStringLiteral("symptomDetail"),
             QVariantMap{{QStringLiteral("durationNumber"), number},
                         {QStringLiteral("durationUnit"), unit},
                         {QStringLiteral("customContext"), text(d, "customContext")}});
    c.insert(QStringLiteral("value"), number);
    c.insert(QStringLiteral("duration"), unit);
    c.insert(QStringLiteral("note"), QString());
}

QString ChiefComplaintDetails::summaryText(const ClinicalEntryList &complaints)
{
    QStringList out;
    for (const ClinicalEntry &c : complaints) {
        const QVariantMap d = detailOf(c);
        const QString summary
            = inlineSummary(text(d, "customContext"), text(d, "durationNumber"), text(d, "durationUnit"));
        out << (summary.isEmpty() ? text(c, "name") : text(c, "name") + QStringLiteral(" — ") + summary);
    }
    return ClinicalSectionTexts::bulletText(out);
}

QString ChiefComplaintDetails::listText(const ClinicalEntryList &complaints)
{
    QStringList out;
    for (const ClinicalEntry &c : complaints) {
        QString line = text(c, "name");
        if (!text(c, "value").isEmpty())
            line += QStringLiteral(" - ") + text(c, "value");
        if (!text(c, "note").isEmpty())
            line += QStringLiteral(" (") + text(c, "note") + QLatin1Char(')');
        out << line;
    }
    return ClinicalSectionTexts::bulletText(out);
}

} // namespace orvanta
