/*
 * Builds a project document with its lists, settings and services, frees it again in a fixed
 * order, and relays what happens to its pages and objects. On a removal the two borrowed sorters
 * hear first and the event listeners last; a leaving page is also reported to the name index and
 * the component registry in between. Those borrowers hold raw pointers, so the reports have to
 * come before anything follows a pointer to the leaving object. Designation settings travel
 * between the application data section and the reference id object through paired load and save
 * methods. The rest walks all pages to mark library types, number lines and compare the registry
 * with the drawing, and skips nil page entries.
 */
#include "document/Drawing.h"

#include "designations/RefIDStrings.h"
#include "designations/ReferenceIDs.h"
#include "document/DocNameIndex.h"
#include "document/DocPage.h"
#include "document/PageReference.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/LogMessages.h"
#include "model/ApplicationData.h"
#include "model/DefTexts.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/ObjectLists.h"
#include "model/SymbolTexts.h"
#include "model/WireNoData.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/ComponentDatabase.h"
#include "symbols/ComponentRegistry.h"
#include "symbols/ComponentSort.h"
#include "symbols/ContactRef.h"
#include "symbols/DynBitPicture.h"
#include "symbols/ExtObj.h"
#include "symbols/LibType.h"
#include "symbols/MecComps.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDrawing, "mrl.document.drawing")

namespace {

// A project's file gives its default name texts as name texts of their owners; a new project's
// are made so too, so that a part line drawn before the first save names itself as it does
// after the project is opened again.
void GiveNameTexts(TDefTexts& ATexts)
{
    for (const auto& [Type, Owner] :
         {std::pair{tt_SymbolName, ot_Symbol}, std::pair{tt_LineName, ot_Line}}) {
        // A type without a default text stays without one, and a text that already is a name text
        // is left as it is, so a second run over the same texts converts nothing again.
        const TGdrText* Text = ATexts.GetText(Type);
        if (!Text || dynamic_cast<const TNameText*>(Text))
            continue;
        const std::unique_ptr<TNameText> Name(NameTextLike(*Text, Owner));
        ATexts.SetText(Name.get());
    }
}

TDatabaseDataFactory& DatabaseDataFactory()
{
    // A function-local static is built on the first call, so another unit can register its factory
    // during static initialisation without depending on the order in which units are initialised.
    static TDatabaseDataFactory F;
    return F;
}

TDrawingFreeFailureHook& FreeFailureHook()
{
    static TDrawingFreeFailureHook H;
    return H;
}

// The step of the first failed freeing in this process; later failures are not reported again.
int GFreeFailureStep = 0;

// Turns a nil list into an empty one. The result is never nil, which lets the constructor read the
// count of the copied project names without a test.
std::unique_ptr<TStringList> CopyOf(const TStrings* AList)
{
    auto R = std::make_unique<TStringList>();
    if (AList)
        R->Assign(AList);
    return R;
}

const String RefIDSection = QStringLiteral("[RefID]");

} // namespace

// The constructor asks the factory as its last step, so it has to be registered before a drawing
// is built for that call to happen. An empty function counts as none registered.
void SetDatabaseDataFactory(TDatabaseDataFactory AFactory)
{
    DatabaseDataFactory() = std::move(AFactory);
}

bool HasDatabaseDataFactory()
{
    return bool(DatabaseDataFactory());
}

// Passing an empty function removes the hook; FreeStep tests for that before it calls.
void SetDrawingFreeFailureHook(TDrawingFreeFailureHook AHook)
{
    FreeFailureHook() = std::move(AHook);
}

bool HasDrawingFreeFailureHook()
{
    return bool(FreeFailureHook());
}

