// The current symbol: loading it from files, built-in figures, the project's types, the
// component database and the pick windows; the branch symbol of the mounting mode.

#include "cadfile/ProjectFileIo.h"
#include "designations/RefIDStrings.h"
#include "designations/ReferenceIDs.h"
#include "document/DocDatabase.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "document/PageDataLink.h"
#include "docwindow/DBSymbolString.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "foundation/DataBaseFieldTypes.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "model/DrawControl.h"
#include "model/ObjectLists.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <QCoreApplication>

namespace {

// A value of the component database's current record by field kind; empty when unmapped.
String DBValue(int AKind)
{
    const TComponentDatabaseBinding& DB = ComponentDatabaseBinding();
    const String Column = DB.AssignedFieldName(AKind);
    return Column.isEmpty() ? String() : DB.FieldValue(Column);
}

String DBExpanded(int AKind)
{
    return ComponentDatabaseBinding().ExpandFileReferences(DBValue(AKind));
}

int LibTypeCount(const TDrawing* ADrawing)
{
    return ADrawing && ADrawing->LibTypes() ? ADrawing->LibTypes()->Count() : 0;
}

bool Listed(const TDrawing* ADrawing, const TGdrLibType* AType)
{
    return ADrawing && ADrawing->LibTypes() && ADrawing->LibTypes()->IndexOf(AType) >= 0;
}

// A type read for the current symbol that the project did not take is freed.
void DisposeUnlisted(TDrawing* ADrawing, TGdrLibType* AType)
{
    if (AType && ADrawing && ADrawing->LibTypes() && !Listed(ADrawing, AType))
        ADrawing->LibTypes()->CanDispose(AType);
}

} // namespace

TGdrLibType* TDocWindow::LoadLibType(const String& ASymbolFile)
{
    return LoadLibTypeWith(ASymbolFile, false, String());
}

TGdrLibType* TDocWindow::LoadLibTypeWith(const String& ASymbolFile, bool ASilent,
                                         const String& AAltDef)
{
    if (ASymbolFile.trimmed().isEmpty() || !FDrawing)
        return nullptr;
    if (ASymbolFile.startsWith(u'#')) {
        if (TGdrLibType* Held = FDrawing->LibTypes()
                                    ? FDrawing->LibTypes()->FindType(ASymbolFile, 0, false, false)
                                    : nullptr)
            return Held;
        const TSymbolSourceServices& Sources = SymbolSourceServices();
        if (!Sources.MakeFigure)
            return nullptr;
        IDocWindowHost* Host = DocWindowHost();
        const bool Mechanical = FCurPage && FCurPage->PageType() == pt_GroundPlane;
        return Sources.MakeFigure(ASymbolFile, *FDrawing, Host ? Host->MeasureUnitIndex() : 2,
                                  Mechanical, FNormalSnap);
    }
    TDefsObject* D = Defs();
    const bool UseCache = D && D->UseCacheForSymbols();
    const bool NoCacheSave = D && D->DiasableSaveForCacheForSymbols();
    struct TRestore {
        TDefsObject* D;
        bool UseCache, NoCacheSave;
        ~TRestore()
        {
            if (!D)
                return;
            D->SetUseCacheForSymbols(UseCache);
            D->SetDiasableSaveForCacheForSymbols(NoCacheSave);
        }
    } Restore{D, UseCache, NoCacheSave};
    if (D) {
        D->SetUseCacheForSymbols(false);
        D->SetDiasableSaveForCacheForSymbols(true);
    }
    return LoadSymbolAsLibType(ASymbolFile, *FDrawing, FNormalSnap, ASilent, AAltDef);
}

TGdrSymbol* TDocWindow::LoadSymbol(const String& ASymbolFile, bool DataBaseLoad)
{
    return LoadSymbolWith(ASymbolFile, DataBaseLoad, false, String());
}

TGdrSymbol* TDocWindow::LoadSymbolWith(const String& ASymbolFile, bool DataBaseLoad, bool ASilent,
                                       const String& AAltDef)
{
    if (!FDrawing)
        return nullptr;
    TGdrLibType* Type = nullptr;
    if (FEditingFromProject && !FInDesignSymbol && FDrawing->LibTypes())
        Type = FDrawing->LibTypes()->FindType(ASymbolFile, 0, false, false);
    if (!Type)
        Type = LoadLibTypeWith(ASymbolFile, ASilent, AAltDef);
    if (!Type)
        return nullptr;
    TGdrSymbol* S = GetSymbol(Type->LibName(), Type, DataBaseLoad, false);
    DisposeUnlisted(FDrawing.get(), Type);
    return S;
}

