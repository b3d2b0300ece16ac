/*
 * Holds a list of texts and draws, searches, moves and tags them by walking it and handing the
 * work to each text. ObjectNotify and FillEmptyEntry follow the entries that come and go: they
 * report the changed geometry, mark the drawing record stale and tell the owner's page. Draw keeps
 * that record between calls to skip blank texts; bands share it through an atomic pointer, and the
 * records they replace wait for ReleaseRecordsReplacedInBands. The point finders narrow their walk
 * with a grid when the search is flat. The last part translates between text types and their
 * captions in the program's language.
 */
#include "model/Texts.h"

#include "foundation/Geometry.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "model/BandSpans.h"
#include "model/DrawControl.h"
#include "model/DrawSwitches.h"
#include "model/EntryClass.h"
#include "model/ListReceivers.h"
#include "model/Markers.h"
#include "model/PointGrid.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Prefetch.h"
#include "platform/rtl/SysUtils.h"

#include <QHash>
#include <QLoggingCategory>

#include <algorithm>
#include <mutex>
#include <optional>
#include <typeinfo>

Q_LOGGING_CATEGORY(lcTexts, "mrl.model.texts")

namespace {

// One handler for the whole program. While it is empty, Draw only logs its failures.
TTextDrawFailureHandler GTextDrawFailureHandler;

// Invisible texts whose string begins with this are placeholders that lists leave out.
bool IsHiddenNamePlaceholder(TGdrText& AText)
{
    // Both conditions are needed: a visible text that begins the same way is an ordinary text and
    // stays in.
    return AText.Invisible() && AText.TheText().startsWith(QStringLiteral("#NAME"));
}

// The layer of a text that a list's drawing may pass over, -1 for one it must draw: a plain text
// whose string is blank, of another type than free text and without a tag number draws nothing
// while no caption, marker or mark colour is drawn; it only marks its layer as drawn on.
int PassOverLayer(const TGdrText* T)
{
    // The exact type is compared, not a base class, because a derived text may draw something of
    // its own even when its string is blank. A null entry also gives -1, so it is never taken for
    // a blank text.
    if (!T || typeid(*T) != typeid(TGdrText) || T->TextType() == tt_FreeText || T->TagNo() != 0)
        return -1;
    const String& S = T->TheText();
    return S.isEmpty() || ::IsBlank(S) ? T->Lay() : -1;
}

// The texts of a list that could not be drawn: how many, and the first one's message. Kept out
// of the list's loop, which stays small.
struct TDrawFailures {
    // Counts every failure, while First keeps the message of the earliest one only.
    int Count = 0;
    String First;

    void Note(const String& AMessage)
    {
        // The count is tested before it is raised, so only the first call stores its message.
        if (Count++ == 0)
            First = AMessage;
    }
    [[gnu::noinline]] void Draw(TGdrText* T, TDrawControl* ADCt)
    {
        // Catching around each single text lets the rest of the list draw after one fails.
        // Something thrown that is neither an Exception nor a std::exception still leaves the
        // list's loop.
        try {
            T->Draw(ADCt);
        } catch (const Exception& E) {
            Note(E.Message());
        } catch (const std::exception& E) {
            Note(String::fromUtf8(E.what()));
        }
    }
};

// A text of state 0 belongs to every state; others need an exact match. With AState 2, texts of
// state 0 and 2 are shown, those of state 3 or -2 are not.
bool StateShown(Integer AState, Integer ATextState)
{
    return ATextState == 0 || ATextState == AState;
}

} // namespace

// Replaces the handler set before; an empty function switches the telling off again.
void SetTextDrawFailureHandler(TTextDrawFailureHandler AHandler)
{
    GTextDrawFailureHandler = std::move(AHandler);
}

bool HasTextDrawFailureHandler()
{
    return bool(GTextDrawFailureHandler);
}

// ---------------------------------------------------------------------------------------------
// TTagStrings

TTagStrings::TTagStrings() : TStringList(true) {}

TTagStrings::~TTagStrings() = default;

// Several objects can carry the same tag string, so the object slot of each string holds a TList
// of its carriers, made when the first one arrives. The same object added twice is listed twice.
void TTagStrings::AddTagObject(int AIndex, TObject* AObject)
{
    TList* Carriers = TagObjects(AIndex);
    if (!Carriers) {
        Carriers = new TList;
        SetObjects(AIndex, Carriers);
    }
    Carriers->Add(AObject);
}

// Null when the slot is empty or holds something that is no TList; callers must test for it.
TList* TTagStrings::TagObjects(int AIndex) const
{
    return dynamic_cast<TList*>(Objects(AIndex));
}

// ---------------------------------------------------------------------------------------------
// TTexts

// Which entries the last drawing found to draw nothing, as they were then: most texts of pins and
// symbols are blank, and each would be read cold to tell. Stale with any text's string, type or
// tag and any layer written; an entry is passed over only while it is still the same object and
// its layer is marked already (a repeated mark changes nothing).
struct TTexts::TPassOvers {
    // One entry per list index, null slots included, so that the record and the list can be walked
    // with the same index.
    struct TEntry {
        const TObject* Item;
        int Lay; // -1: drawn
    };
    // The two revisions are program-wide counters, not this list's: a text changed in any list
    // makes the record out of date.
    std::uint64_t TextRevision = 0;
    std::uint64_t LayerRevision = 0;
    bool Stale = false; // an entry came or went
    std::vector<TEntry> Entries;

    // Covers the two counters only. Whether the list itself changed is told by Stale and by the
    // number of entries, which Draw tests beside this.
    bool Current() const
    {
        return TextRevision == TextContentRevision() && LayerRevision == LayerContentRevision();
    }
};

TTexts::TTexts(int ALimit) : TObjectList(ALimit) {}

