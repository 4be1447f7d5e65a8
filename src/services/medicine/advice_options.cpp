#include "services/medicine/advice_options.h"

#include "data/advice/medicine_advice_data.h"
#include "data/advice/medicine_instruction_data.h"
#include "services/text/phonetic_bangla_service.h"

#include <algorithm>

namespace orvanta {

namespace {

constexpr int kEmptyQueryCustom = 3;
constexpr int kEmptyQueryPhrases = 3;
constexpr int kPhoneticItems = 5;

bool containsFolded(const QString &text, const QString &needle) { return text.toLower().contains(needle.toLower()); }

void appendNew(QStringList &list, const QStringList &from, int limit = -1)
{
    int taken = 0;
    for (const QString &t : from) {
        if (limit >= 0 && taken >= limit)
            return;
        if (!list.contains(t)) {
            list.append(t);
            ++taken;
        }
    }
}

QList<AdviceCategoryGroup> groupsFor(const QString &query, const QStringList &phonetic, const QStringList &flat)
{
    QList<AdviceCategoryGroup> groups;
    for (const QString &category : MedicineInstructionData::categories()) {
        AdviceCategoryGroup g{category, {}};
        for (const MedicineInstruction &i : MedicineInstructionData::all()) {
            if (i.category != category || flat.contains(i.textBn))
                continue;
            bool match = query.isEmpty() || containsFolded(i.textEn, query) || containsFolded(i.textBn, query);
            for (const QString &p : phonetic)
                match = match || (!p.isEmpty() && i.textBn.contains(p));
            if (match)
                g.items.append(i.textBn);
        }
        if (!g.items.isEmpty())
            groups.append(g);
    }
    return groups;
}

} // namespace

AdviceOfferings AdviceOptions::build(const QString &rawQuery, const Sources &s, const QStringList &phonetic)
{
    const QString query = rawQuery.trimmed();
    AdviceOfferings out;
    QStringList flat;
    if (query.isEmpty()) {
        flat = s.medicineAdvice;
        appendNew(flat, s.custom, kEmptyQueryCustom);
        appendNew(flat, MedicineAdviceData::phrases(), kEmptyQueryPhrases);
    } else {
        flat = MedicineAdviceData::searchAdvice(query);
        if (!PhoneticBanglaService::containsBangla(query)) {
            for (const QString &p : phonetic)
                flat += MedicineAdviceData::searchAdvice(p);
        }
        QStringList custom, chosen;
        for (const QString &c : s.custom) {
            if (containsFolded(c, query))
                custom.append(c);
        }
        for (const QString &c : s.selected) {
            if (containsFolded(c, query))
                chosen.append(c);
        }
        appendNew(flat, custom);
        appendNew(flat, chosen);
    }
    out.groups = groupsFor(query, phonetic, flat);
    // The phonetic panel offers these already; repeats keep their first place.
    for (const QString &t : flat) {
        if (!phonetic.contains(t) && !out.flat.contains(t))
            out.flat.append(t);
    }
    if (!query.isEmpty()) {
        const QString folded = query.toLower();
        auto holds = [&folded](const QStringList &list) {
            return std::any_of(list.begin(), list.end(), [&folded](const QString &t) { return t.toLower() == folded; });
        };
        out.create = !holds(flat) && !holds(s.selected) && !holds(MedicineAdviceData::phrases()) && !holds(s.custom);
    }
    return out;
}

QList<AdviceCategoryGroup> AdviceOptions::shownGroups(const QList<AdviceCategoryGroup> &groups,
                                                      const std::optional<QString> &chosen)
{
    if (!chosen)
        return groups;
    for (const AdviceCategoryGroup &g : groups) {
        if (g.category == *chosen)
            return {g};
    }
    return {};
}

QStringList AdviceOptions::phoneticItems(const QString &rawQuery, const QStringList &suggestions)
{
    const QString query = rawQuery.trimmed();
    QStringList out;
    if (query.isEmpty() || PhoneticBanglaService::containsBangla(query))
        return out;
    for (const QString &s : suggestions) {
        if (out.size() >= kPhoneticItems)
            break;
        if (!s.isEmpty() && !out.contains(s))
            out.append(s);
    }
    return out;
}

} // namespace orvanta
