// The services around the prescription PDF (the custom design's exchange with the backend, the
// signature lines) and the columns' sections as they come out of a whole build.

#include "print_fixture.h"

#include "services/session/doctor_session_holder.h"
#include "services/pdf/pdf_page_writer.h"
#include "services/prescription/print_build_context.h"
#include "services/prescription/signature_content_bus.h"
#include "support/log_capture.h"

#include <QSignalSpy>

using namespace orvanta;
using namespace orvanta::test;

namespace {

QString pdfText(const QByteArray &pdf)
{
    auto doc = openPdf(pdf);
    QString text;
    for (int i = 0; i < doc->pageCount(); ++i)
        text += pageText(*doc, i) + QLatin1Char('\n');
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

QJsonObject design(const char *nameEn)
{
    return QJsonObject{{"right", QJsonObject{{"name_en", QLatin1String(nameEn)}}}};
}

class RxHeaderServiceTest : public PrintFixture
{
protected:
    const QString path = QStringLiteral("/api/rx/settings/header");
    QString cached() const
    {
        return Preferences::instance().getString(QLatin1String(RxHeaderService::kCacheKey)).value_or(QString());
    }
};

class PrintSectionsTest : public PrintFixture
{};

} // namespace

TEST_F(RxHeaderServiceTest, FetchCachesAndFallsBack)
{
    backend.state<FakeRxHeaderState>().header = design("Dr. First");
    const auto fetched = run(rxHeader->fetchHeader());
    ASSERT_TRUE(fetched);
    EXPECT_EQ(fetched->right().englishName(), QStringLiteral("Dr. First"));
    EXPECT_TRUE(cached().contains(QStringLiteral("Dr. First")));

    // A failing backend: the cached design, or nothing when the cache is not wanted.
    backend.failNext("GET", path, FakeFailure::withStatus(500), 2);
    EXPECT_EQ(run(rxHeader->fetchHeader())->right().englishName(), QStringLiteral("Dr. First"));
    EXPECT_FALSE(run(rxHeader->fetchHeader(false)));

    // Printing uses the cache at once and refreshes it behind.
    backend.state<FakeRxHeaderState>().header = design("Dr. Second");
    QSignalSpy refreshed(rxHeader.get(), &RxHeaderService::refreshFinished);
    EXPECT_EQ(run(rxHeader->getForRendering())->right().englishName(), QStringLiteral("Dr. First"));
    EXPECT_TRUE(rxHeader->isRefreshing());
    rxHeader->refreshInBackground(); // one refresh at a time
    ASSERT_TRUE(refreshed.wait(5000));
    EXPECT_EQ(refreshed.count(), 1);
    EXPECT_EQ(backend.count("GET", path), 4);
    EXPECT_TRUE(cached().contains(QStringLiteral("Dr. Second")));

    // An unreadable cache counts as none.
    Preferences::instance().setString(QLatin1String(RxHeaderService::kCacheKey), QStringLiteral("{not json"));
    EXPECT_FALSE(run(rxHeader->getCached()));
}

TEST_F(RxHeaderServiceTest, SaveReportsWhatHappened)
{
    const RxHeaderSettings header = RxHeaderSettings::fromJson(design("Dr. Saved"));
    const auto saved = run(rxHeader->saveHeader(header));
    EXPECT_TRUE(saved.success);
    EXPECT_FALSE(saved.error);
    EXPECT_TRUE(cached().contains(QStringLiteral("Dr. Saved")));

    // A 2xx answer without a design: the design that was sent is what is kept.
    backend.state<FakeRxHeaderState>().putAnswerData = QJsonValue(QJsonValue::Null);
    EXPECT_EQ(run(rxHeader->saveHeader(header)).saved->right().englishName(), QStringLiteral("Dr. Saved"));

    backend.failNext("PUT", path, FakeFailure::withStatus(422, R"({"message":"Logo too large"})"));
    auto refused = run(rxHeader->saveHeader(RxHeaderSettings::fromJson(design("Dr. Refused"))));
    EXPECT_FALSE(refused.success);
    EXPECT_EQ(refused.error, QStringLiteral("Logo too large"));
    backend.failNext("PUT", path, FakeFailure::withStatus(400, R"({"success":false})"));
    EXPECT_EQ(run(rxHeader->saveHeader(header)).error, QStringLiteral("Save failed"));
    EXPECT_TRUE(cached().contains(QStringLiteral("Dr. Saved")));
}

TEST_F(RxHeaderServiceTest, SignedInDoctorDropsTheSharedCacheKey)
{
    Preferences::instance().setString(QLatin1String(RxHeaderService::kCacheKey), QStringLiteral("{}"));
    RxHeaderService doctor({api, Preferences::instance(), [](const QString &k) { return QStringLiteral("u_7_") + k; }});
    EXPECT_FALSE(run(doctor.getCached()));
    EXPECT_FALSE(Preferences::instance().containsKey(QLatin1String(RxHeaderService::kCacheKey)));
}

TEST_F(RxHeaderServiceTest, SignatureLines)
{
    SignatureContentBus bus;
    const SignatureContentSettingsService service({Preferences::instance(), [](const QString &k) { return k; }, bus});
    UserModel doctor
        = UserModel::fromJson(QJsonObject{{"name", "Dr. Rahman"}, {"qualification", "MBBS"}, {"specialization", "  "}});
    EXPECT_EQ(run(service.resolve(std::nullopt, std::nullopt, std::nullopt)), (SignatureLines{"Doctor", ""}));
    EXPECT_EQ(run(service.resolve(doctor, QStringLiteral("Dr. X"), QStringLiteral("Reg 1"))),
              (SignatureLines{"Dr. Rahman", "MBBS"}));
    EXPECT_EQ(run(service.resolve(std::nullopt, QStringLiteral(" Dr. X "), QStringLiteral("Reg 1"))),
              (SignatureLines{"Dr. X", "Reg 1"}));

    QSignalSpy changed(&bus, &SignatureContentBus::changed);
    // Unchanged from the profile: no override is kept, so later profile edits show through.
    run(service.saveFromDisplayedText(QStringLiteral("Dr. Rahman"), QStringLiteral("MBBS"), doctor));
    EXPECT_EQ(run(service.load()), SignatureContentSettings());
    run(service.saveFromDisplayedText(QStringLiteral("Prof. Rahman"), QString(), doctor));
    EXPECT_EQ(run(service.load()), (SignatureContentSettings{QStringLiteral("Prof. Rahman"), std::nullopt}));
    EXPECT_EQ(changed.count(), 2);
    // A blank override is ignored.
    run(service.save(QStringLiteral("   "), std::nullopt));
    EXPECT_EQ(run(service.resolve(doctor, std::nullopt, std::nullopt)).name, QStringLiteral("Dr. Rahman"));
}

TEST_F(PrintSectionsTest, ColumnsFollowOrdersVisibilityAndPlacements)
{
    PrescriptionPrintContent c = typicalPrescription();
    c.leftSectionOrder = QStringList{QStringLiteral("investigation"), QStringLiteral("history"),
                                     QStringLiteral("examination"), QStringLiteral("advice")};
    c.rightSectionOrder = QStringList{QStringLiteral("medicines"), QStringLiteral("advice"), QStringLiteral("plan")};
    c.printVisibility = QMap<QString, bool>{{QStringLiteral("investigation"), false}};
    c.discountAmount = QStringLiteral("20");
    c.history = QStringLiteral("Past Illness:\n- Typhoid 2019");
    c.examination = ExaminationFindings();
    c.examination.insert(QStringLiteral("nested"), QStringLiteral("{\"a\":1}"));
    c.advice = {QStringLiteral("1)  Drink  water\nevery hour")};
    c.plan = {QStringLiteral("• Appendectomy")};
    const QString text = pdfText(print(c));

    // A hidden investigation still prints its discount line; a history with its own subheading
    // prints without the general title; examination findings with nothing printable keep the title.
    EXPECT_FALSE(text.contains(QStringLiteral("Dengue NS1")));
    EXPECT_TRUE(text.contains(QStringLiteral("Please give 20% discount")));
    EXPECT_FALSE(text.contains(QStringLiteral("Other History")));
    EXPECT_TRUE(text.contains(QStringLiteral("Past Illness:")));
    EXPECT_TRUE(text.contains(QStringLiteral("On Examinations")));
    // Each column holding "advice" or "medicines" prints the whole Rx block; a column holding
    // both prints it once.
    EXPECT_EQ(text.count(QStringLiteral("Advices")), 2);
    EXPECT_EQ(text.count(QStringLiteral("1. Tab. Napa 500 mg")), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("1. Drink water every hour"))) << text.toStdString();
    // The plan in its own section (not placed in the Rx block), its bullet gone.
    EXPECT_TRUE(text.contains(QStringLiteral("Surgical Plan")));
    EXPECT_TRUE(text.contains(QStringLiteral("Appendectomy")));
    EXPECT_FALSE(text.contains(QStringLiteral("• Appendectomy")));

