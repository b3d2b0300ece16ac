/*
 * Exposes one document page, the page list of a project, a page's grid references and its paper
 * setup to automation clients, translating their calls into calls on the document model. A page
 * wrapper holds a model page plus its owner drawing and window; most members reach the page
 * through Page() and pass straight on, while those that need the screen go through Window(), which
 * raises unless the window really shows that project. The newer page interface is served by a
 * helper object inside the wrapper, and further commands arrive as text through ExecuteByName.
 * Page indexes are 0-based for clients and in the page list, but the window, the page insertion
 * and the header slots count from 1, hence the many "+ 1". A wrapper owns its page only when the
 * page is virtual or has been deleted from its project. Factories registered at the end build the
 * wrappers from a class name and an untyped pointer.
 */
#include "automation/model/OlePage.h"

#include "automation/AutomationServices.h"
#include "automation/SubDrawingInsert.h"
#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPageTitle.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/PageReference.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/commands/PageCommands.h"
#include "foundation/DefsObject.h"
#include "foundation/HandleTable.h"
#include "library/DBUpdate.h"
#include "mainwindow/MainForm.h"
#include "model/CompTexts.h"
#include "model/DrawControl.h"
#include "model/Texts.h"
#include "platform/automation/LateBinding.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "selection/SelectStatus.h"
#include "symbols/Connections.h"
#include "symbols/ExtObj.h"
#include "symbols/LibType.h"
#include "symbols/ObjectGroups.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QBuffer>
#include <QImage>

