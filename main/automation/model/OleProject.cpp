/*
 * Lets automation clients open, save, close, search, select and move in project windows.
 * TKvnDocuments gets windows from the main form and turns them into documents through
 * TKvnDocument::GetOleWrapper, which keeps one wrapper per window. Calls on IKvnDocument2 land in
 * TPart, which goes back to its document for the window and from there to the drawing. Selecting
 * turns interface arguments into model objects and ends in SelectByFilter, which rewrites the
 * window's TSelectStatus. TKvnSelectStatus reads and moves that same state, so a client selects
 * first and moves afterwards.
 */
#include "automation/model/OleProject.h"

#include "automation/AutomationServices.h"
#include "automation/model/OleLayer.h"
#include "commandcontrol/CmdCtrl.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/commands/EditCommands.h"
#include "editing/MainUndoList.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/gui/UiHelpers.h"
#include "mainwindow/MainForm.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "platform/automation/LateBinding.h"
#include "platform/rtl/Exceptions.h"
#include "printing/PDFExport.h"
#include "selection/SelectStatus.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <limits>

namespace kvn {

namespace {

// Both keywords must stay in lower case: ParseSelectFilter lowers the filter text before it
// compares, so a capital letter here would never match.
const QString LineKeyword = QStringLiteral("line.handle in");
const QString SymbolKeyword = QStringLiteral("symbol.handle in");

// Raises without an error object, because the parser knows only the page and not the document
// wrapper the call came through.
[[noreturn]] void FilterError(const QString& AMessage)
{
    RaiseOleError(AMessage, nullptr, E_FAIL);
}

// The list inside the parentheses: items separated by a comma, blanks or both (blanks around a
// comma make no item of their own); double quotes group.
QStringList FilterItems(const QString& AList)
{
    // For example, 12, 34 56 gives three items, while 12,,34 gives 12, an empty item and 34. Empty
    // items are kept on purpose: HandleOfItem then rejects them as no number.
    QStringList Items;
    const qsizetype N = AList.size();
    qsizetype P = 0;
    const auto SkipBlanks = [&] {
        while (P < N && AList[P].isSpace())
            ++P;
    };
    SkipBlanks();
    while (P < N) {
        QString Item;
        if (AList[P] == u'"') {
            for (++P; P < N && AList[P] != u'"'; ++P)
                Item += AList[P];
            // Steps over the closing quote. Without one, P becomes N + 1, which is why the tests
            // below compare with < and >= and not with equality.
            ++P;
        }
        // Also runs after a quoted part, so text directly behind the closing quote joins the same
        // item: "12"34 is read as 1234.
        while (P < N && AList[P] != u',' && !AList[P].isSpace())
            Item += AList[P++];
        Items << Item;
        SkipBlanks();
        if (P < N && AList[P] == u',') {
            ++P;
            SkipBlanks();
            // A comma with nothing behind it still announces an item, so "12," gives 12 and an
            // empty item.
            if (P >= N)
                Items << QString();
        }
    }
    return Items;
}

// Reads a handle as decimal, or as hexadecimal after $ or 0x. Clients may hold handles as signed
// or unsigned 32-bit numbers, so both spellings are taken: -1, 4294967295 and $FFFFFFFF all give
// -1.
std::int32_t HandleOfItem(const QString& AItem)
{
    // Parsed in 64 bits so that the range test below sees the whole number; a 32-bit parse would
    // already refuse the upper half of the unsigned handles.
    bool Ok = false;
    qlonglong Value = 0;
    if (AItem.startsWith(u'$'))
        Value = AItem.mid(1).toLongLong(&Ok, 16);
    else if (AItem.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        Value = AItem.mid(2).toLongLong(&Ok, 16);
    else
        Value = AItem.toLongLong(&Ok, 10);
    // The lower limit is that of the signed type and the upper one that of the unsigned type,
    // which lets both forms through and stops anything that would lose bits in the cast.
    if (!Ok || Value < std::numeric_limits<std::int32_t>::min() ||
        Value > std::numeric_limits<std::uint32_t>::max())
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(AItem));
    return std::int32_t(std::uint32_t(Value));
}

} // namespace

// Turns a filter such as line.handle in (123, $7F) into the lines or symbols it names, in the
// order written. One keyword governs the whole filter, so at most one of the two lists is filled.
// An empty filter gives two empty lists; the first item that cannot be resolved on APage ends the
// parse with an error.
TOleSelectFilter ParseSelectFilter(const QString& AFilter, const TDocPage& APage)
{
    TOleSelectFilter Filter;
    const QString Text = AFilter.toLower();
    if (Text.isEmpty())
        return Filter;
    const bool OfLines = Text.startsWith(LineKeyword);
    if (!OfLines && !Text.startsWith(SymbolKeyword))
        FilterError(QStringLiteral("Syntax error in filterstring"));
    const QString Keyword = OfLines ? LineKeyword : SymbolKeyword;
    // Blanks between the keyword and the parenthesis are optional. The size test makes sure that a
    // single parenthesis is not taken as both the opening and the closing one.
    const QString List = Text.mid(Keyword.size()).trimmed();
    if (List.size() < 2 || !List.startsWith(u'(') || !List.endsWith(u')'))
        FilterError(QStringLiteral("Syntax error in filterstring. Syntax: %1 (123456,789023)")
                        .arg(Keyword));
    // Only the text between the parentheses is split. With () there is none, so the loop does not
    // run and the result is an empty filter, not an error.
    for (const QString& Item : FilterItems(List.mid(1, List.size() - 2))) {
        const std::int32_t Id = HandleOfItem(Item);
        auto* Object = static_cast<TMainObject*>(Handles().Lookup(std::uint32_t(Id)));
        if (OfLines) {
            // A handle that resolves to another kind of object becomes null here and is reported
            // like an unknown one. A line must also belong to this page's own list, since the
            // selection is made on one page.
            auto* Line = dynamic_cast<TGdrLine*>(Object);
            if (!Line || !APage.Lines() || Line->OwnerLines() != APage.Lines())
                FilterError(QStringLiteral("Line(handle:%1) not found").arg(Id));
            Filter.Lines.push_back(Line);
        } else {
            auto* Symbol = dynamic_cast<TGdrSymbol*>(Object);
            if (!Symbol || Symbol->Page() != &APage)
                FilterError(QStringLiteral("Symbol(handle:%1) not found").arg(Id));
            Filter.Symbols.push_back(Symbol);
        }
    }
    return Filter;
}

// Replaces the window's selection, either by the objects of a filter or by what lies in an area.
// The two ways exclude each other, and Layer counts only for an area. An empty filter without an
// area leaves nothing selected.
void SelectByFilter(TKvnDocument& ADocument, const T3DLongPoint& ALow, const T3DLongPoint& AHigh,
                    TDocPage* Page, std::int32_t Layer, const QString& AFilter)
{
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    if (!Page)
        RaiseOleError(QStringLiteral("Page cannot be NULL"), &ADocument, E_NOTIMPL);
    TDocWindow& Window = ADocument.DocWindowRef();
    TSelectStatus* Sel = Window.SelectStatus();
    TDrawControl* DCt = Window.DrawControl();
    if (!Sel)
        RaiseOleError(QStringLiteral("The window has no selection"), &ADocument, E_FAIL);
    // The old selection goes before the filter is parsed, so a faulty filter raises its error with
    // the selection already cleared and the page already set.
    Window.ClearSelectStatus(false);
    Sel->SetPage(true, Page);
    const TOleSelectFilter Filter = ParseSelectFilter(AFilter, *Page);
    // Low corner at the largest and high corner at the smallest integer is the inverted box that
    // S_Select passes to say there is no area. The comparison is exact: a box that differs in one
    // coordinate is searched as an area.
    const bool NoArea =
        ALow == T3DLongPoint{Max, Max, Max} && AHigh == T3DLongPoint{-Max - 1, -Max - 1, -Max - 1};
    if (NoArea) {
        // The highlight is taken off before the selection changes and drawn again after the last
        // object is in, so the two calls enclose the whole loop.
        Sel->UnHighLight(DCt);
        // The insert calls take their object from CurLine, so it has to be set first. The first
        // line starts the multiple selection and the later ones are added to it; for three handles
        // that is one FirstLineMultiSelect and two InsertCurLine calls.
        for (std::size_t K = 0; K < Filter.Lines.size(); ++K) {
            Sel->CurLine = Filter.Lines[K];
            if (K == 0)
                Sel->FirstLineMultiSelect(DCt);
            else
                Sel->InsertCurLine(false);
        }
        // Symbols follow the same pattern as lines. The test costs nothing, because a filter with
        // lines never carries symbols.
        if (Filter.Lines.empty())
            for (std::size_t K = 0; K < Filter.Symbols.size(); ++K) {
                Sel->CurSymbol = Filter.Symbols[K];
                if (K == 0)
                    Sel->FirstSymbolMultiSelect();
                else
                    Sel->InsertCurSymbol(false);
            }
        Sel->HighLight(DCt);
    } else {
        // The filter was parsed above, so a malformed one is reported as a syntax error or a
        // missing object before this refusal is reached.
        if (!AFilter.isEmpty())
            RaiseOleError(QStringLiteral("FilterString not supported"), &ADocument, E_FAIL);
        Sel->SetCurArea(ALow, AHigh, Layer);
        Sel->AreaFind(Page, false);
    }
    // From here on both ways share the same steps, which bring the connections, movable points and
    // move flags in line with the new selection before the window is redrawn.
    if (Page->Symbols())
        Page->Symbols()->ClearMoveLegalFlag();
    Sel->SetSymbsConnsSelected();
    Sel->SetMoveableLinesPoints();
    Sel->GetSymbolsConnOnConnJoins();
    Sel->ClearMoveLegalFlag();
    Sel->UnSelectUnMovableSymbols(DCt);
    Window.Redraw();
}

namespace {

// Must stay equal to Max in SelectByFilter, which recognizes the call without an area by this
// value.
constexpr std::int32_t Sentinel = std::numeric_limits<std::int32_t>::max();

TDocPage* PageOfIntf(const KvnPtr<kvn::IKvnPage>& APage)
{
    if (!APage)
        return nullptr;
    return As<TDocPage>(TKvnAutoObject::GetModelObjectFromIntf(APage.Get()));
}

// Common end of S_Select and S_SelectInArea: unwraps the interfaces to model values. No layer
// becomes -1; no page becomes null, which SelectByFilter refuses.
void SelectOnPage(TKvnDocument& ADocument, const T3DLongPoint& ALow, const T3DLongPoint& AHigh,
                  const KvnPtr<kvn::IKvnPage>& APage, const KvnPtr<kvn::IKvnLayer>& ALayer,
                  const QString& AFilter)
{
    TDocPage* Page = PageOfIntf(APage);
    const std::int32_t Layer = ALayer ? TKvnLayer::IndexOf(ALayer) : -1;
    SelectByFilter(ADocument, ALow, AHigh, Page, Layer, AFilter);
}

// Keeps the document wrapper of its window for the window's life.
class TDocumentHolder final : public QObject {
public:
    // The window is the QObject parent, so Qt deletes the holder with it and the holder's
    // reference to the document wrapper is dropped then.
    explicit TDocumentHolder(TDocWindow* AWindow) : QObject(AWindow)
    {
        // The class has no meta-object of its own, so findChild in GetOleWrapper can tell the
        // holder from other children only by this name. Both strings must stay the same.
        setObjectName(QStringLiteral("TKvnDocumentHolder"));
    }
    KvnPtr<IUnknownK> Document;
};

} // namespace

// IKvnDocument2 as a part: its Handle is an Integer, IKvnBase's a Cardinal.
class TKvnDocument::TPart final : public TTearOff<srv::IKvnDocument2> {
public:
    // The part gives the document's own IKvnBase as its identity. The two casts in a row choose
    // one path to that base. The document owns the part through FPart, so the plain reference to
    // it holds for the part's whole life.
    TPart(TKvnDocument& ADocument)
        : TTearOff(ADocument, static_cast<kvn::IKvnBase*>(static_cast<srv::IKvnBase*>(&ADocument))),
          FDocument(ADocument)
    {}

