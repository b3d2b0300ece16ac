/*
 * Tests what list columns have in common: checking input by data type, comparing rows,
 * registration with views, data-field columns and links over selected rows. A stub column and a
 * row without a window are enough for the input checks; most other tests bind rows to pages and
 * symbols of the test project. The columns get a null command manager throughout, so nothing is
 * edited through them here. Data-field columns take their names from the drawing's lists, and a
 * page's values are found by the position of the name in its list.
 */
#include "ObjectListerTestProject.h"

#include "objectlists/ObjectListerColumns.h"
#include "objectlists/ObjectListerNameLink.h"
#include "objectlists/ObjectListerRows.h"

#include "model/SymbolTexts.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

using namespace oltest;

namespace {

// A column reduced to its data type, so that the base class's IsValidValue can be tried with one
// type after another. Its value is always empty.
class TTypedColumn : public TObjectListerColumn {
public:
    explicit TTypedColumn(TColumnDataType AType) : TObjectListerColumn(nullptr), FType(AType) {}
    TColumnDataType DataType() const override { return FType; }
    String GetValueAsString(const TObjectListerRow&, TColumnValueKind) const override { return {}; }

private:
    TColumnDataType FType;
};

// Changes the program-wide default format for as long as the object lives. The destructor puts the
// saved settings back even when a test leaves early, so other tests do not inherit the comma.
class TDecimalComma {
public:
    TDecimalComma() : FOld(DefaultFormatSettings())
    {
        TFormatSettings S = FOld;
        // Both separators are set together so that they cannot end up as the same character.
        S.DecimalSeparator = u',';
        S.ThousandSeparator = u'.';
        SetDefaultFormatSettings(S);
    }
    ~TDecimalComma() { SetDefaultFormatSettings(FOld); }

private:
    TFormatSettings FOld;
};

} // namespace

