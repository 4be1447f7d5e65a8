#include "services/medicine/medicine_collapsed_summary.h"

#include "models/medicine/schedule_print_formatter.h"
#include "models/medicine/schedules/schedule_factory.h"
#include "models/prescription/medicine_column_config.h"

#include <QDebug>
#include <QJsonObject>

#include <algorithm>

namespace orvanta {

namespace {

struct PhaseTexts
{
    QString schedule;
    QString duration;
};

PhaseTexts phaseTexts(const ScheduleRowData &row, int index, const QString &lineType)
{
    try {
        const QString form = row.formType.isEmpty() ? lineType : row.formType;
        const auto schedule = ScheduleFactory::fromRowData(row.toMap(), MedicineLineRows::scheduleFormCode(form));
        return {SchedulePrintFormatter::formatPhaseLine(index == 0, *schedule, false),
                SchedulePrintFormatter::durationText(*schedule)};
    } catch (const std::exception &) {
        return {}; // the phase shows without schedule and duration
    }
}

} // namespace

const QStringList &MedicineCollapsedSummary::builtInOrder()
{
    static const QStringList order{QStringLiteral("medicine"), QStringLiteral("dosage"), QStringLiteral("advice"),
                                   QStringLiteral("duration")};
    return order;
}

QList<QList<CollapsedPart>> MedicineCollapsedSummary::lines(const MedicineLineDraft &draft, const QString &lineType,
                                                            const QStringList &order)
{
    QList<QList<CollapsedPart>> out;
    for (int i = 0; i < draft.rows.size(); ++i) {
        const PhaseTexts texts = phaseTexts(draft.rows.at(i), i, lineType);
        const QString advice = i == 0 ? draft.advice.join(QStringLiteral(", ")) : QString();
        QList<CollapsedPart> parts;
        for (const QString &id : order) {
            QString text;
            if (id == QLatin1String("dosage"))
                text = texts.schedule;
            else if (id == QLatin1String("advice"))
                text = advice;
            else if (id == QLatin1String("duration"))
                text = texts.duration;
            if (!text.trimmed().isEmpty())
                parts.append({id, text});
        }
        out.append(parts);
    }
    return out;
}

QString MedicineCollapsedSummary::cycleLine(const MedicineLineDraft &d)
{
    if (std::none_of(d.rows.begin(), d.rows.end(), [](const ScheduleRowData &r) { return r.repeatCycle; }))
        return QString();
    return SchedulePrintFormatter::cycleSuffix(d.repeatCycleCount, d.repeatCycleUntilUnit, d.repeatCycleUntilValue);
}

std::optional<QStringList> MedicineCollapsedSummary::fieldOrder(const QList<QVariantMap> &columnSettings)
{
    if (columnSettings.isEmpty())
        return std::nullopt;
    QList<MedicineColumnConfig> visible;
    try {
        for (const QVariantMap &entry : columnSettings) {
            const MedicineColumnConfig column = MedicineColumnConfig::fromJson(QJsonObject::fromVariantMap(entry));
            if (column.isVisible())
                visible.append(column);
        }
    } catch (const std::exception &e) {
        qWarning().noquote() << "MedicineCollapsedSummary.fieldOrder: unreadable column;" << e.what();
        return std::nullopt;
    }
    if (visible.isEmpty())
        return std::nullopt;
    std::stable_sort(visible.begin(), visible.end(), [](const MedicineColumnConfig &a, const MedicineColumnConfig &b) {
        return a.order() < b.order();
    });
    QStringList ids;
    for (const MedicineColumnConfig &c : visible)
        ids.append(c.id());
    return ids;
}

} // namespace orvanta
