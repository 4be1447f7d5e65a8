#pragma once
// The print preview's settings column: printer, copies, paper, orientation, pages, page filter,
// pages per sheet, scaling, margins, colour, collation, reverse order, the summary and the
// keyboard help. It keeps the options; every change is stored at once and announced.

#include "services/print/print_options.h"

#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace orvanta {

class PrintOptionsPanel : public QWidget
{
    Q_OBJECT
public:
    explicit PrintOptionsPanel(QWidget *parent = nullptr);

    const PrintOptions &options() const { return _options; }

    // While loading: a spinner line. An empty list: "No printers found" with a refresh button.
    void showPrintersLoading();
    void setPrinters(const QStringList &names, int defaultIndex, int selected);
    int selectedPrinter() const;
    void setSummary(int pagesToPrint, int pageCount, int sheets, int copies);

Q_SIGNALS:
    void optionsChanged();
    void printerChosen(int index);
    void refreshPrinters();

private:
    QWidget *section(const QString &title, QWidget *content);
    QWidget *segmented(const QString &name, const QStringList &labels, int checked,
                       const std::function<void(int)> &set);
    QWidget *copiesStepper();
    QWidget *marginsSection();
    QWidget *toggleRow(const QString &name, const QString &title, bool on, const QString &lineOn,
                       const QString &lineOff, const std::function<void(bool)> &set);
    QWidget *summaryBox();
    QWidget *shortcutsBox();
    void setCopies(int copies);
    void changed();

    PrintOptions _options;
    QVBoxLayout *_column = nullptr;
    QStackedWidget *_printerStates = nullptr;
    QLabel *_printersLoading = nullptr;
    QWidget *_noPrinters = nullptr;
    QComboBox *_printers = nullptr;
    QLabel *_copies = nullptr;
    QToolButton *_copiesMinus = nullptr;
    QToolButton *_copiesPlus = nullptr;
    QLineEdit *_rangeText = nullptr;
    QWidget *_rangeBox = nullptr;
    QWidget *_marginSliders = nullptr;
    QLabel *_summaryPages = nullptr;
    QLabel *_summarySheets = nullptr;
    QLabel *_summaryCopies = nullptr;
    QLabel *_summaryTotal = nullptr;
};

} // namespace orvanta
