#pragma once
// The text of a caught failure, for log lines and the error texts services hand back: a
// std::exception's what() as UTF-8 (a store error's what() is its text form), anything else
// (and a null pointer) "unknown error". Never throws.

#include <QString>

#include <exception>

namespace orvanta {

QString errorText(const std::exception &error);
QString errorText(const std::exception_ptr &error);

} // namespace orvanta
