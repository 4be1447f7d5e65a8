#include "services/prescription/prescription_medicine_table.h"

#include "models/medicine/schedule_print_formatter.h"
#include "services/pdf/pdf_box.h"
#include "services/pdf/pdf_column.h"
#include "services/pdf/pdf_leader.h"
#include "services/pdf/pdf_row.h"
#include "services/pdf/pdf_text_factory.h"

#include <QDebug>

#include <algorithm>
#include <exception>

namespace orvanta {

namespace {

const QColor kCellColor(33, 33, 33);

bool hasPhases(const Medicine &m) { return !m.schedules.isEmpty(); }

qreal gapAfter(const QString &columnId, const MedicineFieldGapSettings &gaps)
{
    if (columnId == QLatin1String("dosage"))
        return gaps.afterDosage();
    if (columnId == QLatin1String("duration"))
        return gaps.afterDuration();
    if (columnId == QLatin1String("advice"))
        return gaps.afterAdvice();
    return 20;
}

PdfElementPtr padded(PdfElementPtr e, qreal top, qreal bottom, qreal left = 0)
{
    if (top == 0 && bottom == 0 && left == 0)
        return e;
    return PdfBox::padded(std::move(e), QMarginsF(left, top, 0, bottom));
}

} // namespace

PrescriptionMedicineTable::PrescriptionMedicineTable(const PdfTextFactory &text, MedicineTableStyle style)
    : _text(text), _style(style), _legacy(text)
{}

QList<MedicineColumnConfig> PrescriptionMedicineTable::printedColumns(const QList<MedicineColumnConfig> &columns)
{
    QList<MedicineColumnConfig> kept;
    for (const MedicineColumnConfig &c : columns)
        if (c.id() != QLatin1String("medicine") && c.isVisible())
            kept.append(c);
    std::stable_sort(kept.begin(), kept.end(), [](const auto &a, const auto &b) { return a.order() < b.order(); });
    if (!kept.isEmpty())
        return kept;
    for (const char *id : {"dosage", "duration"})
        for (const MedicineColumnConfig &c : MedicineColumnConfig::defaultColumns())
            if (c.id() == QLatin1String(id))
                kept.append(c);
    return kept;
}

QList<std::optional<int>> PrescriptionMedicineTable::entryNumbers(const QList<Medicine> &medicines)
{
    QList<std::optional<int>> out;
    int n = 0;
    for (const Medicine &m : medicines)
        out.append(m.isNote() ? std::nullopt : std::optional<int>(++n));
    return out;
}

QString PrescriptionMedicineTable::premedSuffix(const Medicine &m, const QList<Medicine> &all)
{
    if (m.premedCustomText && !m.premedCustomText->isEmpty())
        return QStringLiteral(" (") + *m.premedCustomText + QLatin1Char(')');
    if (!m.premedForId)
        return {};
    QString target;
    for (const Medicine &other : all) {
        if (other.id == *m.premedForId) {
            target = other.name.isEmpty() ? other.genericName : other.name;
            break;
        }
    }
    const QString relation = m.premedRelation.isEmpty() ? QStringLiteral("before") : m.premedRelation;
    const QString offset = m.premedOffsetDisplay();
    const QString prefix
        = QStringLiteral(" (Premed: ") + (offset.isEmpty() ? QString() : offset + QLatin1Char(' ')) + relation;
    if (target.isEmpty())
        return prefix + QLatin1Char(')');
    return prefix + QLatin1Char(' ') + target + QLatin1Char(')');
}

QString PrescriptionMedicineTable::entryNameText(const Medicine &m, const QList<Medicine> &all)
{
    QString out = m.type + QLatin1Char(' ') + m.name;
    for (const Medicine &c : m.combinedMedicines)
        out += QStringLiteral(" + ") + c.type + QLatin1Char(' ') + c.name;
    return out + premedSuffix(m, all);
}

PdfElementPtr PrescriptionMedicineTable::cellText(const QString &text, qreal fontSize) const
{
    return _text.text(text, fontSize, {kCellColor, false, QFont::Bold, std::nullopt});
}

QStringList PrescriptionMedicineTable::doseLines(const Medicine &m) const
{
    return SchedulePrintFormatter::formatDoseLines(m.schedules, m.repeatCycleCount, m.repeatCycleUntilUnit,
                                                   m.repeatCycleUntilValue);
}

QStringList PrescriptionMedicineTable::durationLines(const Medicine &m) const
{
    return SchedulePrintFormatter::formatDurationLines(m.schedules, m.repeatCycleCount, m.repeatCycleUntilUnit,
                                                       m.repeatCycleUntilValue);
}

PdfElementPtr PrescriptionMedicineTable::dosage(const Medicine &m, std::optional<int> rowIndex, qreal fontSize) const
{
    if (hasPhases(m)) {
        const QStringList lines = doseLines(m);
        if (rowIndex) {
            const QString line = lines.value(*rowIndex);
            return line.isEmpty() ? nullptr : cellText(line, fontSize);
        }
        if (lines.isEmpty())
            return nullptr;
        QList<PdfElementPtr> stacked;
        for (const QString &line : lines)
            stacked.append(cellText(line, fontSize));
        return std::make_shared<PdfColumn>(stacked);
    }
    return rowIndex ? _legacy.rowDosage(m, *rowIndex, fontSize) : _legacy.wholeDosage(m, fontSize);
}

bool PrescriptionMedicineTable::columnHasContent(const QString &id, const Medicine &m, std::optional<int> row) const
{
    if (id == QLatin1String("dosage"))
        return dosage(m, row, 10) != nullptr;
    if (id == QLatin1String("advice"))
        return !(row && *row > 0) && !m.advice.trimmed().isEmpty();
    if (id != QLatin1String("duration"))
        return false;
    if (row) {
        if (hasPhases(m))
            return !durationLines(m).value(*row).trimmed().isEmpty();
        return !LegacyDosagePrint::durationForIndex(m.dosage, m.duration, *row).trimmed().isEmpty();
    }
    if (m.duration.trimmed().isEmpty() && !hasPhases(m))
        return false;
    if (hasPhases(m)) {
        const QStringList lines = durationLines(m);
        return std::any_of(lines.cbegin(), lines.cend(), [](const QString &l) { return !l.trimmed().isEmpty(); });
    }
    return !LegacyDosagePrint::fullDuration(m.dosage, m.duration).trimmed().isEmpty();
}

PdfElementPtr PrescriptionMedicineTable::cell(const QString &id, const Medicine &m, std::optional<int> row) const
{
    const qreal size = _style.fontSize;
    if (id == QLatin1String("dosage")) {
        PdfElementPtr d = dosage(m, row, size);
        return d ? d : PdfBox::spacer(0, 0);
    }
    if (id == QLatin1String("advice")) {
        if ((!row || *row == 0) && !m.advice.isEmpty()) {
            PdfBoxStyle limit;
            limit.maxWidth = 160;
            return std::make_shared<PdfBox>(cellText(m.advice, size), limit);
        }
        return PdfBox::spacer(0, 0);
    }
    if (id == QLatin1String("duration")) {
        if (row) {
            if (hasPhases(m)) {
                const QString entry = durationLines(m).value(*row);
                return entry.isEmpty() ? PdfBox::spacer(0, 0) : cellText(entry, size);
            }
            return cellText(LegacyDosagePrint::durationForIndex(m.dosage, m.duration, *row), size);
        }
        if (hasPhases(m)) {
            const QString joined = durationLines(m).join(QLatin1Char('\n'));
            return joined.isEmpty() ? PdfBox::spacer(0, 0) : cellText(joined, size);
        }
        if (!m.duration.isEmpty())
            return cellText(LegacyDosagePrint::fullDuration(m.dosage, m.duration), size);
    }
    return PdfBox::spacer(0, 0);
}

PdfElementPtr PrescriptionMedicineTable::scheduleRow(const Medicine &m, std::optional<int> row,
                                                     const QList<MedicineColumnConfig> &columns) const
{
    QList<QString> kept;
    for (const MedicineColumnConfig &c : columns)
        if (columnHasContent(c.id(), m, row))
            kept.append(c.id());
    const qreal inset = _style.rowSpacing > 0 ? 1 : 0;
    QList<PdfRow::Item> items;
    for (qsizetype i = 0; i < kept.size(); ++i) {
        items.append({cell(kept.at(i), m, row)});
        if (i + 1 == kept.size())
            break;
        items.append({PdfBox::spacer(gapAfter(kept.at(i), _style.gaps), 0)});
        if (_style.showLeaders) {
            QFont dashes = _text.latinFont(6);
            dashes.setWordSpacing(0);
            dashes.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
            items.append({std::make_shared<PdfLeader>(dashes, inset), 1});
        }
    }
    const qreal lineGap = _style.rowSpacing > 0 ? _style.scheduleLineGap : 0;
    return PdfBox::padded(std::make_shared<PdfRow>(items), QMarginsF(_style.scheduleIndent, lineGap, 0, 0));
}

QList<PdfElementPtr> PrescriptionMedicineTable::medicineLines(const Medicine &m, int number, const QList<Medicine> &all,
                                                              const QList<MedicineColumnConfig> &columns) const
{
    const qreal size = _style.fontSize;
    QList<PdfElementPtr> lines;
    lines.append(std::make_shared<PdfRow>(QList<PdfRow::Item>{
        {_text.text(QString::number(number) + QStringLiteral(". "), size, {{}, false, QFont::Bold, {}})},
        {_text.text(entryNameText(m, all), size), 1}}));
    if (m.schedules.size() > 1) {
        for (int k = 0; k < m.schedules.size(); ++k)
            lines.append(scheduleRow(m, k, columns));
    } else if (m.dosage.contains(QStringLiteral("||"))) {
        const int rows = int(m.dosage.split(QStringLiteral("||")).size());
        for (int k = 0; k < rows; ++k)
            lines.append(scheduleRow(m, k, columns));
    } else {
        lines.append(scheduleRow(m, std::nullopt, columns));
    }
    return lines;
}

PdfElementPtr PrescriptionMedicineTable::noteRow(const Medicine &note) const
{
    const qreal size = _style.fontSize;
    if (note.noteStyle == QLatin1String("header"))
        return padded(_text.text(note.name, size, {{}, true, QFont::Bold, {}}), size * 0.4, 0);
    return padded(_text.text(note.name, size - 0.5, {{}, true, std::nullopt, {}}), 0, 0, _style.scheduleIndent);
}

QList<PdfElementPtr> PrescriptionMedicineTable::build(const QList<Medicine> &medicines,
                                                      const QList<MedicineColumnConfig> &columns) const
{
    const QList<MedicineColumnConfig> printed = printedColumns(columns);
    const QList<std::optional<int>> numbers = entryNumbers(medicines);
    const qreal spacing = _style.rowSpacing > 0 ? _style.rowSpacing : 0;
    QList<PdfElementPtr> out;
    for (qsizetype i = 0; i < medicines.size(); ++i) {
        const Medicine &m = medicines.at(i);
        if (m.isNote()) {
            out.append(padded(noteRow(m), spacing / 2, spacing / 2));
            continue;
        }
        const int number = numbers.at(i).value_or(0);
        try {
            QList<PdfElementPtr> lines = medicineLines(m, number, medicines, printed);
            for (qsizetype k = 0; k < lines.size(); ++k)
                out.append(padded(lines.at(k), k == 0 ? spacing : 0, k + 1 == lines.size() ? spacing : 0));
        } catch (const std::exception &e) {
            qWarning().noquote() << "⚠️ Error building medicine row for " + m.name + ": "
                    + QString::fromUtf8(e.what());
            out.append(
                padded(_text.text(QString::number(number) + QStringLiteral(". ") + m.type + QLatin1Char(' ') + m.name,
                                  _style.fontSize),
                       spacing, spacing));
        }
    }
    return out;
}

} // namespace orvanta