    TDocWindow& Window() const { return FDocument.DocWindowRef(); }
    // The one way to the drawing for the members below: a window without a drawing ends in an OLE
    // error here, so they can use the reference without testing it.
    TDrawing& Drawing() const
    {
        TDrawing* Drawing = Window().Drawing();
        if (!Drawing)
            RaiseOleError(QStringLiteral("Corresponding Kvn object is NIL"), &FDocument, E_FAIL);
        return *Drawing;
    }

    KvnPtr<kvn::IKvnDrawing> S_Get_Drawing() override
    {
        return MakeWrapper(QStringLiteral("TKvnDrawing"), &Drawing(), &Window(),
                           FDocument.Application())
            .Query<kvn::IKvnDrawing>();
    }
    KvnPtr<kvn::IKvnApplication2> S_Get_Application() override
    {
        return FDocument.Application().Query<kvn::IKvnApplication2>();
    }
    void S_Close(bool SaveChanges, const QString& FileName) override;
    QString S_Get_FileName() override { return Drawing().FileName; }
    // A new file under that name; nothing is saved.
    bool S_SetFileName(const QString& FileName) override
    {
        Drawing().SetNewFile(true);
        Drawing().FileName = FileName;
        Window().UpdateFileName(FileName);
        return true;
    }
    QString S_Get_CharSet() override { return Drawing().StringCharSet(); }
    void S_Set_CharSet(const QString& Value) override { Drawing().SetStringCharSet(Value); }
    void S_Activate() override
    {
        TDocWindow& W = Window();
        if (!W.isVisible() || !W.isEnabled())
            return;
        // A tool calls this behind its own modal window, where the focus alone leaves the
        // project that was current in front once the main window is active again.
        if (TMainForm* Form = TheMainForm())
            Form->MakeDocWindowCurrent(W);
        TryFocusControl(&W);
    }
    std::int32_t S_Get_WindowHandle() override { return std::int32_t(FDocument.Handle()); }
    bool S_Get_IsNewFile() override { return Drawing().NewFile(); }
    void S_ZoomAll() override { Window().ViewZoomAllClick(nullptr); }
    KvnPtr<kvn::IKvnPage> S_Get_ActivePage() override
    {
        return MakeWrapper(QStringLiteral("TKvnPage"), Window().CurPage(), &Window(),
                           FDocument.Application())
            .Query<kvn::IKvnPage>();
    }
    void S_Set_ActivePage(const KvnPtr<kvn::IKvnPage>& Value) override
    {
        CheckArgumentNotNil(Value.Get());
        TDocPage* Page = PageOfIntf(Value);
        // IndexOf counts from 0 and ChangePage from 1, hence the + 1 below: the first page has
        // index 0 and is opened as page 1. A page of another project is not found and is refused.
        const int Index = Drawing().Pages() ? Drawing().Pages()->IndexOf(Page) : -1;
        if (Index < 0)
            throw EListError(QStringLiteral("The page is not a page of this project"));
        Window().ChangePage(Index + 1, true, false);
    }
    bool S_Get_Saved() override { return Drawing().Saved(); }
    void S_Set_Saved(bool Value) override { Drawing().SetSaved(Value); }
    KvnPtr<kvn::IKvnDataLink> S_Get_DataLink() override
    {
        return MakeWrapper(QStringLiteral("TKvnDataLink"), &Drawing(), &Window(),
                           FDocument.Application())
            .Query<kvn::IKvnDataLink>();
    }
    // The project under its own name: Saved then answers the result. A new file that
    // SetFileName named is saved as Save As saves it, so the window becomes that project (no
    // longer new, its folder, lock and recent entry); otherwise a later save asked for a name.
    void S_Save() override
    {
        TDrawing& Project = Drawing();
        if (Project.NewFile() && QDir::isAbsolutePath(Project.FileName) &&
            IsProjectFileName(Project.FileName, false))
            Window().FileSaveAs(ls_Project, Project.FileName, false);
        else
            Window().FileSave(ls_Project);
    }
    void S_SaveAs(const QString& FileName) override;
    void S_PrintAll() override { Window().PrintAllClick(); }
    KvnPtr<kvn::IKvnSelectStatus> S_Get_SelectStatus() override
    {
        return MakeAutomationObject<kvn::IKvnSelectStatus, TKvnSelectStatus>(
            &Window(), FDocument.Application());
    }
    std::int32_t S_Get_Handle() override { return std::int32_t(FDocument.Handle()); }
    void S_BeginUndo(const QString& Title) override
    {
        // Without an undo list, opening or closing an undo group does nothing, so a client's edits
        // still run. S_Undo does raise in that case, since its caller expects a change.
        if (TMainUndoList* Undo = Window().MainUndoList())
            Undo->BeginOleUndo(Title);
    }
    void S_EndUndo() override
    {
        if (TMainUndoList* Undo = Window().MainUndoList())
            Undo->EndOleUndo();
    }
    // A command table that refuses the undo (disabled, or never loaded) is the caller's error:
    // the design returned as if the step had been undone.
    void S_Undo() override
    {
        if (!Window().MainUndoList())
            RaiseOleError(QStringLiteral("The document has no undo list"), &FDocument, E_FAIL);
        if (CmdCtrl() && !CmdCtrl()->GetEnabled(ci_EditUndo))
            RaiseOleError(QStringLiteral("The undo command is not enabled"), &FDocument, E_FAIL);
        EditUndoClick(Window(), nullptr);
    }
    void S_Select(const KvnPtr<kvn::IKvnPage>& Page, const KvnPtr<kvn::IKvnLayer>& Layer,
                  const QString& FilterString) override
    {
        // 2147483647 for the low corner and -2147483648 for the high one: SelectByFilter takes
        // exactly this box as no area and goes by the filter alone.
        SelectOnPage(FDocument, {Sentinel, Sentinel, Sentinel},
                     {-Sentinel - 1, -Sentinel - 1, -Sentinel - 1}, Page, Layer, FilterString);
    }
    void S_SelectInArea(std::int32_t X1, std::int32_t Y1, std::int32_t Z1, std::int32_t X2,
                        std::int32_t Y2, std::int32_t Z2, const KvnPtr<kvn::IKvnPage>& Page,
                        const KvnPtr<kvn::IKvnLayer>& Layer, const QString& FilterString) override
    {
        SelectOnPage(FDocument, {X1, Y1, Z1}, {X2, Y2, Z2}, Page, Layer, FilterString);
    }
    bool S_GotoObject(const KvnPtr<kvn::IKvnObject>& Obj, std::int32_t Options) override;
    KvnPtr<IUnknownK> S_Get_ReservedObject() override { FDocument.NotImplemented(); }
    bool S_IsSameObject(const KvnPtr<IDispatchK>& Other) override
    {
        return FDocument.IsSameObject(Other);
    }
    bool S_Get_ReservedFlag() override { FDocument.NotImplemented(); }

private:
    TKvnDocument& FDocument;
};

// Optionally saves, then closes the window through its frame. OLE errors pass unchanged and other
// standard exceptions are turned into OLE errors for the client. If the save throws, the close is
// not reached and the window stays open.
void TKvnDocument::TPart::S_Close(bool SaveChanges, const QString& FileName)
{
    try {
        if (SaveChanges)
            S_SaveAs(FileName);
        // Closing may delete the window, so it is watched by a QPointer and tested again before
        // use.
        QPointer<TDocWindow> Closing(&Window());
        TDrawing& Project = Drawing();
        const bool WasSaved = Project.Saved();
        // When changes are to be dropped, the project counts as saved during the close, so that it
        // does not look modified. WasSaved remembers the true state.
        if (!SaveChanges)
            Project.SetSaved(true);
        // In the main window a project sits inside a sub window frame. Closing that frame takes
        // both away; a window without a parent is closed itself.
        QWidget* Frame = Closing->parentWidget() ? Closing->parentWidget() : Closing.data();
        Frame->close();
        // Reached with a live window only if the close did not destroy it. The project then gets
        // its earlier saved state back, so unsaved changes are still known as such.
        if (Closing && Closing->Drawing())
            Closing->Drawing()->SetSaved(WasSaved);
    } catch (const EOleException&) {
        throw;
    } catch (const std::exception& E) {
        RaiseOleErrorFromException(E, &FDocument);
    }
}

// A copy under FileName: the open document keeps its name and saved state.
void TKvnDocument::TPart::S_SaveAs(const QString& FileName)
{
    TDrawing& Project = Drawing();
    const String OldName = Project.FileName;
    const bool WasSaved = Project.Saved();
    // A destructor does the restoring, so name and saved state come back on a normal return and
    // also when FileSave throws.
    struct TRestore {
        TDrawing& Project;
        String Name;
        bool Saved;
        ~TRestore()
        {
            Project.FileName = Name;
            Project.SetSaved(Saved);
        }
    } Restore{Project, OldName, WasSaved};
    // Set only after Restore holds the old values. FileSave writes under the project's present
    // name, so the name is swapped for the call; an empty FileName keeps the old one.
    Project.FileName = FileName.isEmpty() ? OldName : FileName;
    Window().FileSave(ls_Project);
}

// Finds the page an object stands on and lets the window go there. The page is worked out only for
// symbols and texts; other objects are passed on with page number 0. A null interface or one
// without a model object is an invalid argument.
bool TKvnDocument::TPart::S_GotoObject(const KvnPtr<kvn::IKvnObject>& Obj, std::int32_t Options)
{
    TMainObject* Object = Obj ? TKvnAutoObject::GetModelObjectFromIntf(Obj.Get()) : nullptr;
    if (!Object)
        RaiseOleError(String(), nullptr, E_INVALIDARG);
    TStatusObject* PageObject = nullptr;
    // A text belongs either to a page directly or to a symbol, whose page then counts. With
    // another owner PageObject stays null and the number 0.
    if (auto* Text = dynamic_cast<TGdrText*>(Object)) {
        PageObject = dynamic_cast<TDocPage*>(Text->Owner());
        if (!PageObject)
            if (auto* Owner = dynamic_cast<TGdrSymbol*>(Text->Owner()))
                PageObject = Owner->Page();
    } else if (auto* Symbol = dynamic_cast<TGdrSymbol*>(Object)) {
        PageObject = Symbol->Page();
    }
    int PageNo = 0;
    // Page numbers start at 1, so the page at index 2 is number 3. A page missing from the list
    // has index -1 and ends at 0, the same as no page.
    if (auto* Page = dynamic_cast<TDocPage*>(PageObject); Page && Drawing().Pages())
        PageNo = Drawing().Pages()->IndexOf(Page) + 1;
    // Two bits of Options go on as separate switches, 4 before 2: Options 6 turns on both, Options
    // 2 only the last one.
    return Window().GotoObject(Object, PageNo, true, Options & 4, Options & 2);
}

TKvnDocument::TKvnDocument(TDocWindow* AWindow, KvnPtr<IKvnApplication> AApplication)
    : TKvnWrapper(nullptr, AWindow, nullptr, std::move(AApplication)),
      FPart(std::make_unique<TPart>(*this))
{}

// Returns the same wrapper for a window on later calls too, so event sinks registered through
// S_Advise stay attached whichever call fetched the document. AApplication is used only when the
// wrapper is first made. No window gives an empty pointer, on which S_Open relies when no file was
// opened.
KvnPtr<kvn::IKvnDocument> TKvnDocument::GetOleWrapper(KvnPtr<IKvnApplication> AApplication,
                                                      TDocWindow* AWindow)
{
    if (!AWindow)
        return {};
    auto* Holder = AWindow->findChild<TDocumentHolder*>(QStringLiteral("TKvnDocumentHolder"),
                                                        Qt::FindDirectChildrenOnly);
    if (!Holder)
        Holder = new TDocumentHolder(AWindow);
    if (!Holder->Document)
        Holder->Document =
            MakeAutomationObject<IUnknownK, TKvnDocument>(AWindow, std::move(AApplication));
    return Holder->Document.Query<kvn::IKvnDocument>();
}

// For members that cannot work without a window: raises once it is gone. Handle and IsSameObject
// use OwnerDocumentRef instead and answer 0 or false.
TDocWindow& TKvnDocument::DocWindowRef() const
{
    TDocWindow* Window = OwnerDocumentRef();
    if (!Window)
        RaiseOleError(QStringLiteral("Corresponding Kvn object is NIL"), this, E_FAIL);
    return *Window;
}

std::uint32_t TKvnDocument::Handle() const
{
    TDocWindow* Window = OwnerDocumentRef();
    return Window ? Window->AutomationHandle() : 0;
}

// Two documents are the same if they stand for the same window. The test for null keeps two
// wrappers whose windows are gone from counting as equal.
bool TKvnDocument::IsSameObject(const KvnPtr<IDispatchK>& AOther)
{
    auto* Other = dynamic_cast<TKvnDocument*>(FromInterface(AOther.Get()));
    return Other && Other->OwnerDocumentRef() && Other->OwnerDocumentRef() == OwnerDocumentRef();
}

// Commands called by name, in any letter case; unknown names go to the base class. The return
// value tells success, while AResult carries the answer and starts out empty.
bool TKvnDocument::ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult)
{
    AResult = QVariant();
    if (AName.compare(QLatin1String("PDFExport"), Qt::CaseInsensitive) == 0) {
        TDocWindow& Window = DocWindowRef();
        TPDFExport Export;
        Export.InsertLinks = true;
        Export.OpenPDFFile = false;
        const QFileInfo Project(Window.Drawing()->FileName);
        // The PDF lands beside the project, and only the last suffix is replaced:
        // /work/plan.v2.abc gives /work/plan.v2.PDF.
        const String Name =
            Project.path() + u'/' + Project.completeBaseName() + QStringLiteral(".PDF");
        return Export.Execute(Name, &Window, Window.DrawControl()->LayControl);
    }
    // A tool that takes the window's command hands it back by this answer.
    if (AName.compare(QLatin1String("GetDrawCommand"), Qt::CaseInsensitive) == 0) {
        AResult = int(DocWindowRef().CurCommand());
        return true;
    }
    if (AName.compare(QLatin1String("ChangeDrawCommand"), Qt::CaseInsensitive) == 0) {
        TDocWindow& Window = DocWindowRef();
        const QVariantList Params = ParamsList(AParams);
        // The first parameter is the command and the second an optional switch, false if left out.
        // Success is judged by the command the window holds afterwards, so a change that did not
        // take place answers false.
        const auto Command = TKvnCommand(KvnVariantToNumber<int>(Params.value(0)));
        Window.ChangeCommand(Command, KvnVariantToBool(Params.value(1, false)));
        AResult = 0;
        return Window.CurCommand() == Command;
    }
    return TKvnAutoObject::ExecuteByName(AName, AParams, AResult);
}