TDrawing::TDrawing(const TStrings* AProjectAskData, const TStrings* ALocalAskData,
                   const TStrings* ASymbolAskData, const TStrings* ALineAskData,
                   bool AManageComponents, TCommandManager* ACommandManager)
    : TStatusObject(dr_Saved | dr_NewFile | dr_FullExclConcat), FCommandManager(ACommandManager)
{
    FOnLineAddedMC = std::make_unique<TNotifyEventObjMulticast>(FEventLaunchers.OnLineAdded);
    FOnLineRemovedMC = std::make_unique<TNotifyEventObjMulticast>(FEventLaunchers.OnLineRemoved);
    FOnTextAddedMC = std::make_unique<TNotifyEventObjMulticast>(FEventLaunchers.OnTextAdded);
    FOnTextRemovedMC = std::make_unique<TNotifyEventObjMulticast>(FEventLaunchers.OnTextRemoved);
    FOnSymbolAddedMC = std::make_unique<TNotifyEventObjMulticast>(FEventLaunchers.OnSymbolAdded);
    FOnSymbolRemovedMC =
        std::make_unique<TNotifyEventObjMulticast>(FEventLaunchers.OnSymbolRemoved);
    FOnSymbolChangedMC =
        std::make_unique<TNotifyEventObjMulticast>(FEventLaunchers.OnSymbolChanged);
    FOnPageAddedMC = std::make_unique<TNotifyEventObjMulticast>(FEventLaunchers.OnPageAdded);
    FOnPageRemovedMC = std::make_unique<TNotifyEventObjMulticast>(FEventLaunchers.OnPageRemoved);
    // The manager is built on a raw pointer to the registry, so the registry is made first here
    // and freed last in the destructor. Without AManageComponents both stay nil, and every user of
    // them has to test for that.
    if (AManageComponents) {
        FComponents = std::make_unique<TElProjectComponents>(this);
        FComponentManager = std::make_unique<TElComponentManager>(FComponents.get());
    }
    // The user's settings object may be missing. Each use below tests it, and the fallback is an
    // empty part or the value the member already has.
    TDefsObject* D = Defs();
    // The project works on its own contact reference data, so switching it off on the next line
    // applies to this project and whatever the user's default says.
    FContactRef.reset(D && D->ContactRef() ? D->ContactRef()->Copy() : new TContactRefData());
    FContactRef->SetContactRefOn(false);
    FInitProgramVersion = QStringLiteral("17.0");
    FInitTime = CurrentPackedTime();
    FLibTypes = std::make_unique<TLibTypes>(50);
    FPages = std::make_unique<TDocPages>(this);
    FSymbolAskData = CopyOf(ASymbolAskData);
    FLineAskData = CopyOf(ALineAskData);
    FLocalAskData = CopyOf(ALocalAskData);
    FProjectUserData = std::make_unique<TStringList>();
    // Names and values are parallel lists: each project data name gets one blank value at the same
    // index. Three names give three empty strings, and code that adds or removes a name has to do
    // the same to the values.
    FProjectAskData = CopyOf(AProjectAskData);
    for (int I = 0; I < FProjectAskData->Count(); ++I)
        FProjectUserData->Add(String());
    FComments = std::make_unique<TStringList>();
    FApplicationData = std::make_unique<TApplicationData>();
    FLayNames = std::make_unique<TStringList>();
    FSignalSymbols = std::make_unique<TStringList>();
    FJoinSymbols = std::make_unique<TStringList>();
    FSignalNames = std::make_unique<TStringList>();
    FPageHeaders1 = std::make_unique<TStringList>();
    FPageHeaders2 = std::make_unique<TStringList>();
    FDefTexts.reset(D && D->Texts() ? D->Texts()->CopyDefTexts() : new TDefTexts());
    // Runs on the project's own texts, after the copy or the empty fallback is in place.
    GiveNameTexts(*FDefTexts);
    VisibleTexts.fill(true);
    // A new project shows every layer, layer 1 active, as a new drawing context does; a loaded
    // one reads its own.
    LayControl.LaysModes.fill(2);
    LayControl.ActiveLay = 1;
    LayControl.LaysModes[1] = 1;
    FFileTime = FInitTime;
    // Without settings the four snap values keep the 0 from their declarations.
    if (D) {
        FDIAFineSnap = Integer(D->GetInt(kk_DIAFineSnap));
        FDIANormalSnap = Integer(D->GetInt(kk_DIANormalSnap));
        FGRPFineSnap = Integer(D->GetInt(kk_GRPFineSnap));
        FGRPNormalSnap = Integer(D->GetInt(kk_GRPNormalSnap));
    }
    FWireNoData = std::make_unique<TWireNoData>();
    FReferenceIDs = std::make_unique<TReferenceIDs>(true);
    // Comes last because the factory receives this drawing: by now its pages, lists and reference
    // ids exist. Without a factory the database data stays nil.
    if (DatabaseDataFactory())
        FDatabaseData = DatabaseDataFactory()(this);
}

