#include "widgets/prescription/print_options_panel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvanta {

namespace {

const char *const kTitleStyle = "font-weight:600; color:#1E293B; font-size:13px;";
const char *const kSegmentStyle
    = "QToolButton{border:1px solid #CBD5E1; padding:4px 8px; background:#FFFFFF; color:#334155;}"
      "QToolButton:checked{background:#3B82F6; color:#FFFFFF; border-color:#3B82F6;}";

QLabel *text(const QString &t, QWidget *parent, const char *style = nullptr)
{
    auto *label = new QLabel(t, parent);
    if (style)
        label->setStyleSheet(QLatin1String(style));
    return label;
}

} // namespace

PrintOptionsPanel::PrintOptionsPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("printOptionsPanel"));
    _column = new QVBoxLayout(this);
    // Never squeezed: the column scrolls instead.
    _column->setSizeConstraint(QLayout::SetMinimumSize);
    _column->setContentsMargins(12, 12, 12, 12);
    _column->setSpacing(14);

    // One place for the three states, as high as the highest, so nothing jumps.
    _printerStates = new QStackedWidget(this);
    auto *printerBox = _printerStates;
    _printersLoading = text(QStringLiteral("Loading printers..."), printerBox);
    _noPrinters = new QWidget(printerBox);
    _noPrinters->setObjectName(QStringLiteral("noPrinters"));
    auto *noLayout = new QHBoxLayout(_noPrinters);
    noLayout->setContentsMargins(8, 6, 8, 6);
    _noPrinters->setStyleSheet(QStringLiteral("#noPrinters{background:#FEF3C7; border-radius:6px;}"));
    _noPrinters->setAttribute(Qt::WA_StyledBackground);
    noLayout->addWidget(text(QStringLiteral("No printers found\nWill use system dialog"), _noPrinters), 1);
    auto *refresh = new QToolButton(_noPrinters);
    refresh->setObjectName(QStringLiteral("printersRefresh"));
    refresh->setText(QStringLiteral("↻"));
    refresh->setToolTip(QStringLiteral("Refresh printers"));
    connect(refresh, &QToolButton::clicked, this, &PrintOptionsPanel::refreshPrinters);
    noLayout->addWidget(refresh);
    _printers = new QComboBox(printerBox);
    _printers->setObjectName(QStringLiteral("printerCombo"));
    _printers->setPlaceholderText(QStringLiteral("Select Printer"));
    connect(_printers, &QComboBox::activated, this, &PrintOptionsPanel::printerChosen);
    _printerStates->addWidget(_printersLoading);
    _printerStates->addWidget(_noPrinters);
    auto *comboPage = new QWidget(_printerStates);
    auto *comboLayout = new QVBoxLayout(comboPage);
    comboLayout->setContentsMargins(0, 0, 0, 0);
    comboLayout->addWidget(_printers);
    comboLayout->addStretch(1);
    _printerStates->addWidget(comboPage);
    _column->addWidget(section(QStringLiteral("Printer"), printerBox));
    showPrintersLoading();

    _column->addWidget(section(QStringLiteral("Copies"), copiesStepper()));
    _column->addWidget(section(QStringLiteral("Paper Size"),
                               segmented(QStringLiteral("paperSize"), {"A4", "Letter", "Thermal"}, 0,
                                         [this](int i) { _options.paperSize = PaperSize(i); })));
    _column->addWidget(section(QStringLiteral("Orientation"),
                               segmented(QStringLiteral("orientation"), {"Portrait", "Landscape"}, 0,
                                         [this](int i) { _options.orientation = PageOrientation(i); })));
    _rangeBox = new QWidget(this);
    auto *rangeLayout = new QVBoxLayout(_rangeBox);
    rangeLayout->setContentsMargins(0, 4, 0, 0);
    _rangeText = new QLineEdit(_rangeBox);
    _rangeText->setObjectName(QStringLiteral("pageRangeText"));
    _rangeText->setPlaceholderText(QStringLiteral("e.g., 1, 3, 5-10"));
    connect(_rangeText, &QLineEdit::textChanged, this, [this](const QString &t) {
        _options.rangeText = t;
        changed();
    });
    rangeLayout->addWidget(_rangeText);
    auto *help = text(QStringLiteral("Enter page numbers separated by commas. Use hyphen for ranges."), _rangeBox,
                      "color:#64748B; font-size:11px;");
    help->setWordWrap(true);
    rangeLayout->addWidget(help);
    _rangeBox->hide();
    auto *pages = new QWidget(this);
    auto *pagesLayout = new QVBoxLayout(pages);
    pagesLayout->setContentsMargins(0, 0, 0, 0);
    pagesLayout->addWidget(segmented(QStringLiteral("pageRange"), {"All", "Current", "Custom"}, 0, [this](int i) {
        _options.rangeMode = PageRangeMode(i);
        _rangeBox->setVisible(_options.rangeMode == PageRangeMode::custom);
    }));
    pagesLayout->addWidget(_rangeBox);
    _column->addWidget(section(QStringLiteral("Pages"), pages));
    _column->addWidget(section(QStringLiteral("Page Filter"),
                               segmented(QStringLiteral("pageFilter"), {"All", "Odd", "Even"}, 0,
                                         [this](int i) { _options.filter = PageFilter(i); })));
    _column->addWidget(section(QStringLiteral("Pages Per Sheet"),
                               segmented(QStringLiteral("pagesPerSheet"), {"1", "2", "4"}, 0,
                                         [this](int i) { _options.perSheet = PagesPerSheet(i); })));
    auto *scaling = new QComboBox(this);
    scaling->setObjectName(QStringLiteral("scaling"));
    scaling->addItems({QStringLiteral("Fit to Page"), QStringLiteral("Actual Size"), QStringLiteral("Fill Page")});
    connect(scaling, &QComboBox::activated, this, [this](int i) {
        _options.scale = ScaleMode(i);
        changed();
    });
    _column->addWidget(section(QStringLiteral("Scaling"), scaling));
    _column->addWidget(marginsSection());
    _column->addWidget(section(QStringLiteral("Color"),
                               segmented(QStringLiteral("colorMode"), {"Color", "Grayscale", "B&&W"}, 0,
                                         [this](int i) { _options.colorMode = ColorMode(i); })));
    _column->addWidget(toggleRow(QStringLiteral("collate"), QStringLiteral("Collate copies"), true,
                                 QStringLiteral("(1,2,3), (1,2,3)..."), QStringLiteral("(1,1), (2,2), (3,3)..."),
                                 [this](bool on) { _options.collate = on; }));
    _column->addWidget(toggleRow(QStringLiteral("reverse"), QStringLiteral("Reverse print order"), false,
                                 QStringLiteral("Last page first"), QStringLiteral("First page first"),
                                 [this](bool on) { _options.reverse = on; }));
    _column->addWidget(summaryBox());
    _column->addWidget(shortcutsBox());
    _column->addStretch(1);
}

