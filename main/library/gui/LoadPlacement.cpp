/*
 * Puts symbols for the drawing's pending component list on a page at one point. One path walks
 * D->MecComps, has CreateMecLoadSymbol build a symbol per component and accessory, and places the
 * results; the other compares each component's symbol string with what the drawing already holds
 * and places the remainder. Both open a TPlacingRun, which makes symbol loads quiet through a
 * shared static pointer, gathers problems into a report and records placed symbols as one undo
 * step. Its Finish must come last, because it frees the component list the loops read.
 * RegisterLoadPlacement hands both paths out as callbacks.
 */
#include "library/gui/LoadPlacement.h"

#include "connectivity/NetText.h"
#include "database/library/client/KvnDBDlg.h"
#include "designations/ProjectCallbacks.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "editing/MainUndoList.h"
#include "editing/UndoList.h"
#include "foundation/DBStrings.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ListItems.h"
#include "foundation/Multicast.h"
#include "foundation/SymbolStrings.h"
#include "foundation/TextUtils.h"
#include "library/DBUpdate.h"
#include "library/DatabaseData.h"
#include "library/MecLoadLists.h"
#include "library/gui/AvailListWindow.h"
#include "model/DrawControl.h"
#include "platform/rtl/Exceptions.h"
#include "selection/SelectByName.h"
#include "selection/SelectStatus.h"
#include "symbols/ComponentDatabase.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataField.h"
#include "symbols/DataFieldNumbers.h"
#include "symbols/DataFields.h"
#include "symbols/LibType.h"
#include "symbols/MecComps.h"
#include "symbols/NameText.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <exception>
#include <memory>

