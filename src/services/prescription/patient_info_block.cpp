#include "services/prescription/patient_info_block.h"

#include "services/pdf/pdf_box.h"
#include "services/pdf/pdf_column.h"
#include "services/pdf/pdf_row.h"
#include "services/pdf/pdf_shape.h"
#include "services/pdf/pdf_text_factory.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace orvanta {

int PatientInfoBlock::share(double widthPercent) { return std::clamp(int(std::lround(widthPercent)), 1, 100); }

QString PatientInfoBlock::cellText(const QString &label, const QString &value)
{
    static const QRegularExpression trailing(QStringLiteral("\\s+$"));
    QString text = label + QStringLiteral(": ") + value.trimmed();
    return text.remove(trailing);
}

PdfElementPtr PatientInfoBlock::build(const Values &values, const PatientPrintHeaderConfig &layout, qreal fontSize,
                                      qreal lineWidth, const QColor &lineColor, PatientInfoSeparatorStyle style,
                                      const PdfTextFactory &text)
{
    QList<PdfElementPtr> rows;
    for (const PatientPrintHeaderRow &row : layout.rows()) {
        if (row.fields().isEmpty())
            continue;
        QList<PdfRow::Item> cells;
        for (const PatientPrintFieldPlacement &placement : row.fields()) {
            const PatientPrintFieldId id = placement.id();
            PdfElementPtr cell
                = text.text(cellText(layout.labelFor(id), values.value(id)), fontSize, {{}, false, QFont::Bold, {}});
            if (style == PatientInfoSeparatorStyle::boxNameOnly && id == PatientPrintFieldId::name) {
                PdfBoxStyle frame;
                frame.padding = QMarginsF(4, 2, 4, 2);
                frame.borderColor = lineColor;
                frame.borderWidth = lineWidth;
                cell = std::make_shared<PdfBox>(cell, frame);
            }
            cells.append({cell, share(placement.widthPercent())});
        }
        if (!rows.isEmpty())
            rows.append(PdfBox::gap(3));
        rows.append(std::make_shared<PdfRow>(cells, PdfRow::Cross::center));
    }
    const auto stacked = std::make_shared<PdfColumn>(rows, PdfColumn::Cross::start, true);
    switch (style) {
    case PatientInfoSeparatorStyle::line:
        return std::make_shared<PdfColumn>(
            QList<PdfElementPtr>{stacked, PdfBox::gap(2), PdfShape::rule(lineWidth, lineColor), PdfBox::gap(2)},
            PdfColumn::Cross::start, true);
    case PatientInfoSeparatorStyle::box: {
        PdfBoxStyle frame;
        frame.padding = QMarginsF(6, 4, 6, 4);
        frame.borderColor = lineColor;
        frame.borderWidth = lineWidth;
        frame.fillWidth = true;
        return std::make_shared<PdfColumn>(
            QList<PdfElementPtr>{std::make_shared<PdfBox>(stacked, frame), PdfBox::gap(4)}, PdfColumn::Cross::start,
            true);
    }
    case PatientInfoSeparatorStyle::boxNameOnly:
    case PatientInfoSeparatorStyle::none:
        break;
    }
    return std::make_shared<PdfColumn>(QList<PdfElementPtr>{stacked, PdfBox::gap(4)}, PdfColumn::Cross::start, true);
}

} // namespace orvanta
