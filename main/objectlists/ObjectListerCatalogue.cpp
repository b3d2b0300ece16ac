/*
 * Turns the rows of the object lister into column texts and turns edited texts back into changes
 * of the project. A column gets a row, casts it to the row kind it understands and reads the model
 * object behind it; a row of another kind, or one without its object, gives an empty text in
 * nearly all columns. Setters parse the text first, note the old value and then pass a do and an
 * undo step to RunChange, or hand a command object to RunCommand. The table near the end ties
 * column numbers to column classes, and RegisterObjectListerCatalogue has to run to make these
 * classes known to the column factories.
 */
#include "objectlists/ObjectListerCatalogue.h"

#include "objectlists/ChangeConnectionTextCommand.h"
#include "objectlists/ChangeSymbolTextCommand.h"
#include "objectlists/ObjectListerProvider.h"
#include "objectlists/ObjectListerRows.h"

#include "designations/RefIDStrings.h"
#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/RefFrame.h"
#include "docwindow/DocWindow.h"
#include "editing/ChangeTextCommand.h"
#include "foundation/FileNames.h"
#include "foundation/Language.h"
#include "foundation/ProgramIdentity.h"
#include "foundation/ProgramState.h"
#include "foundation/Quantities.h"
#include "foundation/SymbolTypeNames.h"
#include "foundation/TextUtils.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/Accessory.h"
#include "symbols/ComponentIdentity.h"
#include "symbols/ComponentRegistry.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/IOStatus.h"
#include "symbols/NameText.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"

#include <cmath>
#include <limits>

namespace {

using namespace objlister;

// The helpers here work by dynamic_cast, so a row of another kind yields null instead of an error.
// Callers therefore test the result before use, which lets a column be asked about a row it has no
// value for.
const TObjectListerStatusObjectRow* StatusRowOf(const TObjectListerRow& ARow)
{
    return dynamic_cast<const TObjectListerStatusObjectRow*>(&ARow);
}

// Null both for a row that is no page row and for a page row without a page; the page columns
// treat the two alike.
TDocPage* PageRowPage(const TObjectListerRow& ARow)
{
    const auto* R = dynamic_cast<const TObjectListerPageRow*>(&ARow);
    return R ? R->Page() : nullptr;
}

TConnection* ConnectionOf(const TObjectListerRow& ARow)
{
    const auto* R = dynamic_cast<const TObjectListerConnectionRow*>(&ARow);
    return R ? R->Connection() : nullptr;
}

// Reads the symbol the connection row itself carries, not one looked up through the connection.
TGdrSymbol* ConnectionSymbolOf(const TObjectListerRow& ARow)
{
    const auto* R = dynamic_cast<const TObjectListerConnectionRow*>(&ARow);
    return R ? R->Symbol() : nullptr;
}

// A row may have no document, so the result can be null and callers need a fallback, such as the
// default syntax in the component column.
TDrawing* DrawingOf(const TObjectListerRow& ARow)
{
    return ARow.Document() ? ARow.Document()->Drawing() : nullptr;
}

String FullNameSubName(const TGdrSymbol* S)
{
    // GetFullNameSubName fills the string passed to it, so Name stays empty when there is no
    // symbol or the symbol has no texts.
    String Name;
    if (S && S->SymbolTexts())
        S->SymbolTexts()->GetFullNameSubName(Name, false);
    return Name;
}

// A number in 0..2147483647 by the program's format.
bool InQuantityRange(const String& AText)
{
    // Both ends count as valid: 0 and 2147483647 pass, -1 and 2147483648 do not. Text that does
    // not parse fails at the first test, so V is not compared then.
    double V = 0;
    return TryStrToFloat(AText, V, DefaultFormatSettings()) && V >= 0 &&
           V <= double(std::numeric_limits<std::int32_t>::max());
}

} // namespace