namespace {

// Runs one freeing step; a failure is reported once per process with its step and the rest of
// the freeing goes on.
template <class F> void FreeStep(int AStep, F&& AFree)
{
    // An exception that leaves a destructor ends the program, so a std::exception thrown inside a
    // step is caught here and the destructor goes on with its next step.
    try {
        AFree();
    } catch (const std::exception& E) {
        if (GFreeFailureStep != 0)
            return;
        GFreeFailureStep = AStep;
        const String Message = QString::fromUtf8(E.what());
        LogMessage(
            QStringLiteral("Freeing the project failed at step %1: %2").arg(AStep).arg(Message));
        if (FreeFailureHook())
            FreeFailureHook()(AStep, Message);
    }
}

} // namespace

// The order of the steps matters more than their numbers, which only label a failure in the log
// and for the hook. Whatever points at something else is released before the thing it points at.
TDrawing::~TDrawing()
{
    // Freeing the pages reports to the index: it goes first.
    FNameIndex.reset();
    // Freeing the pages further down can still reach the Fire calls through the relays, so the
    // launchers are cleared before the multicasts tied to them are freed.
    FEventLaunchers.Clear();
    FreeStep(0, [&] {
        FOnLineAddedMC.reset();
        FOnLineRemovedMC.reset();
        FOnTextAddedMC.reset();
        FOnTextRemovedMC.reset();
        FOnSymbolAddedMC.reset();
        FOnSymbolRemovedMC.reset();
        FOnSymbolChangedMC.reset();
        FOnPageAddedMC.reset();
        FOnPageRemovedMC.reset();
    });
    // The manager holds a raw pointer to the registry and so goes first. Both are nil afterwards,
    // which makes PageRemoved skip the observer when pages report their removal later in the
    // teardown.
    FreeStep(0, [&] {
        FComponentManager.reset();
        FComponents.reset();
    });
    // The sorters must let go while the pages can still be read, because finding the objects to
    // report means walking each page's lists. Once the list is being freed only addresses may be
    // used.
    FreeStep(200, [&] {
        for (int I = 0; I < FPages->Count(); ++I)
            ReleasePageFromSorters(FPages->Page(I));
        // The reset empties the member before it destroys the list, so a callback that arrives
        // while the pages are being freed finds Pages() nil.
        FPages.reset();
    });
    // Placed objects can still point into the library types, so these go only after the pages.
    FreeStep(201, [&] { FLibTypes.reset(); });
    FreeStep(202, [&] {
        FSymbolAskData.reset();
        FLocalAskData.reset();
        FLineAskData.reset();
    });
    FreeStep(203, [&] { FProjectAskData.reset(); });
    FreeStep(204, [&] { FProjectUserData.reset(); });
    FreeStep(205, [&] { FComments.reset(); });
    FreeStep(206, [&] { FApplicationData.reset(); });
    FreeStep(207, [&] { FLayNames.reset(); });
    FreeStep(208, [&] { FSignalSymbols.reset(); });
    FreeStep(209, [&] { FJoinSymbols.reset(); });
    FreeStep(210, [&] { FSignalNames.reset(); });
    FreeStep(211, [&] {
        FPageHeaders1.reset();
        FPageHeaders2.reset();
    });
    FreeStep(213, [&] { FDefTexts.reset(); });
    FreeStep(217, [&] { FWireNoData.reset(); });
    FreeStep(218, [&] { FReferenceIDs.reset(); });
    FreeStep(219, [&] { FPicture.reset(); });
    FreeStep(220, [&] { FContactRef.reset(); });
    FreeStep(221, [&] {
        FPictures.reset();
        for (auto& L : FLogoCopies)
            L.reset();
        FBranchSymbol.reset();
        FDatabaseData.reset();
        FSymbolRenamingString.reset();
    });
}

void TDrawing::Changed()
{
    SetSaved(false);
}

