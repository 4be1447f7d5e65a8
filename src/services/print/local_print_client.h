#pragma once
// The client of the local print service: a separate program on this machine that prints PDFs
// straight to its printers, over plain HTTP on 127.0.0.1. Used only when the doctor has turned
// it on, and a PDF is sent only after this client's own health check found the service
// answering under the configured name ("data.service"), so nothing else listening on the port
// ever receives a prescription.
//
// No call throws: a failure is false, an empty list or a failed job. An answer that is not the
// expected shape, or larger than the answer limit, is a failed call. A job that runs past its
// time limit is aborted and reported with mayStillPrint set: the service may print it anyway.
// Event loop thread only; the network manager outlives the client.

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace orvanta {

class PrefsScope;

struct LocalPrinterCapabilities
{
    bool color = false;
    bool duplex = false;
    QStringList paperSizes;
    int maxCopies = 999;
};

struct LocalPrinter
{
    QString name;
    QString displayName;
    bool isDefault = false;
    bool isOnline = false;
    std::optional<LocalPrinterCapabilities> capabilities;
};

struct PrintJobResponse
{
    // The service reported the job "COMPLETED" in its answer.
    bool success = false;
    std::optional<QString> jobId;
    std::optional<QString> status;
    std::optional<QString> printerName;
    std::optional<int> pagesPrinted;
    std::optional<int> totalPages;
    std::optional<QString> errorMessage;
    // The request may have reached the service (time-out): the job may still print.
    bool mayStillPrint = false;
};

struct LocalPrintJob
{
    QByteArray pdf;
    QString printerName;
    QString jobName;
    int copies = 1;
    QString paperSize;
    QString orientation;
    QString colorMode;
    bool collate = true;
};

class LocalPrintClient
{
public:
    struct Deps
    {
        QNetworkAccessManager &network;
        // The doctor's switch, read at each call.
        std::function<bool()> enabled;
        // The name the service gives in its health answer.
        QString serviceName;
        quint16 port = 8090;
        std::chrono::milliseconds healthTimeout{2000};
        std::chrono::milliseconds requestTimeout{30000};
        qint64 maxAnswerBytes = 1024 * 1024;
    };
    explicit LocalPrintClient(Deps deps);

    // The doctor's switch, per doctor under "print_local_service_enabled"; off by default.
    static bool isEnabledFor(const PrefsScope &scope);
    static bool setEnabledFor(const PrefsScope &scope, bool on);

    // Switched on, answering 200 with "success" true and the configured service name.
    QCoro::Task<bool> isServiceAvailable();
    QCoro::Task<QList<LocalPrinter>> listPrinters();
    // Sent only after isServiceAvailable answered true on this client.
    QCoro::Task<PrintJobResponse> printPdf(LocalPrintJob job);

    // The job request's body, keys in the service's order (tests read it).
    static QByteArray jobBody(const LocalPrintJob &job);

private:
    struct Answer;
    QCoro::Task<Answer> send(QString path, std::optional<QByteArray> body, std::chrono::milliseconds timeout);

    Deps _deps;
    bool _verified = false;
};

} // namespace orvanta
