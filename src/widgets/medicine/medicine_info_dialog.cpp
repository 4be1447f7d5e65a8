#include "widgets/medicine/medicine_info_dialog.h"

#include "widgets/medicine/medicine_info_drug_tab.h"
#include "widgets/medicine/medicine_info_presets_tab.h"
#include "widgets/medicine/medicine_info_similar_tab.h"
#include "widgets/medicine/medicine_info_style.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace orvanta {

MedicineInfoDialog::MedicineInfoDialog(Deps deps, Options options, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), _deps(std::move(deps)), _options(std::move(options))
{
    setObjectName(QStringLiteral("medicineInfoDialog"));
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose);
    // The dialog covers its window with a dimmed backdrop around the card, so that a click
    // outside the card reaches the dialog (the window below is blocked while it is open).
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(QStringLiteral("Medicine information"));
    const Medicine &m = _options.medicine;

    _card = new QFrame(this);
    _card->setObjectName(QStringLiteral("medicineInfoCard"));
    _card->setAttribute(Qt::WA_StyledBackground);
    // A light card under either theme: its pages are drawn in light colours, so the dark
    // theme's text colour and scroll backgrounds must not reach them.
    setStyleSheet(QStringLiteral("#medicineInfoDialog{background:transparent;}"));
    _card->setStyleSheet(QStringLiteral("#medicineInfoCard{background:#F8FAFC;border-radius:12px;}"
                                        "#medicineInfoCard QWidget{color:#1E293B;}"
                                        "#medicineInfoCard QScrollArea,"
                                        "#medicineInfoCard QScrollArea>QWidget>QWidget{background:transparent;}"));
    auto *root = new QVBoxLayout(_card);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto *header = new QFrame(_card);
    header->setObjectName(QStringLiteral("medicineInfoHeader"));
    header->setStyleSheet(QStringLiteral("#medicineInfoHeader{background:#1E293B;}QLabel{color:white;}"));
    auto *headerRow = new QHBoxLayout(header);
    auto *rx = new QLabel(QStringLiteral("℞"), header);
    rx->setStyleSheet(QStringLiteral("font-size:20px;font-weight:700;background:#E8572A;border-radius:8px;padding:2px 8px;"));
    headerRow->addWidget(rx, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    auto *caption = new QLabel(QStringLiteral("MEDICINE INFORMATION"), header);
    caption->setStyleSheet(QStringLiteral("font-size:10px;letter-spacing:1px;color:#CBD5E1;"));
    texts->addWidget(caption);
    auto *title = new QLabel(m.name.isEmpty() ? QStringLiteral("Unnamed Medicine") : m.name, header);
    title->setObjectName(QStringLiteral("medicineInfoTitle"));
    title->setWordWrap(true);
    title->setStyleSheet(QStringLiteral("font-size:17px;font-weight:700;"));
    texts->addWidget(title);
    QStringList sub;
    if (!m.type.isEmpty())
        sub.append(m.type);
    if (!m.genericName.isEmpty())
        sub.append(m.genericName);
    if (!sub.isEmpty()) {
        auto *subtitle = new QLabel(sub.join(QStringLiteral("  ·  ")), header);
        subtitle->setObjectName(QStringLiteral("medicineInfoSubtitle"));
        subtitle->setWordWrap(true);
        subtitle->setStyleSheet(QStringLiteral("color:#CBD5E1;"));
        texts->addWidget(subtitle);
    }
    headerRow->addLayout(texts, 1);
    auto *close = new QPushButton(QStringLiteral("✕"), header);
    close->setObjectName(QStringLiteral("medicineInfoClose"));
    close->setCursor(Qt::PointingHandCursor);
    close->setStyleSheet(QStringLiteral("QPushButton{color:white;background:transparent;border:none;font-size:16px;}"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    headerRow->addWidget(close, 0, Qt::AlignTop);
    root->addWidget(header);

    // The chips scroll sideways rather than wrap when the dialog is narrow.
    auto *chipScroll = new QScrollArea(_card);
    chipScroll->setFrameShape(QFrame::NoFrame);
    chipScroll->setWidgetResizable(true);
    chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->setFixedHeight(52);
    auto *chipBar = new QWidget(chipScroll);
    auto *chipRow = new QHBoxLayout(chipBar);
    chipRow->setSpacing(8);
    chipRow->addStretch();
    const QStringList tabs{QStringLiteral("Suggestions"), QStringLiteral("Presets"), QStringLiteral("Similar"),
                           QStringLiteral("Generic"), QStringLiteral("Drug Info")};
    for (int i = 0; i < tabs.size(); ++i) {
        auto *chip = new QPushButton(tabs.at(i), chipBar);
        chip->setObjectName(QStringLiteral("medicineInfoTab"));
        chip->setProperty("index", i);
        chip->setCursor(Qt::PointingHandCursor);
        connect(chip, &QPushButton::clicked, this, [this, i] { selectTab(i); });
        chipRow->addWidget(chip);
        _chips.append(chip);
    }
    chipRow->addStretch();
    chipScroll->setWidget(chipBar);
    root->addWidget(chipScroll);

    _pages = new QStackedWidget(_card);
    _suggestions = new MedicineInfoSuggestionsTab(_deps.suggestions, m, _options.onDoseSelected, _pages);
    _pages->addWidget(_suggestions);
    QWidget *presets = _deps.presetsPage ? _deps.presetsPage(_pages, this) : new QWidget(_pages);
    if (auto *page = qobject_cast<MedicineInfoPresetsTab *>(presets))
        connect(_suggestions, &MedicineInfoSuggestionsTab::genericDefaultLoaded, page,
                &MedicineInfoPresetsTab::setGenericDefault);
    _pages->addWidget(presets);
    _pages->addWidget(new MedicineInfoSimilarTab(_deps.catalogue, m, _options.onSimilarSelected, _pages));
    _pages->addWidget(new MedicineInfoGenericTab(m, _pages));
    _pages->addWidget(new MedicineInfoDrugTab(_deps.drugInfo, drugNameFor(m), _pages));
    root->addWidget(_pages, 1);
    selectTab(0);
}

QString MedicineInfoDialog::drugNameFor(const Medicine &medicine)
{
    if (!medicine.genericName.isEmpty() || medicine.composition.isEmpty())
        return medicine.genericName;
    const qsizetype blank = medicine.composition.indexOf(QLatin1Char(' '));
    return blank < 0 ? medicine.composition : medicine.composition.left(blank);
}

int MedicineInfoDialog::currentTab() const { return _pages->currentIndex(); }

void MedicineInfoDialog::selectTab(int index)
{
    if (index < 0 || index >= _pages->count())
        return;
    _pages->setCurrentIndex(index);
    for (int i = 0; i < _chips.size(); ++i)
        _chips.at(i)->setStyleSheet(medicine_info_style::chip(i == index));
}

void MedicineInfoDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The backdrop covers the window: it follows the window's size and place.
    if (QWidget *host = parentWidget() ? parentWidget()->window() : nullptr)
        host->installEventFilter(this);
    fitToWindow();
}

bool MedicineInfoDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (parentWidget() && watched == parentWidget()->window()
        && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        fitToWindow();
    return QDialog::eventFilter(watched, event);
}

void MedicineInfoDialog::mousePressEvent(QMouseEvent *event)
{
    if (!_card->geometry().contains(event->position().toPoint())) {
        reject();
        return;
    }
    QDialog::mousePressEvent(event);
}

void MedicineInfoDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 90));
}

void MedicineInfoDialog::fitToWindow()
{
    const QWidget *host = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect window = host ? host->geometry()
                              : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                                  : QRect(0, 0, 1280, 800));
    setGeometry(window);
    const QRect area
        = QRect(QPoint(0, 0), window.size()).marginsRemoved(_options.insetPadding.value_or(QMargins(24, 32, 24, 32)));
    const int w = std::min({int(window.width() * 0.72), 960, area.width()});
    const int h = std::min({int(window.height() * 0.82), 720, area.height()});
    const QSize card(std::max(w, 320), std::max(h, 320));
    _card->setGeometry(QRect(area.center() - QPoint(card.width() / 2, card.height() / 2), card));
}

} // namespace orvanta
