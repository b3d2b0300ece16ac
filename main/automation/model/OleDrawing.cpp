/*
 * Offers an open project to automation clients: its pages, objects found by handle, user data,
 * logos and highlighting, its preferences, loaded sub-drawings and the system variables addressed
 * by name. The drawing wrapper works on its TDrawing through Drawing(), while zoom, current snap
 * and event listeners belong to the owner document window and raise when there is none. A system
 * variable passes from the two property methods to GetSetOleSysVar, which turns the name into a
 * number and the number into a handler. ExecuteByName leads to some of the same methods by text
 * name. Several read-only variables report what the user interface shows, for scripts that drive
 * it by keys and mouse.
 */
#include "automation/model/OleDrawing.h"

#include "automation/AutomationServices.h"
#include "automation/model/OleEventHandler.h"
#include "automation/model/OleLayer.h"
#include "automation/model/OleLine.h"
#include "automation/model/OleRefDesignation.h"
#include "automation/model/OleText.h"
#include "automation/oldapp/OldAppLists.h"
#include "automation/oldapp/SysCommands.h"
#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/DocRenaming.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "editing/MainUndoList.h"
#include "foundation/Language.h"
#include "foundation/ProgramIdentity.h"
#include "foundation/ProgramState.h"
#include "handlers/AreaHandler.h"
#include "library/DBUpdate.h"
#include "model/Arcs.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "platform/automation/LateBinding.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ShownCellText.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataFields.h"
#include "symbols/DynBitPicture.h"
#include "symbols/ExtObj.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"
#include "uikit/TabSet.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>

