// The figure members every container wrapper shares: titles per language and the states of its
// objects, on a selection area.

#include "automation/model/OleProject.h"
#include "automation/model/tests/ModelTransport.h"
#include "model/Arcs.h"
#include "model/Line.h"
#include "symbols/SelectArea.h"

using namespace kvn;
using namespace modeltest;

namespace {

// Drives a selection area through its automation wrapper and checks language titles and object
// states against the model behind it. Area owns the model object and Figure wraps it by raw
// pointer; the tests change one side and read back through the other. Calls go through F, which
// fixes the interface name and leaves the way of transport to the base fixture.
struct Figures : ModelTransportTest {
    std::unique_ptr<TSelectArea> Area = std::make_unique<TSelectArea>();
    TRef Figure = Share(MakeAutomationObject<kvn::IKvnSelectionArea, TKvnSelectionArea>(
        Area.get(), nullptr, nullptr, nullptr));

    // Figure is let go before the base fixture shuts down and while Area still exists, since the
    // wrapper was built on Area's raw pointer.
    void TearDown() override
    {
        Figure = {};
        ModelTransportTest::TearDown();
    }
    TAnswer F(const char* AMember, const QVariantList& AIn = {})
    {
        return Call(Figure, QStringLiteral("IKvnFigure"), QString::fromLatin1(AMember), AIn);
    }
    QVariantList States()
    {
        const TAnswer A = F("Get_States");
        EXPECT_EQ(A.Code, S_OK) << A;
        QVariantList Items;
        // The states may arrive as an array with bounds or as a plain list; both end up as a list
        // of int, so one comparison serves both.
        if (A.Value().metaType() == QMetaType::fromType<KvnArrayValue>()) {
            const KvnArrayValue Array = A.Value().value<KvnArrayValue>();
            EXPECT_EQ(Array.LowerBound, 0);
            Items = Array.Items;
        } else {
            Items = A.Value().toList();
        }
        for (QVariant& V : Items)
            V = V.toInt();
        return Items;
    }
    TGdrLine* AddLine(Integer AState)
    {
        auto* Line = new TGdrLine(2, ls_Solid, 250, 0, 0);
        Line->AddLinePoint({0, 0, 0});
        Line->AddLinePoint({1000, 0, 0});
        Line->SetState(AState);
        Area->InsertLine(Line);
        return Line;
    }
};

TEST_P(Figures, ALanguageTitleIsAddedThenReplaced)
{
    EXPECT_EQ(F("Get_LanguageTitle", {49}).Value().toString(), QString());
    ASSERT_EQ(F("Set_LanguageTitle", {49, QStringLiteral("Motor")}).Code, S_OK);
    ASSERT_EQ(F("Set_LanguageTitle", {45, QStringLiteral("Moteur")}).Code, S_OK);
    ASSERT_EQ(F("Set_LanguageTitle", {49, QStringLiteral("Antrieb")}).Code, S_OK);
    EXPECT_EQ(F("Get_LanguageTitle", {49}).Value().toString(), QStringLiteral("Antrieb"));
    EXPECT_EQ(F("Get_LanguageTitle", {45}).Value().toString(), QStringLiteral("Moteur"));
    ASSERT_NE(Area->Titles(), nullptr);
    // Three writes leave two titles, because the second one for 49 replaced Motor.
    EXPECT_EQ(Area->Titles()->Count(), 2);
    EXPECT_EQ(F("Get_LanguageTitle", {1}).Value().toString(), QString());
}

TEST_P(Figures, StatesAreEachAbsoluteValueOnceAscending)
{
    EXPECT_TRUE(States().isEmpty());
    AddLine(0);
    EXPECT_TRUE(States().isEmpty());
    AddLine(3);
    AddLine(-3);
    auto* Bow = new TArc({0, 0, 0}, 1000, 0, 900, 0, 250);
    Bow->SetState(2);
    Area->InsertArc(Bow);
    // 0 gives no state, 3 and -3 fall together, and the arc's 2 comes first although it was
    // inserted last.
    EXPECT_EQ(States(), (QVariantList{2, 3}));
}

MODEL_TRANSPORTS(Figures);

} // namespace