// Returns whether the text could be read. On false AValue is left as it was, so callers must check
// the result before they use it.
bool TOLBooleanColumn::ReadBoolean(const String& AText, bool& AValue)
{
    const String T = AText.trimmed();
    int I = 0;
    // Numbers are tried before words, and any number but zero means true: "2" and "-1" give true,
    // "0" gives false.
    if (TryStrToInt(T, I)) {
        AValue = I != 0;
        return true;
    }
    // The words are the fixed English ones in any letter case, with outer blanks already trimmed,
    // so " TRUE " reads as true.
    if (T.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        AValue = true;
    else if (T.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        AValue = false;
    else
        return false;
    return true;
}

// ---- status-object columns

TObjectListerViewSet TOLColumnStatusObjectVisible::ClassViews()
{
    // Starts from the views shared by the symbol columns and adds the two other views whose rows
    // carry an object with a visible flag.
    const TObjectListerViewSet V = SymbolViews();
    return V + TObjectListerViewSet{lc_RefFrames, lc_Lines};
}

String TOLColumnStatusObjectVisible::GetValueAsString(const TObjectListerRow& ARow,
                                                      TColumnValueKind) const
{
    const auto* R = StatusRowOf(ARow);
    // No object gives an empty cell, which differs from the text for a hidden object.
    return R && R->StatusObject() ? TOLBooleanColumn::YesNo(R->StatusObject()->Visible())
                                  : String();
}

void TOLColumnStatusObjectVisible::SetValueAsString(TObjectListerRow& ARow, const String& AValue)
{
    const auto* R = StatusRowOf(ARow);
    TStatusObject* O = R ? R->StatusObject() : nullptr;
    bool New = false;
    // Text that is no boolean ends here, before anything is run, so a mistyped value leaves the
    // object and the command history alone.
    if (!O || !TOLBooleanColumn::ReadBoolean(AValue, New))
        return;
    const bool Old = O->Visible();
    // The first step applies the new value and the second restores the old one, which is why Old
    // is read before the call. Both hold the plain object pointer, so the object has to outlive
    // the recorded change.
    RunChange([O, New] { O->SetVisible(New); }, [O, Old] { O->SetVisible(Old); });
}

TObjectListerViewSet TOLColumnStatusObjectPageName::ClassViews()
{
    const TObjectListerViewSet V = SymbolViews();
    return V + TObjectListerViewSet{lc_PLCIO, lc_PLCIOref, lc_RefFrames, lc_Lines};
}

String TOLColumnStatusObjectPageName::GetValueAsString(const TObjectListerRow& ARow,
                                                       TColumnValueKind) const
{
    const auto* R = StatusRowOf(ARow);
    // The page comes from the row and not from the object, so the column works for each kind of
    // status row that knows its page.
    const TDocPage* P = R ? R->Page() : nullptr;
    return P ? P->PageNumber() : String();
}

String TOLColumnStatusObjectPageType::GetValueAsString(const TObjectListerRow& ARow,
                                                       TColumnValueKind) const
{
    const auto* R = StatusRowOf(ARow);
    const TDocPage* P = R ? R->Page() : nullptr;
    // Uses the same code as the page type column of the page view, so an object and its page show
    // the same text.
    return P ? PageTypeFunctionCode(P->MasterPage(), P->PageType(), P->PageFunction()) : String();
}

TObjectListerViewSet TOLColumnStatusObjectChapter::ClassViews()
{
    // Builds on the views of the page name column and adds the text view; a view added there
    // appears here as well.
    const TObjectListerViewSet V = TOLColumnStatusObjectPageName::ClassViews();
    return V + TObjectListerViewSet{lc_Texts};
}

String TOLColumnStatusObjectChapter::GetValueAsString(const TObjectListerRow& ARow,
                                                      TColumnValueKind) const
{
    const auto* R = StatusRowOf(ARow);
    TDocPage* P = R ? R->Page() : nullptr;
    const TDrawing* D = DrawingOf(ARow);
    const TDocPages* Pages = D ? D->Pages() : nullptr;
    // Walks back from the object's page to the nearest divider page, the page itself included.
    // With dividers at index 0 and 5, a page at index 7 gives the number of page 5, and page 5
    // gives its own. The start value -1 skips the loop when the page or the page list is missing,
    // or when the page is not in the list.
    for (int I = P && Pages ? Pages->IndexOf(P) : -1; I >= 0; --I)
        if (Pages->Page(I)->PageFunction() == pf_Divider)
            return Pages->Page(I)->PageNumber();
    // Reached when no divider stands at or before the page, so pages ahead of the first divider
    // have no chapter.
    return String();
}

TObjectListerViewSet TOLColumnStatusPointPosition::ClassViews()
{
    const TObjectListerViewSet V = SymbolViews();
    return V + TObjectListerViewSet{lc_PLCIO, lc_PLCIOref, lc_Texts};
}

String TOLColumnStatusPointPosition::GetValueAsString(const TObjectListerRow& ARow,
                                                      TColumnValueKind) const
{
    const auto* R = dynamic_cast<const TObjectListerStatusPointRow*>(&ARow);
    const TStatusPoint* Point = R ? R->StatusPoint() : nullptr;
    // Point can be non-null only when R is, so R needs no second test for its page.
    return Point ? GetPositionText(Point->Position(), R->Page()) : String();
}

// ---- symbol columns

String TOLColumnSymbolName::GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind) const
{
    const TGdrSymbol* S = SymbolOfRow(ARow);
    // Shows the name with sub-name as the symbol's own texts give it; the connection view uses
    // FullNameSubName for the full name instead.
    return S && S->SymbolTexts() ? S->SymbolTexts()->StringNameSubName() : String();
}

String TOLColumnSymbolRefIDAspect::GetValueAsString(const TObjectListerRow& ARow,
                                                    TColumnValueKind) const
{
    const TGdrSymbol* S = SymbolOfRow(ARow);
    // A symbol without texts, or texts without a reference ID, lead to an empty cell. FAspect then
    // picks which part of the ID is shown.
    const TObjectRefID* Id = S && S->SymbolTexts() ? S->SymbolTexts()->NameRefID() : nullptr;
    return Id ? Id->GetStringID(FAspect) : String();
}

TObjectListerViewSet TOLColumnSymbolQuantity::ClassViews()
{
    // The symbol text columns reuse this set, so a change here also moves them to other views.
    return {lc_Symbols, lc_WireNumbers, lc_Cables, lc_Terminals};
}

void TOLColumnSymbolQuantity::Validate(const TObjectListerRow&, const String& AValue,
                                       bool& AValid) const
{
    // Replaces the verdict passed in, so an earlier value of AValid has no influence. The setter
    // checks just that the text is a number and leaves the range to this test.
    AValid = InQuantityRange(AValue);
}

String TOLColumnSymbolQuantity::GetValueAsString(const TObjectListerRow& ARow,
                                                 TColumnValueKind) const
{
    const TGdrSymbol* S = SymbolOfRow(ARow);
    return S ? FloatToStr(S->Quantity()) : String();
}

void TOLColumnSymbolQuantity::SetValueAsString(TObjectListerRow& ARow, const String& AValue)
{
    TGdrSymbol* S = SymbolOfRow(ARow);
    double New = 0;
    if (!S || !TryStrToFloat(AValue, New, DefaultFormatSettings()))
        return;
    const double Old = S->Quantity();
    // Changed follows the new quantity in both directions, so an undo reports the symbol as
    // modified just as the edit does.
    RunChange([S, New] { S->SetQuantity(New), S->Changed(); },
              [S, Old] { S->SetQuantity(Old), S->Changed(); });
}

void TOLColumnSymbolPosZ::Validate(const TObjectListerRow&, const String& AValue,
                                   bool& AValid) const
{
    // The bounds apply to the typed millimetres; the setter checks the scaled value again, because
    // it is a thousand times larger.
    AValid = InQuantityRange(AValue);
}

String TOLColumnSymbolPosZ::GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind) const
{
    const TGdrSymbol* S = SymbolOfRow(ARow);
    // Positions are stored as whole thousandths of a millimetre: a stored 12500 shows as 12.5. The
    // divisor is a double, so the fraction is kept.
    return S ? FloatToStr(S->Position().Z / 1000.0) : String();
}

