#include "models/investigation/investigation_history_catalog.h"

#include <algorithm>
#include <cmath>

#include <QDebug>

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>

#include "models/investigation/reference_json.h"
#include "models/investigation/investigation_name_matcher.h"
#include "utils/json_text_form.h"

namespace orvanta {

namespace {

using Snapshot = InvestigationReportSnapshot;

bool has(const QJsonObject &o, const char *key)
{
    return o.contains(QLatin1String(key)) && !o.value(QLatin1String(key)).isNull();
}

QJsonValue at(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key));
}

std::optional<qint64> integerOf(const QJsonValue &v)
{
    return reference_json::integerValue(v);
}

const QDateTime &epochLocal()
{
    static const QDateTime epoch(QDate(1970, 1, 1), QTime(0, 0), Qt::LocalTime);
    return epoch;
}

std::optional<QDateTime> parseIso(const QString &t)
{
    // Extended form: Qt reads it, and refuses impossible days.
    QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (dt.isValid())
        return lenient::normaliseZone(dt);
    const QDate d = QDate::fromString(t, Qt::ISODate);
    if (d.isValid() && t.size() == 10)
        return d.startOfDay();

    // Basic form: 20240305, 20240305T1430, 20240305T143000.5Z, 20240305T143000+0600.
    static const QRegularExpression basic(QStringLiteral(
        "^(\\d{4})(\\d{2})(\\d{2})(?:T(\\d{2})(\\d{2})(?:(\\d{2})(?:[.,](\\d{1,9}))?)?(Z|[+-]\\d{2}(?::?\\d{2})?)?)?$"));
    const auto m = basic.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    if (m.captured(4).isEmpty())
        return date.startOfDay();
    const int ms = m.captured(7).isEmpty() ? 0 : QString(m.captured(7) + QStringLiteral("00")).left(3).toInt();
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).isEmpty() ? 0 : m.captured(6).toInt(), ms);
    if (!time.isValid())
        return std::nullopt;
    const QString zone = m.captured(8);
    if (zone.isEmpty())
        return QDateTime(date, time, Qt::LocalTime);
    if (zone == QLatin1String("Z"))
        return QDateTime(date, time, Qt::UTC);
    const QString digits = QString(zone.mid(1)).remove(u':');
    const int offset = (digits.left(2).toInt() * 60 + (digits.size() > 2 ? digits.mid(2).toInt() : 0)) * 60;
    return QDateTime(date, time, QTimeZone(zone.startsWith(u'-') ? -offset : offset)).toUTC();
}

// Previous investigations and backend attachments, ready to be offered in order.
struct Builder
{
    QList<Snapshot> listed;
    QSet<QString> keys;
    qint64 nextIdentity = 1;

    void offer(Snapshot s)
    {
        const QString attachmentId = s.attachmentId();
        if (attachmentId.isEmpty() && !s.ocr)
            return;
        const QString key = !attachmentId.isEmpty() ? ParsedOcrResult::catalogKey(*s.attachment)
                                                    : QStringLiteral("snap:") + s.id;
        if (key.isEmpty() || keys.contains(key))
            return;
        keys.insert(key);
        listed.append(std::move(s));
    }

    void addInvestigation(const QJsonObject &inv, const std::optional<QString> &openedId,
                          const std::optional<qint64> &openedSection)
    {
        const QString name = has(inv, "name") ? lenient::textOrEmpty(at(inv, "name")) : QStringLiteral("Investigation");
        std::optional<QDateTime> date;
        if (inv.contains(QStringLiteral("visitDate")))
            date = InvestigationHistoryCatalog::readDate(at(inv, "visitDate"));
        else if (inv.contains(QStringLiteral("date")))
            date = InvestigationHistoryCatalog::readDate(at(inv, "date"));
        else
            date = InvestigationHistoryCatalog::readDate(at(inv, "created_at"));
        const QString rxUuid = lenient::textOrEmpty(at(inv, "prescription_uuid"));
        const QString label = has(inv, "visitLabel") ? lenient::textOrEmpty(at(inv, "visitLabel"))
                                                     : InvestigationHistoryCatalog::visitLabel(date, rxUuid);
        const QJsonValue attachments = at(inv, "attachments");
        if (!attachments.isArray())
            return;
        for (const QJsonValue &item : attachments.toArray()) {
            if (!item.isObject())
                continue;
            QJsonObject copy = item.toObject();
            if (lenient::textOrEmpty(at(copy, "investigation_name")).trimmed().isEmpty())
                copy.insert(QStringLiteral("investigation_name"), name);

            Snapshot s;
            const QString idText = lenient::textOrEmpty(at(copy, "id"));
            const bool hasSection = copy.contains(QStringLiteral("section_index"));
            s.isCurrent = openedId && *openedId == idText
                          && (!openedSection || openedSection == integerOf(at(copy, "section_index")));
            s.ocr = ParsedOcrResult::tryParseAttachment(copy, name);
            if (idText.isEmpty())
                s.id = name + u'-' + QString::number(nextIdentity++);
            else
                s.id = hasSection
                    ? idText + QStringLiteral("-section-") + lenient::textOrEmpty(at(copy, "section_index"))
                    : idText;
            s.date = date;
            if (!s.date && s.ocr && s.ocr->collectionDate)
                s.date = InvestigationHistoryCatalog::readDate(QJsonValue(*s.ocr->collectionDate));
            if (!s.date)
                s.date = InvestigationHistoryCatalog::readDate(at(copy, "created_at"));
            s.name = name;
            s.visitLabel = label;
            s.prescriptionUuid = rxUuid;
            s.attachment = copy;
            offer(std::move(s));
        }
    }

