#pragma once
// The failure of a JSON reader of a record: a present value had the wrong kind.
// Readers throw it; their callers catch it and skip the element.

#include <stdexcept>
#include <string>

#include <QString>

namespace orvanta {

class FormatError : public std::runtime_error
{
public:
    explicit FormatError(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }

    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace orvanta
