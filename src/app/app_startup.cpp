#include "app/app_startup.h"

#include "app/composition.h"
#include "hoardex/hoardex.h"
#include "services/api/http_client_factory.h"
#include "services/config/app_folders.h"
#include "services/config/data_migration_service.h"
#include "services/config/encryption_key_manager.h"
#include "services/config/env_config.h"
#include "services/deep_link/deep_link_service.h"
#include "providers/prescription_ui_template_provider.h"
#include "services/print/private_pdf_files.h"
#include "services/startup/boot_service.h"
#include "utils/parse_failure_logger.h"
#include "services/startup/record_adapter_registration.h"

#include <QDebug>

namespace orvanta {

namespace {

QtMessageHandler &previousHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

void filteringHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (AppStartup::isDroppedToolkitMessage(text))
        return;
    if (QtMessageHandler previous = previousHandler())
        previous(type, context, text);
}

// Started without waiting; BootService itself logs every failure inside the sequence.
QCoro::Task<void> startBoot(BootService *boot, BootService::Sequence sequence)
{
    try {
        co_await boot->start(std::move(sequence));
    } catch (const std::exception &e) {
        qWarning().noquote() << "BootService: unexpected boot failure: " + QString::fromUtf8(e.what());
    }
}

} // namespace

bool AppStartup::isDroppedToolkitMessage(const QString &text)
{
    const auto has = [&text](const char *part) { return text.contains(QLatin1String(part)); };
    return (has("_debugDuringDeviceUpdate") && has("mouse_tracker")) || has("RenderBox was not laid out")
           || has("Cannot hit test a render box with no size") || (has("'child!.hasSize'") && has("shifted_box"));
}

void AppStartup::installMessageFilter()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    previousHandler() = qInstallMessageHandler(&filteringHandler);
}

QCoro::Task<void> AppStartup::run(Composition *composition, DeepLinkSource *deepLinks)
{
    installMessageFilter();

    co_await EnvConfig::init();
    HttpClientFactory::shared();
    // Read once at every start, so a switched-off certificate check is never silent.
    EnvConfig::certificateChecksOnAtStart();
    if (EnvConfig::debugMode())
        EnvConfig::printConfig();

    const QString folder = composition->storeFolder();
    AppFolders::setRecordStoreFolder(folder);
    ParseFailureLogger::setDirectory(folder);
    qInfo().noquote() << "Hoardex database location: " + folder;

    // Preview and share copies a crash left behind.
    PrivatePdfFiles({PrivatePdfFiles::defaultFolder()}).removeLeftovers();

    co_await DataMigrationService::migrateFromDocumentsIfNeeded();
    // Obtained before any box opens, so every later caller gets the cached key.
    co_await composition->keys().getOrCreateKey();

    const QList<int> registered = registerStartupRecordAdapters(composition->engine());
    qInfo().noquote() << "Record adapters registered: " + QString::number(registered.size());

    if (deepLinks)
        composition->deepLinks().init(deepLinks);

    // The first screens read these settings synchronously.
    co_await PrescriptionUiTemplateProvider::preload(&composition->preferences(), &composition->doctor(),
                                                     &composition->uiTemplate());

    startBoot(&composition->boot(), composition->bootSequence());
}

} // namespace orvanta