    void addBackendAttachment(const QJsonObject &raw)
    {
        for (const QJsonObject &obj : ParsedOcrResult::expandCombinedSheetSections(raw)) {
            Snapshot s;
            QString name = lenient::textOrEmpty(at(obj, "investigation_name"));
            if (name.isEmpty())
                name = lenient::textOrEmpty(at(obj, "name"));
            if (name.isEmpty())
                name = QStringLiteral("Unassigned report");
            s.name = name;
            s.ocr = ParsedOcrResult::tryParseAttachment(obj, name);
            if (s.ocr && s.ocr->collectionDate)
                s.date = InvestigationHistoryCatalog::readDate(QJsonValue(*s.ocr->collectionDate));
            if (!s.date)
                s.date = InvestigationHistoryCatalog::readDate(
                    obj.contains(QStringLiteral("created_at")) ? at(obj, "created_at") : at(obj, "report_date"));
            s.id = QStringLiteral("api-") + lenient::textOrEmpty(at(obj, "id"));
            if (obj.contains(QStringLiteral("section_index")))
                s.id += QStringLiteral("-section-") + lenient::textOrEmpty(at(obj, "section_index"));
            const QString rxUuid = lenient::textOrEmpty(at(obj, "prescription_uuid"));
            s.visitLabel = InvestigationHistoryCatalog::visitLabel(s.date, rxUuid);
            s.prescriptionUuid = rxUuid;
            s.attachment = obj;
            offer(std::move(s));
        }
    }
};

std::optional<QString> fileSignature(const Snapshot &s)
{
    if (!s.attachment || s.attachmentId().isEmpty())
        return std::nullopt;
    const QJsonObject &a = *s.attachment;
    QString name = lenient::textOrEmpty(at(a, "name"));
    if (name.isEmpty())
        name = lenient::textOrEmpty(at(a, "investigation_name"));
    if (name.isEmpty())
        name = s.name;
    name = InvestigationHistoryCatalog::normalizeName(name);
    if (name.isEmpty())
        return std::nullopt;
    const auto date = InvestigationHistoryCatalog::readDate(a.contains(QStringLiteral("report_date"))
                                                                ? at(a, "report_date")
                                                                : at(a, "created_at"));
    const QString datePart = date ? QStringLiteral("%1-%2-%3")
                                        .arg(date->date().year())
                                        .arg(date->date().month())
                                        .arg(date->date().day())
                                  : QString();
    const QString sectionPart = QString::number(s.sectionIndex().value_or(-1));
    QString firstValue;
    if (s.ocr && !s.ocr->parameters.isEmpty())
        firstValue = (s.ocr->parameters.first().name + u'=' + s.ocr->parameters.first().value).toLower();
    if (datePart.isEmpty() && firstValue.isEmpty())
        return std::nullopt;
    return QStringList {name, datePart, sectionPart, firstValue}.join(u'|');
}

QDateTime uploadTime(const Snapshot &s)
{
    if (s.attachment)
        if (const auto created = InvestigationHistoryCatalog::readDate(at(*s.attachment, "created_at")))
            return *created;
    return s.date.value_or(epochLocal());
}

QList<Snapshot> suppressDuplicates(const QList<Snapshot> &in)
{
    QSet<QString> sectioned;
    for (const Snapshot &s : in)
        if (!s.attachmentId().isEmpty() && s.sectionIndex())
            sectioned.insert(s.attachmentId());

    QList<Snapshot> remaining;
    for (const Snapshot &s : in) {
        if (!s.attachmentId().isEmpty() && !s.sectionIndex() && sectioned.contains(s.attachmentId())) {
            qDebug().noquote() << QStringLiteral("InvestigationCatalog: suppressed whole-attachment snapshot ") + s.id
                                      + QStringLiteral(" \u2014 section slices exist for the same file");
            continue;
        }
        remaining.append(s);
    }

    QHash<QString, qsizetype> keptBySignature;
    QList<bool> dropped(remaining.size(), false);
    for (qsizetype i = 0; i < remaining.size(); ++i) {
        const auto sig = fileSignature(remaining[i]);
        if (!sig)
            continue;
        const auto kept = keptBySignature.constFind(*sig);
        if (kept == keptBySignature.constEnd()) {
            keptBySignature.insert(*sig, i);
            continue;
        }
        const qsizetype k = *kept;
        if (uploadTime(remaining[i]) > uploadTime(remaining[k])) {
            dropped[k] = true;
            keptBySignature.insert(*sig, i);
            qDebug().noquote() << QStringLiteral("InvestigationCatalog: suppressed ") + remaining[k].id
                                      + QStringLiteral(" \u2014 same file as ") + remaining[i].id
                                      + QStringLiteral(" (duplicate upload, older created_at)");
        } else {
            dropped[i] = true;
            qDebug().noquote() << QStringLiteral("InvestigationCatalog: suppressed ") + remaining[i].id
                                      + QStringLiteral(" \u2014 same file as ") + remaining[k].id
                                      + QStringLiteral(" (duplicate upload)");
        }
    }

    QList<Snapshot> out;
    for (qsizetype i = 0; i < remaining.size(); ++i)
        if (!dropped[i])
            out.append(remaining[i]);
    return out;
}

} // namespace

