#pragma once
// The built-in Bangla advice phrases a medicine line offers (meal timing, time of day).
// Constant data.

#include <QStringList>

namespace orvanta {

class MedicineAdviceData
{
public:
    static const QStringList &phrases();
    // The phrases whose lower-cased text contains the lower-cased query, in catalogue order;
    // all of them for an empty query.
    static QStringList searchAdvice(const QString &query);
};

} // namespace orvanta
