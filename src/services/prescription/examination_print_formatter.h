#pragma once
// Turns the examination findings of a prescription into the ordered map the PDF prints: label
// (a body system, "General Examination", "Custom Examination", a finding) to its text, one or
// more lines. Accepts a map already in that shape, the raw examination record (vitals, nested
// maps and lists, custom items), or the examination text of a saved prescription.
//
// Pure; never throws. Order of the result is printing order.

#include "models/examination/text_keyed_list_map.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace orvanta {

class CustomExamItemsCodec;

using ExaminationFindings = TextKeyedListMap<QVariant>;

class ExaminationPrintFormatter
{
public:
    explicit ExaminationPrintFormatter(const CustomExamItemsCodec &customItems) : _customItems(customItems) {}

    // The printable map of non-empty findings; empty when nothing printable remains.
    ExaminationFindings forPrint(const ExaminationFindings &findings) const;
    ExaminationFindings fromRawData(const ExaminationFindings &raw) const;
    // The examination text of a saved prescription, read back heading by heading.
    static ExaminationFindings parsePreviewText(const QString &text);

    static bool isPreviewShaped(const ExaminationFindings &map);
    // "Temperature: ...", "Pulse: ...", ... for the vitals present.
    static QStringList vitalLines(const ExaminationFindings &map);

private:
    const CustomExamItemsCodec &_customItems;
};

} // namespace orvanta
