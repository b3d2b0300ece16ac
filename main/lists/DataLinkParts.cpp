// Part-list and component-list getters of the evaluator, and the symbol data of list rows.

#include "lists/DataLink.h"

#include "connectivity/ConnRows.h"
#include "database/library/client/KvnDBDlg.h"
#include "designations/RefIDStrings.h"
#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "foundation/DataBaseFieldTypes.h"
#include "foundation/TextUtils.h"
#include "foundation/Units.h"
#include "library/DatabaseData.h"
#include "links/LinkSettings.h"
#include "lists/ConnectionSort.h"
#include "model/ObjectLists.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/ComponentSort.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/LibType.h"
#include "symbols/StringTable.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

bool IsWhole(double V)
{
    return std::abs(V - std::round(V)) < 1e-9;
}

// Only the exact text "0" becomes a dash. A tiny quantity such as 0.001 has already been formatted
// as "0.00" by TwoOrNone and passes through unchanged.
String DashForZero(const String& S)
{
    return S == u"0" ? QStringLiteral("-") : S;
}

} // namespace

// Whole values print without decimals and others with exactly two, so 3 gives "3" and 2.5 gives
// "2.50". QString::number writes a decimal point whatever the locale is, unlike the QLocale text
// in PartGetCompName.
String TDataLink::TwoOrNone(double AValue)
{
    return IsWhole(AValue) ? IntToStr(Int64(std::llround(AValue)))
                           : QString::number(AValue, 'f', 2);
}

TComponentSort* TDataLink::CompSort() const
{
    return FDrawing ? FDrawing->CompSort : nullptr;
}

// The shared gate to the list rows: no drawing, no sorter or an index out of range all give null,
// so getters may pass their index in unchecked. A non-null row also proves that FDrawing and
// CompSort() are set, and code further down uses both without testing them again.
TCompData* TDataLink::CompRow(Integer AIndex) const
{
    TComponentSort* S = CompSort();
    return S && AIndex >= 0 && AIndex < S->Count() ? S->Items(AIndex) : nullptr;
}

// Ties the field to the row its text came from. A blank result gets no link, so the page is
// cleared instead; the symbol and connection links are left as they were in that case. An object
// that is not a TGdrSymbol ends up as a null symbol link, with the page still set.
void TDataLink::SetCompDataLink(TDataField* AField, const TCompData* ARow, const String& AResult)
{
    if (!AField)
        return;
    if (!ARow || IsBlank(AResult)) {
        AField->SetLinkPage(nullptr);
        return;
    }
    AField->SetLinkPage(ARow->Page());
    AField->SetLinkSymbol(dynamic_cast<TGdrSymbol*>(ARow->AObject()));
    AField->SetLinkConnection(nullptr);
}

// ---- database values

TDatabaseData* TDataLink::ProjectDatabase() const
{
    return FDrawing ? dynamic_cast<TDatabaseData*>(FDrawing->DatabaseData()) : nullptr;
}

// A project database, when there is one, gives the final answer: a blank value from it does not
// lead to a second try in the shared library. The library is asked only when ProjectDatabase() is
// null.
String TDataLink::DatabaseValue(const String& AArticle, const String& AField) const
{
    if (IsBlank(AArticle) || IsBlank(AField))
        return String();
    if (TDatabaseData* Db = ProjectDatabase())
        return Db->GetIndexedFieldValue(AArticle, AField);
    return kvndbdlg::GetDBIndexedFieldValue(AArticle, AField);
}

// Translates a dfXxx kind into the name of the database column that holds it. Prices and discounts
// go through their own calls, which take 1 or 2 instead of the kind. An empty result means no
// column could be named, and DatabaseValue turns that into an empty value.
String TDataLink::AssignedField(int AKind) const
{
    if (kvndbdlg::IsDatabaseLibraryLoaded()) {
        switch (AKind) {
        case dfPrice1:
        case dfPrice2:
            return kvndbdlg::GetPriceField(AKind == dfPrice1 ? 1 : 2);
        case dfDiscount1:
        case dfDiscount2:
            return kvndbdlg::GetDiscountField(AKind == dfDiscount1 ? 1 : 2);
        default:
            return kvndbdlg::GetDBAssignedFieldName(AKind);
        }
    }
    // Without the database library the project's own table and its mapping answer.
    TDatabaseData* Db = ProjectDatabase();
    return Db ? Db->GetAssignedField(AKind) : String();
}

