/*
 * Supplies the shared behaviour of the lister's columns, the registry of their factories, and the
 * symbol, line and page columns. RegisterObjectListerColumns fills the registry; a plain factory
 * then makes a column from the command manager alone, while a named factory walks a name list of
 * the drawing and hands one column per name to a callback. Reading a cell goes from the row to its
 * object and ends in an empty text when a step on the way yields nothing. Writing a cell ends in
 * RunCommand, so a column without a command manager can show values but not change them.
 */
#include "objectlists/ObjectListerColumns.h"

#include "objectlists/ChangeDatafieldValueCommand.h"
#include "objectlists/ObjectListerCatalogue.h"
#include "objectlists/ObjectListerNameLink.h"
#include "objectlists/ObjectListerRows.h"

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "editing/Commands.h"
#include "foundation/DefsObject.h"
#include "foundation/Geometry.h"
#include "foundation/GlobalSettings.h"
#include "foundation/TextUtils.h"
#include "foundation/Units.h"
#include "model/Line.h"
#include "model/ObjectLists.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

namespace {

// The map is built on the first call, so a registration does not depend on the order in which
// source files initialise their statics.
TColumnFactories& Registry()
{
    static TColumnFactories Factories;
    return Factories;
}

// An edit a column writes itself, as an undoable command.
class TColumnChangeCommand : public TUndoableCommand {
public:
    // Both functions live as long as the command and may run repeatedly through undo and redo, so
    // they must own what they capture and not refer to locals of the caller.
    TColumnChangeCommand(std::function<void()> AApply, std::function<void()> ARestore)
        : FApply(std::move(AApply)), FRestore(std::move(ARestore))
    {}
    void Execute() override { FApply(); }
    void Undo() override { FRestore(); }
    void Redo() override { FApply(); }

private:
    std::function<void()> FApply;
    std::function<void()> FRestore;
};

} // namespace

// ---- base column

void TObjectListerColumn::SetValueAsString(TObjectListerRow&, const String&) {}

void TObjectListerColumn::Validate(const TObjectListerRow&, const String& AValue,
                                   bool& AValid) const
{
    switch (DataType()) {
    case dtFloat: {
        double D = 0;
        // The text is read with the default format settings, so the accepted decimal separator
        // follows them.
        AValid = TryStrToFloat(AValue, D, DefaultFormatSettings());
        break;
    }
    case dtInteger: {
        int I = 0;
        AValid = TryStrToInt(AValue, I);
        break;
    }
    case dtPositiveInteger: {
        int I = 0;
        // The conversion must succeed before the sign is looked at. Zero passes: "0" is valid,
        // "-1" converts but is refused, "abc" fails the conversion.
        AValid = TryStrToInt(AValue, I) && I >= 0;
        break;
    }
    // The remaining types, dates and reference IDs among them, accept any text here; a column that
    // needs more has to override Validate.
    default:
        AValid = true;
    }
}

int TObjectListerColumn::Compare(const TObjectListerRow& ARow1, const TObjectListerRow& ARow2) const
{
    // Goes through SortKey so that a caller who keeps the keys per row gets the same order as this
    // method; an override of Compare would not be reflected in those kept keys.
    return NaturalCompare(SortKey(ARow1), SortKey(ARow2));
}

std::unique_ptr<TOLObjLink>
TObjectListerColumn::CreateObjLink(const std::vector<TObjectListerRow*>&) const
{
    return nullptr;
}

String TObjectListerColumn::GetPositionText(const T3DLongPoint& APoint, const TDocPage* APage)
{
    // Without a page the point is taken as it is. With an origin at X 1000, a point at X 1500 is
    // given as 500.
    const T3DLongPoint Zero = APage ? APage->GetOrigo() : T3DLongPoint{0, 0, 0};
    // Falls back to the unit of a default-made TMeasureData while no settings object exists.
    const int Unit = Defs() ? Defs()->MeasureData().UnitNo : TMeasureData().UnitNo;
    return FormatPoint3DText(APoint.X - Zero.X, APoint.Y - Zero.Y, APoint.Z - Zero.Z, Unit, u'2',
                             false, true);
}

