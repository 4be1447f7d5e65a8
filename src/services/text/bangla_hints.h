#pragma once
// The reference tables of phonetic typing: common letters and conjuncts with their Latin
// spellings. Shown by the typing helper sheet; the conjunct table also feeds suggestions.

#include <QList>
#include <QString>
#include <QStringList>

namespace orvanta {

struct BanglaHint
{
    QString bangla;
    QString latin;  // one or more spellings separated by "/"
    QString note;

    QStringList spellings() const { return latin.split(QLatin1Char('/')); }
};

// 20 rows, "আ / া" first.
const QList<BanglaHint> &basicHints();
// 61 rows, "ক্ষ" first.
const QList<BanglaHint> &conjunctHints();

} // namespace orvanta