QWidget *PrintOptionsPanel::section(const QString &title, QWidget *content)
{
    auto *box = new QWidget(this);
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(text(title, box, kTitleStyle));
    content->setParent(box);
    layout->addWidget(content);
    return box;
}

QWidget *PrintOptionsPanel::segmented(const QString &name, const QStringList &labels, int checked,
                                      const std::function<void(int)> &set)
{
    auto *row = new QWidget(this);
    row->setObjectName(name);
    row->setStyleSheet(QLatin1String(kSegmentStyle));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *group = new QButtonGroup(row);
    group->setExclusive(true);
    for (int i = 0; i < labels.size(); ++i) {
        auto *button = new QToolButton(row);
        button->setObjectName(name + QLatin1Char('_') + QString::number(i));
        button->setText(labels.at(i));
        button->setCheckable(true);
        button->setChecked(i == checked);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        group->addButton(button, i);
        layout->addWidget(button);
    }
    connect(group, &QButtonGroup::idClicked, this, [this, set](int id) {
        set(id);
        changed();
    });
    return row;
}

QWidget *PrintOptionsPanel::copiesStepper()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    _copiesMinus = new QToolButton(row);
    _copiesMinus->setObjectName(QStringLiteral("copiesMinus"));
    _copiesMinus->setText(QStringLiteral("−"));
    _copies = new QLabel(row);
    _copies->setObjectName(QStringLiteral("copiesValue"));
    _copies->setAlignment(Qt::AlignCenter);
    _copies->setMinimumWidth(40);
    _copiesPlus = new QToolButton(row);
    _copiesPlus->setObjectName(QStringLiteral("copiesPlus"));
    _copiesPlus->setText(QStringLiteral("+"));
    connect(_copiesMinus, &QToolButton::clicked, this, [this] { setCopies(_options.copies - 1); });
    connect(_copiesPlus, &QToolButton::clicked, this, [this] { setCopies(_options.copies + 1); });
    layout->addWidget(_copiesMinus);
    layout->addWidget(_copies);
    layout->addWidget(_copiesPlus);
    layout->addStretch(1);
    setCopies(1);
    return row;
}