void TObjectListerColumn::RunCommand(TUndoableCommand* ACommand) const
{
    // Takes ownership before the check, so the command is freed when the exception leaves this
    // method.
    std::unique_ptr<TUndoableCommand> Owned(ACommand);
    if (!FCommandManager)
        throw EInvalidOperation(QStringLiteral("The column %1 has no command manager").arg(Header));
    // Ownership is given up in the call itself; the command must not be touched here afterwards.
    FCommandManager->ExecuteCommand(Owned.release());
}

void TObjectListerColumn::RunChange(std::function<void()> AApply,
                                    std::function<void()> ARestore) const
{
    RunCommand(new TColumnChangeCommand(std::move(AApply), std::move(ARestore)));
}

bool TObjectListerColumn::IsValidValue(const TObjectListerRow& ARow, const String& AValue) const
{
    // Starts as true, so an override of Validate that leaves AValid alone accepts the value.
    bool Valid = true;
    Validate(ARow, AValue, Valid);
    return Valid;
}

// ---- factories and registry

std::unique_ptr<TObjectListerColumn>
TObjectListerColumnFactory::CreateInstance(TCommandManager* AManager) const
{
    // Classes made by NamedColumnClass carry no Create function, so their factories end here and
    // must be used through CreateInstances.
    if (!FColumnClass.Create)
        throw EInvalidOperation(
            QStringLiteral("The column class %1 needs more than a command manager")
                .arg(FColumnClass.Name));
    auto C = FColumnClass.Create(AManager);
    C->Header = FColumnClass.Name;
    return C;
}

TObjectListerViewSet TObjectListerColumnFactory::GetViews() const
{
    // A class without a Views function yields an empty set.
    return FColumnClass.Views ? FColumnClass.Views() : TObjectListerViewSet();
}

TOLNamedColumnsFactory::TOLNamedColumnsFactory(TObjectListerColumnClass AColumnClass, TNames ANames,
                                               TMake AMake)
    : TOLMultipleColumnsFactory(std::move(AColumnClass)), FNames(ANames), FMake(std::move(AMake))
{}

void TOLNamedColumnsFactory::CreateInstances(TCommandManager* AManager, TDrawing* ADrawing,
                                             const TCreateInstanceCallback& ACallback) const
{
    // FNames is a pointer to a member function of TDrawing, which lets one loop serve the symbol,
    // line and page lists. No drawing or no list means that the callback is not called at all.
    const TStringList* Names = ADrawing ? (ADrawing->*FNames)() : nullptr;
    for (int I = 0; Names && I < Names->Count(); ++I)
        ACallback(FMake(AManager, Names->Strings(I), ADrawing));
}

namespace {

// The class of a column made by name only: the registry asks it for its views.
template <class T> TObjectListerColumnClass NamedColumnClass(const char* AName)
{
    // The null in second place is Create: these columns cannot be made without a field name.
    return {QString::fromLatin1(AName), nullptr, &T::ClassViews, &T::ClassUIVisible};
}

} // namespace

TOLColumnSymbolDatafieldFactory::TOLColumnSymbolDatafieldFactory()
    : TOLNamedColumnsFactory(NamedColumnClass<TOLColumnSymbolDatafield>("TOLColumnSymbolDatafield"),
                             &TDrawing::SymbolAskData,
                             [](TCommandManager* M, const String& N, TDrawing*) {
                                 return std::make_unique<TOLColumnSymbolDatafield>(M, N);
                             })
{}

TOLColumnLineDatafieldFactory::TOLColumnLineDatafieldFactory()
    : TOLNamedColumnsFactory(NamedColumnClass<TOLColumnLineDatafield>("TOLColumnLineDatafield"),
                             &TDrawing::LineAskData,
                             [](TCommandManager* M, const String& N, TDrawing*) {
                                 return std::make_unique<TOLColumnLineDatafield>(M, N);
                             })
{}

// The page column is also given the drawing, because it looks up the position of its name in the
// drawing's list on each read and write; the symbol and line columns find their field by name on
// the object itself.
TOLColumnPageDatafieldFactory::TOLColumnPageDatafieldFactory()
    : TOLNamedColumnsFactory(NamedColumnClass<TOLColumnPageDatafield>("TOLColumnPageDatafield"),
                             &TDrawing::LocalAskData,
                             [](TCommandManager* M, const String& N, TDrawing* D) {
                                 return std::make_unique<TOLColumnPageDatafield>(M, N, D);
                             })
{}

