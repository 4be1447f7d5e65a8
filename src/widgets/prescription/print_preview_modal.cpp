#include "widgets/prescription/print_preview_modal.h"

#include "widgets/common/busy_spinner.h"
#include "widgets/prescription/print_options_panel.h"

#include <QCloseEvent>
#include <QDebug>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>

namespace orvanta {

namespace {

constexpr double kMinZoom = 0.5;
constexpr double kMaxZoom = 3.0;

enum PreviewPage {
    generatingPage,
    errorPage,
    emptyPage,
    documentPage
};

QToolButton *toolButton(const QString &name, const QString &text, const QString &tip, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
}

} // namespace

PrintPreviewModal::PrintPreviewModal(Deps deps, PrescriptionPrintContent content, QWidget *parent)
    : QDialog(parent), _deps(std::move(deps)), _content(std::move(content)),
      _planner({[this](const QByteArray &pdf, const QList<int> &pages, double dpi) {
          return _deps.renderer.renderPages(pdf, pages, dpi);
      }})
{
    setObjectName(QStringLiteral("printPreviewModal"));
    setWindowTitle(QStringLiteral("Print Preview"));
    setModal(true);
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());
    layout->addWidget(buildBody(), 1);
    _message = new QLabel(this);
    _message->setObjectName(QStringLiteral("printMessage"));
    _message->setStyleSheet(QStringLiteral("background:#DC2626; color:white; padding:8px;"));
    _message->hide();
    layout->addWidget(_message);
    if (parent)
        resize(parent->window()->size() * 0.95);
    else
        resize(1200, 800);
    refresh();
    bootstrap();
    loadPrinters();
}

PrintPreviewModal::~PrintPreviewModal() { _closed = true; }

