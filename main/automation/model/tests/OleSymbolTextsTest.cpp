// The text sets of figures, symbols and lines, reference frames and the data fields of a line.

#include "automation/model/OleSymbolTexts.h"
#include "automation/AutomationServices.h"
#include "automation/model/OleLine.h"
#include "automation/model/tests/ModelTransport.h"
#include "document/Drawing.h"
#include "document/RefFrame.h"
#include "foundation/PenColors.h"
#include "model/FigurObject.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/LibType.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"

using namespace kvn;
using namespace modeltest;

namespace {

TGdrText* PlainText(const char* AText)
{
    return new TGdrText(QString::fromLatin1(AText), 0, 100, 0, to_LB, PenColor(Co_Black), {});
}

TDataField* Field(const char* AName, const char* AValue)
{
    auto* F = new TDataField(QString::fromLatin1(AName), 0, 100, 0, to_LB, PenColor(Co_Black), {});
    F->SetDataText(QString::fromLatin1(AValue));
    return F;
}

struct SymbolTexts : ModelTransportTest {
    std::unique_ptr<TFigurObject> Figure = std::make_unique<TFigurObject>();
    const QString T = QStringLiteral("IKvnSymbolTexts");

    TRef Wrap(const char* AClass, void* AObject)
    {
        return Share(MakeWrapper(QString::fromLatin1(AClass), AObject, nullptr, {}));
    }
    TAnswer C(const TRef& AObject, const QString& AInterface, const char* AMember,
              const QVariantList& AIn = {})
    {
        return Call(AObject, AInterface, QString::fromLatin1(AMember), AIn);
    }
    QString TextOf(const TRef& AText)
    {
        return C(AText, QStringLiteral("IKvnText"), "Get_Text").Value().toString();
    }
    // Name, type, article and function texts.
    TSymbolTexts* FourTexts()
    {
        auto* Texts = new TSymbolTexts(4);
        Texts->SetSymbText(tt_SymbolName, new TNameText(ot_Symbol, QStringLiteral("K1"), 0, 100, 0,
                                                        to_LB, PenColor(Co_Black), {}));
        Texts->SetSymbText(tt_SymbolType, PlainText("TYPE"));
        Texts->SetSymbText(tt_SymbolArticle, PlainText("ART"));
        Texts->SetSymbText(tt_SymbolFunction, PlainText("FUNC"));
        return Texts;
    }
};

TEST_P(SymbolTexts, FixedTextsAndTheLastEntryOfAType)
{
    Figure->SetSymbolTexts(FourTexts());
    const TRef Set = Wrap("TKvnSymbolTexts", Figure.get());
    EXPECT_EQ(C(Set, T, "Get_Count").Value().toInt(), 4);
    EXPECT_EQ(TextOf(C(Set, T, "Get_NameText").Object()), QStringLiteral("K1"));
    EXPECT_EQ(TextOf(C(Set, T, "Get_TypeText").Object()), QStringLiteral("TYPE"));
    EXPECT_EQ(TextOf(C(Set, T, "Get_ArticleText").Object()), QStringLiteral("ART"));
    EXPECT_EQ(TextOf(C(Set, T, "Get_FunctionText").Object()), QStringLiteral("FUNC"));
    EXPECT_EQ(TextOf(C(Set, T, "ItemByType", {int(tt_SymbolName)}).Object()), QStringLiteral("K1"));
    // Only the low byte of the type counts.
    EXPECT_EQ(TextOf(C(Set, T, "ItemByType", {0x100 + int(tt_SymbolType)}).Object()),
              QStringLiteral("TYPE"));
    EXPECT_TRUE(C(Set, T, "ItemByType", {int(tt_DataField)}).Object().IsNull());

    ASSERT_EQ(C(Set, T, "Add", {QVariantList{0, 0, 0}, QStringLiteral("first")}).Code, S_OK);
    ASSERT_EQ(C(Set, T, "AddXYZ", {1, 2, 3, QStringLiteral("second")}).Code, S_OK);
    EXPECT_EQ(TextOf(C(Set, T, "ItemByType", {int(tt_FreeText)}).Object()),
              QStringLiteral("second"));
    EXPECT_EQ(TextOf(C(Set, T, "ItemByText", {QStringLiteral("first")}).Object()),
              QStringLiteral("first"));
    EXPECT_EQ(TextOf(C(Set, T, "Get_Item", {5}).Object()), QStringLiteral("second"));
    EXPECT_EQ(C(Set, T, "Get_Item", {6}).Description,
              QStringLiteral("List index out of bounds (6)"));
    EXPECT_EQ(Figure->SymbolTexts()->Items(5)->Position(), (T3DLongPoint{1, 2, 3}));
    // The owner gone, its set is never followed.
    Figure.reset();
    EXPECT_EQ(C(Set, T, "Get_Count").Description,
              QStringLiteral("Corresponding Kvn object is NIL"));
}

TEST_P(SymbolTexts, AddKeepsLineBreaksAndAFigureWithoutSetGetsOne)
{
    const TRef Set = Wrap("TKvnSymbolTexts", Figure.get());
    EXPECT_EQ(C(Set, T, "Get_Count").Value().toInt(), 0);
    EXPECT_TRUE(C(Set, T, "Get_TypeText").Object().IsNull());
    EXPECT_TRUE(C(Set, T, "Get_NameText").Object().IsNull());

    const TAnswer Added = C(Set, T, "Add", {QVariantList{5, 6, 0}, QStringLiteral("a\r\nb")});
    ASSERT_EQ(Added.Code, S_OK) << Added;
    ASSERT_TRUE(Figure->SymbolTexts());
    EXPECT_EQ(C(Set, T, "Get_Count").Value().toInt(), 1);
    TGdrText* New = Figure->SymbolTexts()->Items(0);
    EXPECT_EQ(New->TheText(), QStringLiteral("a\r\nb"));
    EXPECT_EQ(int(New->TextType()), int(tt_FreeText));
    EXPECT_EQ(New->Lay(), 1);
    // The first text took the name's place: a plain text there is no name text.
    EXPECT_EQ(C(Set, T, "Get_NameText").Description, QStringLiteral("Invalid class typecast"));
    // A set shorter than the type's place answers a wrapper without text.
    const TRef Type = C(Set, T, "Get_TypeText").Object();
    ASSERT_FALSE(Type.IsNull());
    EXPECT_TRUE(TextOf(Type).isEmpty());
}

TEST_P(SymbolTexts, ASignalReferenceTextIsAddedByName)
{
    Figure->SetSymbolTexts(FourTexts());
    const TRef Set = Wrap("TKvnSymbolTexts", Figure.get());
    const TAnswer Added = C(Set, QStringLiteral("IKvnBase"), "ExecuteByName",
                            {QStringLiteral("addsignalreftext"), QStringLiteral("S1")});
    ASSERT_EQ(Added.Code, S_OK) << Added;
    ASSERT_EQ(C(Set, T, "Get_Count").Value().toInt(), 5) << "after the four fixed texts";
    EXPECT_EQ(int(Figure->SymbolTexts()->Items(4)->TextType()), int(tt_SignalRef));
    EXPECT_EQ(TextOf(C(Set, T, "ItemByType", {int(tt_SignalRef)}).Object()), QStringLiteral("S1"));
    EXPECT_EQ(TextOf(C(Set, T, "Get_NameText").Object()), QStringLiteral("K1"));
}

TEST_P(SymbolTexts, DeleteEmptiesAFixedPlaceAndRemovesAFreeText)
{
    Figure->SetSymbolTexts(FourTexts());
    const TRef Set = Wrap("TKvnSymbolTexts", Figure.get());
    EXPECT_EQ(C(Set, T, "Delete", {4}).Description, QStringLiteral("List index out of bounds (4)"));
    C(Set, T, "AddXYZ", {0, 0, 0, QStringLiteral("free")});
    ASSERT_EQ(C(Set, T, "Delete", {4}).Code, S_OK);
    EXPECT_EQ(C(Set, T, "Get_Count").Value().toInt(), 4);
    ASSERT_EQ(C(Set, T, "Delete", {1}).Code, S_OK);
    EXPECT_EQ(C(Set, T, "Get_Count").Value().toInt(), 4);
    EXPECT_TRUE(TextOf(C(Set, T, "Get_TypeText").Object()).isEmpty());
    EXPECT_EQ(TextOf(C(Set, T, "Get_ArticleText").Object()), QStringLiteral("ART"));
    EXPECT_EQ(Figure->SymbolTexts()->Article(), QStringLiteral("ART"));
}

TEST_P(SymbolTexts, APlacedSymbolWithoutSetRefusesAdd)
{
    // A type in no list goes with its last symbol. The symbol's copy of the type's texts is
    // taken away again.
    TGdrSymbol Symbol(new TGdrLibType(QStringLiteral("T")), false, false);
    Symbol.SetSymbolTexts(nullptr);
    ASSERT_FALSE(Symbol.SymbolTexts());
    const TRef Set = Wrap("TKvnSymbolTexts", &Symbol);
    EXPECT_EQ(C(Set, T, "Get_Count").Value().toInt(), 0);
    EXPECT_TRUE(C(Set, T, "Get_Item", {0}).Object().IsNull());
    EXPECT_NE(C(Set, T, "Add", {QVariantList{0, 0, 0}, QStringLiteral("x")}).Code, S_OK);
    EXPECT_FALSE(Symbol.SymbolTexts());
}

TEST_P(SymbolTexts, LineTextsFollowTheLine)
{
    auto* Line = TKvnLine::CreateNewKvnObject();
    Figure->SetLines(new TLines(10));
    Figure->InsertLine(Line);
    const TRef Wrapper = Share(TKvnLine::GetOleWrapper(Line, nullptr, nullptr));
    const QString L = QStringLiteral("IKvnLine6");
    const QString LT = QStringLiteral("IKvnLineTexts");
    EXPECT_TRUE(C(Wrapper, L, "Get_LineTexts").Object().IsNull());
    ASSERT_EQ(C(Wrapper, L, "CreateLineTexts").Code, S_OK);
    const TRef Texts = C(Wrapper, L, "Get_LineTexts").Object();
    ASSERT_FALSE(Texts.IsNull());
    EXPECT_EQ(C(Texts, LT, "Get_Count").Value().toInt(), 0);
    ASSERT_EQ(C(Texts, LT, "AddXYZ", {0, 0, 0, QStringLiteral("-W1")}).Code, S_OK);
    EXPECT_EQ(Line->LineTexts()->Count(), 1);
    EXPECT_EQ(TextOf(C(Texts, LT, "Get_Item", {0}).Object()), QStringLiteral("-W1"));
    // Texts taken from the line since: nothing to add to, and no set made elsewhere.
    delete Line->ExtractLineTexts();
    EXPECT_EQ(C(Texts, LT, "Get_Count").Value().toInt(), 0);
    EXPECT_NE(C(Texts, LT, "AddXYZ", {0, 0, 0, QStringLiteral("x")}).Code, S_OK);
    EXPECT_FALSE(Line->LineTexts());
    EXPECT_FALSE(Figure->SymbolTexts());
}

TEST_P(SymbolTexts, LineTextsOnAProjectsDefaultsAnswerTheirNameText)
{
    // A new project's default texts are plain texts; the line's name is made a name text, as a
    // loaded line's is.
    TDrawing Drawing(nullptr, nullptr, nullptr, nullptr, false, nullptr);
    auto* Line = TKvnLine::CreateNewKvnObject();
    Figure->SetLines(new TLines(10));
    Figure->InsertLine(Line);
    const TRef Wrapper = Share(TKvnLine::GetOleWrapper(Line, &Drawing, nullptr));
    const QString LT = QStringLiteral("IKvnLineTexts");
    ASSERT_EQ(C(Wrapper, QStringLiteral("IKvnLine6"), "CreateLineTexts").Code, S_OK);
    const TRef Texts = C(Wrapper, QStringLiteral("IKvnLine6"), "Get_LineTexts").Object();
    ASSERT_FALSE(Texts.IsNull());
    EXPECT_EQ(C(Texts, LT, "Get_Count").Value().toInt(), 4);
    const TAnswer Name = C(Texts, LT, "Get_NameText");
    ASSERT_EQ(Name.Code, S_OK) << Name;
    ASSERT_EQ(
        C(Name.Object(), QStringLiteral("IKvnText"), "Set_Text", {QStringLiteral("PL1")}).Code,
        S_OK);
    ASSERT_EQ(C(C(Texts, LT, "Get_FunctionText").Object(), QStringLiteral("IKvnText"), "Set_Text",
                {QStringLiteral("Feed")})
                  .Code,
              S_OK);
    const auto* N = dynamic_cast<const TNameText*>(Line->LineTexts()->NameText());
    ASSERT_TRUE(N);
    EXPECT_EQ(N->TheText(), QStringLiteral("PL1"));
    EXPECT_EQ(N->OwnerType(), ot_Line);
    EXPECT_EQ(N->TextType(), tt_SymbolName);
    EXPECT_TRUE(N->IsLineText());
    EXPECT_TRUE(N->Invisible());
    EXPECT_EQ(Line->LineTexts()->FunctionText()->TheText(), QStringLiteral("Feed"));
}

TEST_P(SymbolTexts, AReferenceFrameAnswersItsOwnInterface)
{
    Figure->SetLines(new TLines(10));
    auto* Frame = NewRefFrameRectangle(TLongRect{0, 0, 10000, 10000}, PenColor(Co_Black));
    Figure->InsertLine(Frame);
    Figure->InsertLine(TKvnLine::CreateNewKvnObject());
    const TRef Lines = Share(TKvnLines::GetOleWrapper(Figure.get(), nullptr, nullptr));
    const TRef Wrapper = C(Lines, QStringLiteral("IKvnLines"), "Get_Item", {0}).Object();
    const TRef Plain = C(Lines, QStringLiteral("IKvnLines"), "Get_Item", {1}).Object();
    const QString R = QStringLiteral("IKvnReferenceFrame");
    EXPECT_EQ(C(Wrapper, R, "Get_NameString").Value().toString(), QString());
    EXPECT_TRUE(C(Wrapper, R, "Get_NameText").Object().IsNull());
    EXPECT_NE(C(Plain, R, "Get_NameString").Code, S_OK);
    // The line members as for any line.
    ASSERT_EQ(C(Wrapper, R, "Set_PenWidth", {350}).Code, S_OK);
    EXPECT_EQ(Frame->PenWidth(), 350);
    EXPECT_EQ(C(Wrapper, QStringLiteral("IKvnLine6"), "Get_LineObjectType").Value().toInt(), 11);
    EXPECT_EQ(C(Wrapper, R, "Get_LineStyle").Value().toInt(), int(Frame->LineStyle()) & 127);
    EXPECT_EQ(C(Wrapper, R, "Get_Electrical").Value().toBool(), Frame->Electrical());

    Frame->SetName(
        new TNameText(ot_RefFrame, QStringLiteral("A1"), 0, 100, 0, to_LB, PenColor(Co_Black), {}));
    String Shown;
    Frame->Name()->GetDiaDrawText(nullptr, Shown);
    EXPECT_FALSE(Shown.isEmpty());
    EXPECT_EQ(C(Wrapper, R, "Get_NameString").Value().toString(), Shown);
    const TRef Name = C(Wrapper, R, "Get_NameText").Object();
    EXPECT_EQ(TextOf(Name), QStringLiteral("A1"));
}

TEST_P(SymbolTexts, TheDataFieldsOfALine)
{
    auto* Line = TKvnLine::CreateNewKvnObject();
    auto* Own = new TDataFields(4);
    Own->InsertText(Field("LEN", "12 m"));
    Line->SetDataFields(Own);
    std::unique_ptr<TGdrLine> Loose(Line);
    const TRef Fields = Share(MakeWrapper(QStringLiteral("TKvnLineDatafields"), Line, nullptr, {}));
    const QString D = QStringLiteral("IKvnDatafields2");
    EXPECT_EQ(C(Fields, D, "Get_Count").Value().toInt(), 1);
    EXPECT_EQ(C(Fields, D, "Get_DataStrByName", {QStringLiteral("LEN")}).Value().toString(),
              QStringLiteral("12 m"));
    ASSERT_EQ(
        C(Fields, D, "Set_DataStrByName", {QStringLiteral("LEN"), QStringLiteral("3 m")}).Code,
        S_OK);
    EXPECT_EQ(static_cast<TDataField*>(Own->Items(0))->DataStr(), QStringLiteral("3 m"));
    EXPECT_EQ(
        C(Fields, D, "Set_DataStrByName", {QStringLiteral("X"), QStringLiteral("1")}).Description,
        QStringLiteral("Name must exist already"));
    EXPECT_EQ(C(Fields, D, "Get_FieldName", {0}).Value().toString(), QStringLiteral("LEN"));
    for (const char* Member : {"Get_Item", "ItemByText", "Get__NewEnum"}) {
        const QVariantList In = QByteArray(Member) == "Get_Item" ? QVariantList{0}
                                : QByteArray(Member) == "ItemByText"
                                    ? QVariantList{QStringLiteral("LEN")}
                                    : QVariantList{};
        EXPECT_EQ(C(Fields, D, Member, In).Code, E_NOTIMPL) << Member;
    }
    // Without a page nothing takes a new field.
    EXPECT_NE(C(Fields, D, "Add", {QVariantList{0, 0, 0}, QStringLiteral("v")}).Code, S_OK);

    // On a figure the new field goes into the figure's list, which the collection reads then.
    Figure->SetLines(new TLines(10));
    Figure->InsertLine(Loose.release());
    const TAnswer Added = C(Fields, D, "Add", {QVariantList{0, 0, 0}, QStringLiteral("v")});
    ASSERT_EQ(Added.Code, S_OK) << Added;
    ASSERT_TRUE(Figure->DataFields());
    EXPECT_EQ(Figure->DataFields()->Count(), 1);
    EXPECT_EQ(Line->DataFields()->Count(), 1);
    EXPECT_EQ(C(Fields, D, "Get_DataStr", {0}).Value().toString(), QStringLiteral("v"));
}

MODEL_TRANSPORTS(SymbolTexts);

} // namespace
