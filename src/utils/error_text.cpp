#include "utils/error_text.h"

#include "hoardex/hoardex_error.h"

namespace orvanta {

QString errorText(const std::exception &error)
{
    // The store's text survives as it is; its what() is only a UTF-8 copy of it.
    if (const auto *store = dynamic_cast<const hoardex::HoardexException *>(&error))
        return store->text();
    return QString::fromUtf8(error.what());
}

QString errorText(const std::exception_ptr &error)
{
    if (!error)
        return QStringLiteral("unknown error");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return errorText(e);
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace orvanta
