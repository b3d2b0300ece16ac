/*
 * Brings the symbols of a drawing page in line with the components read from a net file. One run
 * object lives for the whole pass: it looks up each component's symbol by name, updates it when
 * found and otherwise loads and places a new one. Deviations become entries in the caller's list,
 * and a change that needs consent is asked about right after its entry. The processed marks set
 * along the way let the closing pass report symbols that no component reached, so that pass must
 * come after the components and before the run object ends. Its destructor clears the marks and
 * hands the collected undo step to the window.
 */
#include "connectivity/gui/MechanicalPlacement.h"

#include "connectivity/NetBuilder.h"
#include "connectivity/netfiles/NetFiles.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "editing/MainUndoList.h"
#include "editing/UndoList.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/Geometry.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "foundation/Units.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <memory>
#include <unordered_set>

namespace {

constexpr Word txGoOn = 70;
constexpr Word txNoDeviations = 71;
constexpr Word txPlacementTitle = 1480;

// What a question answers: go on with the change, skip it, or skip it and stop the run.
enum class TAnswer {
    Yes,
    No,
    Cancel
};

// Upper case on both sides of the comparison, so names that differ only in case count as the same
// type.
String TypeKey(const String& AFile)
{
    return GetFileNamePart(0, AFile).toUpper();
}

// Brings a direction in tenths of a degree into 0 to 3599. The remainder keeps the sign of its
// operand, hence the correction: -900 gives 2700, and 4500 gives 900. Without it, a symbol already
// at 2700 would look turned against a file value of -900.
Integer Normalized(Integer ADirection)
{
    const Integer dir = ADirection % 3600;
    return dir < 0 ? dir + 3600 : dir;
}

// One run over the components of a file: the error entries, the cancel flag and the one undo
// step of the run. Symbols are recorded once, before their first change.
class TPlacementRun {
public:
    TPlacementRun(TDocWindow& AWindow, TDocPage& APage, TStringList& AErrors)
        : FWindow(AWindow), FPage(APage), FDCt(AWindow.DrawControl()),
          FNets(AWindow.Drawing(), nullptr), FStep(std::make_unique<TUndoList>(0))
    {
        FNets.ErrorList = &AErrors;
        // The entries of a net file's run, as reading a net list reports them.
        FNets.CheckOptions = TNets::NetListCheckOptions();
        // The alternative definition file stays empty without settings or when they name SYM.DEF
        // in any case. It is passed along with each symbol load.
        if (TDefsObject* settings = Defs();
            settings &&
            settings->MechDefFile().compare(QLatin1String("SYM.DEF"), Qt::CaseInsensitive) != 0)
            FAltDef = settings->MechDefFile();
        FOrigin = APage.Origo();
    }
    // The processed marks go, and what was changed becomes one step of the window's history
    // (also after a failure: those changes were made).
    ~TPlacementRun()
    {
        for (int i = 0; FPage.Symbols() && i < FPage.Symbols()->Count(); ++i)
            FPage.Symbols()->Symbol(i)->SetProcessed(false);
        // An empty step is dropped, so a run that changed nothing leaves no entry in the history.
        if (FStep->Count() == 0)
            return;
        if (TMainUndoList* history = FWindow.MainUndoList()) {
            history->SetNextTitle(txPlacementTitle, 0, FWindow.LastPointed(), String());
            history->AddUndoItem(uf_List, &FPage, FStep.release(), nullptr);
        }
    }
    TPlacementRun(const TPlacementRun&) = delete;
    TPlacementRun& operator=(const TPlacementRun&) = delete;