TEST(ObjectListerColumns, ValuesAreValidatedByTheColumnsDataType)
{
    const TObjectListerPageRow Row(nullptr);
    // "99999999999" consists of digits and is refused for its size, since it does not fit into 32
    // bits. "0" counts as a valid positive integer, and an empty text is valid for a full
    // reference id.
    struct TCase {
        TColumnDataType Type;
        const char* Value;
        bool Valid;
    } Cases[] = {
        {dtPositiveInteger, "-1", false},  {dtPositiveInteger, "0", true},
        {dtPositiveInteger, "1.5", false}, {dtPositiveInteger, "12", true},
        {dtInteger, "-1", true},           {dtInteger, "99999999999", false},
        {dtInteger, "x", false},           {dtFloat, "x", false},
        {dtString, "anything", true},      {dtFullRefID, "", true},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(TTypedColumn(C.Type).IsValidValue(Row, C.Value), C.Valid)
            << C.Type << " " << C.Value;

    // A float takes the decimal separator of the program's default format.
    const TTypedColumn Float(dtFloat);
    EXPECT_TRUE(Float.IsValidValue(Row, "1.5"));
    // The comma applies from this line to the end of the test. The column is the same object as
    // before and still answers differently, so the format must be read at each check and not when
    // the column is built.
    TDecimalComma Comma;
    EXPECT_TRUE(Float.IsValidValue(Row, "1,5"));
    EXPECT_FALSE(Float.IsValidValue(Row, "1.5"));
}

TEST(ObjectListerColumns, RowsCompareInNaturalOrderWhateverTheCase)
{
    TProject P;
    TDocPage* Page = doctest::AddNamedPage(*P.D, {"a2", "A2", "A10"});
    std::vector<std::unique_ptr<TObjectListerSymbolRow>> Rows;
    for (int I = 0; I < 3; ++I) {
        Rows.push_back(std::make_unique<TObjectListerSymbolRow>(&P.W));
        Rows.back()->SetSymbol(Page->Symbols()->Symbol(I));
    }
    const TOLColumnSymbolFullName Name(nullptr);
    EXPECT_EQ(Name.GetValueAsStringNormal(*Rows[2]), "A10");
    // Names that differ just in case compare as equal. Digits are compared as numbers, so 2 comes
    // before 10, whereas a comparison by character would put A10 first. The tests expect exactly
    // -1, 0 or 1.
    EXPECT_EQ(Name.Compare(*Rows[0], *Rows[1]), 0);
    EXPECT_EQ(Name.Compare(*Rows[1], *Rows[2]), -1) << "A2 before A10";
    EXPECT_EQ(Name.Compare(*Rows[2], *Rows[0]), 1);
    EXPECT_EQ(Name.GetValueAsStringNormal(TObjectListerPageRow(&P.W)), "")
        << "a row of another kind shows nothing";
}

TEST(ObjectListerColumns, TheRegistryHoldsEachTypeOnceWithItsViews)
{
    // The test main has registered the columns, as the start-up does.
    RegisterObjectListerColumns();
    const TColumnFactories& F = ColumnFactories();
    // ASSERT ends the test on a missing type, because the at calls below would throw.
    ASSERT_TRUE(F.count(ct_SymbolFullName));
    ASSERT_TRUE(F.count(ct_SymbolDatafields));
    EXPECT_EQ(F.at(ct_SymbolFullName)->GetViews(), SymbolViews());
    EXPECT_EQ(F.at(ct_SymbolDatafields)->GetViews(), TObjectListerViewSet({objlister::lc_Symbols}));
    // A second factory for a registered type is refused, and the first one stays in place: the
    // instance made below still has the header of the full-name column.
    EXPECT_THROW(RegisterColumnFactory(ct_SymbolFullName,
                                       std::make_unique<TOLColumnSymbolDatafieldFactory>()),
                 EListError);

    auto C = F.at(ct_SymbolFullName)->CreateInstance(nullptr);
    EXPECT_EQ(C->Header, "TOLColumnSymbolFullName");
    EXPECT_EQ(C->ColType(), ColumnTypeNone) << "the provider sets the type";
    EXPECT_EQ(C->DataType(), dtFullRefID);
    EXPECT_TRUE(C->CanEdit());
    EXPECT_THROW(F.at(ct_SymbolDatafields)->CreateInstance(nullptr), EInvalidOperation)
        << "a data-field column needs its name";
}

TEST(ObjectListerColumns, OneDataFieldColumnPerNameOfTheProjectsListInItsOrder)
{
    modeltest::TTestSettings Settings;
    // The factory and the slot of its name list among the drawing's lists (local, symbol, line).
    const std::pair<TColumnType, int> Factories[] = {
        {ct_PageDatafields, 0}, {ct_SymbolDatafields, 1}, {ct_LineDatafields, 2}};
    for (auto [Type, Slot] : Factories) {
        auto* Factory =
            dynamic_cast<const TOLMultipleColumnsFactory*>(ColumnFactories().at(Type).get());
        ASSERT_NE(Factory, nullptr) << Type;
        for (const QStringList& Names :
             {QStringList(), QStringList{"Maker", "Order no", "Colour"}}) {
            // Just the list under test is filled, so a factory that read another slot would give
            // no columns and fail the comparison. The lists are declared before the drawing that
            // gets their addresses, and so they outlive it.
            TStringList Project, Lists[3];
            for (const QString& N : Names)
                Lists[Slot].Add(N);
            TDrawing D(&Project, &Lists[0], &Lists[1], &Lists[2], false, nullptr);
            QStringList Headers;
            // The callback takes ownership of the column and drops it on return, so the header is
            // copied out. Collecting the headers in order also checks that the columns follow the
            // order of the names, and that an empty list makes none.
            Factory->CreateInstances(nullptr, &D, [&](std::unique_ptr<TObjectListerColumn> C) {
                EXPECT_TRUE(C->IsMultiColumnsColumn());
                EXPECT_TRUE(C->CanEdit()) << "edited through undoable commands";
                Headers << C->Header;
            });
            EXPECT_EQ(Headers, Names) << Type;
        }
    }
}

TEST(ObjectListerColumns, APageDataFieldColumnShowsTheValueAtItsNamesPlace)
{
    TProject P;
    P.D->LocalAskData()->Add("Drawn by");
    P.D->LocalAskData()->Add("Checked by");
    // The values run parallel to the names: "Bo" is second, as "Checked by" is. A name that is not
    // in the list has no place and gives an empty text.
    auto Values = std::make_unique<TLocalUserData>();
    Values->Add("Ann");
    Values->Add("Bo");
    (void)P.A->SetLocalUserData(std::move(Values));
    TObjectListerPageRow Row(&P.W);
    Row.SetPage(P.A);
    EXPECT_EQ(TOLColumnPageDatafield(nullptr, "Checked by", P.D).GetValueAsStringNormal(Row), "Bo");
    EXPECT_EQ(TOLColumnPageDatafield(nullptr, "Unknown", P.D).GetValueAsStringNormal(Row), "");
    Row.SetPage(P.B);
    EXPECT_EQ(TOLColumnPageDatafield(nullptr, "Drawn by", P.D).GetValueAsStringNormal(Row), "")
        << "a page without values";
}

TEST(ObjectListerColumns, ADataFieldColumnShowsTheValueAndIsFixedWithoutTheField)
{
    TProject P;
    TGdrSymbol* K1 = P.Symbol(P.A, 0);
    TObjectListerSymbolRow Row(&P.W);
    Row.SetSymbol(K1);
    // Without the field there is nothing to write to, so the row counts as fixed. Reading it gives
    // an empty text and does not raise an exception.
    const TOLColumnSymbolDatafield Missing(nullptr, "No such field");
    EXPECT_TRUE(Missing.IsRowValueFixed(Row));
    EXPECT_EQ(Missing.GetValueAsStringNormal(Row), "");
}

TEST(ObjectListerColumns, ANameLinkIsMadeOnlyOverSymbolRows)
{
    TProject P;
    const TOLColumnSymbolFullName Name(nullptr);
    EXPECT_EQ(Name.CreateObjLink({}), nullptr);
    TObjectListerSymbolRow S(&P.W);
    S.SetSymbol(P.Symbol(P.A, 0));
    TObjectListerPageRow Page(&P.W);
    Page.SetPage(P.A);
    // One row of another kind is enough to refuse the link, even when a symbol row comes first.
    EXPECT_EQ(Name.CreateObjLink({&S, &Page}), nullptr);
    // The link collects the symbols behind the rows and takes the rows' window as its document.
    auto Link = Name.CreateObjLink({&S});
    auto* Symbols = dynamic_cast<TOLSymbTextLink*>(Link.get());
    ASSERT_NE(Symbols, nullptr);
    EXPECT_EQ(Symbols->Symbols()->Count(), 1);
    EXPECT_EQ(Symbols->Doc(), &P.W);
}
