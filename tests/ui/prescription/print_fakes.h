#pragma once
// Stand-ins for the system's printing, rendering, opening and sharing in widget tests. The
// printing fake prints with QPrinter into a PDF file (no print system needed) so a test can
// read what would have come out.

#include "providers/platform_facilities.h"
#include "support/pdf_pages.h"

#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>

namespace orvanta::test {

class QtPdfRenderer : public PdfPageRenderingFacility
{
public:
    int pageCount(const QByteArray &pdf) override
    {
        QBuffer buffer;
        buffer.setData(pdf);
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument doc;
        doc.load(&buffer);
        return doc.pageCount();
    }
    QByteArray renderPage(const QByteArray &, int, double) override { return {}; }
    QList<QImage> renderPages(const QByteArray &pdf, const QList<int> &pages, double dpi) override
    {
        return test::renderPages(pdf, pages, dpi);
    }
};

class PdfFilePrinting : public PrintingFacility
{
public:
    explicit PdfFilePrinting(QString folder) : _folder(std::move(folder)) {}

    QList<SystemPrinter> systemPrinters;
    // One PDF file per print, and the job each came with.
    QStringList files;
    QList<SystemPrintJob> jobs;

    QStringList printerNames() const override
    {
        QStringList out;
        for (const SystemPrinter &p : systemPrinters)
            out.append(p.name);
        return out;
    }
    bool printPdf(QWidget *parent, const QByteArray &pdf, const QString &jobName) override
    {
        return printPdf(parent, pdf, SystemPrintJob{jobName, QSizeF(595.28, 841.89), 0, QString()});
    }
    QList<SystemPrinter> printers() const override { return systemPrinters; }
    bool printPdf(QWidget *, const QByteArray &pdf, const SystemPrintJob &job) override
    {
        const QString file = _folder + QStringLiteral("/printed_%1.pdf").arg(files.size() + 1);
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setDocName(job.jobName);
        printer.setPageSize(QPageSize(job.paperPoints, QPageSize::Point));
        QPainter painter(&printer);
        const QList<QImage> pages = [&] {
            QList<int> all;
            QtPdfRenderer r;
            for (int i = 0; i < r.pageCount(pdf); ++i)
                all.append(i);
            return test::renderPages(pdf, all, 72);
        }();
        for (int i = 0; i < pages.size(); ++i) {
            if (i > 0)
                printer.newPage();
            painter.drawImage(painter.viewport(), pages.at(i));
        }
        painter.end();
        files.append(file);
        jobs.append(job);
        return true;
    }

private:
    QString _folder;
};

class RecordingOpenFile : public OpenFileFacility
{
public:
    bool result = true;
    QStringList opened;
    bool openFile(const QString &path) override
    {
        opened.append(path);
        return result;
    }
};

class RecordingSharing : public SharingFacility
{
public:
    ShareResult result = ShareResult::unavailable;
    QStringList shared;
    QString subject;
    bool shareFiles(const QStringList &paths) override
    {
        shared += paths;
        return true;
    }
    ShareResult share(const QStringList &paths, const QString &s, const QString &) override
    {
        shared += paths;
        subject = s;
        return result;
    }
};

class RecordingOpenUrl : public OpenUrlFacility
{
public:
    bool result = true;
    QList<QUrl> opened;
    bool openUrl(const QUrl &url) override
    {
        opened.append(url);
        return result;
    }
};

} // namespace orvanta::test
