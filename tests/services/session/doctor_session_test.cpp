#include "services/session/doctor_session_holder.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

// The names a doctor's data is kept under must stay exactly those on disk and in the
// preferences file, or his data is lost to him.
TEST(DoctorSessionTest, NamesHisKeysAndBoxesAsStored)
{
    const DoctorSession session(QStringLiteral("42"));
    EXPECT_EQ(session.prefKey(QStringLiteral("print_show_advice")), QStringLiteral("u_42_print_show_advice"));
    EXPECT_EQ(session.boxName(QStringLiteral("patients")), QStringLiteral("patients_user_42"));
    EXPECT_EQ(session.catalogueName(QStringLiteral("patients")), QStringLiteral("patients_user_42"));
    EXPECT_EQ(session.catalogueName(QStringLiteral("reference_manufacturer")),
              QStringLiteral("reference_manufacturer"));
    EXPECT_EQ(DoctorSession::prefKeyFor(nullptr, QStringLiteral("x")), QStringLiteral("x"));
}

TEST(DoctorSessionTest, HolderStartsEndsAndKeepsTheSameDoctorsSession)
{
    DoctorSessionHolder holder;
    int changes = 0;
    QObject::connect(&holder, &DoctorSessionHolder::changed, &holder, [&changes] { ++changes; });
    EXPECT_FALSE(holder.current());

    holder.begin(QStringLiteral("7"));
    const DoctorSessionPtr first = holder.current();
    ASSERT_TRUE(first);
    holder.begin(QStringLiteral("7"));
    EXPECT_EQ(holder.current(), first) << "the same doctor signing in again keeps his session";
    EXPECT_EQ(changes, 1);

    holder.begin(QStringLiteral("8"));
    EXPECT_FALSE(holder.isCurrent(*first)) << "an operation bound to the first doctor can tell he left";
    EXPECT_EQ(first->userId(), QStringLiteral("7")) << "and still names him";
    EXPECT_EQ(changes, 2);

    holder.begin(QStringLiteral("  "));
    EXPECT_FALSE(holder.current()) << "a blank id signs nobody in";
    EXPECT_EQ(changes, 3);
    holder.end();
    EXPECT_EQ(changes, 3) << "nothing changed";
}

} // namespace