void RegisterColumnFactory(TColumnType AType, std::unique_ptr<TObjectListerColumnFactory> AFactory)
{
    // try_emplace leaves an existing entry untouched, so the first factory of a type stays in
    // place when a second one raises the error.
    if (!Registry().try_emplace(AType, std::move(AFactory)).second)
        throw EListError(QStringLiteral("Duplicates not allowed: column type %1").arg(AType));
}

const TColumnFactories& ColumnFactories()
{
    return Registry();
}

void RegisterObjectListerColumns()
{
    static bool Done = false;
    if (Done)
        return;
    // Set before the registrations, so a second call returns at once instead of raising the
    // duplicate error.
    Done = true;
    RegisterColumnFactory(ct_SymbolFullName,
                          std::make_unique<TObjectListerColumnFactory>(
                              ColumnClassOf<TOLColumnSymbolFullName>("TOLColumnSymbolFullName")));
    RegisterColumnFactory(ct_SymbolDatafields, std::make_unique<TOLColumnSymbolDatafieldFactory>());
    RegisterColumnFactory(ct_LineDatafields, std::make_unique<TOLColumnLineDatafieldFactory>());
    RegisterColumnFactory(ct_PageDatafields, std::make_unique<TOLColumnPageDatafieldFactory>());
    RegisterObjectListerCatalogue();
}

// ---- symbol columns

String TOLColumnSymbolFullName::GetValueAsString(const TObjectListerRow& ARow,
                                                 TColumnValueKind) const
{
    const TGdrSymbol* S = SymbolOfRow(ARow);
    String Name;
    // Name stays empty for a row without a symbol or a symbol without texts.
    if (S && S->SymbolTexts())
        S->SymbolTexts()->GetFullNameSubName(Name, false);
    return Name;
}

std::unique_ptr<TOLObjLink>
TOLColumnSymbolFullName::CreateObjLink(const std::vector<TObjectListerRow*>& ARows) const
{
    if (ARows.empty())
        return nullptr;
    TBorrowedList<TSymbols> Symbols(new TSymbols());
    for (TObjectListerRow* R : ARows) {
        auto* Row = dynamic_cast<TObjectListerSymbolRow*>(R);
        // One row without a symbol cancels the whole link, so an edit over many rows covers all of
        // them or is not offered.
        if (!Row || !Row->Symbol())
            return nullptr;
        Symbols->Add(Row->Symbol());
    }
    // The document of the first row stands for all rows.
    return std::make_unique<TOLSymbTextLink>(ARows.front()->Document(), std::move(Symbols));
}

TOLColumnSymbolDatafield::TOLColumnSymbolDatafield(TCommandManager* AManager, const String& AName)
    : TOLSymbolColumn(AManager), TOLDatafieldColumn(AName)
{
    Header = AName;
}

String TOLColumnSymbolDatafield::GetValueAsString(const TObjectListerRow& ARow,
                                                  TColumnValueKind) const
{
    const TGdrSymbol* S = SymbolOfRow(ARow);
    const TDataFields* Fields = S ? S->DataFields() : nullptr;
    const TDataField* F = Fields ? Fields->NameFindDataField(FDatafieldName) : nullptr;
    // A missing field and an empty field both read as an empty text; IsRowValueFixed tells them
    // apart.
    return F ? F->DataStr() : String();
}

bool TOLColumnSymbolDatafield::IsRowValueFixed(const TObjectListerRow& ARow) const
{
    const TGdrSymbol* S = SymbolOfRow(ARow);
    const TDataFields* Fields = S ? S->DataFields() : nullptr;
    return !Fields || !Fields->NameFindDataField(FDatafieldName);
}

bool TOLColumnSymbolDatafield::CanEditRow(const TObjectListerRow& ARow) const
{
    // Follows IsRowValueFixed, so a row is editable exactly when SetValueAsString would find a
    // field to change.
    return !IsRowValueFixed(ARow);
}

void TOLColumnSymbolDatafield::SetValueAsString(TObjectListerRow& ARow, const String& AValue)
{
    TGdrSymbol* S = SymbolOfRow(ARow);
    const TDataFields* Fields = S ? S->DataFields() : nullptr;
    const TDataField* F = Fields ? Fields->NameFindDataField(FDatafieldName) : nullptr;
    // The command gets the index of the field in the symbol's list. A symbol without the field is
    // left alone; unlike for lines, none is added.
    if (F)
        RunCommand(new TChangeSymbolDatafieldValueCommand(S, AValue, Fields->IndexOf(F)));
}