QWidget *PrintPreviewModal::buildHeader()
{
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("printPreviewHeader"));
    header->setStyleSheet(QStringLiteral("#printPreviewHeader{background:#F8FAFC; border-bottom:1px solid #E2E8F0;}"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(12, 8, 12, 8);
    _closeButton
        = toolButton(QStringLiteral("closeButton"), QStringLiteral("✕"), QStringLiteral("Close (Esc)"), header);
    connect(_closeButton, &QToolButton::clicked, this, &PrintPreviewModal::reject);
    row->addWidget(_closeButton);
    auto *title = new QLabel(QStringLiteral("Print Preview"), header);
    title->setStyleSheet(QStringLiteral("font-size:17px; font-weight:600; color:#1E293B;"));
    row->addWidget(title);
    row->addStretch(1);
    _zoomOut = toolButton(QStringLiteral("zoomOut"), QStringLiteral("−"), QStringLiteral("Zoom Out (Ctrl+-)"), header);
    _zoomSlider = new QSlider(Qt::Horizontal, header);
    _zoomSlider->setObjectName(QStringLiteral("zoomSlider"));
    _zoomSlider->setRange(int(kMinZoom * 100), int(kMaxZoom * 100));
    _zoomSlider->setFixedWidth(140);
    _zoomIn = toolButton(QStringLiteral("zoomIn"), QStringLiteral("+"), QStringLiteral("Zoom In (Ctrl++)"), header);
    _zoomLabel = new QLabel(header);
    _zoomLabel->setObjectName(QStringLiteral("zoomLabel"));
    auto *fit = toolButton(QStringLiteral("fitWidth"), QStringLiteral("Fit to Width"),
                           QStringLiteral("Fit to Width (Ctrl+0)"), header);
    connect(_zoomOut, &QToolButton::clicked, this, [this] { setZoom(_zoom - 0.25); });
    connect(_zoomIn, &QToolButton::clicked, this, [this] { setZoom(_zoom + 0.25); });
    connect(fit, &QToolButton::clicked, this, [this] { setZoom(1.0); });
    connect(_zoomSlider, &QSlider::valueChanged, this, [this](int v) {
        if (std::lround(_zoom * 100) != v)
            setZoom(v / 100.0);
    });
    for (QWidget *w : std::initializer_list<QWidget *>{_zoomOut, _zoomSlider, _zoomIn, _zoomLabel, fit})
        row->addWidget(w);
    _customDesign = toolButton(QStringLiteral("customDesign"), QString(), QString(), header);
    _customDesign->setCheckable(false);
    connect(_customDesign, &QToolButton::clicked, this, [this] { toggleCustomDesign(); });
    row->addWidget(_customDesign);
    _pageChip = new QLabel(header);
    _pageChip->setObjectName(QStringLiteral("pageChip"));
    _pageChip->setStyleSheet(QStringLiteral("background:#E2E8F0; border-radius:10px; padding:2px 10px;"));
    row->addWidget(_pageChip);
    _printButton = new QPushButton(QStringLiteral("🖨 Print"), header);
    _printButton->setObjectName(QStringLiteral("printButton"));
    _printButton->setToolTip(QStringLiteral("Print (Enter)"));
    _printButton->setAutoDefault(false);
    _printButton->setStyleSheet(
        QStringLiteral("QPushButton{background:#3B82F6; color:white; padding:6px 16px; border-radius:6px;}"
                       "QPushButton:disabled{background:#94A3B8;}"));
    connect(_printButton, &QPushButton::clicked, this, [this] { print(); });
    row->addWidget(_printButton);
    return header;
}

QWidget *PrintPreviewModal::buildBody()
{
    auto *body = new QWidget(this);
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    _thumbStrip = new QListWidget(body);
    _thumbStrip->setObjectName(QStringLiteral("thumbnailStrip"));
    _thumbStrip->setFixedWidth(130);
    _thumbStrip->setIconSize(QSize(100, 140));
    _thumbStrip->setViewMode(QListView::ListMode);
    connect(_thumbStrip, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            setCurrentPage(row + 1);
    });
    row->addWidget(_thumbStrip);

    _previewStack = new QStackedWidget(body);
    _previewStack->setObjectName(QStringLiteral("previewArea"));
    _previewStack->setStyleSheet(QStringLiteral("#previewArea{background:#E2E8F0;}"));
    auto *generating = new QWidget(_previewStack);
    auto *g = new QVBoxLayout(generating);
    g->addStretch(1);
    g->addWidget(new BusySpinner(32, 3, QColor(0x3B82F6), generating), 0, Qt::AlignCenter);
    g->addWidget(new QLabel(QStringLiteral("Generating preview..."), generating), 0, Qt::AlignCenter);
    g->addStretch(1);
    auto *failed = new QWidget(_previewStack);
    auto *f = new QVBoxLayout(failed);
    f->addStretch(1);
    f->addWidget(new QLabel(QStringLiteral("⚠ Failed to generate preview"), failed), 0, Qt::AlignCenter);
    _errorText = new QLabel(failed);
    _errorText->setObjectName(QStringLiteral("errorText"));
    _errorText->setWordWrap(true);
    _errorText->setAlignment(Qt::AlignCenter);
    _errorText->setMinimumWidth(420);
    f->addWidget(_errorText, 0, Qt::AlignCenter);
    auto *retry = new QPushButton(QStringLiteral("Retry"), failed);
    retry->setObjectName(QStringLiteral("retryButton"));
    retry->setAutoDefault(false);
    connect(retry, &QPushButton::clicked, this, [this] { generatePdf(); });
    f->addWidget(retry, 0, Qt::AlignCenter);
    f->addStretch(1);
    auto *empty = new QLabel(QStringLiteral("No preview available"), _previewStack);
    empty->setAlignment(Qt::AlignCenter);
    _pageScroll = new QScrollArea(_previewStack);
    _pageScroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    _pageView = new QLabel;
    _pageView->setObjectName(QStringLiteral("pageView"));
    _pageScroll->setWidget(_pageView);
    for (QWidget *w : std::initializer_list<QWidget *>{generating, failed, empty, _pageScroll})
        _previewStack->addWidget(w);
    _printingOverlay = new QWidget(_previewStack);
    _printingOverlay->setObjectName(QStringLiteral("printingOverlay"));
    _printingOverlay->setStyleSheet(QStringLiteral("#printingOverlay{background:rgba(0,0,0,46);}"));
    auto *o = new QVBoxLayout(_printingOverlay);
    o->addStretch(1);
    o->addWidget(new BusySpinner(32, 3, Qt::white, _printingOverlay), 0, Qt::AlignCenter);
    auto *sending = new QLabel(QStringLiteral("Sending to printer…"), _printingOverlay);
    sending->setStyleSheet(QStringLiteral("color:white;"));
    o->addWidget(sending, 0, Qt::AlignCenter);
    o->addStretch(1);
    _printingOverlay->hide();
    row->addWidget(_previewStack, 1);

    auto *sideScroll = new QScrollArea(body);
    sideScroll->setFixedWidth(300);
    sideScroll->setWidgetResizable(true);
    sideScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _panel = new PrintOptionsPanel;
    sideScroll->setWidget(_panel);
    connect(_panel, &PrintOptionsPanel::optionsChanged, this, &PrintPreviewModal::refresh);
    connect(_panel, &PrintOptionsPanel::refreshPrinters, this, [this] { loadPrinters(); });
    connect(_panel, &PrintOptionsPanel::printerChosen, this,
            [this](int index) { (_localInUse ? _selectedLocal : _selectedSystem) = index; });
    row->addWidget(sideScroll);
    return body;
}