void TOLColumnSymbolPosZ::SetValueAsString(TObjectListerRow& ARow, const String& AValue)
{
    TGdrSymbol* S = SymbolOfRow(ARow);
    double Mm = 0;
    if (!S || !TryStrToFloat(AValue, Mm, DefaultFormatSettings()))
        return;
    // Rounds to the nearest stored unit where a plain cast would cut off: 12.3456 mm gives 12345.6
    // and is stored as 12346.
    const double Thousandths = std::round(Mm * 1000);
    // The range must be tested on the double, since casting a value that does not fit into an
    // integer is undefined. The largest height is 2147483.647 mm; 3000000 mm would need 3000000000
    // units and raises the error before anything is changed.
    if (Thousandths < double(std::numeric_limits<std::int32_t>::min()) ||
        Thousandths > double(std::numeric_limits<std::int32_t>::max()))
        throw ERangeError(QStringLiteral("Range check error: Z %1").arg(AValue));
    const Integer New = Integer(Thousandths);
    const Integer Old = S->Position().Z;
    // Reads the position anew on each run and replaces Z alone, so undoing a height change does
    // not put back an X or Y that has moved since.
    const auto SetZ = [S](Integer Z) {
        T3DLongPoint P = S->Position();
        P.Z = Z;
        S->SetPosition(P);
        S->Changed();
    };
    RunChange([SetZ, New] { SetZ(New); }, [SetZ, Old] { SetZ(Old); });
}

// Shared by the symbol and the connection columns. The cell shows the bare layer number, and the
// hint adds the layer's name.
String GetSymbolLayerText(const TGdrSymbol* ASymbol, const TDrawing* ADrawing,
                          TColumnValueKind AKind)
{
    if (!ASymbol)
        return String();
    const int Layer = ASymbol->Lay();
    if (AKind != ckHint)
        return QString::number(Layer);
    // Every entry of the list, the last one too.
    const TStringList* Names = ADrawing ? ADrawing->LayNames() : nullptr;
    // A layer past the end of the name list, or a missing list, gives an empty name: layer 12
    // without a name has the hint "12: ".
    const String Name = Names && Layer < Names->Count() ? Names->Strings(Layer) : String();
    return QStringLiteral("%1: %2").arg(Layer).arg(Name);
}

String TOLColumnSymbolLayer::GetValueAsString(const TObjectListerRow& ARow,
                                              TColumnValueKind AKind) const
{
    return GetSymbolLayerText(SymbolOfRow(ARow), DrawingOf(ARow), AKind);
}

// One class serves both flags; AMechanical decides which of the two it reads and writes for its
// whole life.
TOLColumnSymbolElectrical::TOLColumnSymbolElectrical(TCommandManager* AManager, bool AMechanical)
    : TOLSymbolColumn(AManager), FMechanical(AMechanical)
{}

TOLColumnSymbolMechanical::TOLColumnSymbolMechanical(TCommandManager* AManager)
    : TOLColumnSymbolElectrical(AManager, true)
{}

String TOLColumnSymbolElectrical::GetValueAsString(const TObjectListerRow& ARow,
                                                   TColumnValueKind) const
{
    const TGdrSymbol* S = SymbolOfRow(ARow);
    if (!S)
        return String();
    // The symbol stores the flags negated, as "not electric" and "not mechanic", so the value is
    // inverted for display: a symbol with NotElectric unset shows yes.
    return TOLBooleanColumn::YesNo(!(FMechanical ? S->NotMechanic() : S->NotElectric()));
}

void TOLColumnSymbolElectrical::SetValueAsString(TObjectListerRow& ARow, const String& AValue)
{
    TGdrSymbol* S = SymbolOfRow(ARow);
    bool Yes = false;
    if (!S || !TOLBooleanColumn::ReadBoolean(AValue, Yes))
        return;
    // Copied into a local so that the stored steps hold the value and not the column, which they
    // would otherwise need when an undo runs later.
    const bool Mech = FMechanical;
    const auto Set = [S, Mech](bool ANot) {
        Mech ? S->SetNotMechanic(ANot) : S->SetNotElectric(ANot);
        S->Changed();
    };
    const bool Old = Mech ? S->NotMechanic() : S->NotElectric();
    // Set takes the negated flag. The typed value is therefore inverted, while Old was read in
    // stored form and goes back as it is.
    RunChange([Set, Yes] { Set(!Yes); }, [Set, Old] { Set(Old); });
}

TObjectListerViewSet TOLColumnSymbolType::ClassViews()
{
    return {lc_Symbols, lc_Terminals};
}

String TOLColumnSymbolType::GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind) const
{
    const TGdrSymbol* S = SymbolOfRow(ARow);
    if (!S)
        return String();
    String Name = GetSymbolTypeName(S->SymbolType1());
    // The second type is appended after a comma without a blank, and left out when the symbol has
    // just one.
    if (S->SymbolType2() != st_None)
        Name += u',' + GetSymbolTypeName(S->SymbolType2());
    return Name;
}

TOLColumnSymbolText::TOLColumnSymbolText(TCommandManager* AManager, TMainTextType ATextType)
    : TOLSymbolColumn(AManager), FTextType(ATextType)
{
    // The column covers the main text types from name to function; the check names both ends of
    // that range.
    CheckTextType(ATextType, tt_SymbolName, tt_SymbolFunction);
}

TObjectListerViewSet TOLColumnSymbolText::ClassViews()
{
    return TOLColumnSymbolQuantity::ClassViews();
}

String TOLColumnSymbolText::GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind) const
{
    const TGdrSymbol* S = SymbolOfRow(ARow);
    return S && S->SymbolTexts() ? S->SymbolTexts()->GetSymbStringText(FTextType) : String();
}

void TOLColumnSymbolText::SetValueAsString(TObjectListerRow& ARow, const String& AValue)
{
    // The command object takes the symbol, the text and the text type, so this setter needs no old
    // value of its own.
    if (TGdrSymbol* S = SymbolOfRow(ARow))
        RunCommand(new TChangeSymbolTextCommand(S, AValue, FTextType));
}