namespace kvn {

namespace {

// Shared answer of the two drawing members that take device handles. It always raises, so the
// callers need no return path of their own, and the message names the command that replaces them.
[[noreturn]] void NoDeviceContexts(const TKvnAutoObject* AObject)
{
    RaiseOleError(QStringLiteral("Device contexts and window handles are not available: use "
                                 "ExecuteByName \"DrawToImage\" with [width, height]"),
                  AObject, E_NOTIMPL);
}

// The drawing's index of APage; -1 when the page is in no project.
int IndexOfPage(const TDocPage& APage)
{
    const TDrawing* D = APage.Drawing();
    // The const_cast serves only the lookup by address; the page is not changed. The result is
    // 0-based, so callers that go on to ChangePage add 1.
    return D && D->Pages() ? D->Pages()->IndexOf(const_cast<TDocPage*>(&APage)) : -1;
}

// Whether a symbol list of APage's project (or of APage) holds ASymbol.
bool HeldByAList(TGdrSymbol* ASymbol, const TDocPage& APage)
{
    // A page without a symbol list counts as not holding the symbol. The test compares against the
    // list by pointer, so a copy of a listed symbol is not found.
    const auto Holds = [ASymbol](const TDocPage* P) {
        return P && P->Symbols() && P->Symbols()->IndexOf(ASymbol) >= 0;
    };
    // The page itself is asked first because it may be in no project, and then the loop over the
    // project's pages would miss it.
    if (Holds(&APage))
        return true;
    if (const TDrawing* D = APage.Drawing())
        for (int I = 0; I < D->Pages()->Count(); ++I)
            if (Holds(D->Pages()->Page(I)))
                return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------- IKvnPage3 and IKvnPage4

class TKvnPage::TPart final : public TTearOff<srv::IKvnPage4> {
public:
    // Serves the IKvnPage4 chain for a page. The page owns this object through FPart, so the
    // reference kept in FPage stays valid for as long as the object exists; it holds no state of
    // its own and forwards each call to the page or its model.
    explicit TPart(TKvnPage& APage)
        : TTearOff(APage, static_cast<kvn::IKvnBase*>(static_cast<srv::IKvnBase*>(&APage))),
          FPage(APage)
    {}

    void S_GetDrawingArea(std::int32_t& Left, std::int32_t& Bottom, std::int32_t& Right,
                          std::int32_t& Top) override
    {
        TLongRect R;
        FPage.Page().GetDrawingArea(R);
        Left = R.Left;
        Bottom = R.Bottom;
        Right = R.Right;
        Top = R.Top;
    }
    std::int32_t S_Get_Grid() override { return FPage.Page().Grid(); }
    void S_Set_Grid(std::int32_t Value) override
    {
        FPage.Page().SetGrid(Value);
        // The grid belongs to the model page, so the window, if there is one, is asked to repaint;
        // without a window only the model changes.
        if (TDocWindow* W = FPage.OwnerDocumentRef())
            W->update();
    }
    std::int32_t S_Get_HighlightedObjectsCount(std::int32_t Kind, std::int32_t Exclude) override
    {
        return FPage.HighlightedObjectsCount(Kind, Exclude);
    }
    // The model keeps the time as a packed file date, while clients of this interface see a
    // date-time number. The pair converts both ways; the named commands GetPageTime and
    // SetPageTime pass the packed number unconverted.
    double S_Get_PageTime() override { return FileDateToDateTime(FPage.Page().PageTime()); }
    void S_Set_PageTime(double Value) override
    {
        FPage.Page().SetPageTime(DateTimeToFileDate(Value));
    }
    KvnPtr<kvn::IKvnSymbol3> S_PlaceSymbol(std::int32_t X, std::int32_t Y, std::int32_t Z,
                                           const QString& FileName) override
    {
        // Same placement as the older member, only answered through the newer symbol interface.
        return FPage.S_PlaceSymbol(X, Y, Z, FileName).Query<kvn::IKvnSymbol3>();
    }
    KvnPtr<kvn::IKvnObjectRefID> S_Get_ObjectRefID() override
    {
        return FPage.Wrap("TKvnObjectRefID", FPage.Page().ReferenceID())
            .Query<kvn::IKvnObjectRefID>();
    }
    // Passing false limits the update to this page. The named command "UpdateReference" passes
    // true and covers the whole drawing.
    void S_UpdateReference() override { FPage.UpdatePageReference(false); }
    QString S_Get_RefID(std::int32_t Aspect) override { return FPage.S_Get_RefID(Aspect); }
    void S_Set_RefID(std::int32_t Aspect, const QString& Value) override
    {
        FPage.S_Set_RefID(Aspect, Value);
    }

private:
    TKvnPage& FPage;
};

// ---------------------------------------------------------------- the page

TKvnPage::TKvnPage(TDocPage* APage, TDocWindow* AOwnerDocument, TDrawing* AOwnerDrawing,
                   KvnPtr<IKvnApplication> AApplication)
    : TKvnFigureT(APage, AOwnerDocument, AOwnerDrawing, std::move(AApplication)),
      FPart(std::make_unique<TPart>(*this))
{}

// For a page that lives in an open project both members are empty and nothing of the model is
// freed here. A virtual page that was deleted has both set: the drawing goes first and no longer
// lists the page, so the page is freed once, by the second reset.
TKvnPage::~TKvnPage()
{
    // The project document frees its pages; a detached page goes by itself.
    FVirtualDrawing.reset();
    FDetachedPage.reset();
}

// Finds the first window that shows the drawing, comparing by address. The answer is null without
// a main form, without a drawing or when no window shows it, so callers must accept a page that
// has no window.
TDocWindow* TKvnPage::WindowOfDrawing(const TDrawing* ADrawing)
{
    TMainForm* Form = TheMainForm();
    if (!Form || !ADrawing)
        return nullptr;
    for (TDocWindow* W : Form->AllDocWindows())
        if (W && W->Drawing() == ADrawing)
            return W;
    return nullptr;
}

// Wraps an existing page and fills in what the caller left out. A null page gives an empty pointer
// and no error, which S_Get_MasterPage relies on for "no master page".
KvnPtr<kvn::IKvnPage> TKvnPage::GetOleWrapper(TDocPage* APage, TDocWindow* AOwnerDocument,
                                              TDrawing* AOwnerDrawing,
                                              KvnPtr<IKvnApplication> AApplication)
{
    if (!APage)
        return {};
    // The drawing must be settled before the window, because the window is searched by its
    // drawing.
    if (!AOwnerDrawing)
        AOwnerDrawing = APage->Drawing();
    if (!AOwnerDocument)
        AOwnerDocument = WindowOfDrawing(AOwnerDrawing);
    return MakeAutomationObject<kvn::IKvnPage, TKvnPage>(APage, AOwnerDocument, AOwnerDrawing,
                                                         std::move(AApplication));
}

// Makes a bare schematic page that belongs to nobody yet: the caller has to give it to a drawing
// or free it.
TDocPage* TKvnPage::CreateNewKvnObject()
{
    auto* Page = new TDocPage(String(), String(), pt_Schematic, 1.0, -1, 2500, 0, 0, nullptr);
    Page->SetPageFunction(pf_Normal);
    return Page;
}

// Builds a page outside any open project. It gets a private drawing, since members such as
// S_PlaceSymbol need one, but no window, so members that go through Window() raise on it.
KvnPtr<kvn::IKvnPage> TKvnPage::CreateVirtualPage(KvnPtr<IKvnApplication> AApplication)
{
    TDefsObject* D = Defs();
    // Without a Defs() object the drawing is still made, with null ask data in all four places.
    auto Drawing = std::make_unique<TDrawing>(
        D ? D->ProjectAskData() : nullptr, D ? D->LocalAskData() : nullptr,
        D ? D->SymbolAskData() : nullptr, D ? D->LineAskData() : nullptr, true, nullptr);
    TDocPage* Page = CreateNewKvnObject();
    Drawing->AddPage(Page);
    auto* Wrapper = new TKvnPage(Page, nullptr, Drawing.get(), std::move(AApplication));
    KvnPtr<IUnknownK> Hold(Wrapper->DefaultInterface());
    // The wrapper was constructed with the raw drawing pointer and now takes ownership as well.
    // Moving the unique_ptr does not move the drawing, so that pointer stays valid, and the
    // drawing and its page live as long as the wrapper.
    Wrapper->FVirtualDrawing = std::move(Drawing);
    return Hold.Query<kvn::IKvnPage>();
}

// Tolerant form of Page(): null when the wrapped object is no page, for callers that want to test
// first.
TDocPage* TKvnPage::PageRef() const
{
    return dynamic_cast<TDocPage*>(KvnObject());
}

TDocPage& TKvnPage::Page() const
{
    return *ModelObjectAs<TDocPage>(*this);
}

// For members that cannot work without a project. It raises when there is none, so callers may use
// the reference unchecked.
TDrawing& TKvnPage::Drawing() const
{
    TDrawing* D = OwnerDrawingRef();
    if (!D)
        RaiseOleError(QStringLiteral("No drawing set"), this, E_FAIL);
    return *D;
}

// Three conditions must hold: a window exists, it shows the owner drawing, and the page is still
// in its project. The last one fails after S_Delete, so a removed page cannot be moved, printed or
// given a header by name. AMember only goes into the error text.
TDocWindow& TKvnPage::Window(const char* AMember) const
{
    TDocWindow* W = OwnerDocumentRef();
    if (!W || W->Drawing() != OwnerDrawingRef() || IndexOfPage(Page()) < 0)
        RaiseOleError(QStringLiteral("Owner document not set (%1 needs the page's window)")
                          .arg(QLatin1String(AMember)),
                      this, E_FAIL);
    return *W;
}

// Makes a wrapper by class name, handing on this page's window and application. The object travels
// as void*, so the type a caller casts to must be the very type the factory for that name casts
// back from. A null object gives an empty pointer.
KvnPtr<IUnknownK> TKvnPage::Wrap(const char* AClassName, void* AObject)
{
    if (!AObject)
        return {};
    return MakeWrapper(QString::fromLatin1(AClassName), AObject, OwnerDocumentRef(), Application());
}

IUnknownK* TKvnPage::DefaultInterface()
{
    return TKvnFigureT::DefaultInterface();
}

void* TKvnPage::FindInterface(const KvnGuid& AIid)
{
    // The helper is asked first and its pointer is cast to the interface type before it becomes
    // void*, because the receiver reads the address as that interface.
    if (srv::IKvnPage4::Supports(AIid))
        return static_cast<kvn::IKvnPage4*>(FPart.get());
    return TKvnFigureT::FindInterface(AIid);
}

bool TKvnPage::SupportsInterface(const QString& AName) const
{
    return srv::IKvnPage4::SupportsName(AName) || TKvnFigureT::SupportsInterface(AName);
}

QStringList TKvnPage::InterfaceNames() const
{
    return TKvnFigureT::InterfaceNames() + srv::IKvnPage4::ChainNames();
}

bool TKvnPage::LateCall(const QString& AInterface, const QString& AMember, const QVariantList& AIn,
                        QVariantList& AOut)
{
    if (srv::IKvnPage4::SupportsName(AInterface)) {
        // A member that the newer interface does not know has a negative index and falls through
        // to the inherited lookup, so older members still work when called under the newer
        // interface's name.
        const int Index = srv::IKvnPage4::MemberIndex(AMember);
        if (Index >= 0)
            return FPart->srv::IKvnPage4::Call(Index, AIn, AOut);
    }
    return TKvnFigureT::LateCall(AInterface, AMember, AIn, AOut);
}

// ---- page data

KvnPtr<kvn::IKvnSymbols> TKvnPage::S_Get_Symbols()
{
    // The cast picks the base part whose address is passed as void*. With several base classes
    // that address can differ from the page's own, so it must match what the wrapper class
    // expects.
    return Wrap("TKvnSymbols", static_cast<TFigurObject*>(&Page())).Query<kvn::IKvnSymbols>();
}

QString TKvnPage::S_Get_Title()
{
    TDocPage& P = Page();
    // A title held by TitleKeptInFormat1 takes precedence; the page's own title is the answer only
    // when that one is empty. Writing goes through SetOutsideTitle, not directly to the page.
    const String Kept = TitleKeptInFormat1(P);
    return Kept.isEmpty() ? P.Title() : Kept;
}

void TKvnPage::S_Set_Title(const QString& Value)
{
    SetOutsideTitle(Page(), Value);
}

QString TKvnPage::S_Get_PageNumber()
{
    return Page().PageNumber();
}

void TKvnPage::S_Set_PageNumber(const QString& Value)
{
    Page().SetPageNumber(Value);
    // A tool renumbering the project writes page after page: the tabs follow each.
    if (TDocWindow* W = OwnerDocumentRef(); W && W->Drawing() == Page().Drawing())
        W->UpdatePageTabset();
}

KvnPtr<kvn::IKvnPageSetup> TKvnPage::S_Get_PageSetup()
{
    return MakeAutomationObject<kvn::IKvnPageSetup, TKvnPageSetup>(&Page());
}

bool TKvnPage::S_Get_IsEmpty()
{
    return Page().Empty();
}

std::int32_t TKvnPage::S_Get_PageType()
{
    return std::int32_t(Page().PageType());
}

void TKvnPage::S_Set_PageType(std::int32_t Value)
{
    Page().SetPageType(TDocPageType(Value));
}

std::int32_t TKvnPage::S_Get_PageFunction()
{
    return std::int32_t(Page().PageFunction());
}

void TKvnPage::S_Set_PageFunction(std::int32_t Value)
{
    Page().SetPageFunction(TPageFunction(Byte(Value)));
}

TKvnPoint3D TKvnPage::S_Get_Origo()
{
    return ToKvnPoint3D(Page().GetOrigo());
}

void TKvnPage::S_SetOrigo(std::int32_t X, std::int32_t Y, std::int32_t Z)
{
    Page().SetOrigo({X, Y, Z});
}

std::int32_t TKvnPage::S_Get_PageIndex()
{
    return IndexOfPage(Page());
}

void TKvnPage::S_Set_PageIndex(std::int32_t Value)
{
    // Window() also proves that the page is in the project, so IndexOfPage cannot be -1 on the
    // next line. The tabs are rebuilt afterwards because their order follows the page list.
    TDocWindow& W = Window("PageIndex");
    W.Drawing()->MovePage(IndexOfPage(Page()), Value);
    W.UpdatePageTabset();
}

void TKvnPage::S_CreateJoins()
{
    Page().CreateJoins();
}

void TKvnPage::S_JoinParkedLines()
{
    Page().JoinParkedLines(false, false, nullptr);
}

void TKvnPage::S_JoinConnectionsToCrossingLines()
{
    Page().JoinConnectionsToCrossingLines();
}

// Places a symbol by the same automation objects a client would use: the library type is loaded
// from the file, the symbol list adds a symbol of that type, and the new symbol is then moved to
// the point.
KvnPtr<kvn::IKvnSymbol> TKvnPage::S_PlaceSymbol(std::int32_t X, std::int32_t Y, std::int32_t Z,
                                                const QString& FileName)
{
    const safe::IKvnLibTypes LibTypes(Wrap("TKvnLibTypes", &Drawing()).Query<kvn::IKvnLibTypes>());
    KvnPtr<kvn::IKvnLibType> Type = LibTypes.Load(FileName);
    // A type that could not be loaded stops the call before anything is added, so the page stays
    // unchanged.
    if (!Type)
        RaiseOleError(QStringLiteral("Cannot open file ") + FileName, this, E_FAIL);
    const safe::IKvnSymbols Symbols(S_Get_Symbols());
    KvnPtr<kvn::IKvnSymbol> Symbol = Symbols.Add(Type);
    safe::IKvnStatusPoint(Symbol.Query<kvn::IKvnStatusPoint>())
        .Set_Position(MakeKvnPoint3D(X, Y, Z));
    return Symbol;
}

KvnPtr<kvn::IKvnPageReference> TKvnPage::S_Get_PageReference()
{
    return MakeAutomationObject<kvn::IKvnPageReference, TKvnPageReference>(Page().PageReference());
}

float TKvnPage::S_Get_Scale()
{
    return float(Page().Scale());
}

void TKvnPage::S_Set_Scale(float Value)
{
    Page().SetScale(Value);
}

// A page that heads no run of list pages has no master page: nil.
KvnPtr<kvn::IKvnPage> TKvnPage::S_Get_MasterPage()
{
    // A page outside the project has index -1. It is then not looked up at all, and the null
    // master becomes an empty answer in GetOleWrapper.
    const int Index = IndexOfPage(Page());
    TDocPage* Master = Index >= 0 ? Drawing().GetMasterPage(Index) : nullptr;
    return GetOleWrapper(Master, OwnerDocumentRef(), OwnerDrawingRef(), Application());
}

std::int32_t TKvnPage::S_Get_TextCorner()
{
    return Page().TextCorner();
}

void TKvnPage::S_Set_TextCorner(std::int32_t Value)
{
    Page().SetTextCorner((signed char)(Value));
}

void TKvnPage::S_DrawToDC(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t)
{
    NoDeviceContexts(this);
}

void TKvnPage::S_DrawToWindow(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t)
{
    NoDeviceContexts(this);
}

// Renders the page off screen at the given pixel size. Both sides must lie in 1..20000; anything
// else raises before a bitmap is allocated.
QImage TKvnPage::DrawToImage(const QSize& ASize)
{
    TDocPage& P = Page();
    if (ASize.width() <= 0 || ASize.height() <= 0 || ASize.width() > 20000 ||
        ASize.height() > 20000)
        RaiseOleError(QStringLiteral("DrawToImage: the size %1 x %2 is outside 1..20000 pixels")
                          .arg(ASize.width())
                          .arg(ASize.height()),
                      this, E_INVALIDARG);
    TBitmap Bitmap(ASize.width(), ASize.height());
    TDrawControl DC(&Bitmap.Canvas(), &Bitmap.Canvas());
    DC.SetBackColor(clWhite);
    // The project's layers as its window shows them, the headers' layer too.
    if (const TDrawing* D = OwnerDrawingRef())
        DC.LayControl = D->LayControl;
    // Must follow the copy of the drawing's layer control, which would otherwise overwrite this
    // entry.
    DC.LayControl.LaysModes[0] = 1;
    P.SetDrawControl(&DC, d_XY);
    // The sheet as the window shows it (a vertical page turned); a page without a sheet size
    // (a new virtual page) as the window shows one.
    const TLongPoint Sheet = P.DisplaySize();
    const bool Sized = Sheet.X > 0 && Sheet.Y > 0;
    // The target rectangle uses inclusive corners: an image of 800 x 600 gives 0, 0, 799, 599.
    // When either side of the sheet is zero or negative, the fixed landscape size stands in for
    // it.
    DC.SetParms(TRect{0, 0, ASize.width() - 1, ASize.height() - 1},
                Sized ? Sheet : TLongPoint{297000, 210000}, true, false);
    P.Draw(&DC);
    // The bitmap is local to this method, so the caller gets a deep copy of the pixels that does
    // not depend on it.
    return Bitmap.Image().copy();
}

KvnPtr<kvn::IKvnExternalObjects> TKvnPage::S_Get_ExternalObjects()
{
    TDocPage& P = Page();
    // Reading this property can change the page: a missing picture list is created first, so that
    // the wrapper has a list to add to.
    if (!P.Pictures())
        P.SetPictures(new TExtObjs());
    return Wrap("TKvnExternalObjects", static_cast<TDrawingObjects*>(&P))
        .Query<kvn::IKvnExternalObjects>();
}

// Options is a set of bits: 2, 16 and 4 each switch on one argument of PageLongRect, and other
// bits are ignored. Options 6, for example, sets the arguments for 2 and 4 and leaves the one for
// 16 off.
TKvnRect TKvnPage::S_PageRect(std::int32_t Options)
{
    TLongRect R;
    // When the page has no such rectangle, the client gets a default one and not whatever the call
    // may have left in R.
    if (!Page().PageLongRect(R, (Options & 2) != 0, (Options & 16) != 0, false, (Options & 4) != 0))
        R = TLongRect();
    return ToKvnRect(R);
}

QString TKvnPage::S_Get_LocalUserData(std::int32_t Index)
{
    const TLocalUserData* Data = Page().LocalUserData();
    // A page without user data is checked against a count of 0. The next line uses the pointer
    // without a test of its own, so this check has to come first.
    CheckListIndex(Index, Data ? Data->Count() : 0);
    return Data->Strings(Index);
}

void TKvnPage::S_Set_LocalUserData(std::int32_t Index, const QString& Value)
{
    TLocalUserData* Data = Page().LocalUserData();
    CheckListIndex(Index, Data ? Data->Count() : 0);
    Data->SetStrings(Index, Value);
}

std::int32_t TKvnPage::S_Get_LocalUserDataCount()
{
    const TLocalUserData* Data = Page().LocalUserData();
    return Data ? Data->Count() : 0;
}

// Out of its project the page is this wrapper's: freed with it, not left to leak.
void TKvnPage::S_Delete()
{
    TDocPage& P = Page();
    TDrawing* D = P.Drawing();
    // A page already out of its project is left alone, which makes a second Delete do nothing.
    if (!D || IndexOfPage(P) < 0)
        return;
    TDocWindow* W = OwnerDocumentRef();
    // A window showing this page must turn to another one before the page leaves the list. With a
    // single page there is none to turn to, so this step is skipped.
    if (W && W->Drawing() == D && W->CurPage() == &P && D->Pages()->Count() > 1) {
        const int Index = IndexOfPage(P);
        // ChangePage counts from 1, so passing the 0-based index means the page before: index 3
        // shows page 3, which is index 2. The first page has none before it, so page 2 is shown.
        W->ChangePage(Index == 0 ? 2 : Index, false, false);
    }
    D->RemovePage(&P, false);
    // RemovePage only takes the page out of the list. From here this wrapper owns it, and the
    // client may go on using the page until the wrapper is released.
    FDetachedPage.reset(&P);
    if (W && W->Drawing() == D)
        W->UpdatePageTabset();
}

// Printing works on the window's current page, so this page is shown for the duration and the
// earlier one is brought back afterwards.
void TKvnPage::S_Print()
{
    TDocWindow& W = Window("Print");
    TDrawing* D = W.Drawing();
    const int Before = W.CurPage() ? D->Pages()->IndexOf(W.CurPage()) : -1;
    W.ChangePage(IndexOfPage(Page()) + 1, false, false);
    // Restores the page in its destructor, so that the window also turns back when printing
    // raises. A negative page means nothing was shown before, and then nothing is restored.
    struct TBack {
        TDocWindow& W;
        int Page;
        ~TBack()
        {
            if (Page >= 0)
                W.ChangePage(Page + 1, false, false);
        }
    } Back{W, Before};
    W.PrintPageClick();
}

KvnPtr<kvn::IKvnSymbols> TKvnPage::S_Get_SymbolsWithVirtuals()
{
    return Wrap("TKvnSymbolsWithVirtuals", static_cast<TFigurObject*>(&Page()))
        .Query<kvn::IKvnSymbols>();
}

// The sub-drawing's area is copied, so the client's sub-drawing stays as it was; the answer
// tells whether anything was inserted.
bool TKvnPage::S_InsertSubDrawing(const KvnPtr<kvn::IKvnSubDrawing>& SubDrawing,
                                  std::int32_t GroupNo, std::int32_t X, std::int32_t Y,
                                  std::int32_t Z, const KvnPtr<kvn::IKvnLayer>& Layer,
                                  std::int32_t Flags)
{
    if (!SubDrawing)
        RaiseOleError(QString(), this, E_INVALIDARG);
    // Without a layer object the insertion uses layer 1.
    const std::int32_t Lay = Layer ? safe::IKvnLayer(Layer).Get_Index() : 1;
    auto* Area = As<TSelectArea>(GetModelObjectFromIntf(SubDrawing.Get()));
    // The arguments are read before the window is asked for, so a null sub-drawing is reported as
    // an invalid argument even on a page without a window.
    TDocWindow& W = Window("InsertSubDrawing");
    // Only flag bits 2 and 4 are passed on: Flags 7 arrives as 6.
    const bool Inserted =
        InsertSubDrawingCopy(W, Page(), *Area, {X, Y, Z}, Lay, GroupNo, Flags & (2 | 4));
    if (W.CurPage() == &Page())
        W.update();
    return Inserted;
}

void TKvnPage::S_OffsetMove(std::int32_t X, std::int32_t Y, std::int32_t Z)
{
    Page().OffsetMove({X, Y, Z});
}

// Runs for this page alone and ignores its parameter. The window must show the owner drawing
// because its draw control is used. The answer is true whenever the call returns; a missing window
// raises.
bool TKvnPage::S_UpdateFromDatabase(std::int32_t)
{
    TDocWindow* W = OwnerDocumentRef();
    if (!W || W->Drawing() != OwnerDrawingRef())
        RaiseOleError(QStringLiteral("Owner document not set"), nullptr, E_FAIL);
    UpdateSymbolsFromDatabase(W->DrawControl(), 274, W->Drawing(), &Page(), W->CurPage(), nullptr,
                              nullptr);
    return true;
}

// ---- IKvnPage2

KvnPtr<kvn::IKvnDrawing> TKvnPage::S_Get_Drawing()
{
    return Wrap("TKvnDrawing", OwnerDrawingRef()).Query<kvn::IKvnDrawing>();
}

void TKvnPage::S_SetPageHeaderLibTypeAt(std::int32_t Index, const KvnPtr<kvn::IKvnLibType>& LibType)
{
    BeginChange(0);
    SetHeaderLibType(Index, LibType);
    EndChange();
}

// Makes a fresh symbol of the library type and installs it as header 0 or 1; a null type removes
// that header. The page must be in its project, otherwise the call raises before anything changes.
void TKvnPage::SetHeaderLibType(std::int32_t AIndex, const KvnPtr<kvn::IKvnLibType>& ALibType)
{
    TDocPage& P = Page();
    const int PageIndex = IndexOfPage(P);
    if (PageIndex < 0)
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(PageIndex));
    if (AIndex != 0 && AIndex != 1)
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
    if (!ALibType) {
        // The page hands back the header it replaced, and the local unique_ptr frees it. Dropping
        // this variable's ownership would leak the old symbol.
        std::unique_ptr<TGdrSymbol> Old = P.SetPageHeaders(AIndex + 1, nullptr);
        return;
    }
    auto* Type = As<TGdrLibType>(GetModelObjectFromIntf(ALibType.Get()));
    TDocWindow& W = Window("SetPageHeaderLibType");
    TGdrSymbol* Symbol = W.GetSymbol(Type->LibName(), Type, false, false);
    if (!Symbol)
        RaiseOleError(QStringLiteral("Cannot make a symbol of ") + Type->LibName(), this, E_FAIL);
    // The page is fitted to the type and the symbol's data fields are checked before the symbol
    // becomes the header, while the old header is still in place.
    P.FitPageToSymbol(Type, true);
    Drawing().CheckProjectAndPageDataFields(false, Symbol, false);
    std::unique_ptr<TGdrSymbol> Old = P.SetPageHeader(AIndex + 1, Symbol);
}

KvnPtr<kvn::IKvnSymbol> TKvnPage::S_Get_PageHeaders(std::int32_t Index)
{
    // An index outside 0..1 reads as "no header", whereas the setter raises for the same index.
    if (Index < 0 || Index > 1)
        return {};
    return Wrap("TKvnSymbol", static_cast<TMainObject*>(Page().GetPageHeaders(Index + 1)))
        .Query<kvn::IKvnSymbol>();
}

// A header is the page's own: a symbol that a list holds cannot become one.
void TKvnPage::S_Set_PageHeaders(std::int32_t Index, const KvnPtr<kvn::IKvnSymbol>& Symbol)
{
    if (Index < 0 || Index > 1)
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    TDocPage& P = Page();
    if (!Symbol) {
        std::unique_ptr<TGdrSymbol> Old = P.SetPageHeaders(Index + 1, nullptr);
        return;
    }
    auto* Header = As<TGdrSymbol>(GetModelObjectFromIntf(Symbol.Get()));
    // Assigning the header that is already there must stop here: replacing it by itself would free
    // the symbol through the returned old pointer while the page still uses it.
    if (Header == P.GetPageHeaders(Index + 1))
        return;
    // The other slot is 2 - Index in 1-based terms: Index 0 tests header 2, and Index 1 tests
    // header 1. One symbol in two places would have two owners and be freed twice.
    if (HeldByAList(Header, P) || Header == P.GetPageHeaders(2 - Index))
        RaiseOleError(QStringLiteral("The symbol belongs to a list and cannot be a page header"),
                      this, E_INVALIDARG);
    std::unique_ptr<TGdrSymbol> Old = P.SetPageHeader(Index + 1, Header);
}

bool TKvnPage::S_SetPageHeaderByNameAt(std::int32_t Index, const QString& Name)
{
    TDocWindow& W = Window("SetPageHeaderByName");
    TDocPage& P = Page();
    bool Escape = false;
    const bool Done = CheckPageHeader(W, IndexOfPage(P), Index + 1, Escape, -1, true, hc_Check,
                                      Name, false, true);
    // Remembers the header's library name as the selected one, but only for the page the window
    // shows. The name is read back from the page and not taken from the parameter, so it matches
    // the header actually in place, or is empty when there is none.
    if (W.CurPage() == &P && (Index == 0 || Index == 1)) {
        const TGdrSymbol* Header = P.GetPageHeaders(Index + 1);
        const String LibName =
            Header && Header->LibType() ? Header->LibType()->LibName() : String();
        if (TDefsObject* D = Defs())
            Index == 0 ? D->SetSelectedPageHeader1(LibName) : D->SetSelectedPageHeader2(LibName);
    }
    return Done;
}

std::int32_t TKvnPage::S_Get_PageHeaderCount()
{
    const TDocPage& P = Page();
    // Counts up to the highest occupied slot: a page with only the second header answers 2, so a
    // client looping over 0 and 1 still meets it, with an empty first entry.
    if (P.GetPageHeaders(2))
        return 2;
    return P.GetPageHeaders(1) ? 1 : 0;
}

// ---- designations

QString TKvnPage::S_Get_RefID(std::int32_t Aspect)
{
    // The client's aspect number is converted before the page is looked at. A page without
    // designations then answers with an empty text.
    const TAspectKind Kind = AspectFromOle(Aspect);
    const TObjectRefID* Ref = Page().ReferenceID();
    return Ref ? Ref->GetStringID(Kind) : QString();
}

void TKvnPage::S_Set_LocationRefID(const QString& Value)
{
    SetAspectRefID(1, Value);
}

void TKvnPage::S_Set_FunctionRefID(const QString& Value)
{
    SetAspectRefID(0, Value);
}

// Changes one aspect by rewriting the whole designation: the texts of all aspects are read, one is
// exchanged, and the set is merged into the project's designations as a new object that replaces
// the old one. The callers use 1 for the location and 0 for the function.
void TKvnPage::SetAspectRefID(std::int32_t AAspect, const QString& AValue)
{
    TDocPage& P = Page();
    TAspectArray<String> Texts;
    // Without an existing designation the other texts stay empty, so the new one carries just the
    // given aspect.
    if (const TObjectRefID* Ref = P.ReferenceID())
        Texts = Ref->ToStringArray();
    Texts[std::size_t(AspectFromOle(AAspect))] = AValue;
    std::unique_ptr<TObjectRefID> Merged(
        Drawing().ReferenceIDs()->MergeStringReferenceID(Texts, &P));
    P.ReplaceReferenceID(std::move(Merged));
}

// Unlike SetAspectRefID, this touches a single aspect of the page's existing designation object
// and leaves the object itself in place.
void TKvnPage::S_Set_RefID(std::int32_t Aspect, const QString& Value)
{
    const TAspectKind Kind = AspectFromOle(Aspect);
    TDrawing& D = Drawing();
    TDocPage& P = Page();
    // An empty text clears the aspect with a null entry and adds nothing to the project's list.
    TReferenceID* Merged =
        Value.isEmpty() ? nullptr : D.ReferenceIDs()->List(Kind)->MergeStrReferenceID(Value, {});
    // The page may have no designation object yet; it has to exist before an item can be set in
    // it.
    if (!P.ReferenceID())
        P.InitReferenceID();
    P.ReferenceID()->SetItems(Kind, Merged);
}

// ---- counting and references

std::int32_t TKvnPage::HighlightedObjectsCount(std::int32_t Kind, std::int32_t Exclude)
{
    // The range is checked before the kind, so a negative Exclude raises even for a kind that
    // would simply answer 0.
    if (Exclude < 0)
        throw ERangeError(QStringLiteral("Range check error"));
    if (Kind != 1)
        return 0;
    // A set bit leaves out one sort of object: 2 symbols, 4 connections, 16 texts, 256 lines.
    // Exclude 18 is 16 + 2, so only connections and lines are counted.
    const bool Symbols = (Exclude & 2) == 0;
    const bool Connections = (Exclude & 4) == 0;
    const bool Lines = (Exclude & 256) == 0;
    const bool Texts = (Exclude & 16) == 0;
    const TDocPage& P = Page();
    std::int32_t Count = 0;
    if (const TSymbols* List = P.Symbols())
        for (int I = 0; I < List->Count(); ++I) {
            const TGdrSymbol* S = List->Symbol(I);
            // The exclusion is tested here and not around the loop, because the connections hang
            // on the symbols and must still be visited when symbols are left out.
            if (Symbols && S->PermanentSelectionActive())
                ++Count;
            if (const TConnections* C = Connections ? S->Connections() : nullptr)
                for (int J = 0; J < C->Count(); ++J)
                    Count += C->GetItem(J)->PermanentSelectionActive() ? 1 : 0;
        }
    if (const TLines* List = Lines ? P.Lines() : nullptr)
        for (int I = 0; I < List->Count(); ++I)
            Count += List->Line(I)->PermanentSelectionActive() ? 1 : 0;
    if (const TTexts* List = Texts ? P.Texts() : nullptr)
        for (int I = 0; I < List->Count(); ++I)
            Count += List->Items(I)->PermanentSelectionActive() ? 1 : 0;
    return Count;
}

// The cross and contact references of the page's symbols (or of every page).
void TKvnPage::UpdatePageReference(bool AWholeDrawing)
{
    TDrawing* D = OwnerDrawingRef();
    if (!D)
        RaiseOleError(QStringLiteral("Drawing = nil"), this, E_FAIL);
    TDocWindow* W = OwnerDocumentRef();
    // A window that has since turned to another drawing is treated as no window, so its draw
    // control and current page are not mixed with this drawing.
    if (W && W->Drawing() != D)
        W = nullptr;
    if (AWholeDrawing) {
        TDocWindow& Shown = Window("UpdateReference");
        D->UpdateReference(Shown.DrawControl(), true, D, 0, &Page());
        return;
    }
    D->UpdateReference(W ? W->DrawControl() : nullptr, true, &Page(), 0,
                       W ? W->CurPage() : nullptr);
}

// ---- by name

bool TKvnPage::ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult)
{
    AResult = QVariant();
    const auto Is = [&AName](const char* AKnown) {
        return AName.compare(QLatin1String(AKnown), Qt::CaseInsensitive) == 0;
    };
    TDocPage& P = Page();
    // For writing: creates the page's texts on first use. The reading counterpart below creates
    // nothing and answers with an empty string, so asking for a value leaves the page as it was.
    const auto PageTexts = [&P]() -> TCompTexts& {
        if (!P.CompTexts())
            P.InitPageCompTexts();
        return *P.CompTexts();
    };
    const auto Text = [&P](auto AGet) { return P.CompTexts() ? AGet(*P.CompTexts()) : String(); };
    if (Is("ClearJoins")) {
        if (P.Joins())
            P.RemoveJoins();
    } else if (Is("GetFrameRect")) {
        // The sheet inside its margins: what a tool lays a drawing into beside the header.
        const TLongRect R = P.GetMarginRect();
        // The order is left, bottom, right, top, the same as in S_GetDrawingArea.
        AResult = QVariantList{R.Left, R.Bottom, R.Right, R.Top};
    } else if (Is("GetGridValue")) {
        AResult = P.Grid();
    } else if (Is("SetGridValue")) {
        P.SetGrid(KvnVariantToNumber<std::int32_t>(AParams));
    } else if (Is("GetPageTime")) {
        AResult = P.PageTime();
    } else if (Is("SetPageTime")) {
        P.SetPageTime(KvnVariantToNumber<std::int32_t>(AParams));
    } else if (Is("GetPageRefXSpacing")) {
        AResult = P.PageReference()->XRef()->Spacing();
    } else if (Is("SetPageRefXSpacing")) {
        P.PageReference()->XRef()->SetSpacing(KvnVariantToNumber<std::int32_t>(AParams));
    } else if (Is("GetPageRefYSpacing")) {
        AResult = P.PageReference()->YRef()->Spacing();
    } else if (Is("SetPageRefYSpacing")) {
        P.PageReference()->YRef()->SetSpacing(KvnVariantToNumber<std::int32_t>(AParams));
    } else if (Is("UpdateReference")) {
        UpdatePageReference(true);
    } else if (Is("GetPageDataName")) {
        AResult = Text([](const TCompTexts& T) { return T.Name(); });
    } else if (Is("SetPageDataName")) {
        PageTexts().SetName(AParams.toString());
    } else if (Is("GetPageDataArticle")) {
        AResult = Text([](const TCompTexts& T) { return T.Article(); });
    } else if (Is("SetPageDataArticle")) {
        PageTexts().SetArticle(AParams.toString());
    } else if (Is("GetPageDataType")) {
        AResult = Text([](const TCompTexts& T) { return T.SymbType(); });
    } else if (Is("SetPageDataType")) {
        PageTexts().SetSymbType(AParams.toString());
    } else if (Is("GetPageDataFunction")) {
        AResult = Text([](const TCompTexts& T) { return T.SymbFunction(); });
    } else if (Is("SetPageDataFunction")) {
        PageTexts().SetSymbFunction(AParams.toString());
    } else if (Is("GetObjGrpNameByID")) {
        const TObjGrps* Groups = P.ObjGrps();
        // A page without object groups answers with an empty name and does not raise.
        AResult =
            Groups ? Groups->GetObjGrpName(KvnVariantToNumber<std::int32_t>(AParams)) : String();
    } else if (Is("GetUsedGroupIDs")) {
        QVariantList Ids;
        if (const TObjGrps* Groups = P.ObjGrps())
            for (int I = 0; I < Groups->Count(); ++I)
                Ids << Groups->GetItem(I)->ObjGrpID();
        AResult = Ids;
    } else if (Is("DrawToImage")) {
        // Takes a list of at least two numbers, width then height; further entries are ignored.
        // DrawToImage itself checks the range.
        const QVariantList Size = ParamsList(AParams);
        if (Size.size() < 2)
            RaiseOleError(QStringLiteral("DrawToImage needs [width, height]"), this, E_INVALIDARG);
        const QImage Image = DrawToImage(QSize(KvnVariantToNumber<std::int32_t>(Size.at(0)),
                                               KvnVariantToNumber<std::int32_t>(Size.at(1))));
        // The client receives the image as PNG bytes. Saving writes through the buffer into this
        // array, which becomes the result.
        QByteArray Png;
        QBuffer Buffer(&Png);
        Buffer.open(QIODevice::WriteOnly);
        Image.save(&Buffer, "PNG");
        AResult = Png;
    } else {
        return TKvnAutoObject::ExecuteByName(AName, AParams, AResult);
    }
    return true;
}

// ---------------------------------------------------------------- the pages of a project

TKvnPages::TKvnPages(TDrawing* ADrawing, TDocWindow* AOwnerDocument,
                     KvnPtr<IKvnApplication> AApplication)
    : TKvnCollection(nullptr, AOwnerDocument, ADrawing, std::move(AApplication))
{}

KvnPtr<kvn::IKvnPages> TKvnPages::GetOleWrapper(TDrawing* ADrawing, TDocWindow* AOwnerDocument,
                                                KvnPtr<IKvnApplication> AApplication)
{
    if (!ADrawing)
        return {};
    if (!AOwnerDocument)
        AOwnerDocument = TKvnPage::WindowOfDrawing(ADrawing);
    return MakeAutomationObject<kvn::IKvnPages, TKvnPages>(ADrawing, AOwnerDocument,
                                                           std::move(AApplication));
}

// The project is the owner drawing, not the model object: handed out as a model object first, it
// would no longer be found as a drawing.
TDrawing& TKvnPages::Drawing() const
{
    TDrawing* D = OwnerDrawingRef();
    if (!D)
        RaiseOleError(QStringLiteral("Corresponding Kvn object is NIL"), this, E_FAIL);
    return *D;
}

// Gives 0 when the wrapper has no project, without raising as Drawing() would.
std::uint32_t TKvnPages::Handle() const
{
    // The page list is no object of the handle table: the project's id stands for it.
    TDrawing* D = OwnerDrawingRef();
    return D ? D->AutomationHandle(THandleKind::Drawing) : 0;
}

// Needs no page test, unlike the page's own Window(). Drawing() raises by itself when there is no
// project, before the windows are compared.
TDocWindow& TKvnPages::Window(const char* AMember) const
{
    TDocWindow* W = OwnerDocumentRef();
    if (!W || W->Drawing() != &Drawing())
        RaiseOleError(QStringLiteral("Owner document not set (%1 needs the project's window)")
                          .arg(QLatin1String(AMember)),
                      this, E_FAIL);
    return *W;
}

// Makes no range check: S_Get_Item tests the index first, and InsertNew keeps it below the count.
// A new wrapper is made on each call, so two wrappers may stand for one page.
KvnPtr<kvn::IKvnPage> TKvnPages::PageAt(std::int32_t AIndex)
{
    return TKvnPage::GetOleWrapper(Drawing().Pages()->Page(AIndex), OwnerDocumentRef(), &Drawing(),
                                   Application());
}

KvnPtr<kvn::IKvnPage> TKvnPages::S_Get_Item(std::int32_t Index)
{
    if (Index < 0 || Index >= S_Get_Count())
        RaiseOleError(QStringLiteral("List index out of bounds (%1)").arg(Index), this, E_FAIL);
    return PageAt(Index);
}

std::int32_t TKvnPages::S_Get_Count()
{
    const TDocPages* Pages = Drawing().Pages();
    return Pages ? Pages->Count() : 0;
}

// Common path of S_Add and S_Insert. The insertion is done by a routine registered in
// PageServices(), which may be unset; that, and an insertion that reports failure, both raise, so
// a returned page is always one of the list.
KvnPtr<kvn::IKvnPage> TKvnPages::InsertNew(int APosition, int ACopyIndex,
                                           std::int32_t APageFunction, const QString& ATemplateFile,
                                           bool ASuffixAdd, std::int32_t AResultIndex)
{
    TDocWindow& W = Window("Add");
    const TPageServices& S = PageServices();
    if (!S.InsertNewPage)
        RaiseOleError(QStringLiteral("The new-page routine is not available"), this, E_FAIL);
    if (!S.InsertNewPage(W, APosition, ACopyIndex, TPageFunction(Byte(APageFunction)),
                         ATemplateFile, ASuffixAdd))
        RaiseOleError(QStringLiteral("No page was added"), this, E_FAIL);
    // The count is taken after the insertion. A result index outside the list, such as the -1 from
    // S_Add, selects the last page.
    const std::int32_t Count = S_Get_Count();
    return PageAt(AResultIndex >= 0 && AResultIndex < Count ? AResultIndex : Count - 1);
}

KvnPtr<kvn::IKvnPage> TKvnPages::S_Add(std::int32_t PageFunction, const QString& TemplateFile)
{
    return InsertNew(2147483647, 2147483647, PageFunction, TemplateFile, false, -1);
}

KvnPtr<kvn::IKvnPage> TKvnPages::S_Insert(std::int32_t Index, std::int32_t PageFunction,
                                          const QString& TemplateFile)
{
    // Turns the 0-based index into a 1-based position: 0 becomes 1 and 3 becomes 4. Negative
    // values mean the front, and the upper limit keeps Index + 1 from overflowing.
    const int Position = Index < 0 ? 1 : (Index >= 2147483646 ? 2147483647 : Index + 1);
    return InsertNew(Position, std::max(Index, 0), PageFunction, TemplateFile, true, Index);
}

void TKvnPages::S_DeletePages(std::int32_t FromIndex, std::int32_t ToIndex)
{
    TDocWindow& W = Window("DeletePages");
    // The range includes both ends and is cut to the list: with 5 pages, -3 to 10 becomes 0 to 4.
    // If From ends up above To, no page is collected and none is removed.
    const std::int32_t From = std::max(FromIndex, 0);
    const std::int32_t To = std::min(ToIndex, S_Get_Count() - 1);
    // The pages are collected as pointers before any is removed, because each removal would shift
    // the indexes of those after it.
    std::vector<TDocPage*> Pages;
    for (std::int32_t I = From; I <= To; ++I)
        Pages.push_back(Drawing().Pages()->Page(I));
    // The selection is dropped while the pages still exist, and this happens even when the range
    // turns out to be empty.
    if (W.SelectStatus())
        W.SelectStatus()->Clear(false);
    if (!Pages.empty())
        RemovePages(W, Pages, false, false, false);
}

// Knows one command of its own, CopyPageParameters with four values: source index, target index
// and two switches. Other names, and lists shorter than four, go to the base class; a parameter
// that is no list raises.
bool TKvnPages::ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult)
{
    AResult = QVariant();
    if (AName.compare(QLatin1String("CopyPageParameters"), Qt::CaseInsensitive) != 0)
        return TKvnAutoObject::ExecuteByName(AName, AParams, AResult);
    if (AParams.typeId() != QMetaType::QVariantList)
        throw EInvalidCast(QStringLiteral("Variant is not an array"));
    const QVariantList Params = AParams.toList();
    if (Params.size() < 4)
        return TKvnAutoObject::ExecuteByName(AName, AParams, AResult);
    const std::int32_t Source = KvnVariantToNumber<std::int32_t>(Params.at(0));
    const std::int32_t Target = KvnVariantToNumber<std::int32_t>(Params.at(1));
    const bool KeepNumber = KvnVariantToBool(Params.at(2));
    const bool KeepFollowing = KvnVariantToBool(Params.at(3));
    const std::int32_t Count = S_Get_Count();
    // Target may equal the count, which puts the copy at the end; Source may not. With 3 pages,
    // target 3 is accepted and source 3 is not. Indexes out of range do nothing and still report
    // the command as handled.
    if (Source < 0 || Source >= Count || Target < 0 || Target > Count)
        return true;
    TDrawing& D = Drawing();
    // The source page is copied first and the copy is what enters the project. The unique_ptr owns
    // it until release() hands it to the drawing.
    std::unique_ptr<TDocPage> Copy(D.Pages()->Page(Source)->Copy());
    TDocPage* Inserted = Copy.get();
    D.InsertPageAt(Copy.release(), Target, KeepNumber, KeepFollowing);
    if (TDocWindow* W = OwnerDocumentRef(); W && W->Drawing() == &D && Inserted)
        W->UpdatePageTabset();
    return true;
}