    bool Cancelled() const { return FCancelled; }
    int ErrorCount() const { return FNets.ErrorCount(); }
    void Component(const TNetFileComp& AComp);
    void MissingNets();

private:
    // Entry without a question; S is null when there is no symbol on the page to point at.
    String Entry(TErrorMsg AKind, const String& AText, TGdrSymbol* S)
    {
        return FNets.ErrorMessage(AKind, AText, nullptr, nullptr, &FPage, S, nullptr, nullptr);
    }
    // The entry, then the question whether to go on with the change.
    TAnswer Ask(TErrorMsg AKind, const String& AText, TGdrSymbol* S);
    // Asked for a protected symbol; an unprotected one changes at once.
    bool Allowed(bool AProtected, TErrorMsg AKind, const String& AText, TGdrSymbol* S)
    {
        // The question comes once per kind of change: a protected symbol that is both moved and
        // turned is asked about twice, and one change can be accepted and the other refused.
        return !AProtected || Ask(AKind, AText, S) == TAnswer::Yes;
    }
    // Before the first change of S: its state on the step, and erased from the screen once.
    void BeforeChange(TGdrSymbol* S);
    TGdrSymbol* Load(const String& AType);
    TGdrSymbol* Replace(TGdrSymbol* AOld, const String& AType);
    void Update(TGdrSymbol* S, const TNetFileComp& AComp);
    void Place(const TNetFileComp& AComp, const String& AFullName);
    TLines* Lines() const { return FPage.Lines(); }
    // File coordinates count from the page origin: with the origin at (100, 50), a component at
    // (20, 30) lands on (120, 80). Z is the origin's own.
    T3DLongPoint OnPage(const TNetFileComp& AComp) const
    {
        return {AComp.X + FOrigin.X, AComp.Y + FOrigin.Y, FOrigin.Z};
    }