namespace {

// Guards ReplacedInBands, which several band threads may fill at once.
std::mutex GReplacedLock;
std::vector<std::unique_ptr<TTexts::TPassOvers>>& ReplacedInBands()
{
    static std::vector<std::unique_ptr<TTexts::TPassOvers>> Replaced;
    return Replaced;
}

} // namespace

// To be called when no band is drawing any more, since a band may still be reading a record that
// another band replaced. The records are swapped out under the lock and freed after it is
// released, so the lock is held only briefly.
void ReleaseRecordsReplacedInBands()
{
    std::vector<std::unique_ptr<TTexts::TPassOvers>> Gone;
    {
        const std::lock_guard<std::mutex> Lock(GReplacedLock);
        Gone.swap(ReplacedInBands());
    }
}

// Takes ownership of ARecord; a null one leaves the list without a record. The exchange hands each
// old record to exactly one caller, so none is freed twice.
void TTexts::ReplacePassOvers(std::unique_ptr<TPassOvers> ARecord, bool AInBand)
{
    std::unique_ptr<TPassOvers> Old(FPassOvers.exchange(ARecord.release()));
    // In a band the old record is parked, because another band may have loaded the pointer and
    // still be walking its entries. Outside the bands it is freed when Old goes out of scope.
    if (Old && AInBand) {
        const std::lock_guard<std::mutex> Lock(GReplacedLock);
        ReplacedInBands().push_back(std::move(Old));
    }
}

// The record goes first and the pointer becomes null, so a notification raised while the entries
// are released finds no record instead of a freed one.
TTexts::~TTexts()
{
    delete FPassOvers.exchange(nullptr);
    ReleaseEntries();
}

// Visits the texts in list order and skips null slots. Count is read again at each step, so a
// shrinking list is not overrun, but a visitor that removes the current text would miss the one
// that moves into its place; RemoveLay therefore walks backwards on its own.
template <class TVisit> void TTexts::ForEachText(TVisit AVisit) const
{
    for (int I = 0; I < Count(); ++I)
        if (TGdrText* T = Items(I))
            AVisit(*T);
}

// While no other objects are in the list, the cast needs no check, which keeps the walks cheap.
// This rests on FNonTexts being exact: ObjectNotify has to see every object that is no text come
// and go.
TGdrText* TTexts::Items(int AIndex) const
{
    if (FNonTexts == 0)
        return static_cast<TGdrText*>(GetItemAsPointer(AIndex));
    return As<TGdrText>(GetItem(AIndex));
}

// Reaches the texts that are in the list now, and the owner kept here is the one TextNotify asks
// for its page.
void TTexts::SetOwner(TStatusObject* AOwner)
{
    FOwner = AOwner;
    ForEachText([&](TGdrText& T) { T.SetOwner(AOwner); });
}

void TTexts::ObjectNotify(TObject* Item, TListNotification Action)
{
    // An object that is no text is counted, so that Items falls back to the checked cast, and the
    // page is not told of it. A null item goes on to TextNotify, which accepts it.
    if (Item && !IsEntryOf<TGdrText>(Item)) {
        NoteNonLineGeometryChanged();
        if (TPassOvers* R = FPassOvers.load())
            R->Stale = true;
        // Every action other than lnAdded counts as a leaving, so each added object must be
        // balanced by exactly one other notification.
        FNonTexts += Action == lnAdded ? 1 : -1;
        return;
    }
    TextNotify(static_cast<TGdrText*>(Item), Action);
}

void TTexts::TextNotify(TGdrText* AText, TListNotification Action)
{
    // The search grids over texts (this list's and those of the lists holding its owner) file
    // the texts present.
    NoteNonLineGeometryChanged();
    // The record is only marked, not freed: Draw may be walking it at this moment, when a text
    // changes the list while being drawn.
    if (TPassOvers* R = FPassOvers.load())
        R->Stale = true;
    if (!FNotifyPage || !FOwner || !AText)
        return;
    // An owner that does not receive page objects is no error; the texts are then simply not
    // reported.
    auto* Page = CrossCastEntry<IPageObjectsReceiver>(FOwner);
    if (!Page)
        return;
    if (Action == lnAdded)
        Page->TextAdded(AText);
    else
        Page->TextRemoved(AText);
}

// Puts a text into an existing slot that is still null, without the work of the general SetItem.
// An occupied slot or a null text takes the general way, which also deals with the entry being
// replaced. AIndex must lie within the list.
void TTexts::FillEmptyEntry(int AIndex, TGdrText* AText)
{
    if (TList::Items(AIndex) || !AText) {
        SetItem(AIndex, AText);
        return;
    }
    // Writing the slot directly calls no hook, so the lines below must do what the hook would have
    // done. FNonTexts needs no change, as the newcomer is a text and the slot was empty.
    List()[AIndex] = AText;
    // What the list's hook makes of a text's entering: the drawing-object list counts nothing
    // for a drawing object, the base list moves the layer content on, then the text list's own.
    NoteLayerContentChanged();
    TextNotify(AText, lnAdded);
}

void TTexts::InsertText(TGdrText* AText)
{
    Add(AText);
}

void TTexts::DeleteText(TGdrText* AText)
{
    Remove(AText);
}

void TTexts::RemoveText(TDrawControl* ADCt, TGdrText* AText, bool DisposeIt)
{
    if (!AText)
        return;
    // Has to come before the removal, because after Dispose there is no text left to undraw.
    AText->UnDraw(ADCt);
    if (DisposeIt)
        Dispose(AText);
    else
        Remove(AText);
}

// Copies the texts themselves, not just the pointers. Null slots are dropped, so an index into
// this list need not fit the copy. The caller receives the new list and has to set its owner.
TTexts* TTexts::Copy() const
{
    auto* List = new TTexts(Capacity());
    ForEachText([&](TGdrText& T) { List->Add(T.Copy()); });
    return List;
}

// ---- drawing