// Looks up one database column for the row's article and keeps the field's link in step with the
// outcome. ADataNo matters only for the fallback to the list's own data: 0 or less searches by
// column name, while a price call with 71 searches for "DATANO71".
String TDataLink::GetDBDataFromCompList(const String& AName, Integer AIndex, Integer ADataNo,
                                        TDataField* AField)
{
    TCompData* Row = CompRow(AIndex);
    if (!Row) {
        SetCompDataLink(AField, nullptr, String());
        return String();
    }
    const String Article = Row->CmpArticle();
    // Links on the strength of the article alone, before the value is known. A blank article
    // clears the link here, and a value that stays blank clears it again further down.
    SetCompDataLink(AField, Row, Article);
    if (IsBlank(Article))
        return String();
    String V = DatabaseValue(Article, AName);
    // The list's own data steps in only for articles the database does not know at all. If the
    // article exists there but the column is empty, the result stays blank.
    if (IsBlank(V) && CompSort()->DataList() && kvndbdlg::FindDBArticle(Article) == 0)
        V = CompSort()->DataList()->NamesFindValue(
            Article, ADataNo <= 0 ? AName : QStringLiteral("DATANO") + IntToStr(ADataNo));
    if (IsBlank(V)) {
        SetCompDataLink(AField, nullptr, String());
        return String();
    }
    return V;
}

// Tells how many pieces one package of the article holds. Missing, non-numeric and smaller values
// all become 1, so callers can divide by the result without a test for zero.
Integer TDataLink::PackageSize(const String& AArticle)
{
    if (IsBlank(AArticle))
        return 1;
    // An article found in FPackSizes is not looked up again, which matters because several
    // quantity fields of one row ask for the same article. The fallback value 1 is stored too, so
    // articles without a package size also cost only one lookup.
    auto It = FPackSizes.find(AArticle);
    if (It != FPackSizes.end())
        return It.value();
    int N = 0;
    const String V = Trim(DatabaseValue(AArticle, AssignedField(dfPackUnit)));
    if (!TryStrToInt(V, N) || N < 2)
        N = 1;
    FPackSizes.insert(AArticle, N);
    return N;
}

String TDataLink::PartGetDBData(const String& DataName, Integer AIndex, Byte, TDfOptions*,
                                TDataField* AField)
{
    return GetDBDataFromCompList(DataName, AIndex, 0, AField);
}

// ---- names and texts

String TDataLink::PartGetCompName(const String&, Integer AIndex, Byte AOptions,
                                  TDfOptions* AOptionsEx, TDataField* AField)
{
    TCompData* Row = CompRow(AIndex);
    if (!Row)
        return String();
    TRefIDStringBuilder B;
    const TReferenceIDs* Ids = FDrawing->ReferenceIDs();
    if (Ids) {
        B.SetOrderString(Ids->DisplayFormat1());
        B.SetOverridePrefixOnCompNameWithDot(Ids->Syntax().DotIsPrefix());
    }
    if (Row->ReferenceID())
        B.SetAspects(Row->ReferenceID()->ToStringArray());
    TDfAspectSet Set = OptionAspects(AOptionsEx, AOptions, 2, 4);
    B.SetIncludedAspects(Set);
    B.SetComponentName(Row->StringCmpName());
    B.SetSubName(Row->CmpSubName());
    String S = B.ToString();
    // A fractional quantity is added in brackets: 2.5 appends " (2.50)", written with the decimal
    // sign of the default locale. Whole quantities such as 1 or 3 add nothing.
    if ((AOptions & 1) && !IsWhole(Row->Quantity() - 1)) {
        const double Q = Row->Quantity();
        const QLocale L;
        S += QStringLiteral(" (") +
             (IsWhole(Q) ? L.toString(qlonglong(std::llround(Q))) : L.toString(Q, 'f', 2)) + u')';
    }
    SetCompDataLink(AField, Row, S);
    return S;
}