// IKvnDocument2 is implemented by the part and not by this class, so the pointer handed out has to
// be the part's. FindInterface must give the same one.
IUnknownK* TKvnDocument::DefaultInterface()
{
    return static_cast<kvn::IKvnDocument2*>(FPart.get());
}

void* TKvnDocument::FindInterface(const KvnGuid& AIid)
{
    // The cast comes before the conversion to void*, because the caller reads the address as this
    // very interface and another base of the part may lie elsewhere.
    if (srv::IKvnDocument2::Supports(AIid))
        return static_cast<kvn::IKvnDocument2*>(FPart.get());
    return TKvnWrapper::FindInterface(AIid);
}

bool TKvnDocument::SupportsInterface(const QString& AName) const
{
    return srv::IKvnDocument2::SupportsName(AName) || TKvnWrapper::SupportsInterface(AName);
}

QStringList TKvnDocument::InterfaceNames() const
{
    return srv::IKvnDocument2::ChainNames() + TKvnWrapper::InterfaceNames();
}

// Members of IKvnDocument2 are called on the part. A name it does not have falls through to the
// wrapper's own interfaces.
bool TKvnDocument::LateCall(const QString& AInterface, const QString& AMember,
                            const QVariantList& AIn, QVariantList& AOut)
{
    if (srv::IKvnDocument2::SupportsName(AInterface)) {
        const int Index = srv::IKvnDocument2::MemberIndex(AMember);
        if (Index >= 0)
            return FPart->srv::IKvnDocument2::Call(Index, AIn, AOut);
    }
    return TKvnWrapper::LateCall(AInterface, AMember, AIn, AOut);
}