// ---------------------------------------------------------------- page references

TKvnPageReference::TKvnPageReference(TPageReference* APageReference)
    : TKvnWrapper(APageReference, nullptr, nullptr, {})
{}

TPageReference& TKvnPageReference::PageReferenceRef() const
{
    return *ModelObjectAs<TPageReference>(*this);
}

// The horizontal and vertical rulers share one wrapper class; only the model object passed in
// tells them apart.
KvnPtr<kvn::IKvnBasePageRef> TKvnPageReference::S_Get_XRef()
{
    return MakeAutomationObject<kvn::IKvnBasePageRef, TKvnBasePageRef>(PageReferenceRef().XRef());
}

KvnPtr<kvn::IKvnBasePageRef> TKvnPageReference::S_Get_YRef()
{
    return MakeAutomationObject<kvn::IKvnBasePageRef, TKvnBasePageRef>(PageReferenceRef().YRef());
}

std::int32_t TKvnPageReference::S_Get_MainRef()
{
    return std::int32_t(PageReferenceRef().MainRef());
}

void TKvnPageReference::S_Set_MainRef(std::int32_t Value)
{
    // The value is checked before the cast, since a cast to the enumeration would let any number
    // through. Only 0, 1 and 2 are accepted.
    if (Value < 0 || Value > 2)
        RaiseOleError(QString(), this, E_INVALIDARG);
    PageReferenceRef().SetMainRef(TMainRefDir(Value));
}

