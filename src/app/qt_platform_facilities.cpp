#include "app/qt_platform_facilities.h"

#include "app/tray_notification_presenter.h"
#include "providers/platform_facility_registry.h"
#include "services/config/app_folders.h"
#include "services/config/preferences.h"
#include "services/deep_link/deep_link_source.h"
#include "services/notifications/notification_service.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioInput>
#include <QAudioOutput>
#include <QBuffer>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QMediaRecorder>
#include <QPainter>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QSysInfo>
#include <QTimer>
#include <QWidget>

#include <stdexcept>

namespace orvanta {

namespace {

class QtDeepLinks final : public DeepLinkFacility
{
public:
    explicit QtDeepLinks(SingleInstance *instance)
        : _source(new LocalSocketLinkSource(QCoreApplication::arguments(), instance, qApp))
    {
    }
    DeepLinkSource *source() override { return _source; }

private:
    QPointer<LocalSocketLinkSource> _source;
};

class QtAudioPlayback final : public AudioPlaybackFacility
{
public:
    bool play(const QString &filePath) override
    {
        ensure();
        _player->setSource(QUrl::fromLocalFile(filePath));
        _player->play();
        return _player->error() == QMediaPlayer::NoError;
    }
    void stop() override
    {
        if (_player)
            _player->stop();
    }

private:
    void ensure()
    {
        if (_player)
            return;
        _player = new QMediaPlayer(qApp);
        _output = new QAudioOutput(_player);
        _player->setAudioOutput(_output);
    }
    QMediaPlayer *_player = nullptr;
    QAudioOutput *_output = nullptr;
};

class QtDeviceInfo final : public DeviceInfoFacility
{
public:
    QString deviceId() const override
    {
        const QByteArray id = QSysInfo::machineUniqueId();
        return id.isEmpty() ? QStringLiteral("unknown") : QString::fromLatin1(id);
    }
    QString deviceName() const override { return QSysInfo::machineHostName(); }
    QString osVersion() const override { return QSysInfo::prettyProductName(); }
};

class QtFilePicking final : public FilePickingFacility
{
public:
    QStringList pickFiles(QWidget *parent, const QString &title, const QStringList &nameFilters, bool multiple) override
    {
        const QString filter = nameFilters.join(QStringLiteral(";;"));
        if (multiple)
            return QFileDialog::getOpenFileNames(parent, title, QString(), filter);
        const QString one = QFileDialog::getOpenFileName(parent, title, QString(), filter);
        return one.isEmpty() ? QStringList() : QStringList{one};
    }
};

class QtFilePanels final : public FilePanelsFacility
{
public:
    QString saveFile(QWidget *parent, const QString &title, const QString &suggestedName,
                     const QStringList &nameFilters) override
    {
        return QFileDialog::getSaveFileName(parent, title, suggestedName, nameFilters.join(QStringLiteral(";;")));
    }
    QString openDirectory(QWidget *parent, const QString &title) override
    {
        return QFileDialog::getExistingDirectory(parent, title);
    }
};

class TrayNotifications final : public LocalNotificationsFacility
{
public:
    TrayNotifications() : _presenter(std::make_shared<TrayNotificationPresenter>())
    {
        _available = _presenter->isAvailable();
    }
    bool isAvailable() const override { return _available; }
    std::shared_ptr<NotificationPresenter> presenter() const override { return _presenter; }

private:
    std::shared_ptr<TrayNotificationPresenter> _presenter;
    bool _available = false;
};

class QtKeychainFacility final : public SecureKeyStorageFacility
{
public:
    QString backendName() const override { return QStringLiteral("qtkeychain"); }
};

class QtOpenFile final : public OpenFileFacility
{
public:
    bool openFile(const QString &path) override { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }
};

class QtApplicationInfo final : public ApplicationInfoFacility
{
public:
    QString appName() const override { return QCoreApplication::applicationName(); }
    QString version() const override { return QCoreApplication::applicationVersion(); }
    QString buildNumber() const override
    {
        const QString v = QCoreApplication::applicationVersion();
        const qsizetype plus = v.indexOf(QLatin1Char('+'));
        return plus < 0 ? QStringLiteral("1") : v.mid(plus + 1);
    }
};

class QtFolderLookup final : public FolderLookupFacility
{
public:
    QString applicationSupport() const override { return AppFolders::applicationSupport(); }
    QString documents() const override { return AppFolders::documents(); }
    QString temporary() const override { return AppFolders::temporary(); }
};

class QtPdfRendering final : public PdfPageRenderingFacility
{
public:
    int pageCount(const QByteArray &pdf) override
    {
        if (!pdf.startsWith("%PDF-"))
            return 0;
        QBuffer buffer;
        buffer.setData(pdf);
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument doc;
        doc.load(&buffer);
        return doc.pageCount();
    }
    QByteArray renderPage(const QByteArray &pdf, int page, double scale) override
    {
        QBuffer buffer;
        buffer.setData(pdf);
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument doc;
        doc.load(&buffer);
        if (page < 0 || page >= doc.pageCount())
            return {};
        const QSizeF points = doc.pagePointSize(page);
        const QImage image = doc.render(page, (points * scale).toSize());
        QByteArray png;
        QBuffer out(&png);
        out.open(QIODevice::WriteOnly);
        image.save(&out, "PNG");
        return png;
    }
    QList<QImage> renderPages(const QByteArray &pdf, const QList<int> &pages, double dpi) override
    {
        // Not a PDF at all: refused before QtPdf, which leaks on a failed load.
        if (!pdf.startsWith("%PDF-"))
            throw std::runtime_error("not a PDF document");
        QBuffer buffer;
        buffer.setData(pdf);
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument doc;
        doc.load(&buffer);
        if (doc.status() != QPdfDocument::Status::Ready)
            throw std::runtime_error("the PDF could not be read");
        QList<QImage> out;
        for (const int page : pages) {
            if (page < 0 || page >= doc.pageCount())
                throw std::runtime_error("no such page");
            // On white: QtPdf leaves what a page does not paint transparent.
            const QImage rendered = doc.render(page, (doc.pagePointSize(page) * dpi / 72.0).toSize());
            QImage paper(rendered.size(), QImage::Format_RGB32);
            paper.fill(Qt::white);
            QPainter(&paper).drawImage(0, 0, rendered);
            out.append(paper);
        }
        return out;
    }
};

class QtPrinting final : public PrintingFacility
{
public:
    QStringList printerNames() const override { return QPrinterInfo::availablePrinterNames(); }
    bool printPdf(QWidget *parent, const QByteArray &pdf, const QString &jobName) override
    {
        QBuffer buffer;
        QPdfDocument doc;
        if (!loadInto(buffer, doc, pdf))
            return false;
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(jobName);
        return runDialog(parent, doc, printer);
    }
    QList<SystemPrinter> printers() const override
    {
        QList<SystemPrinter> out;
        for (const QPrinterInfo &info : QPrinterInfo::availablePrinters())
            out.append({info.printerName(), info.isDefault()});
        return out;
    }
    bool printPdf(QWidget *parent, const QByteArray &pdf, const SystemPrintJob &job) override
    {
        QBuffer buffer;
        QPdfDocument doc;
        if (!loadInto(buffer, doc, pdf))
            return false;
        QPrinter printer(QPrinter::HighResolution);
        if (!job.printerName.isEmpty())
            printer.setPrinterName(job.printerName);
        printer.setDocName(job.jobName);
        const double m = job.edgeMarginPoints;
        printer.setPageLayout(QPageLayout(QPageSize(job.paperPoints, QPageSize::Point), QPageLayout::Portrait,
                                          QMarginsF(m, m, m, m), QPageLayout::Point));
        return runDialog(parent, doc, printer);
    }

private:
    // The document reads from `buffer`, which must outlive it; false when it has no page.
    static bool loadInto(QBuffer &buffer, QPdfDocument &doc, const QByteArray &pdf)
    {
        buffer.setData(pdf);
        buffer.open(QIODevice::ReadOnly);
        doc.load(&buffer);
        return doc.pageCount() > 0;
    }
    static bool runDialog(QWidget *parent, QPdfDocument &doc, QPrinter &printer)
    {
        QPrintDialog dialog(&printer, parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        QPainter painter(&printer);
        for (int i = 0; i < doc.pageCount(); ++i) {
            if (i > 0)
                printer.newPage();
            const QRect target = painter.viewport();
            painter.drawImage(target, doc.render(i, target.size()));
        }
        return true;
    }
};

class QtAudioRecording final : public AudioRecordingFacility
{
public:
    bool hasInput() const override { return !QMediaDevices::audioInputs().isEmpty(); }
    bool start(const QString &filePath) override
    {
        if (!hasInput())
            return false;
        if (!_recorder) {
            _session = new QMediaCaptureSession(qApp);
            _input = new QAudioInput(_session);
            _recorder = new QMediaRecorder(_session);
            _session->setAudioInput(_input);
            _session->setRecorder(_recorder);
        }
        _recorder->setOutputLocation(QUrl::fromLocalFile(filePath));
        _recorder->record();
        return _recorder->error() == QMediaRecorder::NoError;
    }
    void stop() override
    {
        if (_recorder)
            _recorder->stop();
    }

private:
    QMediaCaptureSession *_session = nullptr;
    QAudioInput *_input = nullptr;
    QMediaRecorder *_recorder = nullptr;
};

class QtDisplayInfo final : public DisplayInfoFacility
{
public:
    QSize primaryScreenSize() const override
    {
        const QScreen *screen = QGuiApplication::primaryScreen();
        return screen ? screen->availableSize() : QSize();
    }
    double devicePixelRatio() const override
    {
        const QScreen *screen = QGuiApplication::primaryScreen();
        return screen ? screen->devicePixelRatio() : 1.0;
    }
};

class FolderSharing final : public SharingFacility
{
public:
    bool shareFiles(const QStringList &paths) override
    {
        if (paths.isEmpty())
            return false;
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(paths.first()).absolutePath()));
    }
    ShareResult share(const QStringList &, const QString &, const QString &) override
    {
        return ShareResult::unavailable;
    }
};

class QtPreferences final : public PreferencesFacility
{
public:
    QString filePath() const override { return Preferences::defaultFilePath(); }
};

class QtOpenUrl final : public OpenUrlFacility
{
public:
    bool openUrl(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

class QtWindowManagement final : public WindowManagementFacility
{
public:
    void prepareAndShow(QWidget *window, const WindowSetup &setup) override
    {
        window->setWindowTitle(setup.title);
        window->setMinimumSize(setup.minimumSize);
        window->resize(setup.size);
        if (setup.centre) {
            if (const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen()) {
                QRect frame(QPoint(), setup.size);
                frame.moveCenter(screen->availableGeometry().center());
                window->move(frame.topLeft());
            }
        }
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        window->show();
        window->raise();
        window->activateWindow();
    }
};

class QtBackgroundTasks final : public BackgroundTasksFacility
{
public:
    int schedulePeriodic(std::chrono::milliseconds interval, std::function<void()> task) override
    {
        auto *timer = new QTimer(qApp);
        QObject::connect(timer, &QTimer::timeout, timer, std::move(task));
        timer->start(interval);
        const int id = ++_lastId;
        _timers.insert(id, timer);
        return id;
    }
    void cancel(int id) override
    {
        if (QTimer *timer = _timers.take(id))
            timer->deleteLater();
    }

private:
    int _lastId = 0;
    QHash<int, QTimer *> _timers;
};

} // namespace

void registerPlatformFacilities(PlatformFacilityRegistry &registry, SingleInstance *instance)
{
    registry.registerFacility(std::make_unique<QtDeepLinks>(instance));
    registry.registerFacility(std::make_unique<QtAudioPlayback>());
    registry.registerFacility(std::make_unique<QtDeviceInfo>());
    registry.registerFacility(std::make_unique<QtFilePicking>());
    registry.registerFacility(std::make_unique<QtFilePanels>());
    registry.registerFacility(std::make_unique<TrayNotifications>());
    registry.registerFacility(std::make_unique<QtKeychainFacility>());
    registry.registerFacility(std::make_unique<QtOpenFile>());
    registry.registerFacility(std::make_unique<QtApplicationInfo>());
    registry.registerFacility(std::make_unique<QtFolderLookup>());
    registry.registerFacility(std::make_unique<QtPdfRendering>());
    registry.registerFacility(std::make_unique<QtPrinting>());
    registry.registerFacility(std::make_unique<QtAudioRecording>());
    registry.registerFacility(std::make_unique<QtDisplayInfo>());
    registry.registerFacility(std::make_unique<FolderSharing>());
    registry.registerFacility(std::make_unique<QtPreferences>());
    registry.registerFacility(std::make_unique<QtOpenUrl>());
    registry.registerFacility(std::make_unique<QtWindowManagement>());
    registry.registerFacility(std::make_unique<QtBackgroundTasks>());
}

} // namespace orvanta