namespace {

// Numbers of language texts: the Title ones name the undo step, the Report ones caption the report
// window, and the others are message formats or, for txSpaceHint, the hint shown while spacing.
constexpr Word txMecLoadReport = 1171;
constexpr Word txMecLoadTitle = 1170;
constexpr Word txSymbolNotLoaded = 1177;
constexpr Word txNoArticle = 1536;
constexpr Word txArticleUnknown = 1537;
constexpr Word txSymbolFieldEmpty = 1538;
constexpr Word txPowerLoadTitle = 1558;
constexpr Word txPowerSymbolNotLoaded = 1560;
constexpr Word txPowerLoadReport = 1561;
constexpr Word txPowerPinsEmpty = 1564;
constexpr Word txSymbolSetTitle = 1601;
constexpr Word txSymbolSetReport = 1602;
constexpr Word txNoSymbolKnown = 1603;
constexpr Word txSpaceHint = 792;

// How the symbols of one placing run load: quietly, with the run's definition file.
struct TLoadRun {
    bool Silent = false;
    String AltDef;
};

// Returns the static pointer by reference so that a run can swap itself in. Null means no run is
// active. The pointer refers to a member of a TPlacingRun object, so it must be set back before
// that object goes.
TLoadRun*& CurrentLoadRun()
{
    static TLoadRun* Run = nullptr;
    return Run;
}

// With no run active the symbol loads non-silently and with an empty definition file name. The
// result can be null, so callers test it; they also own what they get.
TGdrSymbol* LoadNamedSymbol(TDocWindow& AWindow, const String& AName)
{
    const TLoadRun* Run = CurrentLoadRun();
    return AWindow.LoadSymbolWith(AName, false, Run && Run->Silent, Run ? Run->AltDef : String());
}

// The report of one run: a text list created with its first line, shown at the end.
class TRunReport {
public:
    explicit TRunReport(Word ACaption) : FCaption(ACaption) {}
    void Add(const String& ALine)
    {
        // Result codes without a message give an empty string, which must not count as a report
        // line.
        if (!ALine.isEmpty())
            FLines << ALine;
    }
    void Show()
    {
        // A run without problems opens no window.
        if (FLines.isEmpty())
            return;
        TMemoWindowRequest R;
        R.Caption = GetLanguageTextNoHotkey(FCaption);
        R.Width = 450;
        R.Height = 200;
        R.Lines = FLines;
        ShowMemoWindow(R);
    }

private:
    Word FCaption;
    QStringList FLines;
};

// Null when there is no drawing or when its project database is of another class; callers must
// test for both through the one null.
TDatabaseData* ProjectData(TDrawing* ADrawing)
{
    return ADrawing ? dynamic_cast<TDatabaseData*>(ADrawing->ProjectDatabase()) : nullptr;
}

String FullNameOf(const TCompData& AComponent)
{
    return AComponent.GetStringCmpFullName(TRefIDSyntax());
}

// Without a draw control there is no active layer to ask for, so layer 1 is used.
Byte ActiveLayer(TDocWindow& AWindow)
{
    const TDrawControl* DCt = AWindow.DrawControl();
    return DCt ? DCt->LayControl.ActiveLay : Byte(1);
}

// Both conditions must hold for one field: number 301 and a text that begins with "DB[",
// case-sensitive. A symbol without a field list skips the loop and gives false.
bool HasDatabaseDataFields(const TGdrSymbol* S)
{
    const TDataFields* Fields = S->DataFields();
    for (int I = 0; Fields && I < Fields->Count(); ++I)
        if (const TDataField* F = Fields->GetItem(I);
            F && F->DataNo() == 301 && F->TheText().startsWith(u"DB["))
            return true;
    return false;
}

// What the layout symbol takes over of the component's schematic symbol.
void TakeFromSchematic(TGdrSymbol& S, const TGdrSymbol& ASchematic, const TCompData& AComponent)
{
    // Pin names are carried over just for a terminal that keeps its pin names equal; any other
    // schematic symbol leaves the loaded pin names alone.
    if (ASchematic.SymbolType1() == st_Terminal && ASchematic.KeepPinNamesEqual()) {
        S.SetSymbolType(st_Terminal, S.SymbolType2());
        QStringList Names;
        // Each sub-symbol contributes the name of its first pin, in list order; sub-symbols
        // without pins are passed over.
        for (const TGdrSymbol* Sub : AComponent.SubSymbols())
            if (Sub && Sub->Connections() && Sub->Connections()->Count() > 0)
                Names << Sub->Connections()->GetItem(0)->PinName();
        // With no names from sub-symbols, the schematic symbol's own first pin supplies the single
        // name.
        if (Names.isEmpty() && ASchematic.Connections() && ASchematic.Connections()->Count() > 0)
            Names << ASchematic.Connections()->GetItem(0)->PinName();
        // A terminal keeps one name on all its pins; several sub-symbols name them in turn.
        QStringList PerPin;
        // The last name repeats once the names run out: names 1 and 2 on a symbol with four pins
        // give "1,2,2,2", and a single name 5 on three pins gives "5,5,5". Testing Names first
        // keeps the index from becoming -1.
        for (int I = 0; !Names.isEmpty() && S.Connections() && I < S.Connections()->Count(); ++I)
            PerPin << Names[std::min<qsizetype>(I, Names.size() - 1)];
        if (!PerPin.isEmpty())
            S.GetDBPinNameSection(PerPin.join(u','), 1, false, false, false);
    }
    // A quantity of 1 or more is not copied, so the layout symbol then keeps the one it was loaded
    // with.
    if (ASchematic.Quantity() < 1)
        S.SetQuantity(ASchematic.Quantity());
    const TDataFields* Theirs = ASchematic.DataFields();
    TDataFields* Mine = S.DataFields();
    for (int I = 0; Theirs && Mine && I < Theirs->Count(); ++I) {
        const TDataField* F = Theirs->GetItem(I);
        if (!F || !IsSymbolDataFieldNo(F->DataNo()))
            continue;
        // Fields are matched by their text, and both sides must carry a symbol data field number.
        // Data without a counterpart in the layout symbol is dropped; no field is added.
        if (TDataField* Own = Mine->NameFindDataField(F->TheText());
            Own && IsSymbolDataFieldNo(Own->DataNo()))
            Own->SetDataText(F->DataStr());
    }
}

// The box form of the named symbol: the project's "#" type, made from the loaded type once.
TGdrSymbol* LoadBox(TDocWindow& AWindow, const String& AName)
{
    TDrawing* D = AWindow.Drawing();
    if (!D || !D->LibTypes())
        return nullptr;
    // The box type is kept in the drawing's type list under its own name, "REL" becoming "#REL",
    // so a second request for the same box finds it and skips the load.
    const String BoxName = u'#' + AName;
    TGdrLibType* Box = D->LibTypes()->FindType(BoxName, 0, false, false);
    if (!Box) {
        // This symbol is needed just as the source of its library type. It is freed at the end of
        // the block, after CopyAsBox has made the separate box type.
        std::unique_ptr<TGdrSymbol> Loaded(LoadNamedSymbol(AWindow, AName));
        if (!Loaded || !Loaded->LibType())
            return nullptr;
        Box = Loaded->LibType()->CopyAsBox(D->DefTexts(), st_Normal);
        if (!Box)
            return nullptr;
        Box->SetLibName(BoxName);
        // The pointer InsertLibType returns is used from here on, not the copy that was handed in.
        Box = D->LibTypes()->InsertLibType(Box, false);
    }
    return new TGdrSymbol(Box, true, true);
}

// Places a made symbol at the point on the page and records it on the run's step.
void PlaceMade(TDocWindow& AWindow, TGdrSymbol* S, TDocPage* APage, const T3DLongPoint& APoint,
               std::unique_ptr<TUndoList>& AStep)
{
    // The draw control belongs to the page on view, so a symbol for any other page is placed with
    // a null control and a false flag.
    const bool Current = APage == AWindow.CurPage();
    S->Place(Current ? AWindow.DrawControl() : nullptr, APoint, S->Orientation(), S->Lay(),
             Current);
    APage->InsertSymbol(S);
    // The step is created with the first placed symbol, so a run that places nothing leaves no
    // undo entry behind.
    if (!AStep)
        AStep = std::make_unique<TUndoList>(0);
    AStep->AddUndoItem(uf_Remove, APage, S, nullptr);
}

// Ownership of the step passes to AUndo through release(). Without AUndo, or with an empty step,
// the list stays in the unique_ptr and is destroyed with the run.
void FinishStep(std::unique_ptr<TUndoList>& AStep, TUndoList* AUndo, TDocPage* APage)
{
    if (AStep && AStep->Count() > 0 && AUndo)
        AUndo->AddUndoItem(uf_List, APage, AStep.release(), nullptr);
}

// One placing run: the quiet symbol loads, the report and the undo step, handed over at the end
// together with the freed list.
class TPlacingRun {
public:
    TPlacingRun(Word ACaption, const String& AAltDef) : Report(ACaption)
    {
        FLoad.Silent = true;
        FLoad.AltDef = AAltDef;
        // The previous pointer is kept, so a run started inside another one gives the outer run
        // its settings back.
        FOuter = std::exchange(CurrentLoadRun(), &FLoad);
    }
    // Covers the case where an exception leaves the run before Finish; after Finish it assigns the
    // same value again.
    ~TPlacingRun() { CurrentLoadRun() = FOuter; }
    // Copying is ruled out because CurrentLoadRun points at the FLoad member of this very object.
    TPlacingRun(const TPlacingRun&) = delete;
    TPlacingRun& operator=(const TPlacingRun&) = delete;
    // Call it once, after the last use of the component list: FreeMecLoadList ends the life of the
    // entries, so references to them must not be used afterwards.
    void Finish(TDrawing& ADrawing, TUndoList* AUndo, TDocPage* APage)
    {
        // Set back first, so that nothing called from here on, the report window included, loads
        // symbols with this run's settings.
        CurrentLoadRun() = FOuter;
        FinishStep(Step, AUndo, APage);
        FreeMecLoadList(ADrawing);
        Report.Show();
    }
    TRunReport Report;
    std::unique_ptr<TUndoList> Step;

private:
    TLoadRun FLoad;
    TLoadRun* FOuter = nullptr;
};

// The program's own Exception carries its message as a String; for other standard exceptions the
// what() text is read as UTF-8.
String ExceptionText(const std::exception& E)
{
    if (const auto* Own = dynamic_cast<const Exception*>(&E))
        return Own->Message();
    return String::fromUtf8(E.what());
}

} // namespace

