#pragma once
// The generic picker of clinical items for a section without a picker of its own: preset
// items as chips (filtered by a search box), custom items typed in, and per picked item a
// value, a "For" amount, a duration unit and a note. "Done" hands the picks over in the order
// they were picked and closes; the close icon drops them.
//
// open() shows the drawer as a modal panel half as wide as the host, sliding in from its right
// edge over a 50% black veil; a press on the veil dismisses like the close icon.
//
// Object names: "clinicalDrawerDone", "clinicalDrawerClose", "clinicalDrawerSearch",
// "clinicalDrawerChip" (one per preset item), "clinicalDrawerCustom", "clinicalDrawerAdd",
// "clinicalDrawerSelected" (the list), "clinicalDrawerCard" (one per pick, holding
// "clinicalDrawerValue", "clinicalDrawerFor", "clinicalDrawerDuration", "clinicalDrawerNote",
// "clinicalDrawerRemove").

#include "widgets/clinical/clinical_item.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QLabel;

namespace orvanta {

class ClinicalDrawer : public QWidget
{
    Q_OBJECT
public:
    using DoneCallback = std::function<void(const QList<ClinicalItem> &)>;

    ClinicalDrawer(const QString &title, const QStringList &items, DoneCallback onDone, QWidget *parent = nullptr);

    // Shows a new drawer over `host` as described above; it deletes itself when closed.
    static ClinicalDrawer *open(QWidget *host, const QString &title, const QStringList &items, DoneCallback onDone);

    // Closes without handing the picks over.
    void dismiss();

    const QList<ClinicalItem> &pickedItems() const { return _picked; }
    // The preset items the search leaves, in their given order.
    QStringList shownItems() const;

Q_SIGNALS:
    // Emitted once when the drawer closes, by "Done" or otherwise.
    void closed();

private:
    void _filterItems();
    void _addItem(const QString &text);
    void _addCustomItem();
    void _deleteItem(int index);
    void _updateItem(int index, const ClinicalItem &item);
    void _done();
    void markChips();
    QWidget *makeCard(const ClinicalItem &item);

    QStringList _items;
    DoneCallback _onDone;
    QList<ClinicalItem> _picked;
    QList<QPushButton *> _chips;
    QList<QWidget *> _cards;
    QLineEdit *_search;
    QLineEdit *_custom;
    QWidget *_selected;
    QVBoxLayout *_cardsLayout;
    bool _closed = false;
};

} // namespace orvanta
