#include "widgets/clinical/clinical_detail_pane.h"
#include "widgets/clinical/clinical_detail_solid_header.h"
#include "widgets/clinical/clinical_selected_item_row.h"
#include "widgets/clinical/clinical_selected_item_tile.h"
#include "widgets/clinical/clinical_tab_chip.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace orvanta;

TEST(ClinicalChipsTest, TabChipBadgeAndTooltipAndTileLines)
{
    EXPECT_EQ(ClinicalTabChip({.accent = Qt::blue, .label = "All", .count = 0}).badge(), nullptr);
    EXPECT_EQ(ClinicalTabChip({.accent = Qt::blue, .label = "All"}).badge(), nullptr);
    int taps = 0;
    ClinicalTabChip chip({.accent = Qt::blue, .label = "Mine", .count = 3, .onTap = [&] { ++taps; }, .tooltip = ""});
    ASSERT_TRUE(chip.badge());
    EXPECT_EQ(chip.badge()->text(), "3");
    EXPECT_TRUE(chip.toolTip().isEmpty());
    chip.click();
    EXPECT_EQ(taps, 1);

    int removed = 0;
    ClinicalSelectedItemTile bare({.accent = Qt::blue, .title = "Asthma", .onRemove = [&] { ++removed; }});
    EXPECT_EQ(bare.lines().size(), 1); // the title alone
    bare.removeButton()->click();
    EXPECT_EQ(removed, 1);
    ClinicalSelectedItemTile full({.accent = Qt::blue, .title = "Asthma", .subtitle = "since 2010", .meta = "inhaler"});
    EXPECT_EQ(full.lines().size(), 3);
}

TEST(ClinicalChipsTest, SolidHeaderBarFollowsTheSubtitle)
{
    int closed = 0;
    ClinicalDetailSolidHeader plain(Qt::darkRed, "Migraine", "", [&] { ++closed; });
    EXPECT_EQ(plain.accentBar()->height(), 16);
    EXPECT_EQ(plain.subtitleLabel(), nullptr);
    plain.closeButton()->click();
    EXPECT_EQ(closed, 1);
    ClinicalDetailSolidHeader full(Qt::darkRed, "Migraine", "G43", [] {});
    EXPECT_EQ(full.accentBar()->height(), 32);
}

TEST(ClinicalSelectedItemRowTest, RenamesOnlyToANewNameAndRemembersNotes)
{
    QStringList renames, remembered;
    ClinicalSelectedItemRow row(
        {.index = 0,
         .name = "Fever",
         .onRename = [&](const QString &n) { renames << n; },
         .rememberNote = [&](const QString &item, const QString &note) { remembered << item + ":" + note; }});
    EXPECT_EQ(row.nameLabel()->text(), "1. Fever");
    for (const char *typed : {"Fever", "   ", "  Fever  "}) {
        row.startEditingName();
        row.nameField()->setText(typed);
        row.commitName();
    }
    EXPECT_TRUE(renames.isEmpty());
    row.startEditingName();
    row.nameField()->setText(" High fever ");
    row.update("Pyrexia", ""); // the parent's rebuild while renaming leaves the typed text
    EXPECT_EQ(row.nameField()->text(), " High fever ");
    row.commitName();
    EXPECT_EQ(renames, QStringList{"High fever"});
    EXPECT_EQ(row.nameLabel()->text(), "1. Pyrexia");
}

TEST(ClinicalChipsTest, DetailPaneTintsFollowTheAccentOrTheTemplate)
{
    std::unique_ptr<QFrame> normal(ClinicalDetailPane::pane(new QWidget, QColor(0xFF2563EB)));
    std::unique_ptr<QFrame> t2(ClinicalDetailPane::pane(new QWidget, QColor(0xFF2563EB), true));
    EXPECT_TRUE(normal->styleSheet().contains("#0d2563eb")); // accent at 5 %
    EXPECT_TRUE(t2->styleSheet().contains("background:white"));
    int removed = 0;
    std::unique_ptr<QPushButton> remove(ClinicalDetailPane::removeButton([&] { ++removed; }));
    remove->click();
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(remove->text(), "Remove");
}
