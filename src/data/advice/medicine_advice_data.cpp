#include "data/advice/medicine_advice_data.h"

namespace orvanta {

const QStringList &MedicineAdviceData::phrases()
{
    static const QStringList list{
        QStringLiteral("খাওয়ার আগে"),       QStringLiteral("খাওয়ার পরে"),        QStringLiteral("খালি পেটে"),
        QStringLiteral("রাতে ঘুমানোর আগে"), QStringLiteral("খাবারের সাথে"),       QStringLiteral("খাবারের ৩০ মিনিট আগে"),
        QStringLiteral("সকালে নাস্তার পরে"), QStringLiteral("সকালে নাস্তার আগে"), QStringLiteral("দুপুরে খাওয়ার পরে"),
        QStringLiteral("রাতে খাওয়ার পরে"),  QStringLiteral("প্রয়োজনে"),           QStringLiteral("ব্যথা হলে"),
        QStringLiteral("জ্বর হলে"),          QStringLiteral("পানি দিয়ে গিলে খাবেন"), QStringLiteral("চুষে খাবেন"),
        QStringLiteral("চিবিয়ে খাবেন"),
    };
    return list;
}

QStringList MedicineAdviceData::searchAdvice(const QString &query)
{
    const QString needle = query.toLower();
    QStringList out;
    for (const QString &phrase : phrases()) {
        if (phrase.toLower().contains(needle))
            out.append(phrase);
    }
    return out;
}

} // namespace orvanta