namespace kvn {

namespace {

bool SameName(const String& AName, const char* AKnown)
{
    return AName.compare(QLatin1String(AKnown), Qt::CaseInsensitive) == 0;
}

// A live model object of class T behind a client's number; nil for anything else. The number
// is only ever looked up, never followed.
template <class T> T* LiveObject(std::int32_t AHandle)
{
    // Clients pass handles as signed numbers; the cast restores the same 32 bits, so -1 is looked
    // up as 4294967295. The dynamic_cast then turns down an object of another kind.
    return dynamic_cast<T*>(static_cast<TMainObject*>(
        Handles().Lookup(std::uint32_t(AHandle), THandleKind::MainObject)));
}

QVariant PromptsToVariant(const TStrings* AList)
{
    // A missing list and an empty one both read as Null. PromptsFromVariant takes Null back as an
    // empty list, so a value that was read can be put again without a change.
    if (!AList || AList->Count() == 0)
        return KvnNullVariant();
    QVariantList Items;
    for (int K = 0; K < AList->Count(); ++K)
        Items << AList->Strings(K);
    return Items;
}

QVariantList PromptsFromVariant(const QVariant& AValue)
{
    // Whatever ParamsList makes of an invalid or Null value is thrown away, so that such a put
    // means "no prompts" and cannot leave one empty prompt behind.
    QVariantList Items = ParamsList(AValue);
    if (!AValue.isValid() || KvnIsNull(AValue))
        Items.clear();
    return Items;
}

// The class is chosen by its registered name, so its header is not needed here. A misspelt name is
// therefore found at run time and not by the compiler.
template <class I> KvnPtr<I> FactoryWrapper(const char* AClass, void* AObject, TDocWindow* AWindow)
{
    return MakeWrapper(QString::fromLatin1(AClass), AObject, AWindow, AutomationApplication())
        .template Query<I>();
}

} // namespace

KvnPtr<kvn::IKvnDrawing> TKvnDrawing::GetOleWrapper(TDrawing* ADrawing, TDocWindow* ADocument,
                                                    KvnPtr<IKvnApplication> AApplication)
{
    if (!ADrawing)
        return {};
    // The drawing is passed both as the wrapped object and as the owner drawing, so Drawing() and
    // OwnerDrawingRef() lead to the same project.
    return MakeAutomationObject<kvn::IKvnDrawing, TKvnDrawing>(ADrawing, ADocument, ADrawing,
                                                               std::move(AApplication));
}

TDrawing& TKvnDrawing::Drawing() const
{
    return *ModelObjectAs<TDrawing>(*this);
}

// RaiseOleError does not return, so callers get a reference they can use without a test. AMessage
// is the error text the client sees.
TDocWindow& TKvnDrawing::Window(const char* AMessage) const
{
    TDocWindow* W = OwnerDocumentRef();
    if (!W)
        RaiseOleError(QString::fromLatin1(AMessage), this, E_FAIL);
    return *W;
}

// Answers nil for an index outside the page list. UnsafePage differs in that an index past the end
// raises there.
TDocPage* TKvnDrawing::PageAt(std::int32_t AIndex) const
{
    TDocPages* Pages = Drawing().Pages();
    if (AIndex < 0 || !Pages || AIndex >= Pages->Count())
        return nullptr;
    return Pages->Page(AIndex);
}

// A negative index means "no page" and answers nil. With four pages, 3 is the last index accepted
// and 4 raises.
TDocPage* TKvnDrawing::UnsafePage(std::int32_t AIndex) const
{
    if (AIndex < 0)
        return nullptr;
    TDocPages* Pages = Drawing().Pages();
    if (!Pages || AIndex >= Pages->Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
    return Pages->Page(AIndex);
}

KvnPtr<kvn::IKvnPages> TKvnDrawing::S_Get_Pages()
{
    return FactoryWrapper<kvn::IKvnPages>("TKvnPages", &Drawing(), OwnerDocumentRef());
}

KvnPtr<kvn::IKvnLibTypes> TKvnDrawing::S_Get_LibTypes()
{
    return FactoryWrapper<kvn::IKvnLibTypes>("TKvnLibTypes", &Drawing(), OwnerDocumentRef());
}

KvnPtr<kvn::IKvnLayers> TKvnDrawing::S_Get_Layers()
{
    return TKvnLayers::GetOleWrapper(OwnerDocumentRef(), &Drawing(), Application());
}

KvnPtr<kvn::IKvnDocument> TKvnDrawing::S_Get_Document()
{
    TDocWindow* W = OwnerDocumentRef();
    if (!W)
        return {};
    return MakeWrapper(QStringLiteral("TKvnDocument"), nullptr, W, Application())
        .Query<kvn::IKvnDocument>();
}

QString TKvnDrawing::S_Get_Title()
{
    return Drawing().Title();
}

void TKvnDrawing::S_Set_Title(const QString& Value)
{
    Drawing().SetTitle(Value);
}

KvnPtr<kvn::IKvnSymbol> TKvnDrawing::S_GetSymbolFromHandle(std::int32_t PageIndex,
                                                           std::int32_t Handle)
{
    // A number that stands for no live symbol ends here, before a page is looked at.
    auto* Symbol = LiveObject<TGdrSymbol>(Handle);
    if (!Symbol)
        return {};
    TDocPage* Page = PageAt(PageIndex);
    if (PageIndex < 0) {
        // The symbol's own page first (constant time), then the project's pages.
        Page = dynamic_cast<TDocPage*>(Symbol->Page());
        // The symbol's own page counts only if it belongs to this drawing and really lists the
        // symbol. Otherwise the project is searched, so a symbol of another open project is not
        // found here.
        if (!Page || Page->Drawing() != &Drawing() || !Page->SymbolFound(Symbol))
            Page = Drawing().PointerFindSymbol(Symbol);
    }
    // This also covers a page index given by the client: a symbol of page 2 asked for with index 1
    // answers nil, as does an index past the last page, for which PageAt gave nil.
    if (!Page || !Page->SymbolFound(Symbol))
        return {};
    // The page's symbol list is the wrapper's parent list.
    return FactoryWrapper<kvn::IKvnSymbol>("TKvnPageSymbol", Symbol, OwnerDocumentRef());
}

KvnPtr<kvn::IKvnLine> TKvnDrawing::S_GetLineFromHandle(std::int32_t PageIndex, std::int32_t Handle)
{
    auto* Line = LiveObject<TGdrLine>(Handle);
    if (!Line)
        return {};
    TDocPage* Page = PageAt(PageIndex);
    if (PageIndex < 0) {
        // A line knows its page through the list that owns it. A line without a list, or in a list
        // whose owner is not a page, gives nil here and is left to the search through the project.
        Page = Line->OwnerLines() ? dynamic_cast<TDocPage*>(Line->OwnerLines()->Owner()) : nullptr;
        if (!Page || Page->Drawing() != &Drawing() || !Page->PointerFindLine(Line))
            Page = Drawing().PointerFindLine(Line);
    }
    if (!Page || !Page->PointerFindLine(Line))
        return {};
    return TKvnLine::GetOleWrapper(Line, &Drawing(), OwnerDocumentRef());
}

KvnPtr<kvn::IKvnText> TKvnDrawing::S_GetTextFromHandle(std::int32_t PageIndex, std::int32_t Handle)
{
    auto* Text = LiveObject<TGdrText>(Handle);
    if (!Text)
        return {};
    TDocPage* Page = PageAt(PageIndex);
    if (PageIndex < 0) {
        // A text whose owner is not a page gives nil in the cast, and the search through the
        // project's pages decides.
        Page = dynamic_cast<TDocPage*>(Text->Owner());
        if (!Page || Page->Drawing() != &Drawing() || !Page->PointerFindText(Text))
            Page = Drawing().PointerFindText(Text);
    }
    if (!Page || !Page->PointerFindText(Text))
        return {};
    return TKvnText::GetOleWrapper(Text, Page, &Drawing(), OwnerDocumentRef())
        .Query<kvn::IKvnText>();
}

// The unchecked lookups keep their argument orders; an id that is no live object of the kind
// answers nil instead of being taken as an address.
KvnPtr<kvn::IKvnSymbol2> TKvnDrawing::S_GetSymbolFromHandleUnsafe(std::int32_t PageIndex,
                                                                  std::int32_t Handle)
{
    // Called before the handle is looked up, so a page index past the end raises even if the
    // handle is no longer valid.
    TDocPage* Page = UnsafePage(PageIndex);
    auto* Symbol = LiveObject<TGdrSymbol>(Handle);
    if (!Symbol)
        return {};
    // The index decides the wrapper class: 0 or more gives the page symbol, a negative index the
    // plain symbol without a page.
    return FactoryWrapper<kvn::IKvnSymbol2>(Page ? "TKvnPageSymbol" : "TKvnSymbol", Symbol,
                                            OwnerDocumentRef());
}

KvnPtr<kvn::IKvnLine4> TKvnDrawing::S_GetLineFromHandleUnsafe(std::int32_t PageIndex,
                                                              std::int32_t Handle)
{
    // The page is not needed for a line. The call stands here for its EListError when the index is
    // past the end.
    UnsafePage(PageIndex);
    auto* Line = LiveObject<TGdrLine>(Handle);
    if (!Line)
        return {};
    return TKvnLine::GetOleWrapper(Line, &Drawing(), OwnerDocumentRef()).Query<kvn::IKvnLine4>();
}

// The handle comes before the page index here, the reverse of the symbol and line variants.
// ExecuteByName hands over its first two parameters in this order, so its callers must swap them
// too.
KvnPtr<kvn::IKvnText> TKvnDrawing::S_GetTextFromHandleUnsafe(std::int32_t Handle,
                                                             std::int32_t PageIndex)
{
    TDocPage* Page = UnsafePage(PageIndex);
    auto* Text = LiveObject<TGdrText>(Handle);
    if (!Text)
        return {};
    return TKvnText::GetOleWrapper(Text, Page, &Drawing(), OwnerDocumentRef())
        .Query<kvn::IKvnText>();
}

// A shown project's active layer is its window's: the one new objects go on.
KvnPtr<kvn::IKvnLayer> TKvnDrawing::S_Get_ActiveLayer()
{
    const TDocWindow* W = OwnerDocumentRef();
    const Byte Active = W && W->DrawControl() ? W->DrawControl()->LayControl.ActiveLay
                                              : Drawing().LayControl.ActiveLay;
    return TKvnLayer::GetOleWrapper(Active, OwnerDocumentRef(), Application(), &Drawing());
}

void TKvnDrawing::S_Set_ActiveLayer(const KvnPtr<kvn::IKvnLayer>& Value)
{
    CheckArgumentNotNil(Value.Get());
    const std::int32_t Index = TKvnLayer::IndexOf(Value);
    // Tested before the cast to Byte, which would turn 256 into layer 0.
    if (Index < 0 || Index > 255)
        throw ERangeError(QStringLiteral("Range check error"));
    // The put goes where S_Get_ActiveLayer reads: to the window while it has a draw control, else
    // to the drawing's own layer control. Changing the drawing alone would not show in a read
    // while the window is there.
    if (TDocWindow* W = OwnerDocumentRef(); W && W->DrawControl())
        W->SetActiveLayer(Byte(Index));
    else
        MakeLayerActive(Drawing().LayControl, Byte(Index));
}

QString TKvnDrawing::S_Get_ProjectUserData(std::int32_t Index)
{
    return Drawing().ProjectUserData()->Strings(Index);
}

void TKvnDrawing::S_Set_ProjectUserData(std::int32_t Index, const QString& Value)
{
    Drawing().ProjectUserData()->SetStrings(Index, Value);
}

QVariant TKvnDrawing::S_Get_ProjectAskData()
{
    return PromptsToVariant(Drawing().ProjectAskData());
}

void TKvnDrawing::S_Set_ProjectAskData(const QVariant& Value)
{
    // The put value is turned into a list before the old prompts are cleared.
    const QVariantList Items = PromptsFromVariant(Value);
    TStringList* Prompts = Drawing().ProjectAskData();
    TStringList* Values = Drawing().ProjectUserData();
    Prompts->Clear();
    // Prompts are replaced, values are kept by position and only padded. With three values, a put
    // of five prompts appends two empty values, and a put of two prompts leaves all three values.
    // Prompts put in another order are therefore paired with the values that stood at those
    // places.
    for (const QVariant& Item : Items) {
        Prompts->Add(KvnVariantToString(Item));
        if (Values->Count() < Prompts->Count())
            Values->Add(String());
    }
}

QVariant TKvnDrawing::S_Get_LocalAskData()
{
    return PromptsToVariant(Drawing().LocalAskData());
}

void TKvnDrawing::S_Set_LocalAskData(const QVariant& Value)
{
    const QVariantList Items = PromptsFromVariant(Value);
    TStringList* Prompts = Drawing().LocalAskData();
    Prompts->Clear();
    for (const QVariant& Item : Items)
        Prompts->Add(KvnVariantToString(Item));
    // Values are only ever extended, never shortened.
    TDocPages* Pages = Drawing().Pages();
    // The prompts belong to the project but the values to the pages, so the padding runs over the
    // pages. A page without a value list gets one first.
    for (int K = 0; Pages && K < Pages->Count(); ++K) {
        TDocPage* Page = Pages->Page(K);
        if (!Page->LocalUserData())
            (void)Page->SetLocalUserData(std::make_unique<TLocalUserData>());
        while (Page->LocalUserData()->Count() < Prompts->Count())
            Page->LocalUserData()->Add(String());
    }
}

QVariant TKvnDrawing::S_Get_SymbolAskData()
{
    return PromptsToVariant(Drawing().SymbolAskData());
}

void TKvnDrawing::S_Set_SymbolAskData(const QVariant& Value)
{
    // Unlike the project and page prompts, these have no values padded here; the prompt list alone
    // is replaced.
    const QVariantList Items = PromptsFromVariant(Value);
    TStringList* Prompts = Drawing().SymbolAskData();
    Prompts->Clear();
    for (const QVariant& Item : Items)
        Prompts->Add(KvnVariantToString(Item));
}

// Sets the value that belongs to a prompt and answers the prompt's index. A prompt that is not
// there yet is added at the end of the list.
std::int32_t TKvnDrawing::S_SetProjectData(const QString& AskText, const QString& Value)
{
    TStringList* Prompts = Drawing().ProjectAskData();
    TStringList* Values = Drawing().ProjectUserData();
    const int Found = Prompts->IndexOf(AskText);
    if (Found >= 0) {
        // Pads up to and including the wanted place: for a prompt at index 4 with two values,
        // three empty ones are added, and SetStrings then finds index 4.
        while (Values->Count() <= Found)
            Values->Add(String());
        Values->SetStrings(Found, Value);
        return Found;
    }
    // The values keep their places beside the prompts.
    while (Values->Count() < Prompts->Count())
        Values->Add(String());
    const int Added = Prompts->Add(AskText);
    // Values can be longer than the prompts, since a shorter put of prompts leaves them in place.
    // Then an old value stands at Added and is overwritten; with equal lengths the new value is
    // appended and lands at the same index.
    if (Values->Count() > Added)
        Values->SetStrings(Added, Value);
    else
        Values->Add(Value);
    return Added;
}

KvnPtr<kvn::IKvnReferenceDesignations> TKvnDrawing::S_Get_ReferenceDesignations()
{
    if (!Drawing().ReferenceIDs())
        return {};
    return TKvnReferenceDesignations::GetOleWrapper(Drawing().ReferenceIDs(), &Drawing(),
                                                    OwnerDocumentRef());
}

KvnPtr<kvn::IKvnLists> TKvnDrawing::S_Get_Lists()
{
    return FactoryWrapper<kvn::IKvnLists>("TKvnLists", &Drawing(), OwnerDocumentRef());
}

void TKvnDrawing::S_OptimizeLibTypes()
{
    TDocWindow* W = OwnerDocumentRef();
    // Nothing is optimized while the window is designing a symbol.
    if (W && W->InDesignSymbol())
        return;
    // The window's signal symbols are handed over with the call. Without a window the structure
    // keeps its defaults.
    TSignalData Signals;
    if (W) {
        Signals.SignalSymbols = W->SignalData().SignalSymbols;
        Signals.SignalSymbol = W->SignalData().SignalSymbol;
    }
    Drawing().OptimizeLibtypes(Signals);
}

KvnPtr<kvn::IKvnSubDrawing> TKvnDrawing::S_LoadSubDrawing(const QString& FileName)
{
    TDocWindow& W = Window("No owner document");
    QString Name = FileName;
    const int Dot = Name.lastIndexOf(u'.');
    const int Slash = std::max(Name.lastIndexOf(u'/'), Name.lastIndexOf(u'\\'));
    // Adds the extension where the last path part has none. "lib/part" becomes "lib/part.PRO"; in
    // "lib.v2/part" the dot lies before the slash and does not count, giving "lib.v2/part.PRO";
    // "part." loses its bare dot and becomes "part.PRO"; "part.sym" stays as it is.
    if (Dot <= Slash || Name.mid(Dot + 1).trimmed().isEmpty())
        Name = (Dot > Slash ? Name.left(Dot) : Name) + QStringLiteral(".PRO");
    std::unique_ptr<TSelectArea> Area = LoadFileAsSelectArea(Name, Drawing());
    if (!Area)
        return {};
    Area->AreaBox(W.MouseSnap());
    // Stores the name as the client gave it, without an extension added above. S_Get_FileName
    // answers this text.
    Area->SetSubDrawing(FileName);
    return MakeAutomationObject<kvn::IKvnSubDrawing, TKvnSubDrawing>(std::move(Area), &W,
                                                                     &Drawing(), Application());
}

QVariant TKvnDrawing::S_Get_SystemVariable(const QString& Name)
{
    QVariant Value;
    TKvnOleSysVar::GetSetOleSysVar(false, *this, Value, Name);
    return Value;
}

void TKvnDrawing::S_Set_SystemVariable(const QString& Name, const QVariant& Value)
{
    // GetSetOleSysVar uses one changeable value for both directions, so the constant argument is
    // copied first.
    QVariant V = Value;
    TKvnOleSysVar::GetSetOleSysVar(true, *this, V, Name);
}

KvnPtr<kvn::IKvnDrawingPreferences> TKvnDrawing::S_Get_Preferences()
{
    // The preferences have no model object of their own. They find the project through the owner
    // drawing passed here.
    return MakeAutomationObject<kvn::IKvnDrawingPreferences, TKvnDrawingPreferences>(
        nullptr, OwnerDocumentRef(), &Drawing(), Application());
}

void TKvnDrawing::S_SynchronizePLCPins(const QString& Options)
{
    // The whole option text has to be UPDATEPLCS=TRUE in any letter case. Unlike in
    // S_HideUnreferencedSymbols, a blank inside it makes it count as false.
    Drawing().SyncronizeAllPLCpins(SameName(Options, "UPDATEPLCS=TRUE"), nullptr);
}

void TKvnDrawing::S_HideUnreferencedSymbols(const QString& Options)
{
    // Upper case and the removal of blanks come before the search, so "Cables = true;
    // signals=TRUE" switches both kinds on. A text with neither setting changes nothing.
    QString Text = Options.toUpper();
    Text.remove(u' ');
    if (Text.contains(QLatin1String("CABLES=TRUE")))
        Drawing().SetUnreferencedSymbolsInvisible(st_Cable, nullptr);
    if (Text.contains(QLatin1String("SIGNALS=TRUE")))
        Drawing().SetUnreferencedSymbolsInvisible(st_Signal, nullptr);
}

bool TKvnDrawing::S_UpdateProjectFromDB(std::int32_t)
{
    // The window is required because the update works with its draw control and current page. True
    // is answered whenever the update returns, so a failure reaches the client as an exception or
    // not at all.
    TDocWindow& W = Window("Owner document not set");
    constexpr Word WholeProjectMode = 18;
    UpdateSymbolsFromDatabase(W.DrawControl(), WholeProjectMode, &Drawing(), &Drawing(),
                              W.CurPage(), nullptr, nullptr);
    return true;
}

bool TKvnDrawing::S_IsSameObject(const KvnPtr<IUnknownK>& Other)
{
    return TKvnAutoObject::IsSameObject(Other.Query<IDispatchK>());
}

KvnPtr<kvn::IKvnExternalObject> TKvnDrawing::S_Get_Logo(std::int32_t Index)
{
    if (Index != 0 && Index != 1)
        RaiseOleError(QStringLiteral("List index out of bounds (%1)").arg(Index), this, E_FAIL);
    TDynBitPicture* Logo = Index == 0 ? Drawing().Logo() : Drawing().Logo2();
    if (!Logo)
        return {};
    return FactoryWrapper<kvn::IKvnExternalObject>("TKvnPicture", Logo, OwnerDocumentRef());
}

// The project keeps a copy: the picture given stays where it is (a page's picture would
// otherwise have two owners).
void TKvnDrawing::S_Set_Logo(std::int32_t Index, const KvnPtr<kvn::IKvnExternalObject>& Value)
{
    if (Index != 0 && Index != 1)
        RaiseOleError(QStringLiteral("List index out of bounds (%1)").arg(Index), this, E_FAIL);
    // A nil value leaves Copy nil, and the put then removes the logo. An object that is not a
    // picture raises before the present logo is touched.
    TDynBitPicture* Copy = nullptr;
    if (Value) {
        auto* Picture = dynamic_cast<TDynBitPicture*>(GetModelObjectFromIntf(Value.Get()));
        if (!Picture)
            throw Exception(QStringLiteral("Only pictures supported"));
        Copy = Picture->Copy();
    }
    if (Index == 0)
        Drawing().SetLogo(Copy);
    else
        Drawing().SetLogo2(Copy);
}

void TKvnDrawing::S_LoadLogo(std::int32_t Index, const QString& FileName, std::int32_t)
{
    BeginChange(0);
    // The destructor ends the change begun above on every way out, including a raise while the
    // picture loads or in the index check.
    struct TEnd {
        TKvnDrawing* Self;
        ~TEnd() { Self->EndChange(); }
    } End{this};
    auto Picture =
        std::make_unique<TDynBitPicture>(T3DLongPoint{0, 0, 0}, FileName, String(), true, false);
    // Picture still owns the image at this point, so the raise frees it. Below, release passes it
    // on to the drawing.
    if (Index != 0 && Index != 1)
        RaiseOleError(QStringLiteral("List index out of bounds (%1)").arg(Index), this, E_FAIL);
    if (Index == 0)
        Drawing().SetLogo(Picture.release());
    else
        Drawing().SetLogo2(Picture.release());
    Drawing().SetSaved(false);
}

std::int32_t TKvnDrawing::S_Get_UsedLogo()
{
    // With both logos present the first one is reported; 2 means that the second one stands alone,
    // and 0 that there is none.
    if (Drawing().Logo())
        return 1;
    return Drawing().Logo2() ? 2 : 0;
}

KvnPtr<kvn::IKvnSymbol> TKvnDrawing::S_ReplaceSymbol(const KvnPtr<kvn::IKvnSymbol>& OldSymbol,
                                                     const KvnPtr<kvn::IKvnSymbol>& NewSymbol,
                                                     std::int32_t Flags)
{
    CheckArgumentNotNil(OldSymbol.Get());
    CheckArgumentNotNil(NewSymbol.Get());
    auto* Old = As<TGdrSymbol>(GetModelObjectFromIntf(OldSymbol.Get()));
    auto* New = As<TGdrSymbol>(GetModelObjectFromIntf(NewSymbol.Get()));
    if (!Old || !New)
        RaiseOleError(QStringLiteral("Corresponding Kvn object is NIL"), this, E_FAIL);
    // Flags is turned into a Cardinal further down, where -1 would become the highest number.
    if (Flags < 0)
        throw ERangeError(QStringLiteral("Range check error"));
    // Without this test the symbol would be deleted as the old one and then looked up again as the
    // new one.
    if (Old == New)
        RaiseOleError(QStringLiteral("A symbol cannot replace itself"), this, E_INVALIDARG);
    TGdrSymbol* Placed = nullptr;
    TDocPage* OldPage = Drawing().SymbolFindPage(Old);
    if (OldPage) {
        // Old leaves the page list but is not freed: its position, orientation and layer are read
        // below, and it goes back into the list if the copy is refused.
        OldPage->Symbols()->RemoveSymbol(nullptr, Old, OldPage->Joins(), false);
        // The unique_ptr holds the copy until it has been placed, so a refused copy is freed at
        // the end of the block.
        std::unique_ptr<TGdrSymbol> Copy(New->Copy());
        Copy->SetReplaceSymbolParms(Old, Cardinal(Flags));
        T3DLongPoint At = Old->Position();
        // XPlace and the page need a joins object to work with, so a page without one gets it
        // before the copy is placed.
        if (!OldPage->Joins())
            OldPage->SetJoins(new TJoins);
        TSymbolHitData* Hit = nullptr;
        const bool Done = Copy->XPlace(nullptr, false, OldPage->Symbols(), OldPage->Lines(),
                                       OldPage->Joins(), nullptr, nullptr, At, Old->Orientation(),
                                       Old->Lay(), TSnap{}, false, true, Hit, false);
        // Freed whether or not the copy was placed; nothing below reads it, and deleting nil does
        // nothing.
        delete Hit;
        if (Done) {
            Placed = Copy.release();
            OldPage->InsertSymbol(Placed);
            // Nothing refers to the old symbol any more.
            delete Old;
        } else {
            // Refused (a jumper link under it): the old symbol stays.
            OldPage->InsertSymbol(Old);
        }
    }
    // The page's new symbol only gave its copy; taken off again, nothing holds it.
    if (TDocPage* NewPage = Drawing().SymbolFindPage(New)) {
        NewPage->Symbols()->RemoveSymbol(nullptr, New, NewPage->Joins(), false);
        delete New;
    }
    // Nil tells the client that the old symbol lay on no page of this project or that its place
    // was refused to the copy.
    if (!Placed)
        return {};
    return FactoryWrapper<kvn::IKvnSymbol>("TKvnPageSymbol", Placed, OwnerDocumentRef());
}

// Counts the highlighted objects of all pages and, with AClear, switches their highlighting off in
// the same pass. The count is the same either way, because an object is counted before it is
// cleared.
int TKvnDrawing::VisitHighlighted(std::int32_t AExcludeMask, bool AClear) const
{
    int Count = 0;
    const auto Visit = [&](TStatusObject* AObject) {
        if (!AObject || !AObject->PermanentSelectionActive())
            return;
        ++Count;
        if (AClear)
            AObject->SetPermanentSelectionActive(false);
    };
    // ABit is a bit position and not a mask value: 1 stands for symbols, 2 for their pins, 4 for
    // texts and 8 for lines. A mask of 6 has positions 1 and 2 set and leaves out symbols and
    // pins; leaving out lines takes 256.
    const auto Excluded = [AExcludeMask](int ABit) { return (AExcludeMask >> ABit) & 1; };
    TDocPages* Pages = Drawing().Pages();
    for (int P = 0; Pages && P < Pages->Count(); ++P) {
        TDocPage* Page = Pages->Page(P);
        if (TSymbols* Symbols = Page->Symbols())
            for (int K = 0; K < Symbols->Count(); ++K) {
                TGdrSymbol* Symbol = Symbols->Symbol(K);
                // Symbols and pins are tested separately, so the pins of a symbol are still
                // visited when symbols are left out.
                if (!Excluded(1))
                    Visit(Symbol);
                if (!Excluded(2) && Symbol->Connections())
                    for (int C = 0; C < Symbol->Connections()->Count(); ++C)
                        Visit(Symbol->Connections()->GetItem(C));
            }
        if (TLines* Lines = Page->Lines(); Lines && !Excluded(8))
            for (int K = 0; K < Lines->Count(); ++K)
                Visit(Lines->Line(K));
        if (TTexts* Texts = Page->Texts(); Texts && !Excluded(4))
            for (int K = 0; K < Texts->Count(); ++K)
                Visit(Texts->Items(K));
    }
    return Count;
}

std::int32_t TKvnDrawing::S_Get_HighlightedObjectsCount(std::int32_t Kind, std::int32_t ExcludeMask)
{
    // Kind 1 is the one that is counted; for another kind the answer is 0 and not an error.
    return Kind == 1 ? VisitHighlighted(ExcludeMask, false) : 0;
}

void TKvnDrawing::S_ResetHighlighting()
{
    // A mask of 0 leaves out no kind, so the highlighting goes from symbols, pins, lines and texts
    // alike.
    VisitHighlighted(0, true);
}

void TKvnDrawing::S_AddEventListenerWM(const QString& EventName, std::uint32_t WindowHandle,
                                       std::int32_t Msg)
{
    AddWindowMessageListener(Window("Owner document not set"), WindowHandle, Msg, EventName);
}

void TKvnDrawing::S_RemoveEventListenersWM(std::uint32_t WindowHandle)
{
    RemoveWindowMessageListeners(Window("Owner document not set"), WindowHandle);
}

void TKvnDrawing::S_UniteJointEqualLines()
{
    Drawing().UniteJointEqualLines();
}

void TKvnDrawing::S_CheckJoins(bool Repair)
{
    Drawing().CheckJoins(Repair);
}

void TKvnDrawing::S_RemoveZeroVectors()
{
    Drawing().RemoveZeroVectors();
}

bool TKvnDrawing::ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult)
{
    // Cleared first, so that a method without a result leaves an invalid value and not one from
    // before the call.
    AResult = QVariant();
    const QVariantList Params = ParamsList(AParams);
    const auto Int = [&Params](int AIndex) {
        // value() answers an invalid variant for a place past the end of the list. A missing
        // parameter therefore goes to the converter and does not cause an index error here.
        return KvnVariantToNumber<std::int32_t>(Params.value(AIndex));
    };
    const auto AsDispatch = [](IUnknownK* AObject) {
        // Takes a reference of its own. The pointer returned by the method called in the same
        // statement lives until the statement ends, so the object cannot vanish in between.
        return QVariant::fromValue(KvnObjectValue{KvnPtr<IUnknownK>(AObject), true});
    };
    const auto Is = [&AName](const char* AKnown) { return SameName(AName, AKnown); };
    // Names are compared without regard to case, and the first match runs. A name not listed here
    // goes on to the base class, which then decides whether it is known.
    if (Is("CheckJoins"))
        S_CheckJoins(KvnVariantToBool(Params.value(0)));
    else if (Is("UniteJointEqualLines"))
        S_UniteJointEqualLines();
    else if (Is("RemoveZeroVectors"))
        S_RemoveZeroVectors();
    else if (Is("PermanentSelection.Reset"))
        Drawing().PermanentSelectionReset();
    else if (Is("GetSymbolFromHandleUnsafe"))
        AResult = AsDispatch(S_GetSymbolFromHandleUnsafe(Int(0), Int(1)).Get());
    else if (Is("GetLineFromHandleUnsafe"))
        AResult = AsDispatch(S_GetLineFromHandleUnsafe(Int(0), Int(1)).Get());
    else if (Is("GetTextFromHandleUnsafe"))
        AResult = AsDispatch(S_GetTextFromHandleUnsafe(Int(0), Int(1)).Get());
    else if (Is("AddEventListenerWM"))
        S_AddEventListenerWM(KvnVariantToString(Params.value(0)),
                             std::uint32_t(KvnVariantToNumber<qlonglong>(Params.value(1))), Int(2));
    else if (Is("RemoveEventListenersWM"))
        S_RemoveEventListenersWM(std::uint32_t(KvnVariantToNumber<qlonglong>(AParams)));
    else if (Is("IsUsedInitialize"))
        (void)Drawing().UpdateReferenceIDsUsed();
    else if (Is("UpdateReference")) {
        TDocWindow& W = Window("Owner document not set");
        Drawing().UpdateReference(W.DrawControl(), true, &Drawing(), 0, W.CurPage());
    } else
        return TKvnAutoObject::ExecuteByName(AName, AParams, AResult);
    return true;
}

// --- preferences

TDrawing& TKvnDrawingPreferences::Drawing() const
{
    // This wrapper is made with nil as its model object, so the project can only come from the
    // owner drawing.
    TDrawing* D = OwnerDrawingRef();
    if (!D)
        RaiseOleError(QStringLiteral("Corresponding Kvn object is NIL"), this, E_FAIL);
    return *D;
}

QString TKvnDrawingPreferences::S_Get_NameFormat()
{
    // The format applies while CurrentPathNaming is on; otherwise it reads as empty.
    return Drawing().CurrentPathNaming ? Drawing().NameFormat() : QString();
}

void TKvnDrawingPreferences::S_Set_NameFormat(const QString& Value)
{
    // Without CurrentPathNaming the put is dropped and no error is raised. A client can see that
    // by reading the property back.
    if (Drawing().CurrentPathNaming)
        Drawing().SetNameFormat(Value);
}

bool TKvnDrawingPreferences::S_Get_BreakRefText()
{
    return Drawing().BreakRefText();
}

void TKvnDrawingPreferences::S_Set_BreakRefText(bool Value)
{
    Drawing().SetBreakRefText(Value);
}

bool TKvnDrawingPreferences::S_Get_MountingMode()
{
    return Drawing().MountingMode();
}

void TKvnDrawingPreferences::S_Set_MountingMode(bool Value)
{
    Drawing().SetMountingMode(Value);
}

QString TKvnDrawingPreferences::S_Get_ZipComment()
{
    return Drawing().ZipComment();
}

namespace {

// Guards the subscript into VisibleTexts for the getter and the setter. The signed test must come
// before the cast, which would turn -1 into a huge index.
std::size_t TextTypeIndex(std::int32_t ATextType)
{
    if (ATextType < 0 || ATextType >= std::int32_t(MainTextTypeCount))
        RaiseOleError(QStringLiteral("Text type out of range (%1)").arg(ATextType), nullptr,
                      E_INVALIDARG);
    return std::size_t(ATextType);
}

} // namespace

bool TKvnDrawingPreferences::S_Get_VisibleText(std::int32_t TextType)
{
    return Drawing().VisibleTexts[TextTypeIndex(TextType)];
}

void TKvnDrawingPreferences::S_Set_VisibleText(std::int32_t TextType, bool Value)
{
    Drawing().VisibleTexts[TextTypeIndex(TextType)] = Value;
}

std::int32_t TKvnDrawingPreferences::S_Get_DiaNormalSnap()
{
    return Drawing().DIANormalSnap();
}

void TKvnDrawingPreferences::S_Set_DiaNormalSnap(std::int32_t Value)
{
    Drawing().SetDIANormalSnap(Value);
}

std::int32_t TKvnDrawingPreferences::S_Get_DiaFineSnap()
{
    return Drawing().DIAFineSnap();
}

void TKvnDrawingPreferences::S_Set_DiaFineSnap(std::int32_t Value)
{
    Drawing().SetDIAFineSnap(Value);
}

std::int32_t TKvnDrawingPreferences::S_Get_GrpNormalSnap()
{
    return Drawing().GRPNormalSnap();
}

void TKvnDrawingPreferences::S_Set_GrpNormalSnap(std::int32_t Value)
{
    Drawing().SetGRPNormalSnap(Value);
}

std::int32_t TKvnDrawingPreferences::S_Get_GrpFineSnap()
{
    return Drawing().GRPFineSnap();
}

void TKvnDrawingPreferences::S_Set_GrpFineSnap(std::int32_t Value)
{
    Drawing().SetGRPFineSnap(Value);
}

// --- sub-drawings

TKvnSubDrawing::TKvnSubDrawing(std::unique_ptr<TSelectArea> AArea, TDocWindow* ADocument,
                               TDrawing* ADrawing, KvnPtr<IKvnApplication> AApplication)
    : TKvnWrapper(AArea.get(), ADocument, ADrawing, std::move(AApplication)),
      FArea(std::move(AArea))
{}

// FArea is the owner of the loaded area, so the area goes with the wrapper. The base class
// received the plain pointer before ownership moved into FArea.
TKvnSubDrawing::~TKvnSubDrawing() = default;

TSelectArea& TKvnSubDrawing::Area() const
{
    return *FArea;
}

// Scales the parts of the area about the point (X, Y, Z), which itself stays in place. A list the
// area does not have is skipped, and the answer is true in either case.
bool TKvnSubDrawing::S_Scale(double Factor, std::int32_t X, std::int32_t Y, std::int32_t Z)
{
    TSelectArea& A = Area();
    const T3DLongPoint Ref{X, Y, Z};
    if (A.Lines())
        A.Lines()->ScaleLines(Factor, Ref, true);
    if (A.Arcs())
        A.Arcs()->ScaleArcs(Factor, Ref);
    if (A.Pictures())
        A.Pictures()->ScalePictures(Factor, Ref);
    if (A.Texts())
        A.Texts()->ScaleTexts(Factor, Ref, true);
    if (A.DataFields())
        A.DataFields()->ScaleTexts(Factor, Ref, true);
    if (A.SymbolTexts())
        A.SymbolTexts()->ScaleTexts(Factor, Ref, false);
    if (A.Symbols())
        A.Symbols()->ScaleSymbols(Factor, Ref);
    if (A.Connections())
        A.Connections()->ScaleConnections(Factor, Ref);
    // Comes last, since the box has to be worked out from the parts at their new size.
    A.AreaTotalBox();
    return true;
}

QString TKvnSubDrawing::S_Get_Title()
{
    return Area().Title();
}

void TKvnSubDrawing::S_Set_Title(const QString& Value)
{
    Area().SetTitle(Value);
}

bool TKvnSubDrawing::S_Get_AreaValid()
{
    return Area().AreaValid();
}

QString TKvnSubDrawing::S_Get_FileName()
{
    return Area().SubDrawing();
}

// --- system variables

namespace {

// The position in this table is the variable's number in the switch of GetSetOleSysVar: UndoSteps
// is 9, FocusedControl 20. Entries therefore must not change places. A new one goes at the end and
// needs its own case, because the default branch treats the number as a snap and would index past
// its table.
constexpr std::array<const char*, 21> SysVarNames = {
    "CurrentZoom",   "DiaNormalSnap",     "DiaFineSnap",    "GrpNormalSnap",
    "GrpFineSnap",   "CurrentSnap",       "ProgramType",    "SysCmd",
    "SysFunc",       "UndoSteps",         "ScreenPoint",    "DesignCheckResult",
    "MenuItems",     "WidgetText",        "ControlRect",    "ControlText",
    "WidgetRect",    "UserInterfaceLock", "ActiveMenuItem", "InputHeld",
    "FocusedControl"};

// The names that take an argument after a blank ("ScreenPoint X Y", "MenuItems Title", ...).
constexpr std::array<int, 6> NamesWithArgument = {10, 12, 13, 14, 15, 16};

// The text a label, edit, text box, button or combo box shows; false for a control of another
// kind.
bool ShownText(const QWidget* AControl, String& AText)
{
    // qobject_cast answers nil for nil, so a control that was not found runs through the whole
    // chain and ends in false. GetWidgetText relies on that.
    if (const auto* Label = qobject_cast<const QLabel*>(AControl))
        AText = Label->text();
    else if (const auto* Edit = qobject_cast<const QLineEdit*>(AControl))
        AText = Edit->text();
    else if (const auto* Memo = qobject_cast<const QTextEdit*>(AControl))
        AText = Memo->toPlainText();
    else if (const auto* Button = qobject_cast<const QAbstractButton*>(AControl))
        AText = Button->text();
    else if (const auto* Box = qobject_cast<const QComboBox*>(AControl))
        AText = Box->currentText();
    else if (const auto* Table = qobject_cast<const QTableView*>(AControl)) {
        // A table shows its column titles first: the visible ones, joined by "|".
        QStringList Titles;
        const QHeaderView* Header = Table->horizontalHeader();
        // With columns A, B, C and D of which B is hidden, the text is "A|C|D". A table without a
        // model gives an empty text but still counts as a control that shows one.
        for (int Col = 0; Table->model() && Col < Table->model()->columnCount(); ++Col)
            if (!Header->isSectionHidden(Col))
                Titles << Table->model()->headerData(Col, Qt::Horizontal).toString();
        AText = Titles.join(u'|');
    } else if (const auto* List = qobject_cast<const QListView*>(AControl)) {
        // A list shows its rows, joined by "|", so a script finds an entry by its text.
        QStringList Rows;
        for (int Row = 0; List->model() && Row < List->model()->rowCount(); ++Row)
            if (!List->isRowHidden(Row))
                Rows << List->model()->index(Row, List->modelColumn()).data().toString();
        AText = Rows.join(u'|');
    } else if (const auto* TabSet = qobject_cast<const TKvnTabSet*>(AControl)) {
        // The program's own tab strip (the page tabs) shows its captions in order.
        AText = TabSet->Tabs().join(u'|');
    } else
        return false;
    return true;
}

} // namespace

int TKvnOleSysVar::GetOleSystemVariableFromStr(const String& AName)
{
    // The spelling of the table is tried first, then any letter case, then the prefix forms.
    // "screenpoint 10 20" matches no full name but starts with "ScreenPoint " and gives 10;
    // "ScreenPoints" lacks the blank and gives 255, the number for an unknown name.
    for (std::size_t K = 0; K < SysVarNames.size(); ++K)
        if (AName == QLatin1String(SysVarNames[K]))
            return int(K);
    for (std::size_t K = 0; K < SysVarNames.size(); ++K)
        if (SameName(AName, SysVarNames[K]))
            return int(K);
    if (AName.startsWith(QLatin1String("FUNCTION="), Qt::CaseInsensitive))
        return 8;
    for (int K : NamesWithArgument)
        if (AName.startsWith(QLatin1String(SysVarNames[K]) + u' ', Qt::CaseInsensitive))
            return K;
    return 255;
}

void TKvnOleSysVar::GetSetOleSysVar(bool ASet, TKvnDrawing& ADrawing, QVariant& AValue,
                                    const String& AVariable)
{
    // An empty name opens a message with the known names for the user; AValue stays as it was.
    if (AVariable.isEmpty()) {
        String Text;
        for (const char* Name : SysVarNames)
            Text += QLatin1String(Name) + QStringLiteral("\r\n");
        MessageDlgOk(QStringLiteral("KORVANE OLE systemvariables"), Text, 2);
        return;
    }
    const int Number = GetOleSystemVariableFromStr(AVariable);
    switch (Number) {
    case 0:
        GetSetCurrentZoom(ADrawing, ASet, AValue);
        return;
    case 6:
        GetSetProgramType(ASet, AValue);
        return;
    case 7:
        // The command runs on a put, with the value as its text. A read does nothing and leaves
        // AValue alone.
        if (ASet && !ExecuteDrawingSysCmd(&ADrawing.Drawing(), KvnVariantToString(AValue)))
            RaiseOleError(QStringLiteral("Error in SysCmd"), nullptr, E_FAIL);
        return;
    case 8:
        // "FUNCTION=" has nine characters, so mid(9) leaves the text behind it. The plain name
        // SysFunc also arrives here, but is shorter and leaves an empty text. A put is passed
        // over.
        if (!ASet)
            EvaluateDrawingSysFunction(&ADrawing.Drawing(), AVariable.mid(9), AValue);
        return;
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
        // One test for the whole group, made before a handler looks at the window or at its
        // argument.
        if (ASet)
            RaiseOleError(QStringLiteral("Property is read-only"), nullptr, E_INVALIDARG);
        // Two pairs share a handler: 16 asks GetWidgetText for the place of the control and 13 for
        // its text, and in the same way 14 and 15 use GetControl.
        if (Number == 9)
            GetUndoSteps(ADrawing, AValue);
        else if (Number == 10)
            GetScreenPoint(ADrawing, AVariable, AValue);
        else if (Number == 11)
            GetDesignCheckResult(ADrawing, AValue);
        else if (Number == 12)
            GetMenuItems(ADrawing, AVariable, AValue);
        else if (Number == 13 || Number == 16)
            GetWidgetText(ADrawing, AVariable, Number == 16, AValue);
        else
            GetControl(ADrawing, AVariable, Number == 14, AValue);
        return;
    case 17:
        // Whom the user interface is locked for: a script checks a tool's lock with it.
        if (ASet)
            RaiseOleError(QStringLiteral("Property is read-only"), nullptr, E_INVALIDARG);
        AValue = QVariantList{qlonglong(kvn::oldapp::UserInterfaceLockToken()),
                              kvn::oldapp::UserInterfaceLocked()};
        return;
    case 18:
        // The item the keys have reached in the open menu: a script checks it before Return,
        // since keys sent while the menu still opens reach the window behind it.
        if (ASet)
            RaiseOleError(QStringLiteral("Property is read-only"), nullptr, E_INVALIDARG);
        AValue = ActiveMenuItem();
        return;
    case 19:
        // Whether the window drops a click now (a command handler of it still runs after its
        // dialog closed): a script waits on it before it clicks again.
        if (ASet)
            RaiseOleError(QStringLiteral("Property is read-only"), nullptr, E_INVALIDARG);
        AValue = Window(ADrawing, "InputHeld").InputHeld();
        return;
    case 20:
        // Which control holds the keys: a script checks where Tab or an arrow key took them.
        if (ASet)
            RaiseOleError(QStringLiteral("Property is read-only"), nullptr, E_INVALIDARG);
        AValue = FocusedControl();
        return;
    case 255:
        // RaiseOleError does not return, so an unknown name does not run on into the snap branch
        // below.
        RaiseOleError(QStringLiteral("Unknown system variable"), &ADrawing, E_INVALIDARG);
    default:
        // Numbers 1 to 5 arrive here, the snaps.
        GetSetSnap(ADrawing, ASet, Number, AValue);
    }
}

void TKvnOleSysVar::GetSetProgramType(bool ASet, QVariant& AValue)
{
    if (ASet)
        RaiseOleError(QStringLiteral("Property is read-only"), nullptr, E_INVALIDARG);
    const int Type = ProgramType();
    // A type outside the name table reads as its first entry, which keeps the subscript within
    // bounds.
    AValue = QString::fromLatin1(ProgramTypeNames[Type >= 0 && Type < ProgramTypeCount ? Type : 0]);
}

// The zoom and the current snap are the document window's: without one they fail naming it.
void TKvnOleSysVar::GetSetCurrentZoom(TKvnDrawing& ADrawing, bool ASet, QVariant& AValue)
{
    TDocWindow* W = &Window(ADrawing, "CurrentZoom");
    if (!ASet) {
        // The order is Left, Top, Bottom, Right, here and in the put below. A client that gives
        // right before bottom sets another rectangle.
        const TLongRect& Z = W->DrawControl()->CurZoom;
        AValue = QVariantList{Z.Left, Z.Top, Z.Bottom, Z.Right};
        return;
    }
    const QVariantList Items = AValue.toList();
    // A value that is not a list converts to an empty one and ends here as well.
    if (Items.size() != 4)
        throw EConvertError(QStringLiteral("Invalid variant type conversion"));
    TLongRect R;
    R.Left = KvnVariantToNumber<std::int32_t>(Items[0]);
    R.Top = KvnVariantToNumber<std::int32_t>(Items[1]);
    R.Bottom = KvnVariantToNumber<std::int32_t>(Items[2]);
    R.Right = KvnVariantToNumber<std::int32_t>(Items[3]);
    // A rectangle without width or height is dropped without an error: 10, 0, 50, 10 has Left and
    // Right both at 10 and leaves the zoom as it is.
    if (R.Left != R.Right && R.Top != R.Bottom)
        W->SetZoom(R);
}

// Requires the draw control as well as the window, so callers can use DrawControl() on the result
// without a test. AName goes into the error, so the client learns which variable needed the
// window.
TDocWindow& TKvnOleSysVar::Window(TKvnDrawing& ADrawing, const char* AName)
{
    TDocWindow* W = ADrawing.OwnerDocumentRef();
    if (!W || !W->DrawControl())
        RaiseOleError(QStringLiteral("%1 needs the document window").arg(QLatin1String(AName)),
                      &ADrawing, E_FAIL);
    return *W;
}

// How many steps Undo and Redo would take back: what a script checks after its input.
void TKvnOleSysVar::GetUndoSteps(TKvnDrawing& ADrawing, QVariant& AValue)
{
    const TMainUndoList* Undo = Window(ADrawing, "UndoSteps").MainUndoList();
    // Undo steps first, redo steps second; a window without an undo list reads as 0 and 0.
    AValue = QVariantList{std::int32_t(Undo ? Undo->Count() : 0),
                          std::int32_t(Undo ? Undo->RedoCount() : 0)};
}

// "ScreenPoint X Y": where the drawing point (X, Y) of the current page shows on the screen, so
// that a script driving the program by real mouse input can aim at it.
void TKvnOleSysVar::GetScreenPoint(TKvnDrawing& ADrawing, const String& AVariable, QVariant& AValue)
{
    TDocWindow& W = Window(ADrawing, "ScreenPoint");
    // The variable's name is the first word, so two numbers make three words, as in "ScreenPoint
    // 100 -50". With another number of words, or with a number such as 1.5 that toInt refuses, a
    // flag stays false and the error follows.
    const QStringList Words = AVariable.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool XOk = false, YOk = false;
    const Integer X = Words.size() == 3 ? Words[1].toInt(&XOk) : 0;
    const Integer Y = Words.size() == 3 ? Words[2].toInt(&YOk) : 0;
    if (!XOk || !YOk)
        RaiseOleError(QStringLiteral("ScreenPoint needs two whole numbers: \"%1\"").arg(AVariable),
                      &ADrawing, E_INVALIDARG);
    // Two steps: from drawing coordinates to a point in the window, then from there to the screen.
    const TPoint OnView = W.DrawControl()->ScrXY(X, Y, 0);
    const QPoint P = W.mapToGlobal(QPoint(OnView.X, OnView.Y));
    AValue = QVariantList{std::int32_t(P.x()), std::int32_t(P.y())};
}

// What the design-check result window shows for this drawing's window, read off its controls:
// its caption, status text and lines; an empty list while it shows for another window or not
// at all.
void TKvnOleSysVar::GetDesignCheckResult(TKvnDrawing& ADrawing, QVariant& AValue)
{
    const TDocWindow& W = Window(ADrawing, "DesignCheckResult");
    QVariantList Shown;
    const auto* Result =
        W.findChild<QWidget*>(QStringLiteral("DesignCheckWindow"), Qt::FindDirectChildrenOnly);
    if (Result && Result->isVisible()) {
        const auto* Status = Result->findChild<QStatusBar*>();
        // Caption and status always take the first two places, so a check window without lines
        // gives two entries, and a list of no entries means that no check window shows.
        Shown << Result->windowTitle() << (Status ? Status->currentMessage() : String());
        const auto* List = Result->findChild<QListView*>(QStringLiteral("ErrorList"));
        const QAbstractItemModel* Lines = List ? List->model() : nullptr;
        for (int Row = 0; Lines && Row < Lines->rowCount(); ++Row)
            Shown << Lines->index(Row, 0).data(Qt::DisplayRole).toString();
    }
    AValue = Shown;
}

// The open popup menu's active item without hot key and shortcut; empty when no menu is open
// or none of its items is active yet.
String TKvnOleSysVar::ActiveMenuItem()
{
    const auto* Menu = qobject_cast<const QMenu*>(QApplication::activePopupWidget());
    const QAction* Item = Menu ? Menu->activeAction() : nullptr;
    // A menu text carries its shortcut behind a tab: "&Open", a tab and "Ctrl+O" is cut to "&Open"
    // before the hot key mark is taken off.
    return Item ? StripHotkey(Item->text().section(u'\t', 0, 0)) : String();
}

// The object name of the control that holds the keys, or of its nearest parent named by us
// (a grid's cell editor names its grid, not Qt's viewport); empty when no window of the program
// has them.
String TKvnOleSysVar::FocusedControl()
{
    for (const QWidget* W = QApplication::focusWidget(); W; W = W->parentWidget())
        if (!W->objectName().isEmpty() && !W->objectName().startsWith(QLatin1String("qt_")))
            return W->objectName();
    return String();
}

// "MenuItems Title": the items of the main window's menu of that title that the arrow keys
// reach, in order and without their hot keys, so that a script driving the program by real keys
// finds an item without a letter of its own by its text.
void TKvnOleSysVar::GetMenuItems(TKvnDrawing& ADrawing, const String& AVariable, QVariant& AValue)
{
    const TDocWindow& W = Window(ADrawing, "MenuItems");
    // The title is all that follows the first blank, so it may have several words. Without a blank
    // indexOf gives -1, mid starts at 0, and the name "MenuItems" itself is looked for as a title.
    const String Title = AVariable.mid(AVariable.indexOf(u' ') + 1).trimmed();
    const QMenuBar* Bar = W.window() ? W.window()->findChild<QMenuBar*>() : nullptr;
    const QMenu* Menu = nullptr;
    // The loop does not stop at a match, so of two visible menus with the same title the later one
    // is taken.
    for (const QAction* Top : Bar ? Bar->actions() : QList<QAction*>())
        if (Top->menu() && Top->isVisible() &&
            StripHotkey(Top->text()).compare(Title, Qt::CaseInsensitive) == 0)
            Menu = Top->menu();
    if (!Menu)
        RaiseOleError(QStringLiteral("No menu \"%1\"").arg(Title), &ADrawing, E_INVALIDARG);
    // Whether the arrow keys stop at disabled items depends on the style in use. The list has to
    // follow it, or a script counting key presses would land on the wrong item.
    const bool Disabled =
        Menu->style()->styleHint(QStyle::SH_Menu_AllowActiveAndDisabled, nullptr, Menu);
    QVariantList Items;
    for (const QAction* Item : Menu->actions())
        if (!Item->isSeparator() && Item->isVisible() && (Disabled || Item->isEnabled()))
            Items << StripHotkey(Item->text().section(u'\t', 0, 0));
    AValue = Items;
}

// "WidgetText NAME": the text that the control named NAME of the open modal dialog shows;
// "WidgetRect NAME": where it shows on the screen (x, y, width, height), for a script to click it.
void TKvnOleSysVar::GetWidgetText(TKvnDrawing& ADrawing, const String& AVariable, bool ARect,
                                  QVariant& AValue)
{
    const String Name = AVariable.section(u' ', 1).trimmed();
    // The control is looked for in the open modal dialog and nowhere else. Without one the error
    // names the variable, cut off before its first blank.
    const QWidget* Dialog = QApplication::activeModalWidget();
    if (!Dialog)
        RaiseOleError(QStringLiteral("%1 needs an open dialog").arg(AVariable.section(u' ', 0, 0)),
                      &ADrawing, E_FAIL);
    // An empty name is kept away from findChild, where it could match controls that carry no name.
    const QWidget* Control = Name.isEmpty() ? nullptr : Dialog->findChild<const QWidget*>(Name);
    if (ARect) {
        // A place to click needs a visible control. The text below can also be read from a hidden
        // one, for instance on a dialog page that is not in front.
        if (!Control || !Control->isVisible())
            RaiseOleError(QStringLiteral("The dialog shows no control \"%1\"").arg(Name), &ADrawing,
                          E_INVALIDARG);
        const QPoint P = Control->mapToGlobal(QPoint(0, 0));
        AValue = QVariantList{std::int32_t(P.x()), std::int32_t(P.y()),
                              std::int32_t(Control->width()), std::int32_t(Control->height())};
        return;
    }
    String Text;
    if (!ShownText(Control, Text))
        RaiseOleError(
            QStringLiteral("The dialog has no control \"%1\" that shows a text").arg(Name),
            &ADrawing, E_INVALIDARG);
    AValue = Text;
}

namespace {

// The cell's place in the control's own coordinates; a cell scrolled out of sight or beyond
// the model is an error, so a script never aims at a place the user cannot see.
QRect CellRect(TKvnDrawing& ADrawing, const QWidget& AControl, const String& ARow,
               const String& AColumn)
{
    bool RowOk = false;
    bool ColumnOk = false;
    const int Row = ARow.toInt(&RowOk);
    const int Column = AColumn.toInt(&ColumnOk);
    const auto* View = qobject_cast<const QAbstractItemView*>(&AControl);
    const QAbstractItemModel* Model = View ? View->model() : nullptr;
    const auto* Tabs = qobject_cast<const QTabWidget*>(&AControl);
    const auto* TabSet = qobject_cast<const TKvnTabSet*>(&AControl);
    QRect Cell;
    // For tabs the row is -1 and Column counts from the first tab of the set, while ItemRect
    // counts from the first one shown. With FirstIndex 3, column 5 is item 2; column 1 is scrolled
    // away, fits no branch and leaves Cell empty.
    if (TabSet && RowOk && ColumnOk && Row == -1 && Column >= TabSet->FirstIndex() &&
        Column < TabSet->Tabs().count()) {
        // The program's own tab strip (the page tabs): its tabs from the first one shown.
        const TRect Tab = TabSet->ItemRect(Column - TabSet->FirstIndex());
        Cell = QRect(Tab.Left, Tab.Top, Tab.Right - Tab.Left, Tab.Bottom - Tab.Top);
    } else if (Tabs && RowOk && ColumnOk && Row == -1 && Column >= 0 && Column < Tabs->count()) {
        const QTabBar* Bar = Tabs->tabBar();
        // The rectangle is in the tab bar's coordinates. The tab has to lie wholly inside the bar
        // to count, and is then mapped to the tab widget.
        const QRect Tab = Bar->tabRect(Column);
        // A tab scrolled out of the bar has a place but no one sees it.
        if (Bar->isVisible() && Tabs->isTabVisible(Column) &&
            QRect(QPoint(0, 0), Bar->size()).contains(Tab))
            Cell = QRect(Bar->mapTo(&AControl, Tab.topLeft()), Tab.size());
    } else if (Model && RowOk && ColumnOk && Row == -1 && Column >= 0 &&
               Column < Model->columnCount()) {
        // Row -1 is the header, which a table view has. For a plain list Cell stays empty and the
        // error below follows.
        if (const auto* Table = qobject_cast<const QTableView*>(View)) {
            const QHeaderView* Header = Table->horizontalHeader();
            if (Header->isVisible() && !Header->isSectionHidden(Column)) {
                // The section's position takes sideways scrolling into account and is negative for
                // a column that begins left of the visible part; the cut below removes what is out
                // of sight.
                const QRect Section(Header->sectionViewportPosition(Column), 0,
                                    Header->sectionSize(Column), Header->height());
                Cell =
                    QRect(Header->viewport()->mapTo(&AControl, Section.topLeft()), Section.size());
            }
        }
    } else if (Model && RowOk && ColumnOk) {
        const QModelIndex Index = Model->index(Row, Column);
        // visualRect counts from the viewport, which begins below and beside the headers, so it
        // has to be mapped to the control.
        if (Index.isValid())
            Cell = QRect(View->viewport()->mapTo(&AControl, View->visualRect(Index).topLeft()),
                         View->visualRect(Index).size());
    }
    // Cuts the cell to the part in sight: one 60 wide that starts at 180 in a control 200 wide is
    // answered as 20 wide, and its middle can still be clicked. A Cell left empty by the branches
    // above stays empty and raises.
    const QRect Inside = Cell & QRect(QPoint(0, 0), AControl.size());
    if (Inside.isEmpty())
        RaiseOleError(
            QStringLiteral("\"%1\" shows no cell %2 %3").arg(AControl.objectName(), ARow, AColumn),
            &ADrawing, E_INVALIDARG);
    return Inside;
}

// The place of the item of that object name (an action, or the menu an item opens) in a menu
// bar or an open menu, in the control's own coordinates; an item that does not show is an error.
QRect MenuItemRect(TKvnDrawing& ADrawing, const QWidget& AControl, const String& AItem)
{
    const auto* Bar = qobject_cast<const QMenuBar*>(&AControl);
    // GetControl calls this for a menu bar or a menu, so when Bar is nil, Menu is set.
    const auto* Menu = qobject_cast<const QMenu*>(&AControl);
    QRect Item;
    for (QAction* A : AControl.actions())
        if (A->isVisible() &&
            (A->objectName() == AItem || (A->menu() && A->menu()->objectName() == AItem)))
            Item = Bar ? Bar->actionGeometry(A) : Menu->actionGeometry(A);
    // An item that was not found leaves the rectangle empty, so it raises just like one that lies
    // outside the control.
    const QRect Inside = Item & QRect(QPoint(0, 0), AControl.size());
    if (Inside.isEmpty())
        RaiseOleError(QStringLiteral("\"%1\" shows no item %2").arg(AControl.objectName(), AItem),
                      &ADrawing, E_INVALIDARG);
    return Inside;
}

// What the view shows of its current item's text, and whether all of it is in sight: the lines
// a delegate drawing its own captions gives, else the text, which needs the delegate's room for
// the item (picture and text) inside the viewport.
void ShownCurrentItem(const QAbstractItemView& AView, String& AText, bool& AFits)
{
    const QModelIndex Index = AView.currentIndex();
    AText = Index.data(Qt::DisplayRole).toString();
    const QRect Cell = AView.visualRect(Index);
    // Without a current item the text is empty and the fit is false.
    AFits = Index.isValid() && Cell.isValid();
    if (!AFits)
        return;
    // Filled by hand with the view's font, icon size and cell, so that the delegate measures under
    // the conditions in which it paints.
    QStyleOptionViewItem Option;
    Option.initFrom(AView.viewport());
    Option.rect = Cell;
    Option.font = AView.font();
    Option.fontMetrics = AView.fontMetrics();
    // A view whose icon size was not set reports an invalid one. Then the style's small icon
    // counts: a metric of 16 gives 16 by 16.
    Option.decorationSize =
        AView.iconSize().isValid()
            ? AView.iconSize()
            : QSize(1, 1) * AView.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &AView);
    QAbstractItemDelegate* Delegate = AView.itemDelegateForIndex(Index);
    const QRect Room = AView.viewport()->rect();
    // A delegate that lays out its own captions tells which lines it shows. If joined they differ
    // from the whole text, something was cut off, and the item does not fit even when its cell is
    // in full view. With no lines given, the general measure below decides.
    if (const auto* Own = dynamic_cast<const IShownCellText*>(Delegate)) {
        const QStringList Lines = Own->ShownCellText(Option, Index);
        if (!Lines.isEmpty()) {
            AFits = Lines.join(String()) == Own->WholeCellText(Index).join(String()) &&
                    Room.contains(Cell);
            AText = Lines.join(u'\n');
            return;
        }
    }
    const QSize Needed = Delegate ? Delegate->sizeHint(Option, Index) : Cell.size();
    // The width the delegate needs counts here, not that of the cell: an item that needs 240 in a
    // viewport 200 wide does not fit, although its row is in sight. The height is the cell's own.
    AFits = Room.contains(QRect(Cell.topLeft(), QSize(Needed.width(), Cell.height())));
    // A table's cell clips its text at the column's edge (wrapped and cut with "..."), where a
    // list's item runs on: there the text must fit its column.
    if (qobject_cast<const QTableView*>(&AView))
        AFits = AFits && Needed.width() <= Cell.width();
}

} // namespace

