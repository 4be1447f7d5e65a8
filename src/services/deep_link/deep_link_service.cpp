#include "services/deep_link/deep_link_service.h"

#include "services/deep_link/deep_link_source.h"

#include <QDebug>
#include <QUrlQuery>

namespace orvanta {

namespace {

bool fieldsFit(const DeepLinkPatientData &d)
{
    auto fits = [](const std::optional<QString> &v, qsizetype max) { return !v || v->size() <= max; };
    return fits(d.patientId, DeepLinkService::kMaxIdLength) && fits(d.appointmentId, DeepLinkService::kMaxIdLength) &&
           fits(d.name, DeepLinkService::kMaxTextLength) && fits(d.phone, DeepLinkService::kMaxTextLength) &&
           fits(d.age, DeepLinkService::kMaxTextLength) && fits(d.gender, DeepLinkService::kMaxTextLength);
}

} // namespace

DeepLinkService::DeepLinkService(QObject *parent) : QObject(parent) {}

void DeepLinkService::init(DeepLinkSource *source)
{
    try {
        if (!source)
            throw DeepLinkUnsupported("no link delivery");
        _source = source;
        connect(source, &DeepLinkSource::linkReceived, this, [this](const QUrl &link) {
            qInfo().noquote() << "DeepLinkService: link received";
            handleLink(link);
        });
        connect(source, &DeepLinkSource::streamError, this, [](const QString &error) {
            qWarning().noquote() << QStringLiteral("⚠️ Deep link stream error: ") + error;
        });
        if (std::optional<QUrl> initial = source->start()) {
            qInfo().noquote() << "DeepLinkService: launched with a link";
            handleLink(*initial);
        }
    } catch (const DeepLinkUnsupported &e) {
        qWarning().noquote() << QStringLiteral("⚠️ Deep links not supported on this platform: ") +
                                    QString::fromUtf8(e.what());
    } catch (const std::exception &e) {
        qWarning().noquote() << QStringLiteral("❌ Error initializing deep links: ") + QString::fromUtf8(e.what());
    }
}

void DeepLinkService::handleLink(const QUrl &link)
{
    const QString scheme = link.scheme().toLower();
    if (scheme != QLatin1String("orvanta")) {
        qWarning().noquote() << QStringLiteral("⚠️ Invalid scheme: ") + scheme;
        return;
    }
    const QString host = link.host().toLower();
    const QStringList segments = link.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QString action = segments.isEmpty() ? QString() : segments.first();
    // Only the query's keys: its values name a patient and stay out of the log.
    QStringList keys;
    for (const auto &item : QUrlQuery(link).queryItems())
        keys << item.first;
    qInfo().noquote() << "DeepLinkService: host" << host << "action" << action << "keys" << keys.join(QLatin1Char(','));
    if (host != QLatin1String("rx") || action != QLatin1String("new"))
        return;
    const DeepLinkPatientData data = DeepLinkPatientData::fromUri(link);
    if (!fieldsFit(data)) {
        qWarning().noquote() << "⚠️ DeepLinkService: link refused, a field is too long";
        return;
    }
    if (_handler)
        _handler(data);
    else
        _pending = data;
}

void DeepLinkService::setCallback(Handler handler)
{
    _handler = std::move(handler);
    if (_handler && _pending) {
        const DeepLinkPatientData data = *std::exchange(_pending, std::nullopt);
        _handler(data);
    }
}

std::optional<DeepLinkPatientData> DeepLinkService::consumePendingDeepLink()
{
    return std::exchange(_pending, std::nullopt);
}

} // namespace orvanta