TObjectListerViewSet TOLColumnSymbolConnections::ClassViews()
{
    return {lc_Symbols, lc_Cables};
}

String TOLColumnSymbolConnections::GetValueAsString(const TObjectListerRow& ARow,
                                                    TColumnValueKind) const
{
    const TGdrSymbol* S = SymbolOfRow(ARow);
    return S ? S->GetConnectionNames(std::numeric_limits<std::int32_t>::max(), true) : String();
}

TObjectListerViewSet TOLColumnSymbolSignalRef::ClassViews()
{
    return {lc_Symbols, lc_Signals, lc_Cables, lc_Terminals};
}

String TOLColumnSymbolSignalRef::GetValueAsString(const TObjectListerRow& ARow,
                                                  TColumnValueKind) const
{
    const TGdrSymbol* S = SymbolOfRow(ARow);
    TReference* Ref = S ? S->Reference() : nullptr;
    // A reference may point at something other than a reference text; the cast then gives null and
    // the cell shows "-", the same as for no reference at all.
    TRefText* Text = Ref ? dynamic_cast<TRefText*>(Ref->RefObject()) : nullptr;
    if (!Text)
        return QStringLiteral("-");
    const String Shown = Text->TheText().isEmpty() ? String() : Text->GetPASDisplayText();
    // The prefix tells the two modes apart: "+ " when ShowAllRef is off, "* " when it is on. The
    // length limit below applies to the second alone.
    if (!Ref->ShowAllRef())
        return QStringLiteral("+ ") + Shown;
    String All = QStringLiteral("* ") + Shown;
    // The limit counts the two characters of the prefix. A text of 40 characters makes 42 here and
    // is cut to the prefix, its first 28 characters and the dots, 33 in total; a result of exactly
    // 30 stays whole.
    if (All.size() > 30)
        All = All.left(30) + QStringLiteral("...");
    return All;
}

String TOLColumnSymbolMainGroupIndex::GetValueAsString(const TObjectListerRow& ARow,
                                                       TColumnValueKind) const
{
    const TGdrSymbol* S = SymbolOfRow(ARow);
    if (!S)
        return String();
    // Terminals show main and sub index, such as "3,2"; other symbols show the main index alone.
    // The setter accepts both forms.
    if (S->SymbolType1() == st_Terminal)
        return QStringLiteral("%1,%2").arg(S->MainGroupIndex()).arg(S->SubGroupIndex());
    return QString::number(S->MainGroupIndex());
}

void TOLColumnSymbolMainGroupIndex::SetValueAsString(TObjectListerRow& ARow, const String& AValue)
{
    TGdrSymbol* S = SymbolOfRow(ARow);
    if (!S)
        return;
    const Integer OldMain = S->MainGroupIndex();
    const Integer OldSub = S->SubGroupIndex();
    // Both parts start from the present values, so a part that is missing or is no number stays
    // unchanged.
    Integer Main = OldMain;
    Integer Sub = OldSub;
    // With old values 3 and 2, "5" gives 5 and 2, "5,7" gives 5 and 7, and ",7" gives 3 and 7,
    // because the empty part before the comma does not parse.
    const int Comma = AValue.indexOf(u',');
    int I = 0;
    if (TryStrToInt(Comma < 0 ? AValue : AValue.left(Comma), I))
        Main = I;
    if (Comma >= 0 && TryStrToInt(AValue.mid(Comma + 1), I))
        Sub = I;
    // Writes both indexes together, so one undo step restores the pair even when the edit changed
    // just one of them.
    const auto Set = [S](Integer AMain, Integer ASub) {
        S->SetMainGroupIndex(AMain);
        S->SetSubGroupIndex(ASub);
        S->Changed();
    };
    RunChange([Set, Main, Sub] { Set(Main, Sub); },
              [Set, OldMain, OldSub] { Set(OldMain, OldSub); });
}

String TOLColumnSymbolComponent::GetValueAsString(const TObjectListerRow& ARow,
                                                  TColumnValueKind) const
{
    const TGdrSymbol* S = SymbolOfRow(ARow);
    const TElComponent* C = S ? S->Component() : nullptr;
    if (!C)
        return String();
    const TDrawing* D = DrawingOf(ARow);
    // The project's own syntax is used when the row leads to a project with reference IDs;
    // otherwise the default syntax stands in, so the name can still be formed.
    const TRefIDSyntax Syntax =
        D && D->ReferenceIDs() ? D->ReferenceIDs()->Syntax() : DefaultRefIDSyntax();
    const TElComponentNameEntity* Entity = C->NameEntity();
    const String Name = Entity ? Entity->GetFullName(NameListFormat(), Syntax) : String();
    const Integer Group = C->Characteristics() ? C->Characteristics()->GetMainGroupIndex() : 0;
    // A component named K1 in main group 2 reads "K1 (2)". Missing characteristics count as group
    // 0, and a missing name entity leaves the part before the bracket empty.
    return QStringLiteral("%1 (%2)").arg(Name).arg(Group);
}

String TOLColumnSymbolComponentID::GetValueAsString(const TObjectListerRow& ARow,
                                                    TColumnValueKind) const
{
    const TGdrSymbol* S = SymbolOfRow(ARow);
    return S && S->Component() ? QString::number(S->Component()->GlobalComponentID()) : String();
}

String TOLColumnSymbolLibName::GetValueAsString(const TObjectListerRow& ARow,
                                                TColumnValueKind) const
{
    const TGdrSymbol* S = SymbolOfRow(ARow);
    return S && S->LibType() ? GetFileNamePart(0, S->LibType()->LibName()) : String();
}

String TOLColumnSymbolLibNamePath::GetValueAsString(const TObjectListerRow& ARow,
                                                    TColumnValueKind) const
{
    const TGdrSymbol* S = SymbolOfRow(ARow);
    return S && S->LibType() ? GetFileNamePart(4, S->LibType()->LibName()) : String();
}

