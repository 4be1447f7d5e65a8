#include "services/database/database_links.h"

#include <QDebug>

#include <exception>

namespace orvanta {

DatabaseLinks &DatabaseLinks::instance()
{
    static DatabaseLinks links;
    return links;
}

std::optional<QString> DatabaseLinks::userId()
{
    const auto &fn = instance().currentDoctor;
    if (!fn)
        return std::nullopt;
    auto id = fn().userId;
    if (id && id->trimmed().isEmpty())
        return std::nullopt;
    return id;
}

QCoro::Task<QByteArray> DatabaseLinks::key()
{
    auto fn = instance().masterKey;
    if (!fn)
        co_return QByteArray();
    co_return co_await fn();
}

QDateTime DatabaseLinks::now()
{
    const auto &fn = instance().clock;
    return fn ? fn() : QDateTime::currentDateTime();
}

namespace database_detail {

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

} // namespace database_detail

} // namespace orvanta
