#include "widgets/prescription/prescription_share_dialog.h"

#include "providers/platform_facilities.h"
#include "services/config/env_config.h"
#include "services/print/private_pdf_files.h"
#include "widgets/common/material_glyph.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace orvanta {

namespace {

// A card that reports clicks on itself.
class ClickFrame : public QFrame
{
public:
    using QFrame::QFrame;
    std::function<void()> onClick;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (onClick && isEnabled())
            onClick();
        QFrame::mousePressEvent(event);
    }
};

QLabel *label(const QString &text, const char *style, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setStyleSheet(QLatin1String(style));
    return l;
}

} // namespace

PrescriptionShareDialog::PrescriptionShareDialog(Deps deps, QString patientName, QString patientPhone,
                                                 QString doctorName, QWidget *parent)
    : QDialog(parent), _deps(std::move(deps)), _patientName(std::move(patientName)), _doctorName(std::move(doctorName))
{
    setObjectName(QStringLiteral("prescriptionShareDialog"));
    setWindowTitle(QStringLiteral("প্রেসক্রিপশন পাঠান"));
    setFixedWidth(420);
    setStyleSheet(QStringLiteral("#prescriptionShareDialog{background:white;}"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 20);
    layout->setSpacing(12);

    auto *header = new QHBoxLayout;
    auto *plane = MaterialGlyph::label(QStringLiteral("send"), 24, QColor(0x0D9488), this);
    plane->setStyleSheet(QStringLiteral("background:#CCFBF1; border-radius:8px;"));
    plane->setFixedSize(44, 44);
    plane->setAlignment(Qt::AlignCenter);
    header->addWidget(plane);
    auto *titles = new QVBoxLayout;
    titles->addWidget(label(QStringLiteral("প্রেসক্রিপশন পাঠান"), "font-size:20px; font-weight:600;", this));
    titles->addWidget(label(QStringLiteral("রোগীকে প্রেসক্রিপশন শেয়ার করুন"), "font-size:14px; color:#64748B;", this));
    header->addLayout(titles, 1);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setText(QStringLiteral("✕"));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    header->addWidget(close, 0, Qt::AlignTop);
    layout->addLayout(header);
    auto *line = new QFrame(this);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background:#F1F5F9;"));
    layout->addWidget(line);

    auto *email = optionCard(QStringLiteral("emailCard"), QStringLiteral("mail"), QStringLiteral("ইমেইল"),
                             QStringLiteral("শীঘ্রই আসছে"), false);
    layout->addWidget(email);
    // A generic chat mark: nothing is fetched for the service's logo.
    _messagingCard = optionCard(QStringLiteral("messagingCard"), QStringLiteral("chat"), _deps.messagingName,
                                QStringLiteral("সরাসরি %1-এ পাঠান").arg(_deps.messagingName), true);
    layout->addWidget(_messagingCard);

    _panel = new QWidget(this);
    _panel->setObjectName(QStringLiteral("messagingPanel"));
    _panel->setStyleSheet(
        QStringLiteral("#messagingPanel{background:#F8FAFC; border:1px solid #E2E8F0; border-radius:12px;}"));
    auto *panel = new QVBoxLayout(_panel);
    panel->addWidget(label(QStringLiteral("রোগীর ফোন নম্বর"), "font-weight:600;", _panel));
    auto *phoneRow = new QHBoxLayout;
    _phone = new QLineEdit(initialPhone(patientPhone), _panel);
    _phone->setObjectName(QStringLiteral("phoneField"));
    _phone->setPlaceholderText(QStringLiteral("+8801XXXXXXXXX"));
    _phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    _phone->setStyleSheet(QStringLiteral("font-size:18px; padding:8px;"));
    phoneRow->addWidget(_phone, 1);
    _sendButton = new QPushButton(QStringLiteral("➤"), _panel);
    _sendButton->setObjectName(QStringLiteral("sendButton"));
    _sendButton->setFixedSize(56, 56);
    _sendButton->setAutoDefault(false);
    _sendButton->setStyleSheet(
        QStringLiteral("QPushButton{background:#25D366; color:white; border-radius:12px; font-size:20px;}"
                       "QPushButton:disabled{background:#86EFAC;}"));
    connect(_sendButton, &QPushButton::clicked, this, [this] { send(); });
    phoneRow->addWidget(_sendButton);
    panel->addLayout(phoneRow);
    _error = label(QString(), "background:#FEE2E2; color:#B91C1C; border-radius:8px; padding:8px;", _panel);
    _error->setObjectName(QStringLiteral("errorText"));
    _error->setWordWrap(true);
    _error->hide();
    panel->addWidget(_error);
    auto *previewHeading = new QHBoxLayout;
    previewHeading->addWidget(MaterialGlyph::label(QStringLiteral("description"), 16, QColor(0x64748B), _panel));
    previewHeading->addWidget(label(QStringLiteral("মেসেজ প্রিভিউ"), "font-weight:600;", _panel), 1);
    panel->addLayout(previewHeading);
    auto *preview = label(message(_patientName, _doctorName), "color:#475569;", _panel);
    preview->setObjectName(QStringLiteral("messagePreview"));
    preview->setWordWrap(true);
    preview->setMaximumHeight(preview->fontMetrics().lineSpacing() * 6);
    panel->addWidget(preview);
    _panel->hide();
    layout->addWidget(_panel);
}

PrescriptionShareDialog::~PrescriptionShareDialog() { removePdf(); }

QFrame *PrescriptionShareDialog::optionCard(const QString &name, const QString &icon, const QString &title,
                                            const QString &subtitle, bool enabled)
{
    auto *card = new ClickFrame(this);
    card->setObjectName(name);
    card->setEnabled(enabled);
    card->setStyleSheet(
        QStringLiteral("#%1{background:#FAFAFA; border:1px solid #E5E7EB; border-radius:16px;}").arg(name));
    auto *row = new QHBoxLayout(card);
    row->addWidget(MaterialGlyph::label(icon, 24, enabled ? QColor(0x25D366) : QColor(0x3B82F6), card));
    auto *texts = new QVBoxLayout;
    texts->addWidget(label(title, "font-weight:600;", card));
    texts->addWidget(label(subtitle, "color:#64748B;", card));
    row->addLayout(texts, 1);
    if (!enabled) {
        row->addWidget(label(QStringLiteral("শীঘ্রই"), "background:#E5E7EB; border-radius:8px; padding:2px 8px;", card));
        auto *faded = new QGraphicsOpacityEffect(card);
        faded->setOpacity(0.5);
        card->setGraphicsEffect(faded);
    } else {
        _messagingCheck = label(QStringLiteral("○"), "font-size:20px; color:#25D366;", card);
        row->addWidget(_messagingCheck);
        card->onClick = [this] { selectMessaging(); };
    }
    return card;
}

void PrescriptionShareDialog::selectMessaging()
{
    _messagingSelected = true;
    _messagingCheck->setText(QStringLiteral("●"));
    _messagingCard->setStyleSheet(QStringLiteral(
        "#messagingCard{background:rgba(37,211,102,13); border:2px solid #25D366; border-radius:16px;}"));
    _panel->show();
    adjustSize();
}

QString PrescriptionShareDialog::configuredMessagingName()
{
    return EnvConfig::_getEnv(QStringLiteral("MESSAGING_SERVICE_NAME"), QStringLiteral("WhatsApp"));
}

QUrl PrescriptionShareDialog::configuredSendAddress()
{
    return QUrl(EnvConfig::_getEnv(QStringLiteral("MESSAGING_SEND_URL"), QStringLiteral("https://api.whatsapp.com")));
}

QString PrescriptionShareDialog::initialPhone(const QString &stored)
{
    QString phone;
    for (const QChar c : stored) {
        if (c.isDigit() || c == QLatin1Char('+'))
            phone.append(c);
    }
    if (phone.isEmpty() || phone.startsWith(QLatin1Char('+')))
        return phone;
    if (phone.startsWith(QLatin1Char('0')))
        return QStringLiteral("+88") + phone;
    if (phone.startsWith(QStringLiteral("88")))
        return QLatin1Char('+') + phone;
    // A mobile number written without its leading 0 ("1712345678").
    if (phone.size() == 10 && phone.startsWith(QLatin1Char('1')))
        return QStringLiteral("+880") + phone;
    return QStringLiteral("+88") + phone;
}

std::optional<QString> PrescriptionShareDialog::sendDigits(const QString &typed)
{
    static const QRegularExpression valid(QStringLiteral("^\\+?[0-9]{10,15}$"));
    const QString compact = typed.trimmed().remove(QLatin1Char(' '));
    if (!valid.match(compact).hasMatch())
        return std::nullopt;
    return QString(compact).remove(QLatin1Char('+'));
}

QString PrescriptionShareDialog::message(const QString &patientName, const QString &doctorName)
{
    return QStringList{QStringLiteral("প্রিয় ") + patientName + QLatin1Char(','),
                       QString(),
                       QStringLiteral("আপনার আজকের পরামর্শ অনুযায়ী ই-প্রেসক্রিপশনটি PDF আকারে সংযুক্ত করে পাঠানো হলো।"),
                       QString(),
                       QStringLiteral("অনুগ্রহ করে প্রেসক্রিপশনে উল্লেখিত ওষুধ ও পরামর্শগুলো যথাযথভাবে অনুসরণ করবেন। "
                                      "কোনো সমস্যা বা প্রশ্ন থাকলে অবশ্যই আমাকে জানাবেন।"),
                       QString(),
                       QStringLiteral("সুস্থ থাকুন।"),
                       QString(),
                       QStringLiteral("ধন্যবাদান্তে,"),
                       QStringLiteral("ডা. ") + doctorName}
        .join(QLatin1Char('\n'));
}

QUrl PrescriptionShareDialog::sendLink(const QUrl &sendAddress, const QString &digits, const QString &text)
{
    QUrl link = sendAddress;
    link.setPath(QStringLiteral("/send"));
    link.setQuery(QStringLiteral("phone=") + QString::fromLatin1(QUrl::toPercentEncoding(digits))
                      + QStringLiteral("&text=") + QString::fromLatin1(QUrl::toPercentEncoding(text)),
                  QUrl::StrictMode);
    return link;
}

QString PrescriptionShareDialog::fileName(const QString &patientName)
{
    QString safe;
    for (const QChar c : patientName) {
        const char16_t u = c.unicode();
        const bool keep = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')
            || (u >= 0x0980 && u <= 0x09FF);
        safe.append(keep ? c : QLatin1Char('_'));
    }
    return QStringLiteral("Prescription_") + safe + QStringLiteral(".pdf");
}

QString PrescriptionShareDialog::errorText() const { return _error->isVisible() ? _error->text() : QString(); }

void PrescriptionShareDialog::setError(const std::optional<QString> &text)
{
    _error->setText(text.value_or(QString()));
    _error->setVisible(text.has_value());
}

void PrescriptionShareDialog::setSending(bool sending)
{
    _sending = sending;
    _sendButton->setEnabled(!sending);
    _sendButton->setText(sending ? QStringLiteral("…") : QStringLiteral("➤"));
}

QCoro::Task<void> PrescriptionShareDialog::send()
{
    if (_sending)
        co_return;
    const QString typed = _phone->text().trimmed();
    if (typed.isEmpty()) {
        setError(QStringLiteral("অনুগ্রহ করে ফোন নম্বর দিন"));
        co_return;
    }
    const auto digits = sendDigits(typed);
    if (!digits) {
        setError(QStringLiteral("সঠিক ফোন নম্বর দিন"));
        co_return;
    }
    setSending(true);
    setError(std::nullopt);
    QPointer<PrescriptionShareDialog> self(this);
    const QString text = message(_patientName, _doctorName);
    const QString name = _patientName;
    const PrivatePdfFiles &files = _deps.files;
    try {
        const QByteArray pdf = co_await _deps.makePdf();
        if (!self)
            co_return;
        const QString path = files.write(fileName(name), pdf);
        if (path.isEmpty())
            throw std::runtime_error("the PDF could not be written");
        _pdfPath = path;
        const ShareResult result = _deps.sharing.share({path}, QStringLiteral("প্রেসক্রিপশন - ") + name, text);
        if (result == ShareResult::success) {
            removePdf();
            Q_EMIT shared(name + QStringLiteral("-কে প্রেসক্রিপশন পাঠানো হয়েছে"));
            accept();
            co_return;
        }
        if (result == ShareResult::dismissed) {
            setSending(false);
            co_return;
        }
        co_await tryDirect(*digits, text, path);
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        setError(QStringLiteral("ত্রুটি: ") + QString::fromUtf8(e.what()));
        setSending(false);
    }
}

QCoro::Task<void> PrescriptionShareDialog::tryDirect(QString digits, QString text, QString path)
{
    const QUrl link = sendLink(_deps.sendAddress, digits, text);
    qInfo().noquote() << "PrescriptionShareDialog.tryDirect: opening the messaging service's send page";
    if (_deps.sendAddress.isValid() && _deps.openUrl.openUrl(link))
        showAttachmentInstructions(path);
    else
        setError(QStringLiteral("%1 খোলা যাচ্ছে না").arg(_deps.messagingName));
    setSending(false);
    co_return;
}

void PrescriptionShareDialog::showAttachmentInstructions(const QString &path)
{
    auto *dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("attachmentInstructions"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(
        label(QStringLiteral("✔ %1 খোলা হয়েছে").arg(_deps.messagingName), "font-weight:600; color:#16A34A;", dialog));
    layout->addWidget(label(QStringLiteral("PDF ফাইল অ্যাটাচ করতে:"), "font-weight:600;", dialog));
    const QStringList steps{QStringLiteral("%1-এ চ্যাট খুলুন").arg(_deps.messagingName),
                            QStringLiteral("অ্যাটাচমেন্ট আইকনে (📎) ক্লিক করুন"), QStringLiteral("Document নির্বাচন করুন"),
                            QStringLiteral("নিচের পাথ থেকে PDF ফাইল নির্বাচন করুন")};
    for (int i = 0; i < steps.size(); ++i)
        layout->addWidget(label(QStringLiteral("%1. %2").arg(i + 1).arg(steps.at(i)), "", dialog));
    auto *pathRow = new QHBoxLayout;
    auto *pathLabel = label(path, "font-family:monospace; background:#F1F5F9; padding:6px;", dialog);
    pathLabel->setObjectName(QStringLiteral("pdfPath"));
    pathLabel->setWordWrap(true);
    pathRow->addWidget(pathLabel, 1);
    auto *copy = new QToolButton(dialog);
    copy->setObjectName(QStringLiteral("copyPath"));
    copy->setText(QStringLiteral("⧉"));
    copy->setToolTip(QStringLiteral("কপি করুন"));
    auto *copied = label(QStringLiteral("পাথ কপি হয়েছে"), "color:#16A34A;", dialog);
    copied->hide();
    connect(copy, &QToolButton::clicked, dialog, [path, copied] {
        QApplication::clipboard()->setText(path);
        copied->show();
        QTimer::singleShot(2000, copied, &QLabel::hide);
    });
    pathRow->addWidget(copy);
    layout->addLayout(pathRow);
    layout->addWidget(copied);
    auto *close = new QPushButton(QStringLiteral("বন্ধ করুন"), dialog);
    close->setObjectName(QStringLiteral("closeInstructions"));
    connect(close, &QPushButton::clicked, this, [this, dialog] {
        dialog->close();
        reject();
    });
    layout->addWidget(close);
    dialog->open();
}

void PrescriptionShareDialog::removePdf()
{
    if (!_pdfPath.isEmpty())
        _deps.files.remove(_pdfPath);
    _pdfPath.clear();
}

void PrescriptionShareDialog::done(int result)
{
    removePdf();
    QDialog::done(result);
}

} // namespace orvanta
