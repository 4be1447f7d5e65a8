#include "models/interaction/drug_pair.h"

namespace orvanta {

namespace {

// QChar::isSpace knows the Unicode white space but not the byte-order mark, which pasted
// and imported names sometimes carry.
bool isTrimmable(QChar c) { return c.isSpace() || c.unicode() == 0xFEFF; }

} // namespace

QString normaliseDrugName(const QString &name)
{
    qsizetype begin = 0;
    qsizetype end = name.size();
    while (begin < end && isTrimmable(name.at(begin)))
        ++begin;
    while (end > begin && isTrimmable(name.at(end - 1)))
        --end;
    return name.mid(begin, end - begin).toLower();
}

std::pair<QString, QString> orderedDrugPair(const QString &a, const QString &b)
{
    QString first = normaliseDrugName(a);
    QString second = normaliseDrugName(b);
    if (first > second)
        std::swap(first, second);
    return {first, second};
}

QString drugPairKey(const QString &a, const QString &b, const QString &separator)
{
    const auto [first, second] = orderedDrugPair(a, b);
    return first + separator + second;
}

} // namespace orvanta
