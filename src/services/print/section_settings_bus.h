#pragma once
// The notifier the clinical section views and the section settings screens listen to: they
// re-read the section display settings when it fires. One per process, owned by the
// composition root.

#include <QObject>

namespace orvanta {

class SectionSettingsBus : public QObject
{
    Q_OBJECT
public:
    explicit SectionSettingsBus(QObject *parent = nullptr) : QObject(parent) {}

    void notify() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();
};

} // namespace orvanta