void TTexts::Draw(TDrawControl* ADCt)
{
    if (!ShowTexts)
        return;
    TDrawFailures Failures;
    // A band passes over the texts that lie wholly outside its rows.
    const TBandSpan* Spans = ADCt ? ADCt->BandSpansOf(this, Count()) : nullptr;
    const TBandCell Cell = ADCt ? ADCt->BandCell() : TBandCell{};
    // The spans are indexed like the list, so AIndex must be the text's position in it. Without
    // spans every text is drawn.
    const auto DrawOne = [&](int AIndex, TGdrText* T) {
        if (!Spans || Spans[AIndex].Holds(Cell))
            Failures.Draw(T, ADCt);
    };
    // Where a blank text draws more than its layer's mark, every text is drawn.
    const bool MayPassOver = FNonTexts == 0 && ADCt && ADCt->Canvas() && !ADCt->Printing() &&
                             !ADCt->UseMarkColors() && !ShowTextTypes &&
                             !(TextMarkersEnabled && Markers());
    // The length at the start; the record is only usable when it has exactly this many entries.
    const int N = Count();
    // The acquire makes the entries another thread wrote before publishing the record visible here
    // in full.
    TPassOvers* const Record = MayPassOver ? FPassOvers.load(std::memory_order_acquire) : nullptr;
    if (Record && Record->Current() && !Record->Stale && Record->Entries.size() == size_t(N)) {
        // A change of the list while drawing marks the record stale and leaves it in place.
        const TPassOvers::TEntry* E = Record->Entries.data();
        const Byte* Modes = ADCt->LayControl.LaysModes.data();
        // Both limits count: N keeps the index inside the record, Count keeps it inside a list
        // that shrinks while a text draws.
        for (int I = 0; I < N && I < Count(); ++I) {
            auto* T = static_cast<TGdrText*>(GetItemAsPointer(I));
            // The 0x80 bit is the layer's mark. With three blank texts on layer 5 and its mark
            // clear, the first is still drawn and sets the mark, and the other two are then
            // skipped. Comparing the pointer catches an entry exchanged during this walk.
            if (E[I].Lay >= 0 && E[I].Item == T && (Modes[E[I].Lay] & 0x80) != 0)
                continue;
            if (Spans && !Spans[I].Holds(Cell))
                continue;
            // The next text that will be drawn is asked for while this one draws.
            for (int K = I + 1; K < N; ++K)
                if (E[K].Lay < 0 && (!Spans || Spans[K].Holds(Cell))) {
                    // The address comes from the record, and the scan stops at the first text to
                    // be drawn, so the blank ones between are not touched just to look ahead.
                    PrefetchObject<TGdrText>(E[K].Item);
                    break;
                }
            if (T)
                DrawOne(I, T);
        }
    } else if (MayPassOver) {
        auto Found = std::make_unique<TPassOvers>();
        // Both counters are read before the first text is drawn, so that a change made by the
        // drawing itself shows up as a difference below.
        Found->TextRevision = TextContentRevision();
        Found->LayerRevision = LayerContentRevision();
        Found->Entries.reserve(size_t(N));
        for (int I = 0; I < Count(); ++I) {
            TGdrText* T = Items(I);
            // Noted before the band test in DrawOne, so texts outside this band are recorded too
            // and the record serves the other bands. It is also noted before drawing, which might
            // change the text.
            Found->Entries.push_back({T, PassOverLayer(T)});
            if (T)
                DrawOne(I, T);
        }
        // Kept only when the drawing changed no text and no entry.
        bool Same = Found->Current() && Found->Entries.size() == size_t(Count());
        // An equal count is not enough: a text removed and another added leave the number as it
        // was, and only the pointers tell.
        for (int I = 0; Same && I < Count(); ++I)
            Same = Found->Entries[size_t(I)].Item == GetItemAsPointer(I);
        // When something changed, null is stored, and the next drawing that may pass over texts
        // builds a new record.
        ReplacePassOvers(Same ? std::move(Found) : nullptr, ADCt->InBand());
    } else {
        // The plain walk, for lists holding other objects and for drawings where blank texts show
        // something. Items may raise for an entry that is no text; that is noted as a failure and
        // the walk goes on.
        for (int I = 0; I < Count(); ++I) {
            TGdrText* T = nullptr;
            try {
                T = Items(I);
            } catch (const Exception& E) {
                Failures.Note(E.Message());
            }
            if (T)
                DrawOne(I, T);
        }
    }
    if (Failures.Count == 0)
        return;
    // The other texts are drawn; the failure is told once for the whole list.
    const String Message = QStringLiteral("%1 of %2 texts could not be drawn: %3")
                               .arg(Failures.Count)
                               .arg(Count())
                               .arg(Failures.First);
    // The log gets the message whether or not a handler is set. The exception's text was filled in
    // last, so a percent sign with a number in it cannot swallow one of the counts.
    qCWarning(lcTexts, "%s", qUtf8Printable(Message));
    if (GTextDrawFailureHandler)
        GTextDrawFailureHandler(Message);
}

void TTexts::AddBandSpans(TBandSpans& ASpans) const
{
    // With captions or markers on, a text may draw beyond its own pixels or draw although it is
    // blank, so no spans are asked for. Draw then has nothing to pass over by.
    if (ShowTexts && !ShowTextTypes && !(TextMarkersEnabled && Markers()))
        ASpans.Add(this, std::size_t(Count()));
}

void TTexts::FillBandSpans(const TDrawControl& ADCt, TBandSpans& ASpans, int AShare) const
{
    ASpans.FillShare(this, Count(), AShare, [&](int I, TRect& APixels, int& ALayer) {
        // A checked cast that gives null is used here instead of Items, so an entry that is no
        // text is answered with false rather than an exception.
        const TGdrText* T = FNonTexts == 0 ? static_cast<const TGdrText*>(GetItemAsPointer(I))
                                           : dynamic_cast<const TGdrText*>(GetItem(I));
        if (!T || !T->PixelsReached(ADCt, APixels))
            return false;
        // The layer is given only for a text that marks it when drawn; -1 says there is no mark to
        // account for.
        ALayer = T->MarksLayer() ? T->Lay() : -1;
        return true;
    });
}