// Runs a chain of checks, each leaving with its own code before anything is loaded. ASymbol stays
// null until the last step, so on an early return or an exception the half-made symbol is freed by
// its unique_ptr. ml_Done with a null ASymbol means skipped without a report, so callers must test
// both. ASymbolField is read just for mechanical loads.
int CreateMecLoadSymbol(TCompData& AComponent, bool APower, bool AAsBox, int AAccessory,
                        TGdrSymbol*& ASymbol, String& AName, const String& ASymbolField,
                        TDocWindow& AWindow, bool AWithSubName)
{
    ASymbol = nullptr;
    std::vector<TAccessMecs>& Accessories = AComponent.AccessoryProcessedSymbols();
    // With two accessories, index -1 means the component itself, 0 and 1 select an accessory, and
    // 2 ends below with ml_Done.
    TAccessMecs* Accessory = AAccessory >= 0 && AAccessory < int(Accessories.size())
                                 ? &Accessories[size_t(AAccessory)]
                                 : nullptr;
    if (AAccessory >= 0 && !Accessory)
        return ml_Done;
    // The component and each accessory carry separate processed flags, so one can be done while
    // the other is still waiting.
    if (Accessory ? Accessory->Processed : AComponent.Processed())
        return ml_Done;
    // An accessory replaces article, type and function; the name, group index and reference ID
    // further down still come from the component.
    const String Article = Accessory ? Accessory->TheArt : AComponent.CmpArticle();
    const String Type = Accessory ? Accessory->TheType : AComponent.CmpType();
    const String Function = Accessory ? Accessory->TheFunction : AComponent.CmpFunction();
    if (IsBlank(Article))
        return ml_NoArticle;
    TDatabaseData* Db = ProjectData(AWindow.Drawing());
    // This lookup must come before the reads below: GetPowerSymbol, GetPowerPins and GetFieldValue
    // take no article and rely on the record found here.
    if (!Db || Db->FindArticle(Article) == 0)
        return ml_ArticleUnknown;
    String Value;
    if (APower) {
        Value = Db->GetPowerSymbol();
        // No power symbol in the record is a normal case and is skipped quietly, whereas a power
        // symbol without pins is reported.
        if (IsBlank(Value))
            return ml_Done;
        if (IsBlank(Db->GetPowerPins()))
            return ml_PowerPinsEmpty;
    } else {
        Value = Db->GetFieldValue(ASymbolField);
        // Trimming and upper-casing make the mark match with leading blanks and in any case, so "
        // (ignore) x" also skips the article without a report.
        if (Value.trimmed().toUpper().startsWith(QLatin1String("(IGNORE)")))
            return ml_Done;
        if (IsBlank(Value))
            return ml_SymbolFieldEmpty;
    }
    AName = TMecComps::GetMecType(1, Value);
    if (IsBlank(AName))
        return ml_Done;
    int State = 0;
    ExtractSectionNumberSuffix(AName, State);
    // A name that already starts with "#" is loaded directly, as LoadBox would put a second "#" in
    // front and look for a "##" type.
    std::unique_ptr<TGdrSymbol> S(AAsBox && !AName.startsWith(u'#')
                                      ? LoadBox(AWindow, AName)
                                      : LoadNamedSymbol(AWindow, AName));
    if (!S)
        return ml_SymbolNotLoaded;
    // With state 0, or a state this symbol does not have, the symbol keeps the state it was loaded
    // with.
    if (State > 0 && S->ValidState(State))
        S->SetState(State);
    if (TSymbolTexts* T = S->SymbolTexts()) {
        T->SetName(AComponent.StringCmpName());
        if (AWithSubName)
            T->SetStringNameSubName(AComponent.CmpSubName());
        T->SetArticle(Article);
        T->SetSymbType(Type);
        T->SetSymbFunction(Function);
        // The symbol gets a copy, so the component keeps its own reference ID.
        if (AComponent.ReferenceID())
            T->SetReferenceID(AComponent.ReferenceID()->Copy());
    }
    S->SetMainGroupIndex(AComponent.CmpGroupIndex());
    S->SetLay(ActiveLayer(AWindow));
    // AObject may be null or something other than a symbol; the cast then gives null and the
    // schematic side is skipped.
    if (const auto* Schematic = dynamic_cast<const TGdrSymbol*>(AComponent.AObject())) {
        S->SetNotElectric(Schematic->NotElectric());
        S->SetNotMechanic(Schematic->NotMechanic());
        if (!APower)
            TakeFromSchematic(*S, *Schematic, AComponent);
    }
    // Power symbols take their pin names from the database record, which is why they skip
    // TakeFromSchematic above. For the others the article is looked up just when a "DB[" field
    // needs it, and GetFieldValues has to run before the fields are updated.
    if (APower) {
        S->GetDBPinNameSection(Db->GetPowerPins(), 1, true, false, true);
    } else if (HasDatabaseDataFields(S.get()) && kvndbdlg::FindDBArticle(Article) > 0) {
        kvndbdlg::GetFieldValues();
        UpdateSymbolDBDataFields(S.get());
    }
    ASymbol = S.release();
    return ml_Done;
}