int TDrawing::SizeIs() const
{
    // The sum is kept in 64 bits because the parts together can pass the range of int.
    qint64 N = qint64(sizeof(TDrawing));
    N += FPages->SizeIs() + FLibTypes->SizeIs() + FDefTexts->SizeIs();
    for (const TStrings* L : std::initializer_list<const TStrings*>{
             FSymbolAskData.get(), FLineAskData.get(), FLocalAskData.get(), FProjectAskData.get(),
             FProjectUserData.get(), FComments.get(), FApplicationData.get(), FLayNames.get(),
             FSignalSymbols.get(), FJoinSymbols.get(), FSignalNames.get(), FPageHeaders1.get(),
             FPageHeaders2.get(), FSymbolRenamingString.get()})
        N += StringListSizeIs(L);
    // Title and name format each count one extra for a terminator, even when blank; the text
    // formats below count nothing when blank. A title of 5 characters and a blank name format add
    // 6 + 1 = 7.
    N += FTitle.length() + 1 + FNameFormat.length() + 1;
    for (const String& F : TextFormats)
        if (!F.isEmpty())
            N += F.length() + 1;
    N += FWireNoData->SizeIs() + FReferenceIDs->SizeIs();
    // The result is capped instead of wrapping to a negative number: a sum of 3000000000 is
    // returned as 2147483647.
    return int(std::min<qint64>(N, std::numeric_limits<int>::max()));
}

bool TDrawing::Empty() const
{
    // Stops at the first page that holds something. A project without pages, or with nil entries
    // only, counts as empty.
    for (int I = 0; I < FPages->Count(); ++I)
        if (const TDocPage* P = FPages->Page(I); P && !P->Empty())
            return false;
    return true;
}

void TDrawing::Clear()
{
    if (FPages->Count() == 0)
        return;
    // Index 0 is left out, so with four pages the entries 3, 2 and 1 are freed and the first page
    // survives to be cleared.
    for (int I = FPages->Count() - 1; I >= 1; --I) {
        TDocPage* P = FPages->Page(I);
        // The slot is emptied before the page is deleted, so the list never holds a pointer to
        // freed memory. ForgetPage needs the page alive and therefore runs before the delete; Pack
        // then closes the empty slots.
        FPages->SetItemAsPointer(I, nullptr);
        if (P)
            ForgetPage(P);
        delete P;
    }
    FPages->Pack();
    if (TDocPage* First = FPages->Page(0)) {
        First->Clear();
        First->SetPageIndex(0);
    }
}

// ---- relays

void TDrawing::PageAdded(TDocPage* APage)
{
    // The component observer is told before the event listeners. A project built without component
    // management has no observer, and the listeners are still told.
    if (FComponentManager)
        FComponentManager->Observer()->PageAdded(APage);
    FEventLaunchers.FirePageAdded(this, APage);
}

void TDrawing::PageRemoved(TDocPage* APage)
{
    // A page deleted by its list is reported after it is freed: compare the address only.
    ReleaseFromSorters(APage);
    // Nothing is built just to report a removal: an index that does not exist yet has nothing to
    // forget.
    if (FNameIndex)
        FNameIndex->PageRemoved(APage);
    if (FComponentManager)
        FComponentManager->Observer()->PageRemoved(APage);
    FEventLaunchers.FirePageRemoved(this, APage);
}

void TDrawing::SymbolNameFormsChanged(TGdrSymbol* ASymbol)
{
    if (FNameIndex)
        FNameIndex->NameFormsChanged(ASymbol);
}

// The index is a cache held in a mutable member, which is why a const method may create it. Until
// the first call the relays that feed it do nothing; a caller that only wants to report a change
// should test the member and not call this, or it would build the whole index.
TDocNameIndex& TDrawing::NameIndex() const
{
    if (!FNameIndex)
        FNameIndex = std::make_unique<TDocNameIndex>(*this);
    return *FNameIndex;
}

void TDrawing::SymbolAdded(TGdrSymbol* ASymbol)
{
    FEventLaunchers.FireSymbolAdded(this, ASymbol);
}

// The sorters drop the symbol before any listener runs. The text and line relays keep the same
// order.
void TDrawing::SymbolRemoved(TGdrSymbol* ASymbol)
{
    ReleaseFromSorters(ASymbol);
    FEventLaunchers.FireSymbolRemoved(this, ASymbol);
}

void TDrawing::TextAdded(TGdrText* AText, TDocPage* APage)
{
    FEventLaunchers.FireTextAdded(this, AText, APage);
}