// A symbol can be edited when all its pins have the same name, since one typed text replaces them
// all. Neighbours are compared, which is enough for equality of the whole list: names 1, 1, 2 fail
// at the last pair. With no pin or one pin the loop does not run and the answer is yes.
bool TOLColumnTerminalPinName::CanEditRow(const TObjectListerRow& ARow) const
{
    const TGdrSymbol* S = SymbolOfRow(ARow);
    const TConnections* Conns = S ? S->Connections() : nullptr;
    if (!Conns)
        return false;
    for (int I = 1; I < Conns->Count(); ++I)
        if (Conns->GetItem(I)->PinName() != Conns->GetItem(I - 1)->PinName())
            return false;
    return true;
}

void TOLColumnTerminalPinName::Validate(const TObjectListerRow& ARow, const String& AValue,
                                        bool& AValid) const
{
    // The inherited check runs first because it sets AValid; the row test after it can then only
    // turn a yes into a no.
    TOLSymbolColumn::Validate(ARow, AValue, AValid);
    AValid = AValid && CanEditRow(ARow);
}

String TOLColumnTerminalPinName::GetValueAsString(const TObjectListerRow& ARow,
                                                  TColumnValueKind) const
{
    const TGdrSymbol* S = SymbolOfRow(ARow);
    return S ? S->GetConnectionNames(std::numeric_limits<std::int32_t>::max(), true) : String();
}

void TOLColumnTerminalPinName::SetValueAsString(TObjectListerRow& ARow, const String& AValue)
{
    // Also guarantees that the symbol and its connection list exist, so the next line uses them
    // untested. It is asked once before the loop, because the names differ from each other while
    // the loop is renaming them.
    if (!CanEditRow(ARow))
        return;
    const TConnections* Conns = SymbolOfRow(ARow)->Connections();
    // Runs a separate command for each connection and passes over those without pin texts, which
    // have no text object to change.
    for (int I = 0; I < Conns->Count(); ++I)
        if (TConnection* C = Conns->GetItem(I); C->PinTexts())
            RunCommand(new TChangeConnectionTextCommand(C, AValue, tt_PinName));
}

String TOLColumnSymbolProtected::GetValueAsString(const TObjectListerRow& ARow,
                                                  TColumnValueKind) const
{
    const TGdrSymbol* S = SymbolOfRow(ARow);
    return S ? TOLBooleanColumn::YesNo(S->Protect()) : String();
}

// The result is markup, and the added tags are 32 characters long. OLAccessoriesText counts them
// against its length limit.
String OLGrayText(const String& AText)
{
    return QStringLiteral("<FONT color=\"clGrayText\">") + AText + QStringLiteral("</FONT>");
}

// Has two forms: the cell lists article numbers on one line with a dot between them, and the hint
// gives each accessory its own line with article, type and quantity. A null list gives an empty
// text.
String OLAccessoriesText(const TAccessoryList* AList, TColumnValueKind AKind)
{
    String Text;
    const bool Hint = AKind == ckHint;
    // Three less than 5000 and 1000, the space that the closing dots take.
    const int Limit = Hint ? 4997 : 997;
    for (int I = 0; AList && I < AList->Count(); ++I) {
        const TAccessoryQuantity* A = AList->Items(I);
        const String Quantity = OLGrayText(u'(' + FloatToStr(A->Quantity()) + u')');
        if (Hint) {
            if (I > 0)
                Text += u'\n';
            Text += A->Article() + u' ' + A->TypeText() + u' ' + Quantity;
        } else {
            if (I > 0)
                Text += OLGrayText(QStringLiteral(" \u00B7 "));
            Text += A->Article();
            // In the cell a quantity of one is left out; the hint shows it as well. A quantity of
            // 2 adds 35 characters, "(2)" and its tags.
            if (A->Quantity() != 1)
                Text += Quantity;
        }
        // Tested after a whole entry has been added, so the text may run past the limit but is not
        // cut inside a tag. A cell text of 990 characters that grows to 1050 is kept, gets the
        // dots and ends the list.
        if (Text.size() > Limit) {
            Text += QStringLiteral("...");
            break;
        }
    }
    return Text;
}

String TOLColumnSymbolMecAccessories::GetValueAsString(const TObjectListerRow& ARow,
                                                       TColumnValueKind AKind) const
{
    const TGdrSymbol* S = SymbolOfRow(ARow);
    // Accessories belong to the component, so symbols that share a component show the same list.
    return S && S->Component() ? OLAccessoriesText(S->Component()->Accessories(), AKind) : String();
}

// ---- page columns

String TOLColumnPageName::GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind) const
{
    const TDocPage* P = PageRowPage(ARow);
    return P ? P->PageNumber() : String();
}

String TOLColumnPageTitle::GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind) const
{
    const TDocPage* P = PageRowPage(ARow);
    return P ? P->Title() : String();
}

void TOLColumnPageTitle::SetValueAsString(TObjectListerRow& ARow, const String& AValue)
{
    TDocPage* P = PageRowPage(ARow);
    if (!P)
        return;
    const String Old = P->Title();
    // Takes the title as a parameter so that the same function serves the edit and its undo; P is
    // held as a plain pointer.
    const auto Set = [P](const String& V) {
        P->SetTitle(V);
        P->Changed();
    };
    RunChange([Set, AValue] { Set(AValue); }, [Set, Old] { Set(Old); });
}

String TOLColumnPageRemarks::GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind) const
{
    const TDocPage* P = PageRowPage(ARow);
    const TStringList* Lines = P ? P->PageComments() : nullptr;
    String Text;
    // Ends each line with a line break, the last one too. The setter relies on this form when it
    // drops one empty last line.
    for (int I = 0; Lines && I < Lines->Count(); ++I)
        Text += Lines->Strings(I) + u'\n';
    return Text;
}