const PrintOptions &PrintPreviewModal::options() const { return _panel->options(); }

bool PrintPreviewModal::canPrint() const
{
    return _document && _documentCurrent && !_generating && !_printing
        && !PrintJobPlanner::pagesToPrint(options(), _pageCount, _currentPage).isEmpty();
}

bool PrintPreviewModal::isSettled() const { return !_generationInProgress && !_printersLoading; }

QCoro::Task<void> PrintPreviewModal::bootstrap()
{
    QPointer<PrintPreviewModal> self(this);
    bool on = false;
    try {
        on = co_await _deps.customDesignEnabled();
    } catch (const std::exception &e) {
        qWarning().noquote() << "PrintPreviewModal.bootstrap: custom design not read:" << e.what();
    }
    if (!self)
        co_return;
    _customOn = on;
    _customLoaded = true;
    co_await generatePdf();
}

QCoro::Task<void> PrintPreviewModal::generatePdf()
{
    if (_generationInProgress)
        co_return;
    QPointer<PrintPreviewModal> self(this);
    _generationInProgress = true;
    _generating = true;
    _error.reset();
    refresh();

    PrescriptionPrintContent content = _content;
    try {
        const std::optional<QString> subtitle
            = content.doctorSubtitle ? content.doctorSubtitle : std::optional<QString>(content.doctorRegistration);
        const auto [name, sub] = co_await _deps.resolveSignature(content.doctorName, subtitle);
        content.doctorName = name;
        content.doctorSubtitle = sub;
    } catch (const std::exception &e) {
        qDebug().noquote() << "PrintPreviewModal.generatePdf: Signature resolve in preview skipped:" << e.what();
    }
    if (!self)
        co_return;
    if (_customLoaded)
        content.customDesignEnabled = _customOn;
    try {
        QByteArray bytes = co_await _deps.makePdf(std::move(content));
        if (!self)
            co_return;
        int count = _deps.renderer.pageCount(bytes);
        if (count < 1)
            throw std::runtime_error("the PDF has no pages");
        _document = std::move(bytes);
        ++_documentSerial;
        _documentCurrent = true;
        _pageCount = count;
        _currentPage = std::clamp(_currentPage, 1, _pageCount);
        _generating = false;
        qInfo().noquote() << "PrintPreviewModal.generatePdf:" << _pageCount << "pages," << _document->size() << "bytes";
        renderThumbnails();
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        _error = QString::fromUtf8(e.what());
        // The earlier document no longer matches what the doctor asked for.
        _documentCurrent = false;
        _generating = false;
        qWarning().noquote() << "PrintPreviewModal.generatePdf: failed";
    }
    _generationInProgress = false;
    refresh();
}