void TDrawing::TextRemoved(TGdrText* AText, TDocPage* APage)
{
    ReleaseFromSorters(AText);
    FEventLaunchers.FireTextRemoved(this, AText, APage);
}

void TDrawing::LineAdded(TGdrLine* ALine, TDocPage* APage)
{
    // A load adds lines by the hundred thousand: no notice is made when nobody listens.
    if (FOnLineAddedMC->Count() > 0)
        FEventLaunchers.FireLineAdded(this, ALine, APage);
}

void TDrawing::LineRemoved(TGdrLine* ALine, TDocPage* APage)
{
    ReleaseFromSorters(ALine);
    FEventLaunchers.FireLineRemoved(this, ALine, APage);
}

// Both pointers are borrowed and nil while no list builder is at work, so each is tested on its
// own.
void TDrawing::ReleaseFromSorters(const TObject* AObject)
{
    if (CompSort)
        CompSort->ObjectRemoved(AObject);
    if (MecComps)
        MecComps->ObjectRemoved(AObject);
}

void TDrawing::ReleasePageFromSorters(const TDocPage* APage)
{
    // Line lists can be very long, so the walk is skipped when no sorter is there to be told.
    if (!APage || (!CompSort && !MecComps))
        return;
    ReleaseFromSorters(APage);
    // The casts to the common base give the three lists one element type, which a braced list in a
    // range loop needs.
    for (const TKvnObjectList* L : {static_cast<const TKvnObjectList*>(APage->Symbols()),
                                    static_cast<const TKvnObjectList*>(APage->Lines()),
                                    static_cast<const TKvnObjectList*>(APage->Texts())})
        if (L)
            for (int I = 0; I < L->Count(); ++I)
                ReleaseFromSorters(L->Items(I));
}

// Nil entries are left out, so a position in the result is not a page index: with pages A, nil, B
// the result holds two entries and B stands at 1, not 2.
std::vector<IComponentPage*> TDrawing::ComponentPages() const
{
    std::vector<IComponentPage*> R;
    R.reserve(FPages->Count());
    for (int I = 0; I < FPages->Count(); ++I)
        if (TDocPage* P = FPages->Page(I))
            R.push_back(P);
    return R;
}

// Gives nil both when there is no database data and when the object made by the factory does not
// serve this interface, so callers need one test for either case.
IComponentDatabase* TDrawing::ComponentDatabase() const
{
    return dynamic_cast<IComponentDatabase*>(FDatabaseData.get());
}

// ---- designation settings

void TDrawing::LoadRefIDGeneralSettings()
{
    TDefsObject* D = Defs();
    TRefGenerelOption O;
    // The user's setting is only the fallback for a key the project lacks, and without a settings
    // object the fallback is false.
    O.fRefOnSignals = FApplicationData->ReadBoolean(RefIDSection, QStringLiteral("RefOnSignals"),
                                                    D && D->GetBool(kk_RefOnSignals));
    O.fRefOnWireNos = FApplicationData->ReadBoolean(RefIDSection, QStringLiteral("RefOnWires"),
                                                    D && D->GetBool(kk_RefOnWireNos));
    O.fLocOnCables = FApplicationData->ReadBoolean(RefIDSection, QStringLiteral("LocOnCables"),
                                                   D && D->GetBool(kk_LocOnCables));
    FReferenceIDs->SetRefGenerelOption(O);
}

void TDrawing::SaveRefIDGeneralSettings()
{
    if (!FReferenceIDs)
        return;
    const TRefGenerelOption& O = FReferenceIDs->RefGenerelOption();
    // All three values are written even when they equal the user's settings. From then on the
    // project has its own and no longer follows a later change of the user's.
    FApplicationData->WriteBoolean(RefIDSection, QStringLiteral("RefOnSignals"), O.fRefOnSignals);
    FApplicationData->WriteBoolean(RefIDSection, QStringLiteral("RefOnWires"), O.fRefOnWireNos);
    FApplicationData->WriteBoolean(RefIDSection, QStringLiteral("LocOnCables"), O.fLocOnCables);
    Changed();
}