// "ControlRect Name" and "ControlText Name": where a control of the main window that the user
// sees shows on the screen (x, y, width, height), and the text it shows with whether the whole
// text fits inside it, so that a script can aim at a box or a button and read a status panel.
// "ControlRect Name Row Column" of a grid or list is where that cell shows, row -1 being the
// column's header, and "ControlRect Name -1 Index" of a tab set (the page tabs too) where that
// tab shows, so that a script can drag a column or an item and pick a page where the user sees
// them. "ControlRect Name Item" of the menu bar or an open menu is where the item of that object
// name shows, so that a script opens a menu and picks its item with the mouse.
void TKvnOleSysVar::GetControl(TKvnDrawing& ADrawing, const String& AVariable, bool ARect,
                               QVariant& AValue)
{
    TDocWindow& W = Window(ADrawing, ARect ? "ControlRect" : "ControlText");
    const QStringList Words = AVariable.split(u' ', Qt::SkipEmptyParts);
    const String Name = Words.value(1);
    const QWidget* Control = nullptr;
    // The open modal dialog's controls first: they are what the user sees on top.
    for (const QWidget* Top : {QApplication::activeModalWidget(), W.window()}) {
        // Skips the missing dialog when none is open, and skips the main window once the dialog
        // has given a control.
        if (!Top || Control)
            continue;
        // Several controls may share a name, such as those on pages that are not in front, so the
        // first visible one is taken and not simply the first.
        for (const QWidget* C : Top->findChildren<QWidget*>(Name))
            if (C->isVisible()) {
                Control = C;
                break;
            }
    }
    if (!Control)
        RaiseOleError(QStringLiteral("No control \"%1\" is shown").arg(Name), &ADrawing,
                      E_INVALIDARG);
    if (ARect) {
        // Starts as the whole control, which is what the form with the name alone keeps.
        QRect Shown(QPoint(0, 0), Control->size());
        // The number of words decides the form: two mean the control, three an item of a menu,
        // four a cell. Three words for a control that is no menu end in the error, as five do.
        if (Words.size() == 3 &&
            (qobject_cast<const QMenuBar*>(Control) || qobject_cast<const QMenu*>(Control)))
            Shown = MenuItemRect(ADrawing, *Control, Words[2]);
        else if (Words.size() == 4)
            Shown = CellRect(ADrawing, *Control, Words[2], Words[3]);
        else if (Words.size() != 2)
            RaiseOleError(
                QStringLiteral("\"%1\" is neither a control nor a control's cell").arg(AVariable),
                &ADrawing, E_INVALIDARG);
        // Both helpers answer in the control's own coordinates, so this one mapping to the screen
        // serves all three forms.
        const QPoint P = Control->mapToGlobal(Shown.topLeft());
        AValue = QVariantList{std::int32_t(P.x()), std::int32_t(P.y()), std::int32_t(Shown.width()),
                              std::int32_t(Shown.height())};
        return;
    }
    String Text;
    bool Fits = true;
    if (const auto* View = qobject_cast<const QAbstractItemView*>(Control)) {
        ShownCurrentItem(*View, Text, Fits);
    } else {
        // The result is not looked at: for a control of a kind that ShownText does not know, the
        // text stays empty and Fits stays true.
        ShownText(Control, Text);
        if (const auto* Label = qobject_cast<const QLabel*>(Control)) {
            const QRect Room = Label->contentsRect();
            // The text is measured inside the label's own contents, so that a wrapping label
            // breaks its lines at the real width. Three lines of 16 need a height of 48 and do not
            // fit a room of 40.
            const QRect Needed = Label->fontMetrics().boundingRect(
                Room, int(Label->alignment()) | (Label->wordWrap() ? Qt::TextWordWrap : 0), Text);
            Fits = Needed.width() <= Room.width() && Needed.height() <= Room.height();
        }
    }
    AValue = QVariantList{Text, Fits};
}