void TTexts::UnDraw(TDrawControl* ADCt)
{
    if (ShowTexts)
        ForEachText([&](TGdrText& T) { T.UnDraw(ADCt); });
}

void TTexts::OffsDraw(TDrawControl* ADCt, Integer AState, TColor AltPenIndex)
{
    // Unlike Draw, this walk collects no failures: an exception from one text ends it.
    if (!ShowTexts)
        return;
    ForEachText([&](TGdrText& T) {
        if (!IsHiddenNamePlaceholder(T))
            T.OffsDraw(ADCt, AState, AltPenIndex);
    });
}

void TTexts::OffsUnDraw(TDrawControl* ADCt, Integer AState)
{
    if (ShowTexts)
        ForEachText([&](TGdrText& T) { T.OffsUnDraw(ADCt, AState); });
}

void TTexts::TextTypeDraw(TDrawControl* ADCt)
{
    // ShowTexts is not asked here, nor in HighLight; the caller decides whether these are wanted.
    ForEachText([&](TGdrText& T) { T.TextTypeDraw(ADCt); });
}

void TTexts::HighLight(TDrawControl* ADCt)
{
    ForEachText([&](TGdrText& T) { T.HighLight(ADCt, T3DLongPoint{}); });
}

// ---- finders

namespace {

// A flat search hits a text only at its insertion point (TGdrText::HitAtPoint): that square is
// tested first, so the far texts of a large list cost no more than a comparison. A caller that
// asks whether to stop after each text tried gets the full walk.
class TPositionFilter {
public:
    TPositionFilter(const T3DLongPoint& APoint, bool UseZ, const TSnap& ASnap,
                    const std::function<bool()>& OnCheckAbort)
        : FFlat(!UseZ && !OnCheckAbort)
    {
        // The square stays unset when the search is not flat; MayHit does not look at it then.
        if (FFlat)
            LongRectAroundPoint(FSquare, TLongPoint{APoint.X, APoint.Y}, ASnap.Snap);
    }
    bool MayHit(const TGdrText& T) const
    {
        return !FFlat || PointInLongRect(FSquare, T.GetXYPoint());
    }

private:
    bool FFlat;
    TLongRect FSquare{};
};

// Below this many texts a walk costs no more than a grid search.
constexpr int TextGridThreshold = 64;

} // namespace

// True means that AOut holds the list indexes worth trying; false means that no grid was used and
// the caller has to walk the whole list. The same cases that switch TPositionFilter off switch the
// grid off, and so does a short list.
bool TTexts::NearTexts(const T3DLongPoint& APoint, bool UseZ, const TSnap& ASnap,
                       const std::function<bool()>& OnCheckAbort, std::vector<int>& AOut) const
{
    if (UseZ || OnCheckAbort || Count() < TextGridThreshold)
        return false;
    // Made at the first search that needs it, so lists that are small or never searched carry no
    // grid.
    if (!FGrid)
        FGrid = std::make_unique<TSearchGridCache<TPointGrid>>();
    // The function runs only when the cache needs a new grid. TextNotify's geometry notice is what
    // makes an earlier one outdated.
    const TPointGrid* Grid = FGrid->Get(0, [&] {
        auto G = std::make_unique<TPointGrid>();
        for (int I = 0; I < Count(); ++I) {
            TObject* O = GetItemAsPointer(I);
            const auto* T = dynamic_cast<const TGdrText*>(O);
            // An entry that is no text makes the walk raise, as it always did.
            if (O && !T)
                return G;
            // The list index is filed with the text, and null slots are skipped without
            // renumbering, so the results can be handed straight to Items.
            if (T)
                G->Add(I, T, T->GetXYPoint());
        }
        G->Build();
        return G;
    });
    return NearPositions(*FGrid, Grid, *this, APoint, ASnap.Snap, AOut);
}

// Returns the first text that is hit, in the order tried. Null means either no hit or a stop asked
// for by OnCheckAbort; the two cannot be told apart from the result.
TGdrText* TTexts::PosFindText(TDrawControl* ADCt, const T3DLongPoint& APoint, bool UseZ, Byte ALay,
                              Integer AltLay, const TSnap& ASnap, Integer& FindLay,
                              const std::function<bool()>& OnCheckAbort)
{
    // The cheap position test stays in use beside the grid, as it also serves the full walk over
    // short lists.
    const TPositionFilter Near(APoint, UseZ, ASnap, OnCheckAbort);
    std::vector<int> Grid;
    const bool Indexed = NearTexts(APoint, UseZ, ASnap, OnCheckAbort, Grid);
    const int N = Indexed ? int(Grid.size()) : Count();
    for (int K = 0; K < N; ++K) {
        TGdrText* T = Items(Indexed ? Grid[std::size_t(K)] : K);
        if (!T || !Near.MayHit(*T) || T->NotSelectable())
            continue;
        // Invisible texts other than free texts can be hit only while FindLay is -1 at this point.
        if (T->Invisible() && T->TextType() != tt_FreeText && FindLay != -1)
            continue;
        if (!T->DisplayTheText())
            continue;
        // A text on layer 0 takes the layer of its surroundings when there is one: with AltLay 12
        // a text on layer 0 is tested as on 12, a text on layer 3 stays on 3.
        const Byte Lay = T->Lay() == 0 && AltLay != 0 ? Byte(AltLay) : T->Lay();
        if (T->HitAtPoint(ADCt, APoint, UseZ, Lay, ALay, ASnap, FindLay))
            return T;
        // Asked only after a text was really tested and missed; the texts skipped above do not
        // call it.
        if (OnCheckAbort && OnCheckAbort())
            return nullptr;
    }
    return nullptr;
}

