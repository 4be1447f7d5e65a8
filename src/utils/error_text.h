#pragma once
// The text of a caught failure, for log lines and the error texts services hand back.
// A store error gives its own text form; any other std::exception its what() as UTF-8;
// anything else (and a null pointer) "unknown error". Never throws.

#include <QString>

#include <exception>

namespace orvanta {

QString errorText(const std::exception &error);
QString errorText(const std::exception_ptr &error);

} // namespace orvanta