void PrintPreviewModal::renderThumbnails()
{
    if (!_document)
        return;
    QList<int> pages;
    for (int i = 0; i < _pageCount; ++i)
        pages.append(i);
    try {
        _thumbnails = _deps.renderer.renderPages(*_document, pages, 50);
    } catch (const std::exception &e) {
        qWarning().noquote() << "PrintPreviewModal.renderThumbnails: kept the earlier ones:" << e.what();
    }
    const QSignalBlocker block(_thumbStrip);
    _thumbStrip->clear();
    for (int i = 0; i < _thumbnails.size(); ++i) {
        auto *item = new QListWidgetItem(QIcon(QPixmap::fromImage(_thumbnails.at(i))), QString::number(i + 1));
        _thumbStrip->addItem(item);
    }
    _thumbStrip->setCurrentRow(_currentPage - 1);
}

QCoro::Task<void> PrintPreviewModal::loadPrinters()
{
    if (_printersLoading)
        co_return;
    QPointer<PrintPreviewModal> self(this);
    _printersLoading = true;
    _panel->showPrintersLoading();
    if (_deps.localPrint) {
        bool available = false;
        QList<LocalPrinter> printers;
        available = co_await _deps.localPrint->isServiceAvailable();
        if (!self)
            co_return;
        if (available) {
            printers = co_await _deps.localPrint->listPrinters();
            if (!self)
                co_return;
        }
        if (!printers.isEmpty()) {
            _localInUse = true;
            _localPrinters = printers;
            const auto def
                = std::find_if(printers.cbegin(), printers.cend(), [](const LocalPrinter &p) { return p.isDefault; });
            _selectedLocal = def == printers.cend() ? 0 : int(def - printers.cbegin());
            QStringList names;
            for (const LocalPrinter &p : printers)
                names.append(p.displayName);
            _panel->setPrinters(names, def == printers.cend() ? -1 : _selectedLocal, _selectedLocal);
            qInfo().noquote() << "PrintPreviewModal.loadPrinters: local print service," << printers.size()
                              << "printers";
            _printersLoading = false;
            co_return;
        }
    }
    _localInUse = false;
    _systemPrinters = _deps.printing.printers();
    const auto def = std::find_if(_systemPrinters.cbegin(), _systemPrinters.cend(),
                                  [](const SystemPrinter &p) { return p.isDefault; });
    _selectedSystem = _systemPrinters.isEmpty() ? -1
        : def == _systemPrinters.cend()         ? 0
                                                : int(def - _systemPrinters.cbegin());
    QStringList names;
    for (const SystemPrinter &p : _systemPrinters)
        names.append(p.name);
    _panel->setPrinters(names, def == _systemPrinters.cend() ? -1 : _selectedSystem, _selectedSystem);
    qInfo().noquote() << "PrintPreviewModal.loadPrinters:" << _systemPrinters.size() << "system printers";
    _printersLoading = false;
}

QString PrintPreviewModal::jobName() const
{
    return QStringLiteral("Prescription_") + _content.patientName + QLatin1Char('_') + _content.date;
}

