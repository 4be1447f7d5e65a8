#include "services/database/medicine_database_service.h"

#include "models/json_error.h"
#include "services/database/medicine_search_index.h"
#include "services/database/safe_hoardex.h"
#include "utils/asset_bundle.h"

#include <QCoroFuture>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace orvanta {

namespace {

// One catalogue row with the lower-case texts every query compares.
struct Entry
{
    MedicineData row;
    QString brandLower;
    QString genericLower;
    QString genericKey;  // lower-cased and trimmed
    bool brand = false;
};

Entry makeEntry(MedicineData row);

} // namespace

struct MedicineDatabaseService::Catalogue
{
    std::vector<Entry> entries;
    MedicineSearchIndex index;  // row i of the index is entries[i]
    QSet<QString> mergeKeys;

    void append(MedicineData row)
    {
        Entry e = makeEntry(std::move(row));
        index.append(e.brandLower, e.genericLower);
        entries.push_back(std::move(e));
    }
};

namespace {

using Catalogue = MedicineDatabaseService::Catalogue;

QString mergeKey(const MedicineData &m)
{
    return (m.genericName + QLatin1Char('|') + m.medicineName + QLatin1Char('|') + m.powerStrength).toLower();
}

Entry makeEntry(MedicineData row)
{
    Entry e;
    e.brandLower = row.medicineName.toLower();
    e.genericLower = row.genericName.toLower();
    e.genericKey = e.genericLower.trimmed();
    e.brand = row.category.toLower().contains(QLatin1String("brand"));
    e.row = std::move(row);
    return e;
}

void appendRows(Catalogue &c, MedicineDatabaseService::Rows rows)
{
    c.entries.reserve(c.entries.size() + rows.size());
    for (MedicineData &row : rows) {
        c.mergeKeys.insert(mergeKey(row));
        c.append(std::move(row));
    }
}

} // namespace

MedicineDatabaseService::MedicineDatabaseService(Deps deps) : _deps(std::move(deps)) {}

MedicineDatabaseService::~MedicineDatabaseService() = default;

bool MedicineDatabaseService::_isReference(const MedicineData &row) const
{
    return _deps.isReferenceManufacturer && _deps.isReferenceManufacturer(row.company);
}

MedicineDatabaseService::Rows MedicineDatabaseService::_search(const QString &query, unsigned fields, double minScore,
                                                               int cap, std::initializer_list<Tier> tiers) const
{
    const auto &c = _catalogue;
    if (!c || query.isEmpty())
        return {};
    const QString lowerQuery = query.toLower();
    std::vector<MedicineSearchIndex::Hit> scored = c->index.search(query, fields, minScore, cap);
    auto passes = [&](const Entry &e, Tier t) {
        switch (t) {
        case Tier::BrandPrefix: return e.brandLower.startsWith(lowerQuery);
        case Tier::GenericPrefix: return e.genericLower.startsWith(lowerQuery);
        case Tier::Reference:
            return _isReference(e.row);
        }
        return false;
    };
    // The tiers of each candidate as one number, the first tier in the highest bit, so that
    // a higher number sorts first and each tier is tested once per candidate.
    std::vector<std::pair<unsigned, size_t>> ranked;
    ranked.reserve(scored.size());
    for (const auto &hit : scored) {
        unsigned mask = 0;
        for (Tier t : tiers)
            mask = (mask << 1) | (passes(c->entries[hit.row], t) ? 1u : 0u);
        ranked.emplace_back(mask, hit.row);
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    MedicineDatabaseService::Rows out;
    for (size_t i = 0; i < ranked.size() && i < size_t(MedicineDatabaseService::kResultLimit); ++i)
        out.push_back(c->entries[ranked[i].second].row);
    return out;
}

QCoro::Task<void> MedicineDatabaseService::_mergeEnrichedMedicines()
{
    if (!_catalogue)
        co_return;
    try {
        auto opening = _deps.opener.open<MedicineData>(QString::fromLatin1(MedicineDatabaseService::kEnrichedBox));
        auto box = co_await opening;
        if (!_catalogue || box->isEmpty())
            co_return;
        // Held here: a load that ends meanwhile replaces the catalogue.
        const std::shared_ptr<Catalogue> held = _catalogue;
        Catalogue &c = *held;
        int added = 0;
        for (const auto &value : box->values()) {
            if (!value)
                continue;
            const QString key = mergeKey(*value);
            if (c.mergeKeys.contains(key))
                continue;
            c.mergeKeys.insert(key);
            c.append(*value);
            ++added;
        }
        if (added > 0)
            qInfo().noquote() << QStringLiteral("DrugDB: merged %1 enriched medicines (total %2)")
                                     .arg(added)
                                     .arg(c.entries.size());
    } catch (const std::exception &e) {
        qWarning().noquote() << QStringLiteral("DrugDB: enriched merge failed: ") + QString::fromUtf8(e.what());
    }
}

MedicineDatabaseService::Rows MedicineDatabaseService::parseMedicineJson(const QString &text)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw FormatError(QStringLiteral("medicine database: ") + error.errorString());
    if (!doc.isObject())
        throw FormatError(QStringLiteral("medicine database: the file is not a JSON object"));
    const QJsonObject root = doc.object();
    Rows rows;
    auto readArray = [&rows](const QJsonArray &array) {
        rows.reserve(rows.size() + size_t(array.size()));
        for (const QJsonValue &v : array) {
            if (!v.isObject())
                throw FormatError(QStringLiteral("medicine database: a row is not an object"));
            rows.push_back(MedicineData::fromJson(v.toObject()));
        }
    };
    const QString first = QStringLiteral("generics_allopathic");
    if (root.contains(first)) {
        if (!root.value(first).isArray())
            throw FormatError(QStringLiteral("medicine database: \"generics_allopathic\" is not a list"));
        readArray(root.value(first).toArray());
    }
    // QJsonObject keeps its keys sorted, which stands in for the file's own order.
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != first && it.value().isArray())
            readArray(it.value().toArray());
    return rows;
}

