#pragma once
// The text of a failure the sync catches at its boundary and turns into a report or a log
// line: the exception's message, or "unknown error" for anything that is not a
// std::exception.

#include <QString>

#include <exception>

namespace orvanta::sync {

inline QString errorText(const std::exception &e) { return QString::fromUtf8(e.what()); }

inline QString errorText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return errorText(e);
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace orvanta::sync
