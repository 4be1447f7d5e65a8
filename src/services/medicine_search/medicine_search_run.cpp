#include "services/medicine_search/medicine_search_run.h"

#include "services/database/medicine_database_service.h"
#include "services/medicine/dosage_form_resolver.h"
#include "services/medicine_search/medicine_search_rules.h"

#include <QSet>

#include <algorithm>

namespace orvanta {

namespace {

// 0 when the name starts with q, 1 when one of its words does, else -1.
int rankOf(const QString &name, const QString &q)
{
    if (name.startsWith(q))
        return 0;
    for (qsizetype at = name.indexOf(q, 1); at > 0; at = name.indexOf(q, at + 1)) {
        if (name.at(at - 1).isSpace())
            return 1;
    }
    return -1;
}

} // namespace

void MedicineSearchRun::setUsed(const QList<std::shared_ptr<MedicineUsage>> &entries)
{
    _used.clear();
    _used.reserve(entries.size());
    for (const auto &e : entries) {
        if (!e)
            continue;
        _used.push_back({e->medicineName.toLower(), e->genericName.toLower(), e->usageCount,
                         MedicineData(e->dosageForm, e->medicineName, e->genericName, e->powerStrength, e->company,
                                      QString())});
    }
}

void MedicineSearchRun::setCustom(const QList<std::shared_ptr<MedicineData>> &rows)
{
    _custom.clear();
    _custom.reserve(rows.size());
    for (const auto &r : rows) {
        if (r)
            _custom.push_back({r->medicineName.toLower(), r->genericName.toLower(), *r});
    }
}

MedicineSearchRun::Rows MedicineSearchRun::usedMatching(const QString &query, SearchType type) const
{
    const QString q = query.toLower();
    if (q.isEmpty())
        return {};
    struct Candidate
    {
        int rank;
        const Used *used;
    };
    std::vector<Candidate> found;
    for (const Used &u : _used) {
        const int rank = rankOf(type == SearchType::Brand ? u.brandLower : u.genericLower, q);
        if (rank >= 0)
            found.push_back({rank, &u});
    }
    std::stable_sort(found.begin(), found.end(), [](const Candidate &a, const Candidate &b) {
        return a.rank != b.rank ? a.rank < b.rank : a.used->count > b.used->count;
    });
    Rows out;
    for (size_t i = 0; i < found.size() && int(i) < kUsedLimit; ++i)
        out.push_back(found[i].used->row);
    return out;
}

MedicineSearchRun::Rows MedicineSearchRun::customMatching(const QString &query) const
{
    const QString q = query.toLower();
    Rows out;
    if (q.isEmpty())
        return out;
    for (const Custom &c : _custom) {
        if (c.brandLower.contains(q) || c.genericLower.contains(q))
            out.push_back(c.row);
    }
    return out;
}

MedicineSearchRun::Rows MedicineSearchRun::merge(const Rows &catalogue, const Rows &custom, const Rows &used,
                                                 const std::optional<QString> &formFilter, size_t limit)
{
    QSet<QString> catalogueNames;
    for (const MedicineData &r : catalogue)
        catalogueNames.insert(r.medicineName + u'_' + r.dosageForm);
    // With history in front, a catalogue row of a used medicine must not show twice; without
    // it, rows of two companies with one key both stay.
    const bool dedupe = !used.empty();
    QSet<QString> seen;
    Rows out;
    const auto offer = [&](const MedicineData &r) {
        if (out.size() >= limit)
            return false;
        if (dedupe) {
            const QString key = medicine_search::uniqueKey(r);
            if (seen.contains(key))
                return true;
            seen.insert(key);
        }
        if (matchesFormFilter(r, formFilter))
            out.push_back(r);
        return true;
    };
    for (const MedicineData &r : used) {
        if (!offer(r))
            return out;
    }
    for (const MedicineData &r : custom) {
        if (!catalogueNames.contains(r.medicineName + u'_' + r.dosageForm) && !offer(r))
            return out;
    }
    for (const MedicineData &r : catalogue) {
        if (!offer(r))
            return out;
    }
    return out;
}

bool MedicineSearchRun::matchesFormFilter(const MedicineData &row, const std::optional<QString> &formFilter)
{
    if (!formFilter)
        return true;
    return DosageFormResolver::resolve(row.dosageForm, row.genericName, row.medicineName) == *formFilter;
}

MedicineSearchRun::Rows MedicineSearchRun::run(const QString &query, SearchType type,
                                               const std::optional<QString> &formFilter, size_t limit) const
{
    const QString q = query.trimmed();
    if (q.isEmpty())
        return {};
    const Rows catalogue = type == SearchType::Brand ? _catalogue.searchUnified(q) : _catalogue.searchByGenericName(q);
    return merge(catalogue, customMatching(q), usedMatching(q, type), formFilter, limit);
}

} // namespace orvanta