TGdrSymbol* TDocWindow::GetSymbol(const String&, TGdrLibType* APointer, bool DataBaseLoad,
                                  bool FromAMenu)
{
    if (!APointer || !FDrawing || !FDrawing->LibTypes())
        return nullptr;
    TLibTypes* Types = FDrawing->LibTypes();
    TGdrLibType* Type = Types->FindType(APointer->LibName(), APointer->FileTime(), true, false);
    if (!Type)
        // A pick menu keeps its own types: the project gets a copy.
        Type = Types->InsertLibType(FromAMenu ? APointer->Copy() : APointer, false);
    auto* S = new TGdrSymbol(Type, true, true);
    // The new symbol's fields and its type's read this window's project.
    if (IPageDataLink* Link = PageDataLink()) {
        if (Type->HasDataFields())
            Link->LinkDataFields(Type->DataFields());
        if (S->DataFields())
            Link->LinkDataFields(S->DataFields());
    }
    if (DataBaseLoad) {
        if (TSymbolTexts* Texts = S->SymbolTexts()) {
            String Article = DBValue(dfArt);
            if (Article.isEmpty())
                Article = DBValue(dfAltArt);
            // A text the record fills first takes the project's standard and, where the library
            // left it at the insertion point, a place under the symbol: a cable's type and
            // article lay on each other there.
            const auto Fill = [&](TMainTextType AKind, const String& AValue,
                                  void (TSymbolTexts::*ASet)(const String&)) {
                if (AValue.isEmpty())
                    return;
                TGdrText* Text = Texts->GetSymbText(AKind);
                const bool First = Text && IsBlank(Text->TheText());
                (Texts->*ASet)(AValue);
                if (First && Texts->GetSymbText(AKind) == Text)
                    FDrawing->TakeFirstTextStandard(*S, *Text);
            };
            Fill(tt_SymbolType, DBValue(dfType), &TSymbolTexts::SetSymbType);
            Fill(tt_SymbolArticle, Article, &TSymbolTexts::SetArticle);
            Fill(tt_SymbolFunction, DBValue(dfFunction), &TSymbolTexts::SetSymbFunction);
        }
        // Fields named "DB[column]" show the record's value of that column.
        if (TDataFields* Fields = S->HasSymbolDBDataFields() ? S->DataFields() : nullptr)
            for (int I = 0; I < Fields->Count(); ++I) {
                TDataField* F = Fields->GetItem(I);
                const String Name = F ? F->TheText() : String();
                if (!F || F->DataNo() != 301 || !Name.startsWith(u"DB[") || !Name.endsWith(u']'))
                    continue;
                const String V =
                    ComponentDatabaseBinding().FieldValue(Name.mid(3, Name.size() - 4));
                if (!V.isEmpty() && F->DataStr() != V)
                    F->SetDataText(V);
            }
        if (S->SymbolType1() == st_Cable) {
            // The cable's cores: the pin names of the record's first group.
            const String First = DBValue(dfPinName).section(u';', 0, 0);
            S->SetSubGroupIndex(Integer(First.split(u',', Qt::SkipEmptyParts).size()));
        }
    }
    return S;
}

void TDocWindow::GetCurSymbol(const String& AName, TGdrLibType* APointer, const String& ASubName,
                              bool DataBaseLoad, bool FromAMenu, TRefType ARefType,
                              TSymbolType ASymbolType2, TSymbolType ASymbolType1, Integer AState)
{
    std::unique_ptr<TGdrSymbol> S(GetSymbol(AName, APointer, DataBaseLoad, FromAMenu));
    if (!S)
        return;
    if (!ASubName.isEmpty() && S->HasSymbolTexts())
        if (auto* Name = dynamic_cast<INameTextForms*>(S->SymbolTexts()->NameText()))
            Name->SetSubName(ASubName);
    if (FromAMenu && AState == 0 && S->LibType())
        AState = S->LibType()->FirstVisibleState();
    if (ASymbolType1 == st_None ||
        (ASymbolType1 == S->SymbolType1() && ASymbolType2 == S->SymbolType2()))
        S->AutoCreateReference(false);
    else
        S->SetSymbolType(ASymbolType1, ASymbolType2);
    if (ARefType != rt_Unchanged)
        S->SetReferenceType(ARefType, false);
    FreeRouter();
    TGdrSymbol* Current = S.get();
    SetCurrentSymbol(std::move(S));
    Current->SetState(AState);
    CallCommandHandler(hk_Symbol, *this, std::nullopt, cf_Get, mbLeft);
}