void TKvnOleSysVar::GetSetSnap(TKvnDrawing& ADrawing, bool ASet, int ANumber, QVariant& AValue)
{
    TDrawing* D = ADrawing.OwnerDrawingRef();
    // Without a drawing a put is dropped and a read leaves AValue unchanged.
    if (!D)
        return;
    // The current snap belongs to the window. The four below belong to the drawing and work
    // without a window.
    if (ANumber == 5) {
        TDocWindow* W = ADrawing.OwnerDocumentRef();
        if (!W)
            RaiseOleError(QStringLiteral("CurrentSnap needs the document window"), &ADrawing,
                          E_FAIL);
        if (ASet)
            W->SetCurrentSnap(KvnVariantToNumber<std::int32_t>(AValue));
        else
            AValue = std::int32_t(W->CurrentSnap());
        return;
    }
    using TGet = Integer (TDrawing::*)() const;
    using TSet = void (TDrawing::*)(Integer);
    // The rows must stand in the order of numbers 1 to 4 in SysVarNames, since the number alone
    // selects the pair.
    static constexpr std::array<std::pair<TGet, TSet>, 4> Snaps = {{
        {&TDrawing::DIANormalSnap, &TDrawing::SetDIANormalSnap},
        {&TDrawing::DIAFineSnap, &TDrawing::SetDIAFineSnap},
        {&TDrawing::GRPNormalSnap, &TDrawing::SetGRPNormalSnap},
        {&TDrawing::GRPFineSnap, &TDrawing::SetGRPFineSnap},
    }};
    // GrpNormalSnap is number 3 and so takes row 2. Number 5 has returned above, and
    // GetSetOleSysVar sends only 1 to 5 here, so the index stays within 0 to 3.
    const auto& [Get, Set] = Snaps[std::size_t(ANumber - 1)];
    if (ASet)
        (D->*Set)(KvnVariantToNumber<std::int32_t>(AValue));
    else
        AValue = std::int32_t((D->*Get)());
}

} // namespace kvn