void PrintOptionsPanel::setCopies(int copies)
{
    const bool first = _copies->text().isEmpty();
    _options.copies = std::clamp(copies, 1, 99);
    _copies->setText(QString::number(_options.copies));
    _copiesMinus->setEnabled(_options.copies > 1);
    _copiesPlus->setEnabled(_options.copies < 99);
    if (!first)
        changed();
}

QWidget *PrintOptionsPanel::marginsSection()
{
    auto *box = new QWidget(this);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *header = new QToolButton(box);
    header->setObjectName(QStringLiteral("marginsToggle"));
    header->setText(QStringLiteral("Margins  ▾"));
    header->setStyleSheet(QStringLiteral("QToolButton{border:none; %1}").arg(QLatin1String(kTitleStyle)));
    layout->addWidget(header);
    _marginSliders = new QWidget(box);
    auto *grid = new QGridLayout(_marginSliders);
    grid->setContentsMargins(0, 0, 0, 0);
    const QStringList names{QStringLiteral("Top"), QStringLiteral("Bottom"), QStringLiteral("Left"),
                            QStringLiteral("Right")};
    for (int i = 0; i < names.size(); ++i) {
        auto *slider = new QSlider(Qt::Horizontal, _marginSliders);
        slider->setObjectName(QStringLiteral("margin") + names.at(i));
        slider->setRange(0, 50);
        auto *value = text(QStringLiteral("0 mm"), _marginSliders);
        connect(slider, &QSlider::valueChanged, this, [this, i, value](int mm) {
            value->setText(QStringLiteral("%1 mm").arg(mm));
            QMarginsF &m = _options.marginsMm;
            if (i == 0)
                m.setTop(mm);
            else if (i == 1)
                m.setBottom(mm);
            else if (i == 2)
                m.setLeft(mm);
            else
                m.setRight(mm);
            changed();
        });
        grid->addWidget(text(names.at(i), _marginSliders), i, 0);
        grid->addWidget(slider, i, 1);
        grid->addWidget(value, i, 2);
    }
    _marginSliders->hide();
    connect(header, &QToolButton::clicked, this, [this] { _marginSliders->setVisible(!_marginSliders->isVisible()); });
    layout->addWidget(_marginSliders);
    return box;
}