// Common path of the type, article and function getters. With no row the text is empty, and
// SetCompDataLink then clears the link, so a field reused for another row does not keep the old
// target.
String TDataLink::CompText(Integer AIndex, TMainTextType AType, TDataField* AField)
{
    TCompData* Row = CompRow(AIndex);
    const String S = Row ? Row->GetCompText(AType) : String();
    SetCompDataLink(AField, Row, S);
    return S;
}

String TDataLink::PartGetCompType(const String&, Integer AIndex, Byte, TDfOptions*,
                                  TDataField* AField)
{
    return CompText(AIndex, tt_SymbolType, AField);
}

// Option bit 2 switches from the row's own article to one stored with its page. For a row in sub
// drawing section 3 that is the entry "DBart3" under "DataTemplates". Rows with section 0, or
// whose page has no application data, give an empty text and no link.
String TDataLink::PartGetCompArticle(const String&, Integer AIndex, Byte AOptions, TDfOptions*,
                                     TDataField* AField)
{
    if (!(AOptions & 2))
        return CompText(AIndex, tt_SymbolArticle, AField);
    TCompData* Row = CompRow(AIndex);
    String S;
    if (Row && Row->SubDrawingSection() > 0)
        if (auto* Page = dynamic_cast<TDocPage*>(Row->Page()); Page && Page->ApplicationData())
            S = Page->ApplicationData()->ReadString(
                QStringLiteral("DataTemplates"),
                QStringLiteral("DBart") + IntToStr(Row->SubDrawingSection()), String());
    // Text made up only of blanks is reduced to a truly empty string, so the caller sees the same
    // result as for a missing entry.
    if (IsBlank(S))
        S.clear();
    SetCompDataLink(AField, Row, S);
    return S;
}

String TDataLink::PartGetCompFunction(const String&, Integer AIndex, Byte, TDfOptions*,
                                      TDataField* AField)
{
    return CompText(AIndex, tt_SymbolFunction, AField);
}

String TDataLink::PartGetCompNameList(const String&, Integer AIndex, Byte, TDfOptions*, TDataField*)
{
    TCompData* Row = CompRow(AIndex);
    return Row ? Row->CmpNames() : String();
}

String TDataLink::PartGetCompReference(const String&, Integer AIndex, Byte AOptions,
                                       TDfOptions* AOptionsEx, TDataField*)
{
    TCompData* Row = CompRow(AIndex);
    return Row ? GetRefID(Row->ReferenceID(), AOptions, AOptionsEx) : String();
}

String TDataLink::PartGetCompSymbolType(const String&, Integer AIndex, Byte, TDfOptions*,
                                        TDataField*)
{
    TCompData* Row = CompRow(AIndex);
    return Row ? Row->StringCmpSymbolType() : String();
}

// Tries the database column first and falls back to the symbol title. When a column is assigned
// but yields nothing, GetDBDataFromCompList has already cleared the field's link, and the title
// getter does not set it again.
String TDataLink::PartGetCompDescription(const String& DataName, Integer AIndex, Byte AOptions,
                                         TDfOptions* AOptionsEx, TDataField* AField)
{
    const String Field = AssignedField(dfDescription);
    const String Value =
        IsBlank(Field) ? String() : GetDBDataFromCompList(Field, AIndex, 0, AField);
    // Without a database, or an article it describes, the row's symbol still says what the part
    // is: its title, as a list without the database shows it.
    return IsBlank(Value) ? PartGetCompSymbolTitle(DataName, AIndex, AOptions, AOptionsEx, AField)
                          : Value;
}

// ---- the row's symbol

TGdrLibType* TDataLink::RowLibType(Integer AIndex) const
{
    TCompData* Row = CompRow(AIndex);
    auto* S = Row ? dynamic_cast<TGdrSymbol*>(Row->AObject()) : nullptr;
    return S ? S->LibType() : nullptr;
}

String TDataLink::PartGetCompSymbolName(const String&, Integer AIndex, Byte, TDfOptions*,
                                        TDataField*)
{
    TGdrLibType* L = RowLibType(AIndex);
    return L ? L->LibName() : String();
}

