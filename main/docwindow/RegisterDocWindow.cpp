/*
 * Connects the document window to the libraries around it by filling service records and the
 * handler registry with callbacks. Each callback gets its window from its argument or looks up the
 * last activated one at the time of the call, so none of them keeps a window pointer. Records that
 * other libraries also fill are fetched, changed in one entry and set back, which keeps the
 * entries already there. DocWindowHooks is the other side of this: it lists what should be
 * connected, with a test for each item.
 */
#include "docwindow/RegisterDocWindow.h"

#include "cadfile/CadFileServices.h"
#include "cadfile/IoCadFile.h"
#include "cadfile/ProjectFileIo.h"
#include "cadfile/RegisterCadFile.h"
#include "commandcontrol/DocumentWindow.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowFileServices.h"
#include "docwindow/DocWindowServices.h"
#include "files/ProjectData.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "platform/graphics/Metafiles.h"
#include "symbols/LibType.h"
#include "symbols/LibTypeCode.h"
#include "symbols/Reference.h"
#include "uicore/Dialogs.h"

#include <QApplication>

namespace {

using TClick = void (TDocWindow::*)(QObject*);

// Pairs a handler's registry name with the window method that serves it. The two are independent:
// renaming a method leaves the name that callers use as it was, and a misspelt name still
// compiles.
struct TNamedClick {
    const char* Name;
    // A pointer to a member function, so it needs a window to be called on. RegisterDocWindow
    // supplies that window when the handler runs.
    TClick Click;
};

// RegisterDocWindow turns each row into one registered handler. Only methods that return nothing
// and take just the sender fit TClick; a method with another signature needs a registration of its
// own, as "ESCPressed" has.
const TNamedClick NamedClicks[] = {
    {"EditDrawClick", &TDocWindow::EditDrawClick},
    {"FunctionsSymbolsClick", &TDocWindow::FunctionsSymbolsClick},
    {"FunctionsLinesClick", &TDocWindow::FunctionsLinesClick},
    {"FunctionsTextsClick", &TDocWindow::FunctionsTextsClick},
    {"FunctionsArcsClick", &TDocWindow::FunctionsArcsClick},
    {"FunctionsAreasClick", &TDocWindow::FunctionsAreasClick},
    {"FunctionsStraightLinesClick", &TDocWindow::FunctionsStraightLinesClick},
    {"FunctionsSlopingLinesClick", &TDocWindow::FunctionsSlopingLinesClick},
    {"FunctionsCurvedLinesClick", &TDocWindow::FunctionsCurvedLinesClick},
    {"FunctionsRectLinesClick", &TDocWindow::FunctionsRectLinesClick},
    {"FunctionsArcLinesClick", &TDocWindow::FunctionsArcLinesClick},
    {"FunctionsAngledLinesClick", &TDocWindow::FunctionsAngledLinesClick},
    {"FunctionsExtendLineClick", &TDocWindow::FunctionsExtendLineClick},
    {"FunctionsFillAreaClick", &TDocWindow::FunctionsFillAreaClick},
    {"FunctionsFillArcClick", &TDocWindow::FunctionsFillArcClick},
    {"FunctionsElectricLinesClick", &TDocWindow::FunctionsElectricLinesClick},
    {"FunctionsJumperLinkClick", &TDocWindow::FunctionsJumperLinkClick},
    {"ActFunctionsWithWireNoExecute", &TDocWindow::ActFunctionsWithWireNoExecute},
    {"FunctionsWithArrowsExecute", &TDocWindow::FunctionsWithArrowsExecute},
    {"FunctionsWithIsolationExecute", &TDocWindow::FunctionsWithIsolationExecute},
    {"FunctionsRefFrameClick", &TDocWindow::FunctionsRefFrameClick},
    {"InsertCloudClick", &TDocWindow::InsertCloudClick},
    {"FunctionsDataFieldClick", &TDocWindow::FunctionsDataFieldClick},
    {"FunctionsPictureClick", &TDocWindow::FunctionsPictureClick},
    {"FunctionsObjectClick", &TDocWindow::FunctionsObjectClick},
    {"FunctionsDesignCheckClick", &TDocWindow::FunctionsDesignCheckClick},
    {"FunctionsDbUpdateClick", &TDocWindow::FunctionsDbUpdateClick},
    {"FunctionsExchangeArtFieldsClick", &TDocWindow::FunctionsExchangeArtFieldsClick},
    {"FunctionsWriteCmdIdsFileClick", &TDocWindow::FunctionsWriteCmdIdsFileClick},
    {"FunctionsDBMenuClick", &TDocWindow::FunctionsDBMenuClick},
    {"FunctionsDBArticleClick", &TDocWindow::FunctionsDBArticleClick},
    {"FunctionsDbTypeClick", &TDocWindow::FunctionsDbTypeClick},
    {"FunctionsDbInsertClick", &TDocWindow::FunctionsDbInsertClick},
    {"FunctionsInternalDBClick", &TDocWindow::FunctionsInternalDBClick},
    {"FunctionsApproveArtClick", &TDocWindow::FunctionsApproveArtClick},
    {"FunctionsGetAutoComTextsClick", &TDocWindow::FunctionsGetAutoComTextsClick},
    {"InsertionBtnClick", &TDocWindow::InsertionBtnClick},
    {"FunctionsCountUpClick", &TDocWindow::FunctionsCountUpClick},
    {"FunctionsCountDownClick", &TDocWindow::FunctionsCountDownClick},
    {"FunctionsKeyboardClick", &TDocWindow::FunctionsKeyboardClick},
    {"FunctionsIsometricClick", &TDocWindow::FunctionsIsometricClick},
    {"SetDataButton", &TDocWindow::SetDataButton},
    {"GetDataButton", &TDocWindow::GetDataButton},
    {"ViewPrevPageClick", &TDocWindow::ViewPrevPageClick},
    {"ViewNextPageClick", &TDocWindow::ViewNextPageClick},
    {"ViewSelectPageClick", &TDocWindow::ViewSelectPageClick},
    {"ViewGotoPageClick", &TDocWindow::ViewGotoPageClick},
    {"ViewPrevSelectedPageClick", &TDocWindow::ViewPrevSelectedPageClick},
    {"ViewHistoryBackClick", &TDocWindow::ViewHistoryBackClick},
    {"ViewHistoryForwardClick", &TDocWindow::ViewHistoryForwardClick},
    {"ViewHistorySelectClick", &TDocWindow::ViewHistorySelectClick},
    {"ViewZoomClick", &TDocWindow::ViewZoomClick},
    {"ViewZoomInClick", &TDocWindow::ViewZoomInClick},
    {"ViewZoomOutClick", &TDocWindow::ViewZoomOutClick},
    {"ViewZoomPrevClick", &TDocWindow::ViewZoomPrevClick},
    {"ViewZoomAllClick", &TDocWindow::ViewZoomAllClick},
    {"ViewUserViewClick", &TDocWindow::ViewUserViewClick},
    {"ViewHomeClick", &TDocWindow::ViewHomeClick},
    {"ViewRedrawClick", &TDocWindow::ViewRedrawClick},
    {"ViewPrevSelectedZoomClick", &TDocWindow::ViewPrevSelectedZoomClick},
    {"ViewShowTextsClick", &TDocWindow::ViewShowTextsClick},
    {"ViewScrollLeftClick", &TDocWindow::ViewScrollLeftClick},
    {"ViewScrollRightClick", &TDocWindow::ViewScrollRightClick},
    {"ViewScrollUpClick", &TDocWindow::ViewScrollUpClick},
    {"ViewScrollDownClick", &TDocWindow::ViewScrollDownClick},
    {"ViewLeftClick", &TDocWindow::ViewLeftClick},
    {"ViewRightClick", &TDocWindow::ViewRightClick},
    {"ViewUpClick", &TDocWindow::ViewUpClick},
    {"ViewDownClick", &TDocWindow::ViewDownClick},
    {"ViewObjLeftClick", &TDocWindow::ViewObjLeftClick},
    {"ViewObjRightClick", &TDocWindow::ViewObjRightClick},
    {"ViewObjUpClick", &TDocWindow::ViewObjUpClick},
    {"ViewObjDownClick", &TDocWindow::ViewObjDownClick},
    {"MarkersOnOff", &TDocWindow::MarkersOnOff},
    {"FunctionsNormalSnapClick", &TDocWindow::FunctionsNormalSnapClick},
    {"FunctionsSnapInObjectsClick", &TDocWindow::FunctionsSnapInObjectsClick},
    {"UpdateViewMenu", &TDocWindow::UpdateViewMenu},
};

// The project of the window whose tool windows are shown, as the cross references see it.
class TActiveProject : public IActiveSymbolProject {
public:
    TObject* CurrentPage() override
    {
        // The window is looked up on each call because one TActiveProject object serves all
        // windows. Keeping the pointer in the object would give the page of a window that is no
        // longer the active one.
        TDocWindow* Window = LastActivatedDocWindow();
        return Window ? static_cast<TObject*>(Window->CurPage()) : nullptr;
    }
    // Read once per name and file time: the project's list shares a type it holds.
    TGdrLibType* LoadSymbolFileAsLibType(const String& AFileName) override
    {
        // Without an active window both the drawing and the type stay null, and the next test
        // returns that null to the caller.
        TDocWindow* Window = LastActivatedDocWindow();
        TDrawing* Drawing = Window ? Window->Drawing() : nullptr;
        TGdrLibType* Type = Window ? Window->LoadLibType(AFileName) : nullptr;
        // Three cases end here: nothing was loaded, the window has no drawing, or the drawing has
        // no type list. In the last two the loaded type is handed out without being entered in a
        // list.
        if (!Type || !Drawing || !Drawing->LibTypes())
            return Type;
        // The window may give back a type the list already holds. IndexOf finds it at 0 or higher,
        // and returning it here keeps it from being inserted a second time.
        if (Drawing->LibTypes()->IndexOf(Type) >= 0)
            return Type;
        // The caller gets the pointer that InsertLibType returns, not Type. Use the returned one
        // from here on, as the list may answer with a type it already holds.
        return Drawing->LibTypes()->InsertLibType(Type, false);
    }
};

} // namespace

