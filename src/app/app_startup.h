#pragma once
// Brings the process from nothing to a state in which the window can be shown: message filter,
// configuration, record-store folder, one-time store copy, master key, record adapters, and the
// boot sequence started without waiting. The window and the application object are the
// caller's (the program's entry), which runs this first.
//
// Every awaited step logs its own failures and returns, so run() always completes.

#include <QCoro/QCoroTask>
#include <QString>

namespace orvanta {

class Composition;
class DeepLinkSource;

class AppStartup
{
public:
    // The four known layout-noise messages that are dropped instead of logged.
    static bool isDroppedToolkitMessage(const QString &text);
    // Installs the filtering message handler in front of the previous one (once).
    static void installMessageFilter();

    // Steps up to starting the boot sequence over the composition's services; returns without
    // waiting for the sequence. The composition outlives the run and the sequence; `deepLinks`
    // is the platform's source of links (may be null) and outlives the program.
    static QCoro::Task<void> run(Composition *composition, DeepLinkSource *deepLinks);
};

} // namespace orvanta