std::uint32_t TKvnDocument::S_Advise(const KvnPtr<IDispatchK>& Sink)
{
    return FEvents.Advise(Sink, this);
}

void TKvnDocument::S_Unadvise(std::uint32_t Cookie)
{
    FEvents.Unadvise(Cookie, this);
}

// --- the open documents

namespace {

// The sub windows of the main window, or an empty list without one. S_Item and S_Get_Count both
// build on it, so index and count refer to the same list.
QList<QMdiSubWindow*> Children()
{
    TMainForm* Form = TheMainForm();
    return Form && Form->MdiArea() ? Form->MdiArea()->subWindowList() : QList<QMdiSubWindow*>();
}

} // namespace

TKvnDocuments::TKvnDocuments(KvnPtr<IKvnApplication> AApplication)
    : TKvnCollection(nullptr, nullptr, nullptr, std::move(AApplication))
{}

KvnPtr<kvn::IKvnDocuments> TKvnDocuments::GetOleWrapper(TMainForm*,
                                                        KvnPtr<IKvnApplication> AApplication)
{
    return MakeAutomationObject<kvn::IKvnDocuments, TKvnDocuments>(std::move(AApplication));
}

std::uint32_t TKvnDocuments::Handle() const
{
    TMainForm* Form = TheMainForm();
    return Form ? Handles().HandOut(Form, THandleKind::Window) : 0;
}

