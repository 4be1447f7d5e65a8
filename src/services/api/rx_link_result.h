#pragma once
// The outcome of linking a prescription to an appointment, unlinking it, or checking it first.

#include <QString>

#include <optional>
#include <utility>

namespace orvanta {

enum class RxLinkError {
    invalidFormat,
    appointmentNotFound,
    prescriptionNotFound,
    alreadyLinked,
    notLinked,
    limitReached,
    unauthorised,
    network,  // no answer arrived; never read from an answer
    unknown,
};

// The backend's "error_code" (any letter case) first; without a known code, 401/403 is
// unauthorised, 404 prescriptionNotFound, anything else unknown.
RxLinkError rxLinkErrorFromCode(const std::optional<QString> &code, int status);
// The user text of a failure.
QString rxLinkErrorMessage(RxLinkError error);

template<typename T>
struct RxLinkResult
{
    bool success = false;
    std::optional<T> data;             // on success
    std::optional<RxLinkError> error;  // on failure

    static RxLinkResult ok(T value) { return RxLinkResult{true, std::move(value), std::nullopt}; }
    static RxLinkResult failure(RxLinkError e) { return RxLinkResult{false, std::nullopt, e}; }

    // The failure's user text; nothing on success.
    std::optional<QString> message() const
    {
        return error ? std::optional<QString>(rxLinkErrorMessage(*error)) : std::nullopt;
    }
};

} // namespace orvanta