namespace kvn {

// Has to run before these classes are asked for by name. Each factory casts AObject straight back
// from void*, so the caller must pass exactly the type that the cast names.
void RegisterDrawingWrappers()
{
    // The object is the project document.
    RegisterWrapperFactory(QStringLiteral("TKvnDrawing"), [](void* AObject, TDocWindow* AWindow,
                                                             KvnPtr<IKvnApplication> AApplication) {
        return KvnPtr<IUnknownK>(TKvnDrawing::GetOleWrapper(static_cast<TDrawing*>(AObject),
                                                            AWindow, std::move(AApplication)));
    });
    RegisterWrapperFactory(
        QStringLiteral("TKvnDrawingPreferences"),
        [](void* AObject, TDocWindow* AWindow, KvnPtr<IKvnApplication> AApplication) {
            // The object goes into the place of the owner drawing and the model object is nil, the
            // same arrangement as in S_Get_Preferences.
            return MakeAutomationObject<IUnknownK, TKvnDrawingPreferences>(
                nullptr, AWindow, static_cast<TDrawing*>(AObject), std::move(AApplication));
        });
    RegisterWrapperFactory(
        QStringLiteral("TKvnTemplateData"),
        [](void* AObject, TDocWindow* AWindow, KvnPtr<IKvnApplication> AApplication) {
            return MakeAutomationObject<IUnknownK, TKvnTemplateData>(
                nullptr, AWindow, static_cast<TDrawing*>(AObject), std::move(AApplication));
        });
    // The store of the window's project (or of the project the store belongs to).
    RegisterWrapperFactory(QStringLiteral("TKvnReferenceDesignations"),
                           [](void* AObject, TDocWindow* AWindow, KvnPtr<IKvnApplication>) {
                               // The project is taken from the window; without a window
                               // GetOleWrapper receives nil for it.
                               TDrawing* Drawing = AWindow ? AWindow->Drawing() : nullptr;
                               return KvnPtr<IUnknownK>(TKvnReferenceDesignations::GetOleWrapper(
                                   static_cast<TReferenceIDs*>(AObject), Drawing, AWindow));
                           });
    RegisterWrapperFactory(QStringLiteral("TKvnReferenceDesignation"),
                           [](void* AObject, TDocWindow* AWindow, KvnPtr<IKvnApplication>) {
                               TDrawing* Drawing = AWindow ? AWindow->Drawing() : nullptr;
                               return KvnPtr<IUnknownK>(TKvnReferenceDesignation::GetOleWrapper(
                                   static_cast<TReferenceID*>(AObject), Drawing, AWindow));
                           });
}

} // namespace kvn
