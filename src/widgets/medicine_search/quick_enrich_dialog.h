#pragma once
// "Add Drug from Web Database": the name to look up in the web drug sources, prefilled with
// the search text. Search & Add (or Enter) with a non-empty name closes it and hands the
// trimmed name on; Cancel closes it. It deletes itself when closed.
//
// Object names: "quick_enrich_dialog", "quick_enrich_name", "quick_enrich_submit".

#include <QDialog>

#include <functional>

namespace orvanta {

class QuickEnrichDialog : public QDialog
{
    Q_OBJECT
public:
    QuickEnrichDialog(const QString &initialName, std::function<void(const QString &)> onSubmit,
                      QWidget *parent = nullptr);
};

} // namespace orvanta
