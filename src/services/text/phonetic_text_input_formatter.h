#pragma once
// Live phonetic typing. PhoneticTextInputFormatter folds each Latin letter into the word being
// written and shows the whole word in Bangla at once; it remembers the last completed words
// for phrase suggestions. SmartPhoneticTextInputFormatter leaves Latin letters in place and
// converts a word only when a word boundary is typed. BanglaTextService tells whether a text
// holds Bangla.
//
// A formatter belongs to one field and runs on the event loop thread.

#include "utils/text_editing_value.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace orvanta {

class PhoneticTextInputFormatter
{
public:
    // With convertNumbers, typed digits join the word and become Bangla digits; without it a
    // digit ends the word like any other non-letter.
    explicit PhoneticTextInputFormatter(bool convertNumbers = true) : _convertNumbers(convertNumbers) {}

    // The value the field shows after the edit from `oldValue` to `newValue`.
    TextEditingValue formatEditUpdate(const TextEditingValue &oldValue, const TextEditingValue &newValue);

    // Forgets the pending word and the recent words; the next word starts at `position`.
    void resetWord(int position = 0);

    int currentWordStart() const { return _wordStart; }
    QString pendingWord() const { return _pendingWord; }
    // The Latin forms of up to 3 completed words, oldest first.
    QStringList recentWords() const;
    // Where the Bangla rendering of each recent word begins, oldest first.
    QList<int> recentWordStarts() const;
    bool convertNumbers() const { return _convertNumbers; }

private:
    struct CompletedWord
    {
        QString word;
        int start = 0;
    };
    void rememberCompletedWord(const QString &word, int start);
    bool isEnglishChar(const QString &text) const;
    static int findWordStartInMixed(const QString &text, int cursor);

    bool _convertNumbers;
    QString _pendingWord;
    int _wordStart = 0;
    QList<CompletedWord> _recent;
};

class SmartPhoneticTextInputFormatter
{
public:
    TextEditingValue formatEditUpdate(const TextEditingValue &oldValue, const TextEditingValue &newValue) const;
};

class BanglaTextService
{
public:
    static const BanglaTextService &instance();
    // True when any UTF-16 code unit lies in U+0980..U+09FF.
    bool containsBangla(const QString &text) const;

private:
    BanglaTextService() = default;
};

} // namespace orvanta