TGdrText* TTexts::PosFindTextType(TDrawControl* ADCt, TMainTextType ATextType, bool InvisibleTo,
                                  const T3DLongPoint& APoint, bool UseZ, Byte ALay, Integer AltLay,
                                  const TSnap& ASnap, Integer& FindLay,
                                  const std::function<bool()>& OnCheckAbort)
{
    const TPositionFilter Near(APoint, UseZ, ASnap, OnCheckAbort);
    std::vector<int> Grid;
    const bool Indexed = NearTexts(APoint, UseZ, ASnap, OnCheckAbort, Grid);
    const int N = Indexed ? int(Grid.size()) : Count();
    for (int K = 0; K < N; ++K) {
        TGdrText* T = Items(Indexed ? Grid[std::size_t(K)] : K);
        // No type (the "all texts" filter) takes any.
        if (!T || (ATextType != tt_None && T->TextType() != ATextType) || !Near.MayHit(*T) ||
            T->NotSelectable())
            continue;
        // Applies only when all types are searched. A caller that names a type reaches its
        // invisible texts too, even without InvisibleTo.
        if (T->Invisible() && T->TextType() != tt_FreeText && !InvisibleTo &&
            ATextType == tt_None && FindLay != -1)
            continue;
        if (!T->DisplayTheText())
            continue;
        const Byte Lay = T->Lay() == 0 && AltLay != 0 ? Byte(AltLay) : T->Lay();
        if (T->HitAtPoint(ADCt, APoint, UseZ, Lay, ALay, ASnap, FindLay))
            return T;
        if (OnCheckAbort && OnCheckAbort())
            return nullptr;
    }
    return nullptr;
}

// FoundTexts is handed on by reference, so one result list can be collected over several text
// lists. It may be null at the start.
void TTexts::AreaFindTextsInsert(const TLongBox& AArea, Integer ALay, Integer AltLay,
                                 bool InvisibleTo, TTexts*& FoundTexts)
{
    ForEachText(
        [&](TGdrText& T) { T.AreaFindTextInsert(AArea, ALay, AltLay, InvisibleTo, FoundTexts); });
}

void TTexts::AreaFindTextsTypeInsert(TMainTextType ATextType, const TLongBox& AArea, Integer ALay,
                                     Integer AltLay, bool InvisibleTo, TTexts*& FoundTexts)
{
    ForEachText([&](TGdrText& T) {
        if (T.TextType() == ATextType)
            T.AreaFindTextInsert(AArea, ALay, AltLay, InvisibleTo, FoundTexts);
    });
}

// Null when no text was added. AltLay is 0, so texts on layer 0 get no substitute layer.
TTexts* TTexts::AreaFindTexts(const TLongBox& AArea, Integer ALay, bool InvisibleTo)
{
    TTexts* Found = nullptr;
    AreaFindTextsInsert(AArea, ALay, 0, InvisibleTo, Found);
    return Found;
}

TTexts* TTexts::AreaFindIntersectingTexts(const TLongBox& AArea, Integer ALay, bool InvisibleTo)
{
    // The sides go in as high Y, low X, low Y, high X; the order matters, since the rectangle is
    // filled by position.
    const TLongRect Area{AArea.Yhi, AArea.Xlo, AArea.Ylo, AArea.Xhi};
    TTexts* Found = nullptr;
    ForEachText([&](TGdrText& T) {
        if (T.NotSelectable())
            return;
        if (!InvisibleTo && (T.Invisible() || !T.DisplayTheText()))
            return;
        // A negative ALay accepts every layer.
        if (ALay >= 0 && T.Lay() != ALay)
            return;
        // TextRect widens the rectangle it is given, as TextsLongRect uses it, so each text needs
        // a fresh empty one to be judged alone.
        TLongRect R = EmptyLongRect();
        if (!T.TextRect(nullptr, false, true, R) || !LongRectsIntersect(R, Area))
            return;
        if (!Found)
            Found = new TTexts(10);
        // The result holds the texts of this list themselves, not copies. It is created at the
        // first match, so no match gives null instead of an empty list.
        Found->Add(&T);
    });
    return Found;
}

// The first text whose whole string equals AText, with upper and lower case told apart; null when
// there is none.
TGdrText* TTexts::TextFindText(const String& AText) const
{
    for (int I = 0; I < Count(); ++I)
        if (TGdrText* T = Items(I); T && AnsiCompareStr(T->TheText(), AText) == 0)
            return T;
    return nullptr;
}

// The search state lives in FindTextRec. On a match TextIndex stays on the text found, so the
// caller must move it on before searching again, or the same text is found once more.
TGdrText* TTexts::FindText(TFindTextRec& FindTextRec)
{
    // A step of 0 would search the same text for ever.
    const Integer Step = FindTextRec.IsSymbolTexts || FindTextRec.Incr == 0 ? 1 : FindTextRec.Incr;
    while (FindTextRec.TextIndex >= 0 && FindTextRec.TextIndex < Count()) {
        TGdrText* T = Items(FindTextRec.TextIndex);
        if (T && T->FindText(FindTextRec.AllText, FindTextRec.CaseCmp, FindTextRec.FindText))
            return T;
        // Incr may be negative to search backwards: from index 2 with -1 the texts 2, 1 and 0 are
        // tried, and -1 then ends the loop.
        FindTextRec.TextIndex += Step;
    }
    return nullptr;
}

TTexts* TTexts::FindTextsInObjGrp(Integer aObjGrpID) const
{
    TTexts* Found = nullptr;
    ForEachText([&](TGdrText& T) {
        if (T.ObjGrpID() != aObjGrpID)
            return;
        if (!Found)
            Found = new TTexts(0);
        Found->Add(&T);
    });
    return Found;
}