void TOLColumnPageRemarks::SetValueAsString(TObjectListerRow& ARow, const String& AValue)
{
    TDocPage* P = PageRowPage(ARow);
    if (!P)
        return;
    // SetPageComments takes over the list it is given, so each run, do or undo, builds a new one
    // from the plain strings the step keeps.
    const auto Set = [P](const QStringList& ALines) {
        auto Lines = std::make_unique<TStringList>();
        for (const QString& L : ALines)
            Lines->Add(L);
        (void)P->SetPageComments(std::move(Lines));
        P->Changed();
    };
    QStringList New =
        QString(AValue).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(u'\n');
    // Undoes the closing line break of the getter: "a", "b" and a final break split into "a", "b"
    // and an empty part, which is dropped. An empty text splits into a single empty part, so it
    // ends as no lines and clears the remarks. Of several trailing blank lines just one is
    // removed.
    if (!New.isEmpty() && New.back().isEmpty())
        New.removeLast();
    QStringList Old;
    // Copies the old lines now, because the page's list is replaced as soon as the change runs.
    for (int I = 0; P->PageComments() && I < P->PageComments()->Count(); ++I)
        Old << P->PageComments()->Strings(I);
    RunChange([Set, New] { Set(New); }, [Set, Old] { Set(Old); });
}

String TOLColumnPageType::GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind) const
{
    const TDocPage* P = PageRowPage(ARow);
    return P ? PageTypeFunctionCode(P->MasterPage(), P->PageType(), P->PageFunction()) : String();
}

String TOLColumnPageSize::GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind) const
{
    const TDocPage* P = PageRowPage(ARow);
    return P ? CutAtChar(P->SizeName(), true, u'|') : String();
}

String TOLColumnPageRefID::GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind) const
{
    const TDocPage* P = PageRowPage(ARow);
    TObjectRefID* Id = P ? P->ReferenceID() : nullptr;
    // Formats with the default syntax, unlike the component column, which prefers the syntax of
    // the project.
    return Id ? Id->GetDisplayRefName(false, String(), NameListFormat(), DefaultRefIDSyntax())
              : String();
}

String TOLColumnPagePartText::GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind) const
{
    const TDocPage* P = PageRowPage(ARow);
    return P && P->CompTexts() ? P->GetPageCompText(FType) : String();
}

String TOLColumnPageHeader::GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind) const
{
    const TDocPage* P = PageRowPage(ARow);
    if (!P)
        return String();
    // Gives the library name of one header, or an empty text when the page has no such header or
    // the header has no library type.
    const auto Name = [P](int AIndex) {
        const TGdrSymbol* H = P->GetPageHeaders(AIndex);
        return H && H->LibType() ? GetFileNamePart(0, H->LibType()->LibName()) : String();
    };
    // The second header decides the form: with both present the cell reads "first/second", and
    // with the first missing it starts with the slash. Without a second header there is no slash.
    return P->GetPageHeaders(2) ? Name(1) + u'/' + Name(2) : Name(1);
}

String TOLColumnPageScale::GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind) const
{
    const TDocPage* P = PageRowPage(ARow);
    // A scale that is not positive has no ratio to show.
    return P && P->Scale() > 0 ? FormatScaleRatio(P->Scale()) : String();
}

String TOLColumnPageTime::GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind) const
{
    const TDocPage* P = PageRowPage(ARow);
    TDateTime Time = 0;
    // A page time that does not convert to a date leaves the cell empty, so Time is formatted only
    // after a successful conversion.
    return P && TryFileDateToDateTime(P->PageTime(), Time) ? DateTimeToStr(Time) : String();
}

String TOLColumnPageRevision::GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind) const
{
    const TDocPage* P = PageRowPage(ARow);
    const TDrawing* D = DrawingOf(ARow);
    if (!P || !D)
        return String();
    const Integer Revision = D->RevisionTime();
    // Marks pages whose time is later than that of the revision. With revision 100, page time 150
    // gives "R" while 100 gives nothing, as equal times do not count. A revision time of zero or
    // less marks no page.
    return Revision > 0 && Revision < P->PageTime() ? QStringLiteral("R") : String();
}

String TOLColumnPageExclInIndexList::GetValueAsString(const TObjectListerRow& ARow,
                                                      TColumnValueKind) const
{
    const TDocPage* P = PageRowPage(ARow);
    // Shows the inverse of the stored flag: a page with ExcludeIndexList set reads no, so yes
    // means that the page is part of the index list.
    return P ? TOLBooleanColumn::YesNo(!P->ExcludeIndexList()) : String();
}

// ---- line columns

TOLColumnLineText::TOLColumnLineText(TCommandManager* AManager, TMainTextType ATextType)
    : TOLLineColumn(AManager), FTextType(ATextType)
{
    // The setter's switch names three types and treats the rest as the function text, so the
    // column must hold a type within this range.
    CheckTextType(ATextType, tt_SymbolName, tt_SymbolFunction);
}

String TOLColumnLineText::GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind) const
{
    const TGdrLine* L = LineOfRow(ARow);
    return L && L->LineTexts() ? L->LineTexts()->GetSymbStringText(FTextType) : String();
}

void TOLColumnLineText::SetValueAsString(TObjectListerRow& ARow, const String& AValue)
{
    TGdrLine* L = LineOfRow(ARow);
    if (!L || !L->LineTexts())
        return;
    // Copied so that the stored steps do not need the column any more when they run.
    const TMainTextType Type = FTextType;
    const auto Set = [L, Type](const String& V) {
        // Fetches the texts again on each run instead of keeping the pointer, so a step that runs
        // when the line has no texts skips the write.
        if (TLineTexts* T = L->LineTexts()) {
            switch (Type) {
            case tt_SymbolName:
                T->SetName(V);
                break;
            case tt_SymbolType:
                T->SetSymbType(V);
                break;
            case tt_SymbolArticle:
                T->SetArticle(V);
                break;
            // Stands for tt_SymbolFunction, the one type of the checked range without a case of
            // its own.
            default:
                T->SetSymbFunction(V);
                break;
            }
        }
        L->Changed();
    };
    const String Old = L->LineTexts()->GetSymbStringText(Type);
    RunChange([Set, AValue] { Set(AValue); }, [Set, Old] { Set(Old); });
}

