#pragma once
// The patient block under the prescription's header: rows of "Label: value" cells laid out by
// the doctor's patient header layout (each cell's share of its row), with a rule, a box, or a
// frame around the name, as the separator style says.

#include "models/prescription/patient_info_separator_style.h"
#include "models/prescription/patient_print_header_config.h"
#include "services/pdf/pdf_element.h"

#include <QColor>
#include <QMap>
#include <QString>

namespace orvanta {

class PdfTextFactory;

class PatientInfoBlock
{
public:
    // Field -> its text (a missing field prints as its label and a colon).
    using Values = QMap<PatientPrintFieldId, QString>;

    static PdfElementPtr build(const Values &values, const PatientPrintHeaderConfig &layout, qreal fontSize,
                               qreal lineWidth, const QColor &lineColor, PatientInfoSeparatorStyle style,
                               const PdfTextFactory &text);
    // A placement's share of its row: the width percentage to the nearest whole number, 1..100.
    static int share(double widthPercent);
    // "Label: value", without trailing white space.
    static QString cellText(const QString &label, const QString &value);
};

} // namespace orvanta
