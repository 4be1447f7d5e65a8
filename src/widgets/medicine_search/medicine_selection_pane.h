#pragma once
// The picked medicines, each with its line editor, in selection order: the right-hand list of
// the popup and workspace layouts and the bottom tray of the panel layout. Editors live as long
// as their item and its editor generation; a reorder moves them without recreating them.
//
// The editor is made by the owner's factory (the medicine line editor in the application);
// without one a plain stand-in shows the line and a Remove button.

#include "models/medicine/medicine.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace orvanta {

class MedicineSelection;

class MedicineSelectionPane : public QWidget
{
    Q_OBJECT
public:
    struct EditorHooks
    {
        std::function<void(const Medicine &)> changed;
        std::function<void()> remove;
        std::function<void(bool expanded)> expandedChanged;
    };
    struct EditorHandle
    {
        QWidget *widget = nullptr;
        std::function<void(int index)> setIndex;
    };
    using EditorFactory = std::function<EditorHandle(const Medicine &line, int index, bool expanded,
                                                     EditorHooks hooks, QWidget *parent)>;

    MedicineSelectionPane(MedicineSelection &selection, EditorFactory factory, QString emptyHint,
                          QWidget *parent = nullptr);

    // Brings the rows in line with the selection (called on every change of it).
    void sync();
    QWidget *editorOf(const QString &id) const;
    void scrollToEnd();
    // The workspace layout offers a link button beside each editor that makes its line the
    // pre-medication of another picked line (note lines are never offered as targets).
    void setPremedLinkOffered(bool offered);
    QToolButton *premedButtonOf(const QString &id) const;
    void openPremedPicker(const QString &id);

    static EditorHandle standInEditor(const Medicine &line, int index, bool expanded, EditorHooks hooks,
                                      QWidget *parent);

private:
    struct Row
    {
        QPointer<QWidget> row;
        QWidget *editor = nullptr;
        int generation = -1;
        std::function<void(int)> setIndex;
        QPointer<QToolButton> premed;
    };

    QWidget *withPremedButton(const QString &id, QWidget *editor, Row &row);
    void refreshPremedButtons();

    MedicineSelection &_selection;
    EditorFactory _factory;
    QScrollArea *_scroll;
    QVBoxLayout *_list;
    QLabel *_empty;
    QHash<QString, Row> _rows;
    bool _premed = false;
};

} // namespace orvanta
