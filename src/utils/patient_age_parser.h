#pragma once
// Patient ages: free text ("5y 3m", "2.5 years", "৫ মাস"), separate parts, or a date of birth,
// all brought to one value of whole years, months and days.

#include <QDate>
#include <QJsonObject>
#include <QString>

namespace orvanta {

class ParsedPatientAge
{
public:
    ParsedPatientAge() = default;
    ParsedPatientAge(int years, int months, int days) : _years(years), _months(months), _days(days) {}

    int years() const { return _years; }
    int months() const { return _months; }
    int days() const { return _days; }

    bool isEmpty() const { return _years == 0 && _months == 0 && _days == 0; }
    // Non-zero parts as "<n>y", "<n>m", "<n>d", joined by one blank; empty when all are 0.
    QString display() const;

    friend bool operator==(const ParsedPatientAge &a, const ParsedPatientAge &b)
    {
        return a._years == b._years && a._months == b._months && a._days == b._days;
    }

private:
    int _years = 0;
    int _months = 0;
    int _days = 0;
};

class PatientAgeParser
{
public:
    static ParsedPatientAge fromParts(int years, int months, int days) { return {years, months, days}; }

    // Reads the first "<number> <unit>" of each kind (years, months, days). A fraction carries
    // into the next unit (2.5 years is 2y 6m, 1.5 months is 1m 15d); Bangla digits read like
    // ASCII ones. Digits alone are years. Anything unreadable gives the zero age. Never fails.
    static ParsedPatientAge parse(const QString &text);

    // The age on `today`: whole years from 2 years on, years and months in the second year,
    // months or else days in the first. Never negative.
    static ParsedPatientAge fromDateOfBirth(const QDate &dateOfBirth, const QDate &today = QDate::currentDate());

    // The age of a patient map: its non-zero parts, else a readable "age_display", else "age".
    static ParsedPatientAge parsedFromMap(const QJsonObject &map);
    // Both maps read with parsedFromMap; two non-empty ages compare by parts, otherwise the
    // trimmed "age" texts compare (so "25" locally equals "age_years" 25 remotely).
    static bool agesSemanticallyEqual(const QJsonObject &a, const QJsonObject &b);
    // False only when the text reads as an age above 130 years.
    static bool isValid(const QString &text);

    // The age text to show for a patient map: its "age_years"/"age_months"/"age_days" parts,
    // else a non-blank "age_display", else the parsed or trimmed "age", else empty.
    static QString displayFromMap(const QJsonObject &map);
};

} // namespace orvanta