// Each record is completed in a local variable and then handed over in one call, so no reader
// meets a half-filled one. The handlers are registered last, after the services.
void RegisterDocWindow()
{
    RegisterWireNumberPlcCommands();
    // Starts from an empty record, not from a copy of the registered one, so this function has to
    // fill every entry that the window's file code relies on.
    TProjectFileServices Files;
    // ACurPage is a reference to a pointer: the loader can choose the page that is current after
    // loading, and the caller sees that choice.
    Files.Load = [](const String& AFileName, TDrawing& ADrawing, TDocPage*& ACurPage,
                    TObject* ADataLink) {
        return LoadProjectFile(AFileName, ADrawing, ACurPage, ADataLink);
    };
    // The address of the function is stored, not its result. The question is therefore answered as
    // of the moment the service is called, after whichever load came last.
    Files.LoadedEmpty = &LastLoadedFileWasEmpty;
    Files.LoadedProjectName = &LastLoadedProjectName;
    Files.Save = &SaveProjectFile;
    Files.SaveRecover = &SaveRecoveryCopy;
    Files.Busy = &ProjectFileBusy;
    Files.LoadSymbol = [](const String& AFileName, TDrawing& ADrawing, Integer ASnap) {
        return LoadSymbolAsLibType(AFileName, ADrawing, ASnap);
    };
    Files.SaveSymbol = [](String& AFileName, TDrawing& ADrawing, TDocPage& APage) {
        // Saving a symbol uses the program's own reader-writer object. If there is none, or its
        // Active flag is set, the save is refused with false before anything is touched.
        TIoCadFile* Io = ProgramCadFile();
        if (!Io || Io->Active)
            return false;
        return Io->SaveDataFile(AFileName, false, true, nullptr, &APage, &ADrawing);
    };
    SetProjectFileServices(std::move(Files));
    // "#" names code a figure (a rectangle with its pins, a terminal ...) built from the name.
    TSymbolSourceServices Sources = SymbolSourceServices();
    // ASnap and AMechanical change places between this parameter list and the call below. An
    // Integer and a bool convert into each other without an error, so a mix-up here can compile
    // and only show as wrong figures.
    Sources.MakeFigure = [](const String& AName, TDrawing& ADrawing, int AUnitIndex,
                            bool AMechanical, Integer ASnap) {
        return DecodeLibTypeText(AName, ADrawing.DefTexts(), AUnitIndex, ASnap, AMechanical);
    };
    // Sources began as a copy of the registered record, so the entries set by other libraries,
    // such as the symbol menu or the database lookup, survive this call. Setting a fresh record
    // would clear them.
    SetSymbolSourceServices(std::move(Sources));
    RegisterPasswordQuestions();
    // Answers null when no window was activated or the window has no drawing, so whoever asks for
    // the texts must be ready for null.
    SetActiveDefTextsProvider([]() -> TDefTexts* {
        TDocWindow* Window = LastActivatedDocWindow();
        return Window && Window->Drawing() ? Window->Drawing()->DefTexts() : nullptr;
    });
    // The static object is made on the first call and lives until the program ends, so a pointer
    // handed out earlier stays valid when the user changes windows. Its answers then follow the
    // new window. Null means that there is no active window at all.
    SetActiveSymbolProjectProvider([]() -> IActiveSymbolProject* {
        static TActiveProject Project;
        return LastActivatedDocWindow() ? &Project : nullptr;
    });
    // Goes through all widgets of the application, not just the top-level ones, because a document
    // window may be embedded in another widget. AsDocWindow gives null for other widgets, and
    // those are skipped.
    SetMetafileRedrawHook([] {
        for (QWidget* Widget : QApplication::allWidgets())
            if (TDocWindow* Window = AsDocWindow(Widget))
                Window->RepaintFormAndCursor();
    });
    for (const TNamedClick& Entry : NamedClicks) {
        // The member pointer is copied into the lambda by value, so the handler does not depend on
        // the loop variable, which is gone when the handler is called.
        const TClick Click = Entry.Click;
        RegisterDocHandler(
            String::fromLatin1(Entry.Name),
            [Click](IDocumentWindow& AWindow, QObject* ASender, const QVariantList&) {
                // The registry passes the window as an interface. For an implementation that is
                // not a TDocWindow the cast gives null and the handler does nothing.
                if (auto* Window = dynamic_cast<TDocWindow*>(&AWindow))
                    (Window->*Click)(ASender);
            });
    }
    RegisterBarHandlers();
    // Registered apart from the table because EscapeKey is called without a sender and so does not
    // match TClick.
    RegisterDocHandler(QStringLiteral("ESCPressed"),
                       [](IDocumentWindow& AWindow, QObject*, const QVariantList&) {
                           if (auto* Window = dynamic_cast<TDocWindow*>(&AWindow))
                               Window->EscapeKey();
                       });
}

