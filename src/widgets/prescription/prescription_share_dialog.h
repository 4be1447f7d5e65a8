#pragma once
// Sends the finished prescription to the patient over the messaging service: a greeting in
// Bangla, the PDF written to the user's private PDF folder, both handed to the system share
// sheet; without a share sheet, the service's web send page opens with the message and the
// doctor is shown where the PDF is to attach it by hand. E-mail is shown as coming soon.
//
// The PDF file is removed when the share ends or the dialog closes. Failures stay in the dialog
// as its error line; it closes only after a successful share.

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDialog>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvanta {

class OpenUrlFacility;
class PrivatePdfFiles;
class SharingFacility;

class PrescriptionShareDialog : public QDialog
{
    Q_OBJECT
public:
    struct Deps
    {
        // The prescription's PDF, made anew at each send. May throw.
        std::function<QCoro::Task<QByteArray>()> makePdf;
        const PrivatePdfFiles &files;
        SharingFacility &sharing;
        OpenUrlFacility &openUrl;
        // The messaging service's name and web send address, from the configuration.
        QString messagingName;
        QUrl sendAddress;
    };
    PrescriptionShareDialog(Deps deps, QString patientName, QString patientPhone, QString doctorName,
                            QWidget *parent = nullptr);
    ~PrescriptionShareDialog() override;

    // The messaging service's name and web send address as configured ("MESSAGING_SERVICE_NAME",
    // "MESSAGING_SEND_URL").
    static QString configuredMessagingName();
    static QUrl configuredSendAddress();

    // The stored phone as the field starts: digits and "+" only, with the country code.
    static QString initialPhone(const QString &stored);
    // The digits to send to (no "+"), or none when the typed number is not one.
    static std::optional<QString> sendDigits(const QString &typed);
    static QString message(const QString &patientName, const QString &doctorName);
    static QUrl sendLink(const QUrl &sendAddress, const QString &digits, const QString &message);
    static QString fileName(const QString &patientName);

    QString errorText() const;
    bool isSending() const { return _sending; }
    QString pdfPath() const { return _pdfPath; }

    QCoro::Task<void> send();

public Q_SLOTS:
    void done(int result) override;

Q_SIGNALS:
    // After a successful share, with the line the workspace shows.
    void shared(const QString &text);

private:
    QFrame *optionCard(const QString &name, const QString &icon, const QString &title, const QString &subtitle,
                       bool enabled);
    void selectMessaging();
    void setError(const std::optional<QString> &text);
    void setSending(bool sending);
    QCoro::Task<void> tryDirect(QString digits, QString text, QString path);
    void showAttachmentInstructions(const QString &path);
    void removePdf();

    Deps _deps;
    QString _patientName;
    QString _doctorName;
    QString _pdfPath;
    bool _sending = false;
    bool _messagingSelected = false;
    QFrame *_messagingCard = nullptr;
    QLabel *_messagingCheck = nullptr;
    QWidget *_panel = nullptr;
    QLineEdit *_phone = nullptr;
    QPushButton *_sendButton = nullptr;
    QLabel *_error = nullptr;
};

} // namespace orvanta
