#pragma once
// What a test needs to build its own REST client: the preferences file of its folder and
// waits short enough for retries to finish within a test.

#include "services/api/api_service.h"
#include "services/config/preferences.h"
#include "support/test_support.h"

#include <chrono>

namespace orvanta::test {

// Points the preferences at "prefs.ini" in `dir` and returns them. Call it where a fixture's
// members are built, before any member keeps a reference to the store: choosing another file
// later leaves such references dangling.
inline Preferences &preferencesIn(const TempDir &dir)
{
    Preferences::useFileForTesting(dir.file(QStringLiteral("prefs.ini")));
    return Preferences::instance();
}

// Retries 10 ms apart, two seconds per attempt; sign-in calls keep their own limits.
inline ApiService::Timing quickApiTiming()
{
    using namespace std::chrono_literals;
    ApiService::Timing t;
    t.backoffUnit = 10ms;
    t.getTimeout = 2s;
    t.postTimeout = 2s;
    return t;
}

} // namespace orvanta::test
