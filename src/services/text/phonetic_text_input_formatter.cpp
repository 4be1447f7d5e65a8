#include "services/text/phonetic_text_input_formatter.h"

#include "services/text/phonetic_bangla_service.h"

#include <QRegularExpression>

namespace orvanta {

namespace {

const QRegularExpression &lettersPattern()
{
    static const QRegularExpression re(QStringLiteral("^[a-zA-Z]+$"));
    return re;
}

const QRegularExpression &digitsPattern()
{
    static const QRegularExpression re(QStringLiteral("^[0-9]+$"));
    return re;
}

// One boundary character: white space, . , ; : ! ? - ( ) [ ] { } / \ or the dari.
const QRegularExpression &wordBoundaryPattern()
{
    static const QRegularExpression re(QString::fromUtf8("[\\s.,;:!?\\-\\(\\)\\[\\]\\{\\}\\/\\\\।]"));
    return re;
}

// The same set without the dari.
const QRegularExpression &smartWordBoundaryPattern()
{
    static const QRegularExpression re(QStringLiteral("[\\s.,;:!?\\-\\(\\)\\[\\]\\{\\}\\/\\\\]"));
    return re;
}

bool isBoundary(const QRegularExpression &re, QChar c) { return re.match(QString(c)).hasMatch(); }

} // namespace

QStringList PhoneticTextInputFormatter::recentWords() const
{
    QStringList out;
    for (const CompletedWord &w : _recent)
        out << w.word;
    return out;
}

QList<int> PhoneticTextInputFormatter::recentWordStarts() const
{
    QList<int> out;
    for (const CompletedWord &w : _recent)
        out << w.start;
    return out;
}

void PhoneticTextInputFormatter::resetWord(int position)
{
    _pendingWord.clear();
    _wordStart = position;
    _recent.clear();
}

void PhoneticTextInputFormatter::rememberCompletedWord(const QString &word, int start)
{
    _recent.append({word, start});
    if (_recent.size() > 3)
        _recent.removeFirst();
}

bool PhoneticTextInputFormatter::isEnglishChar(const QString &text) const
{
    if (_convertNumbers && digitsPattern().match(text).hasMatch())
        return true;
    return lettersPattern().match(text).hasMatch();
}

int PhoneticTextInputFormatter::findWordStartInMixed(const QString &text, int cursor)
{
    if (text.isEmpty() || cursor <= 0)
        return 0;
    for (int i = std::min<int>(cursor - 1, int(text.size()) - 1); i >= 1; --i)
        if (isBoundary(wordBoundaryPattern(), text.at(i)))
            return i + 1;
    return 0;
}

TextEditingValue PhoneticTextInputFormatter::formatEditUpdate(const TextEditingValue &oldValue,
                                                              const TextEditingValue &newValue)
{
    if (newValue.isComposing())
        return newValue;
    const QString &oldText = oldValue.text;
    const QString &newText = newValue.text;
    if (newText.isEmpty()) {
        resetWord(0);
        return newValue;
    }
    if (_wordStart > oldText.size())
        resetWord(0);

    const int cursor = std::clamp(newValue.selectionBase, 0, int(newText.size()));
    if (newText.size() < oldText.size()) {
        _pendingWord.clear();
        _recent.clear();
        _wordStart = findWordStartInMixed(newText, cursor);
        return newValue;
    }
    if (newText.size() == oldText.size())
        return newValue;

    int i = 0;
    const int common = int(std::min(oldText.size(), newText.size()));
    while (i < common && oldText.at(i) == newText.at(i))
        ++i;
    const QString inserted = newText.mid(i, newText.size() - oldText.size());

    const PhoneticBanglaService &phonetic = PhoneticBanglaService::instance();
    if (inserted.size() == 1 && isBoundary(wordBoundaryPattern(), inserted.at(0))) {
        const QChar boundary = inserted.at(0);
        if (_pendingWord.isEmpty()) {
            _wordStart = cursor;
            if (boundary != QLatin1Char(' '))
                _recent.clear();
            return newValue;
        }
        const QString bangla = phonetic.parse(_pendingWord);
        const QString before = newText.left(_wordStart);
        const QString result = before + bangla + boundary + newText.mid(cursor);
        if (boundary == QLatin1Char(' '))
            rememberCompletedWord(_pendingWord, _wordStart);
        else
            _recent.clear();
        _pendingWord.clear();
        _wordStart = int(before.size() + bangla.size() + 1);
        return TextEditingValue::collapsed(result, _wordStart);
    }

    if (!isEnglishChar(inserted)) {
        _pendingWord.clear();
        _wordStart = cursor;
        _recent.clear();
        return newValue;
    }

    if (_pendingWord.isEmpty())
        _wordStart = i;
    _pendingWord += inserted;
    const QString bangla = phonetic.parse(_pendingWord);
    const QString before = newText.left(_wordStart);
    const QString result = before + bangla + newText.mid(cursor);
    return TextEditingValue::collapsed(result, int(before.size() + bangla.size()));
}

TextEditingValue SmartPhoneticTextInputFormatter::formatEditUpdate(const TextEditingValue &oldValue,
                                                                   const TextEditingValue &newValue) const
{
    const QString &text = newValue.text;
    const int cursor = newValue.selectionBase;
    if (newValue.isComposing() || text.isEmpty() || text.size() < oldValue.text.size() || cursor <= 0
        || cursor > text.size() || !isBoundary(smartWordBoundaryPattern(), text.at(cursor - 1)))
        return newValue;

    const QString before = text.left(cursor - 1);
    const QString after = text.mid(cursor);
    int start = 0;
    for (int i = int(before.size()) - 1; i >= 1; --i) {
        const QChar c = before.at(i);
        if (isBoundary(smartWordBoundaryPattern(), c) || (c.unicode() >= 0x0980 && c.unicode() <= 0x09FF)) {
            start = i + 1;
            break;
        }
    }
    const QString bangla = PhoneticBanglaService::instance().parse(before.mid(start));
    const QString head = before.left(start) + bangla + text.at(cursor - 1);
    return TextEditingValue::collapsed(head + after, int(head.size()));
}

const BanglaTextService &BanglaTextService::instance()
{
    static const BanglaTextService service;
    return service;
}

bool BanglaTextService::containsBangla(const QString &text) const
{
    for (QChar c : text)
        if (c.unicode() >= 0x0980 && c.unicode() <= 0x09FF)
            return true;
    return false;
}

} // namespace orvanta