String TDataLink::PartGetCompSymbolTitle(const String&, Integer AIndex, Byte, TDfOptions*,
                                         TDataField*)
{
    TGdrLibType* L = RowLibType(AIndex);
    return L ? L->Title() : String();
}

String TDataLink::PartGetCompSymbolDate(const String&, Integer AIndex, Byte AOptions, TDfOptions*,
                                        TDataField*)
{
    TGdrLibType* L = RowLibType(AIndex);
    return L ? GetTimeStr(L->FileTime(), AOptions) : String();
}

String TDataLink::PartGetCompSymbolFile(const String&, Integer AIndex, Byte AOptions, TDfOptions*,
                                        TDataField*)
{
    TGdrLibType* L = RowLibType(AIndex);
    return L ? GetFileName(L->LibName(), AOptions) : String();
}

// The figure travels through the field's data pointer and the returned text is always empty. The
// pointer is reset before the row is examined, so a row without a symbol cannot show the figure of
// the row evaluated before it.
String TDataLink::PartGetCompFigur(const String&, Integer AIndex, Byte, TDfOptions*,
                                   TDataField* AField)
{
    if (!AField)
        return String();
    AField->SetDataPtr(nullptr);
    TCompData* Row = CompRow(AIndex);
    auto* S = Row ? dynamic_cast<TGdrSymbol*>(Row->AObject()) : nullptr;
    if (S && S->LibType()) {
        AField->SetDataPtr(S->LibType());
        // The tag carries the symbol's state next to the library type, since the type is shared by
        // symbols that may be in different states.
        AField->SetTag(Cardinal(S->State()));
    }
    return String();
}

// ---- quantities

String TDataLink::PinNameValue(const TCompData& ARow)
{
    return DatabaseValue(ARow.CmpArticle(), AssignedField(dfPinName));
}

namespace {

// The number after the first "#" of a jumper link's pin-name value; 0 when there is none.
Integer JumperDivisor(const String& APinNames)
{
    const int At = APinNames.indexOf(u'#');
    if (At < 0)
        return 0;
    String Rest = APinNames;
    Rest.remove(At, 1);
    int H = 0;
    return TryStrToInt(Trim(Rest.mid(At)), H) ? H : 0;
}

} // namespace

// Turns a raw quantity into display text, for both the row quantity and the total quantity. Bit 1
// counts whole packages, bit 2 gives the exact share of packages, and bit 4 adds a bracketed
// figure. With 25 pieces in packages of 10, options 1, 2 and 5 give "3", "2.50" and "3 (25)".
String TDataLink::PartCountQuantity(double Q0, Integer AIndex, Byte AOptions)
{
    TCompData* Row = CompRow(AIndex);
    if (!Row)
        return String();
    // The package size is looked up only when bit 1 or 2 asks for packages; otherwise 1 keeps the
    // quantity as it is.
    const Integer N = (AOptions & 3) ? PackageSize(Row->CmpArticle()) : 1;
    double Q = Q0;
    if (N > 1) {
        // Opened packages count as full ones. Subtracting 1e-9 before rounding up keeps a quotient
        // that should be exactly 3, but came out a hair above it, from turning into 4. Bit 1 wins
        // when bit 2 is set as well.
        if (AOptions & 1)
            Q = std::ceil(Q0 / N - 1e-9);
        else if (AOptions & 2)
            Q = Q0 / N;
    }
    String S = TwoOrNone(Q);
    // The bracket shows the original quantity once packaging has changed it. If it is unchanged, a
    // cable shows its number of names instead, but only when bit 4 is the sole option.
    if (AOptions & 4) {
        if (!IsWhole(Q - Q0) || std::abs(Q - Q0) > 1e-9)
            S += QStringLiteral(" (") + TwoOrNone(Q0) + u')';
        else if (Row->IsCable() && AOptions == 4)
            S += QStringLiteral(" (") + IntToStr(Row->NoOfCmpNames()) + u')';
    }
    // Jumper links with a "#" value replace the text built so far, brackets included. A quantity
    // of 12 with "#4" gives 3, and with a package size of 2 it is divided again to "1.50". Here
    // the package division is exact even when bit 1 asked for whole packages.
    if (Row->IsJumperLink()) {
        const String Pins = PinNameValue(*Row);
        if (Pins.contains(u'#')) {
            const Integer H = JumperDivisor(Pins);
            double Q1 = H > 1 ? Q0 / H : Q0;
            if (N >= 2)
                Q1 /= N;
            S = TwoOrNone(Q1);
        }
    }
    return DashForZero(S);
}

