#include "services/api/rx_link_result.h"

namespace orvanta {

RxLinkError rxLinkErrorFromCode(const std::optional<QString> &code, int status)
{
    const QString c = code.value_or(QString()).trimmed().toUpper();
    if (c == QLatin1String("INVALID_RX_NUMBER_FORMAT"))
        return RxLinkError::invalidFormat;
    if (c == QLatin1String("APPOINTMENT_NOT_FOUND"))
        return RxLinkError::appointmentNotFound;
    if (c == QLatin1String("PRESCRIPTION_NOT_FOUND"))
        return RxLinkError::prescriptionNotFound;
    if (c == QLatin1String("ALREADY_LINKED"))
        return RxLinkError::alreadyLinked;
    if (c == QLatin1String("NOT_LINKED"))
        return RxLinkError::notLinked;
    if (c == QLatin1String("LINK_LIMIT_REACHED"))
        return RxLinkError::limitReached;
    if (status == 401 || status == 403)
        return RxLinkError::unauthorised;
    if (status == 404)
        return RxLinkError::prescriptionNotFound;
    return RxLinkError::unknown;
}

QString rxLinkErrorMessage(RxLinkError error)
{
    switch (error) {
    case RxLinkError::invalidFormat:
        return QStringLiteral("A prescription number is exactly 9 digits.");
    case RxLinkError::appointmentNotFound:
        return QStringLiteral("This appointment could not be found on the server.");
    case RxLinkError::prescriptionNotFound:
        return QStringLiteral("No prescription with that number in your practice.");
    case RxLinkError::alreadyLinked:
        return QStringLiteral("That prescription is already linked to this appointment.");
    case RxLinkError::notLinked:
        return QStringLiteral("That prescription is not linked to this appointment.");
    case RxLinkError::limitReached:
        return QStringLiteral("This appointment already has 20 linked prescriptions.");
    case RxLinkError::unauthorised:
        return QStringLiteral("Please sign in again to link prescriptions.");
    case RxLinkError::network:
        return QStringLiteral("Linking needs a connection. Try again when you are back online.");
    case RxLinkError::unknown:
        break;
    }
    return QStringLiteral("Could not complete that. Please try again.");
}

} // namespace orvanta
