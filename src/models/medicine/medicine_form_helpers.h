#pragma once
// How the medicine line editor reads a dosage-form text: the panel category of a form, the
// yes/no form tests of the schedule grid, the default dose unit, and digit helpers.
//
// A catalogue code or English name ("Tab.", "Insulin Pen") takes the catalogue entry's panel
// and unit (MedicineFormType, the one unit table); any other text (a schedule type code such as "injection_iv", or a free text) is
// matched by keywords that must start a word, so "Clear Gel" is a gel and not an ear form.

#include <QString>

namespace orvanta {

class MedicineFormHelpers
{
public:
    // One of "tablet", "syrup", "injection", "topical", "nasal", "inhaler", "suppository";
    // "tablet" for text that names no form. Never fails.
    static QString getFormCategory(const QString &form);
    // The dose unit a row of this form starts with ("টি", "চামচ", "ফোঁটা", ...).
    static QString getDefaultUnitForForm(const QString &form);

    // The schedule type a line of this form is written as, from the same reading:
    // "tablet", "syrup", "injection", "injection_iv", "insulin", "topical", "patch", "nasal",
    // "inhaler" or "suppository". A schedule type reads as itself; a text that starts with
    // the route word "im", "sc" or "id" is an injection.
    static QString scheduleTypeOf(const QString &form);

    static bool isSuppositoryForm(const QString &form);
    static bool isInhalerForm(const QString &form);
    static bool isTopical(const QString &form);
    static bool isNasalOrDropsForm(const QString &form);
    static bool isIVInfusionForm(const QString &form);
    static bool isInjectionOrSprayForm(const QString &form);
    static bool isInsulinForm(const QString &form);

    // A whole number in ASCII or Bangla digits; 0 for anything else ("১/২", "1.5", "").
    static int parseIntFromString(const QString &text);
    // Every ASCII digit replaced by the Bangla digit of the same value; other characters stay.
    static QString convertToBanglaNumber(const QString &text);
    // The name trimmed, then stripped of its leading dosage-form words ("Tab.", "Eye Drops",
    // "cap." ...), each followed by a blank, for as long as one leads; compared with case.
    static QString stripFormPrefix(const QString &name);

    // True when `keyword` occurs in the lower-cased text at the start of a word (after the
    // text's start or a character that is not a letter). Shared with the form tests.
    static bool hasWordStarting(const QString &lowerText, const QString &keyword);
};

} // namespace orvanta
