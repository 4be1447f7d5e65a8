#include "widgets/clinical/sections/investigation_section_views.h"

#include "services/clinical/clinical_section_texts.h"
#include "services/prescription/prescription_workspace_state.h"
#include "utils/json_text_form.h"
#include "widgets/clinical/sections/clinical_picker_launcher.h"
#include "widgets/clinical/sections/section_view_parts.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta {

namespace {
using Parts = SectionViewParts;

ClinicalEntryList entriesOf(const ClinicalData &d)
{
    if (d.investigationData)
        return *d.investigationData;
    return ClinicalSectionTexts::investigationEntriesFromText(d.investigation).value_or(ClinicalEntryList{});
}

QString nameOf(const QVariantMap &m) { return lenient::textOrEmpty(m.value(QStringLiteral("name"))).trimmed(); }
} // namespace

QStringList InvestigationSectionViews::resultLines(const ClinicalEntry &entry,
                                                   const ClinicalInvestigationRecords *records)
{
    QStringList out;
    const QVariantMap values = entry.value(QStringLiteral("values")).toMap();
    const auto format = records ? records->format(nameOf(entry)) : std::nullopt;
    const QVariantList fields = format ? format->value(QStringLiteral("fields")).toList() : QVariantList{};
    for (auto it = values.begin(); it != values.end(); ++it) {
        const QString value = lenient::textOrEmpty(it.value()).trimmed();
        if (value.isEmpty())
            continue;
        QString line = it.key() + QStringLiteral(": ") + value;
        for (const QVariant &f : fields) {
            const QVariantMap field = f.toMap();
            if (field.value(QStringLiteral("id")).toString() != it.key())
                continue;
            const QString label = field.value(QStringLiteral("label")).toString();
            const QString reference = field.value(QStringLiteral("reference")).toString();
            line = (label.isEmpty() ? it.key() : label) + QStringLiteral(": ") + value
                + (reference.isEmpty() ? QString() : QStringLiteral(" (Ref: ") + reference + QLatin1Char(')'));
            break;
        }
        out << line;
    }
    if (entry.contains(QStringLiteral("imagePath")) || entry.contains(QStringLiteral("imageUrl")))
        out << QStringLiteral("📷 Report image attached");
    return out;
}

