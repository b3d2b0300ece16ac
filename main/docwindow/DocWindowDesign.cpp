// Symbol design: one extra page of the window's project becomes the symbol, and leaving puts
// the project back as it was.

#include "cadfile/SymbolPages.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/PageReference.h"
#include "docwindow/DesignModeServices.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowFileServices.h"
#include "docwindow/DocWindowHost.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/ProgramState.h"
#include "model/DrawControl.h"
#include "model/DrawSwitches.h"
#include "model/FontEdit.h"
#include "model/GdrText.h"
#include "model/SymbolTexts.h"
#include "symbols/DataFieldServices.h"
#include "symbols/LibType.h"
#include "symbols/Reference.h"
#include "uicore/Dialogs.h"

#include <QDir>

struct TDocWindow::TDesignSaved {
    // Each part is put back only when it was taken (an entry that failed half-way).
    bool ProjectTaken = false;
    bool Saved = true;
    bool NewFile = true;
    String FileName;
    String Caption;
    bool DisplayMarker = true;
    Integer DIAFineSnap = 0;
    Integer GRPFineSnap = 0;
    bool ElectricLines = false;
    bool LayersTaken = false;
    TLayControl LayControl;
    int LastPageNo = 0;
    std::unique_ptr<TStringList> LayNames, ProjectAskData, ProjectUserData, LocalAskData;
    // The settings design mode overrides for this run only (never written).
    bool SettingsHeld = false;
    TDocPage* Page = nullptr;
    // Font design: the stroke font whose character the page shows.
    std::unique_ptr<TEditFontArray> Font;
};

namespace {

std::unique_ptr<TStringList> CopyOf(const TStringList* AList)
{
    auto Copy = std::make_unique<TStringList>();
    if (AList)
        Copy->Assign(AList);
    return Copy;
}

void RefillFrom(TStringList* ATarget, const std::unique_ptr<TStringList>& ASaved)
{
    if (!ATarget || !ASaved)
        return;
    ATarget->Clear();
    ATarget->Assign(ASaved.get());
}

// The fine snap of design mode: a tenth of a normal snap that divides 10 mm.
Integer DesignFineSnap(Integer ANormal, Integer AFine)
{
    return ANormal > 0 && 10000 % ANormal == 0 ? ANormal / 10 : AFine;
}

constexpr TKvnKey HeldKeys[] = {kk_AlignGrid, kk_GridOnLists, kk_AskForSymbolName};

} // namespace

TGdrLibType* TDocWindow::LoadDesignType(const TProjectFileServices& AFiles, const String& AName)
{
    // The reader lists a new type in the project; the symbol being designed is no type of it.
    TLibTypes* Types = FDrawing->LibTypes();
    const int Before = Types ? Types->Count() : 0;
    TGdrLibType* Type = AFiles.LoadSymbol(AName, *FDrawing, FNormalSnap);
    if (Type && Types && Types->IndexOf(Type) >= Before)
        Types->Extract(Type);
    return Type;
}

namespace {

// The symbol page holds nothing drawn yet: its own texts and reference do not count, and it has
// no sheet header (a project page would).
bool NothingDesigned(const TDocPage& APage)
{
    return APage.TDrawingObjects::Empty();
}

} // namespace

TDocPage* TDocWindow::DesignPage() const
{
    return FDesignSaved ? FDesignSaved->Page : nullptr;
}

bool TDocWindow::DesignSymbol(bool AStart, const String& AFileName, const String& AForceLibtype,
                              TObject* ADataLink, bool ALocalLoad)
{
    if (!FDrawing)
        return false;
    if (AStart) {
        if (FInDesignSymbol)
            return false;
        try {
            EnterDesignSymbol(AFileName, AForceLibtype, ADataLink, ALocalLoad);
        } catch (const std::exception& E) {
            // The project is put back as far as the entry had come.
            RestoreFromDesign();
            const String Text = GetLanguageText(2010) + QStringLiteral("&&") + AFileName +
                                QStringLiteral("&&") + QString::fromUtf8(E.what());
            LogMessage(Text);
            ErrorMessageBox(Text);
            return false;
        }
        if (FInDesignFont)
            StartFontDesign();
        if (IDocWindowHost* Host = DocWindowHost())
            Host->DesignModeChanged(*this, true);
        SwapPickMenus(true);
        return true;
    }
    if (!FInDesignSymbol)
        return false;
    const bool Forced = AForceLibtype == QLatin1String("#ForceClose");
    if (!Forced && !CloseQuery())
        return false;
    if (!Forced && !FinishFontDesign())
        return false;
    RestoreFromDesign();
    FInDesignFont = false;
    if (IDocWindowHost* Host = DocWindowHost())
        Host->DesignModeChanged(*this, false);
    SwapPickMenus(false);
    return true;
}

