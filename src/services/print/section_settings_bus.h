#pragma once
// One process-wide notifier: the clinical section views and the section settings screens
// re-read the section display settings when it fires.

#include <QObject>

namespace orvanta {

class SectionSettingsBus : public QObject
{
    Q_OBJECT
public:
    static SectionSettingsBus &instance();

    void notify() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();

private:
    SectionSettingsBus() = default;
};

} // namespace orvanta
