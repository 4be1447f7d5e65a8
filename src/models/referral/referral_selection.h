#pragma once
// One referral target chosen for a prescription: a directory doctor (kind "doctor") or a
// specialty (any other kind, normally "specialty"). The workspace stores encodeList of its
// selections under "referralSelectionsJson" and formatReferralText as the referral text.

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace orvanta {

class ReferralSelection
{
public:
    ReferralSelection(QString kind, QString label, std::optional<QString> note = std::nullopt,
                      std::optional<QString> doctorId = std::nullopt,
                      std::optional<QString> formattedText = std::nullopt)
        : kind(std::move(kind)), label(std::move(label)), note(std::move(note)), doctorId(std::move(doctorId)),
          formattedText(std::move(formattedText))
    {
    }

    QString kind;
    // The doctor's name or the specialty's name.
    QString label;
    // Free note of a specialty referral; never printed for a doctor.
    std::optional<QString> note;
    std::optional<QString> doctorId;
    // The doctor's getFormattedReferral text, or a block of old free text.
    std::optional<QString> formattedText;

    bool isDoctor() const { return kind == QLatin1String("doctor"); }
    bool isSpecialty() const { return kind == QLatin1String("specialty"); }

    // A doctor's first non-blank line of its text; "Refer to <label> (<note>)" otherwise.
    QString displayLine() const;
    // A doctor's text trimmed; "Refer to <label> — <note>" otherwise.
    QString printBlock() const;

    // The same selection with the given note.
    ReferralSelection copyWith(std::optional<QString> note) const;

    // "kind", "label", then "note" (trimmed), "doctorId" (as is) and "formattedText" (trimmed)
    // only when not empty.
    QJsonObject toJson() const;
    // Missing kind is "specialty", missing label ""; values of other kinds become their text
    // form. Never throws.
    static ReferralSelection fromJson(const QJsonObject &json);

    // The trimmed print blocks, empty ones dropped, separated by an empty line.
    static QString formatReferralText(const QList<ReferralSelection> &selections);
    // The selections as one compact JSON array text.
    static QString encodeList(const QList<ReferralSelection> &selections);
    // The selections of encodeList's text; anything unreadable gives an empty list, elements
    // that are not objects or whose label is blank are dropped. Never throws.
    static QList<ReferralSelection> decodeList(const std::optional<QString> &text);
    // Old free referral text as doctor selections: one per paragraph (paragraphs are split by
    // empty lines) when there are several, else one for the whole text.
    static QList<ReferralSelection> fromLegacyReferralText(const std::optional<QString> &text);

    friend bool operator==(const ReferralSelection &, const ReferralSelection &) = default;
};

} // namespace orvanta
