// Pictures of each workspace layout with a filled prescription, in both themes, at 1600 x 1000
// and 1280 x 800, for a look by eye: "<build>/tests/screenshots/workspace_*.png".
#include "workspace_layouts_fixture.h"

#include "screens/prescription/indoor_prescription_form.h"
#include "theme/app_theme.h"

#include <QApplication>
#include <QDir>
#include <QTest>

using namespace orvanta;
using namespace orvanta::test;

namespace {

class WorkspaceLayoutsScreenshotTest : public WorkspaceLayoutsFixture
{
protected:
    void SetUp() override
    {
        WorkspaceLayoutsFixture::SetUp();
        app = qobject_cast<QApplication *>(QCoreApplication::instance());
        palette = app->palette();
        styleSheet = app->styleSheet();
        font = app->font();
        folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
    }
    void TearDown() override
    {
        WorkspaceLayoutsFixture::TearDown();
        app->setStyleSheet(styleSheet);
        QApplication::setPalette(palette);
        QApplication::setFont(font);
    }
    QApplication *app = nullptr;
    QPalette palette;
    QString styleSheet;
    QFont font;
    QString folder;
};

// Nested layouts settle one level per turn of the event loop.
void settle()
{
    for (int i = 0; i < 8; ++i)
        QCoreApplication::processEvents();
}

} // namespace

TEST_F(WorkspaceLayoutsScreenshotTest, EveryLayoutFilledInBothThemesAndTwoSizes)
{
    const QList<std::pair<PrescriptionUiTemplateId, QString>> layouts{
        {PrescriptionUiTemplateId::template1, "classic"},
        {PrescriptionUiTemplateId::template2, "template2"},
        {PrescriptionUiTemplateId::template3, "template3"}};
    for (Brightness b : {Brightness::light, Brightness::dark}) {
        const QString tag = b == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light");
        applyAppTheme(*app, buildAppTheme(b));
        for (QSize size : {QSize(1600, 1000), QSize(1280, 800)}) {
            const QString dims = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
            for (const auto &[id, name] : layouts) {
                uiTemplate->setTemplate(id);
                auto *page = open(size);
                fillPrescription(page->state(), 8);
                settle();
                EXPECT_TRUE(windows.back()->grab().save(folder + "/workspace_" + name + "_" + dims + "_" + tag + ".png"));
                windows.clear();
            }
            auto *page = open(size);
            page->showIndoor(true);
            IndoorPrescriptionForm *form = page->indoorForm();
            ASSERT_TRUE(form);
            for (auto [field, text] : {std::pair{"name", "Rahima Khatun"}, {"age", "34 Y"}, {"gender", "Female"},
                                       {"patientId", "P0012"}, {"department", "Medicine"}, {"bedNumber", "12"},
                                       {"examination", "Pulse 88/min\nBP 130/85 mmHg\nChest: scattered wheeze"},
                                       {"diagnosis", "Community-acquired pneumonia"},
                                       {"investigation", "CBC\nChest X-ray PA view\nBlood culture"}})
                form->setText(field, text);
            form->addMedicines({medicineLine(0), medicineLine(1), medicineLine(2)});
            settle();
            EXPECT_TRUE(windows.back()->grab().save(folder + "/workspace_indoor_" + dims + "_" + tag + ".png"));
            windows.clear();
        }
    }
}
