#pragma once
// Printing a medicine line that has no dose phases from its legacy dosage string: rows
// separated by "||", fields by "|", "~" an empty placeholder (field 0 the dose pattern, 1 unit,
// 2 duration, 3 interval, 4 and 5 the "till" number and unit, 9 "তারপর", 10 "এভাবে", 12 route,
// 13 dosage text, 14 quantity, 15 dilution, 16 infusion rate).
//
// Dose codes print through the one dose-code table of the schedules; fractions are stacked.
// Every failure stays inside its cell: a pattern falls back to its plain text, a duration to
// the line's own duration.

#include "models/medicine/medicine.h"
#include "services/pdf/pdf_element.h"

#include <QString>

namespace orvanta {

class PdfTextFactory;

class LegacyDosagePrint
{
public:
    explicit LegacyDosagePrint(const PdfTextFactory &text) : _text(text) {}

    // The dosage cell of a string without "||".
    PdfElementPtr wholeDosage(const Medicine &medicine, qreal fontSize) const;
    // The dosage cell of row k of a string with "||"; null when k is past the rows.
    PdfElementPtr rowDosage(const Medicine &medicine, int k, qreal fontSize) const;
    // The dose pattern with its unit and route; an empty box for an empty string.
    PdfElementPtr dosageDisplay(const QString &dosage, const QString &unit, const QString &route, qreal fontSize) const;
    // The "+"-joined values, then "(route)" and the unit.
    PdfElementPtr scheduleRow(const QString &pattern, const QString &unit, qreal fontSize,
                              const QString &route = QString()) const;
    // One dose code as printed: a number, a word, or a stacked fraction after its whole part.
    PdfElementPtr scheduleValue(int code, qreal fontSize) const;
    // Numerator over a short bar over denominator.
    PdfElementPtr fraction(const QString &numerator, const QString &denominator, qreal fontSize) const;

    // "1/4" -1, "1/2" -2, "3/4" -3; anything else 0.
    static int parseFractionToCode(const QString &value);
    // The duration of a string without "||".
    static QString fullDuration(const QString &dosage, const QString &duration);
    // The duration of row k of a string with "||".
    static QString durationForIndex(const QString &dosage, const QString &duration, int k);
    // "চলবে" when the duration contains it, else the duration unchanged.
    static QString normalizeDuration(const QString &duration);

private:
    PdfElementPtr text(const QString &text, qreal fontSize) const;
    PdfElementPtr rowByCategory(const QStringList &fields, const QString &type, int k, qreal fontSize) const;

    const PdfTextFactory &_text;
};

} // namespace orvanta
