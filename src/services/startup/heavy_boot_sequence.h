#pragma once
// The one boot sequence: opens the services' boxes and loads what the first screens need,
// step by labelled step, after the window is up. Run it through BootService::start.

#include <QCoro/QCoroTask>

namespace orvanta {

class BootService;

QCoro::Task<void> heavyBootSequence(BootService &boot);

} // namespace orvanta