void TDrawing::LoadRefIDSyntaxFromAppData()
{
    const String Text = FApplicationData->ReadString(RefIDSection, QStringLiteral("Syntax"), {});
    // Parsing starts from the default syntax, and with a missing or blank key the default is what
    // gets installed, replacing any syntax set before.
    TRefIDSyntax S = DefaultRefIDSyntax();
    if (!Text.isEmpty())
        RefIDSyntaxFromString(S, Text);
    FReferenceIDs->SetSyntax(S);
}

void TDrawing::SaveRefIDSyntaxToAppData()
{
    // The default syntax is stored as no key at all, which the load turns back into the default.
    // The stored key therefore exists only for a project that differs.
    if (!FReferenceIDs || FReferenceIDs->Syntax().Equals(DefaultRefIDSyntax()))
        FApplicationData->EraseKey(RefIDSection, QStringLiteral("Syntax"));
    else
        FApplicationData->WriteString(RefIDSection, QStringLiteral("Syntax"),
                                      RefIDSyntaxToString(FReferenceIDs->Syntax()));
    Changed();
}

// ---- library types and identifiers

void TDrawing::SetLibTypesUsed()
{
    if (!FLibTypes || FPages->Count() == 0)
        return;
    // Only adds marks and clears none. A caller that wants exact marks resets them first, as
    // RemoveNotUsedLibTypes does.
    for (int I = 0; I < FPages->Count(); ++I)
        if (TDocPage* P = FPages->Page(I))
            P->SetLibTypesUsed();
}

void TDrawing::SetLibtypesUsedForceAll()
{
    for (int I = 0; I < FLibTypes->Count(); ++I)
        if (TGdrLibType* L = FLibTypes->LibType(I))
            L->SetUsed(true);
}

// The same list reference goes through every page, so the hits of all pages gather in one list in
// page order.
void TDrawing::FindLibTypeUsed(TMainObject* ALibType, TObjectList*& FoundList) const
{
    for (int I = 0; I < FPages->Count(); ++I)
        if (const TDocPage* P = FPages->Page(I))
            P->FindLibTypeUsed(ALibType, FoundList);
}

void TDrawing::RemoveNotUsedLibTypes()
{
    // Old marks have to go first, or a type whose last user was deleted would still count as used.
    // Then the pages mark what they use and the rest is removed. Without pages the method stops
    // after the reset, so the marks are cleared but no type is removed.
    FLibTypes->ResetUsed();
    if (FPages->Count() == 0)
        return;
    SetLibTypesUsed();
    FLibTypes->RemoveNotUsed();
}

String TDrawing::GetLastUsedWireNo() const
{
    TNameStringList Names;
    // Sorting and duplicate handling are set while the list is still empty, so they apply to every
    // name added. The answer is then simply the last entry.
    Names.SetSorted(true);
    Names.SetDuplicates(dupIgnore);
    for (int I = 0; I < FPages->Count(); ++I)
        if (const TDocPage* P = FPages->Page(I); P && P->Symbols())
            for (int J = 0; J < P->Symbols()->Count(); ++J)
                if (const TGdrSymbol* S = P->Symbols()->Symbol(J);
                    S && S->SymbolType1() == st_WireNumber && S->SymbolTexts())
                    Names.Add(S->SymbolTexts()->StringFullName());
    return Names.Count() > 0 ? Names.Strings(Names.Count() - 1) : String();
}

void TDrawing::SetInternalPIDIDsOnPageLines(TDocPage* APage, TLines* ALines)
{
    if (!APage || !ALines || !APage->NormalSchematic())
        return;
    // Every electrical line takes a fresh number, also one that already had an id, so a second run
    // changes all ids. With a last id of 7, three electrical lines get 8, 9 and 10, and the
    // counter stays at 10.
    for (int I = 0; I < ALines->Count(); ++I)
        if (TGdrLine* L = ALines->Line(I); L && L->Electrical())
            L->FInternalPIDID = GetNextInternalPIDID();
}

void TDrawing::SetInternalPIDIDsOnPagesLines(const TDocPages* APages)
{
    for (int I = 0; APages && I < APages->Count(); ++I)
        if (TDocPage* P = APages->Page(I))
            SetInternalPIDIDsOnPageLines(P, P->Lines());
}

void TDrawing::SetInternalPIDIDs()
{
    SetInternalPIDIDsOnPagesLines(FPages.get());
}

