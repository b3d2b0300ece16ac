// Data fields of a figure.

#include "automation/model/OleText.h"
#include "automation/model/tests/ModelTransport.h"
#include "connectivity/tests/NetFixture.h"
#include "model/FigurObject.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"

using namespace kvn;
using namespace modeltest;

namespace {

// The first suite adds fields to a bare figure through its list wrapper, reads them back through
// the field and the text interface, and looks them up by name and by index. The second suite
// starts from a library type with symbols on two pages and checks that a change to a field of the
// type arrives in the symbols' own fields. Figure has to stay before List, since the wrapper is
// made from it and must be released before it.
struct DataFields : ModelTransportTest {
    std::unique_ptr<TFigurObject> Figure = std::make_unique<TFigurObject>();
    TRef List = Share(TKvnDatafields::GetOleWrapper(Figure.get(), nullptr, nullptr));

    TAnswer L(const char* AMember, const QVariantList& AIn = {})
    {
        return Call(List, QStringLiteral("IKvnDatafields2"), QString::fromLatin1(AMember), AIn);
    }
    TAnswer F(const TRef& AField, const char* AMember, const QVariantList& AIn = {})
    {
        return Call(AField, QStringLiteral("IKvnDatafield"), QString::fromLatin1(AMember), AIn);
    }
};

TEST_P(DataFields, AddMakesAFieldThatAnswersItsValue)
{
    const TAnswer Added = L("Add", {QVariantList{100, 200, 0}, QStringLiteral("4711")});
    ASSERT_EQ(Added.Code, S_OK) << Added << " " << Added.Description.toStdString();
    const TRef Field = Added.Object();
    EXPECT_EQ(F(Field, "Get_Text").Value().toString(), QStringLiteral("4711"));
    EXPECT_EQ(
        Call(Field, QStringLiteral("IKvnText"), QStringLiteral("Get_Text")).Value().toString(),
        QStringLiteral("4711"));
    // A field added with only a position and a text starts with data number 0 and no name, so it
    // cannot be found by name until one is set.
    EXPECT_EQ(F(Field, "Get_DataNo").Value().toInt(), 0);
    EXPECT_EQ(F(Field, "Get_FieldName").Value().toString(), QString());
    EXPECT_EQ(F(Field, "Get_TextType").Value().toInt(), int(tt_DataField));
    L("Add", {QVariantList{0, 0, 0}, QStringLiteral("2")});
    EXPECT_EQ(L("Get_Count").Value().toInt(), 2);
    // Range is asked for up to 10 with two fields in the list and gives just the two instead of
    // failing.
    EXPECT_EQ(
        Call(List, QStringLiteral("Collection"), QStringLiteral("Range"), {0, 10}).Objects().size(),
        2);
    const TAnswer Nil = F(Field, "LinkData", {5, Arg(TRef{})});
    EXPECT_EQ(Nil.Code, E_FAIL);
    EXPECT_EQ(Nil.Description, QStringLiteral("Argument cannot be NIL"));
}

TEST_P(DataFields, NamesFindFieldsExactly)
{
    const TRef Field = L("Add", {QVariantList{0, 0, 0}, QStringLiteral("v")}).Object();
    ASSERT_EQ(F(Field, "Set_FieldName", {QStringLiteral("Voltage")}).Code, S_OK);
    const TRef Found = L("ItemByText", {QStringLiteral("Voltage")}).Object();
    EXPECT_EQ(F(Found, "Get_Text").Value().toString(), QStringLiteral("v"));
    // The lookup minds the case. A miss is no error and no null object but a wrapper with handle
    // 0, so callers have to check the handle.
    const TRef Other = L("ItemByText", {QStringLiteral("voltage")}).Object();
    EXPECT_EQ(
        Call(Other, QStringLiteral("IKvnBase"), QStringLiteral("Get_Handle")).Value().toUInt(), 0u);
    // Reading an unknown name quietly gives an empty string, while writing to it fails and does
    // not create a field.
    EXPECT_EQ(L("Get_DataStrByName", {QStringLiteral("Current")}).Value().toString(), QString());
    const TAnswer Missing =
        L("Set_DataStrByName", {QStringLiteral("Current"), QStringLiteral("3 A")});
    EXPECT_EQ(Missing.Code, E_FAIL);
    EXPECT_EQ(Missing.Description, QStringLiteral("Name must exist already"));
    ASSERT_EQ(L("Set_DataStrByName", {QStringLiteral("Voltage"), QStringLiteral("230 V")}).Code,
              S_OK);
    // Reading by index confirms that the write by name changed the one existing field. Index 1 is
    // already past the end.
    EXPECT_EQ(L("Get_DataStr", {0}).Value().toString(), QStringLiteral("230 V"));
    EXPECT_NE(L("Get_DataStr", {1}).Code, S_OK);
}

// The fields of a library type whose symbols stand on two pages of a project.
struct TypeFields : ModelTransportTest {
    // The members depend on each other in this order: the net with its two pages, a symbol placed
    // in it, and the type taken from that symbol.
    conntest::TNetFixture Net{2};
    TGdrSymbol* First = Net.Place(0, st_Normal, 2, {0, 0, 0}, QStringLiteral("K1"));
    TGdrLibType* Type = First->LibType();

    // The first field in the symbol's own list, which is separate from the type's. The symbol must
    // have such a list, which the test asserts before using this.
    static TDataField* Field(TGdrSymbol* ASymbol) { return ASymbol->DataFields()->GetItem(0); }
};

TEST_P(TypeFields, APreTextOfTheTypeReachesTheSymbolsOfEveryPage)
{
    auto* Volt =
        new TDataField(QStringLiteral("Voltage"), 0, 100, 0, to_LB, PenColor(Co_Black), {});
    // The type gets its field list first and then the field, and both happen before K2 and K3 are
    // placed, so that these symbols come with the field. K1 was placed earlier and is not checked.
    Type->SetDataFields(new TDataFields(4));
    Type->InsertText(Volt);
    TGdrSymbol* Here = Net.Place(0, st_Normal, 2, {20000, 0, 0}, QStringLiteral("K2"));
    TGdrSymbol* There = Net.Place(1, st_Normal, 2, {20000, 0, 0}, QStringLiteral("K3"));
    ASSERT_TRUE(Here->DataFields() && There->DataFields());
    // The wrapper is made for the type together with its drawing and without a window, so the
    // change has to reach the symbols with no document open.
    const TRef Fields = Share(TKvnDatafields::GetOleWrapper(Type, Net.Drawing.get(), nullptr));
    const TRef F =
        Call(Fields, QStringLiteral("IKvnDatafields"), QStringLiteral("Get_Item"), {0}).Object();
    const TAnswer Put = Call(F, QStringLiteral("IKvnDatafield"), QStringLiteral("Set_PreText"),
                             {QStringLiteral("U=")});
    ASSERT_EQ(Put.Code, S_OK) << Put;
    EXPECT_EQ(Volt->PreStr(), QStringLiteral("U="));
    // K2 stands on the first page and K3 on the second. Checking both shows that the new text does
    // not stop at one page.
    EXPECT_EQ(Field(Here)->PreStr(), QStringLiteral("U="));
    EXPECT_EQ(Field(There)->PreStr(), QStringLiteral("U="));
    EXPECT_EQ(
        Call(F, QStringLiteral("IKvnDatafield"), QStringLiteral("Get_PreText")).Value().toString(),
        QStringLiteral("U="));
}

MODEL_TRANSPORTS(DataFields);
MODEL_TRANSPORTS(TypeFields);

} // namespace