QWidget *PrintOptionsPanel::toggleRow(const QString &name, const QString &title, bool on, const QString &lineOn,
                                      const QString &lineOff, const std::function<void(bool)> &set)
{
    auto *box = new QCheckBox(title, this);
    box->setObjectName(name);
    box->setChecked(on);
    auto *row = new QWidget(this);
    auto *layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *line = text(on ? lineOn : lineOff, row, "color:#64748B; font-size:11px;");
    box->setParent(row);
    layout->addWidget(box);
    layout->addWidget(line);
    connect(box, &QCheckBox::toggled, this, [this, set, line, lineOn, lineOff](bool checked) {
        line->setText(checked ? lineOn : lineOff);
        set(checked);
        changed();
    });
    return row;
}

QWidget *PrintOptionsPanel::summaryBox()
{
    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("printSummary"));
    box->setStyleSheet(QStringLiteral("#printSummary{background:#EFF6FF; border-radius:8px;}"));
    auto *grid = new QGridLayout(box);
    grid->addWidget(text(QStringLiteral("Print Summary"), box, kTitleStyle), 0, 0, 1, 2);
    const auto row = [&](int r, const QString &label, const QString &name) {
        grid->addWidget(text(label, box), r, 0);
        auto *value = text(QString(), box, "font-weight:600;");
        value->setObjectName(name);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(value, r, 1);
        return value;
    };
    _summaryPages = row(1, QStringLiteral("Pages"), QStringLiteral("summaryPages"));
    _summarySheets = row(2, QStringLiteral("Sheets"), QStringLiteral("summarySheets"));
    _summaryCopies = row(3, QStringLiteral("Copies"), QStringLiteral("summaryCopies"));
    _summaryTotal = row(4, QStringLiteral("Total Output"), QStringLiteral("summaryTotal"));
    return box;
}

QWidget *PrintOptionsPanel::shortcutsBox()
{
    auto *box = new QWidget(this);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(text(QStringLiteral("Keyboard Shortcuts"), box, kTitleStyle), 0, 0, 1, 2);
    const QList<QPair<QString, QString>> rows{{"Enter", "Print"},          {"Esc", "Close"},
                                              {"← →", "Prev / Next Page"}, {"Ctrl + +", "Zoom In"},
                                              {"Ctrl + -", "Zoom Out"},    {"Ctrl + 0", "Reset Zoom"}};
    for (int i = 0; i < rows.size(); ++i) {
        grid->addWidget(text(rows.at(i).first, box, "font-family:monospace; color:#334155;"), i + 1, 0);
        grid->addWidget(text(rows.at(i).second, box, "color:#64748B;"), i + 1, 1);
    }
    return box;
}

void PrintOptionsPanel::showPrintersLoading() { _printerStates->setCurrentWidget(_printersLoading); }

void PrintOptionsPanel::setPrinters(const QStringList &names, int defaultIndex, int selected)
{
    _printerStates->setCurrentWidget(names.isEmpty() ? _noPrinters : _printers->parentWidget());
    _printers->clear();
    for (int i = 0; i < names.size(); ++i) {
        _printers->addItem(i == defaultIndex ? QStringLiteral("✓ ") + names.at(i) : names.at(i));
        if (i == defaultIndex) {
            QFont bold = _printers->font();
            bold.setBold(true);
            _printers->setItemData(i, bold, Qt::FontRole);
        }
    }
    _printers->setCurrentIndex(selected);
}

int PrintOptionsPanel::selectedPrinter() const { return _printers->currentIndex(); }

void PrintOptionsPanel::setSummary(int pagesToPrint, int pageCount, int sheets, int copies)
{
    _summaryPages->setText(pagesToPrint == 0 ? QStringLiteral("No pages to print")
                                             : QStringLiteral("%1 of %2").arg(pagesToPrint).arg(pageCount));
    _summarySheets->setText(QString::number(sheets));
    _summaryCopies->setText(QString::number(copies));
    _summaryTotal->setText(QStringLiteral("%1 sheets").arg(sheets * copies));
}

void PrintOptionsPanel::changed() { Q_EMIT optionsChanged(); }

} // namespace orvanta