TKvnBasePageRef::TKvnBasePageRef(TBasePageRef* ARuler) : TKvnWrapper(ARuler, nullptr, nullptr, {})
{}

// Common access for the ruler's members below, which read and write the model directly and keep no
// copy in the wrapper.
TBasePageRef& TKvnBasePageRef::BasePageRefRef() const
{
    return *ModelObjectAs<TBasePageRef>(*this);
}

bool TKvnBasePageRef::S_Get_Active()
{
    return BasePageRefRef().Active();
}

void TKvnBasePageRef::S_Set_Active(bool Value)
{
    BasePageRefRef().SetActive(Value);
}

QString TKvnBasePageRef::S_Get_FirstRef()
{
    return BasePageRefRef().FirstRef();
}

void TKvnBasePageRef::S_Set_FirstRef(const QString& Value)
{
    BasePageRefRef().SetFirstRef(Value);
}

std::int32_t TKvnBasePageRef::S_Get_RefPosition()
{
    return BasePageRefRef().RefPosition();
}

void TKvnBasePageRef::S_Set_RefPosition(std::int32_t Value)
{
    BasePageRefRef().SetRefPosition(Value);
}

TKvnPoint TKvnBasePageRef::S_Get_Position()
{
    // The model's point type is copied field by field into the one the automation interface uses.
    const TLongPoint& P = BasePageRefRef().Position();
    TKvnPoint Result;
    Result.X = P.X;
    Result.Y = P.Y;
    return Result;
}