    // Placed in the Rx block below the advice, with a numbered line; nowhere when no column
    // holds the Rx block.
    PrintLayoutValues v = settings.settings.layout.values();
    v.planPlacement = QStringLiteral("rightBelowAdvice");
    v.planHeaderText = QStringLiteral("Plan of care");
    settings.settings.layout = PrintLayoutConfig(v);
    c.leftSectionOrder = QStringList{QStringLiteral("plan")};
    c.rightSectionOrder = QStringList{QStringLiteral("advice")};
    const QString placed = pdfText(print(c));
    const qsizetype advices = placed.indexOf(QStringLiteral("Advices"));
    const qsizetype title = placed.indexOf(QStringLiteral("Plan of care"));
    EXPECT_GT(advices, 0);
    EXPECT_GT(title, advices);
    EXPECT_GT(placed.indexOf(QStringLiteral("1. Appendectomy")), title);
    EXPECT_FALSE(placed.contains(QStringLiteral("Surgical Plan")));
    c.rightSectionOrder = QStringList{QStringLiteral("notes")};
    EXPECT_FALSE(pdfText(print(c)).contains(QStringLiteral("Appendectomy")));
}

TEST_F(PrintSectionsTest, TooManyPagesRetriesWithOneColumnThenFails)
{
    service = std::make_unique<PrescriptionPrintService>(PrescriptionPrintService::Deps{
        settings, *rxHeader, followUp, customItems, QStringLiteral("icons/none.svg"), 1});
    LogCapture capture;
    LogCapture::clear();
    EXPECT_THROW(print(typicalPrescription()), PdfTooManyPagesError);
    EXPECT_TRUE(LogCapture::text().contains(QStringLiteral("retrying with a single column")));
    EXPECT_TRUE(LogCapture::text().contains(QStringLiteral("❌ PDF Generation Error: ")));

    // Custom design on with a header too tall for the page: refused with the floor's message.
    PrescriptionPrintContent c = typicalPrescription();
    c.customDesignEnabled = true;
    QStringList lines;
    for (int i = 0; i < 20; ++i)
        lines.append(QStringLiteral("line %1").arg(i));
    c.liveHeader = RxHeaderSettings::fromJson(QJsonObject{{"right", QJsonObject{{"name_en", lines.join('\n')}}}});
    PrintLayoutValues v = settings.settings.layout.values();
    v.pageHeight = 10;
    c.liveConfig = PrintLayoutConfig(v);
    try {
        print(c);
        FAIL() << "the body floor must refuse this layout";
    } catch (const PrintLayoutError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Prescription PDF layout failed: only -")));
    }
}

