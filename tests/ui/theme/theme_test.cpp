#include "models/prescription/prescription_theme.h"
#include "providers/prescription_theme_provider.h"
#include "services/session/doctor_session_holder.h"
#include "services/config/preferences.h"
#include "support/log_capture.h"
#include "support/test_support.h"
#include "theme/adaptive_display_scale.h"
#include "theme/app_deco.h"
#include "theme/app_fonts.h"
#include "theme/app_section.h"
#include "theme/app_theme.h"
#include "theme/app_tokens.h"
#include "theme/app_typography.h"
#include "theme/rx_mono.h"
#include "theme/ui_scale_watcher.h"
#include "providers/zoom_provider.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QGlyphRun>
#include <QLineEdit>
#include <QRawFont>
#include <QTextLayout>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

using namespace orvanta;

namespace {

QRgb argb(const QColor &c)
{
    return c.rgba();
}

TEST(AppTokensTest, FourSetsHoldTheDesignColours)
{
    struct Row
    {
        const AppTokens &set;
        Brightness brightness;
        std::array<QRgb, 10> colours; // background .. border, in field order
    };
    const Row rows[] = {
        {AppTokens::light(), Brightness::light,
         {0xFFFAF9F6, 0xFFFFFFFF, 0xFFF3F1ED, 0xFF4A7C6F, 0xFFB85C4A, 0xFFD4A853, 0xFF2D2D2D, 0xFF6B6B6B, 0xFF9A9A9A, 0xFFE8E5DF}},
        {AppTokens::dark(), Brightness::dark,
         {0xFF1B1A17, 0xFF232320, 0xFF2C2B27, 0xFF6FA392, 0xFFD07A66, 0xFFE0B968, 0xFFECEAE3, 0xFFB5B2A8, 0xFF85827A, 0xFF35342F}},
        {AppTokens::monoLight(), Brightness::light,
         {0xFFF8FAFC, 0xFFFFFFFF, 0xFFF1F5F9, 0xFF1E3A8A, 0xFF334155, 0xFF2563EB, 0xFF0F172A, 0xFF64748B, 0xFF94A3B8, 0xFFE2E8F0}},
        {AppTokens::monoDark(), Brightness::dark,
         {0xFF0B1220, 0xFF0F172A, 0xFF1E293B, 0xFF93B4F5, 0xFF94A3B8, 0xFF7FA8F0, 0xFFE8EDF5, 0xFFB2BECD, 0xFF8593A6, 0xFF2A3547}},
    };
    for (const Row &r : rows) {
        const AppTokens &t = r.set;
        EXPECT_EQ(t.brightness, r.brightness);
        const std::array<QRgb, 10> got{argb(t.background), argb(t.surface), argb(t.surfaceAlt), argb(t.primary),
                                       argb(t.danger),     argb(t.accent),  argb(t.ink),        argb(t.inkSoft),
                                       argb(t.inkMuted),   argb(t.border)};
        EXPECT_EQ(got, r.colours);
    }
}

TEST(AppTokensTest, LerpFlipsBrightnessAtTheMiddle)
{
    const AppTokens a = AppTokens::light();
    const AppTokens b = AppTokens::dark();
    EXPECT_EQ(a.lerp(b, 0.49).brightness, Brightness::light);
    EXPECT_EQ(a.lerp(b, 0.5).brightness, Brightness::dark);
    EXPECT_EQ(a.lerp(b, std::nan("")).brightness, Brightness::dark);
    EXPECT_EQ(a.lerp(b, 0.0), a);
    EXPECT_EQ(a.lerp(b, 1.0), b);
    // Halfway between 0xFAF9F6 and 0x1B1A17.
    EXPECT_EQ(argb(a.lerp(b, 0.5).background), 0xFF8B8A87u);
}

TEST(AppThemeTest, ThemesCarryTheirTokensAndPalette)
{
    for (const Brightness b : {Brightness::light, Brightness::dark}) {
        const AppTheme theme = buildAppTheme(b);
        const AppTokens &expected = b == Brightness::dark ? AppTokens::dark() : AppTokens::light();
        EXPECT_EQ(theme.tokens, expected);
        EXPECT_EQ(theme.palette.color(QPalette::Window), expected.background);
        EXPECT_EQ(theme.palette.color(QPalette::Text), expected.ink);
        EXPECT_EQ(theme.palette.color(QPalette::Highlight), expected.primary);
        EXPECT_TRUE(theme.styleSheet.contains(expected.primary.name())) << "buttons and focus borders use primary";
        EXPECT_FALSE(theme.clickCursors);
        EXPECT_TRUE(ClickCursorTheme::withClickCursors(theme).clickCursors);

        QWidget w;
        applyAppTheme(&w, theme);
        EXPECT_EQ(AppTokensX::brightnessOf(&w), b);
        EXPECT_EQ(AppTokensX::tokens(&w), expected);
    }
}

TEST(AppThemeTest, MonochromeScopeSwapsTheTokenSet)
{
    QWidget dark;
    applyAppTheme(&dark, buildAppTheme(Brightness::dark));
    auto *inner = new QWidget(&dark);
    auto *keepColour = new QWidget(inner);
    auto *leaf = new QWidget(keepColour);

    RxForceMono::apply(&dark);
    RxMonoScope::apply(inner);
    RxMonoScope::setMarker(keepColour, false);
    EXPECT_EQ(AppTokensX::tokens(inner), AppTokens::monoDark()) << "even though the theme carries the warm set";
    EXPECT_EQ(AppTokensX::tokens(leaf), AppTokens::dark()) << "a false marker keeps its subtree in colour";

    // Under the colourful prescription theme and outside any forced scope, a scope carries false.
    QWidget light;
    applyAppTheme(&light, buildAppTheme(Brightness::light));
    RxMonoScope::apply(&light);
    EXPECT_EQ(AppTokensX::tokens(&light), AppTokens::light());
    // A dialog opened from inside a scope inherits it through its parent.
    QWidget scoped;
    RxForceMono::apply(&scoped);
    RxMonoScope::apply(&scoped);
    QDialog dialog(&scoped);
    EXPECT_TRUE(RxMonoScope::isEnabled(&dialog));
}

TEST(AdaptiveDisplayScaleTest, FitAndUiScaleNeverDropBelowTheFloor)
{
    struct Case
    {
        double w, h;
        double fit;
    };
    const Case fits[] = {
        {1280, 800, 1.0}, {2560, 1440, 1.0}, {1000, 800, 0.78125}, {640, 400, 0.6},
        {1920, 600, 0.75}, {0, 800, 1.0},    {1280, -1, 1.0},      {320, 200, 0.6},
    };
    for (const Case &c : fits)
        EXPECT_DOUBLE_EQ(AdaptiveDisplayScale::fitFor(QSizeF(c.w, c.h)), c.fit) << c.w << "x" << c.h;

    // The one UI scale = zoom x fit, floored at 0.6.
    struct ScaleCase
    {
        double zoom, w, h;
        double scale;
    };
    const ScaleCase scales[] = {
        {1.0, 1280, 800, 1.0},   {0.75, 1920, 1080, 0.75}, {0.9, 1000, 800, 0.703125},
        {1.0, 640, 400, 0.6},    {0.75, 640, 400, 0.6},    // 0.45 would be unreadable
        {0.8, 1024, 640, 0.64},  {0.75, 1000, 800, 0.6},   // 0.5859375 floored
    };
    for (const ScaleCase &c : scales)
        EXPECT_DOUBLE_EQ(AdaptiveDisplayScale::uiScale(c.zoom, QSizeF(c.w, c.h)), c.scale)
            << "zoom " << c.zoom << " at " << c.w << "x" << c.h;
}

TEST(AdaptiveDisplayScaleTest, WatcherFollowsZoomAndWindowSize)
{
    orvanta::test::TempDir dir;
    Preferences::useFileForTesting(dir.file(QStringLiteral("prefs.ini")));
    ZoomProvider zoom(Preferences::instance());
    QWidget window;
    window.resize(1280, 800);
    window.show(); // a hidden widget gets its resize events only when shown
    orvanta::test::processEvents();
    UiScaleWatcher watcher(&window, &zoom);
    QList<double> seen;
    QObject::connect(&watcher, &UiScaleWatcher::scaleChanged, &watcher, [&](double s) { seen << s; });
    EXPECT_DOUBLE_EQ(watcher.scale(), 1.0);
    zoom.setScale(0.8);
    window.resize(1000, 800); // 0.8 x 0.78125 = 0.625
    orvanta::test::processEvents();
    window.resize(640, 400); // 0.8 x 0.6 = 0.48, floored
    orvanta::test::processEvents();
    zoom.setScale(0.75); // still the floor: no change announced
    ASSERT_EQ(seen.size(), 3);
    EXPECT_DOUBLE_EQ(seen[0], 0.8);
    EXPECT_DOUBLE_EQ(seen[1], 0.625);
    EXPECT_DOUBLE_EQ(seen[2], 0.6);
}

TEST(AppTypographyTest, BanglaDetectionAndStyles)
{
    struct Case
    {
        QString text;
        bool bangla;
    };
    const Case cases[] = {
        {QString(), false},
        {QStringLiteral("Paracetamol"), false},
        {QStringLiteral("Tab. Napa ") + QChar(0x0996), true},
        {QString(QChar(0x09E7)), true},                          // a Bangla digit
        {QStringLiteral("नमस्ते"), false},                          // Devanagari
        {QString::fromUcs4(U"\U0001F600 ok"), false},             // a surrogate pair is one code point
    };
    for (const Case &c : cases)
        EXPECT_EQ(AppTypography::containsBangla(c.text), c.bangla) << c.text.toStdString();

    TextStyle grey{{}, 14, 700, QColor(0x88, 0x88, 0x88)};
    const TextStyle bn = AppTypography::bn(grey);
    EXPECT_EQ(bn.families.first(), QStringLiteral("SolaimanLipi"));
    EXPECT_EQ(bn.color, QColor(Qt::black));
    EXPECT_EQ(bn.weight, 400);
    TextStyle white{{}, 14, 500, QColor(Qt::white)};
    EXPECT_EQ(AppTypography::bn(white).color, QColor(Qt::white));
    EXPECT_EQ(AppTypography::bn(white).weight, 500);
    EXPECT_EQ(AppTypography::bn(TextStyle{}).color, QColor(Qt::black));
    EXPECT_EQ(AppTypography::forText(QStringLiteral("BP ") + QChar(0x09AC), grey), bn);
    EXPECT_EQ(AppTypography::forText(QStringLiteral("BP"), grey).families.first(), QStringLiteral("ProductSans"));
}

TEST(AppTypographyTest, ShownFamiliesResolveToInstalledOpenFonts)
{
    AppFonts::registerFamilies();
    EXPECT_EQ(AppFonts::resolve(QStringLiteral("SolaimanLipi")), QStringLiteral("Noto Sans Bengali"));
    QFont bangla(QStringLiteral("SolaimanLipi"));
    EXPECT_EQ(QFontInfo(bangla).family(), QStringLiteral("Noto Sans Bengali"));
    QFont ui(QStringLiteral("ProductSans"));
    EXPECT_EQ(QFontInfo(ui).family(), QStringLiteral("Noto Sans"));
}

TEST(AppSectionColorsTest, DarkLightensAndColourlessUsesItsColumn)
{
    EXPECT_EQ(toString(AppSection::seeAlso), QStringLiteral("AppSection.seeAlso"));
    EXPECT_EQ(argb(AppSectionColors::resolveForTheme(AppSection::drugs, Brightness::light, PrescriptionThemeMode::navyBlue)),
              0xFF8E5A7Cu);
    // 0x334155 28% toward white: 51 + 204 * 0.28 = 108, 65 -> 118, 85 -> 133.
    EXPECT_EQ(argb(AppSectionColors::resolveForTheme(AppSection::drugs, Brightness::dark, PrescriptionThemeMode::colorless)),
              qRgb(108, 118, 133));
    EXPECT_EQ(argb(AppSectionColors::resolve(AppSection::summary, Brightness::light)), 0xFF4A7C6Fu);
}

TEST(AppDecoTest, ChipGlowsOnlyWhenHoveredOrSelected)
{
    EXPECT_TRUE(AppDeco::chip().shadows.isEmpty());
    const BoxDecoration hovered = AppDeco::chip(true);
    EXPECT_EQ(hovered.shadows, AppDeco::glow(QColor::fromRgba(0xFF1E293B)));
    EXPECT_NEAR(hovered.fill.alphaF(), 0.16, 0.005);
    EXPECT_EQ(argb(AppDeco::chip(false, true).fill), 0xFF1E293Bu);
    EXPECT_EQ(AppDeco::cardShadowOf(AppTokens::dark()).first().color.rgba(), 0x33000000u);
}

TEST(RxMonoTest, MapsColoursButNeverSafetyColours)
{
    const RxMono on = RxMono::on();
    struct Case
    {
        QRgb in;
        std::optional<QRgb> out; // none: moved toward the palette (checked below)
    };
    const Case cases[] = {
        {0xFFDC2626, 0xFFDC2626},            // safety red
        {0x80DC2626, 0x80DC2626},            // the same red at half alpha
        {0xFF4A7C6F, 0xFF334155},            // fixed table
        {0xFF9E9E9E, 0xFF9E9E9E},            // grey: saturation 0, in band
        {0xFF2196F3, 0xFF2196F3},            // hue about 207 degrees, in band
        {0x004CAF50, 0x004CAF50},            // fully transparent
        {0xFF4CAF50, std::nullopt},          // a green not in the table
        {0x804A7C6F, std::nullopt},          // the table green at alpha 0x80 misses the table
    };
    for (const Case &c : cases) {
        const QColor in = QColor::fromRgba(c.in);
        const QColor out = on.map(in);
        EXPECT_EQ(RxMono::off().map(in), in);
        if (c.out) {
            EXPECT_EQ(out.rgba(), *c.out) << std::hex << c.in;
        } else {
            const QColor target = rxMonoNearestByLuminance(in);
            EXPECT_EQ(out, lerpColor(in, target, 0.85)) << std::hex << c.in;
            EXPECT_NE(out, in);
        }
    }
    EXPECT_EQ(RxMonoAlerts::alertFill(on, QStringLiteral("renal"), QColor::fromRgba(0xFFE8F5E9)).rgba(), 0xFFEFF6FFu);
    EXPECT_EQ(RxMonoAlerts::alertFill(on, QStringLiteral("lab"), QColor::fromRgba(0xFFE8F5E9)).rgba(), 0xFFF1F5F9u);
    EXPECT_EQ(RxMonoAlerts::alertFill(on, QStringLiteral("dose"), QColor::fromRgba(0xFFE8F5E9)).rgba(), 0xFFF1F5F9u);
    EXPECT_EQ(RxMonoAlerts::alertFill(on, QStringLiteral("renal"), QColor::fromRgba(0xFFFFCDD2)).rgba(), 0xFFFFCDD2u);
    EXPECT_EQ(RxMonoAlerts::alertAccent(on, QStringLiteral("acb"), Qt::green).rgba(), 0xFF2563EBu);
}

TEST(RxMonoTest, ColourlessPrescriptionThemeTurnsTheModeOn)
{
    orvanta::test::TempDir dir;
    Preferences::useFileForTesting(dir.file(QStringLiteral("prefs.ini")));
    DoctorSessionHolder doctor;
    PrescriptionThemeProvider theme(Preferences::instance(), doctor);
    QWidget w;
    EXPECT_FALSE(RxMono::of(&w, &theme).enabled());
    theme.setGlobalTheme(PrescriptionThemeMode::colorless);
    EXPECT_TRUE(RxMono::of(&w, &theme).enabled());
    RxMonoScope::apply(&w, &theme);
    QWidget inside(&w);
    EXPECT_TRUE(RxMono::of(&inside).enabled()) << "the scope set with the holder is found without it";
    theme.setGlobalTheme(PrescriptionThemeMode::navyBlue);
    RxMonoScope::apply(&w, &theme); // as the holder's owner does on every change
    EXPECT_EQ(rxMono(&w, QColor::fromRgba(0xFF4A7C6F)).rgba(), 0xFF4A7C6Fu);
}

// A small screen drawn with the theme: page header, a card with a Bangla line, section accents,
// inputs and buttons. Written as PNGs beside the test program for a look by eye.
QWidget *themedSample(Brightness b)
{
    auto *root = new QWidget;
    root->setObjectName(QStringLiteral("themedSample"));
    root->setAutoFillBackground(true);
    applyAppTheme(root, buildAppTheme(b));
    const AppTokens t = AppTokensX::tokens(root);
    auto *col = new QVBoxLayout(root);
    col->setContentsMargins(0, 0, 0, 16);

    auto *bar = new QWidget(root);
    bar->setObjectName(QStringLiteral("appBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    auto *barRow = new QHBoxLayout(bar);
    auto *title = new QLabel(QStringLiteral("Patient List"), bar);
    title->setObjectName(QStringLiteral("appBarTitle"));
    barRow->addWidget(title);
    barRow->addStretch();
    auto *chip = new QLabel(QStringLiteral("42 of 118"), bar);
    chip->setProperty("chip", true);
    barRow->addWidget(chip, 0, Qt::AlignVCenter);
    col->addWidget(bar);

    auto *card = new QFrame(root);
    card->setProperty("card", true);
    applyShadow(card, AppDeco::cardShadowOf(t));
    auto *cardCol = new QVBoxLayout(card);
    auto *name = new QLabel(QStringLiteral("Rahima Begum, 34 y"), card);
    name->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: 700; border: none;"));
    cardCol->addWidget(name);
    const QString bnText = QStringLiteral("১ + ০ + ১ — খাবারের পরে, ৭ দিন");
    auto *bnLine = new QLabel(bnText, card);
    const TextStyle bnStyle = AppTypography::forText(bnText, TextStyle{{}, 11, 400, t.ink});
    bnLine->setFont(bnStyle.font());
    bnLine->setStyleSheet(QStringLiteral("border: none; color: %1;").arg(t.ink.name()));
    cardCol->addWidget(bnLine);
    auto *soft = new QLabel(QStringLiteral("Last visit 12 Feb 2026 · Dhaka"), card);
    soft->setStyleSheet(QStringLiteral("border: none; color: %1;").arg(t.inkSoft.name()));
    cardCol->addWidget(soft);
    auto *accents = new QHBoxLayout;
    for (AppSection s : {AppSection::summary, AppSection::presentation, AppSection::diagnosis, AppSection::management,
                         AppSection::drugs, AppSection::monitoring}) {
        auto *dot = new QLabel(toString(s).mid(11), card);
        dot->setStyleSheet(QStringLiteral("border: none; border-radius: 5px; padding: 3px 6px; color: white; background: %1;")
                               .arg(AppSectionColors::resolve(s, b).name()));
        accents->addWidget(dot);
    }
    cardCol->addLayout(accents);
    auto *cardWrap = new QHBoxLayout;
    cardWrap->setContentsMargins(16, 8, 16, 8);
    cardWrap->addWidget(card);
    col->addLayout(cardWrap);

    auto *form = new QHBoxLayout;
    form->setContentsMargins(16, 0, 16, 0);
    auto *search = new QLineEdit(root);
    search->setPlaceholderText(QStringLiteral("Search patients"));
    form->addWidget(search, 1);
    form->addWidget(new QPushButton(QStringLiteral("New Prescription"), root));
    auto *outlined = new QPushButton(QStringLiteral("Print Preview"), root);
    outlined->setProperty("outlined", true);
    form->addWidget(outlined);
    auto *danger = new QPushButton(QStringLiteral("Delete"), root);
    danger->setProperty("danger", true);
    form->addWidget(danger);
    col->addLayout(form);
    auto *progress = new QProgressBar(root);
    progress->setValue(60);
    progress->setTextVisible(false);
    auto *pw = new QHBoxLayout;
    pw->setContentsMargins(16, 8, 16, 0);
    pw->addWidget(progress);
    col->addLayout(pw);
    root->resize(640, 300);
    return root;
}

TEST(AppThemeScreenshotTest, LightAndDarkSamples)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    for (const Brightness b : {Brightness::light, Brightness::dark}) {
        std::unique_ptr<QWidget> sample(themedSample(b));
        sample->show();
        orvanta::test::processEvents();
        const QImage image = sample->grab().toImage();
        const QString path = folder + (b == Brightness::dark ? QStringLiteral("/theme_dark.png") : QStringLiteral("/theme_light.png"));
        ASSERT_TRUE(image.save(path)) << path.toStdString();
        // The page background is the token background.
        const QColor corner = image.pixelColor(image.width() - 2, image.height() - 2);
        EXPECT_EQ(corner.rgb(), (b == Brightness::dark ? AppTokens::dark() : AppTokens::light()).background.rgb());
    }
}

TEST(AppThemeTest, MenusAndDialogsFollowTheThemeOfTheApplication)
{
    // As the program does it: the theme applied to the whole application.
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    const QPalette palette = app->palette();
    const QString styleSheet = app->styleSheet();
    const QFont font = app->font();
    for (const Brightness b : {Brightness::light, Brightness::dark}) {
        SCOPED_TRACE(b == Brightness::dark ? "dark" : "light");
        const AppTokens &t = b == Brightness::dark ? AppTokens::dark() : AppTokens::light();
        applyAppTheme(*app, buildAppTheme(b));
        QMenu menu;
        menu.addAction(QStringLiteral("Profile"));
        menu.addSeparator();
        menu.addAction(QStringLiteral("Settings"));
        menu.popup(QPoint(40, 40));
        QDialog dialog;
        dialog.resize(200, 120);
        dialog.show();
        orvanta::test::processEvents();
        const QImage menuImage = menu.grab().toImage();
        EXPECT_EQ(menuImage.pixelColor(menuImage.width() - 4, menuImage.height() / 2).rgb(), t.surface.rgb());
        const QImage dialogImage = dialog.grab().toImage();
        EXPECT_EQ(dialogImage.pixelColor(100, 60).rgb(), t.background.rgb());
        menu.close();
    }
    app->setStyleSheet(styleSheet);
    QApplication::setPalette(palette);
    QApplication::setFont(font);
}

} // namespace

namespace {

// Lays out mixed text in the application's font as widgets do and ends the process: 0 when
// the Bangla was set in the Bengali face and the font engine never had to refuse a face
// without Bengali tables first.
[[noreturn]] void drawMixedTextInTheUiFont()
{
    orvanta::test::LogCapture log;
    applyAppTheme(*qobject_cast<QApplication *>(QCoreApplication::instance()), buildAppTheme(Brightness::light));
    QTextLayout layout(QString::fromUtf8("Patient রোগীর নাম ক্ষ"), QApplication::font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    bool bengaliFace = false;
    for (const QGlyphRun &run : layout.glyphRuns())
        bengaliFace = bengaliFace
            || (run.glyphIndexes().size() > 3 && run.rawFont().familyName() == QStringLiteral("Noto Sans Bengali"));
    const bool refused = orvanta::test::LogCapture::text().contains(QStringLiteral("OpenType support missing"));
    std::fprintf(stderr, "bengali face %d, refused %d\n", int(bengaliFace), int(refused));
    std::fflush(nullptr);
    // Without the exit-time teardown: the child's application is never wound down.
    std::_Exit(bengaliFace && !refused ? 0 : 1);
}

// In a process of its own: the font engine remembers a refused face for the whole process.
TEST(AppFontsDeathTest, WidgetsSetBanglaInTheBengaliFaceWithoutRefusingTheUiFaceFirst)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(drawMixedTextInTheUiFont(), ::testing::ExitedWithCode(0), "");
}

} // namespace
