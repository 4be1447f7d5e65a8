#pragma once
// What the workspace reads of the scribe's entity mapping: which history section a field's
// category belongs to, and where in the examination a finding goes. The mapping asset and its
// loading come later; a router that has not loaded (or failed to) answers nothing, and the
// fields then go the plain way.

#include <QString>

#include <optional>

namespace orvanta {

struct ScribeExamRoute
{
    QString system;
    QString subSection;
    QString canonicalName;
};

// One field of a scribe note.
struct ScribeField
{
    // "chiefComplaint", "history", "systemicEnquiry", "examination", "diagnosis", "investigation".
    QString section;
    QString label;
    QString value;
    QString category;
    // The stored formatted line; empty: "label: value" (the value alone without a label).
    QString stored;

    QString formattedLine() const
    {
        if (!stored.isEmpty())
            return stored;
        return label.isEmpty() ? value : label + QStringLiteral(": ") + value;
    }
};

class ScribeEntityRouter
{
public:
    virtual ~ScribeEntityRouter() = default;
    // The history section key of a category (trimmed, lower-cased); empty when none.
    virtual QString historyTypeFor(const QString &category) const = 0;
    virtual std::optional<ScribeExamRoute> examRouteFor(const QString &phrase) const = 0;
};

} // namespace orvanta