KvnPtr<kvn::IKvnDocument> TKvnDocuments::Opened(TDocWindow* AWindow)
{
    return TKvnDocument::GetOleWrapper(Application(), AWindow);
}

// Makes a project from a template, or a blank one that takes NewFileName if given. Failures throw,
// so a document returned from here has a window behind it.
KvnPtr<kvn::IKvnDocument> TKvnDocuments::S_Add(const QString& Template, const QString& NewFileName)
{
    TMainForm* Form = TheMainForm();
    if (!Form)
        throw Exception(QStringLiteral("There is no main window"));
    TDocWindow* Window = nullptr;
    if (!Template.isEmpty()) {
        Window = Form->OpenFile(Template, ls_Project, true, true, false);
        if (!Window)
            throw Exception(QStringLiteral("The template %1 could not be opened").arg(Template));
    } else {
        Window = Form->NewFile(false, true);
        if (!Window)
            throw Exception(QStringLiteral("No new project window was made"));
        if (!NewFileName.isEmpty())
            Window->UpdateFileName(NewFileName);
    }
    return Opened(Window);
}

// Index starts at 0, and one outside the list gives an empty pointer. A sub window that holds
// something other than a project is counted by S_Get_Count, but raises a cast error here.
KvnPtr<kvn::IKvnDocument> TKvnDocuments::S_Item(std::int32_t Index)
{
    const QList<QMdiSubWindow*> List = Children();
    if (Index < 0 || Index >= List.size())
        return {};
    QWidget* Child = List[Index]->widget();
    auto* Window = qobject_cast<TDocWindow*>(Child);
    if (!Window)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    return Opened(Window);
}