// ---- consistency of the component registry

bool TDrawing::CheckProjectComponentsAreOK(bool)
{
    // Without a registry there is nothing to compare, and returning true would read as a passed
    // check, so this raises.
    if (!FComponents || !FComponentManager)
        throw EInvalidOpException(
            QStringLiteral("The project keeps no component registry to check"));
    int Errors = 0;
    // Counts and logs in one place. The count alone decides the result, so a new check has to
    // report through this to make the method answer false.
    const auto Error = [&](const String& AText) {
        ++Errors;
        LogMessage(AText);
    };
    LogMessage(QStringLiteral("Checking consistency of the component-object..."));
    // Membership is answered from sets, so the check stays linear in the number of symbols.
    std::vector<TGdrSymbol*> A;
    // The vector keeps page order for the messages, while the set answers whether a symbol is in
    // the drawing.
    QSet<const TGdrSymbol*> InA;
    for (int I = 0; I < FPages->Count(); ++I)
        if (TDocPage* P = FPages->Page(I); P && P->Symbols())
            for (int J = 0; J < P->Symbols()->Count(); ++J)
                if (TGdrSymbol* S = P->Symbols()->Symbol(J)) {
                    A.push_back(S);
                    InA.insert(S);
                }
    std::vector<TGdrSymbol*> B;
    // B lists a symbol once for each place in the registry that holds it, and this hash counts
    // those places. It serves both the membership test and the search for duplicates.
    QHash<const TGdrSymbol*, int> TimesInB;
    for (TElComponentNameEntity* E : FComponents->ComponentNameList()->Entities()) {
        E->CheckIntegrity();
        E->ForEachSymbol([&](TGdrSymbol* S) {
            B.push_back(S);
            ++TimesInB[S];
        });
    }
    for (TGdrSymbol* S : A) {
        // A symbol without a component is skipped by both tests in this loop, but it stays in the
        // set of drawn symbols that the registry is compared with further down.
        TElComponent* C = S->Component();
        if (!C)
            continue;
        const IElCompNamePtr Own = S->ComponentCharacteristics()->ElCompName();
        const IElCompNamePtr Comp = C->Characteristics()->ElCompName();
        if (!Own->Equals(Comp.get()))
            Error(QStringLiteral("Inconsistency! Inconsistency between name of symbol (%1) and "
                                 "its component")
                      .arg(S->GetDebugString()));
        // The component is taken off for the moment so that IsComponent judges the symbol without
        // the link it already has. The check must leave the drawing unchanged, so the link is put
        // back on the normal path and on the exception path alike.
        S->SetComponent(nullptr);
        bool IsComponent = false;
        try {
            IsComponent = TElComponentObserver::IsComponent(S);
        } catch (...) {
            S->SetComponent(C);
            throw;
        }
        S->SetComponent(C);
        // Only a symbol that qualifies as a component has to be in the registry; one that does not
        // is no error when missing.
        if (IsComponent && !TimesInB.contains(S))
            Error(QStringLiteral(
                      "Inconsistency! Symbol in drawing is not in components-object. Symbol %1")
                      .arg(S->GetDebugString()));
    }
    // The opposite direction: a registry entry whose symbol is on no page. A symbol held in two
    // places is reported twice here.
    for (TGdrSymbol* S : B)
        if (!InA.contains(S))
            Error(QStringLiteral(
                      "Inconsistency! Symbol in components-object is not in drawing. Symbol %1")
                      .arg(S->GetDebugString()));
    // Every ordered pair of places holding one symbol: n places give n * (n - 1) messages.
    for (TGdrSymbol* S : B) {
        // B already holds the symbol N times, and each visit logs N - 1 messages. Two places give
        // 2 messages, three give 3 * 2 = 6, and a symbol held once gives none because the inner
        // loop does not start.
        const int N = TimesInB.value(S);
        for (int K = 1; K < N; ++K)
            Error(QStringLiteral("Inconsistency (dublet)! Symbol found twice or more in "
                                 "components-object. Symbol %1")
                      .arg(S->GetDebugString()));
    }
    if (Errors == 0)
        LogMessage(QStringLiteral("No consistency errors found"));
    return Errors == 0;
}
