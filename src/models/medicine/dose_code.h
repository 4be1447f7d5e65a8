#pragma once
// The dose code of one dose slot and everything that reads or writes it: the 113 ready doses
// of the dose box with their labels, typed labels back to codes, amounts to codes, and the
// insulin doses. The codes agree with BaseSchedule::scheduleValueToDisplay:
//
//   0 none; n > 0 n units; -1 ¼, -2 ½, -3 ¾, -4 1½, -5 2½, -6 3½;
//   -(x + 16) for x½ with x ≥ 4 (-20 is 4½, -21 is 5½); -8 a custom text kept beside the slot.
//
// -7 and -9 .. -19 are never written; they read as no amount.

#include <QList>
#include <QString>

#include <optional>

namespace orvanta {

struct DoseOption
{
    QString label;
    double value = 0; // the dose as a number
    int code = 0;

    bool operator==(const DoseOption &) const = default;
};

class DoseCode
{
public:
    static constexpr int kCustom = -8;
    static constexpr int kExpand = -999; // the popup's expand cell; never stored

    // 0, ¼, ½, ¾, 1, 1½, 2, 2½, 3, 3½, then 4 to 10 by halves, then 11 to 100: 113 options.
    static const QList<DoseOption> &readyOptions(bool bangla);
    // The ready option's label; for a code no option carries, "N 1/2" for -20 and below and
    // the plain number otherwise. The custom code gives "" (its text is kept beside the slot).
    static QString label(int code, bool bangla);
    // A typed label back to its code: blank gives 0, a ready label (of this language only)
    // its code, anything else kCustom.
    static int fromLabel(const QString &text, bool bangla);
    // The amount a code stands for; nullopt for the custom code and the codes never written.
    static std::optional<double> amount(int code);
    // The code holding exactly this amount (within 0.01): whole units, ¼, ½, ¾ and any x½;
    // nullopt for amounts no code holds (1.25, 2.6) and for negative ones.
    static std::optional<int> fromAmount(double amount);

    // Insulin: a typed dose in ASCII or Bangla digits ("১.৫", "4.5") as its code; nullopt
    // when the text is no number or no code holds it.
    static std::optional<int> fromInsulinText(const QString &text);
    // The 48 doses the insulin picker offers: 0, 0.25, 0.5, 0.75, 1, 1.5 .. 9.5 by halves,
    // 10, 11 .. 35.
    static const QStringList &insulinDoseOptions();
    // A slot's insulin dose: English "1.5", "4.5", "3"; Bangla as the schedule prints it.
    // Codes that hold no amount show 0.
    static QString insulinLabel(int code, bool english);
    // The picker's face of a dose text: "¼", "½", "¾", "N ½", whole numbers, in Bangla digits.
    static QString formatBanglaLabel(const QString &doseText);
};

} // namespace orvanta