QCoro::Task<void> MedicineDatabaseService::loadDatabase()
{
    if (_catalogue)
        co_return;
    // The worker parses the file and builds the rows' search texts; it hands back the error
    // text itself, since an exception that crosses QtConcurrent loses its message.
    struct Built
    {
        std::shared_ptr<Catalogue> catalogue;
        QString error;
    };
    Built built;
    try {
        const std::optional<QString> text = AssetBundle::loadString(_deps.assets, QString::fromLatin1(kDataFile));
        if (!text)
            throw std::runtime_error("cannot read " + std::string(kDataFile));
        const QString copy = *text;
        QFuture<Built> building = QtConcurrent::run([copy] {
            try {
                auto fresh = std::make_shared<Catalogue>();
                appendRows(*fresh, parseMedicineJson(copy));
                return Built{std::move(fresh), QString()};
            } catch (const std::exception &e) {
                return Built{nullptr, QString::fromUtf8(e.what())};
            }
        });
        built = co_await building;
        if (!built.catalogue)
            throw std::runtime_error(built.error.toStdString());
        qInfo().noquote() << QStringLiteral("Loaded %1 medicines from database").arg(built.catalogue->entries.size());
    } catch (const std::exception &e) {
        qWarning().noquote() << QStringLiteral("Error loading medicine database: ") + QString::fromUtf8(e.what());
        built.catalogue = std::make_shared<Catalogue>();
    }
    // Two loads may overlap: the last one to end sets the catalogue.
    _catalogue = std::move(built.catalogue);
    auto merging = _mergeEnrichedMedicines();
    co_await merging;
}

QCoro::Task<void> MedicineDatabaseService::reloadEnrichedData()
{
    if (!_catalogue) {
        auto loading = loadDatabase();
        co_await loading;
        co_return;
    }
    auto merging = _mergeEnrichedMedicines();
    co_await merging;
}

bool MedicineDatabaseService::isLoaded() const { return bool(_catalogue); }

MedicineDatabaseService::Rows MedicineDatabaseService::getAllMedicines() const
{
    Rows out;
    if (!_catalogue)
        return out;
    out.reserve(_catalogue->entries.size());
    for (const Entry &e : _catalogue->entries)
        out.push_back(e.row);
    return out;
}

MedicineDatabaseService::Rows MedicineDatabaseService::searchByMedicineName(const QString &query) const
{
    return _search(query, MedicineSearchIndex::Brand, 30, 30, {Tier::BrandPrefix, Tier::Reference});
}

MedicineDatabaseService::Rows MedicineDatabaseService::searchByGenericName(const QString &query) const
{
    return _search(query, MedicineSearchIndex::Generic, 30, 30, {Tier::GenericPrefix, Tier::Reference});
}

MedicineDatabaseService::Rows MedicineDatabaseService::searchUnified(const QString &query) const
{
    return _search(query, MedicineSearchIndex::Brand | MedicineSearchIndex::Generic, 25, 50,
                   {Tier::BrandPrefix, Tier::GenericPrefix, Tier::Reference});
}

MedicineDatabaseService::Rows MedicineDatabaseService::getBrandsByGenericName(const QString &genericName) const
{
    Rows out;
    if (!_catalogue || genericName.isEmpty())
        return out;
    const QString g = genericName.toLower().trimmed();
    for (const Entry &e : _catalogue->entries)
        if (e.brand && e.genericKey == g)
            out.push_back(e.row);
    return out;
}