QCoro::Task<void> PrintPreviewModal::print()
{
    if (!canPrint())
        co_return;
    QPointer<PrintPreviewModal> self(this);
    qDebug().noquote() << "PrintPreviewModal.print: PDF bytes available:" << _document->size() << "bytes";
    _printing = true;
    refresh();
    const PrintOptions opts = options();
    try {
        const auto job = _planner.prepare(*_document, opts, _pageCount, _currentPage);
        const PrintRoute route = PrintJobPlanner::route(job.has_value(), job ? int(job->pages.size()) : 0, _localInUse,
                                                        _selectedLocal >= 0 && _selectedLocal < _localPrinters.size());
        bool systemDialog = route == PrintRoute::systemDialog;
        if (route == PrintRoute::localService) {
            LocalPrintJob local{job->pdf,       _localPrinters.at(_selectedLocal).name,
                                jobName(),      opts.copies,
                                job->paperName, job->orientation,
                                job->colorMode, opts.collate};
            qInfo().noquote() << "PrintPreviewModal.print: using the local print service";
            const PrintJobResponse answer = co_await _deps.localPrint->printPdf(std::move(local));
            if (!self)
                co_return;
            if (PrintJobPlanner::afterLocalJob(answer) == AfterLocalJob::done) {
                qInfo().noquote() << "PrintPreviewModal.print: local print completed:"
                                  << answer.pagesPrinted.value_or(0) << "pages";
                _printing = false;
                accept();
                co_return;
            }
            qWarning().noquote() << "PrintPreviewModal.print: local print not completed";
            const QString question = answer.mayStillPrint
                ? QStringLiteral("The local print service did not confirm this job, and it may still print. "
                                 "Open the system print dialog as well?")
                : QStringLiteral("The local print service could not print this job (%1). Open the system print dialog?")
                      .arg(answer.errorMessage.value_or(QStringLiteral("Unknown error")));
            systemDialog = _deps.confirm && _deps.confirm(this, question);
            if (!self)
                co_return;
        }
        if (systemDialog) {
            QString printer;
            if (!_localInUse && _selectedSystem >= 0 && _selectedSystem < _systemPrinters.size())
                printer = _systemPrinters.at(_selectedSystem).name;
            _deps.printing.printPdf(this, job->pdf,
                                    SystemPrintJob{jobName(), paperPoints(opts.paperSize, opts.orientation),
                                                   paperEdgeMarginPoints(opts.paperSize), printer});
        }
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        showMessage(QStringLiteral("Print failed: ") + QString::fromUtf8(e.what()));
    }
    if (!self)
        co_return;
    _printing = false;
    refresh();
}

QCoro::Task<void> PrintPreviewModal::toggleCustomDesign()
{
    if (_generating || !_customLoaded)
        co_return;
    QPointer<PrintPreviewModal> self(this);
    _customOn = !_customOn;
    try {
        co_await _deps.setCustomDesignEnabled(_customOn);
    } catch (const std::exception &e) {
        qWarning().noquote() << "PrintPreviewModal.toggleCustomDesign: not stored:" << e.what();
    }
    if (!self)
        co_return;
    co_await generatePdf();
}

void PrintPreviewModal::setZoom(double zoom)
{
    _zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    refresh();
}

void PrintPreviewModal::setCurrentPage(int page)
{
    if (page < 1 || page > _pageCount || page == _currentPage)
        return;
    _currentPage = page;
    refresh();
}

