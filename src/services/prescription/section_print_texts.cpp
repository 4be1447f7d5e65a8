#include "services/prescription/section_print_texts.h"

#include "services/clinical/history_text_builder.h"
#include "utils/chief_complaint_duration.h"

#include <QRegularExpression>

namespace orvanta::section_print_texts {

namespace {

QString stripBullet(const QString &line)
{
    static const QRegularExpression bullet(QStringLiteral("^[•\\-*]\\s*"));
    QString out = line.trimmed();
    out.remove(bullet);
    return out;
}

// A value's text: lists give their non-empty elements joined by ", ".
QString contentString(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
        QStringList parts;
        for (const QVariant &v : value.toList()) {
            const QString t = v.isNull() ? QString() : v.toString();
            if (!t.isEmpty())
                parts.append(t);
        }
        return parts.join(QStringLiteral(", "));
    }
    return value.toString();
}

bool isDurationNoteLine(const QString &line)
{
    static const QRegularExpression duration(QStringLiteral("^\\s*duration\\s*[:\\-]"),
                                             QRegularExpression::CaseInsensitiveOption);
    return duration.match(line).hasMatch();
}

QStringList complaintLines(const QVariantMap &item, const ProtocolLines &protocol)
{
    const QString name = item.value(QStringLiteral("name")).toString();
    if (name.isEmpty())
        return {};
    const QVariant rawDetail = item.value(QStringLiteral("symptomDetail"));
    const QVariantMap detail = rawDetail.typeId() == QMetaType::QVariantMap ? rawDetail.toMap() : QVariantMap{};
    const QString number = detail.value(QStringLiteral("durationNumber")).toString();
    const bool hasNumber = !number.isEmpty();
    const QString summary = chief_complaint_duration::formatInlineSummary(
        detail.value(QStringLiteral("customContext")).toString(), number,
        detail.value(QStringLiteral("durationUnit")).toString());
    QStringList out{summary.isEmpty() ? name : name + QStringLiteral(" — ") + summary};
    const auto add = [&out](const QString &label, const QString &value, const QString &suffix = QString()) {
        if (!value.isEmpty())
            out.append(QStringLiteral("  • ") + label + value + suffix);
    };
    if (!detail.isEmpty()) {
        if (!hasNumber)
            add(QStringLiteral("Duration: "), contentString(detail.value(QStringLiteral("durationTags"))));
        add(QStringLiteral("Patient's Verbatim: "), contentString(detail.value(QStringLiteral("patientVerbatim"))));
        add(QStringLiteral("Tags: "), contentString(detail.value(QStringLiteral("verbatimTags"))));
        add(QStringLiteral("Onset: "), contentString(detail.value(QStringLiteral("onset"))));
        add(QStringLiteral("Onset Tags: "), contentString(detail.value(QStringLiteral("onsetTags"))));
        add(QStringLiteral("Severity: "), detail.value(QStringLiteral("severity")).toString(), QStringLiteral("/10"));
        add(QStringLiteral("Frequency: "), contentString(detail.value(QStringLiteral("frequency"))));
        add(QStringLiteral("Frequency Tags: "), contentString(detail.value(QStringLiteral("frequencyTags"))));
        add(QStringLiteral("Associated: "), contentString(detail.value(QStringLiteral("associated"))));
        add(QStringLiteral("Cultural Context: "), contentString(detail.value(QStringLiteral("culturalContext"))));
        const QVariant answers = detail.value(QStringLiteral("protocolData"));
        if (protocol && answers.typeId() == QMetaType::QVariantMap && !answers.toMap().isEmpty()) {
            for (const QString &line : protocol(name, answers.toMap()))
                out.append(QStringLiteral("  • ") + line);
        }
    }
    const QString note = item.value(QStringLiteral("note")).toString().trimmed();
    for (const QString &raw : note.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || (hasNumber && isDurationNoteLine(line)))
            continue;
        out.append(QStringLiteral("  • ") + line);
    }
    return out;
}

} // namespace

QStringList plainLines(const QString &text)
{
    QStringList out;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            out.append(stripBullet(line));
    }
    return out;
}

QStringList chiefComplaints(const ClinicalData &c, const ProtocolLines &protocol)
{
    if (!c.chiefComplaintData || c.chiefComplaintData->isEmpty())
        return plainLines(c.chiefComplaint);
    QStringList out;
    for (const auto &item : *c.chiefComplaintData)
        out.append(complaintLines(item, protocol));
    return out;
}

QStringList systemicEnquiry(const ClinicalData &c)
{
    if (!c.systemicEnquiryData || c.systemicEnquiryData->isEmpty())
        return plainLines(c.systemicEnquiry);
    QStringList out;
    for (const auto &item : *c.systemicEnquiryData) {
        QString line = item.value(QStringLiteral("name")).toString();
        const QString note = item.value(QStringLiteral("note")).toString();
        if (!note.isEmpty())
            line += QStringLiteral(" (") + note + QLatin1Char(')');
        if (!line.isEmpty())
            out.append(line);
    }
    return out;
}

