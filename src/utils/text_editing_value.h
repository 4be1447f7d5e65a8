#pragma once
// What an input formatter sees of a text field: the text, the selection and the range an
// input method is still composing. Offsets are UTF-16 positions in `text`.

#include <QString>

namespace orvanta {

struct TextEditingValue
{
    QString text;
    int selectionBase = -1;    // -1: no valid selection
    int selectionExtent = -1;
    int composingStart = -1;   // -1: nothing is being composed
    int composingEnd = -1;

    static TextEditingValue collapsed(const QString &text, int caret) { return {text, caret, caret, -1, -1}; }

    bool selectionValid() const { return selectionBase >= 0 && selectionExtent >= 0; }
    bool isComposing() const { return composingStart >= 0 && composingEnd > composingStart; }

    friend bool operator==(const TextEditingValue &, const TextEditingValue &) = default;
};

} // namespace orvanta
