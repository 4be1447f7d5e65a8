#pragma once
// The full-window print preview of a finished prescription: generates the PDF itself from the
// print content, shows it page by page with thumbnails, offers the print options with a live
// summary and the custom header switch (which regenerates), and prints through the local print
// service when the doctor turned it on and it answered, else through the system print dialog.
//
// It never prints on its own twice: a local job not reported completed (another status, an
// error, a time-out) leaves the choice of the system dialog to the doctor, who is told the job
// may still come out. Print stays disabled until a generation succeeds and while no page is
// chosen. Escape, Close and Enter are refused while printing.
//
// Event loop thread only; the dependencies outlive the modal.

#include "providers/platform_facilities.h"
#include "services/prescription/prescription_print_content.h"
#include "services/print/local_print_client.h"
#include "services/print/print_job_planner.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDialog>
#include <QImage>
#include <QList>

#include <functional>
#include <optional>

class QLabel;
class QListWidget;
class QScrollArea;
class QSlider;
class QStackedWidget;
class QToolButton;
class QPushButton;

namespace orvanta {

class PrintOptionsPanel;

class PrintPreviewModal : public QDialog
{
    Q_OBJECT
public:
    struct Deps
    {
        // The PDF of the content (the prescription PDF builder). May throw.
        std::function<QCoro::Task<QByteArray>(PrescriptionPrintContent)> makePdf;
        // The signature's name and subtitle for the given fallbacks. May throw.
        std::function<QCoro::Task<std::pair<QString, QString>>(std::optional<QString> name,
                                                               std::optional<QString> subtitle)>
            resolveSignature;
        std::function<QCoro::Task<bool>()> customDesignEnabled;
        std::function<QCoro::Task<void>(bool)> setCustomDesignEnabled;
        // None: the system print dialog only.
        LocalPrintClient *localPrint = nullptr;
        PdfPageRenderingFacility &renderer;
        PrintingFacility &printing;
        // Yes or no from the doctor.
        std::function<bool(QWidget *parent, const QString &question)> confirm;
    };

    PrintPreviewModal(Deps deps, PrescriptionPrintContent content, QWidget *parent = nullptr);
    ~PrintPreviewModal() override;

    // State, for the tests and the summary.
    int pageCount() const { return _pageCount; }
    int currentPage() const { return _currentPage; }
    double zoom() const { return _zoom; }
    bool isGenerating() const { return _generating; }
    bool isPrinting() const { return _printing; }
    bool canPrint() const;
    const PrintOptions &options() const;
    // Ends when the work started at opening (generation, printers) has ended.
    bool isSettled() const;

public Q_SLOTS:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildBody();
    QCoro::Task<void> bootstrap();
    QCoro::Task<void> generatePdf();
    QCoro::Task<void> loadPrinters();
    QCoro::Task<void> print();
    QCoro::Task<void> toggleCustomDesign();
    void renderThumbnails();
    void setZoom(double zoom);
    void setCurrentPage(int page);
    void refresh();
    void refreshPreview();
    void showMessage(const QString &text);
    QString jobName() const;

    Deps _deps;
    PrescriptionPrintContent _content;
    PrintJobPlanner _planner;

    std::optional<QByteArray> _document;
    // The document is the last generation's: Print prints nothing older.
    bool _documentCurrent = false;
    int _documentSerial = 0;
    QString _shownPage;
    int _pageCount = 0;
    int _currentPage = 1;
    bool _generating = true;
    bool _generationInProgress = false;
    std::optional<QString> _error;
    bool _customOn = false;
    bool _customLoaded = false;
    double _zoom = 0.5;
    bool _printersLoading = false;
    QList<SystemPrinter> _systemPrinters;
    int _selectedSystem = -1;
    bool _localInUse = false;
    QList<LocalPrinter> _localPrinters;
    int _selectedLocal = -1;
    QList<QImage> _thumbnails;
    bool _printing = false;
    bool _closed = false;

    QToolButton *_closeButton = nullptr;
    QToolButton *_zoomOut = nullptr;
    QToolButton *_zoomIn = nullptr;
    QSlider *_zoomSlider = nullptr;
    QLabel *_zoomLabel = nullptr;
    QToolButton *_customDesign = nullptr;
    QLabel *_pageChip = nullptr;
    QPushButton *_printButton = nullptr;
    QListWidget *_thumbStrip = nullptr;
    QStackedWidget *_previewStack = nullptr;
    QLabel *_errorText = nullptr;
    QScrollArea *_pageScroll = nullptr;
    QLabel *_pageView = nullptr;
    QWidget *_printingOverlay = nullptr;
    QLabel *_message = nullptr;
    PrintOptionsPanel *_panel = nullptr;
};

} // namespace orvanta
