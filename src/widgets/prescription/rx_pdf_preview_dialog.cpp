#include "widgets/prescription/rx_pdf_preview_dialog.h"

#include "providers/platform_facilities.h"
#include "services/print/private_pdf_files.h"
#include "widgets/common/busy_spinner.h"

#include <QCoro/QCoroSignal>
#include <QDebug>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace orvanta {

RxPdfPreviewDialog::RxPdfPreviewDialog(Deps deps, QByteArray pdf, QString fileName, QWidget *parent)
    : QDialog(parent), _deps(std::move(deps)), _pdf(std::move(pdf)), _fileName(std::move(fileName))
{
    setObjectName(QStringLiteral("rxPdfPreviewDialog"));
    setWindowTitle(QStringLiteral("Prescription Preview"));
    setStyleSheet(QStringLiteral("#rxPdfPreviewDialog{background:white;}"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(16, 10, 12, 10);
    auto *title = new QLabel(QStringLiteral("Prescription Preview"), this);
    title->setStyleSheet(QStringLiteral("font-size:17px; font-weight:600; color:#1E293B;"));
    titleRow->addWidget(title, 1);
    _spinner = new BusySpinner(18, 2, QColor(0x3B82F6), this);
    _spinner->hide();
    titleRow->addWidget(_spinner);
    _close = new QToolButton(this);
    _close->setObjectName(QStringLiteral("closeButton"));
    _close->setText(QStringLiteral("✕"));
    _close->setToolTip(QStringLiteral("Close"));
    _close->setAutoRaise(true);
    connect(_close, &QToolButton::clicked, this, &QDialog::reject);
    titleRow->addWidget(_close);
    layout->addLayout(titleRow);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("pages"));
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:#F1F5F9; border-top:1px solid #E2E8F0;"
                                         " border-bottom:1px solid #E2E8F0;}"));
    auto *pages = new QWidget;
    pages->setStyleSheet(QStringLiteral("background:#F1F5F9;"));
    auto *pageColumn = new QVBoxLayout(pages);
    pageColumn->setContentsMargins(12, 12, 12, 12);
    pageColumn->setSpacing(12);
    const QSize window = parent ? parent->window()->size() : QSize(1000, 800);
    const int pageWidth = int(window.width() * 0.82) - 60;
    try {
        QList<int> all;
        for (int i = 0; i < _deps.renderer.pageCount(_pdf); ++i)
            all.append(i);
        for (const QImage &image : _deps.renderer.renderPages(_pdf, all, 96)) {
            auto *page = new QLabel(pages);
            page->setObjectName(QStringLiteral("page"));
            page->setPixmap(QPixmap::fromImage(image.scaledToWidth(pageWidth, Qt::SmoothTransformation)));
            pageColumn->addWidget(page, 0, Qt::AlignHCenter);
        }
    } catch (const std::exception &e) {
        qWarning().noquote() << "RxPdfPreviewDialog: pages not shown:" << e.what();
    }
    pageColumn->addStretch(1);
    scroll->setWidget(pages);
    layout->addWidget(scroll, 1);

    _message = new QLabel(this);
    _message->setObjectName(QStringLiteral("message"));
    _message->setStyleSheet(QStringLiteral("background:#DC2626; color:white; padding:6px;"));
    _message->hide();
    layout->addWidget(_message);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 10, 16, 12);
    buttons->setSpacing(10);
    _open = new QPushButton(QStringLiteral("↗ Open externally"), this);
    _open->setObjectName(QStringLiteral("openExternally"));
    _print = new QPushButton(QStringLiteral("🖨 Print"), this);
    _print->setObjectName(QStringLiteral("printButton"));
    _print->setStyleSheet(QStringLiteral("QPushButton{background:#3B82F6; color:white; padding:6px;}"
                                         "QPushButton:disabled{background:#94A3B8;}"));
    for (QPushButton *b : {_open, _print}) {
        b->setAutoDefault(false);
        buttons->addWidget(b, 1);
    }
    connect(_open, &QPushButton::clicked, this, &RxPdfPreviewDialog::openExternally);
    connect(_print, &QPushButton::clicked, this, &RxPdfPreviewDialog::printDocument);
    layout->addLayout(buttons);

    resize(int(window.width() * 0.82), int(window.height() * 0.88));
}

RxPdfPreviewDialog::~RxPdfPreviewDialog() { removeTempCopy(); }

QString RxPdfPreviewDialog::jobNameFor(const QString &fileName)
{
    return QString(fileName).remove(QStringLiteral(".pdf"));
}

void RxPdfPreviewDialog::setBusy(bool busy)
{
    _busy = busy;
    _spinner->setVisible(busy);
    _close->setEnabled(!busy);
    _open->setEnabled(!busy);
    _print->setEnabled(!busy);
}

void RxPdfPreviewDialog::showMessage(const QString &text)
{
    _message->setText(text);
    _message->show();
    QTimer::singleShot(4000, _message, &QLabel::hide);
}

void RxPdfPreviewDialog::printDocument()
{
    if (_busy)
        return;
    setBusy(true);
    QPointer<RxPdfPreviewDialog> self(this);
    try {
        _deps.printing.printPdf(this, _pdf, jobNameFor(_fileName));
    } catch (const std::exception &e) {
        qWarning().noquote() << "RxPdfPreviewDialog.print: failed";
        if (self)
            showMessage(QStringLiteral("Print failed: ") + QString::fromUtf8(e.what()));
    }
    if (self)
        setBusy(false);
}

void RxPdfPreviewDialog::openExternally()
{
    if (_busy)
        return;
    setBusy(true);
    QPointer<RxPdfPreviewDialog> self(this);
    try {
        if (_tempPath.isEmpty() || !QFile::exists(_tempPath)) {
            const qint64 now = _deps.nowMs ? _deps.nowMs() : QDateTime::currentMSecsSinceEpoch();
            _tempPath = _deps.files.write(QString::number(now) + QLatin1Char('_') + _fileName, _pdf);
            if (_tempPath.isEmpty())
                throw std::runtime_error("the copy could not be written");
        }
        if (!_deps.openFile.openFile(_tempPath))
            _deps.sharing.share({_tempPath}, _fileName, QString());
    } catch (const std::exception &e) {
        qWarning().noquote() << "RxPdfPreviewDialog.openExternally: failed";
        if (self)
            showMessage(QStringLiteral("Could not open PDF: ") + QString::fromUtf8(e.what()));
    }
    if (self)
        setBusy(false);
}

void RxPdfPreviewDialog::removeTempCopy()
{
    if (!_tempPath.isEmpty())
        _deps.files.remove(_tempPath);
    _tempPath.clear();
}

void RxPdfPreviewDialog::done(int result)
{
    removeTempCopy();
    QDialog::done(result);
}

QCoro::Task<void> showRxPdfPreviewDialog(RxPdfPreviewDialog::Deps deps, QByteArray pdf, QString fileName,
                                         QWidget *parent)
{
    QPointer<RxPdfPreviewDialog> dialog
        = new RxPdfPreviewDialog(std::move(deps), std::move(pdf), std::move(fileName), parent);
    // Deleted here once it has finished, not by the close itself: the awaiting connection is
    // queued on the dialog and would die with it.
    dialog->open();
    co_await qCoro(dialog.data(), &QDialog::finished);
    if (dialog)
        dialog->deleteLater();
}

} // namespace orvanta