void TTexts::LinkIDFindTexts(TObject* APage, TObject* ARefObj, Integer ALinkID,
                             TObjectList*& FoundTexts) const
{
    ForEachText([&](TGdrText& T) {
        if (T.LinkID() != ALinkID)
            return;
        if (!FoundTexts)
            FoundTexts = new TObjectList;
        // Each text found adds three entries in a fixed order: text, page, reference object. Two
        // texts give six entries, and a reader has to step by three. The qualified call goes
        // straight to that class's Add, past any override.
        FoundTexts->TKvnObjectList::Add(&T);
        FoundTexts->TKvnObjectList::Add(APage);
        FoundTexts->TKvnObjectList::Add(ARefObj);
    });
}

void TTexts::GetLinkedTexts(TTexts*& FoundTexts) const
{
    ForEachText([&](TGdrText& T) {
        // A link id of 0 marks a text that is not linked.
        if (T.LinkID() == 0)
            return;
        if (!FoundTexts)
            FoundTexts = new TTexts(0);
        FoundTexts->Add(&T);
    });
}

void TTexts::FindOverlappingTexts(bool IncludeCurrent, TOverlapMode OverlapMode, TGdrText* AText,
                                  TTexts*& FoundTexts)
{
    // A text that is null or not in this list leaves FoundTexts untouched, and so does one without
    // a rectangle below.
    const int Index = AText ? IndexOf(AText) : -1;
    if (Index < 0)
        return;
    TLongRect TextRect = EmptyLongRect();
    if (!AText->TextRect(nullptr, false, true, TextRect))
        return;
    // Insert sorts by these indexes, so every text needs its current one before the search starts.
    for (int I = 0; I < Count(); ++I)
        if (TGdrText* T = Items(I))
            T->SetTextIndex(I);
    // Each text's rectangle is computed once; nullopt for a text without one.
    std::vector<std::optional<std::optional<TLongRect>>> Rects(static_cast<size_t>(Count()));
    // The outer optional says whether the rectangle was computed, the inner one whether the text
    // has any. Slots are filled on demand, so texts on other layers are never measured.
    auto RectOf = [&](int I) -> const std::optional<TLongRect>& {
        auto& Slot = Rects[size_t(I)];
        if (!Slot) {
            TLongRect R = EmptyLongRect();
            TGdrText* T = Items(I);
            Slot.emplace(T && T->TextRect(nullptr, false, true, R) ? std::optional(R)
                                                                   : std::nullopt);
        }
        return *Slot;
    };
    auto Found = [&](TGdrText* T) { return FoundTexts && FoundTexts->IndexOf(T) >= 0; };
    auto Insert = [&](TGdrText* T) {
        if (!FoundTexts)
            FoundTexts = new TTexts(0);
        // Keeps the found texts in list order by looking from the end: with indexes 2 and 7
        // present, a text of index 5 moves At from 2 to 1 and lands between them.
        int At = FoundTexts->Count();
        while (At > 0 && FoundTexts->Items(At - 1) &&
               FoundTexts->Items(At - 1)->TextIndex() > T->TextIndex())
            --At;
        FoundTexts->InsertAt(At, T);
    };

    // Each step searches a range with a rectangle; the texts found open the next steps, always
    // over the texts after them. A work list instead of recursion keeps long chains off the
    // stack; the set reached is the same.
    struct TStep {
        int From, To;
        TLongRect Rect;
    };
    std::vector<TStep> Steps;
    // The mode sets only the first range. With ol_Over the search starts behind AText and never
    // comes back to it, so IncludeCurrent has no effect there.
    switch (OverlapMode) {
    case ol_All:
        Steps.push_back({0, Count(), TextRect});
        break;
    case ol_Over:
        Steps.push_back({Index + 1, Count(), TextRect});
        break;
    case ol_Under:
        Steps.push_back({0, Index, TextRect});
        break;
    }
    // This ends because a step is added only for a text just inserted, and Found lets each text in
    // only once.
    while (!Steps.empty()) {
        const TStep Step = Steps.back();
        Steps.pop_back();
        for (int I = Step.From; I < Step.To; ++I) {
            TGdrText* T = Items(I);
            if (!T)
                continue;
            bool Counts;
            // The text itself is taken or left by the flag alone, without a rectangle test.
            if (T == AText) {
                Counts = IncludeCurrent;
            } else {
                const std::optional<TLongRect>& R = RectOf(I);
                // Texts count as overlapping only on the same layer as AText, and the layer is
                // compared first to spare the measuring.
                Counts = T->Lay() == AText->Lay() && R && LongRectsIntersect(*R, Step.Rect);
            }
            if (!Counts || Found(T))
                continue;
            Insert(T);
            // RectOf holds a value here, as the text could not have counted without one. AText
            // opens no step, since its rectangle already started the search.
            if (T != AText)
                Steps.push_back({I + 1, Count(), *RectOf(I)});
        }
    }
}

// ---- geometry

void TTexts::OffsetTexts(const T3DLongPoint& AOffs)
{
    ForEachText([&](TGdrText& T) {
        T3DLongPoint P = T.Position();
        Offset3DPoint(P, true, AOffs);
        T.SetPosition(P);
    });
}

void TTexts::OffsetRotate(TXYDirection Orientation, Integer DeltaDir, const T3DLongPoint& AOffs)
{
    ForEachText([&](TGdrText& T) { T.OffsetRotate(Orientation, DeltaDir, AOffs); });
}

void TTexts::TextsLongBox(TLongBox& ABox) const
{
    // Only the insertion points widen the box, not the room the characters take; TextsLongRect
    // gives that.
    ForEachText([&](TGdrText& T) { ExtendLongBox(T.Position(), ABox); });
}

bool TTexts::TextsLongRect(TDrawControl* ADCt, bool PosTexts, bool BlankTexts, bool AllRect,
                           TLongRect& ARect)
{
    bool Any = false;
    ForEachText([&](TGdrText& T) {
        if (!PosTexts && IsHiddenNamePlaceholder(T))
            return;
        // ARect grows from text to text and is not emptied first, so the caller sets its starting
        // value. The result tells whether any text contributed.
        if (T.TextRect(ADCt, BlankTexts, AllRect, ARect))
            Any = true;
    });
    return Any;
}