String TDataLink::PartGetQuantity(const String&, Integer AIndex, Byte AOptions, TDfOptions*,
                                  TDataField*)
{
    TCompData* Row = CompRow(AIndex);
    return Row ? PartCountQuantity(Row->Quantity(), AIndex, AOptions) : String();
}

String TDataLink::PartGetTotalQuantity(const String&, Integer AIndex, Byte AOptions, TDfOptions*,
                                       TDataField*)
{
    TCompData* Row = CompRow(AIndex);
    return Row ? PartCountQuantity(Row->TotalQuantity(), AIndex, AOptions) : String();
}

// Gives a count only for cables and for jumper links with a "#" value; other rows stay empty. A
// cable counts its names, a jumper link divides its quantity by the divisor.
String TDataLink::PartGetNoOfItems(const String&, Integer AIndex, Byte, TDfOptions*, TDataField*)
{
    TCompData* Row = CompRow(AIndex);
    if (!Row)
        return String();
    if (Row->IsCable())
        return DashForZero(IntToStr(Row->NoOfCmpNames()));
    if (Row->IsJumperLink()) {
        const String Pins = PinNameValue(*Row);
        if (Pins.contains(u'#')) {
            const Integer H = JumperDivisor(Pins);
            const double Q = H >= 2 ? Row->Quantity() / H : Row->Quantity();
            // In the default rounding mode nearbyint takes halves to the even neighbour: 10 with
            // "#4" is 2.5 and shows "2", while 14 is 3.5 and shows "4".
            return DashForZero(IntToStr(Int64(std::nearbyint(Q))));
        }
    }
    return String();
}

// Cables and lines keep their length in the quantity, so it is printed without any package or
// jumper conversion. Other row kinds have no length and give an empty text.
String TDataLink::PartGetItemLength(const String&, Integer AIndex, Byte, TDfOptions*, TDataField*)
{
    TCompData* Row = CompRow(AIndex);
    if (!Row || !(Row->IsCable() || Row->IsLine()))
        return String();
    return DashForZero(TwoOrNone(Row->Quantity()));
}

// Bit 1 shows the used wires, bit 2 the free ones and neither shows all. A cable with 7 wires of
// which 4 are used gives 4, 3 and 7. Bit 1 is tested first and wins over bit 2. No used wires
// shows as empty, whereas no free wires on a known cable shows as "0".
String TDataLink::PartGetCableWires(const String&, Integer AIndex, Byte AOptions, TDfOptions*,
                                    TDataField*)
{
    TCompData* Row = CompRow(AIndex);
    if (!Row)
        return String();
    if (AOptions & 1)
        return Row->UsedWires() > 0 ? IntToStr(Row->UsedWires()) : String();
    if (AOptions & 2)
        return Row->WireCount() > 0 ? IntToStr(Row->WireCount() - Row->UsedWires()) : String();
    return Row->WireCount() > 0 ? IntToStr(Row->WireCount()) : String();
}

String TDataLink::PartGetPageQuantity(const String&, Integer, Byte, TDfOptions*, TDataField*)
{
    TComponentSort* S = CompSort();
    return S ? IntToStr(S->PageQuantity()) : String();
}

