#pragma once
// The installation's preferred reference manufacturer of medicines (box
// "reference_manufacturer", key "preferred_manufacturer"; read here, never written) and the
// company-name matching the medicine catalogue ranks rows by.

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace orvanta {

class ReferenceManufacturerService
{
public:
    ReferenceManufacturerService() = delete;

    static constexpr const char *kBoxName = "reference_manufacturer";
    static constexpr const char *kKey = "preferred_manufacturer";

    // Reads the preferred manufacturer. A box that cannot be read (or holds a non-text value)
    // is deleted and reopened empty; when even that fails, later calls do nothing.
    static QCoro::Task<void> init();
    static std::optional<QString> referenceManufacturer();

    // Letter case, white space runs, company suffixes ("ltd", "pharma", ...), dots and commas
    // do not count. The suffixes are removed wherever they stand, also inside a word; both
    // sides are treated alike.
    static QString normalizeCompanyName(const QString &name);
    // Equal, either containing the other, or sharing a first word of 3 or more characters.
    // A name that normalises to empty text never matches: it names no company.
    static bool isReferenceManufacturer(const QString &companyName);

    static void setReferenceManufacturerForTesting(std::optional<QString> name);
    static bool failedForTesting();
    static void resetForTesting();
};

} // namespace orvanta