// ---- line and page columns

TOLColumnLineDatafield::TOLColumnLineDatafield(TCommandManager* AManager, const String& AName)
    : TOLLineColumn(AManager), TOLDatafieldColumn(AName)
{
    Header = AName;
}

String TOLColumnLineDatafield::GetValueAsString(const TObjectListerRow& ARow,
                                                TColumnValueKind) const
{
    const TGdrLine* L = LineOfRow(ARow);
    const TDataFields* Fields = L ? L->DataFields() : nullptr;
    const TDataField* F = Fields ? Fields->NameFindDataField(FDatafieldName) : nullptr;
    return F ? F->DataStr() : String();
}

bool TOLColumnLineDatafield::CanEditRow(const TObjectListerRow& ARow) const
{
    const TGdrLine* L = LineOfRow(ARow);
    // The named field itself need not exist, since SetValueAsString adds it to an existing list.
    return L && L->DataFields();
}

void TOLColumnLineDatafield::SetValueAsString(TObjectListerRow& ARow, const String& AValue)
{
    TGdrLine* L = LineOfRow(ARow);
    const TDataFields* Fields = L ? L->DataFields() : nullptr;
    if (!Fields)
        return;
    // Looked up at the time of the edit to choose between changing and adding; both ways run as
    // commands.
    if (const TDataField* F = Fields->NameFindDataField(FDatafieldName))
        RunCommand(new TChangeLineDatafieldValueCommand(L, AValue, Fields->IndexOf(F)));
    else
        RunCommand(new TAddLineDatafieldCommand(
            L, AValue, FDatafieldName, ARow.Document() ? ARow.Document()->Drawing() : nullptr));
}

TOLColumnPageDatafield::TOLColumnPageDatafield(TCommandManager* AManager, const String& AName,
                                               TDrawing* ADrawing)
    : TOLPageColumn(AManager), TOLDatafieldColumn(AName), FDrawing(ADrawing)
{
    Header = AName;
}

String TOLColumnPageDatafield::GetValueAsString(const TObjectListerRow& ARow,
                                                TColumnValueKind) const
{
    const auto* R = dynamic_cast<const TObjectListerPageRow*>(&ARow);
    const TDocPage* P = R ? R->Page() : nullptr;
    const TStringList* Names = FDrawing ? FDrawing->LocalAskData() : nullptr;
    const int At = Names ? Names->IndexOf(FDatafieldName) : -1;
    const TLocalUserData* Values = P ? P->LocalUserData() : nullptr;
    // Values are matched to names by position. If the name is at 1 and the page holds one value, 1
    // < 1 fails and the cell is empty.
    return At >= 0 && Values && At < Values->Count() ? Values->Strings(At) : String();
}

void TOLColumnPageDatafield::SetValueAsString(TObjectListerRow& ARow, const String& AValue)
{
    auto* R = dynamic_cast<TObjectListerPageRow*>(&ARow);
    TDocPage* P = R ? R->Page() : nullptr;
    if (!P)
        return;
    const TStringList* Names = FDrawing ? FDrawing->LocalAskData() : nullptr;
    const int At = Names ? Names->IndexOf(FDatafieldName) : -1;
    // Page and position are captured by value, so undo and redo write to the same slot even if the
    // name list has changed meanwhile. The page must outlive the command.
    const auto Store = [P, At](const String& V) {
        if (At >= 0) {
            // The value list is created only when a value is first stored.
            if (!P->LocalUserData())
                (void)P->SetLocalUserData(std::make_unique<TLocalUserData>());
            // A page read before the name was added holds fewer values.
            while (P->LocalUserData()->Count() <= At)
                P->LocalUserData()->Add(String());
            // The padding above makes this index valid: with At 2 and one value held, two empty
            // texts are added and the count becomes 3.
            P->LocalUserData()->SetStrings(At, V);
        }
        // Runs for undo and redo as well, and also when the name is not listed.
        P->Changed();
    };
    // Must be read before RunChange, which overwrites the value that undo has to put back.
    const String Old = GetValueAsStringNormal(ARow);
    RunChange([Store, AValue] { Store(AValue); }, [Store, Old] { Store(Old); });
}
