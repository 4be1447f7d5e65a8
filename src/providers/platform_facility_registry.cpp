#include "providers/platform_facility_registry.h"

#include <QDebug>

#include <stdexcept>

namespace orvanta {

QString toName(Facility facility)
{
    static const char *names[] = {"",
                                  "DeepLinks",
                                  "AudioPlayback",
                                  "DeviceInfo",
                                  "FilePicking",
                                  "FilePanels",
                                  "LocalNotifications",
                                  "SecureKeyStorage",
                                  "DeviceOwnerAuthentication",
                                  "OpenFile",
                                  "ApplicationInfo",
                                  "FolderLookup",
                                  "PdfPageRendering",
                                  "Printing",
                                  "AudioRecording",
                                  "DisplayInfo",
                                  "Sharing",
                                  "Preferences",
                                  "SpeechRecognition",
                                  "OpenUrl",
                                  "VideoPlayback",
                                  "WindowManagement",
                                  "BackgroundTasks"};
    return QString::fromLatin1(names[int(facility)]);
}

const QList<Facility> &PlatformFacilityRegistry::requiredOrder()
{
    static const QList<Facility> order = [] {
        QList<Facility> all;
        for (int f = int(Facility::DeepLinks); f <= int(Facility::BackgroundTasks); ++f) {
            const auto facility = Facility(f);
            if (facility != Facility::DeviceOwnerAuthentication && facility != Facility::SpeechRecognition
                && facility != Facility::VideoPlayback)
                all.append(facility);
        }
        return all;
    }();
    return order;
}

void PlatformFacilityRegistry::registerFacility(std::unique_ptr<PlatformFacility> facility)
{
    if (!facility)
        throw std::logic_error("null facility");
    const Facility f = facility->facility();
    if (!_order.isEmpty() && int(f) <= int(_order.last()))
        throw std::logic_error("facility registered out of order: " + toName(f).toStdString());
    _order.append(f);
    _facilities.emplace(f, std::move(facility));
    qInfo().noquote() << "PlatformFacilityRegistry: registered " + toName(f);
}

bool PlatformFacilityRegistry::isComplete() const
{
    for (Facility f : requiredOrder()) {
        if (!_facilities.count(f))
            return false;
    }
    return true;
}

} // namespace orvanta
