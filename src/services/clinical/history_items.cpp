#include "services/clinical/history_items.h"

#include "services/clinical/clinical_section_texts.h"
#include "utils/json_text_form.h"

namespace orvanta {

namespace {
QString text(const ClinicalEntry &e, const char *key) { return lenient::textOrEmpty(e.value(QLatin1String(key))); }
} // namespace

QString HistoryItems::defaultLine(const ClinicalEntry &item)
{
    const QString note = text(item, "note").trimmed();
    const QString name = text(item, "name");
    return note.isEmpty() ? name : name + QStringLiteral("\n  ") + note;
}

bool HistoryItems::isOtNote(const ClinicalEntry &item)
{
    const QVariant details = item.value(QStringLiteral("details"));
    return details.typeId() == QMetaType::QVariantMap
        && !details.toMap().value(QStringLiteral("ot_procedure")).isNull();
}

bool HistoryItems::isGeneral(const ClinicalEntry &item) { return text(item, "forField") == QLatin1String("general"); }

ClinicalEntryList HistoryItems::otNotesOf(const ClinicalEntryList &items)
{
    ClinicalEntryList out;
    for (const auto &i : items)
        if (isOtNote(i))
            out << i;
    return out;
}

ClinicalEntryList HistoryItems::withoutOtNotes(const ClinicalEntryList &items)
{
    ClinicalEntryList out;
    for (const auto &i : items)
        if (!isOtNote(i))
            out << i;
    return out;
}

ClinicalEntryList HistoryItems::mergePreservingOtNotes(const ClinicalEntryList &fresh, const ClinicalEntryList &current)
{
    return fresh + otNotesOf(current);
}

HistoryItems::Preview HistoryItems::preview(const ClinicalEntryList &items, const Renderer &render)
{
    Preview out;
    QStringList lines;
    for (int i = 0; i < items.size(); ++i) {
        if (isOtNote(items[i]))
            continue;
        const QString rendered = render ? render(items[i]) : defaultLine(items[i]);
        lines << rendered;
        const QString chunk = QStringLiteral("• ") + rendered; // as bulletText writes it
        for (const QString &line : chunk.split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                out.itemOfLine << i;
    }
    out.text = ClinicalSectionTexts::bulletText(lines);
    return out;
}

QString HistoryItems::otNotePreview(const ClinicalEntryList &items)
{
    QStringList lines;
    for (const auto &i : otNotesOf(items)) {
        const QString procedure
            = lenient::textOrEmpty(i.value(QStringLiteral("details")).toMap().value(QStringLiteral("ot_procedure")))
                  .trimmed();
        if (procedure.isEmpty())
            continue;
        const QString value = text(i, "value").trimmed();
        lines << QStringLiteral("• ") + procedure + (value.isEmpty() ? QString() : QStringLiteral(" — ") + value);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace orvanta