// The open password is asked once per call (the file code compares and asks again); the save
// password is asked until it matches or the user cancels, then known while the project is open.
void RegisterPasswordQuestions()
{
    // The integer argument is not used. The typed text goes back through ATyped, and the result
    // only tells whether the input was given, not whether the password is right.
    SetFilePasswordQuery([](const String& APrompt, int, String& ATyped) {
        return InputPassword(ProgramTitle(), APrompt, ATyped);
    });
    // A project without a password passes at once and leaves PassWordKnown as it is. If it is
    // given a password later while the flag is still false, the next save asks. With a password
    // set, the first save asks and, after a match, the second one passes on the flag alone.
    const auto CheckSave = [](TDrawing& ADrawing, int ATextId) {
        if (ADrawing.PassWordKnown || ADrawing.SavePassWord().isEmpty())
            return true;
        // The text id arrives as an int and is narrowed to Word, so callers must pass ids that fit
        // that type.
        if (!CheckPasswordInput(ProgramTitle(), GetLanguageText(Word(ATextId)),
                                ADrawing.SavePassWord()))
            return false;
        // Set only after a match. A cancelled question leaves it false, so the next save asks
        // again.
        ADrawing.PassWordKnown = true;
        return true;
    };
    TCadFileServices Cad = CadFileServices();
    // CheckSave is captured by copy because this callback outlives the function that defines it. A
    // null drawing answers false, the same as a cancelled question.
    Cad.CheckProjectPassword = [CheckSave](TDrawing* ADrawing, int ATextId) {
        return ADrawing && CheckSave(*ADrawing, ATextId);
    };
    SetCadFileServices(Cad);
    // The window decides itself whether a given password counts as known.
    TDocFileDialogs Dialogs = DocFileDialogs();
    // Unlike CheckSave, this callback reads and sets no flag and has no shortcut for an empty
    // password: each call puts the question for the password it is given.
    Dialogs.CheckPassword = [](TDocWindow&, const String& APassword) {
        return CheckPasswordInput(ProgramTitle(), GetLanguageText(1617), APassword);
    };
    SetDocFileDialogs(std::move(Dialogs));
}