bool TTexts::TextsVisibleLongRect(TDrawControl* ADCt, bool BlankTexts, bool AllRect, Integer AState,
                                  TLongRect& ARect)
{
    bool Any = false;
    ForEachText([&](TGdrText& T) {
        if (!StateShown(AState, T.State()) || IsHiddenNamePlaceholder(T))
            return;
        if (T.TextRect(ADCt, BlankTexts, AllRect, ARect))
            Any = true;
    });
    return Any;
}

void TTexts::ScaleTexts(double AScale, const T3DLongPoint& ARef, bool ScaleSize)
{
    ForEachText([&](TGdrText& T) {
        T.ScalePosition(AScale, ARef);
        if (!ScaleSize)
            return;
        // Calculated and range-checked as doubles before the conversion, so a large scale cannot
        // overflow an Integer. With the usual rounding mode halves go to the even number: 25
        // scaled by 0.5 is 12.5 and becomes 12.
        const double H = std::nearbyint(T.Height() * AScale);
        const double W = std::nearbyint(T.StoredWidth() * AScale);
        // Height and width change together or not at all. When one leaves 0..65535 the text keeps
        // its size, though its position has been scaled already. A stored width of 0 stays 0.
        if (H >= 0 && H <= 65535 && W >= 0 && W <= 65535) {
            T.SetHeight(Integer(H));
            T.SetWidth(Integer(W));
        }
    });
}

// ---- layers, groups, links

void TTexts::MoveLay(Integer ALay, Integer NewLay)
{
    ForEachText([&](TGdrText& T) {
        // NewLay should lie within 0..255, as the cast keeps only the low byte.
        if (T.Lay() == ALay)
            T.SetLay(Byte(NewLay));
    });
}

void TTexts::RemoveLay(Integer ALay)
{
    // From the end to the start, because disposing an entry moves those behind it down by one.
    for (int I = Count() - 1; I >= 0; --I)
        if (TGdrText* T = Items(I); T && T->Lay() == ALay)
            AtDispose(I);
}

void TTexts::ClearObjGrps()
{
    ForEachText([](TGdrText& T) { T.SetObjGrpID(0); });
}

void TTexts::ClearTextLinks()
{
    ForEachText([](TGdrText& T) { T.SetLinkID(0); });
}

// Gives each group of linked texts a fresh id above MaxLinkID and unlinks texts that stand alone.
// With ids 7, 7, 9 and MaxLinkID 20, the first two get 21, the third gets 0, and MaxLinkID ends at
// 22.
void TTexts::CreateNewTextLinkIDs(Integer& MaxLinkID)
{
    // The groups by the link ids the texts had, in the order of their first text.
    std::vector<TGdrText*> Texts;
    ForEachText([&](TGdrText& T) { Texts.push_back(&T); });
    QHash<Integer, std::vector<TGdrText*>> Groups;
    // A QHash has no dependable order, so the ids are listed separately to number the groups the
    // same way each time.
    std::vector<Integer> Order;
    for (TGdrText* T : Texts) {
        auto& Group = Groups[T->LinkID()];
        if (Group.empty())
            Order.push_back(T->LinkID());
        Group.push_back(T);
    }
    // The ids are written only after all groups are formed; otherwise a new id could be mistaken
    // for an old one not yet read.
    for (const Integer OldID : Order) {
        const std::vector<TGdrText*>& Group = Groups[OldID];
        // Counts on for a single text as well, so the numbers given out may have gaps.
        ++MaxLinkID;
        const Integer NewID = Group.size() > 1 ? MaxLinkID : 0;
        for (TGdrText* T : Group)
            T->SetLinkID(NewID);
    }
}

// ---- data tags

bool TTexts::SetDataList(Integer AGroupNo, TStrings* AList, TReferenceIDs* AReferenceIDs)
{
    bool Any = false;
    // Any is set after the call, so every text receives the data even when an earlier one has
    // already reported a change.
    ForEachText([&](TGdrText& T) {
        if (T.SetDataList(AGroupNo, AList, AReferenceIDs))
            Any = true;
    });
    return Any;
}

void TTexts::GetDataList(TObject* AOwner, Integer AGroupNo, TTagStrings* AList, TStrings* ANames,
                         bool WithRefIDs, Integer& NextGrpNo)
{
    ForEachText([&](TGdrText& T) {
        // NextGrpNo is passed on from text to text, so the list order decides which text gets
        // which number.
        T.GetDataList(AOwner, AGroupNo, NextGrpNo, WithRefIDs, ANames, AList);
    });
}

bool TTexts::GroupNoFound(Integer AGroupNo) const
{
    bool Any = false;
    // A pure question, so the remaining texts are no longer asked once one has answered yes.
    ForEachText([&](TGdrText& T) { Any = Any || T.GroupNoFound(AGroupNo); });
    return Any;
}

void TTexts::GetUsedDataTagGrp(TDataTagGroups& AList) const
{
    ForEachText([&](TGdrText& T) {
        // Without a tag number a text's group number is not in use and is left out.
        if (T.TagNo() == 0)
            return;
        AList.insert(T.GroupNo());
    });
}

bool TTexts::HasDataTagNos() const
{
    bool Any = false;
    ForEachText([&](TGdrText& T) { Any = Any || T.TagNo() != 0; });
    return Any;
}

void TTexts::ClearDataTagNos()
{
    ForEachText([](TGdrText& T) { T.SetTagNo(0); });
}

bool TTexts::SetDataTagNos()
{
    bool Any = false;
    ForEachText([&](TGdrText& T) {
        // The call stands in the condition on its own, so that no text is left out after the first
        // success.
        if (T.SetDataTagNo())
            Any = true;
    });
    return Any;
}