QStringList diagnoses(const ClinicalData &c)
{
    if (!c.diagnosisData || c.diagnosisData->isEmpty())
        return plainLines(c.diagnosis);
    QStringList out;
    for (const auto &d : *c.diagnosisData) {
        QString line = d.value(QStringLiteral("name")).trimmed();
        if (line.isEmpty())
            continue;
        const QString code = d.value(QStringLiteral("code"));
        if (d.value(QStringLiteral("printWithCode")) == QLatin1String("true") && !code.isEmpty())
            line += QStringLiteral(" (") + code + QLatin1Char(')');
        QStringList extras;
        const QString time = d.value(QStringLiteral("timeValue")).trimmed();
        const QString unit = d.value(QStringLiteral("timeUnit")).trimmed();
        if (!time.isEmpty())
            extras.append(unit.isEmpty() ? time : time + QLatin1Char(' ') + unit);
        const QString note = d.value(QStringLiteral("note")).trimmed();
        if (!note.isEmpty())
            extras.append(note);
        out.append(extras.isEmpty() ? line : line + QStringLiteral(" - ") + extras.join(QStringLiteral(" · ")));
    }
    return out;
}

QStringList investigations(const ClinicalData &c)
{
    if (!c.investigationData || c.investigationData->isEmpty())
        return plainLines(c.investigation);
    QStringList out;
    for (const auto &item : *c.investigationData) {
        const QString name = item.value(QStringLiteral("name")).toString().trimmed();
        if (name.isEmpty())
            continue;
        QString value = item.value(QStringLiteral("value")).toString().trimmed();
        if (value.startsWith(QLatin1Char('{')) || value.startsWith(QLatin1Char('[')))
            value.clear();
        QStringList extras;
        for (const QString &part : {item.value(QStringLiteral("note")).toString().trimmed(), value}) {
            if (!part.isEmpty())
                extras.append(part);
        }
        out.append(extras.isEmpty() ? name : name + QStringLiteral(" - ") + extras.join(QStringLiteral(" · ")));
    }
    return out;
}

QList<QPair<QString, QString>> examination(const QString &text)
{
    QList<QPair<QString, QString>> out;
    const auto entry = [&out](const QString &heading) -> QString & {
        for (auto &e : out)
            if (e.first == heading)
                return e.second;
        out.append({heading, QString()});
        return out.last().second;
    };
    std::optional<QString> heading;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty())
            continue;
        const bool indented = line.at(0).isSpace();
        const QString body = stripBullet(line);
        if (!indented && body.endsWith(QLatin1Char(':'))) {
            heading = body.chopped(1).trimmed();
            entry(*heading);
        } else if (!indented && body.contains(QLatin1Char(':'))) {
            const int colon = body.indexOf(QLatin1Char(':'));
            entry(body.left(colon).trimmed()) = body.mid(colon + 1).trimmed();
            heading.reset();
        } else if (!body.isEmpty()) {
            QString &target = entry(heading.value_or(QStringLiteral("Custom Examination")));
            target = target.isEmpty() ? body : target + QLatin1Char('\n') + body;
        }
    }
    return out;
}

namespace {

// Operation notes whose procedure is not blank.
ClinicalEntryList countedOtNotes(const ClinicalData &c)
{
    ClinicalEntryList out;
    for (const auto &item : c.historyData.value_or(ClinicalEntryList{})) {
        const QVariant details = item.value(QStringLiteral("details"));
        if (details.typeId() == QMetaType::QVariantMap
            && !details.toMap().value(QStringLiteral("ot_procedure")).toString().trimmed().isEmpty())
            out.append(item);
    }
    return out;
}

std::optional<QString> noneIfEmpty(const QString &text) { return text.isEmpty() ? std::nullopt : std::optional(text); }

} // namespace

QString otNoteSectionPreview(const ClinicalData &c)
{
    QStringList lines;
    for (const auto &item : countedOtNotes(c)) {
        const QString name = item.value(QStringLiteral("name")).toString().trimmed();
        if (name.isEmpty())
            continue;
        const QString value = item.value(QStringLiteral("value")).toString().trimmed();
        lines.append(QStringLiteral("• ") + name + (value.isEmpty() ? QString() : QStringLiteral(" — ") + value));
    }
    return lines.join(QLatin1Char('\n'));
}

std::optional<QString> history(const ClinicalData &c, const HistoryTextBuilder &builder, bool grouping,
                               bool comorbiditiesStandalone)
{
    return noneIfEmpty(builder.buildHistoryText(
        c.historyData.value_or(ClinicalEntryList{}),
        {.forPrint = true, .grouping = grouping, .excludeGeneral = comorbiditiesStandalone, .generalOnly = false}));
}

ClinicalEntryList comorbidityItems(const ClinicalData &c)
{
    ClinicalEntryList out;
    if (c.comorbiditiesData && !c.comorbiditiesData->isEmpty()) {
        for (ClinicalEntry item : *c.comorbiditiesData) {
            item.insert(QStringLiteral("forField"), QStringLiteral("general"));
            out.append(item);
        }
        return out;
    }
    for (const auto &item : c.historyData.value_or(ClinicalEntryList{})) {
        if (item.value(QStringLiteral("forField")).toString() == QLatin1String("general"))
            out.append(item);
    }
    return out;
}

std::optional<QString> comorbidities(const ClinicalData &c, const HistoryTextBuilder &builder, bool grouping,
                                     bool comorbiditiesStandalone)
{
    if (!comorbiditiesStandalone)
        return std::nullopt;
    return noneIfEmpty(builder.buildHistoryText(
        comorbidityItems(c), {.forPrint = true, .grouping = grouping, .excludeGeneral = false, .generalOnly = true}));
}

QStringList otNotes(const ClinicalData &c, const HistoryTextBuilder &builder)
{
    QStringList lines;
    for (const auto &item : countedOtNotes(c)) {
        if (!item.value(QStringLiteral("excludeFromPrint")).toBool())
            lines.append(builder.renderHistoryLine(item, true));
    }
    return lines;
}

} // namespace orvanta::section_print_texts