void TDocWindow::StartFontDesign()
{
    TDocPage* Page = DesignPage();
    IDocWindowHost* Host = DocWindowHost();
    const TEditFontLoader& Loader = EditFontLoader();
    if (!Loader) {
        // Plain symbol design goes on.
        MessageDlgOk(ProgramTitle(), GetLanguageText(63510), mtWarning);
        FInDesignFont = false;
        return;
    }
    String File = QDir(ProgramFolder()).filePath(QStringLiteral("*.chr"));
    std::unique_ptr<TEditFontArray> Font;
    if (Page && Host &&
        Host->GetListFileName(GetLanguageText(63511), QStringLiteral("*.chr|*.chr"),
                              QStringLiteral(".chr"), File))
        Font = Loader(File);
    if (!Font) {
        FInDesignFont = false;
        return;
    }
    Font->SetFontFile(File);
    Font->LoadEditChar(Page->GetMarginRect(), 65, Page->Lines(), Page->Arcs());
    FDesignSaved->Font = std::move(Font);
    FEventLaunchers.FireProgramStateChanged(this);
    Redraw();
}

bool TDocWindow::FinishFontDesign()
{
    TDocPage* Page = DesignPage();
    TEditFontArray* Font = FDesignSaved ? FDesignSaved->Font.get() : nullptr;
    if (!FInDesignFont || !Font || !Page)
        return true;
    try {
        // The character shown counts as a change of the font: stored alone it was never written.
        if (!FDrawing->Saved())
            Font->LoadNewEditChar(Page->GetMarginRect(), Font->CurCharNo(), Page->Lines(),
                                  Page->Arcs(), true);
    } catch (const std::exception& E) {
        // The character does not fit the font: design stays, nothing is lost.
        ErrorMessageBox(QString::fromUtf8(E.what()));
        return false;
    }
    if (Font->FontChanged() && !Font->SaveToFile(Font->FontFile())) {
        ErrorMessageBox(Format(GetLanguageText(63512), {Font->FontFile()}));
        return false;
    }
    return true;
}