QWidget *InvestigationSectionViews::resultsBox(Context &ctx, const InvestigationViewState &inv)
{
    const ClinicalEntryList entries = entriesOf(ctx.state.clinicalData());
    const bool any = std::any_of(entries.begin(), entries.end(), [](const ClinicalEntry &e) {
        return !e.value(QStringLiteral("values")).toMap().isEmpty();
    });
    if (!any)
        return nullptr;
    QVBoxLayout *layout;
    QWidget *w = Parts::column(&layout, 2);
    w->setObjectName(QStringLiteral("investigationResults"));
    const bool open = inv.resultsExpanded && *inv.resultsExpanded;
    auto *toggle
        = new QPushButton((open ? QStringLiteral("▾ 🧪 ") : QStringLiteral("▸ 🧪 ")) + QObject::tr("Results"));
    toggle->setObjectName(QStringLiteral("resultsToggle"));
    toggle->setFlat(true);
    toggle->setStyleSheet(QStringLiteral("QPushButton{text-align:left;font-weight:600;border:none;padding:2px;}"));
    bool *expanded = inv.resultsExpanded;
    auto refresh = inv.refresh;
    QObject::connect(toggle, &QPushButton::clicked, toggle, [expanded, refresh] {
        if (expanded)
            *expanded = !*expanded;
        if (refresh)
            refresh();
    });
    layout->addWidget(toggle);
    if (!open)
        return w;
    for (const ClinicalEntry &e : entries) {
        const QStringList lines = resultLines(e, inv.records);
        if (lines.isEmpty())
            continue;
        auto *label = new QLabel(QStringLiteral("<b>%1</b><br>• %2")
                                     .arg(nameOf(e).toHtmlEscaped(),
                                          lines.join(QStringLiteral("\n• "))
                                              .toHtmlEscaped()
                                              .replace(QLatin1Char('\n'), QStringLiteral("<br>"))));
        label->setObjectName(QStringLiteral("resultEntry"));
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    return w;
}

bool InvestigationSectionViews::hasAttachment(const QVariantMap &p)
{
    if (!p.value(QStringLiteral("attachments")).toList().isEmpty())
        return true;
    const QString path = lenient::textOrEmpty(p.value(QStringLiteral("imagePath")));
    if (!path.isEmpty() && QFileInfo::exists(path))
        return true;
    return !lenient::textOrEmpty(p.value(QStringLiteral("imageUrl"))).isEmpty();
}

bool InvestigationSectionViews::refreshRecordedCount(const PrescriptionWorkspaceState &state,
                                                     const InvestigationViewState &inv)
{
    if (!inv.recordedResultCount)
        return false;
    const QString id = state.patientInfo().patientId();
    const int count = id.isEmpty() || !inv.records ? 0 : inv.records->recordedResultCount(id);
    if (count == *inv.recordedResultCount)
        return false;
    *inv.recordedResultCount = count;
    return true;
}

QWidget *InvestigationSectionViews::reports(Context &ctx, const InvestigationViewState &inv)
{
    const QList<QVariantMap> previous = ctx.state.previousInvestigations();
    int named = 0;
    bool attachment = false;
    QVariantMap focus, firstNamed;
    for (const QVariantMap &p : previous) {
        if (nameOf(p).isEmpty())
            continue;
        ++named;
        if (firstNamed.isEmpty())
            firstNamed = p;
        if (hasAttachment(p) && !attachment) {
            attachment = true;
            focus = p;
        }
    }
    if (focus.isEmpty())
        focus = firstNamed;
    const int recorded = inv.recordedResultCount ? *inv.recordedResultCount : 0;
    const bool viewable = attachment || recorded > 0;
    QVBoxLayout *layout;
    QWidget *w = Parts::column(&layout, 4);
    const QString patientId = ctx.state.patientInfo().patientId();
    ClinicalInvestigationRecords *records = inv.records;
    auto refresh = inv.refresh;
    if (named > 0 || recorded > 0) {
        QString label = attachment ? QObject::tr("View patient reports")
            : recorded > 0         ? QObject::tr("View recorded results")
                                   : QObject::tr("No report files yet");
        if (named > 0)
            label += QStringLiteral("  [%1]").arg(named);
        if (recorded > 0)
            label += QStringLiteral("  ✓%1").arg(recorded);
        QWidget *tile = Parts::railChip(QStringLiteral("folder"), label, !viewable, ctx.accent,
                                        [records, patientId, focus, previous, refresh, viewable] {
                                            if (viewable && records)
                                                records->openReports(patientId, focus, previous, refresh);
                                        });
        tile->setObjectName(QStringLiteral("reportsTile"));
        tile->setEnabled(viewable);
        layout->addWidget(tile);
    } else if (inv.reportsHint) {
        auto *hint = new QLabel(*inv.reportsHint);
        hint->setObjectName(QStringLiteral("sectionHint"));
        hint->setStyleSheet(QStringLiteral("font-style:italic;font-size:13px;color:#BDBDBD;"));
        layout->addWidget(hint);
    }
    auto message = inv.showMessage;
    const ClinicalEntryList entries = entriesOf(ctx.state.clinicalData());
    QStringList priority;
    for (const auto &e : entries)
        if (!nameOf(e).isEmpty() && !priority.contains(nameOf(e)))
            priority << nameOf(e);
    for (const auto &p : previous)
        if (!nameOf(p).isEmpty() && !priority.contains(nameOf(p)))
            priority << nameOf(p);
    QWidget *record = Parts::railChip(
        QStringLiteral("note_add"), QObject::tr("Record investigation result"), false, ctx.accent,
        [records, patientId, priority, message, refresh] {
            if (!records || patientId.isEmpty())
                return;
            records->recordResult(patientId, priority, [message, refresh](int saved, const QString &first) {
                if (message)
                    message(saved < 1 ? QObject::tr("Could not save result — storage unavailable")
                                      : QObject::tr("Recorded ") + first);
                if (refresh)
                    refresh();
            });
        });
    record->setObjectName(QStringLiteral("recordResultTile"));
    layout->addWidget(record);
    return w;
}

} // namespace orvanta