void PrintPreviewModal::refresh()
{
    _zoomOut->setEnabled(_zoom > kMinZoom);
    _zoomIn->setEnabled(_zoom < kMaxZoom);
    {
        const QSignalBlocker block(_zoomSlider);
        _zoomSlider->setValue(int(std::lround(_zoom * 100)));
    }
    _zoomLabel->setText(QStringLiteral("%1%").arg(std::lround(_zoom * 100)));
    _customDesign->setText(QStringLiteral("Custom Design  ") + (_customOn ? QStringLiteral("●") : QStringLiteral("○")));
    _customDesign->setToolTip(_customOn
                                  ? QStringLiteral("Custom header/footer ON — tap to use blank letterhead")
                                  : QStringLiteral("Custom header/footer OFF — tap to enable bilingual doctor design"));
    _customDesign->setEnabled(!_generating && _customLoaded);
    _pageChip->setVisible(_pageCount >= 1);
    _pageChip->setText(QStringLiteral("Page %1 of %2").arg(_currentPage).arg(_pageCount));
    _printButton->setText(_printing ? QStringLiteral("Printing…") : QStringLiteral("🖨 Print"));
    _printButton->setEnabled(canPrint());
    _closeButton->setEnabled(!_printing);
    _closeButton->setToolTip(_printing ? QStringLiteral("Printing…") : QStringLiteral("Close (Esc)"));
    _thumbStrip->setVisible(_pageCount > 1);
    if (_thumbStrip->currentRow() != _currentPage - 1) {
        const QSignalBlocker block(_thumbStrip);
        _thumbStrip->setCurrentRow(_currentPage - 1);
    }

    if (_generating)
        _previewStack->setCurrentIndex(generatingPage);
    else if (_error) {
        _errorText->setText(*_error);
        _previewStack->setCurrentIndex(errorPage);
    } else if (!_document)
        _previewStack->setCurrentIndex(emptyPage);
    else {
        _previewStack->setCurrentIndex(documentPage);
        refreshPreview();
    }
    _printingOverlay->setGeometry(_previewStack->rect());
    _printingOverlay->setVisible(_printing);
    _printingOverlay->raise();

    const QList<int> pages = PrintJobPlanner::pagesToPrint(options(), _pageCount, _currentPage);
    _panel->setSummary(int(pages.size()), _pageCount, PrintJobPlanner::sheets(options(), int(pages.size())),
                       options().copies);
}

void PrintPreviewModal::refreshPreview()
{
    if (!_document || _currentPage < 1 || _currentPage > _pageCount)
        return;
    // Zoom 1.0 fits the page to the preview's width.
    const double width = std::max(200, _previewStack->width() - 40) * _zoom;
    // Redrawn only when the document, the page or the width changed, not at every option.
    const QString shown = QStringLiteral("%1:%2:%3").arg(_documentSerial).arg(_currentPage).arg(std::lround(width));
    if (shown == _shownPage)
        return;
    _shownPage = shown;
    const QImage a4 = _thumbnails.value(_currentPage - 1);
    const double pageWidthPoints = a4.isNull() ? 595.0 : a4.width() * 72.0 / 50.0;
    try {
        const QImage page
            = _deps.renderer.renderPages(*_document, {_currentPage - 1}, 72.0 * width / pageWidthPoints).value(0);
        _pageView->setPixmap(QPixmap::fromImage(page));
        _pageView->resize(page.size());
    } catch (const std::exception &e) {
        qWarning().noquote() << "PrintPreviewModal.refreshPreview: page not shown:" << e.what();
    }
}

void PrintPreviewModal::showMessage(const QString &text)
{
    _message->setText(text);
    _message->show();
    QTimer::singleShot(4000, _message, &QLabel::hide);
}

void PrintPreviewModal::reject()
{
    if (_printing)
        return;
    QDialog::reject();
}

void PrintPreviewModal::closeEvent(QCloseEvent *event)
{
    if (_printing) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void PrintPreviewModal::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The preview's width is known once the layout has run.
    QTimer::singleShot(0, this, &PrintPreviewModal::refresh);
}

void PrintPreviewModal::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (_previewStack)
        refresh();
}

void PrintPreviewModal::keyPressEvent(QKeyEvent *event)
{
    if (event->isAutoRepeat()) {
        event->accept();
        return;
    }
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Escape:
        reject();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        print();
        break;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        if (ctrl)
            setZoom(_zoom + 0.25);
        break;
    case Qt::Key_Minus:
        if (ctrl)
            setZoom(_zoom - 0.25);
        break;
    case Qt::Key_0:
        if (ctrl)
            setZoom(1.0);
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        setCurrentPage(_currentPage - 1);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        setCurrentPage(_currentPage + 1);
        break;
    default:
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
}

} // namespace orvanta