void TKvnBasePageRef::S_Set_Position(std::int32_t X, std::int32_t Y)
{
    BasePageRefRef().SetPosition({X, Y});
}

// ---------------------------------------------------------------- page setup

TKvnPageSetup::TKvnPageSetup(TDocPage* APage) : TKvnWrapper(APage, nullptr, nullptr, {}) {}

TDocPage& TKvnPageSetup::Page() const
{
    return *ModelObjectAs<TDocPage>(*this);
}

std::int32_t TKvnPageSetup::S_Get_Orientation()
{
    return Page().Vertical() ? 1 : 0;
}

void TKvnPageSetup::S_Set_Orientation(std::int32_t Value)
{
    // Exactly 1 means vertical, and every other value, 0 and 2 alike, makes the page horizontal.
    // Reading gives back only 1 or 0.
    Page().SetVertical(Value == 1);
}

QString TKvnPageSetup::S_Get_SizeName()
{
    return Page().SizeName();
}

void TKvnPageSetup::S_Set_SizeName(const QString& Value)
{
    Page().SetSize(Value);
}

std::int32_t TKvnPageSetup::S_Get_Width()
{
    return Page().PageWidth();
}

void TKvnPageSetup::S_Set_Width(std::int32_t Value)
{
    Page().SetPageWidth(Value);
    // The size name is written after the width is set, because it is built from the page's current
    // measures; the other order would record the old width. The height setter follows the same
    // rule.
    SetUserSizeName();
}

