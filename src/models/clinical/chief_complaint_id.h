#pragma once
// Identifier of one chief complaint entry: a raw text, compared and ordered by that text.

#include <compare>
#include <optional>

#include <QHashFunctions>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace orvanta {

class ChiefComplaintId
{
public:
    explicit ChiefComplaintId(QString rawValue) : _rawValue(std::move(rawValue)) {}

    const QString &rawValue() const { return _rawValue; }
    const QString &raw() const { return _rawValue; }

    // Negative, zero or positive as this id's text sorts before, with or after the other's,
    // compared by UTF-16 code units.
    int compareTo(const ChiefComplaintId &other) const { return QString::compare(_rawValue, other._rawValue); }

    bool operator==(const ChiefComplaintId &other) const { return _rawValue == other._rawValue; }
    std::strong_ordering operator<=>(const ChiefComplaintId &other) const
    {
        const int c = QString::compare(_rawValue, other._rawValue);
        return c < 0 ? std::strong_ordering::less
                     : (c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
    }

    // Ids from any value (a variant list, string list, JSON array, or a JSON value holding one).
    // Nothing when the value is null or not a list, or when no id remains; otherwise each
    // non-null element's trimmed text form, blanks skipped and repeats dropped (the first
    // occurrence keeps its place). Never throws.
    static std::optional<QList<ChiefComplaintId>> parseList(const QVariant &value);
    static std::optional<QList<ChiefComplaintId>> parseList(const QJsonValue &value);

    // A hidden friend, so it does not hide qHash of other types inside the namespace.
    friend size_t qHash(const ChiefComplaintId &id, size_t seed = 0)
    {
        return ::qHash(id._rawValue, seed);
    }

private:
    QString _rawValue;
};

// The raw texts of the ids, in list order.
QStringList toRawValues(const QList<ChiefComplaintId> &ids);

// An id whose catalogue row was found, with the row's trimmed, non-empty English name.
struct ResolvedChiefComplaint
{
    ChiefComplaintId id;
    QString name;

    // The complaint as a row of the chief-complaint picker: the name, empty value, target,
    // note, the duration unit "Day(s)", the id's text and an empty symptom detail.
    QVariantMap toClinicalMap() const;
    // "ResolvedChiefComplaint(<id>: <name>)".
    QString toString() const;
};

} // namespace orvanta
