#pragma once
// Opens the print preview after Save & Print.

#include "widgets/prescription/print_preview_modal.h"

namespace orvanta {

// Save & Print's entry: the modal over `parent`, ended when it closes.
class PrintPreviewLauncher
{
public:
    struct Deps
    {
        PrintPreviewModal::Deps modal;
        QWidget *parent = nullptr;
    };
    explicit PrintPreviewLauncher(Deps deps) : _deps(std::move(deps)) {}

    QCoro::Task<void> showPrintPreviewModal(PrescriptionPrintContent content);

private:
    Deps _deps;
};

} // namespace orvanta
