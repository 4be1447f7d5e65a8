#pragma once
// One search of the medicine search dialog: the catalogue's fuzzy search, the doctor's custom
// medicines and the medicines he has used, merged into one list with his own history first,
// duplicates removed by the unique key, narrowed by the formulation filter.
//
// The used and custom medicines are a snapshot in memory that the owner refreshes (on opening,
// after a pick, a pin or a new custom medicine); a run never waits for a store or the network,
// so it can run on every keystroke. Event loop thread only.

#include "models/medicine/medicine_data.h"
#include "models/medicine/medicine_usage.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace orvanta {

class MedicineDatabaseService;

class MedicineSearchRun
{
public:
    using Rows = std::vector<MedicineData>;
    enum class SearchType { Brand, Generic };

    static constexpr int kUsedLimit = 10;

    explicit MedicineSearchRun(const MedicineDatabaseService &catalogue) : _catalogue(catalogue) {}

    void setUsed(const QList<std::shared_ptr<MedicineUsage>> &entries);
    void setCustom(const QList<std::shared_ptr<MedicineData>> &rows);
    int usedCount() const { return int(_used.size()); }
    int customCount() const { return int(_custom.size()); }

    // The first `limit` rows for the query, best first; empty for a blank query. Rows past the
    // limit are never keyed or filtered: the dropdown shows the first 20.
    Rows run(const QString &query, SearchType type, const std::optional<QString> &formFilter,
             size_t limit = SIZE_MAX) const;

    // At most 10 used medicines whose brand (or generic) name starts with the query (rank 0)
    // or has a word that does (rank 1); rank first, then the higher count.
    Rows usedMatching(const QString &query, SearchType type) const;
    // Custom medicines whose brand or generic name contains the query, ignoring case.
    Rows customMatching(const QString &query) const;

    // Custom rows no catalogue row names the same (name_form), then the catalogue rows; with
    // used rows, they lead and later rows of the same unique key are dropped.
    static Rows merge(const Rows &catalogue, const Rows &custom, const Rows &used,
                      const std::optional<QString> &formFilter = std::nullopt, size_t limit = SIZE_MAX);
    // No filter passes everything; else the row's canonical form must equal the code.
    static bool matchesFormFilter(const MedicineData &row, const std::optional<QString> &formFilter);

private:
    struct Used
    {
        QString brandLower;
        QString genericLower;
        qint64 count = 0;
        MedicineData row;
    };
    struct Custom
    {
        QString brandLower;
        QString genericLower;
        MedicineData row;
    };

    const MedicineDatabaseService &_catalogue;
    std::vector<Used> _used;
    std::vector<Custom> _custom;
};

} // namespace orvanta