QString InvestigationReportSnapshot::attachmentId() const
{
    return attachment ? lenient::textOrEmpty(at(*attachment, "id")) : QString();
}

std::optional<qint64> InvestigationReportSnapshot::sectionIndex() const
{
    if (!attachment)
        return std::nullopt;
    return integerOf(at(*attachment, "section_index"));
}

QString InvestigationHistoryCatalog::normalizeName(const QString &name)
{
    return InvestigationNameMatcher::normalize(name);
}

std::optional<QDateTime> InvestigationHistoryCatalog::readDate(const QJsonValue &value)
{
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    const QString t = lenient::textOrEmpty(value).trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (const auto iso = parseIso(t))
        return iso;
    static const QRegularExpression dmy(QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{4})$"));
    const auto m = dmy.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return std::nullopt;
    return QDateTime(d, QTime(0, 0), Qt::LocalTime);
}

QString InvestigationHistoryCatalog::visitLabel(const std::optional<QDateTime> &date, const QString &prescriptionUuid)
{
    if (date) {
        QString label = date->toString(QStringLiteral("dd/MM/yyyy"));
        if (!prescriptionUuid.isEmpty())
            label += QStringLiteral(" \u00B7 Rx ") + prescriptionUuid;
        return label;
    }
    if (!prescriptionUuid.isEmpty())
        return QStringLiteral("Rx ") + prescriptionUuid;
    return QStringLiteral("Previous visit");
}

QList<InvestigationReportSnapshot> InvestigationHistoryCatalog::build(const QJsonObject &investigation,
                                                                      const std::optional<QString> &openedAttachmentId,
                                                                      const std::optional<qint64> &openedSectionIndex,
                                                                      const QJsonArray &backendAttachments,
                                                                      const QJsonArray &previousInvestigations)
{
    Builder b;
    b.addInvestigation(investigation, openedAttachmentId, openedSectionIndex);
    for (const QJsonValue &inv : previousInvestigations)
        if (inv.isObject())
            b.addInvestigation(inv.toObject(), std::nullopt, std::nullopt);
    for (const QJsonValue &att : backendAttachments)
        if (att.isObject())
            b.addBackendAttachment(att.toObject());

    QList<Snapshot> out = suppressDuplicates(b.listed);
    std::stable_sort(out.begin(), out.end(), [](const Snapshot &a, const Snapshot &b) {
        return a.date.value_or(epochLocal()) > b.date.value_or(epochLocal());
    });
    return out;
}

QList<InvestigationReportSnapshot> InvestigationHistoryCatalog::forSameTest(const QList<Snapshot> &snapshots,
                                                                            const QString &testName)
{
    const QString wanted = normalizeName(testName);
    if (wanted.isEmpty())
        return snapshots;
    QList<Snapshot> out;
    for (const Snapshot &s : snapshots)
        if (normalizeName(s.name) == wanted)
            out.append(s);
    return out;
}

QList<InvestigationReportSnapshot> InvestigationHistoryCatalog::forRelatedTest(const QList<Snapshot> &snapshots,
                                                                               const QString &testName)
{
    if (normalizeName(testName).isEmpty())
        return {};
    QList<Snapshot> same = forSameTest(snapshots, testName);
    if (!same.isEmpty())
        return same;
    QList<Snapshot> out;
    for (const Snapshot &s : snapshots) {
        bool related = InvestigationNameMatcher::matches(s.name, testName)
                       || (s.ocr && InvestigationNameMatcher::matches(s.ocr->reportType, testName));
        if (!related && s.ocr)
            for (const OcrParameterRow &row : s.ocr->parameters)
                if (InvestigationNameMatcher::parameterBelongsTo(row.name, testName)) {
                    related = true;
                    break;
                }
        if (related)
            out.append(s);
    }
    return out;
}

QList<InvestigationReportSnapshot> InvestigationHistoryCatalog::otherTests(const QList<Snapshot> &snapshots,
                                                                           const QString &testName)
{
    const QString wanted = normalizeName(testName);
    QList<Snapshot> out;
    for (const Snapshot &s : snapshots)
        if (normalizeName(s.name) != wanted)
            out.append(s);
    return out;
}

} // namespace orvanta