TEST_F(PrintSectionsTest, StoredSettingsReachTheBuild)
{
    Preferences &prefs = Preferences::instance();
    prefs.setDouble(QStringLiteral("print_page_height"), 20);
    prefs.setString(QStringLiteral("layout_signature_placement"), QStringLiteral("both"));
    prefs.setString(QStringLiteral("rx_section_style_signature"),
                    QStringLiteral(R"({"showInPrint":true,"fontSize":5})"));
    prefs.setBool(QStringLiteral("prescription_exam_category_subheadings"), false);
    prefs.setString(QStringLiteral("signature_content_name"), QStringLiteral("Prof. K"));
    SignatureContentBus bus;
    const SignatureContentSettingsService signature({prefs, [](const QString &k) { return k; }, bus});
    const DoctorSessionHolder nobody; // bare keys
    PreferencePrintSettingsSource source({prefs, nobody, signature});
    const StoredPrintSettings s = run(source.load());
    EXPECT_EQ(s.layout.values().pageHeight, 20);
    EXPECT_EQ(s.signaturePlacement, SignaturePlacement::both);
    EXPECT_EQ(s.signatureStyle.fontSizeFactor, 1.15);
    EXPECT_FALSE(s.showExamCategorySubheadings);
    EXPECT_EQ(s.signatureOverrides.nameOverride, QStringLiteral("Prof. K"));

    // A style of the wrong shape is the default style; an unknown placement is the right side.
    for (const char *bad : {"[1]", R"({"showInPrint":"yes"})", R"({"fontSize":1.5})", "not json"}) {
        const SignatureSectionStyle style = PreferencePrintSettingsSource::styleFromText(QLatin1String(bad));
        EXPECT_TRUE(style.showInPrint) << bad;
        EXPECT_EQ(style.fontSizeFactor, 1.0) << bad;
    }
    EXPECT_EQ(PreferencePrintSettingsSource::placementFromText(QStringLiteral("middle")), SignaturePlacement::right);
}