std::int32_t TKvnDocuments::S_Get_Count()
{
    return std::int32_t(Children().size());
}

KvnPtr<kvn::IKvnDocument> TKvnDocuments::S_Open(const QString& FileName)
{
    TMainForm* Form = TheMainForm();
    if (!Form)
        return {};
    return Opened(Form->OpenFile(FileName, ls_Project, false, true, false));
}

bool TKvnDocuments::ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult)
{
    AResult = QVariant();
    if (AName.compare(QLatin1String("OpenAnsi"), Qt::CaseInsensitive) == 0) {
        const QVariantList Params = ParamsList(AParams);
        // Left-out parameters get defaults: code page 0, the project's own code page preferred,
        // and no flags.
        const String FileName = KvnVariantToString(Params.value(0));
        const int CodePage = KvnVariantToNumber<int>(Params.value(1, 0));
        const bool FromProject = KvnVariantToBool(Params.value(2, true));
        const int Flags = KvnVariantToNumber<int>(Params.value(3, 0));
        AResult = KvnPtrToVariant(
            KvnPtr<IDispatchK>(OpenWithCodePage(FileName, CodePage, FromProject, Flags)));
        return true;
    }
    return TKvnAutoObject::ExecuteByName(AName, AParams, AResult);
}

// Opens a file under temporary code page settings. Flag 2 leaves the two code page settings as
// they are; flag 1 turns the question for a code page on, and its absence turns it off. So flags 0
// sets the given page and does not ask, while flags 3 keeps the settings and asks.
KvnPtr<kvn::IKvnDocument> TKvnDocuments::OpenWithCodePage(const String& AFileName, int ACodePage,
                                                          bool AFromProject, int AFlags)
{
    TDefsObject* D = Defs();
    if (!D)
        return S_Open(AFileName);
    // The three settings hold for this open only: restored however it ends.
    struct TRestore {
        TDefsObject* D;
        Integer CodePage;
        bool FromProject;
        bool Ask;
        ~TRestore()
        {
            // Setters are called only for values that differ, so a setting left untouched is not
            // written again.
            if (D->WindowsCodepage() != CodePage)
                D->SetWindowsCodepage(CodePage);
            if (D->UseCodepageFromProject() != FromProject)
                D->SetUseCodepageFromProject(FromProject);
            if (D->AskForCodePage() != Ask)
                D->SetAskForCodePage(Ask);
        }
    } Restore{D, D->WindowsCodepage(), D->UseCodepageFromProject(), D->AskForCodePage()};
    if (!(AFlags & 2)) {
        D->SetWindowsCodepage(ACodePage);
        D->SetUseCodepageFromProject(AFromProject);
    }
    D->SetAskForCodePage(AFlags & 1);
    return S_Open(AFileName);
}

