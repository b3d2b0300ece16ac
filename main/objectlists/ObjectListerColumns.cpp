#include "objectlists/ObjectListerColumns.h"

#include "objectlists/ObjectListerNameLink.h"
#include "objectlists/ObjectListerRows.h"

#include "foundation/TextUtils.h"
#include "model/ObjectLists.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/SysUtils.h"
#include "project/document/Drawing.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

namespace {

TColumnFactories& Registry()
{
    static TColumnFactories Factories;
    return Factories;
}

const TGdrSymbol* SymbolOf(const TObjectListerRow& ARow)
{
    const auto* R = dynamic_cast<const TObjectListerSymbolRow*>(&ARow);
    return R ? R->Symbol() : nullptr;
}

} // namespace

// ---- base column

void TObjectListerColumn::SetValueAsString(TObjectListerRow&, const String&) {}

void TObjectListerColumn::Validate(const TObjectListerRow&, const String& AValue,
                                   bool& AValid) const
{
    switch (DataType()) {
    case dtFloat: {
        double D = 0;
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
        AValid = TryStrToInt(AValue, I) && I >= 0;
        break;
    }
    default:
        AValid = true;
    }
}

int TObjectListerColumn::Compare(const TObjectListerRow& ARow1, const TObjectListerRow& ARow2) const
{
    return NaturalCompare(GetValueAsStringNormal(ARow1).toUpper(),
                          GetValueAsStringNormal(ARow2).toUpper());
}

std::unique_ptr<TOLObjLink>
TObjectListerColumn::CreateObjLink(const std::vector<TObjectListerRow*>&) const
{
    return nullptr;
}

bool TObjectListerColumn::IsValidValue(const TObjectListerRow& ARow, const String& AValue) const
{
    bool Valid = true;
    Validate(ARow, AValue, Valid);
    return Valid;
}

// ---- factories and registry

std::unique_ptr<TObjectListerColumn>
TObjectListerColumnFactory::CreateInstance(TCommandManager* AManager) const
{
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
    return FColumnClass.Views ? FColumnClass.Views() : TObjectListerViewSet();
}

TOLColumnSymbolDatafieldFactory::TOLColumnSymbolDatafieldFactory()
    : TOLMultipleColumnsFactory({QStringLiteral("TOLColumnSymbolDatafield"), nullptr,
                                 &TOLColumnSymbolDatafield::ClassViews,
                                 &TOLColumnSymbolDatafield::ClassUIVisible})
{}

void TOLColumnSymbolDatafieldFactory::CreateInstances(
    TCommandManager* AManager, TDrawing* ADrawing, const TCreateInstanceCallback& ACallback) const
{
    const TStringList* Names = ADrawing ? ADrawing->SymbolAskData() : nullptr;
    for (int I = 0; Names && I < Names->Count(); ++I)
        ACallback(std::make_unique<TOLColumnSymbolDatafield>(AManager, Names->Strings(I)));
}

void RegisterColumnFactory(TColumnType AType, std::unique_ptr<TObjectListerColumnFactory> AFactory)
{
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
    Done = true;
    RegisterColumnFactory(ct_SymbolFullName,
                          std::make_unique<TObjectListerColumnFactory>(
                              ColumnClassOf<TOLColumnSymbolFullName>("TOLColumnSymbolFullName")));
    RegisterColumnFactory(ct_SymbolDatafields, std::make_unique<TOLColumnSymbolDatafieldFactory>());
}

// ---- symbol columns

String TOLColumnSymbolFullName::GetValueAsString(const TObjectListerRow& ARow,
                                                 TColumnValueKind) const
{
    const TGdrSymbol* S = SymbolOf(ARow);
    String Name;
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
        if (!Row || !Row->Symbol())
            return nullptr;
        Symbols->Add(Row->Symbol());
    }
    return std::make_unique<TOLSymbTextLink>(ARows.front()->Document(), std::move(Symbols));
}

TOLColumnSymbolDatafield::TOLColumnSymbolDatafield(TCommandManager* AManager, const String& AName)
    : TOLSymbolColumn(AManager), FDatafieldName(AName)
{
    Header = AName;
}

String TOLColumnSymbolDatafield::GetValueAsString(const TObjectListerRow& ARow,
                                                  TColumnValueKind) const
{
    const TGdrSymbol* S = SymbolOf(ARow);
    const TDataFields* Fields = S ? S->DataFields() : nullptr;
    const TDataField* F = Fields ? Fields->NameFindDataField(FDatafieldName) : nullptr;
    return F ? F->DataStr() : String();
}

bool TOLColumnSymbolDatafield::IsRowValueFixed(const TObjectListerRow& ARow) const
{
    const TGdrSymbol* S = SymbolOf(ARow);
    const TDataFields* Fields = S ? S->DataFields() : nullptr;
    return !Fields || !Fields->NameFindDataField(FDatafieldName);
}