void TDocWindow::ArmRouter()
{
    TDefsObject* D = Defs();
    if (FCurrentSymbol && D && D->RouterOn())
        HandleCommand(FLast3DMousePos, cf_ActivRouter, mbLeft);
}

void TDocWindow::SelectCurSymbol(int X, int Y, bool FreeAPointer, bool SetpinNames,
                                 bool DataBaseLoad, Integer AState, TGdrLibType* APointer,
                                 const String& AName)
{
    if (!FDrawing)
        return;
    const int TypesBefore = LibTypeCount(FDrawing.get());
    const TSymbolSourceServices& Sources = SymbolSourceServices();
    String RefSymbolName;
    if (DataBaseLoad) {
        if (AName.trimmed().isEmpty())
            return;
        RefSymbolName = DBValue(dfSymbolRef);
        const TDBSymbolString Parsed = ParseDBSymbolString(AName);
        if (Parsed.Simple) {
            String FileName = Parsed.FileName;
            if (Sources.SetPathInFileName && !Parsed.BuiltIn &&
                !Sources.SetPathInFileName(FileName))
                return; // the resolver named the unknown alias
            const Integer State = AState != 0 ? AState : Parsed.State;
            TGdrLibType* Type = LoadLibType(FileName);
            if (!Type)
                return;
            FNewGroupIndex = 1;
            const String PinNames = DBExpanded(dfPinName);
            if (PinNames.trimmed().isEmpty() && Type->MultiSymbol()) {
                FFromPickMenu = true;
                if (Sources.ShowMultiSymbolPick)
                    Sources.ShowMultiSymbolPick(*this, X, Y, Type, DBValue(dfArt), 0);
                DisposeUnlisted(FDrawing.get(), Type);
            } else {
                FFromPickMenu = false;
                GetCurSymbol(Type->LibName(), Type, Parsed.SubName, true, false, Parsed.RefType,
                             Parsed.Type2, Parsed.Type1, State);
                DisposeUnlisted(FDrawing.get(), Type);
                if (SetpinNames && FCurrentSymbol) {
                    FCurrentSymbol->GetDBPinNameSection(PinNames, 1, true, false, false);
                    FCurrentSymbol->GetDBPinLabelSection(DBValue(dfPinLabel), 1, false);
                }
            }
        } else if (Sources.ShowDBPickMenu) {
            const String PinNames = DBExpanded(dfPinName);
            const int Row =
                Sources.ShowDBPickMenu(*this, X, Y, AName, DBValue(dfArt), RefSymbolName, PinNames);
            if (SetpinNames && FCurrentSymbol && Row >= 0)
                FCurrentSymbol->GetDBPinLabelSection(DBValue(dfPinLabel), Row + 1, false);
        }
    } else {
        TGdrLibType* Type = APointer ? APointer : LoadLibType(AName);
        if (!Type)
            return;
        if (Type->MultiSymbol()) {
            FNewGroupIndex = 1;
            FFromPickMenu = true;
            if (Sources.ShowMultiSymbolPick)
                Sources.ShowMultiSymbolPick(*this, X, Y, Type, String(), 1);
        } else {
            GetCurSymbol(AName, Type, String(), false, true, rt_Unchanged, st_None, st_None,
                         AState);
            FFromPickMenu = false;
        }
        // A type read here that the project took a copy of is not kept twice.
        if (!APointer)
            DisposeUnlisted(FDrawing.get(), Type);
    }
    if (FreeAPointer && APointer && LibTypeCount(FDrawing.get()) > TypesBefore)
        DisposeUnlisted(FDrawing.get(), APointer);
    if (FCurrentSymbol) {
        if (!RefSymbolName.trimmed().isEmpty() && FCurrentSymbol->SymbolTexts())
            FCurrentSymbol->SymbolTexts()->SetStringName(RefSymbolName);
        ArmRouter();
    }
}

