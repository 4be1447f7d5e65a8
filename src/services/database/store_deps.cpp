#include "services/database/store_deps.h"

#include <QDebug>

#include <exception>

namespace orvanta::database_detail {

namespace {
QCoro::Task<void> drive(QCoro::Task<void> task, QString label)
{
    try {
        co_await task;
    } catch (const std::exception &e) {
        qWarning().noquote() << label << e.what();
    } catch (...) {
        qWarning().noquote() << label << "unknown error";
    }
}
} // namespace

void startLogged(QCoro::Task<void> task, QString label)
{
    // The returned task may be dropped: a started QCoro task runs on and frees itself.
    auto detached = drive(std::move(task), std::move(label));
}

QCoro::Task<QByteArray> keyOf(std::function<QCoro::Task<QByteArray>()> masterKey)
{
    if (!masterKey)
        co_return QByteArray();
    co_return co_await masterKey();
}

} // namespace orvanta::database_detail
