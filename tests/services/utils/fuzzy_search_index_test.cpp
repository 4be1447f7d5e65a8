// The prepared fuzzy indexes give exactly what the plain procedures give over the same texts,
// on every keystroke of typed queries over a generated register, and again after items change.
#include "utils/fuzzy_filter_index.h"
#include "utils/fuzzy_search.h"
#include "utils/fuzzy_search_index.h"
#include "utils/fuzzy_search_service.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace orvanta;

namespace {

QString u(const char *s)
{
    return QString::fromUtf8(s);
}

struct Row
{
    size_t index;
    QStringList texts;
};

// Names in mixed case with blanks, Bangla, letters that lower-case differently alone and in
// a whole text (İ), full-width letters, empty texts, phone numbers and record ids.
std::vector<Row> generatedRows(size_t count, unsigned seed)
{
    const char *const first[] = {"Md", "Mst", "Abdul", "Rahim", "Karim", "Fatema", "NASRIN", "jamal", "Rokeya", "Hasan",
                                 "Sultana", "Tanvir", "İnan", "Ａrif", "", "Kamal", "Ab", "Ayesha", "x"};
    const char *const last[] = {"Uddin", "Hossain", "Rahman", "Islam", "Khatun", " Begum ", "Chowdhury", "Sarkar", "Miah",
                                "Akter", "Bhuiyan", "Khan", ""};
    const char *const bangla[] = {"রহিম", "করিম উদ্দিন", "ফাতেমা", "নাসরিন আক্তার", "জামাল"};
    std::mt19937 rng(seed);
    std::vector<Row> rows;
    for (size_t i = 0; i < count; ++i) {
        QString name = u(first[rng() % std::size(first)]) + u(" ") + u(last[rng() % std::size(last)]);
        if (i % 9 == 0)
            name = u(bangla[rng() % std::size(bangla)]);
        if (i % 31 == 0)
            name.clear();
        const QString phone = QStringLiteral("01%1").arg(rng() % 1000000000, 9, 10, QLatin1Char('0'));
        const QString id = QStringLiteral("P%1").arg(1000 + i);
        rows.push_back({i, i % 17 == 0 ? QStringList{name} : QStringList{name, phone, id}});
    }
    return rows;
}

QStringList keystrokes()
{
    QStringList out;
    for (const char *typed : {"rahim uddin", "fatema khatun", "sultna begum", "abdul rahmn", "ab", "01712", "p10",
                              "chowdhury", "nasrin", "রহিম", "ka ri"}) {
        const QString q = u(typed);
        for (qsizetype n = 1; n <= q.size(); ++n)
            out << q.left(n);
    }
    for (const char *q : {"RAHIM", " ", "  karim", "İ", "i̇nan", "Ａ", "x", "mdx", "zzzz", "hasan islamx", "uddinn"})
        out << u(q);
    return out;
}

std::vector<size_t> plainSearch(const QString &q, const std::vector<Row> &rows, double threshold, int max)
{
    const std::function<QStringList(const Row &)> texts = [](const Row &r) { return r.texts; };
    std::vector<size_t> out;
    for (const Row &r : FuzzySearchService::fuzzySearch<Row>(q, rows, texts, threshold, max))
        out.push_back(r.index);
    return out;
}

// The fraction scorer as it was before any index, rule by rule, on whole lower-cased copies.
double referenceScore(const QString &rawQuery, const QString &rawCandidate)
{
    const QString q = rawQuery.toLower().trimmed();
    QString c;
    for (QChar ch : rawCandidate)
        c += ch.toLower();
    if (q.isEmpty())
        return 0;
    if (c.contains(q))
        return 1.0;
    const QStringList words = q.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    int hits = 0;
    for (const QString &w : words)
        if (w.size() >= 2 && c.contains(w))
            ++hits;
    if (hits > 0)
        return 0.8 + 0.15 * hits / double(words.size());
    const qsizetype n = q.size();
    if (n < 3)
        return 0;
    int letters = 0;
    qsizetype k = 0, j = 0;
    while (k < n && j < c.size()) {
        if (q[k] == c[j]) {
            ++letters;
            ++k;
            ++j;
        } else if (++j - k > n) {
            ++k;
            j = k;
        }
    }
    const double ratio = letters / double(n);
    if (ratio >= 0.6)
        return ratio * 0.7;
    for (qsizetype i = 0; i + 1 < n; ++i) {
        QString swapped = q;
        std::swap(swapped[i], swapped[i + 1]);
        if (c.contains(swapped))
            return 0.75;
    }
    for (qsizetype i = 0; i < n; ++i) {
        QString shorter = q;
        shorter.remove(i, 1);
        if (shorter.size() >= 2 && c.contains(shorter))
            return 0.7;
    }
    return 0;
}

QStringList referenceFilter(const QString &query, const QStringList &texts)
{
    if (query.isEmpty())
        return texts;
    QList<std::pair<double, QString>> kept;
    for (const QString &t : texts)
        if (const double s = referenceScore(query, t); s >= 0.5)
            kept.append({s, t});
    std::stable_sort(kept.begin(), kept.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QStringList out;
    for (const auto &[s, t] : kept)
        out << t;
    return out;
}

} // namespace

TEST(FuzzySearchIndex, SameItemsInTheSameOrderAsFuzzySearch)
{
    std::vector<Row> rows = generatedRows(3000, 42);
    FuzzySearchIndex index;
    for (const Row &r : rows)
        index.set(r.index, r.texts);

    const QStringList queries = keystrokes();
    auto compareAll = [&] {
        for (const QString &q : queries)
            for (const auto &[threshold, max] : {std::pair{50.0, 50}, std::pair{30.0, 10}, std::pair{80.0, 2000}})
                ASSERT_EQ(index.search(q, threshold, max), plainSearch(q, rows, threshold, max))
                    << q.toStdString() << " at " << threshold;
    };
    compareAll();

    // Changed items are prepared again; an item set past the end appends.
    std::mt19937 rng(3);
    const std::vector<Row> fresh = generatedRows(200, 9);
    for (const Row &f : fresh) {
        const size_t at = rng() % rows.size();
        rows[at].texts = f.texts;
        index.set(at, f.texts);
    }
    rows.push_back({rows.size(), {u("Rahim Uddin")}});
    index.set(rows.back().index, rows.back().texts);
    compareAll();

    // Replacing every item leaves more dead texts than live ones: the index packs itself.
    const std::vector<Row> again = generatedRows(rows.size(), 11);
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].texts = again[i].texts;
        index.set(i, again[i].texts);
    }
    compareAll();
    EXPECT_TRUE(index.search(QString(), 50, 50).empty());
}