bool TDocWindow::FileNameGetSymbol(const String& AFileName)
{
    ClearCommandStatus(dm_Off);
    TDefsObject* D = Defs();
    String AltDef;
    if (D && !D->SymFilter().trimmed().isEmpty()) {
        const String Ext = D->SymExt();
        const String FileExt = AFileName.mid(AFileName.lastIndexOf(u'.') + 1);
        const bool Match =
            AFileName.contains(u'.') && FileExt.compare(Ext, Qt::CaseInsensitive) == 0;
        // A blank extension names every file, but an ordinary symbol file stays ordinary.
        if (Ext.trimmed().isEmpty() ? !SymbolFileExists(AFileName) : Match)
            AltDef = D->SymFilter();
    }
    TGdrLibType* Type = LoadLibTypeWith(AFileName, true, AltDef);
    if (!Type)
        return false;
    SelectCurSymbol(-1, 0, false, false, false, 0, Type, Type->LibName());
    DisposeUnlisted(FDrawing.get(), Type);
    return true;
}

void TDocWindow::GetPickMenuSymbol(int X, int Y, bool DataBaseLoaded, bool DB_Multi, Integer AState,
                                   TGdrLibType* SelectedLibType)
{
    if (!SelectedLibType)
        return;
    if (DB_Multi) {
        GetCurSymbol(SelectedLibType->LibName(), SelectedLibType, String(), DataBaseLoaded, true,
                     rt_Unchanged, st_None, st_None, AState);
        return;
    }
    if (DataBaseLoaded) {
        String Name = FCurPage ? FCurPage->GetDBMecSymbol() : String();
        if (Name.isEmpty() && FCurPage && FCurPage->PageType() != pt_GroundPlane)
            Name = DBExpanded(dfSymbol);
        if (Name.isEmpty())
            Name = SelectedLibType->LibName();
        SelectCurSymbol(X, Y, false, true, true, AState, SelectedLibType, Name);
        return;
    }
    SelectCurSymbol(X, Y, false, false, false, AState, SelectedLibType, SelectedLibType->LibName());
    if (FInDesignSymbol)
        FFromPickMenu = true;
}

void TDocWindow::GetPickMenuLine()
{
    CallCommandHandler(hk_Line, *this, std::nullopt, cf_Draw, mbLeft);
    SetDrawActive(true);
}

void TDocWindow::GetPickMenuText()
{
    CallCommandHandler(hk_Text, *this, std::nullopt, cf_Draw, mbLeft);
}

void TDocWindow::GetPickMenuArc()
{
    CallCommandHandler(hk_Arc, *this, std::nullopt, cf_Draw, mbLeft);
    SetDrawActive(true);
}

void TDocWindow::DoDBPickMenuPick(int AIndex)
{
    FFromPickMenu = true;
    FNewGroupIndex = 1;
    FLastShowAvailIndex = AIndex;
    ArmRouter();
}

void TDocWindow::DoDBPickMenuPick2(int)
{
    FFromPickMenu = true;
    ArmRouter();
}

void TDocWindow::DoDBPickMenuPickAvail(int AIndex)
{
    FFromPickMenu = true;
    FNewGroupIndex = 0;
    FFromPlaceAccessory = false;
    FLastShowAvailIndex = AIndex;
    ArmRouter();
}

// The record's symbol for the current page: the page's mechanical symbol, on other pages the
// record's symbol when that is empty.
static String RecordSymbolFor(const TDocPage* APage, bool AllowSchematic)
{
    String Name = APage ? APage->GetDBMecSymbol() : String();
    if (Name.isEmpty() && AllowSchematic)
        Name = DBExpanded(dfSymbol);
    return Name;
}

// The ground-plane path of a database load: "FILE=" expanded, one trailing ";" dropped.
static String MechanicalName(const String& AName)
{
    String Name = ComponentDatabaseBinding().ExpandFileReferences(AName);
    if (Name.endsWith(u';'))
        Name.chop(1);
    return Name;
}

bool TDocWindow::AccessDataBase(bool FindOpen)
{
    const TSymbolSourceServices& Sources = SymbolSourceServices();
    if (!Sources.LookupDatabase || !FDrawing)
        return false;
    if (!Sources.LookupDatabase(*this, FindOpen))
        return false;
    QCoreApplication::processEvents();
    const String Article = DBValue(dfArt);
    if (!FCurPage || FCurPage->PageType() != pt_GroundPlane) {
        SelectCurSymbol(-1, 0, false, true, true, 0, nullptr, RecordSymbolFor(FCurPage, true));
        FDrawing->UpdateDataBaseRowComplete(Article, false);
        return true;
    }
    const String Name = MechanicalName(RecordSymbolFor(FCurPage, false));
    if (!Name.isEmpty()) {
        SelectCurSymbol(-1, 0, false, false, true, 0, nullptr, Name);
        FDrawing->UpdateDataBaseRowComplete(Article, false);
    }
    return true;
}

