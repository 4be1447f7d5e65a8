#include "models/examination/custom_exam_item_block.h"

#include <QRegularExpression>

namespace orvanta {

namespace {
const QString kOpen = QString(3, QChar(0x200B));
const QString kClose = QString(4, QChar(0x200B));
} // namespace

QList<CustomExamItem> CustomExamItemBlock::loadFromExamination(const QVariantMap &examination)
{
    QList<CustomExamItem> out;
    const QVariant list = examination.value(QStringLiteral("custom_exam_items"));
    if (list.typeId() == QMetaType::QVariantList) {
        for (const QVariant &v : list.toList()) {
            const CustomExamItem item = v.typeId() == QMetaType::QVariantMap
                ? CustomExamItem{v.toMap().value("name").toString(), v.toMap().value("note").toString()}
                : CustomExamItem{v.toString(), {}};
            if (!item.name.trimmed().isEmpty())
                out << item;
        }
        return out;
    }
    for (const QString &line : examination.value(QStringLiteral("custom_exam")).toString().split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            out << CustomExamItem{line.trimmed(), {}};
    return out;
}

void CustomExamItemBlock::writeToExamination(QVariantMap &examination, const QList<CustomExamItem> &items)
{
    QVariantList list;
    QStringList labels;
    for (const CustomExamItem &i : items) {
        if (i.name.trimmed().isEmpty())
            continue;
        list << QVariantMap{{QStringLiteral("name"), i.name}, {QStringLiteral("note"), i.note}};
        labels << i.displayLabel();
    }
    examination.insert(QStringLiteral("custom_exam_items"), list);
    examination.insert(QStringLiteral("custom_exam"), labels.join(QLatin1Char('\n')));
}

QString CustomExamItemBlock::previewBlock(const QList<CustomExamItem> &items)
{
    QStringList labels;
    for (const CustomExamItem &i : items)
        if (!i.name.trimmed().isEmpty())
            labels << i.displayLabel();
    return labels.join(QLatin1Char('\n'));
}

QString CustomExamItemBlock::mergePreview(const QString &text, const QList<CustomExamItem> &items)
{
    static const QRegularExpression block(kOpen + QStringLiteral("[\\s\\S]*?") + kClose);
    QString rest = text;
    rest.remove(block);
    QStringList labels;
    for (const CustomExamItem &i : items)
        labels << i.displayLabel();
    // A block cut by an earlier line removal has lost a marker: its lines go by their label.
    QStringList kept;
    for (const QString &line : rest.split(QLatin1Char('\n'))) {
        const QString bare = QString(line).remove(QChar(0x200B)).trimmed();
        if (bare.isEmpty() ? line.contains(QChar(0x200B)) : labels.contains(bare))
            continue;
        kept << line;
    }
    rest = kept.join(QLatin1Char('\n')).trimmed();
    const QString fresh = previewBlock(items);
    if (fresh.isEmpty())
        return rest;
    const QString wrapped = kOpen + fresh + kClose;
    return rest.isEmpty() ? wrapped : rest + QStringLiteral("\n\n") + wrapped;
}

} // namespace orvanta