TEST(FuzzyFilterIndex, SameTextsInTheSameOrderAsFilterAndSort)
{
    QStringList names;
    for (const Row &r : generatedRows(3000, 7))
        names << r.texts.front();
    // Texts that only the transposition, deletion or in-order rules keep.
    names << u("hemoglobin") << u("xbacd") << u("serum tsh") << u("lipid") << u("complete blood count (CBC)");
    FuzzyFilterIndex index;
    for (qsizetype i = 0; i < names.size(); ++i)
        index.set(i, names[i]);

    QStringList queries = keystrokes();
    queries << u("hemoglobni") << u("abcd") << u("tsh3") << u("lpiid") << u("blood sugar") << u("CBC") << QString();
    for (const QString &q : queries) {
        const QStringList expected = referenceFilter(q, names);
        ASSERT_EQ(FuzzySearch::filterAndSort(q, names), expected) << q.toStdString();
        ASSERT_EQ(index.filterAndSort(q), expected) << q.toStdString();
    }

    index.set(3, u("Sultana Begum"));
    names[3] = u("Sultana Begum");
    index.set(names.size(), u("Abdul Rahman"));
    names << u("Abdul Rahman");
    // Replacing every name, several times over, makes the index pack its bytes.
    for (unsigned round = 0; round < 4; ++round) {
        const std::vector<Row> fresh = generatedRows(size_t(names.size()), 20 + round);
        for (qsizetype i = 0; i < names.size(); ++i) {
            names[i] = fresh[size_t(i)].texts.front();
            index.set(i, names[i]);
        }
    }
    for (const QString &q : queries)
        ASSERT_EQ(index.filterAndSort(q), referenceFilter(q, names)) << q.toStdString();
}