bool TDocWindow::GetAddOn(TGdrSymbol* ASymbol)
{
    const TSymbolSourceServices& Sources = SymbolSourceServices();
    if (!ASymbol || !Sources.SelectAddOns || !FDrawing)
        return false;
    const String OwnerArticle =
        ASymbol->SymbolTexts() ? ASymbol->SymbolTexts()->Article() : String();
    if (!Sources.SelectAddOns(*this, OwnerArticle))
        return false;
    if (FCurPage && FCurPage->PageType() == pt_GroundPlane) {
        const String Name = MechanicalName(RecordSymbolFor(FCurPage, false));
        if (!Name.isEmpty())
            SelectCurSymbol(-1, 0, false, false, true, 0, nullptr, Name);
    } else {
        SelectCurSymbol(-1, 0, false, true, true, 0, nullptr, DBExpanded(dfSymbol));
    }
    if (FCurrentSymbol) {
        FCurrentSymbol->AdoptFullNameFrom(ASymbol, FDrawing.get());
        FDrawing->UpdateDataBaseRowComplete(DBValue(dfArt), false);
    }
    FFromPlaceAccessory = FCurrentSymbol != nullptr;
    return true;
}

bool TDocWindow::GetLoadListWinSymbol(const String& AName, const String& AArticle,
                                      const String& AFunction, const String& AType)
{
    ChangeCommand(c_Symbol, false);
    const TComponentDatabaseBinding& DB = ComponentDatabaseBinding();
    const TSymbolSourceServices& Sources = SymbolSourceServices();
    if (DB.FindArticle(AArticle) <= 0) {
        if (Sources.OpenSymbolMenu)
            Sources.OpenSymbolMenu(*this, false);
    } else {
        DB.GatherValues();
        const bool Schematic = FCurPage && FCurPage->PageType() == pt_Schematic;
        const String Name = RecordSymbolFor(FCurPage, Schematic);
        if (Name.isEmpty()) {
            MessageDlgOk(ProgramTitle(), Format(GetLanguageText(1603), {AArticle}), mtInformation);
        } else {
            const bool Ground = FCurPage && FCurPage->PageType() == pt_GroundPlane;
            SelectCurSymbol(-1, 0, false, !Ground, true, 0, nullptr, Name);
        }
    }
    if (!FCurrentSymbol)
        return false;
    TSymbolTexts* Texts = FCurrentSymbol->SymbolTexts();
    if (Texts && !AName.trimmed().isEmpty()) {
        // A designation display string: its aspects go into the name's designation.
        TAspectArray<String> Aspects;
        String Name;
        TRefIDUtils::UnpackString(AName, false, Aspects, Name, false);
        auto* Forms = dynamic_cast<INameTextForms*>(Texts->NameText());
        if (Forms && FDrawing->ReferenceIDs())
            if (TObjectRefID* Id =
                    FDrawing->ReferenceIDs()->MergeStringReferenceID(Aspects, Texts->NameText()))
                Forms->SetReferenceID(Id);
        Texts->SetStringName(Name);
    }
    if (Texts) {
        if (Texts->Article().isEmpty())
            Texts->SetArticle(AArticle);
        if (Texts->SymbType().isEmpty())
            Texts->SetSymbType(AType);
        if (Texts->SymbFunction().isEmpty())
            Texts->SetSymbFunction(AFunction);
    }
    FocusWindow();
    FFromPickMenu = true;
    return true;
}

bool TDocWindow::GetLoadListWinMechSymbol(std::unique_ptr<TGdrSymbol> ASymbol)
{
    ChangeCommand(c_Symbol, false);
    FreeRouter();
    SetCurrentSymbol(std::move(ASymbol));
    FFromPickMenu = true;
    CallCommandHandler(hk_Symbol, *this, std::nullopt, cf_Get, mbLeft);
    return true;
}

void TDocWindow::CheckNamePreChar(TGdrSymbol* S) const
{
    TDefsObject* D = Defs();
    if (S && D && D->UseCompPreText() && !FInDesignSymbol)
        S->CheckNamePreChar(D->CompPreText());
}