void TDocWindow::EnterDesignSymbol(const String& AFileName, const String& AForceLibtype,
                                   TObject* ADataLink, bool ALocalLoad)
{
    auto Saved = std::make_shared<TDesignSaved>();
    FDesignSaved = Saved;
    if (FMainUndoList && UndoServices().Clear)
        UndoServices().Clear(*FMainUndoList);
    if (ClearSelectStatus(true))
        FEventLaunchers.FireSelectionChanged(this);
    ClearCommandStatus(dm_Off);
    FSymbolMode = sm_Connection;
    FInDesignSymbol = true;
    FEventLaunchers.FireProgramStateChanged(this);
    FRequestAutoSave = false;

    Saved->Saved = FDrawing->Saved();
    Saved->NewFile = FDrawing->NewFile();
    Saved->FileName = FDrawing->FileName;
    Saved->Caption = windowTitle();
    Saved->DisplayMarker = ShowMarkers;
    Saved->DIAFineSnap = FDrawing->DIAFineSnap();
    Saved->GRPFineSnap = FDrawing->GRPFineSnap();
    Saved->ElectricLines = FElectricLines;
    Saved->LastPageNo = FCurPage ? FDrawing->Pages()->IndexOf(FCurPage) : 0;
    Saved->LayNames = CopyOf(FDrawing->LayNames());
    Saved->ProjectAskData = CopyOf(FDrawing->ProjectAskData());
    Saved->ProjectUserData = CopyOf(FDrawing->ProjectUserData());
    Saved->LocalAskData = CopyOf(FDrawing->LocalAskData());
    Saved->ProjectTaken = true;
    Saved->LayControl = FDrawControl->LayControl;
    Saved->LayersTaken = true;
    FLastPageNo = Saved->LastPageNo;

    if (TDefsObject* D = Defs()) {
        Saved->SettingsHeld = true;
        D->HoldValue(kk_AlignGrid, 0);
        D->HoldValue(kk_GridOnLists, 1);
        D->HoldValue(kk_AskForSymbolName, 1);
    }
    SetPageTabsVisible();
    SetDividerTabsVisible();
    UpdateMenus();

    TDocPage* Shown = FCurPage;
    const bool RefActive = Shown && Shown->PageReference() && Shown->PageReference()->Active();
    NewPage(-(FDrawing->Pages()->Count() + 1), pf_Normal);
    TDocPage* Page = FCurPage;
    // A sheet of no size has no view to show the symbol in (a size name the size tables do not
    // know): the page shown lends its measures, else the symbol gets an A3 sheet.
    if (Page->PageWidth() <= 0 || Page->PageHeight() <= 0) {
        const bool Lend = Shown && Shown->PageWidth() > 0 && Shown->PageHeight() > 0;
        Page->SetVertical(Lend && Shown->Vertical());
        Page->SetPageWidth(Lend ? Shown->PageWidth() : 420000);
        Page->SetPageHeight(Lend ? Shown->PageHeight() : 297000);
        // The A3 sheet's frame is the sheet itself (an absolute margin rectangle).
        Page->SetMargins(Lend ? Shown->Margins() : TLongRect{297000, 0, 0, 420000});
    }
    Saved->Page = Page;
    Page->SetTextCorner(255);
    Page->SetScale(1);
    Page->SetPageType(pt_Schematic);
    Page->SetPageFunction(pf_Normal);
    if (TPageReference* Ref = Page->PageReference())
        Ref->SetActive(RefActive);

    FDrawing->SetDIAFineSnap(DesignFineSnap(FDrawing->DIANormalSnap(), FDrawing->DIAFineSnap()));
    FDrawing->SetGRPFineSnap(DesignFineSnap(FDrawing->GRPNormalSnap(), FDrawing->GRPFineSnap()));
    ShowMarkers = true;
    FDrawing->SetSaved(true);

    const TProjectFileServices& Files = ProjectFileServices();
    TGdrLibType* Type = nullptr;
    if (AFileName.trimmed().isEmpty()) {
        FDrawing->SetNewFile(true);
        FDrawing->FileName = GetLanguageText(34);
    } else {
        FDrawing->SetNewFile(ALocalLoad);
        FDrawing->FileName = AFileName;
        if (!AForceLibtype.isEmpty())
            Type = LoadLibType(AForceLibtype);
        else if (Files.LoadSymbol)
            Type = LoadDesignType(Files, AFileName);
        // A file that cannot be read keeps its name on the page, but a save asks for a name:
        // the empty page must never overwrite it.
        if (!Type)
            FDrawing->SetNewFile(true);
    }
    // A type edited from a project: its fields (and their copies on the page) read that project.
    if (auto* Link = dynamic_cast<IDataLink*>(ADataLink); Link && Type && Type->HasDataFields())
        Link->LinkDataFields(Type->DataFields());
    // A type no list owns is the window's until it is laid out.
    std::unique_ptr<TGdrLibType> Loose;
    const bool NewSymbol = !Type;
    if (!Type)
        Type = new TGdrLibType(FDrawing->FileName);
    if (!FDrawing->LibTypes() || FDrawing->LibTypes()->IndexOf(Type) < 0)
        Loose.reset(Type);
    PlaceDesignType(Type, NewSymbol);
    setWindowTitle(FDrawing->FileName);
    SetPageGlobals();

    FElectricLines = false;
    UpdateSpeedBars();
    // Every layer visible and layer 0 the active one; layer 0 is drawn only while visible.
    FDrawControl->SetAllLaysVisible(0);
    FDrawControl->LayControl.LaysModes[0] = 3;
    FFullScreen = true;
    Redraw();
}

void TDocWindow::PlaceDesignType(TGdrLibType* AType, bool ANewSymbol)
{
    TDocPage* Page = DesignPage();
    if (!Page || !AType)
        return;
    const bool Blank = ANewSymbol;
    T3DLongPoint Offset{};
    CenterFigureOnPage(Page, AType, -1, FNormalSnap, true, false, true, 1, Offset);
    // A symbol file without a reference gets none until one is placed: saved unchanged, the
    // file keeps its bytes. A new symbol starts with the default one.
    if (Blank || AType->Reference() || !Page->Reference())
        return;
    // A signal's reference stands where its type text stands and looks like it.
    const TGdrText* TypeText = AType->SymbolType1() == st_Signal && Page->SymbolTexts()
                                   ? Page->SymbolTexts()->TypeText()
                                   : nullptr;
    if (!TypeText) {
        delete Page->Reference();
        Page->SetReference(nullptr);
        return;
    }
    TReference* Ref = Page->Reference();
    Ref->SetRefType(rt_SignalRef);
    Ref->SetPosition(TypeText->Position());
    if (auto* Text = dynamic_cast<TGdrText*>(Ref->RefObject()))
        Text->CopyTextShape(TypeText, true);
}

