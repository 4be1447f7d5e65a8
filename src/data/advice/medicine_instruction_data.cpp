#include "data/advice/medicine_instruction_data.h"

#include <QHash>

namespace orvanta {

const QList<MedicineInstruction> &MedicineInstructionData::all()
{
    static const QList<MedicineInstruction> list{
        {QStringLiteral("Take before meals"), QStringLiteral("খাবারের আগে সেবন করুন"), QStringLiteral("timing_food")},
        {QStringLiteral("Take after meals"), QStringLiteral("খাবারের পরে সেবন করুন"), QStringLiteral("timing_food")},
        {QStringLiteral("Take on an empty stomach"), QStringLiteral("খালি পেটে সেবন করুন"), QStringLiteral("timing_food")},
        {QStringLiteral("Complete the full course"), QStringLiteral("পুরো কোর্স শেষ করুন"),
         QStringLiteral("course_completion")},
        {QStringLiteral("Do not stop suddenly"), QStringLiteral("হঠাৎ বন্ধ করবেন না"), QStringLiteral("course_completion")},
        {QStringLiteral("Swallow whole, do not chew"), QStringLiteral("চিবাবেন না, আস্ত গিলে খাবেন"),
         QStringLiteral("technique")},
        {QStringLiteral("Shake well before use"), QStringLiteral("ব্যবহারের আগে ভালো করে ঝাঁকিয়ে নিন"),
         QStringLiteral("technique")},
        {QStringLiteral("May cause drowsiness"), QStringLiteral("ঘুম ঘুম ভাব হতে পারে"), QStringLiteral("safety_warning")},
        {QStringLiteral("Rinse mouth after use"), QStringLiteral("ব্যবহারের পরে কুলি করুন"),
         QStringLiteral("device_specific")},
        {QStringLiteral("Apply a thin layer"), QStringLiteral("পাতলা করে লাগাবেন"), QStringLiteral("route_specific")},
        {QStringLiteral("Keep in a cool, dry place"), QStringLiteral("ঠান্ডা ও শুকনো স্থানে রাখুন"),
         QStringLiteral("storage")},
        {QStringLiteral("Avoid alcohol"), QStringLiteral("মদ্যপান থেকে বিরত থাকুন"), QStringLiteral("lifestyle")},
    };
    return list;
}

const QStringList &MedicineInstructionData::categories()
{
    static const QStringList list{
        QStringLiteral("timing_food"),     QStringLiteral("course_completion"), QStringLiteral("technique"),
        QStringLiteral("safety_warning"),  QStringLiteral("device_specific"),   QStringLiteral("route_specific"),
        QStringLiteral("storage"),         QStringLiteral("lifestyle")};
    return list;
}

QString MedicineInstructionData::categoryLabelBn(const QString &category)
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("timing_food"), QStringLiteral("সময়/খাবার")},
        {QStringLiteral("course_completion"), QStringLiteral("কোর্স সম্পূর্ণকরণ")},
        {QStringLiteral("technique"), QStringLiteral("প্রয়োগবিধি")},
        {QStringLiteral("safety_warning"), QStringLiteral("সতর্কতা")},
        {QStringLiteral("device_specific"), QStringLiteral("ডিভাইস ব্যবহার")},
        {QStringLiteral("route_specific"), QStringLiteral("প্রয়োগপথ")},
        {QStringLiteral("storage"), QStringLiteral("সংরক্ষণ")},
        {QStringLiteral("lifestyle"), QStringLiteral("জীবনযাত্রা")},
    };
    return labels.value(category, category);
}

QStringList MedicineInstructionData::searchPositionInstructions(const QString &query)
{
    static const QStringList kAll{
        QStringLiteral("সোজা হয়ে বসুন ৩০ মিনিট"), QStringLiteral("শুয়ে থাকবেন না ৩০ মিনিট"),
        QStringLiteral("বাম কাত হয়ে শুয়ে"),     QStringLiteral("ডান কাত হয়ে শুয়ে"),
        QStringLiteral("চিত হয়ে শুয়ে"),         QStringLiteral("মাথা পিছনে হেলিয়ে"),
        QStringLiteral("মাথা সামনে ঝুঁকিয়ে"),    QStringLiteral("দাঁড়িয়ে"),
        QStringLiteral("বসে"),                 QStringLiteral("প্রচুর পানি পান করবেন"),
        QStringLiteral("রোদ এড়িয়ে চলবেন"),
    };
    const QString needle = query.trimmed().toLower();
    if (needle.isEmpty())
        return kAll;
    QStringList out;
    for (const QString &entry : kAll) {
        if (entry.toLower().contains(needle))
            out.append(entry);
    }
    return out;
}

} // namespace orvanta