// Each entry holds a description, the name of the library that is to supply the hook, and a test
// function. The test is run when the entry is checked, so a list built before registration still
// gives the state at the time of the check.
THookList DocWindowHooks()
{
    // Many entries test a single field of a shared record, because a filled record proves little.
    // For example, RegisterDocWindow sets SymbolSourceServices for MakeFigure alone, while
    // OpenSymbolMenu in the same record may still be empty. A lambda is used where the test reads
    // such a field or needs an argument; otherwise the address of the test function is enough.
    return {
        {"the project file reader-writer of the document windows", "docwindow",
         &HasProjectFileServices},
        {"the undo list and command manager of a document window", "editing", &HasUndoServices},
        {"the selection state of a document window", "selection", &HasSelectionServices},
        {"the graphics of a document window's search result", "docwindow_commands",
         &HasSearchGraphicsServices},
        {"the symbol command handler", "handlers (to come)",
         [] { return HasCommandHandler(hk_Symbol); }},
        {"the line command handler", "handlers (to come)",
         [] { return HasCommandHandler(hk_Line); }},
        {"the text command handler", "handlers (to come)",
         [] { return HasCommandHandler(hk_Text); }},
        {"the arc command handler", "handlers (to come)", [] { return HasCommandHandler(hk_Arc); }},
        {"the area command handler", "handlers", [] { return HasCommandHandler(hk_Area); }},
        {"the picture command handler", "handlers", [] { return HasCommandHandler(hk_Picture); }},
        {"the auto-available symbols handler", "handlers", &HasAutoShowAvailHandler},
        {"the page data dialog before a unit is saved", "datadialogs",
         [] { return bool(DocFileDialogs().UnitData); }},
        {"the built-in \"#\" symbol figures", "docwindow",
         [] { return bool(SymbolSourceServices().MakeFigure); }},
        {"the place-potential dialog", "datadialogs",
         [] { return bool(SymbolCommandDialogs().ShowPlacePotentialDialog); }},
        {"the database commands of a document window", "library_gui", &HasDatabaseCommandServices},
        {"the article look-ups of a document window", "library_gui",
         [] { return bool(ComponentDbServices().FindArticle); }},
        {"the library aliases of symbol file names", "library_gui",
         [] { return bool(SymbolSourceServices().SetPathInFileName); }},
        {"the symbol library browser of a document window", "library_gui",
         [] { return bool(SymbolSourceServices().OpenSymbolMenu); }},
        {"the component lookup of a document window's database symbols", "library_gui",
         [] { return bool(SymbolSourceServices().LookupDatabase); }},
        {"the pick windows of a document window's symbols", "library_gui",
         [] { return bool(SymbolSourceServices().ShowDBPickMenu); }},
        {"the pick window of a contact's or alternatives", "library_gui",
         [] { return bool(SymbolSourceServices().ShowOrContactPick); }},
        {"the symbol wizard of a document window", "dialogs",
         [] { return bool(SymbolSourceServices().SymbolWizard); }},
        {"the object lister of a document window", "objectlists_gui",
         [] { return bool(ObjectListerServices().ShowObjectLister); }},
        // The object list window is not the object lister: it comes with its own issue.
        {"the object list window's notification", "object list window (later)",
         &HasObjectListWindowNotify},
    };
}