    TDocWindow& FWindow;
    TDocPage& FPage;
    TDrawControl* FDCt;
    TNets FNets;
    std::unique_ptr<TUndoList> FStep;
    // Holds the symbols whose undo data is already on the step, including those this run inserted.
    std::unordered_set<const TGdrSymbol*> FRecorded;
    // The symbol that is off the screen at the moment and still has to be drawn, or null.
    TGdrSymbol* FErased = nullptr;
    String FAltDef;
    T3DLongPoint FOrigin{};
    bool FCancelled = false;
};

TAnswer TPlacementRun::Ask(TErrorMsg AKind, const String& AText, TGdrSymbol* S)
{
    const String entry = Entry(AKind, AText, S);
    const Word answer = AskYesNoCancel(
        ProgramTitle(), Format(QStringLiteral("%s&&%s"), {entry, GetLanguageText(txGoOn)}),
        mtConfirmation, 1);
    if (answer == 1)
        return TAnswer::Yes;
    if (answer == 2)
        return TAnswer::No;
    // Any answer other than 1 or 2 ends the run. The flag stops the remaining changes of this
    // component as well as the components after it.
    FCancelled = true;
    return TAnswer::Cancel;
}

void TPlacementRun::BeforeChange(TGdrSymbol* S)
{
    // Only the first call for a symbol records anything, so undo returns to the state before the
    // run and not to one between a move and a rotation. The processed bit is masked out because
    // Update has already set it, and undo would otherwise bring the mark back.
    if (FRecorded.insert(S).second) {
        // The status word holds the protection; the move record position, direction, layer,
        // orientation and mirroring, and undoing it drags the joined line ends back.
        FStep->AddUndoItem(uf_SChange, &FPage, S, new TStatusData(S->LStatus & ~so_Processed));
        const Byte mirror =
            Byte((S->VMirrored() ? md_VMirrored : 0) | (S->HMirrored() ? md_HMirrored : 0));
        FStep->AddUndoItem(uf_Move, &FPage, S,
                           new TMoveData(S->Position(), S->Direction(), S->Lay(), S->Orientation(),
                                         mirror, &FPage, nullptr));
    }
    if (FDCt && FErased != S) {
        S->UnDraw(FDCt);
        FErased = S;
    }
}

TGdrSymbol* TPlacementRun::Load(const String& AType)
{
    TGdrSymbol* S = FWindow.LoadSymbolWith(AType, false, true, FAltDef);
    // Marked at once, so a symbol this run brought in is not reported by MissingNets.
    if (S)
        S->SetProcessed(true);
    return S;
}

TGdrSymbol* TPlacementRun::Replace(TGdrSymbol* AOld, const String& AType)
{
    TGdrSymbol* S = Load(AType);
    // Loading comes first, so a type that cannot be loaded leaves the old symbol untouched.
    if (!S)
        return nullptr;
    // Taken while the old symbol is still in the list; afterwards its place could not be found.
    const int index = FPage.Symbols()->IndexOf(AOld);
    S->Place(nullptr, AOld->Position(), AOld->Orientation(), AOld->Lay(), false);
    if (S->Direction() != AOld->Direction())
        S->RotateSymbol(nullptr, AOld->Direction(), nullptr, false);
    if (S->Lay() != AOld->Lay())
        S->MoveLay(S->Lay(), AOld->Lay());
    if (AOld->VMirrored())
        S->Mirror(nullptr, true, nullptr, true);
    if (AOld->Protect())
        S->SetProtect(true);
    if (TSymbolTexts* to = S->SymbolTexts(); to && AOld->SymbolTexts()) {
        const TSymbolTexts* from = AOld->SymbolTexts();
        to->SetName(from->Name());
        to->SetSymbType(from->SymbType());
        to->SetArticle(from->Article());
        to->SetSymbFunction(from->SymbFunction());
    }
    if (FDCt && FErased != AOld)
        AOld->UnDraw(FDCt);
    // The old symbol leaves with its joins and is kept by the step; the new one takes its
    // place in the list.
    FStep->RemoveSymbol(nullptr, AOld, Lines(), &FPage, nullptr, nullptr, false, false);
    FPage.InsertSymbol(S);
    FStep->AddUndoItem(uf_Remove, &FPage, S, nullptr);
    // If the old symbol stood at 3 and the new one went in at 9, it moves from 9 to 3. An index
    // below zero means the old one was not in the list, and the new one stays where it was
    // inserted.
    if (const int now = FPage.Symbols()->IndexOf(S); index >= 0 && now != index)
        FPage.Symbols()->Move(now, index);
    // Counting the new symbol as recorded keeps BeforeChange from adding state records for it, as
    // undoing the insertion covers its later changes too. Counting it as erased is right because
    // it was never drawn; Update draws it at the end.
    FRecorded.insert(S);
    FErased = S;
    return S;
}

void TPlacementRun::Update(TGdrSymbol* S, const TNetFileComp& AComp)
{
    // Set before any question, so a symbol whose changes are all refused still counts as reached.
    S->SetProcessed(true);
    const String full = AComp.Name;
    // 1. Another mechanical type: the symbol is replaced after the question.
    const String type = AComp.PcbType;
    if (!FCancelled && S->LibType() && TypeKey(S->LibType()->LibName()) != TypeKey(type) &&
        Ask(em_MecTypeChanged, type, S) == TAnswer::Yes) {
        // From here on S is the new symbol, and the steps below compare it with the file. When
        // loading fails, they go on with the old one.
        if (TGdrSymbol* replaced = Replace(S, type))
            S = replaced;
        else
            Entry(em_SymbolNotFound, Format(QStringLiteral("%s, %s"), {full, type}), nullptr);
    }
    Byte lay = AComp.Lay;
    // Without a valid position, the location, direction, mirroring and layer all stay; protection
    // and article are still compared.
    if (AComp.PosValid) {
        const T3DLongPoint pos = S->Position();
        if (!FCancelled && (pos.X - FOrigin.X != AComp.X || pos.Y - FOrigin.Y != AComp.Y) &&
            Allowed(S->Protect(), em_ProtMoved, FormatPoint2DText(AComp.X, AComp.Y, -1), S)) {
            BeforeChange(S);
            S->MoveSymbol(nullptr, OnPage(AComp), Lines(), false);
        }
        const Integer dir = Normalized(AComp.Direction);
        if (!FCancelled && S->Direction() != dir &&
            Allowed(S->Protect(), em_ProtRot, Format(QStringLiteral("%.1f"), {dir / 10.0}), S)) {
            BeforeChange(S);
            S->RotateSymbol(nullptr, dir, Lines(), false);
        }
        if (!FCancelled && S->VMirrored() != AComp.Mirrored &&
            Allowed(S->Protect(), em_ProtMirror, String(), S)) {
            BeforeChange(S);
            S->Mirror(nullptr, true, Lines(), true);
            // A changed mirroring decides the layer in place of the file's value, 2 when mirrored
            // and 1 when not, so this must come before the layer comparison.
            lay = AComp.Mirrored ? 2 : 1;
        }
        if (!FCancelled && S->Lay() != lay &&
            Allowed(S->Protect(), em_ProtNewLay, String::number(lay), S)) {
            BeforeChange(S);
            S->MoveLay(S->Lay(), lay);
        }
    }
    // Setting protection on an unprotected symbol happens without a question; taking it away needs
    // a yes.
    if (!FCancelled && S->Protect() != AComp.Protect &&
        Allowed(S->Protect(), em_ProtRemoved, String(), S)) {
        BeforeChange(S);
        S->SetProtect(AComp.Protect);
    }
    if (!FCancelled) {
        const String article = S->SymbolTexts() ? S->SymbolTexts()->Article() : String();
        // Articles are only reported, never changed, and a blank one on either side is no
        // mismatch.
        if (!IsBlank(article) && !IsBlank(AComp.Article) &&
            article.compare(AComp.Article, Qt::CaseInsensitive) != 0)
            Entry(em_ArtMissMatch, AComp.Article, S);
    }
    // Reached after a cancel too, so a symbol erased for an earlier change gets back on the
    // screen. The reset lets the next component start with nothing erased.
    if (FDCt && FErased == S)
        S->Draw(FDCt);
    FErased = nullptr;
}

void TPlacementRun::Place(const TNetFileComp& AComp, const String& AFullName)
{
    TGdrSymbol* S = Load(AComp.PcbType);
    if (!S) {
        Entry(em_SymbolNotFound, Format(QStringLiteral("%s, %s"), {AFullName, AComp.PcbType}),
              nullptr);
        return;
    }
    S->Place(nullptr, OnPage(AComp), S->Orientation(), S->Lay(), false);
    const Integer dir = Normalized(AComp.Direction);
    if (S->Direction() != dir)
        S->RotateSymbol(nullptr, dir, nullptr, false);
    Byte lay = AComp.Lay;
    if (AComp.Mirrored) {
        S->Mirror(nullptr, true, nullptr, true);
        lay = 2;
    } else
        lay = 1;
    if (S->Lay() != lay)
        S->MoveLay(S->Lay(), lay);
    if (AComp.Protect)
        S->SetProtect(true);
    if (TSymbolTexts* texts = S->SymbolTexts()) {
        texts->SetName(AComp.Name);
        texts->SetSymbType(AComp.Type);
        texts->SetArticle(AComp.Article);
    }
    FPage.InsertSymbol(S);
    FStep->AddUndoItem(uf_Remove, &FPage, S, nullptr);
    FRecorded.insert(S);
    if (FDCt)
        S->Draw(FDCt);
}

void TPlacementRun::Component(const TNetFileComp& AComp)
{
    // Such a component leaves its symbol unmarked, so MissingNets can still report that symbol.
    if (!AComp.HasMecData || IsBlank(AComp.PcbType))
        return;
    const String full = AComp.Name;
    // The page is searched afresh for each component, so a name repeated in the file can find the
    // symbol placed for it earlier.
    if (TGdrSymbol* S = FPage.TextFindSymbol(tt_SymbolName, full))
        Update(S, AComp);
    else
        Place(AComp, full);
}

void TPlacementRun::MissingNets()
{
    const TSymbols* symbols = FPage.Symbols();
    for (int i = 0; symbols && i < symbols->Count(); ++i) {
        TGdrSymbol* S = symbols->Symbol(i);
        // Only visible electrical symbols with connections are reported; the rest are not expected
        // in the file.
        if (S->SymbolObjectType() == ot_Symbol && S->SymbolType1() != st_NoneElectric &&
            !S->NotElectric() && S->Visible() && S->HasConnections() && !S->Processed())
            Entry(em_NoNetSymbol, String(), S);
    }
}

} // namespace