int TDocWindow::DoShowAvailable(TGdrSymbol* ASymbol, const String& AName, bool DoSetFocus,
                                int AIndex)
{
    ChangeCommand(c_Symbol, false);
    const TSymbolSourceServices& Sources = SymbolSourceServices();
    int Result = AIndex;
    const auto Pick = [&](TGdrSymbol* AFor, const String& AFullName, bool AtMouse) {
        if (!Sources.ShowAvailablePick)
            return;
        TPoint At{-1, 0};
        if (AtMouse) {
            const QPoint Global = mapToGlobal(QPoint(FLastMousePos.X, FLastMousePos.Y));
            At = {Global.x(), Global.y()};
        }
        Result = Sources.ShowAvailablePick(*this, At.X, At.Y, AFor, AFullName, AIndex, DoSetFocus);
        SetLastShowAvail(AFullName, Result);
    };
    const String FullName =
        ASymbol && ASymbol->SymbolTexts() ? ASymbol->SymbolTexts()->StringFullName() : String();
    if (ASymbol && !FullName.trimmed().isEmpty()) {
        if (ASymbol->SymbolType1() == st_Cable) {
            if (Sources.ShowCableWires && FDrawing) {
                FDrawing->FindCableSymbolsByName(FullName, FCurrentCableWires);
                TConnection* Core = nullptr;
                int PageIndex = -1;
                // The list goes whatever the choice; the dialog only reads it.
                const std::unique_ptr<TStringList> Wires = std::move(FCurrentCableWires);
                if (Sources.ShowCableWires(*this, FullName, Wires.get(), Core, PageIndex) && Core)
                    GotoObject(Core, PageIndex >= 0 ? PageIndex + 1 : 0, true, true, false);
            }
        } else {
            const bool Plc =
                ASymbol->SymbolType1() == st_Plc || ASymbol->SymbolType1() == st_PlcRef;
            Pick(Plc ? ASymbol : nullptr, FullName, true);
        }
    } else if (!ASymbol && AName.trimmed().isEmpty()) {
        if (Sources.AskName) {
            const String Name =
                Sources.AskName(*this, GetLanguageText(899).remove(u'&'), FLastShowAvail);
            if (!Name.trimmed().isEmpty())
                Pick(nullptr, Name, false);
        }
    } else if (!ASymbol) {
        Pick(nullptr, AName, false);
    }
    ArmRouter();
    return Result;
}

void TDocWindow::ShowPickMenu(bool ShowIt)
{
    const TSymbolSourceServices& Sources = SymbolSourceServices();
    if (FInDesignSymbol || !Sources.ShowPickWindow)
        return;
    Sources.ShowPickWindow(*this, ShowIt);
    if (ShowIt)
        FocusWindow();
}

T3DLongPoint TDocWindow::GetOrigo() const
{
    if (FDrawControl && FDrawControl->Mode3D() && FCurCommand != c_XYico && FCurPage)
        return FCurPage->GetOrigo();
    return {0, 0, 0};
}

bool TDocWindow::LoadBranchSymbol()
{
    if (!FDrawing)
        return false;
    if (!FDrawing->BranchSymbol()) {
        const String File = ProgramFolder() + QStringLiteral("BranchFig.sym");
        std::unique_ptr<TGdrSymbol> S(LoadSymbol(File, false));
        if (!S) {
            FDrawing->SetMountingMode(false);
            MessageDlgOk(ProgramTitle(), Format(GetLanguageText(192), {File}), mtError);
            return false;
        }
        if (S->LibType() && S->LibType()->SymbolType1() != st_Branch)
            S->LibType()->SetSymbolType1(st_Branch);
        S->SetSymbolType(st_Branch, st_None);
        TDefsObject* D = Defs();
        S->SetState(D ? D->BranchType() : 0);
        FDrawing->SetBranchSymbol(std::move(S));
    }
    FDrawing->BranchSymbol()->SetScale(TDrawing::GetBranchScale(FDrawing->MountingModeBend));
    return true;
}

TWindowSignalData& TDocWindow::SignalData()
{
    if (!FSignalData)
        FSignalData = std::make_unique<TWindowSignalData>();
    return *FSignalData;
}

void TDocWindow::SetEditFromProject(bool AEditing, const String& AName, TGdrSymbol* ASymbol)
{
    FEditingFromProject = AEditing;
    FEditFromProjectName = AName;
    FEditFromProjectSymbol = ASymbol;
}
