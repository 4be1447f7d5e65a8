#pragma once
// The installation's preferred reference manufacturer of medicines (box
// "reference_manufacturer", key "preferred_manufacturer"; read here, never written) and the
// company-name matching the medicine catalogue ranks rows by. One per process, owned by the
// composition root; event loop thread only.

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace orvanta {

class SafeHoardex;

class ReferenceManufacturerService
{
public:
    static constexpr const char *kBoxName = "reference_manufacturer";
    static constexpr const char *kKey = "preferred_manufacturer";

    struct Deps
    {
        SafeHoardex &opener;
    };
    explicit ReferenceManufacturerService(Deps deps) : _deps(deps) {}

    // Reads the preferred manufacturer. A box that cannot be read (or holds a non-text value)
    // is deleted and reopened empty; when even that fails, later calls do nothing (failed()).
    QCoro::Task<void> init();
    std::optional<QString> referenceManufacturer() const { return _preferred; }
    bool failed() const { return _failed; }

    // Letter case, white space runs, company suffixes ("ltd", "pharma", ...), dots and commas
    // do not count. The suffixes are removed wherever they stand, also inside a word; both
    // sides are treated alike.
    static QString normalizeCompanyName(const QString &name);
    // Whether the company is the preferred manufacturer read by init (see companyMatches).
    bool isReferenceManufacturer(const QString &companyName) const;
    // Equal, either containing the other, or sharing a first word of 3 or more characters.
    // A name that normalises to empty text never matches: it names no company; without a
    // preferred manufacturer nothing does.
    static bool companyMatches(const std::optional<QString> &preferred, const QString &companyName);

private:
    Deps _deps;
    std::optional<QString> _preferred;
    bool _failed = false;
};

} // namespace orvanta