// Most messages name the component, but the not-loaded ones name the symbol looked for. ml_Done
// and unknown codes give an empty string, which TRunReport::Add ignores.
String GetMecLoadMessage(int ACode, const TCompData& AComponent, bool APower, const String& AName)
{
    const String Full = FullNameOf(AComponent);
    const String& Article = AComponent.CmpArticle();
    switch (ACode) {
    case ml_NoArticle:
        return NetFormat(GetLanguageText(txNoArticle), {Full});
    case ml_ArticleUnknown:
        return NetFormat(GetLanguageText(txArticleUnknown), {Full, Article});
    case ml_SymbolFieldEmpty:
        return NetFormat(GetLanguageText(txSymbolFieldEmpty), {Full, Article});
    case ml_SymbolNotLoaded:
        return NetFormat(GetLanguageText(APower ? txPowerSymbolNotLoaded : txSymbolNotLoaded),
                         {AName});
    case ml_PowerPinsEmpty:
        return NetFormat(GetLanguageText(txPowerPinsEmpty), {Full, Article});
    default:
        return String();
    }
}

void PlaceMecLoadComponents(bool APower, bool AAsBoxes, TDocWindow& AWindow, TSymbols* ASelection,
                            TUndoList* AUndo, const T3DLongPoint& APoint, TDocPage* APage)
{
    TDrawing* D = AWindow.Drawing();
    if (!D || !D->MecComps)
        return;
    TMecComps* List = D->MecComps;
    String AltDef;
    // compare() gives nonzero when the names differ, so AltDef is filled just for a file other
    // than SYM.DEF; "sym.def" counts as the same and leaves it empty.
    if (TDefsObject* Settings = Defs();
        Settings && Settings->MechDefFile().compare(QLatin1String("SYM.DEF"), Qt::CaseInsensitive))
        AltDef = Settings->MechDefFile();
    TPlacingRun Run(APower ? txPowerLoadReport : txMecLoadReport, AltDef);
    const String Field = APower || !APage ? String() : APage->MechLoadDBField();
    {
        // The inner block ends the life of the wait cursor object before Finish shows the report.
        TMecLoadWaitCursor Wait;
        QHash<String, int> NameCount;
        // Names are counted without regard to case. With K1, k1 and M1 in the list, K1 counts
        // twice and M1 once, so just M1 gets its sub-name.
        for (int I = 0; I < List->Count(); ++I)
            ++NameCount[List->Items(I)->StringCmpName().toUpper()];
        // Without a page nothing is placed, but Finish below still frees the list.
        for (int I = 0; APage && I < List->Count(); ++I) {
            TCompData& E = *List->Items(I);
            const bool WithSubName = NameCount.value(E.StringCmpName().toUpper()) == 1;
            // Index -1 stands for the component itself. The cast to int matters: compared with the
            // unsigned size(), -1 would turn into a huge number and the loop would not run at all.
            for (int A = -1; A < int(E.AccessoryProcessedSymbols().size()); ++A) {
                TGdrSymbol* S = nullptr;
                String Name;
                int Code = ml_Done;
                try {
                    Code = CreateMecLoadSymbol(E, APower, AAsBoxes, A, S, Name, Field, AWindow,
                                               WithSubName);
                } catch (const std::exception& Error) {
                    // A failing symbol becomes a report line, and the loop goes on with the next
                    // accessory or component.
                    Run.Report.Add(FullNameOf(E) + QStringLiteral(": ") + ExceptionText(Error));
                    continue;
                }
                if (Code != ml_Done) {
                    Run.Report.Add(GetMecLoadMessage(Code, E, APower, Name));
                    continue;
                }
                if (!S)
                    continue;
                PlaceMade(AWindow, S, APage, APoint, Run.Step);
                if (ASelection)
                    ASelection->Add(S);
                // The flags are set after placing, so an entry that was skipped or failed stays
                // unprocessed. CreateMecLoadSymbol reads these same flags.
                if (A < 0) {
                    E.SetProcessed(true);
                } else {
                    E.AccessoryProcessedSymbols()[size_t(A)].Processed = true;
                    E.AccessoryProcessedSymbols()[size_t(A)].TheMec = S;
                }
            }
        }
    }
    Run.Finish(*D, AUndo, APage);
}