String TOLColumnLineQuantity::GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind) const
{
    const TGdrLine* L = LineOfRow(ARow);
    return L ? FloatToStr(L->Quantity()) : String();
}

void TOLColumnLineQuantity::SetValueAsString(TObjectListerRow& ARow, const String& AValue)
{
    TGdrLine* L = LineOfRow(ARow);
    double New = 0;
    if (!L || !TryStrToFloat(AValue, New, DefaultFormatSettings()))
        return;
    const double Old = L->Quantity();
    // Follows the symbol quantity column: the object is marked changed after the edit and after
    // its undo.
    RunChange([L, New] { L->SetQuantity(New), L->Changed(); },
              [L, Old] { L->SetQuantity(Old), L->Changed(); });
}

// ---- reference frames, texts and pins

String TOLColumnRefFrameRefID::GetValueAsString(const TObjectListerRow& ARow,
                                                TColumnValueKind) const
{
    const auto* R = dynamic_cast<const TObjectListerRefFrameRow*>(&ARow);
    TRefFrame* F = R ? R->RefFrame() : nullptr;
    // A frame without a name object has no reference ID to show, so both are tested.
    return F && F->Name() ? F->Name()->GetStringRefID() : String();
}

String TOLColumnRefFramePosition::GetValueAsString(const TObjectListerRow& ARow,
                                                   TColumnValueKind) const
{
    const auto* R = dynamic_cast<const TObjectListerRefFrameRow*>(&ARow);
    const TRefFrame* F = R ? R->RefFrame() : nullptr;
    const TStatusPoint* First = F ? F->FirstPoint() : nullptr;
    // The position of a frame is that of its first point. R is known to be set when First is,
    // since First was reached through it.
    return First ? GetPositionText(First->Position(), R->Page()) : String();
}

String TOLColumnTextValue::GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind) const
{
    const auto* R = dynamic_cast<const TObjectListerTextRow*>(&ARow);
    const TGdrText* T = R ? R->Text() : nullptr;
    return T ? T->TheText() : String();
}

void TOLColumnTextValue::SetValueAsString(TObjectListerRow& ARow, const String& AValue)
{
    const auto* R = dynamic_cast<const TObjectListerTextRow*>(&ARow);
    // A row of another kind, or one without a text, runs no command.
    if (TGdrText* T = R ? R->Text() : nullptr)
        RunCommand(new TChangeTextCommand(T, AValue));
}

String TOLColumnConnectionName::GetValueAsString(const TObjectListerRow& ARow,
                                                 TColumnValueKind) const
{
    const TConnection* C = ConnectionOf(ARow);
    return C ? C->PinName() : String();
}

String TOLColumnConnectionSymbolName::GetValueAsString(const TObjectListerRow& ARow,
                                                       TColumnValueKind) const
{
    // Uses the full name with sub-name, because pins of many symbols stand in one list and a short
    // name may not tell them apart.
    return FullNameSubName(ConnectionSymbolOf(ARow));
}

String TOLColumnConnectionSymbolMainGroupIndex::GetValueAsString(const TObjectListerRow& ARow,
                                                                 TColumnValueKind) const
{
    const TGdrSymbol* S = ConnectionSymbolOf(ARow);
    // Shows the main index alone, for terminals too; the sub-index appears just in the symbol
    // column.
    return S ? QString::number(S->MainGroupIndex()) : String();
}

String TOLColumnConnectionSymbolLayer::GetValueAsString(const TObjectListerRow& ARow,
                                                        TColumnValueKind AKind) const
{
    return GetSymbolLayerText(ConnectionSymbolOf(ARow), DrawingOf(ARow), AKind);
}

String TOLColumnConnectionSymbolVisible::GetValueAsString(const TObjectListerRow& ARow,
                                                          TColumnValueKind) const
{
    const TGdrSymbol* S = ConnectionSymbolOf(ARow);
    return S ? TOLBooleanColumn::YesNo(S->Visible()) : String();
}

TOLColumnConnectionText::TOLColumnConnectionText(TCommandManager* AManager, TMainTextType ATextType)
    : TOLConnectionColumn(AManager), FTextType(ATextType)
{
    // Covers the pin text types from name to description; the same FTextType is then used for
    // reading and for the command.
    CheckTextType(ATextType, tt_PinName, tt_PinDescription);
}

// Editing needs a text object to write to, so a pin without PinTexts is read-only. The setter
// makes the same test and does not count on this one having been called.
bool TOLColumnConnectionText::CanEditRow(const TObjectListerRow& ARow) const
{
    const TConnection* C = ConnectionOf(ARow);
    return C && C->PinTexts();
}

String TOLColumnConnectionText::GetValueAsString(const TObjectListerRow& ARow,
                                                 TColumnValueKind) const
{
    const TConnection* C = ConnectionOf(ARow);
    return C && C->PinTexts() ? C->PinTexts()->GetPinStringText(FTextType) : String();
}

void TOLColumnConnectionText::SetValueAsString(TObjectListerRow& ARow, const String& AValue)
{
    TConnection* C = ConnectionOf(ARow);
    if (C && C->PinTexts())
        RunCommand(new TChangeConnectionTextCommand(C, AValue, FTextType));
}

String TOLColumnPLCIOStatus::GetValueAsString(const TObjectListerRow& ARow, TColumnValueKind) const
{
    const TConnection* C = ConnectionOf(ARow);
    if (!C)
        return String();
    // Two letters cover every status: "O" for those in the PLC output filter and "I" for all
    // others, so "I" does not by itself prove an input.
    return IOStatusInFilter(iof_PLCOutput, C->IOStatusIndex()) ? QStringLiteral("O")
                                                               : QStringLiteral("I");
}

String TOLColumnPLCIOStatusType::GetValueAsString(const TObjectListerRow& ARow,
                                                  TColumnValueKind) const
{
    const TConnection* C = ConnectionOf(ARow);
    return C ? C->IOStatusType() : String();
}

// ---- registration and headers