String TDataLink::PartGetPageQuantityList(const String&, Integer, Byte AOptions,
                                          TDfOptions* AOptionsEx, TDataField*)
{
    TComponentSort* S = CompSort();
    if (!S || !S->PageQuantityList())
        return String();
    TDfAspectSet Set = OptionAspects(AOptionsEx, AOptions, 2, 4);
    const TNameStringList* L = S->PageQuantityList();
    QStringList Parts;
    for (int I = 0; I < L->Count(); ++I) {
        const auto* Ref = dynamic_cast<const TObjectRefID*>(L->Objects(I));
        // Entries without a reference ID object, or in a drawing without reference IDs, are listed
        // by their plain text, so no entry is lost from the joined result.
        if (!Ref || !FDrawing->ReferenceIDs()) {
            Parts.append(L->Strings(I));
            continue;
        }
        TRefIDStringBuilder B = Ref->GetStringBuilder(FDrawing->ReferenceIDs()->Syntax());
        B.SetOrderString(FDrawing->ReferenceIDs()->DisplayFormat1());
        B.SetComponentName(L->Strings(I));
        B.SetOmitName(false);
        // An empty aspect set means no choice was made, so the builder's own selection is kept
        // rather than replaced by none.
        if (!Set.Empty())
            B.SetIncludedAspects(Set);
        Parts.append(B.ToString());
    }
    return Parts.join(u',');
}

// ---- prices

String TDataLink::GetPrice(int AWhich, Integer AIndex, Byte AOptions, double& APrice,
                           double AFactor, TDataField* AField)
{
    APrice = 0;
    TCompData* Row = CompRow(AIndex);
    if (!Row) {
        SetCompDataLink(AField, nullptr, String());
        return String();
    }
    // The data numbers 71 and 72 stand for the first and second price in the list's own data, used
    // when the article is not in the database.
    String Text = GetDBDataFromCompList(AssignedField(AWhich == 1 ? dfPrice1 : dfPrice2), AIndex,
                                        AWhich + 70, AField);
    String Rest;
    SplitLeadingNumber(Text, APrice, Rest);
    if (AOptions & 1) {
        // The row's own article, not whichever record the database looked up last.
        String D = DatabaseValue(Row->CmpArticle(),
                                 AssignedField(AWhich == 1 ? dfDiscount1 : dfDiscount2));
        D.replace(u',', u'.');
        bool Ok = false;
        const double V = Trim(D).toDouble(&Ok);
        if (Ok && V != 0)
            AFactor *= V;
    }
    if (AFactor != 1) {
        ScaleNumberText(Text, AFactor);
        APrice *= AFactor;
    }
    return Text;
}

// Needs a valid row to have been found first, because CompSort() is used here without a null test.
void TDataLink::AddTotal(int AWhich, double AAmount, Integer AIndex)
{
    if (AWhich == 1)
        CompSort()->AddTotalPrice1(AAmount, AIndex);
    else
        CompSort()->AddTotalPrice2(AAmount, AIndex);
}

// A part list shows the price of one piece and leaves the totals alone; TotalPartPrice adds to
// them there. Other lists show price times quantity and add that amount here, so evaluating the
// field has a side effect: at a price of 4.5 and quantity 3, 13.5 goes into the total.
String TDataLink::UnitOrListPrice(int AWhich, Integer AIndex, Byte AOptions, TDataField* AField)
{
    TCompData* Row = CompRow(AIndex);
    if (!Row)
        return String();
    double Price = 0;
    if (CompSort()->PartList())
        return GetPrice(AWhich, AIndex, AOptions, Price, 1, AField);
    const String S = GetPrice(AWhich, AIndex, AOptions, Price, Row->Quantity(), AField);
    AddTotal(AWhich, Price, AIndex);
    return S;
}

// Multiplies the number at the front of the price text, with any discount already applied, by the
// quantity and keeps whatever follows it, such as a currency. A row without a price returns before
// AddTotal and so leaves the total untouched.
String TDataLink::TotalPartPrice(int AWhich, Integer AIndex, Byte AOptions, TDataField* AField)
{
    TCompData* Row = CompRow(AIndex);
    if (!Row)
        return String();
    double Price = 0;
    const String Text = GetPrice(AWhich, AIndex, AOptions, Price, 1, AField);
    if (IsBlank(Text))
        return String();
    double Lead = 0;
    String Rest;
    SplitLeadingNumber(Text, Lead, Rest);
    const double Amount = Lead * Row->Quantity();
    // The total receives the unrounded amount; only the returned text is rounded to two decimals.
    AddTotal(AWhich, Amount, AIndex);
    return QString::number(Amount, 'f', 2) + Rest;
}

