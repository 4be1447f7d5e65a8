#pragma once
// The platform facilities through which the application reaches the system, as small
// interfaces of its own. The program registers one implementation of each, in the fixed order
// of `Facility`, before the application's entry point runs. Three facilities of that order
// have no user in the application and are not provided: device-owner authentication, speech
// recognition and video playback.

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace orvanta {

class DeepLinkSource;
class NotificationPresenter;

enum class Facility {
    DeepLinks = 1,
    AudioPlayback,
    DeviceInfo,
    FilePicking,
    FilePanels,
    LocalNotifications,
    SecureKeyStorage,
    DeviceOwnerAuthentication,
    OpenFile,
    ApplicationInfo,
    FolderLookup,
    PdfPageRendering,
    Printing,
    AudioRecording,
    DisplayInfo,
    Sharing,
    Preferences,
    SpeechRecognition,
    OpenUrl,
    VideoPlayback,
    WindowManagement,
    BackgroundTasks,
};

QString toName(Facility facility);

class PlatformFacility
{
public:
    virtual ~PlatformFacility() = default;
    virtual Facility facility() const = 0;
};

template<Facility F>
class FacilityOf : public PlatformFacility
{
public:
    static constexpr Facility kFacility = F;
    Facility facility() const override { return F; }
};

// Custom-scheme links handed to the running program.
class DeepLinkFacility : public FacilityOf<Facility::DeepLinks>
{
public:
    // Owned by the facility; lives as long as the program.
    virtual DeepLinkSource *source() = 0;
};

class AudioPlaybackFacility : public FacilityOf<Facility::AudioPlayback>
{
public:
    virtual bool play(const QString &filePath) = 0;
    virtual void stop() = 0;
};

class DeviceInfoFacility : public FacilityOf<Facility::DeviceInfo>
{
public:
    virtual QString deviceId() const = 0;
    virtual QString deviceName() const = 0;
    virtual QString osVersion() const = 0;
};

class FilePickingFacility : public FacilityOf<Facility::FilePicking>
{
public:
    // Empty when cancelled.
    virtual QStringList pickFiles(QWidget *parent, const QString &title, const QStringList &nameFilters,
                                  bool multiple) = 0;
};

class FilePanelsFacility : public FacilityOf<Facility::FilePanels>
{
public:
    virtual QString saveFile(QWidget *parent, const QString &title, const QString &suggestedName,
                             const QStringList &nameFilters) = 0;
    virtual QString openDirectory(QWidget *parent, const QString &title) = 0;
};

class LocalNotificationsFacility : public FacilityOf<Facility::LocalNotifications>
{
public:
    virtual bool isAvailable() const = 0;
    // What shows a notification on this platform; the notification service is given it.
    virtual std::shared_ptr<NotificationPresenter> presenter() const = 0;
};

class SecureKeyStorageFacility : public FacilityOf<Facility::SecureKeyStorage>
{
public:
    virtual QString backendName() const = 0;
};

class OpenFileFacility : public FacilityOf<Facility::OpenFile>
{
public:
    virtual bool openFile(const QString &path) = 0;
};

class ApplicationInfoFacility : public FacilityOf<Facility::ApplicationInfo>
{
public:
    virtual QString appName() const = 0;
    virtual QString version() const = 0;
    virtual QString buildNumber() const = 0;
};

class FolderLookupFacility : public FacilityOf<Facility::FolderLookup>
{
public:
    virtual QString applicationSupport() const = 0;
    virtual QString documents() const = 0;
    virtual QString temporary() const = 0;
};

class PdfPageRenderingFacility : public FacilityOf<Facility::PdfPageRendering>
{
public:
    virtual int pageCount(const QByteArray &pdf) = 0;
    // PNG bytes of one page, empty on failure.
    virtual QByteArray renderPage(const QByteArray &pdf, int page, double scale) = 0;
    // The given 0-based pages at `dpi`, in the given order, on white; throws std::runtime_error
    // when the document cannot be read or a page does not exist.
    virtual QList<QImage> renderPages(const QByteArray &pdf, const QList<int> &pages, double dpi) = 0;
};

struct SystemPrinter
{
    QString name;
    bool isDefault = false;
};

struct SystemPrintJob
{
    QString jobName;
    // The paper in points, and the edge margins of its format.
    QSizeF paperPoints;
    double edgeMarginPoints = 0;
    // Preselected in the dialog when the system knows it; empty for the system's default.
    QString printerName;
};

class PrintingFacility : public FacilityOf<Facility::Printing>
{
public:
    virtual QStringList printerNames() const = 0;
    // Opens the system print dialog for the document; false when cancelled or failed.
    virtual bool printPdf(QWidget *parent, const QByteArray &pdf, const QString &jobName) = 0;
    virtual QList<SystemPrinter> printers() const = 0;
    // The system print dialog for the document, on the job's paper and printer.
    virtual bool printPdf(QWidget *parent, const QByteArray &pdf, const SystemPrintJob &job) = 0;
};

class AudioRecordingFacility : public FacilityOf<Facility::AudioRecording>
{
public:
    virtual bool hasInput() const = 0;
    virtual bool start(const QString &filePath) = 0;
    virtual void stop() = 0;
};

class DisplayInfoFacility : public FacilityOf<Facility::DisplayInfo>
{
public:
    virtual QSize primaryScreenSize() const = 0;
    virtual double devicePixelRatio() const = 0;
};

enum class ShareResult {
    success,
    // The doctor closed the share sheet.
    dismissed,
    // No share sheet on this system.
    unavailable
};

class SharingFacility : public FacilityOf<Facility::Sharing>
{
public:
    // Linux has no share sheet: the file's folder is opened so the doctor can pass it on.
    virtual bool shareFiles(const QStringList &paths) = 0;
    // The share sheet with a subject and a message; Linux has none.
    virtual ShareResult share(const QStringList &paths, const QString &subject, const QString &text) = 0;
};

class PreferencesFacility : public FacilityOf<Facility::Preferences>
{
public:
    virtual QString filePath() const = 0;
};

class OpenUrlFacility : public FacilityOf<Facility::OpenUrl>
{
public:
    virtual bool openUrl(const QUrl &url) = 0;
};

struct WindowSetup
{
    QSize size{1280, 800};
    QSize minimumSize{1280, 800};
    QString title = QStringLiteral("Orvanta RX");
    bool centre = true;
};

class WindowManagementFacility : public FacilityOf<Facility::WindowManagement>
{
public:
    // Applies the setup, then maximises, shows and focuses the window.
    virtual void prepareAndShow(QWidget *window, const WindowSetup &setup) = 0;
};

class BackgroundTasksFacility : public FacilityOf<Facility::BackgroundTasks>
{
public:
    // Runs the task every `interval` while the program runs; returns an id for cancel.
    virtual int schedulePeriodic(std::chrono::milliseconds interval, std::function<void()> task) = 0;
    virtual void cancel(int id) = 0;
};

} // namespace orvanta
