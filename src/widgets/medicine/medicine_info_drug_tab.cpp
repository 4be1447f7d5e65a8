#include "widgets/medicine/medicine_info_drug_tab.h"

#include "widgets/common/busy_spinner.h"
#include "widgets/common/material_glyph.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <exception>

namespace orvanta {

namespace {

struct Tint
{
    const char *fill = nullptr;
    const char *border = "#E2EAF4";
    const char *text = "#1E293B";
};

QWidget *sectionCard(const QString &title, const QString &text, const Tint &tint, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("drugInfoSection"));
    card->setProperty("title", title);
    card->setStyleSheet(QStringLiteral("#drugInfoSection{background:%1;border:1px solid %2;border-radius:10px;}")
                            .arg(QLatin1String(tint.fill ? tint.fill : "white"), QLatin1String(tint.border)));
    auto *col = new QVBoxLayout(card);
    auto *head = new QLabel(title, card);
    head->setStyleSheet(QStringLiteral("font-weight:700;font-size:16px;color:%1;").arg(QLatin1String(tint.text)));
    col->addWidget(head);
    auto *body = new QLabel(text, card);
    body->setWordWrap(true);
    body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    body->setStyleSheet(QStringLiteral("font-size:14px;color:#374151;"));
    col->addWidget(body);
    return card;
}

QWidget *centred(QWidget *parent, const QString &glyph, const QString &text, const QString &name)
{
    auto *w = new QWidget(parent);
    w->setObjectName(name);
    auto *col = new QVBoxLayout(w);
    col->addStretch();
    col->addWidget(MaterialGlyph::label(glyph, 36, QColor(0xFF94A3B8), w), 0, Qt::AlignCenter);
    auto *label = new QLabel(text, w);
    label->setObjectName(name + QStringLiteral("Text"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    col->addWidget(label);
    return w;
}

} // namespace

MedicineInfoDrugTab::MedicineInfoDrugTab(DrugInformationService *service, QString drugName, QWidget *parent)
    : QWidget(parent), _service(service), _drugName(std::move(drugName))
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(12, 10, 12, 10);
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Source: "), this));
    _menu = new QComboBox(this);
    _menu->setObjectName(QStringLiteral("drugInfoSource"));
    for (DrugInfoSource s : drugInfoSources())
        _menu->addItem(menuLabel(s), int(s));
    bar->addWidget(_menu);
    bar->addStretch();
    auto *refresh = new QPushButton(this);
    refresh->setObjectName(QStringLiteral("drugInfoRefresh"));
    refresh->setIcon(MaterialGlyph::icon(QStringLiteral("refresh"), 18, QColor(0xFF334155)));
    refresh->setToolTip(QStringLiteral("Refresh / Retry"));
    connect(refresh, &QPushButton::clicked, this, [this] { load(); });
    bar->addWidget(refresh);
    root->addLayout(bar);
    connect(_menu, &QComboBox::activated, this,
            [this](int index) { selectSource(DrugInfoSource(_menu->itemData(index).toInt())); });

    _stack = new QStackedWidget(this);
    auto *wait = new QWidget(_stack);
    wait->setObjectName(QStringLiteral("drugInfoWaiting"));
    (new QVBoxLayout(wait))->addWidget(new BusySpinner(24, 3, QColor(0xFF334155), wait), 0, Qt::AlignCenter);
    _stack->addWidget(wait);

    _failed = centred(_stack, QStringLiteral("error_outline"), QString(), QStringLiteral("drugInfoFailed"));
    auto *retry = new QPushButton(QStringLiteral("Retry"), _failed);
    retry->setObjectName(QStringLiteral("drugInfoRetry"));
    connect(retry, &QPushButton::clicked, this, [this] { load(); });
    static_cast<QVBoxLayout *>(_failed->layout())->addWidget(retry, 0, Qt::AlignCenter);
    static_cast<QVBoxLayout *>(_failed->layout())->addStretch();
    _stack->addWidget(_failed);

    _nothing = centred(_stack, QStringLiteral("article"), QString(), QStringLiteral("drugInfoNothing"));
    auto *tryRx = new QPushButton(QStringLiteral("Try RxNorm Enhanced Search"), _nothing);
    tryRx->setObjectName(QStringLiteral("drugInfoTryRxNorm"));
    connect(tryRx, &QPushButton::clicked, this, [this] { selectSource(DrugInfoSource::rxNormEnhanced); });
    auto *hint = new QLabel(QStringLiteral("Try searching online or referencing official guidelines."), _nothing);
    hint->setObjectName(QStringLiteral("drugInfoHint"));
    hint->setAlignment(Qt::AlignCenter);
    static_cast<QVBoxLayout *>(_nothing->layout())->addWidget(tryRx, 0, Qt::AlignCenter);
    static_cast<QVBoxLayout *>(_nothing->layout())->addWidget(hint);
    static_cast<QVBoxLayout *>(_nothing->layout())->addStretch();
    _stack->addWidget(_nothing);

    auto *scroll = new QScrollArea(_stack);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    _result = new QWidget(scroll);
    _resultLayout = new QVBoxLayout(_result);
    scroll->setWidget(_result);
    _stack->addWidget(scroll);
    root->addWidget(_stack, 1);
    load();
}

void MedicineInfoDrugTab::selectSource(DrugInfoSource source)
{
    _menu->setCurrentIndex(int(drugInfoSources().indexOf(source)));
    if (source == _source)
        return;
    _source = source;
    load();
}

QCoro::Task<void> MedicineInfoDrugTab::load()
{
    QPointer<MedicineInfoDrugTab> self(this);
    const int lookup = ++_lookup;
    _stack->setCurrentIndex(0);
    std::optional<DrugInformation> info;
    QString error;
    bool failed = false;
    if (_service && !_drugName.trimmed().isEmpty()) {
        try {
            info = co_await _service->fetchDrugInfo(_drugName, _source);
        } catch (const std::exception &e) {
            failed = true;
            error = QString::fromUtf8(e.what());
        }
    }
    // Only the newest lookup is shown.
    if (!self || lookup != _lookup)
        co_return;
    if (failed)
        showFailed(error);
    else if (info)
        showResult(*info);
    else
        showNothing();
}

void MedicineInfoDrugTab::showFailed(const QString &error)
{
    _failed->findChild<QLabel *>(QStringLiteral("drugInfoFailedText"))
        ->setText(QStringLiteral("Failed to load drug information.\n") + error);
    _stack->setCurrentWidget(_failed);
}

void MedicineInfoDrugTab::showNothing()
{
    _nothing->findChild<QLabel *>(QStringLiteral("drugInfoNothingText"))
        ->setText(QStringLiteral("No additional information found for \"") + _drugName + QStringLiteral("\"."));
    const bool openFda = _source == DrugInfoSource::openFdaDirect;
    _nothing->findChild<QPushButton *>(QStringLiteral("drugInfoTryRxNorm"))->setVisible(openFda);
    _nothing->findChild<QLabel *>(QStringLiteral("drugInfoHint"))->setVisible(!openFda);
    _stack->setCurrentWidget(_nothing);
}

QString MedicineInfoDrugTab::sectionText(const QStringList &paragraphs)
{
    const bool bullets = std::any_of(paragraphs.cbegin(), paragraphs.cend(),
                                     [](const QString &p) { return p.trimmed().startsWith(QStringLiteral("•")); });
    QString text;
    if (bullets) {
        text = paragraphs.join(QLatin1Char('\n'));
    } else {
        static const QRegularExpression runs(QStringLiteral("\n{3,}"));
        text = paragraphs.join(QStringLiteral("\n\n"));
        text.replace(runs, QStringLiteral("\n\n"));
    }
    return text.trimmed();
}

void MedicineInfoDrugTab::showResult(const DrugInformation &info)
{
    while (QLayoutItem *item = _resultLayout->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    auto *notice = new QLabel(QStringLiteral("Information sourced via RxNorm & OpenFDA. Please verify with official "
                                             "clinical resources."),
                              _result);
    notice->setWordWrap(true);
    notice->setStyleSheet(QStringLiteral("background:#EFF6FF;color:#1E3A8A;border-radius:8px;padding:8px;"));
    _resultLayout->addWidget(notice);
    auto add = [this](const QString &title, const QStringList &paragraphs, Tint tint = {}) {
        if (const QString text = sectionText(paragraphs); !text.isEmpty())
            _resultLayout->addWidget(sectionCard(title, text, tint, _result));
    };
    add(QStringLiteral("BLACK BOX WARNING"), info.boxedWarning, {"#FEF2F2", "#FECACA", "#991B1B"});
    add(QStringLiteral("Chemical / Pharmacologic Classes"), info.pharmClasses);
    add(QStringLiteral("Description"), info.description);
    add(QStringLiteral("Mechanism of Action & Clinical Pharmacology"), info.mechanismOfAction + info.clinicalPharmacology);
    add(QStringLiteral("Indications & Usage"), info.indicationsAndUsage);
    add(QStringLiteral("Dosage & Administration"), info.dosageAndAdministration, {"#EDF1F7", "#E2EAF4"});
    add(QStringLiteral("Contraindications"), info.contraindications, {"#FFF7ED", "#FED7AA"});
    add(QStringLiteral("Warnings & Precautions"), info.warnings);
    if (!info.pregnancy.isEmpty())
        add(QStringLiteral("Pregnancy & Lactation"), info.pregnancy + info.nursingMothers, {"#FAF5FF", "#E9D5FF"});
    QStringList populations;
    if (!info.pediatricUse.isEmpty())
        populations.append(QStringLiteral("Pediatric Use:\n") + info.pediatricUse.join(QStringLiteral("\n\n")));
    if (!info.geriatricUse.isEmpty())
        populations.append(QStringLiteral("Geriatric Use:\n") + info.geriatricUse.join(QStringLiteral("\n\n")));
    add(QStringLiteral("Specific Populations"), populations);
    add(QStringLiteral("Adverse Reactions"), info.adverseReactions);

    static const QRegularExpression parenthesised(QStringLiteral("\\s*\\(.*?\\)\\s*"));
    QString asked = _drugName;
    asked.replace(parenthesised, QString());
    if (!info.genericName.isEmpty() && info.genericName.toLower() != asked.trimmed().toLower()) {
        auto *note = new QLabel(QStringLiteral("Displaying information for similar active ingredient: \"")
                                    + info.genericName + QLatin1Char('"'),
                                _result);
        note->setObjectName(QStringLiteral("drugInfoSimilarNote"));
        note->setWordWrap(true);
        note->setStyleSheet(QStringLiteral("background:#FFFBEB;color:#92400E;border-radius:8px;padding:8px;"));
        _resultLayout->addWidget(note);
    }
    _resultLayout->addStretch();
    _stack->setCurrentIndex(3);
}

} // namespace orvanta