void TDocWindow::RestoreFromDesign()
{
    std::shared_ptr<TDesignSaved> Saved = std::move(FDesignSaved);
    if (!Saved)
        return;
    StopSearchThread();
    ClearSelectStatus(true);
    ClearCommandStatus(dm_Off);
    FSymbolMode = sm_Normal;
    if (Saved->Page && FDrawing->Pages()->IndexOf(Saved->Page) >= 0)
        FDrawing->RemovePage(Saved->Page, true);
    FDrawing->SetPageIndex(-1);
    if (Saved->ProjectTaken) {
        FElectricLines = Saved->ElectricLines;
        FDrawing->SetSaved(Saved->Saved);
        FDrawing->SetNewFile(Saved->NewFile);
        FDrawing->FileName = Saved->FileName;
        ShowMarkers = Saved->DisplayMarker;
        FDrawing->SetDIAFineSnap(Saved->DIAFineSnap);
        FDrawing->SetGRPFineSnap(Saved->GRPFineSnap);
        RefillFrom(FDrawing->LayNames(), Saved->LayNames);
        RefillFrom(FDrawing->ProjectAskData(), Saved->ProjectAskData);
        RefillFrom(FDrawing->ProjectUserData(), Saved->ProjectUserData);
        RefillFrom(FDrawing->LocalAskData(), Saved->LocalAskData);
        setWindowTitle(Saved->Caption);
    }
    if (Saved->LayersTaken) {
        FDrawControl->LayControl = Saved->LayControl;
        FDrawControl->LayControl.LayerGroupSelected.clear();
        FDrawControl->LayControl.LayerGroupName.clear();
    }
    if (Saved->SettingsHeld)
        if (TDefsObject* D = Defs())
            for (TKvnKey Key : HeldKeys)
                D->ReleaseValue(Key);
    FInDesignSymbol = false;
    FEventLaunchers.FireProgramStateChanged(this);
    FFullScreen = true;
    SetPageTabsVisible();
    SetDividerTabsVisible();
    ChangePage(Saved->LastPageNo + 1, false, false);
    UpdateMenusAndSpeedBars();
    Redraw();
}

void TDocWindow::GetCurDesignSymbol(const String& AName)
{
    TDocPage* Page = DesignPage();
    if (!FInDesignSymbol || !Page || AName.trimmed().isEmpty())
        return;
    if (NothingDesigned(*Page)) {
        TGdrLibType* Type = nullptr;
        if (AName.startsWith(u'#'))
            Type = LoadLibType(AName);
        else if (ProjectFileServices().LoadSymbol)
            Type = LoadDesignType(ProjectFileServices(), AName);
        FDrawing->SetNewFile(!Type);
        FDrawing->SetSaved(true);
        FDrawing->FileName = AName;
        std::unique_ptr<TGdrLibType> Loose(
            Type && FDrawing->LibTypes() && FDrawing->LibTypes()->IndexOf(Type) < 0 ? Type
                                                                                    : nullptr);
        PlaceDesignType(Type, false);
        SetPageGlobals();
        setWindowTitle(AName);
        FFullScreen = true;
        Redraw();
        return;
    }
    // A symbol placed inside the symbol being designed.
    ChangeCommand(c_Symbol, false);
    FSymbolMode = sm_Normal;
    UpdateMenusAndSpeedBars();
    if (TGdrSymbol* S = LoadSymbol(AName, false)) {
        SetCurrentSymbol(std::unique_ptr<TGdrSymbol>(S));
        CallCommandHandler(hk_Symbol, *this, std::nullopt, cf_Get, mbLeft);
    }
}

void TDocWindow::CheckRepositionSymbolTexts()
{
    TDocPage* Page = DesignPage();
    if (!FInDesignSymbol || !Page || !NothingDesigned(*Page))
        return;
    TGdrLibType Blank(FDrawing->FileName);
    T3DLongPoint Offset{};
    CenterFigureOnPage(Page, &Blank, -1, FNormalSnap, true, false, true, 1, Offset);
    Redraw();
}
