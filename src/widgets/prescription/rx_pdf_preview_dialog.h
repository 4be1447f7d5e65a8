#pragma once
// Shows a prescription PDF already built and lets the doctor print it through the system
// print dialog or open it in the system's PDF application. Works on the bytes it is given.
// The copy made for "Open externally" lives in the user's private PDF folder and is removed
// when the dialog closes. One action at a time; failures stay in the dialog as a message.

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;
class QToolButton;

namespace orvanta {

class OpenFileFacility;
class PdfPageRenderingFacility;
class PrintingFacility;
class PrivatePdfFiles;
class SharingFacility;

class RxPdfPreviewDialog : public QDialog
{
    Q_OBJECT
public:
    struct Deps
    {
        PdfPageRenderingFacility &renderer;
        PrintingFacility &printing;
        OpenFileFacility &openFile;
        SharingFacility &sharing;
        const PrivatePdfFiles &files;
        std::function<qint64()> nowMs;
    };
    RxPdfPreviewDialog(Deps deps, QByteArray pdf, QString fileName, QWidget *parent = nullptr);
    ~RxPdfPreviewDialog() override;

    // The file name with every ".pdf" removed.
    static QString jobNameFor(const QString &fileName);
    bool isBusy() const { return _busy; }
    QString tempPath() const { return _tempPath; }

    void printDocument();
    void openExternally();

public Q_SLOTS:
    void done(int result) override;

private:
    void setBusy(bool busy);
    void showMessage(const QString &text);
    void removeTempCopy();

    Deps _deps;
    QByteArray _pdf;
    QString _fileName;
    QString _tempPath;
    bool _busy = false;
    QToolButton *_close = nullptr;
    QPushButton *_open = nullptr;
    QPushButton *_print = nullptr;
    QWidget *_spinner = nullptr;
    QLabel *_message = nullptr;
};

// Shows the dialog and ends when it closes.
QCoro::Task<void> showRxPdfPreviewDialog(RxPdfPreviewDialog::Deps deps, QByteArray pdf, QString fileName,
                                         QWidget *parent);

} // namespace orvanta