namespace {

// One registration: the number by which a column type is known, and the class that makes its
// columns.
struct TCatalogueEntry {
    // The key for the factory registration; ColumnTypeHeader looks up headings by the same kind of
    // number.
    TColumnType Type;
    TObjectListerColumnClass Class;
};

// Passes the class and its spelling together, so the registered class name cannot drift from the
// type. Renaming a class therefore also changes the name that is registered.
#define OL_CLASS(T) ColumnClassOf<T>(#T)

// The table is a local static, built on the first call and kept until the program ends, so it does
// not depend on the start-up order of other globals. Each number occurs once, and a new entry
// needs a number not yet used here. The order of entries sets just the order of registration.
const std::vector<TCatalogueEntry>& Catalogue()
{
    static const std::vector<TCatalogueEntry> Entries = {
        {17, OL_CLASS(TOLColumnStatusObjectVisible)},
        {6, OL_CLASS(TOLColumnStatusObjectPageName)},
        {18, OL_CLASS(TOLColumnStatusObjectPageType)},
        {73, OL_CLASS(TOLColumnStatusObjectChapter)},
        {7, OL_CLASS(TOLColumnStatusPointPosition)},
        {71, OL_CLASS(TOLColumnSymbolName)},
        {69, OL_CLASS(TOLColumnSymbolRefIDFunc)},
        {70, OL_CLASS(TOLColumnSymbolRefIDLoc)},
        {91, OL_CLASS(TOLColumnSymbolRefIDProd)},
        {9, OL_CLASS(TOLColumnSymbolQuantity)},
        {47, OL_CLASS(TOLColumnSymbolPosZ)},
        {8, OL_CLASS(TOLColumnSymbolLayer)},
        {20, OL_CLASS(TOLColumnSymbolElectrical)},
        {21, OL_CLASS(TOLColumnSymbolMechanical)},
        {11, OL_CLASS(TOLColumnSymbolType)},
        {2, OL_CLASS(TOLColumnSymbolTypeText)},
        {3, OL_CLASS(TOLColumnSymbolArticleText)},
        {4, OL_CLASS(TOLColumnSymbolFunctionText)},
        {1, OL_CLASS(TOLColumnSymbolConnections)},
        {72, OL_CLASS(TOLColumnSymbolSignalRef)},
        {16, OL_CLASS(TOLColumnSymbolMainGroupIndex)},
        {86, OL_CLASS(TOLColumnSymbolComponent)},
        {90, OL_CLASS(TOLColumnSymbolComponentID)},
        {5, OL_CLASS(TOLColumnSymbolLibName)},
        {10, OL_CLASS(TOLColumnSymbolLibNamePath)},
        {88, OL_CLASS(TOLColumnTerminalPinName)},
        {89, OL_CLASS(TOLColumnSymbolProtected)},
        {92, OL_CLASS(TOLColumnSymbolMecAccessories)},
        {24, OL_CLASS(TOLColumnPageName)},
        {25, OL_CLASS(TOLColumnPageTitle)},
        {49, OL_CLASS(TOLColumnPageRemarks)},
        {22, OL_CLASS(TOLColumnPageType)},
        {23, OL_CLASS(TOLColumnPageSize)},
        {27, OL_CLASS(TOLColumnPageRefID)},
        {28, OL_CLASS(TOLColumnPagePartName)},
        {29, OL_CLASS(TOLColumnPagePartType)},
        {30, OL_CLASS(TOLColumnPagePartArticle)},
        {40, OL_CLASS(TOLColumnPagePartFunction)},
        {41, OL_CLASS(TOLColumnPageHeader)},
        {42, OL_CLASS(TOLColumnPageScale)},
        {43, OL_CLASS(TOLColumnPageTime)},
        {44, OL_CLASS(TOLColumnPageRevision)},
        {45, OL_CLASS(TOLColumnPageExclInIndexList)},
        {57, OL_CLASS(TOLColumnLineName)},
        {59, OL_CLASS(TOLColumnLineTypeText)},
        {60, OL_CLASS(TOLColumnLineArticleText)},
        {61, OL_CLASS(TOLColumnLineFunctionText)},
        {56, OL_CLASS(TOLColumnLineQuantity)},
        {50, OL_CLASS(TOLColumnRefFrameRefID)},
        {52, OL_CLASS(TOLColumnRefFramePosition)},
        {87, OL_CLASS(TOLColumnTextValue)},
        {75, OL_CLASS(TOLColumnConnectionName)},
        {76, OL_CLASS(TOLColumnConnectionSymbolName)},
        {81, OL_CLASS(TOLColumnConnectionSymbolMainGroupIndex)},
        {82, OL_CLASS(TOLColumnConnectionSymbolLayer)},
        {83, OL_CLASS(TOLColumnConnectionSymbolVisible)},
        {78, OL_CLASS(TOLColumnConnectionLabel)},
        {79, OL_CLASS(TOLColumnConnectionDescription)},
        {80, OL_CLASS(TOLColumnConnectionFunction)},
        {74, OL_CLASS(TOLColumnPLCIoAddress)},
        {77, OL_CLASS(TOLColumnPLCIOStatus)},
        {84, OL_CLASS(TOLColumnPLCIOStatusType)},
    };
    return Entries;
}

#undef OL_CLASS

} // namespace

// Of the four numbers without a heading, 90 is in the table above and gets a factory like the
// rest, while 26, 46 and 93 have no entry there. Other numbers take their heading from
// GetColumnTypeHeader.
String ColumnTypeHeader(TColumnType AType)
{
    // Data-field columns are headed by their field names; type 90 is never shown.
    if (AType == 26 || AType == 46 || AType == 93 || AType == 90)
        return String();
    return GetColumnTypeHeader(AType);
}

void RegisterObjectListerCatalogue()
{
    // Makes one factory for each entry and gives up its ownership with the call, so nothing here
    // keeps a pointer to it.
    for (const TCatalogueEntry& E : Catalogue())
        RegisterColumnFactory(E.Type, std::make_unique<TObjectListerColumnFactory>(E.Class));
}