String TDataLink::PartGetPrice1(const String&, Integer AIndex, Byte AOptions, TDfOptions*,
                                TDataField* AField)
{
    return UnitOrListPrice(1, AIndex, AOptions, AField);
}

String TDataLink::PartGetPrice2(const String&, Integer AIndex, Byte AOptions, TDfOptions*,
                                TDataField* AField)
{
    return UnitOrListPrice(2, AIndex, AOptions, AField);
}

String TDataLink::PartGetPartPrice1Tot(const String&, Integer AIndex, Byte AOptions, TDfOptions*,
                                       TDataField* AField)
{
    return TotalPartPrice(1, AIndex, AOptions, AField);
}

String TDataLink::PartGetPartPrice2Tot(const String&, Integer AIndex, Byte AOptions, TDfOptions*,
                                       TDataField* AField)
{
    return TotalPartPrice(2, AIndex, AOptions, AField);
}

// Stays empty while PriceReady() is false and when the sum is zero. The sum comes from the price
// getters through AddTotal, so this only reads what they have gathered.
String TDataLink::ListTotal(int AWhich) const
{
    TComponentSort* S = CompSort();
    const double Total = S ? (AWhich == 1 ? S->TotalPrice1() : S->TotalPrice2()) : 0;
    return S && S->PriceReady() && Total > 0 ? QString::number(Total, 'f', 2) : String();
}

String TDataLink::PartGetPrice1Total(const String&, Integer, Byte, TDfOptions*, TDataField*)
{
    return ListTotal(1);
}

String TDataLink::PartGetPrice2Total(const String&, Integer, Byte, TDfOptions*, TDataField*)
{
    return ListTotal(2);
}

// ---- places

String TDataLink::PartGetCompCurrentPath(const String&, Integer AIndex, Byte AOptions,
                                         TDfOptions* AOptionsEx, TDataField* AField)
{
    TCompData* Row = CompRow(AIndex);
    auto* Sym = Row ? dynamic_cast<TGdrSymbol*>(Row->AObject()) : nullptr;
    if (!Sym)
        return String();
    String S;
    if (!(AOptions & 1)) {
        S = GetRefString(dynamic_cast<TDocPage*>(Row->Page()), Sym->Position(), AOptions,
                         AOptionsEx);
    } else {
        // One scan of the project per list run, shared by every row and field that asks.
        const String Name =
            Row->GetStringCmpFullNameInclSubName(FDrawing->ReferenceIDs()->Syntax());
        // The separator keeps name and options apart. Without it, name "K1" with options 11 and
        // name "K11" with options 1 would both make the key "K111".
        const String Key = Name + u'\x1f' + IntToStr(AOptions);
        auto It = FRunPaths.find(Key);
        if (It == FRunPaths.end()) {
            QStringList PageTexts;
            for (TMainObject* O : Row->PageList()) {
                auto* Page = dynamic_cast<TDocPage*>(O);
                if (!Page)
                    continue;
                TSymbols* Found = nullptr;
                Page->TextFindSymbols(tt_SymbolName, true, Found, Name);
                String Best;
                bool Any = false;
                if (Found) {
                    for (int I = 0; I < Found->Count(); ++I) {
                        TGdrSymbol* F = Found->Symbol(I);
                        // Support symbols carry the name too but do not count as a place; a page
                        // with nothing else adds no text.
                        if (!F || F->SymbolType1() == st_Support)
                            continue;
                        const String P = GetRefString(Page, F->Position(), AOptions, AOptionsEx);
                        // Keeps the smallest text by string comparison. Any is needed because Best
                        // starts empty and no text compares below an empty one, so the first
                        // position could never replace it.
                        if (!Any || P < Best)
                            Best = P;
                        Any = true;
                    }
                    // Found is not used after this call, and Best already holds its own text.
                    Found->FreeKeepObjects();
                }
                if (Any)
                    PageTexts.append(Best);
            }
            It = FRunPaths.insert(Key, PageTexts.join(QStringLiteral(", ")));
        }
        S = It.value();
    }
    SetCompDataLink(AField, Row, S);
    return S;
}