MedicineDatabaseService::Rows MedicineDatabaseService::getBrandsByGenericPrefix(const QString &text) const
{
    if (!_catalogue || text.trimmed().isEmpty())
        return {};
    const QString g = text.toLower().trimmed();
    Rows exact = getBrandsByGenericName(g);
    if (!exact.empty())
        return exact;
    Rows out;
    for (const Entry &e : _catalogue->entries) {
        if (!e.brand)
            continue;
        if (e.genericKey == g ||
            (e.genericKey.startsWith(g) && e.genericKey.size() > g.size() &&
             (e.genericKey.at(g.size()) == QLatin1Char(' ') || e.genericKey.at(g.size()) == QLatin1Char(','))))
            out.push_back(e.row);
    }
    return out;
}

MedicineDatabaseService::Rows MedicineDatabaseService::getReferenceMedicines() const
{
    Rows out;
    if (!_catalogue)
        return out;
    for (const Entry &e : _catalogue->entries) {
        if (out.size() >= size_t(kResultLimit))
            break;
        if (_isReference(e.row))
            out.push_back(e.row);
    }
    return out;
}

MedicineDatabaseService::Rows MedicineDatabaseService::getReferenceMedicinesByGenerics(
    const QStringList &genericNames) const
{
    Rows out;
    if (!_catalogue || genericNames.isEmpty())
        return out;
    QSet<QString> wanted;
    for (const QString &g : genericNames)
        wanted.insert(g.toLower().trimmed());
    for (const Entry &e : _catalogue->entries) {
        if (out.size() >= size_t(kResultLimit))
            break;
        if (wanted.contains(e.genericKey) && _isReference(e.row))
            out.push_back(e.row);
    }
    return out;
}

QStringList MedicineDatabaseService::topBrandNames(int limit) const
{
    QStringList out;
    if (!_catalogue || limit <= 0)
        return out;
    QSet<QString> taken;
    for (const Entry &e : _catalogue->entries) {
        const QString name = e.row.medicineName.trimmed();
        if (name.isEmpty())
            continue;
        const QString lower = name.toLower();
        if (taken.contains(lower))
            continue;
        taken.insert(lower);
        out << name;
        if (out.size() >= limit)
            break;
    }
    return out;
}

QCoro::Task<MedicineDatabaseService::ManufacturerGroups>
MedicineDatabaseService::getAllSimilarMedicinesByManufacturer(QString medicineName, QString genericName)
{
    ManufacturerGroups groups;
    if (!_catalogue || genericName.isEmpty())
        co_return groups;
    const QString g = genericName.toLower().trimmed();
    const QString ownName = medicineName.toLower();
    const bool combination = g.contains(QLatin1Char('+'));
    auto parts = [](const QString &s) {
        QStringList out;
        for (const QString &p : s.split(QLatin1Char('+'))) {
            const QString t = p.trimmed();
            if (!t.isEmpty())
                out << t;
        }
        return out;
    };
    const QStringList gParts = combination ? parts(g) : QStringList{};
    QHash<QString, qsizetype> groupIndex;
    std::vector<std::vector<std::pair<bool, MedicineData>>> members;
    for (const Entry &e : _catalogue->entries) {
        if (e.brandLower == ownName)
            continue;
        const QString &G = e.genericKey;
        bool qualifies = G == g;
        if (!qualifies && combination) {
            const QStringList rowParts = parts(G);
            qualifies = rowParts.size() == gParts.size() &&
                        std::all_of(gParts.begin(), gParts.end(), [&](const QString &p) {
                            return std::any_of(rowParts.begin(), rowParts.end(),
                                               [&](const QString &r) { return r.contains(p) || p.contains(r); });
                        });
        } else if (!qualifies) {
            qualifies = !G.isEmpty() && (G.contains(g) || g.contains(G));
        }
        if (!qualifies)
            continue;
        const QString company = e.row.company.trimmed();
        if (company.isEmpty())
            continue;
        auto it = groupIndex.find(company);
        if (it == groupIndex.end()) {
            it = groupIndex.insert(company, groups.size());
            groups.append({company, {}});
            members.emplace_back();
        }
        members[size_t(*it)].emplace_back(G == g, e.row);
    }
    for (qsizetype i = 0; i < groups.size(); ++i) {
        auto &list = members[size_t(i)];
        std::stable_sort(list.begin(), list.end(), [](const auto &a, const auto &b) {
            if (a.first != b.first)
                return a.first;
            return QString::compare(a.second.medicineName, b.second.medicineName, Qt::CaseSensitive) < 0;
        });
        for (size_t k = 0; k < list.size() && k < size_t(kResultLimit); ++k)
            groups[i].second.push_back(list[k].second);
    }
    co_return groups;
}

} // namespace orvanta
