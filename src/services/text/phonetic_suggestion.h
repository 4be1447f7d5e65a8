#pragma once
// One alternative offered while typing Bangla phonetically.

#include <QMetaType>
#include <QString>

namespace orvanta {

enum class PhoneticSuggestionKind { phonetic, word, conjunct };

struct PhoneticSuggestion
{
    QString text;          // Bangla to insert
    QString label;         // "ফোনেটিক", "শব্দ", "যুক্তবর্ণ" or "বাক্যাংশ"
    PhoneticSuggestionKind kind = PhoneticSuggestionKind::phonetic;
    int contextWords = 0;  // completed words replaced together with the current word

    friend bool operator==(const PhoneticSuggestion &, const PhoneticSuggestion &) = default;
};

} // namespace orvanta

Q_DECLARE_METATYPE(orvanta::PhoneticSuggestion)
