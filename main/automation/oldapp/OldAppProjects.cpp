// IApp: opening, creating, choosing, saving and closing projects; project data, application
// data, designations, the database update and printing.

#include "automation/oldapp/OldAppProjects.h"
#include "automation/oldapp/OldApp.h"
#include "automation/oldapp/OldAppState.h"

#include "automation/CallerInteraction.h"

#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "foundation/LogMessages.h"
#include "mainwindow/MainForm.h"
#include "model/ApplicationData.h"
#include "printing/PrinterDialog.h"
#include "symbols/LibType.h"

#include <QMdiSubWindow>

namespace kvn {

using namespace oldapp;

namespace oldapp {

// A std::exception from opening is logged and turned into nullptr, so the members built on this
// return handle 0 through HandleOfWindow instead of raising an automation error.
TDocWindow* OpenDocument(const QString& AMember, const String& AFileName, TLoadSaveFile AFileType,
                         bool ANewFile, bool AUseFileLock)
{
    // Forgotten before the attempt: without a main window the early return then leaves no choice
    // behind, and CurrentProject falls back to the active window.
    SetCurrentProject(nullptr);
    TMainForm* Form = TheMainForm();
    if (!Form)
        return nullptr;
    TDocWindow* Win = nullptr;
    try {
        Win = RunForCaller(AMember, [&] {
            return Form->OpenFile(AFileName, AFileType, ANewFile, true, AUseFileLock);
        });
    } catch (const std::exception& E) {
        LogMessage(QStringLiteral("IApp: opening %1 failed: %2").arg(AFileName, E.what()));
        Win = nullptr;
    }
    // Runs after a failure too, where the nullptr keeps the choice cleared.
    SetCurrentProject(Win);
    return Win;
}

// The result belongs to the drawing or page. Going through PageOf also makes the page the one
// FoundPage returns.
TApplicationData* DataOfPage(int APageNo, bool ACreate)
{
    TDocWindow* Win = CurrentProject();
    if (!Win)
        return nullptr;
    // Project level: ACreate plays no part here, the drawing's own object is returned as it is.
    if (APageNo < 0)
        return Win->Drawing()->ApplicationData();
    TDocPage* Page = PageOf(Win, APageNo);
    if (!Page)
        return nullptr;
    // The page is given the raw pointer; nothing here keeps or frees it.
    if (!Page->ApplicationData() && ACreate)
        Page->SetApplicationData(new TApplicationData);
    return Page->ApplicationData();
}

// Both windows may be null, as the handles they come from may match no open window; the result is
// then false, except that a missing source does not matter when the destination already has the
// type.
bool TransferLibType(TDocWindow* ASource, TDocWindow* ADestination, const String& AName)
{
    if (!ADestination || !ADestination->Drawing()->LibTypes())
        return false;
    // Asked before the source is looked at: a type already there is never replaced, even if the
    // source's type of that name differs.
    if (ADestination->Drawing()->LibTypes()->FindType(AName, 0, false, false))
        return true;
    if (!ASource || !ASource->Drawing()->LibTypes())
        return false;
    TGdrLibType* Type = ASource->Drawing()->LibTypes()->FindType(AName, 0, false, false);
    if (!Type)
        return false;
    // A copy: a type in two projects' lists would be freed twice when they close.
    ADestination->Drawing()->LibTypes()->InsertLibType(Type->Copy(), false);
    return true;
}

} // namespace oldapp

namespace {

// A visible-text bit of SetProjectTextsVisible and the text kind it stands for.
constexpr TMainTextType ProjectTextKinds[] = {tt_PinName,        tt_PinFunction,   tt_PinLabel,
                                              tt_PinDescription, tt_SymbolName,    tt_SymbolType,
                                              tt_SymbolArticle,  tt_SymbolFunction};

// The chosen project's drawing, else that of the active window. It is looked up on each call, so
// the pointer should not be kept between members.
TDrawing* CurrentDrawing()
{
    TDocWindow* Win = CurrentProject();
    return Win ? Win->Drawing() : nullptr;
}

// Element i of the array into line i of AList, from the array's lower bound; stops at the
// first line the list does not have.
bool WriteByPosition(TStrings* AList, const QVariant& AData)
{
    int Lower = 0;
    const QVariantList Items = ArrayElements(AData, &Lower);
    for (int K = 0; K < Items.size(); ++K) {
        const int At = Lower + K;
        if (At < 0 || At >= AList->Count())
            return false;
        AList->SetStrings(At, Items[K].toString());
    }
    return true;
}

// The project-level branch of the application-data members catches its failures (false); the
// page-level one lets them reach the caller as automation errors.
template <class F> bool ByLevel(int APageNo, F&& ABody)
{
    // Page numbers count from 0, so 0 is already page level and runs unguarded.
    if (APageNo >= 0)
        return ABody();
    try {
        return ABody();
    } catch (const std::exception&) {
        return false;
    }
}

// Any other number throws rather than falling back to some aspect, so the call belongs inside a
// try block, as in S_CreateReferenceID.
TAspectKind AspectOfType(int AType)
{
    switch (AType) {
    case 1:
        return asFunction;
    case 2:
        return asLocation;
    case 3:
        return asProduct;
    default:
        throw Exception(QStringLiteral("Unknown aspect"));
    }
}

} // namespace

// Returns the new window's handle, or 0 on failure. Name and title are set before the window
// becomes the chosen project, so a failure in either leaves none chosen.
std::int32_t TApp::S_CreateProject(const QString& AProjectTitle, const QString& AFileName)
{
    SetCurrentProject(nullptr);
    TMainForm* Form = TheMainForm();
    if (!Form)
        return 0;
    try {
        TDocWindow* Win = RunForCaller(QStringLiteral("IApp.CreateProject"),
                                       [&] { return Form->NewFile(false, true); });
        if (!Win)
            return 0;
        Win->UpdateFileName(AFileName);
        Win->Drawing()->SetTitle(AProjectTitle);
        SetCurrentProject(Win);
        return HandleOfWindow(Win);
    } catch (const std::exception& E) {
        LogMessage(QStringLiteral("IApp.CreateProject: %1").arg(E.what()));
        // Getting the handle comes after the choice was set; should it throw, the choice must not
        // outlive the 0 returned.
        SetCurrentProject(nullptr);
        return 0;
    }
}

// Refused while the main window designs symbols; the previous choice is dropped then as well, so
// after a 0 later members act on the active window.
std::int32_t TApp::S_OpenProject(const QString& AFilename)
{
    TMainForm* Form = TheMainForm();
    if (!Form || Form->InDesignSymbolMode()) {
        SetCurrentProject(nullptr);
        return 0;
    }
    return HandleOfWindow(
        OpenDocument(QStringLiteral("IApp.OpenProject"), AFilename, ls_Project, false, true));
}

// Differs from S_OpenProject in the two flags: the template is opened as a new file and without
// the file lock.
std::int32_t TApp::S_OpenProjectTemplate(const QString& AFilename)
{
    TMainForm* Form = TheMainForm();
    if (!Form || Form->InDesignSymbolMode()) {
        SetCurrentProject(nullptr);
        return 0;
    }
    TDocWindow* Win = OpenDocument(QStringLiteral("IApp.OpenProjectTemplate"), AFilename,
                                   ls_Project, true, false);
    // The section that belongs to the template is taken out, so the project made from it does not
    // carry it on.
    if (Win)
        Win->Drawing()->ApplicationData()->EraseSection(QStringLiteral("[TemplateData]"));
    return HandleOfWindow(Win);
}

// The counterpart of the test in S_OpenProject: a symbol opens only while the current project is
// in symbol design.
std::int32_t TApp::S_OpenSymbol(const QString& AFilename)
{
    // Must be asked before OpenDocument, which clears the choice and so could change what
    // CurrentProject returns.
    TDocWindow* Current = CurrentProject();
    if (!Current || !Current->InDesignSymbol()) {
        SetCurrentProject(nullptr);
        return 0;
    }
    return HandleOfWindow(
        OpenDocument(QStringLiteral("IApp.OpenSymbol"), AFilename, ls_Symbol, false, true));
}

// The closed window is not cleared from the choice here. ChosenProject drops it once it is closing
// or gone; if the window stays open, it stays the current project.
void TApp::S_CloseProject(std::int32_t ProjectNo, bool SavedCheck)
{
    TDocWindow* Win = WindowOfHandle(ProjectNo);
    SetCurrentProject(Win);
    if (!Win)
        return;
    // Without SavedCheck the drawing counts as saved, so its changes are given up without a
    // question.
    if (!SavedCheck)
        Win->Drawing()->SetSaved(true);
    // The close may ask about the changes: without user its default, Yes, saves a named project;
    // a new one has no file chosen for it and stays open.
    RunForCaller(QStringLiteral("IApp.CloseProject"), [&] {
        // Inside the MDI area the frame around the document is closed, not just its content; a
        // window without such a parent is closed itself.
        if (auto* Sub = qobject_cast<QMdiSubWindow*>(Win->parentWidget()))
            Sub->close();
        else
            Win->close();
    });
}

// Writes the project to AFilename while the open document keeps its own file name and changed
// state. An exception from saving reaches the caller, after the restore.
void TApp::S_SaveWorkFile(std::int32_t AProjectNo, const QString& AFilename)
{
    TDocWindow* Win = WindowOfHandle(AProjectNo);
    SetCurrentProject(Win);
    if (!Win)
        return;
    TDrawing* Drawing = Win->Drawing();
    const String OldName = Drawing->FileName;
    const bool OldSaved = Drawing->Saved();
    // Restores in its destructor, so name and saved flag come back also when the save throws. Name
    // is a reference to OldName, which is declared earlier and therefore outlives this object;
    // keep that order.
    struct TRestore {
        TDrawing* D;
        const String& Name;
        bool Saved;
        ~TRestore()
        {
            D->FileName = Name;
            D->SetSaved(Saved);
        }
    } Restore{Drawing, OldName, OldSaved};
    // FileSave takes only the file type, so the target name has to be put into the drawing first.
    Drawing->FileName = AFilename;
    RunForCaller(QStringLiteral("IApp.SaveWorkFile"),
                 [&] { Win->FileSave(Win->InDesignSymbol() ? ls_Symbol : ls_Project); });
}

// Both results are emptied first, so without a project the caller gets two empty values and
// nothing from an earlier call.
void TApp::S_GetProjectData(QVariant& Defs, QVariant& Data)
{
    Defs = QVariant();
    Data = QVariant();
    TDrawing* D = CurrentDrawing();
    if (!D)
        return;
    try {
        Defs = TextArray(TextLines(D->ProjectAskData()));
        Data = TextArray(TextLines(D->ProjectUserData()));
    } catch (const std::exception&) {
        // Reading the second list may fail after the first succeeded; the two belong together, so
        // neither is returned alone.
        Defs = QVariant();
        Data = QVariant();
    }
}

// Replaces existing lines by position and adds none. The member has no result, so a text beyond
// the last line is dropped silently and the lines before it stay changed.
void TApp::S_SetProjectData(const QVariant& Data)
{
    TDrawing* D = CurrentDrawing();
    if (!D || !D->ProjectUserData())
        return;
    try {
        WriteByPosition(D->ProjectUserData(), Data);
    } catch (const std::exception&) {
    }
}

void TApp::S_SetProjectTextsVisible(std::int32_t ATexts, std::int32_t AVisible)
{
    TDrawing* D = CurrentDrawing();
    if (!D)
        return;
    // ATexts picks the kinds to change, AVisible gives their new state. With ATexts 5 and AVisible
    // 1 the bits 0 and 2 are picked: pin names are shown, pin labels hidden, the other six kinds
    // stay as they were. The 8 must match the length of ProjectTextKinds; higher bits are ignored.
    for (int Bit = 0; Bit < 8; ++Bit)
        if (ATexts & (1 << Bit))
            D->VisibleTexts[ProjectTextKinds[Bit]] = (AVisible & (1 << Bit)) != 0;
}

// AFilename is used as the name of the library type to copy; no file is opened. Unknown handles
// give null windows, which the helper turns into false, and that result is not passed on.
void TApp::S_TransferLibType(std::int32_t SrcProjectNo, std::int32_t DstProjectNo,
                             const QString& AFilename)
{
    // ChosenProject, not CurrentProject: if nothing was chosen, nullptr is put back at the end.
    // Putting back the active window would fix the members to it when the user switches.
    TDocWindow* Remembered = ChosenProject();
    try {
        oldapp::TransferLibType(WindowOfHandle(SrcProjectNo), WindowOfHandle(DstProjectNo),
                                AFilename);
    } catch (const std::exception&) {
    }
    SetCurrentProject(Remembered);
}

// Reports the active window and leaves the chosen project alone, unlike S_GetActiveProject.
std::int32_t TApp::S_GetActiveProjectHandle()
{
    return HandleOfWindow(ActiveDocWindow());
}

void TApp::S_GetProjectName(QString& AFileName)
{
    AFileName.clear();
    if (TDrawing* D = CurrentDrawing())
        AFileName = D->FileName;
}

// Clearing the choice is the lasting effect: CurrentProject now returns the active window, and
// later members follow it until a project is chosen again.
std::int32_t TApp::S_GetActiveProject()
{
    SetCurrentProject(nullptr);
    return HandleOfWindow(CurrentProject());
}

void TApp::S_GetApplicationData(QVariant& Data)
{
    Data = QVariant();
    if (TDrawing* D = CurrentDrawing())
        Data = TextArray(TextLines(D->ApplicationData()));
}

// Replaces the whole text. Data that is no array yields no elements and so leaves the application
// data empty.
void TApp::S_SetApplicationData(const QVariant& Data)
{
    TDrawing* D = CurrentDrawing();
    if (!D)
        return;
    TApplicationData* AppData = D->ApplicationData();
    AppData->Clear();
    for (const QVariant& Line : ArrayElements(Data))
        AppData->Add(Line.toString());
}

void TApp::S_GetProjectTitle(QString& ATitle)
{
    ATitle.clear();
    if (TDrawing* D = CurrentDrawing())
        ATitle = D->Title();
}

bool TApp::S_SetProjectTitle(const QString& ATitle)
{
    TDrawing* D = CurrentDrawing();
    if (!D)
        return false;
    D->SetTitle(ATitle);
    return true;
}

// Marks the project as changed, it does not ask. A page number from 0 also stamps that page with
// the present time.
bool TApp::S_FileNotSaved(std::int32_t PageNo)
{
    TDocWindow* Win = CurrentProject();
    if (!Win)
        return false;
    // Done before the page is checked: for a page number that does not exist the result is false,
    // yet the project is already marked.
    Win->Drawing()->SetSaved(false);
    if (PageNo < 0)
        return true;
    TDocPage* Page = PageOf(Win, PageNo);
    if (!Page)
        return false;
    Page->SetPageTime(CurrentPackedTime());
    return true;
}

// An unknown handle leaves the earlier choice in force, where S_CloseProject and S_SaveWorkFile
// would clear it.
bool TApp::S_SetOleProject(std::int32_t ProjectNo)
{
    TDocWindow* Win = WindowOfHandle(ProjectNo);
    if (!Win)
        return false;
    SetCurrentProject(Win);
    return true;
}

bool TApp::S_InsertProject(std::int32_t PageNo, const QString& AFilename,
                           const QString& APageNumber, std::int32_t Options)
{
    TDocWindow* Win = CurrentProject();
    if (!Win)
        return false;
    const auto& Insert = PageServices().InsertFile;
    // The insertion is a function supplied from elsewhere and may be unset; calling an empty
    // std::function would throw.
    if (!Insert) {
        LogMissing("InsertProject", "the insertion of project files");
        return false;
    }
    try {
        const int Before = Win->Drawing()->Pages()->Count();
        TInsertFileRequest Request;
        Request.FileType = ls_Project;
        // From a page index counted from 0 to a position counted from 1, kept inside the project.
        // With 5 pages, PageNo 2 gives 3, -1 gives 1 and 9 gives 6, behind the last page.
        Request.Position = std::clamp(int(PageNo), 0, Before) + 1;
        Request.FileName = AFilename;
        Request.PageNumber = APageNumber;
        Request.KeepPageNumbers = (Options & 1) != 0;
        Request.AutomaticRenaming = (Options & 2) != 0;
        RunForCaller(QStringLiteral("IApp.InsertProject"), [&] { Insert(*Win, Request); });
        // Success is read from the page count, so a run that ends without adding a page, but also
        // without an exception, returns false.
        return Win->Drawing()->Pages()->Count() > Before;
    } catch (const std::exception&) {
        return false;
    }
}

bool TApp::S_ApplicationDataReadSection(std::int32_t PageNo, const QString& ASection,
                                        QVariant& Data)
{
    Data = QVariant();
    auto Read = [&] {
        TApplicationData* AppData = DataOfPage(PageNo, false);
        // A page that exists but has no application data is not a failure: it reads as an empty
        // array with true. Only a missing project or page gives false.
        if (!AppData && (PageNo < 0 || !CurrentPage(PageNo)))
            return false;
        QStringList Result;
        // A blank section name means the whole text, section headings included; TextLines accepts
        // the null AppData of a page without any.
        if (IsBlankSection(ASection)) {
            Result = TextLines(AppData);
        } else if (AppData) {
            TStringList Section;
            AppData->SectionLines(SectionName(ASection), &Section);
            Result = TextLines(&Section);
        }
        Data = TextArray(Result);
        return true;
    };
    if (!ByLevel(PageNo, Read)) {
        Data = QVariant();
        return false;
    }
    return true;
}

// Here a blank section is refused, as a single value needs a section to be looked up in.
bool TApp::S_ApplicationDataReadString(std::int32_t PageNo, const QString& ASection,
                                       const QString& AIdent, const QString& ADefault,
                                       QString& AValue)
{
    AValue.clear();
    if (IsBlankSection(ASection) || !CurrentProject())
        return false;
    auto Read = [&] {
        if (PageNo >= 0 && !CurrentPage(PageNo))
            return false;
        TApplicationData* AppData = DataOfPage(PageNo, false);
        // ADefault also stands in when the page has no application data at all, and the result is
        // still true.
        AValue = AppData ? AppData->ReadString(SectionName(ASection), AIdent, ADefault) : ADefault;
        return true;
    };
    if (!ByLevel(PageNo, Read)) {
        AValue.clear();
        return false;
    }
    return true;
}

bool TApp::S_ApplicationDataWriteSection(std::int32_t PageNo, const QString& ASection,
                                         const QVariant& Data)
{
    auto Write = [&] {
        // With ACreate true a page gets its application data object on the first write.
        TApplicationData* AppData = DataOfPage(PageNo, true);
        if (!AppData)
            return false;
        const QVariantList Items = ArrayElements(Data);
        // A blank section name replaces everything, all sections included.
        if (IsBlankSection(ASection)) {
            AppData->Clear();
            for (const QVariant& Line : Items)
                AppData->Add(Line.toString());
            return true;
        }
        const String Name = SectionName(ASection);
        // Erased first, so old entries missing from Data do not survive. A null Data stops after
        // this step, which is the way to delete a section; an array goes on to WriteSection.
        AppData->EraseSection(Name);
        if (!IsNullArgument(Data)) {
            TStringList Section;
            for (const QVariant& Line : Items)
                Section.Add(Line.toString());
            AppData->WriteSection(Name, &Section);
        }
        return true;
    };
    return ByLevel(PageNo, Write);
}

// Blank names are turned away before DataOfPage runs, so a refused call does not leave an empty
// data object on the page.
bool TApp::S_ApplicationDataWriteString(std::int32_t PageNo, const QString& ASection,
                                        const QString& AIdent, const QString& AValue)
{
    if (IsBlankSection(ASection) || !CurrentProject())
        return false;
    auto Write = [&] {
        TApplicationData* AppData = DataOfPage(PageNo, true);
        if (!AppData)
            return false;
        AppData->WriteString(SectionName(ASection), AIdent, AValue);
        return true;
    };
    return ByLevel(PageNo, Write);
}

bool TApp::S_CreateReferenceID(std::int32_t AType, const QString& AID, const QString& ADiscr)
{
    TDrawing* D = CurrentDrawing();
    if (!D || !D->ReferenceIDs())
        return false;
    try {
        const TAspectKind Aspect = AspectOfType(AType);
        // An aspect that already has a list gets the designation merged into it; otherwise AddID
        // takes it with the aspect. Either way a null result means false.
        if (TReferenceIDList* List = D->ReferenceIDs()->List(Aspect))
            return List->MergeStrReferenceID(AID, ADiscr) != nullptr;
        return D->ReferenceIDs()->AddID(Aspect, AID, ADiscr) != nullptr;
    } catch (const std::exception&) {
        return false;
    }
}

// The arguments set the scope: a symbol handle means that symbol, else a page number from 0 that
// page, else the whole project.
bool TApp::S_UpdateProjectFromDB(std::int32_t APage, std::int32_t SymbolHandle)
{
    TDocWindow* Win = CurrentProject();
    if (!Win)
        return false;
    const TUpdateFromDatabase& Update = OldAppDatabaseUpdate();
    if (!Update) {
        LogMissing("UpdateProjectFromDB", "the update from the component database");
        return false;
    }
    try {
        if (SymbolHandle != 0) {
            // A negative APage is allowed here; FindSymbol then looks for the symbol on all pages.
            const TFoundSymbol Found = FindSymbol(Win, APage, SymbolHandle);
            return Found && Update(*Win, Found.Page, Found.Symbol);
        }
        if (APage >= 0) {
            // A page number out of range returns false and must not fall through to the update of
            // the whole project.
            TDocPage* Page = PageOf(Win, APage);
            return Page && Update(*Win, Page, nullptr);
        }
        return Update(*Win, nullptr, nullptr);
    } catch (const std::exception&) {
        return false;
    }
}

// A field that exists already is not added twice and also counts as success.
bool TApp::S_CreateSymbolDataField(const QString& AName)
{
    TDrawing* D = CurrentDrawing();
    if (!D || !D->SymbolAskData())
        return false;
    if (D->SymbolAskData()->IndexOf(AName) < 0)
        D->SymbolAskData()->Add(AName);
    return true;
}

// The number passed is ignored; the current project is printed. True means that the dialog ended
// without an exception, not that something was printed.
bool TApp::S_PrintProject(std::int32_t)
{
    TDocWindow* Win = CurrentProject();
    if (!Win)
        return false;
    // The picture is held only while the dialog runs, so the normal and the failing path both have
    // to free it.
    TDrawing::LoadWatermarkPicture();
    try {
        RunForCaller(QStringLiteral("IApp.PrintProject"),
                     [&] { ShowPrintDialog(Win, Win->InDesignSymbol(), *Win->Drawing(), 1); });
    } catch (const std::exception&) {
        TDrawing::FreeWatermarkPicture();
        return false;
    }
    TDrawing::FreeWatermarkPicture();
    return true;
}

} // namespace kvn
