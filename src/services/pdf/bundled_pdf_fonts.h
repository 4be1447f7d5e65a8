#pragma once
// The Latin fonts of printed documents (Noto Sans, regular and bold): the installed family when
// the system has it, else the files bundled as "assets/fonts/pdf/NotoSans-Regular.ttf" and
// "-Bold.ttf", loaded on first use. The writer embeds whatever it draws with.
//
// Event loop thread only (the font database needs the GUI application).

#include "models/prescription/print_layout_enums.h"

#include <QFont>
#include <QString>

#include <stdexcept>

namespace orvanta {

class PdfFontError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class BundledPdfFonts
{
public:
    static constexpr const char *kFamily = "Noto Sans";

    // Throw PdfFontError when neither the installed family nor the bundled file is available.
    static QFont notoSansRegular();
    static QFont notoSansBold();
    // The open family that prints a font choice of the settings.
    static QString familyFor(PrintFontFamily family);
    // The asset path of one face ("fonts/pdf/NotoSans-Bold.ttf").
    static QString assetPath(bool bold);

private:
    static QFont load(bool bold);
};

} // namespace orvanta