std::int32_t TKvnPageSetup::S_Get_Height()
{
    return Page().PageHeight();
}

void TKvnPageSetup::S_Set_Height(std::int32_t Value)
{
    Page().SetPageHeight(Value);
    SetUserSizeName();
}

// Encodes a custom size in the size name as "U1|width,height,left,bottom,right,top". A page 500
// wide and 300 high with margins 10, 20, 30 and 40 in that order becomes "U1|500,300,10,20,30,40".
void TKvnPageSetup::SetUserSizeName()
{
    TDocPage& P = Page();
    const TLongRect& M = P.Margins();
    P.SetSize(QStringLiteral("U1|%1,%2,%3,%4,%5,%6")
                  .arg(P.PageWidth())
                  .arg(P.PageHeight())
                  .arg(M.Left)
                  .arg(M.Bottom)
                  .arg(M.Right)
                  .arg(M.Top));
}

// ---------------------------------------------------------------- factories

void RegisterPageWrappers()
{
    // A page (its project found from the page) and a virtual page (no object).
    RegisterWrapperFactory(QStringLiteral("TKvnPage"), [](void* AObject, TDocWindow* AWindow,
                                                          KvnPtr<IKvnApplication> AApplication) {
        // The drawing is passed as null, and GetOleWrapper then takes it from the page.
        return KvnPtr<IUnknownK>(TKvnPage::GetOleWrapper(static_cast<TDocPage*>(AObject), AWindow,
                                                         nullptr, std::move(AApplication)));
    });
    RegisterWrapperFactory(QStringLiteral("TKvnVirtualPage"),
                           [](void*, TDocWindow*, KvnPtr<IKvnApplication> AApplication) {
                               return KvnPtr<IUnknownK>(
                                   TKvnPage::CreateVirtualPage(std::move(AApplication)));
                           });
    // The object is the project document.
    RegisterWrapperFactory(QStringLiteral("TKvnPages"), [](void* AObject, TDocWindow* AWindow,
                                                           KvnPtr<IKvnApplication> AApplication) {
        return KvnPtr<IUnknownK>(TKvnPages::GetOleWrapper(static_cast<TDrawing*>(AObject), AWindow,
                                                          std::move(AApplication)));
    });
}

} // namespace kvn
