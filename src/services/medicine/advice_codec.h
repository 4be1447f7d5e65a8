#pragma once
// A line's advice list in its one stored text. Print and the backend read the texts joined by
// ", "; a ", " inside one advice is written as "," and a no-break space so that reading the
// text back gives the same list.

#include <QString>
#include <QStringList>

namespace orvanta {

class AdviceCodec
{
public:
    // The texts joined with ", ", each inner ", " written as ",\u00A0".
    static QString join(const QStringList &advice);
    // The inverse of join: split at ", ", each ",\u00A0" read back as ", ". Empty text gives
    // an empty list.
    static QStringList split(const QString &text);
    // For advice from other sources (remembered doses): split at every "," that is not
    // followed by a no-break space, pieces trimmed, blank pieces dropped.
    static QStringList splitLoose(const QString &text);
};

} // namespace orvanta
