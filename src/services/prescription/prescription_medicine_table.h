#pragma once
// The medicines block of the prescription PDF: each medicine line becomes a numbered header
// line (form, name, combined medicines, pre-medication link) and indented schedule rows whose
// cells show dosage, duration and advice in the configured column order, with gaps and
// optional dotted leaders between them; free-text notes stand between. Each line is an element
// of its own, so a long list flows across columns and pages line by line.
//
// A failure while building one medicine is contained to it (logged; its number, form and name
// print instead). A failing note passes its error on.

#include "models/medicine/medicine.h"
#include "models/prescription/medicine_column_config.h"
#include "models/prescription/medicine_field_gap_settings.h"
#include "services/pdf/pdf_element.h"
#include "services/prescription/legacy_dosage_print.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvanta {

class PdfTextFactory;

struct MedicineTableStyle
{
    qreal fontSize = 9;
    qreal rowSpacing = 4;
    qreal scheduleIndent = 16;
    qreal scheduleLineGap = 2;
    MedicineFieldGapSettings gaps;
    bool showLeaders = true;
};

class PrescriptionMedicineTable
{
public:
    PrescriptionMedicineTable(const PdfTextFactory &text, MedicineTableStyle style);

    // The body elements, in order.
    QList<PdfElementPtr> build(const QList<Medicine> &medicines, const QList<MedicineColumnConfig> &columns) const;

    // The visible columns other than "medicine", by order; "dosage" and "duration" when none.
    static QList<MedicineColumnConfig> printedColumns(const QList<MedicineColumnConfig> &columns);
    // One entry per line: none for a note, else 1, 2, 3, ... over medicines only.
    static QList<std::optional<int>> entryNumbers(const QList<Medicine> &medicines);
    static QString entryNameText(const Medicine &medicine, const QList<Medicine> &all);
    static QString premedSuffix(const Medicine &medicine, const QList<Medicine> &all);

    // Whether a column of a line (or of its row `rowIndex`) has anything to print.
    bool columnHasContent(const QString &columnId, const Medicine &medicine, std::optional<int> rowIndex) const;
    // The dosage element of the whole line or of row k; null when there is none.
    PdfElementPtr dosage(const Medicine &medicine, std::optional<int> rowIndex, qreal fontSize) const;

private:
    QList<PdfElementPtr> medicineLines(const Medicine &medicine, int number, const QList<Medicine> &all,
                                       const QList<MedicineColumnConfig> &columns) const;
    PdfElementPtr scheduleRow(const Medicine &medicine, std::optional<int> rowIndex,
                              const QList<MedicineColumnConfig> &columns) const;
    PdfElementPtr cell(const QString &columnId, const Medicine &medicine, std::optional<int> rowIndex) const;
    PdfElementPtr noteRow(const Medicine &note) const;
    PdfElementPtr cellText(const QString &text, qreal fontSize) const;
    QStringList doseLines(const Medicine &medicine) const;
    QStringList durationLines(const Medicine &medicine) const;

    const PdfTextFactory &_text;
    MedicineTableStyle _style;
    LegacyDosagePrint _legacy;
};

} // namespace orvanta