bool TTexts::SetDataTagGroup(Integer AGroupNo, bool CleanText)
{
    bool Any = false;
    ForEachText([&](TGdrText& T) {
        if (T.SetDataTagGroup(AGroupNo, CleanText))
            Any = true;
    });
    return Any;
}

// ---- states

void TTexts::GetStates(std::vector<Integer>& AList) const
{
    ForEachText([&](TGdrText& T) { AddStateNumber(AList, T.State()); });
}

bool TTexts::ValidState(Integer AState) const
{
    bool Any = false;
    ForEachText(
        [&](TGdrText& T) { Any = Any || (T.State() != 0 && std::abs(T.State()) == AState); });
    return Any;
}

bool TTexts::HasStates() const
{
    bool Any = false;
    ForEachText([&](TGdrText& T) { Any = Any || T.State() != 0; });
    return Any;
}

void TTexts::StatesToLays()
{
    ForEachText([](TGdrText& T) {
        // The limit comes before the cast: state 300 becomes layer 255, where a bare cast would
        // give 44. State -12 gives layer 12, and texts of state 0 keep their layer.
        if (T.State() != 0)
            T.SetLay(Byte(std::min(std::abs(T.State()), 255)));
    });
}

void TTexts::LaysToStates()
{
    ForEachText([](TGdrText& T) {
        // The state must be set first, since the next call clears the layer it is taken from. A
        // text on layer 0 ends up with state 0, whatever state it had.
        T.SetState(T.Lay());
        T.SetLay(0);
    });
}

void TTexts::VisibleStatus(bool& AnyVisible, bool& AnyInVisible) const
{
    // Both answers are reset here, so an empty list gives false for both, and a mixed one gives
    // true for both.
    AnyVisible = false;
    AnyInVisible = false;
    ForEachText([&](TGdrText& T) {
        if (T.Invisible())
            AnyInVisible = true;
        else
            AnyVisible = true;
    });
}

// ---------------------------------------------------------------------------------------------
// Captions of the text types

namespace {

// These are numbers of language texts, looked up at each use, so a caption follows the language in
// force at that moment.
constexpr Word CaptionAllTypes = 1395;
constexpr Word CaptionNone = 6;
constexpr Word CaptionFreeText = 7;
constexpr Word CaptionDataField = 8;
// The eight types must stay consecutive and in the order of texts 44 to 51, because the number is
// worked out from the distance to tt_SymbolName: the third type gives 46.
constexpr Word CaptionSymbolName = 44; // 44..51: tt_SymbolName..tt_PinDescription
constexpr Word CaptionReference = 838;

} // namespace

void TextTypeCaption(TMainTextType AType, String& AText)
{
    switch (AType) {
    case tt_None:
        AText = GetLanguageText(CaptionNone);
        break;
    case tt_FreeText:
        AText = GetLanguageText(CaptionFreeText);
        break;
    case tt_DataField:
        AText = GetLanguageText(CaptionDataField);
        break;
    // The three reference types share one caption, so the way back from it cannot tell them apart.
    case tt_SignalRef:
    case tt_SingleRef:
    case tt_MultiRef:
        AText = GetLanguageText(CaptionReference);
        break;
    default:
        // For a type outside this range AText keeps the value the caller passed in.
        if (AType >= tt_SymbolName && AType <= tt_PinDescription)
            AText = GetLanguageText(Word(CaptionSymbolName + (AType - tt_SymbolName)));
        break;
    }
}

// The language text number for an object type, or 0 for a type without a caption; OwnerTypeCaption
// turns the 0 into an empty string.
Word ObjectTypeText(TObjectType AType)
{
    switch (AType) {
    case ot_Symbol:
    case ot_DrawSymb:
        return 137;
    case ot_Signal:
        return 265;
    case ot_MultiSignal:
        return 834;
    case ot_WireNumber:
        return 807;
    case ot_TestPoint:
        return 808;
    case ot_Cable:
        return 750;
    case ot_Connection:
        return 790;
    case ot_BusBar:
        return 2502;
    default:
        return 0;
    }
}

String OwnerTypeCaption(TObjectType AOwnerType)
{
    const Word Number = ObjectTypeText(AOwnerType);
    return Number ? GetLanguageText(Number) : String();
}

// Compares with the captions of the current language, so AText must come from that same language.
// An unknown caption gives tt_None, just like the entry for all types, and the shared reference
// caption gives tt_SingleRef.
TMainTextType TextTypeFromCaption(const String& AText)
{
    if (AText == GetLanguageText(CaptionAllTypes))
        return tt_None;
    if (AText == GetLanguageText(CaptionFreeText))
        return tt_FreeText;
    if (AText == GetLanguageText(CaptionDataField))
        return tt_DataField;
    for (int T = tt_SymbolName; T <= tt_PinDescription; ++T)
        if (AText == GetLanguageText(Word(CaptionSymbolName + (T - tt_SymbolName))))
            return TMainTextType(T);
    if (AText == GetLanguageText(CaptionReference))
        return tt_SingleRef;
    return tt_None;
}

// Adds to the strings without clearing them. The number and order of entries depend on the program
// type, so a choice should be read back through its caption, not its position.
void FillTextTypeCaptions(bool AFirstEntry, TStrings* AStrings)
{
    if (!AStrings)
        return;
    if (AFirstEntry)
        AStrings->Add(GetLanguageText(CaptionAllTypes));
    for (const Word Id :
         {CaptionFreeText, CaptionDataField, Word(44), Word(45), Word(46), Word(47)})
        AStrings->Add(GetLanguageText(Id));
    const int Type = ProgramType();
    // Program type 1 does without the last four captions of the run. With the first entry it gets
    // 1 + 6 = 7 captions, while type 0 gets 1 + 6 + 4 + 1 = 12.
    if (Type != 1)
        for (Word Id = 48; Id <= 51; ++Id)
            AStrings->Add(GetLanguageText(Id));
    if (Type == 0 || Type == 2 || Type == 3)
        AStrings->Add(GetLanguageText(CaptionReference));
}