// --- selection state and area

TKvnSelectStatus::TKvnSelectStatus(TDocWindow* AWindow, KvnPtr<IKvnApplication> AApplication)
    : TKvnWrapper(nullptr, AWindow, nullptr, std::move(AApplication))
{}

// Tests the window and its selection together, so callers may follow SelectStatus() without a test
// of their own.
TDocWindow& TKvnSelectStatus::Window() const
{
    TDocWindow* Window = OwnerDocumentRef();
    if (!Window || !Window->SelectStatus())
        RaiseOleError(QStringLiteral("Corresponding Kvn object is NIL"), this, E_FAIL);
    return *Window;
}

KvnPtr<IUnknownK> TKvnSelectStatus::Current(const char* AClassName, TMainObject* AObject)
{
    TDocWindow& W = Window();
    // Nothing current is nil, never a wrapper around nothing.
    return AObject ? MakeWrapper(QString::fromLatin1(AClassName), AObject, &W, Application())
                   : nullptr;
}

KvnPtr<kvn::IKvnSelectionArea> TKvnSelectStatus::S_Get_CurArea()
{
    return MakeAutomationObject<kvn::IKvnSelectionArea, TKvnSelectionArea>(
        Window().SelectStatus()->CurArea, &Window(), nullptr, Application());
}