// Works on each entry in two passes. The first takes off the symbol string whatever matching
// symbols in the drawing already cover; the second loads and places each section that is left. A
// symbol's Processed flag serves here as a temporary mark for "already counted" and is cleared
// again at the end.
void PlaceSymbolSets(TDocWindow& AWindow, TDocPage* APage, const T3DLongPoint& APoint,
                     TUndoList* AUndo)
{
    TDrawing* D = AWindow.Drawing();
    if (!D || !D->MecComps)
        return;
    TMecComps* List = D->MecComps;
    TPlacingRun Run(txSymbolSetReport, String());
    TDatabaseData* Db = ProjectData(D);
    const TRefIDSyntax Syntax = List->Syntax();
    TBorrowedList<TSymbols> Found;
    String Previous;
    bool First = true;
    for (int I = 0; APage && I < List->Count(); ++I) {
        TCompData& E = *List->Items(I);
        if (IsBlank(E.StringCmpName()))
            continue;
        const String Full = E.GetStringCmpFullName(Syntax);
        // Neighbouring entries with the same full name share one search, so a symbol counted for
        // the first is not counted again for the second. This goes by adjacency: A, A, B, A
        // searches three times.
        if (First || Full != Previous) {
            if (Found)
                for (int J = 0; J < Found->Count(); ++J)
                    Found->Symbol(J)->SetProcessed(false);
            TSymbols* Hits = nullptr;
            D->TextFindSymbolsObject(TObjectTypeSet{ot_Symbol, ot_Cable}, tt_SymbolName, Full,
                                     fs_NormalSchematic, false, false, false, false, Hits);
            // An empty list stands in for a null result, so the loops below need no further test.
            Found.reset(Hits ? Hits : new TSymbols);
            // Marks left from elsewhere would make the matching below pass over these symbols.
            for (int J = 0; J < Found->Count(); ++J)
                Found->Symbol(J)->SetProcessed(false);
            Previous = Full;
            First = false;
        }
        const String& Article = E.CmpArticle();
        // Type and function start as the component's own values and are replaced when the database
        // knows the article.
        String Symbols, Pins, Type = E.CmpType(), Function = E.CmpFunction();
        if (!IsBlank(Article) && Db && Db->FindArticle(Article) > 0) {
            Db->GetFieldValues();
            Symbols = Db->GetSymbols();
            Pins = Db->GetPinNames();
            Type = Db->GetTypeVal();
            Function = Db->GetFunctionVal();
        }
        if (Symbols.trimmed().toUpper().startsWith(QLatin1String("(IGNORE)")))
            continue;
        TGdrSymbol* FirstFound = Found->Count() > 0 ? Found->Symbol(0) : nullptr;
        // Without a symbol string from the database, the library type of the first symbol found
        // can supply one, provided it is a multi-symbol; otherwise there is nothing to place for
        // this entry.
        if (IsBlank(Symbols)) {
            if (!FirstFound || !FirstFound->LibType() || !FirstFound->LibType()->MultiSymbol())
                continue;
            FirstFound->LibType()->GetSymbolAndPinStrings(Symbols, Pins);
        }
        TStringList SymbolList, NameList;
        try {
            ParseDBSectionString(Symbols, &SymbolList, &NameList);
        } catch (const std::exception& Error) {
            Run.Report.Add(Full + QStringLiteral(": ") + ExceptionText(Error));
            continue;
        }
        bool Replaced = false;
        // Ends early once the drawing's symbols have covered the whole string.
        for (int J = 0; J < Found->Count() && SymbolList.Count() > 0; ++J) {
            TGdrSymbol* S = Found->Symbol(J);
            const String Own = S->SymbolTexts() ? S->SymbolTexts()->Article() : String();
            // A symbol counts for this entry if it is not yet marked, has the same article
            // regardless of case, and belongs to the same group; group index 0 fits any group.
            if (S->Processed() || Own.compare(Article, Qt::CaseInsensitive) != 0 ||
                (S->MainGroupIndex() != 0 && S->MainGroupIndex() != E.CmpGroupIndex()))
                continue;
            // A simple string is exchanged for the fuller one of the multi-symbol's type and
            // parsed again. Replaced limits this to once per entry, as a further parse would bring
            // back sections already taken off.
            if (!Replaced && IsSimpleDBString(Symbols) && S->LibType() &&
                S->LibType()->MultiSymbol()) {
                S->LibType()->GetSymbolAndPinStrings(Symbols, Pins);
                ParseDBSectionString(Symbols, &SymbolList, &NameList);
                Replaced = true;
            }
            Integer State = 0;
            if (S->RemoveDBStringSection(false, true, false, &SymbolList, &NameList, Pins, State,
                                         nullptr, nullptr))
                S->SetProcessed(true);
        }
        // RemoveDBStringSectionItem shortens SymbolList, which is what ends the loop. It runs
        // before the load, so a symbol that can't be loaded is reported and passed over instead of
        // being tried forever.
        while (SymbolList.Count() > 0) {
            // The entry and its sub-name are copied first, since the removal takes both off their
            // lists.
            String Entry = SymbolList[0];
            const String SubName = NameList.Count() > 0 ? NameList[0] : String();
            TRemovedSection Removed;
            RemoveDBStringSectionItem(0, Pins, String(), &Removed, &NameList, &SymbolList);
            // The "=%" mark asks for an automatic reference and must be gone before the entry is
            // split: "REL=%" sets the flag and leaves "REL". It takes precedence over a type given
            // in the entry.
            const bool AutoReference = Entry.contains(QLatin1String("=%"));
            Entry.remove(QLatin1String("=%"));
            const TDBEntryParts Parts = SplitDBEntry(Entry);
            TGdrSymbol* S = LoadNamedSymbol(AWindow, Parts.Name);
            if (!S) {
                Run.Report.Add(NetFormat(GetLanguageText(txNoSymbolKnown), {Parts.Name}));
                continue;
            }
            if (AutoReference)
                S->AutoCreateReference(false);
            else if (Parts.Type1 != st_None)
                S->SetSymbolType(Parts.Type1, Parts.Type2);
            if (Parts.RefType != rt_Unchanged)
                S->SetReferenceType(Parts.RefType, false);
            if (Parts.State > 0 && S->ValidState(Parts.State))
                S->SetState(Parts.State);
            S->SetMainGroupIndex(E.CmpGroupIndex());
            if (TSymbolTexts* T = S->SymbolTexts()) {
                T->SetName(E.StringCmpName());
                T->SetArticle(Article);
                T->SetSymbType(Type);
                T->SetSymbFunction(Function);
                T->SetStringNameSubName(SubName);
                if (E.ReferenceID())
                    T->SetReferenceID(E.ReferenceID()->Copy());
            }
            // The removal above put this section's pin names into Removed; when they are blank,
            // the loaded names stay.
            if (!IsBlank(Removed.PinNames))
                S->GetDBPinNameSection(Removed.PinNames, 1, true, true, true);
            S->SetLay(ActiveLayer(AWindow));
            PlaceMade(AWindow, S, APage, APoint, Run.Step);
        }
    }
    // The loop clears marks when it changes to another name, so the last group is still marked
    // here.
    if (Found)
        for (int J = 0; J < Found->Count(); ++J)
            Found->Symbol(J)->SetProcessed(false);
    Run.Finish(*D, AUndo, APage);
}