bool ApplyMechanicalPlacement(TDocWindow& AWindow, TDocPage& APage, int& AErrorCount,
                              TStringList& AErrors, const String& AFormat, const String& AFileName)
{
    AErrorCount = 0;
    if (APage.PageType() != pt_GroundPlane || APage.PageFunction() != pf_Normal ||
        !AWindow.Drawing())
        return false;
    TNetFileContent content;
    String error;
    if (!ReadNetListFile(AFormat, AFileName, content, nullptr, error)) {
        // A file that cannot be read is said so; the page stays as it is.
        ErrorMessageBox(error);
        return false;
    }
    {
        // The inner block ends the run before the message below, so the marks are cleared and the
        // undo step is handed over by then. The count has to be read inside it.
        TPlacementRun run(AWindow, APage, AErrors);
        for (const TNetFileComp& comp : content.Comps) {
            if (run.Cancelled())
                break;
            run.Component(comp);
        }
        run.MissingNets();
        AErrorCount = run.ErrorCount();
    }
    // True means there are entries to show. Changes to unprotected symbols make no entry of their
    // own, so a run with nothing but those ends in the message and false.
    if (AErrorCount > 0)
        return true;
    MessageDlgOk(ProgramTitle(), GetLanguageText(txNoDeviations), mtInformation);
    return false;
}