String TDataLink::PartGetCompMecPos(const String&, Integer AIndex, Byte AOptions, TDfOptions*,
                                    TDataField* AField)
{
    TCompData* Row = CompRow(AIndex);
    if (!Row)
        return String();
    auto* Page = dynamic_cast<TDocPage*>(Row->MecPage());
    auto* Sym = dynamic_cast<TGdrSymbol*>(Row->MecObject());
    // The position counts only if the page is one of the drawing's pages; otherwise the text is
    // empty and the link is left alone.
    if (!Page || !Sym || FDrawing->Pages()->IndexOf(Page) < 0)
        return String();
    String S;
    if (AOptions & 1) {
        S = Page->GetFieldPosString(Sym->Position());
    } else {
        const int Unit = links::MeasureUnitIndex();
        const T3DLongPoint P = Sym->Position();
        const auto Coord = [&](Integer V) {
            return FormatLengthInUnit(V, u'2', Unit) + UnitSuffix(Unit);
        };
        // Coordinates are measured from the page's origin, not from its corner: X 1500 on a page
        // with origin X 500 is formatted as 1000. Each coordinate carries its own unit suffix.
        S = Coord(P.X - Page->Origo().X) + u',' + Coord(P.Y - Page->Origo().Y);
    }
    SetCompDataLink(AField, Row, S);
    return S;
}

String TDataLink::PartGetCompMecPage(const String&, Integer AIndex, Byte AOptions,
                                     TDfOptions* AOptionsEx, TDataField* AField)
{
    TCompData* Row = CompRow(AIndex);
    auto* Page = Row ? dynamic_cast<TDocPage*>(Row->MecPage()) : nullptr;
    if (!Page)
        return String();
    String S = Page->PageNumber();
    TDfAspectSet Set = OptionAspects(AOptionsEx, AOptions, 128, 8);
    // A designation goes in front of the page number with a slash, so D and 5 give "D/5". Without
    // a page number the designation stands alone, and without chosen aspects only the number is
    // shown.
    if (const String D = Set.Empty() ? String() : PageDesignation(Page, Set); !D.isEmpty())
        S = D + (IsBlank(S) ? String() : u'/' + S);
    SetCompDataLink(AField, Row, S);
    return S;
}

String TDataLink::PartGetLineNo(const String&, Integer AIndex, Byte AOptions, TDfOptions*,
                                TDataField*)
{
    return GetLineNo(AIndex, AOptions);
}

// ---- symbol data of list rows

String TDataLink::GetSymbolData(const String& DataName, Integer AIndex, Byte AOptions, TDfOptions*,
                                TDataField*)
{
    const auto LastOf = [&](const TDataFields* AFields) {
        String V;
        if (AFields)
            for (int I = 0; I < AFields->Count(); ++I)
                if (const TDataField* F = AFields->GetItem(I); F && F->TheText() == DataName)
                    V = F->GetDataStr();
        return V;
    };
    switch (FListType) {
    case lt_Part:
    case lt_Comp: {
        TCompData* Row = CompRow(AIndex);
        if (!Row)
            return String();
        String V;
        for (TGdrText* T : Row->DataFields())
            if (auto* F = dynamic_cast<TDataField*>(T); F && F->TheText() == DataName)
                V = F->GetDataStr();
        return V;
    }
    case lt_Term:
    case lt_Cable:
    case lt_PLC: {
        auto* Sort = FDrawing ? dynamic_cast<TConnectionSort*>(FDrawing->ConnSort) : nullptr;
        if (!Sort || AIndex < 0 || AIndex >= Sort->Count())
            return String();
        // With neither bit 1 nor 2 the fields the sorter gives for this index are searched. Bit 1
        // alone restricts the search to the connection's own fields.
        if (!(AOptions & 3))
            return LastOf(Sort->GetDataFields(AIndex));
        TConnData* Row = Sort->Row(AIndex);
        TDataFields* Own = Row ? Row->GetDataFields() : nullptr;
        // Bit 2 falls back to the sorter's fields only when the connection has no field collection
        // at all. A collection that merely lacks the name gives an empty text.
        if (!Own && (AOptions & 2))
            return LastOf(Sort->GetDataFields(AIndex));
        return LastOf(Own);
    }
    default:
        return String();
    }
}
