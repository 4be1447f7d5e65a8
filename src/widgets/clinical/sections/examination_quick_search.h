#pragma once
// Under the examination text: a field to add findings without opening the examination editor,
// by picking a catalogue field or finding offered while typing, or by typing free text and
// pressing Enter; and the list of the findings added that way.
//
// Each addition becomes a custom item of the examination record and of the printed text. The
// first character searches at once; later ones 120 ms after the last keystroke. An item is
// never added twice (names compared ignoring case); the field is cleared all the same.

#include <QWidget>

class QLineEdit;
class QListWidget;
class QTimer;
class QVBoxLayout;

namespace orvanta {

class ExamSearchCatalogue;
class PrescriptionWorkspaceState;
struct ExamSearchEntry;

class ExaminationQuickSearch : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDebounceMs = 120;

    ExaminationQuickSearch(PrescriptionWorkspaceState &state, const ExamSearchCatalogue *catalogue,
                           const QColor &accent, QWidget *parent = nullptr);

    // Re-reads the items from the examination record (after any examination change).
    void refresh();
    void add(const QString &name);
    QLineEdit *field() const { return _field; }
    QListWidget *matches() const { return _matches; }
    QStringList itemLabels() const;

private:
    void onQueryChanged(const QString &text);
    void recompute();
    void save(const QList<struct CustomExamItem> &items);

    PrescriptionWorkspaceState &_state;
    const ExamSearchCatalogue *_catalogue;
    QColor _accent;
    QLineEdit *_field;
    QListWidget *_matches;
    QWidget *_items;
    QVBoxLayout *_itemsLayout;
    QTimer *_debounce;
    QString _query;
};

} // namespace orvanta