KvnPtr<kvn::IKvnSymbol> TKvnSelectStatus::S_Get_CurSymbol()
{
    return Current("TKvnSymbol", Window().SelectStatus()->CurSymbol).Query<kvn::IKvnSymbol>();
}

KvnPtr<kvn::IKvnLine> TKvnSelectStatus::S_Get_CurLine()
{
    return Current("TKvnLine", Window().SelectStatus()->CurLine).Query<kvn::IKvnLine>();
}

KvnPtr<kvn::IKvnText> TKvnSelectStatus::S_Get_CurText()
{
    return Current("TKvnText", Window().SelectStatus()->CurText).Query<kvn::IKvnText>();
}

KvnPtr<kvn::IKvnArc> TKvnSelectStatus::S_Get_CurArc()
{
    return Current("TKvnArc", Window().SelectStatus()->CurArc).Query<kvn::IKvnArc>();
}

KvnPtr<kvn::IKvnConnection> TKvnSelectStatus::S_Get_CurConnection()
{
    return Current("TKvnConnection", Window().SelectStatus()->CurConnection)
        .Query<kvn::IKvnConnection>();
}

// Moves the selected area by an offset, optionally to another layer or page, and then clears the
// selection, so a second move needs a new one. Layer and sum are checked before SetPage and
// AreaMove: an error there leaves page and selection as they were.
void TKvnSelectStatus::S_MoveSelection(std::int32_t DX, std::int32_t DY, std::int32_t DZ,
                                       const KvnPtr<kvn::IKvnLayer>& Layer,
                                       const KvnPtr<kvn::IKvnPage>& Page)
{
    TDocWindow& W = Window();
    TSelectStatus* Sel = W.SelectStatus();
    TDocPage* Target = PageOfIntf(Page);
    // The layer given by the caller wins, then the area's own if above 0, else 1. The index is
    // limited to 0 to 255 because AreaMove takes it as a byte.
    std::int32_t Lay = 1;
    if (Layer) {
        Lay = TKvnLayer::IndexOf(Layer);
        if (Lay < 0 || Lay > 255)
            throw ERangeError(QStringLiteral("Range check error"));
    } else if (Sel->CurArea && Sel->CurArea->Lay() > 0) {
        Lay = Sel->CurArea->Lay();
    }
    // AreaMove wants a target position, not an offset, so the offset is added to the area's low
    // corner: corner (100, 200, 0) moved by (50, -20, 0) goes to (150, 180, 0).
    const TLongBox Box = Sel->CurArea ? Sel->CurArea->Area() : TLongBox{};
    const T3DLongPoint Low{Box.Xlo, Box.Ylo, Box.Zlo};
    const auto Add = [](std::int32_t A, std::int32_t B) {
        std::int32_t R = 0;
        // Signed overflow is undefined in C++, so the builtin detects it and the client gets an
        // exception instead of a wrapped coordinate.
        if (__builtin_add_overflow(A, B, &R))
            throw EIntOverflow(QStringLiteral("Integer overflow"));
        return R;
    };
    const T3DLongPoint To{Add(Low.X, DX), Add(Low.Y, DY), Add(Low.Z, DZ)};
    if (Target)
        Sel->SetPage(false, Target);
    Sel->AreaMove(W.DrawControl(), To, Byte(Lay), W.MouseSnap(), false, false, false, nullptr);
    Sel->Clear(false);
}

void TKvnSelectStatus::S_Clear()
{
    Window().SelectStatus()->Clear(false);
}

// An area without a symbol list gives an empty pointer, so clients must test for it before they
// count or iterate.
KvnPtr<kvn::IKvnSymbols> TKvnSelectionArea::S_Get_Symbols()
{
    auto* Area = As<TSelectArea>(ModelFigure());
    if (!Area->Symbols())
        return {};
    return FigureCollection(QStringLiteral("TKvnSymbols"), Area, *this).Query<kvn::IKvnSymbols>();
}

bool TKvnSelectionArea::S_Get_IsEmpty()
{
    return ModelFigure()->Empty();
}

} // namespace kvn