// Starts from the services already set and replaces two entries, so the remaining ones survive the
// SetPlacementServices call.
void RegisterLoadPlacement()
{
    TPlacementServices Place = PlacementServices();
    Place.PlaceMecLoadComponents = [](TDocWindow& AWindow, const T3DLongPoint& APoint,
                                      bool APowerLoad) {
        TDrawing* D = AWindow.Drawing();
        TMainUndoList* History = AWindow.MainUndoList();
        TSelectStatus* Sel = AWindow.SelectStatus();
        TDefsObject* Settings = Defs();
        // Spacing applies to mechanical loads with the setting on and a current selection area.
        // When this is true, Sel and its CurArea are known to be non-null below.
        const bool Space = !APowerLoad && Settings && Settings->MechSpace() && Sel && Sel->CurArea;
        // The title must be set before placing, as it applies to the step recorded next.
        if (History)
            History->SetNextTitle(APowerLoad ? txPowerLoadTitle : txMecLoadTitle, 0,
                                  AWindow.LastPointed(), String());
        TSymbols* Collected = nullptr;
        if (Space) {
            // The area borrows the page's symbols: its old list goes without them.
            Collected = new TSymbols;
            if (TSymbols* Old = Sel->CurArea->Symbols()) {
                Old->Clear();
                delete Old;
            }
            // The area now holds the list that PlaceMecLoadComponents fills, so the placed symbols
            // end up as the selection.
            Sel->CurArea->SetSymbols(Collected);
        }
        IComponentDatabase* Db = D ? D->ComponentDatabase() : nullptr;
        // Begin and End must pair up, so End is called on the normal path and also in the handler
        // before the exception goes on.
        if (Db)
            Db->BeginMultipleDBLookups(false);
        try {
            PlaceMecLoadComponents(APowerLoad, !APowerLoad && Settings && Settings->MechBoxes(),
                                   AWindow, Collected, History, APoint, AWindow.CurPage());
        } catch (...) {
            if (Db)
                Db->EndMultipleDBLookups();
            throw;
        }
        if (Db)
            Db->EndMultipleDBLookups();
        // Testing Space first matters, because Collected is null without it. Fewer than two
        // symbols leave nothing to space.
        if (!Space || Collected->Count() < 2)
            return false;
        // The placed symbols are spaced in a row from the point at once.
        const TSelectionServices& Services = SelectionServices();
        if (!Services.SetSpaceAnchor)
            return false;
        Sel->MultiSelect = true;
        TSelectionServices::TSpaceOptions Options;
        Options.Align = true;
        Options.AlfaSort = true;
        Services.SetSpaceAnchor(*Sel, APoint, Options);
        AWindow.SetCommandMode(M_SpaceEnd);
        if (HasPreviewServices() && PreviewServices().LineFigur)
            AWindow.SetRubbFigur(
                PreviewServices().LineFigur(AWindow.DrawControl(), APoint, AWindow.MouseSnap()));
        AWindow.SetRubberBand(true);
        AWindow.SetHint(GetLanguageText(txSpaceHint));
        // True is returned just on this path, where the window has been switched to the spacing
        // command.
        return true;
    };
    Place.PlaceAvailComponents = [](TDocWindow& AWindow, const T3DLongPoint& APoint, bool) {
        if (TMainUndoList* History = AWindow.MainUndoList())
            History->SetNextTitle(txSymbolSetTitle, 0, AWindow.LastPointed(), String());
        PlaceSymbolSets(AWindow, AWindow.CurPage(), APoint, AWindow.MainUndoList());
        // Placing has freed the pending list and added symbols, so the list window and the
        // listeners are told afterwards.
        AvailListWindowSetUpdate(&AWindow, av_All);
        TAvailSymbolsChange Change;
        Change.Added = true;
        AWindow.EventLaunchers().FireAvailSymbolsChanged(&AWindow, Change);
        return false;
    };
    SetPlacementServices(std::move(Place));
    SetMissingMechSymbolsFinder([](TDrawing& ADrawing, TDocPage& APage) {
        // The caller gets a newly allocated list even when no unknown symbol turns up.
        auto* Unknown = new TSymbols;
        FindUnknownMecSymbols(false, ADrawing, &APage, Unknown);
        return Unknown;
    });
}
