// Texts, the free texts of a figure and the font of a text.

#include "automation/model/OleText.h"
#include "automation/model/tests/ModelTransport.h"
#include "foundation/PenColors.h"
#include "model/FigurObject.h"
#include "model/Texts.h"

using namespace kvn;
using namespace modeltest;

namespace {

struct Texts : ModelTransportTest {
    std::unique_ptr<TFigurObject> Figure = std::make_unique<TFigurObject>();
    TRef List = Share(TKvnTexts::GetOleWrapper(Figure.get(), nullptr, nullptr));

    TAnswer T(const TRef& AText, const char* AMember, const QVariantList& AIn = {})
    {
        return Call(AText, QStringLiteral("IKvnText2"), QString::fromLatin1(AMember), AIn);
    }
    TRef Add(const QString& AText, const QVariantList& APosition = {1000, 2000, 0})
    {
        const TAnswer A =
            Call(List, QStringLiteral("IKvnTexts"), QStringLiteral("Add"), {APosition, AText});
        EXPECT_EQ(A.Code, S_OK) << A;
        return A.Object();
    }
    TGdrText* Model(int AIndex = 0) const { return Figure->Texts()->Items(AIndex); }
};

TEST_P(Texts, AddMakesTheListAndValuesKeepLineBreaksAsCarets)
{
    ASSERT_EQ(Figure->Texts(), nullptr);
    const TRef Text = Add(QStringLiteral("a\r\nb"));
    ASSERT_NE(Figure->Texts(), nullptr);
    EXPECT_EQ(Call(List, QStringLiteral("IKvnTexts"), QStringLiteral("Get_Count")).Value().toInt(),
              1);
    EXPECT_EQ(Model()->TheText(), QStringLiteral("a^b"));
    EXPECT_EQ(Model()->TextType(), tt_FreeText);
    EXPECT_EQ(T(Text, "Get_LineCount").Value().toInt(), 2);
    for (const auto& [In, Stored] : {std::pair{QStringLiteral("x\ry\nz"), QStringLiteral("x^y^z")},
                                     {QStringLiteral("a\r\nb\tc"), QStringLiteral("a^b c")},
                                     {QString(), QString()}}) {
        ASSERT_EQ(T(Text, "Set_Text", {In}).Code, S_OK);
        EXPECT_EQ(T(Text, "Get_Text").Value().toString(), Stored);
    }
    EXPECT_EQ(T(Text, "Get_LineCount").Value().toInt(), 1);
    EXPECT_EQ(T(Text, "Get_ObjectType").Value().toInt(), 10);
}

TEST_P(Texts, DirectionIsNormalisedAndRangeChecked)
{
    const TRef Text = Add(QStringLiteral("T"));
    ASSERT_EQ(T(Text, "Set_Direction", {-900}).Code, S_OK);
    EXPECT_EQ(T(Text, "Get_Direction").Value().toInt(), 2700);
    EXPECT_EQ(T(Text, "Set_Direction", {40000}).Code, E_UNEXPECTED);
    EXPECT_EQ(Model()->Direction(), 2700);
    EXPECT_EQ(T(Text, "Set_FieldWidth", {256}).Code, E_UNEXPECTED);
    ASSERT_EQ(T(Text, "Set_FieldWidth", {12}).Code, S_OK);
    EXPECT_EQ(Model()->FieldWidth(), 12);
}

TEST_P(Texts, ScaleChecksTheNewSizeBeforeItChangesAnything)
{
    const TRef Text = Add(QStringLiteral("T"), {1000, 1000, 0});
    Model()->SetWidth(50);
    ASSERT_EQ(T(Text, "Scale", {2.0, QVariantList{0, 0, 0}}).Code, S_OK);
    EXPECT_EQ(Model()->Height(), 200);
    EXPECT_EQ(Model()->StoredWidth(), 100);
    EXPECT_EQ(Model()->Position(), (T3DLongPoint{2000, 2000, 0}));
    EXPECT_EQ(T(Text, "Scale", {1000.0, QVariantList{0, 0, 0}}).Code, E_UNEXPECTED);
    EXPECT_EQ(Model()->Position(), (T3DLongPoint{2000, 2000, 0}));
    EXPECT_EQ(Model()->Height(), 200);
}

TEST_P(Texts, MoveToMovesAndSaysSo)
{
    const TRef Text = Add(QStringLiteral("T"));
    const TAnswer Moved = T(Text, "MoveTo", {QVariantList{7000, 8000, 0}, Arg(TRef{})});
    ASSERT_EQ(Moved.Code, S_OK) << Moved;
    EXPECT_TRUE(Moved.Value().toBool());
    EXPECT_EQ(Model()->Position(), (T3DLongPoint{7000, 8000, 0}));
}

TEST_P(Texts, ColoursArePenNumbersOrPlainValues)
{
    const TRef Text = Add(QStringLiteral("T"));
    ASSERT_EQ(T(Text, "Set_Color", {4}).Code, S_OK);
    EXPECT_EQ(Model()->PenIndex(), PenColor(Co_Blue));
    const TAnswer Bad = T(Text, "Set_Color", {21});
    EXPECT_EQ(Bad.Code, E_FAIL);
    EXPECT_EQ(Bad.Description, QStringLiteral("Invalid color"));
    ASSERT_EQ(T(Text, "Set_ColorValue", {0x123456}).Code, S_OK);
    EXPECT_EQ(T(Text, "Get_Color").Value().toInt(), 0);
    EXPECT_EQ(T(Text, "Get_ColorValue").Value().toInt(), 0x123456);
}

TEST_P(Texts, DeleteFreesTheTextAndRefusesAnIndexAtCount)
{
    const TRef First = Add(QStringLiteral("one"));
    Add(QStringLiteral("two"));
    const TAnswer Bad = Call(List, QStringLiteral("IKvnTexts"), QStringLiteral("Delete"), {2});
    EXPECT_EQ(Bad.Code, E_FAIL);
    EXPECT_EQ(Bad.Description, QStringLiteral("List index out of bounds (2)"));
    ASSERT_EQ(Call(List, QStringLiteral("IKvnTexts"), QStringLiteral("Delete"), {0}).Code, S_OK);
    ASSERT_EQ(Figure->Texts()->Count(), 1);
    // The deleted text's wrapper finds nothing: its id died with it.
    EXPECT_EQ(T(First, "Get_Direction").Code, E_FAIL);
    EXPECT_EQ(T(First, "Get_Text").Value().toString(), QString());
    const TRef None = Call(List, QStringLiteral("IKvnTexts"), QStringLiteral("ItemByText"),
                           {QStringLiteral("one")})
                          .Object();
    EXPECT_EQ(Call(None, QStringLiteral("IKvnBase"), QStringLiteral("Get_Handle")).Value().toUInt(),
              0u);
    EXPECT_EQ(Call(List, QStringLiteral("IKvnTexts"), QStringLiteral("ItemByText"),
                   {QStringLiteral("two")})
                  .Code,
              S_OK);
}

TEST_P(Texts, TheTextRectOfABlankTextIsEmptyUnlessAsked)
{
    const TRef Text = Add(QString(), {3000, 4000, 0});
    EXPECT_EQ(T(Text, "GetTextRect", {0}).Value().toList(), (QVariantList{0, 0, 0, 0}));
    EXPECT_EQ(T(Text, "GetTextRect", {64}).Value().toList(),
              (QVariantList{3000, 4000, 3000, 4000}));
}

TEST_P(Texts, TheFontViewChecksHeightAndKeepsUnknownNames)
{
    const TRef Text = Add(QStringLiteral("T"));
    const TRef Font = T(Text, "Get_Font").Object();
    const QString I = QStringLiteral("IKvnTextFont");
    EXPECT_TRUE(Call(Font, I, QStringLiteral("Get_IsStrokeFont")).Value().toBool());
    const TAnswer Zero = Call(Font, I, QStringLiteral("Set_Height"), {0});
    EXPECT_EQ(Zero.Code, E_INVALIDARG);
    EXPECT_EQ(Zero.Description, QStringLiteral("Height cannot be 0"));
    EXPECT_EQ(Call(Font, I, QStringLiteral("Set_Height"), {70000}).Code, E_UNEXPECTED);
    EXPECT_EQ(Model()->Height(), 100);
    ASSERT_EQ(Call(Font, I, QStringLiteral("Set_Name"), {QStringLiteral("No such font")}).Code,
              S_OK);
    EXPECT_EQ(Model()->FontNo(), 0);
    ASSERT_EQ(Call(Font, I, QStringLiteral("Set_Bold"), {true}).Code, S_OK);
    EXPECT_TRUE(Model()->Bold());
    const TAnswer Frame = Call(Font, QStringLiteral("IKvnBase"), QStringLiteral("ExecuteByName"),
                               {QStringLiteral("SetTextFrame"), 3});
    EXPECT_TRUE(Frame.Value(1).toBool());
    EXPECT_EQ(int(Model()->TextOutLine()), 3);
}

MODEL_TRANSPORTS(Texts);

} // namespace
