#include "app/app_entry.h"
#include "app/composition.h"
#include "app/main_app_window.h"
#include "app/qt_platform_facilities.h"
#include "providers/platform_facility_registry.h"
#include "services/config/env_config.h"
#include "services/deep_link/deep_link_source.h"
#include "services/deep_link/single_instance.h"
#include "services/text/bangla_input_provider.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvanta RX"));
    QApplication::setOrganizationName(QStringLiteral("Orvanta"));
    QApplication::setApplicationVersion(QStringLiteral(ORVANTA_VERSION));

    // One program per user: a later launch hands its link (or just itself) to the running one,
    // which raises its window, and ends here.
    orvanta::SingleInstance::Options single;
    single.folder = orvanta::SingleInstance::defaultFolder();
    orvanta::SingleInstance instance(single);
    if (instance.claim() == orvanta::SingleInstance::Claim::running) {
        const auto link = orvanta::LocalSocketLinkSource::linkInArguments(QCoreApplication::arguments());
        if (instance.handOver(link))
            return 0;
        std::fprintf(stderr, "Orvanta RX is already running but did not answer.\n");
        return 1;
    }

    // "--config KEY=VALUE" sets a deployment setting for this run only (a local backend for
    // a demo, say).
    for (const QString &line : orvanta::EnvConfig::applyCommandLine(QCoreApplication::arguments()))
        std::fprintf(stderr, "%s\n", qPrintable(line));

    orvanta::Composition composition;
    orvanta::MainAppWindow window(composition.banglaInput());
    window.followLaterLaunches(instance);
    orvanta::PlatformFacilityRegistry facilities;
    orvanta::registerPlatformFacilities(facilities, &instance);

    // For automated runs: close the main window after the given time, exactly as a user would.
    bool hasDelay = false;
    const int closeAfterMs = qEnvironmentVariableIntValue("ORVANTA_CLOSE_MAIN_WINDOW_AFTER_MS", &hasDelay);
    if (hasDelay)
        QTimer::singleShot(closeAfterMs, &window, [&window]() { window.close(); });

    const int code = orvanta::runApp(window, composition, facilities);
    // Every store write is synced when it completes, so nothing is left to flush. Leave
    // without the process-exit teardown: Qt's D-Bus thread (opened by the keychain) can still
    // run then, and its thread-local cleanup crashes now and again after a clean quit.
    std::fflush(nullptr);
    std::_Exit(code);
}
