#pragma once
// Receives "orvanta://rx/new?..." links, from the launch and while running, checks them and
// hands the patient they name to one handler (the dashboard). Until a handler is set, the
// newest accepted link waits.

#include "models/patient/deep_link_patient_data.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <optional>

namespace orvanta {

class DeepLinkSource;

class DeepLinkService : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(const DeepLinkPatientData &)>;

    explicit DeepLinkService(QObject *parent = nullptr);

    // Starts listening to `source` (not owned; it must outlive the service's use of it).
    // Never fails: an unsupported platform or any error is logged and start-up goes on.
    void init(DeepLinkSource *source);
    void setCallback(Handler handler);
    std::optional<DeepLinkPatientData> consumePendingDeepLink();

    // One link, as if it had arrived from the source.
    void handleLink(const QUrl &link);

    // Longest accepted field texts; a longer one refuses the whole link.
    static constexpr qsizetype kMaxIdLength = 64;
    static constexpr qsizetype kMaxTextLength = 200;

private:
    QPointer<DeepLinkSource> _source;
    Handler _handler;
    std::optional<DeepLinkPatientData> _pending;
};

} // namespace orvanta
