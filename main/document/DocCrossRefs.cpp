// Cross and contact references: the texts that show where the other symbols of a name stand.

#include "document/DocCrossRefs.h"

#include "designations/ProjectCallbacks.h"
#include "document/DocNameIndex.h"
#include "document/DocPage.h"
#include "document/DocScan.h"
#include "document/Drawing.h"
#include "document/PageReference.h"
#include "foundation/TextUtils.h"
#include "model/GdrText.h"
#include "model/ObjectLists.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/ContactRef.h"
#include "symbols/IOStatus.h"
#include "symbols/NameText.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "symbols/SymbolListComponents.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// Rewrites the reference texts of symbols that share a name. UpdateReferenceWith turns its object
// into one symbol or a list and sets up a search and a TRefUpdater; UpdateGroup then collects a
// symbol's group, chooses its master and rewrites the members' own references, pins and bus bar
// ends. A group travels as one flat list in which an entry without a symbol opens a page and that
// page's members follow in order. The name-index search marks what it finds as processed, so later
// searches pass over it until TProcessedReset clears the marks at the end.
const QChar ColumnMark(0x00A4);

bool HasRef(const TGdrSymbol& S)
{
    const TReference* R = S.Reference();
    return R && R->RefType() != rt_None;
}

bool HasAnyRef(const TGdrSymbol& S)
{
    return S.CarriesReferences();
}

bool EitherType(const TGdrSymbol& S, TSymbolType T)
{
    return S.SymbolType1() == T || S.SymbolType2() == T;
}

// The first member of such a type becomes the master in UpdateGroup, which reports any further one
// by returning false.
bool IsMasterType(TRefType T)
{
    return T == rt_MasterRef || T == rt_Multiref || T == rt_FixedMultiRef ||
           T == rt_FixedContactRef;
}

bool IsContact(const TGdrSymbol& S)
{
    return EitherType(S, st_Open) || EitherType(S, st_Close) || EitherType(S, st_Switch);
}

bool IsWireOrTestPoint(const TGdrSymbol& S)
{
    return S.SymbolType1() == st_WireNumber || S.SymbolType1() == st_TestPoint;
}

// Signal references form groups among themselves: UpdateGroup keeps a hit only when this answer is
// the same for it and for the symbol asked about.
bool IsSignalRef(const TGdrSymbol& S)
{
    return HasRef(S) && S.Reference()->RefType() == rt_SignalRef;
}

bool IsPlcKind(const TGdrSymbol& S)
{
    return EitherType(S, st_Plc) || EitherType(S, st_PlcRef);
}

// The name a group is found by, as the text search compares it.
String GroupName(const TGdrSymbol& S, bool ASubName)
{
    const TSymbolTexts* T = S.SymbolTexts();
    auto* Name = T ? dynamic_cast<TNameText*>(T->NameText()) : nullptr;
    // Without a name text the name is empty, which makes UpdateGroup blank the symbol's
    // references.
    if (!Name)
        return String();
    String Value;
    if (!ASubName)
        Value = Name->GetStringFullName();
    else if (S.SymbolType1() == st_Signal)
        Name->GetFullNameSubName(Value, true);
    else
        Value = Name->GetStringFullNameSubName();
    return Value;
}

// Includes the sub-name in any case, unlike GroupName, so a contact can be matched to the coil of
// its own sub-name.
String FullNameSubName(const TGdrSymbol& S)
{
    const TSymbolTexts* T = S.SymbolTexts();
    auto* Name = T ? dynamic_cast<TNameText*>(T->NameText()) : nullptr;
    return Name ? Name->GetStringFullNameSubName() : String();
}

// Joins entries with a separator; with AColumnLines above 0 a column mark opens every new
// column. Ran tells whether the column counter ran.
class TRefTextBuilder {
public:
    TRefTextBuilder(QChar ASeparator, Integer AColumnLines, bool AUnique = false)
        : FSep(ASeparator), FColumnLines(AColumnLines), FUnique(AUnique)
    {}
    // False when the entry was there already (unique texts only).
    bool Add(const String& AEntry)
    {
        if (FUnique) {
            if (FSeen.contains(AEntry))
                return false;
            FSeen.insert(AEntry);
        }
        // With the separator "^" and 3 lines per column, the entries a, b, c and d give "a^b^c^",
        // the column mark and "d": the mark follows the separator once 3 entries are in.
        if (FCount > 0) {
            FText += FSep;
            if (FColumnLines > 0 && FCount % FColumnLines == 0)
                FText += ColumnMark;
        }
        FText += AEntry;
        ++FCount;
        return true;
    }
    const String& Text() const { return FText; }
    // True from the first entry on, also while the text still fits into one column.
    bool Ran() const { return FColumnLines > 0 && FCount > 0; }
    bool Empty() const { return FCount == 0; }

private:
    QChar FSep;
    Integer FColumnLines;
    bool FUnique;
    Integer FCount = 0;
    String FText;
    QSet<String> FSeen;
};

// Carries out the updates of one call. It refers to the drawing and the search and keeps a page
// map of its own, so it must not outlive them, nor be kept while symbols are added, removed or
// moved between pages.
class TRefUpdater {
public:
    TRefUpdater(TDrawing& ADrawing, TDrawControl* ADCt, bool AInclude, TDocPage* ACurPage,
                const TRefGroupSearch& ASearch)
        : D(ADrawing), DCt(ADCt), Include(AInclude), CurPage(ACurPage), Search(ASearch),
          StartTime(DateTimeToFileDate(Now()))
    {}

    // When set, a group is rewritten in full instead of just its masters and the symbol asked
    // about.
    bool ListCall = false;
    // With Include off these are left out of the groups, so references are written as if the
    // listed symbols were gone.
    QSet<const TGdrSymbol*> ListMembers;

    bool UpdateGroup(TGdrSymbol& S);
    // Each symbol's group, skipping those named like the last visible one handled.
    void UpdateList(std::vector<TGdrSymbol*> ASymbols);

private:
    struct TMaster {
        TGdrSymbol* Symbol = nullptr;
        TDocPage* Page = nullptr;
    };

    // The page a symbol lies on: its own page link when that page of the project holds it,
    // else from a map of every symbol, made on first need.
    TDocPage* PageOfSymbol(const TGdrSymbol* S) const
    {
        auto* P = S ? dynamic_cast<TDocPage*>(S->Page()) : nullptr;
        if (P && P->Drawing() == &D && P->Symbols() && P->Symbols()->IndexOf(S) >= 0)
            return P;
        // Built at most once for this updater; a symbol on none of the pages gives nil.
        if (!PageOfBuilt) {
            PageOfBuilt = true;
            for (int K = 0; K < D.Pages()->Count(); ++K)
                if (TDocPage* Page = D.Pages()->Page(K); Page && Page->Symbols())
                    for (int I = 0; I < Page->Symbols()->Count(); ++I)
                        PageOf.insert(Page->Symbols()->Symbol(I), Page);
        }
        return PageOf.value(S, nullptr);
    }
    String RefString(const TRefGroupEntry& AEntry, TMainTextType AType, TDocPage* AFrom,
                     bool AAlwaysPage) const;
    String PosString(TDocPage* APage, const T3DLongPoint& APos, TMainTextType AType,
                     TDocPage* AFrom, bool AAlwaysPage) const;
    void Blank(TGdrSymbol& S);
    void Erase(TReference& R, TDocPage* APage);
    void Rewrite(const TRefGroupList& G, std::size_t AIndex, const TMaster& AMaster,
                 const TRefGroupEntry& AFirst);
    void RewriteReference(const TRefGroupList& G, std::size_t AIndex, const TMaster& AMaster,
                          const TRefGroupEntry& AFirst);
    void RewritePins(const TRefGroupList& G, std::size_t AIndex);
    void RewriteBusBar(const TRefGroupList& G, std::size_t AIndex);
    void SetText(TReference& R, TDocPage* APage, const std::function<void()>& AWrite);

    TDrawing& D;
    TDrawControl* DCt;
    bool Include;
    TDocPage* CurPage;
    const TRefGroupSearch& Search;
    // Taken once, so the pages changed in this call get the same time.
    Integer StartTime;
    mutable bool PageOfBuilt = false;
    mutable QHash<const TGdrSymbol*, TDocPage*> PageOf;
};

String TRefUpdater::PosString(TDocPage* APage, const T3DLongPoint& APos, TMainTextType AType,
                              TDocPage* AFrom, bool AAlwaysPage) const
{
    // A nil page gives an empty text. The last argument is true for a target on another page, and
    // AAlwaysPage forces it for one on the same page too.
    String R;
    if (APage)
        APage->GetRefString(D.TextFormats[AType], AType, R, APos, AFrom,
                            AAlwaysPage || APage != AFrom);
    return R;
}

String TRefUpdater::RefString(const TRefGroupEntry& AEntry, TMainTextType AType, TDocPage* AFrom,
                              bool AAlwaysPage) const
{
    return PosString(AEntry.Page, AEntry.Symbol->Position(), AType, AFrom, AAlwaysPage);
}

// Acts only while drawing on the current page. It has to come before the text changes, because
// what stands on the drawing is the old text.
void TRefUpdater::Erase(TReference& R, TDocPage* APage)
{
    if (!DCt || !CurPage || APage != CurPage)
        return;
    if (TRefText* T = R.RefTextObject())
        T->UnDraw(DCt);
    else if (TRefTextList* L = R.RefTextListObject())
        L->UnDraw(DCt);
}

// Empties the symbol's own reference and those of its pins, taking them off the drawing first when
// the symbol is on the current page.
void TRefUpdater::Blank(TGdrSymbol& S)
{
    TDocPage* P = PageOfSymbol(&S);
    if (TReference* R = S.Reference()) {
        if (CurPage)
            Erase(*R, P);
        R->SetBlank();
    }
    TConnections* Conns = S.Connections();
    for (int I = 0; Conns && I < Conns->Count(); ++I)
        if (TConnection* C = Conns->GetItem(I); C && C->Reference()) {
            if (CurPage && DCt && P == CurPage)
                C->UnDraw(DCt);
            C->Reference()->SetBlank();
        }
}

// Runs AWrite and finds out whether it changed a text. The shared flag is cleared first, so its
// state afterwards comes from this write alone, and the page gets a new time only for a real
// change. The earlier state is added back at the end, so a change noted before is not lost.
void TRefUpdater::SetText(TReference& R, TDocPage* APage, const std::function<void()>& AWrite)
{
    const bool Was = TextChangedFlag();
    SetTextChangedFlag(false);
    AWrite();
    if (TextChangedFlag() && APage)
        APage->SetPageTime(StartTime);
    SetTextChangedFlag(Was || TextChangedFlag());
    if (DCt && CurPage && APage == CurPage)
        R.Draw(DCt);
}

// Updates the group of S: searches the name, filters and orders the hits, chooses a master and
// rewrites members. The result is false when the group has more than one master, and true for a
// symbol without references or without a name.
bool TRefUpdater::UpdateGroup(TGdrSymbol& S)
{
    if (!HasAnyRef(S))
        return true;
    const TReference* SRef = S.Reference();
    // Decides whether the sub-name is part of the group name. It is for relays, signals and
    // references that ask for it, so two relays of one name with different sub-names form two
    // groups.
    bool SubMode =
        (SRef && SRef->SameSubName()) || EitherType(S, st_Relay) || S.SymbolType1() == st_Signal;
    String Name = GroupName(S, SubMode);
    // An invisible symbol loses its references, but its group is still updated without it. A blank
    // name ends the work, since there is nothing to search for.
    if (IsBlank(Name) || S.Invisible()) {
        Blank(S);
        if (IsBlank(Name))
            return true;
    }

    // The group: per page its members in reading order.
    TRefPageHits Hits;
    Search(Name, SubMode, Hits);
    TRefGroupList G;
    // The first hit other than S, taken before the filters, so it may be a symbol the group leaves
    // out. It serves as First when no member qualifies.
    TRefGroupEntry Fallback;
    const bool SSignal = IsSignalRef(S);
    for (auto& [HitPage, Found] : Hits) {
        std::vector<TGdrSymbol*> Kept;
        for (TGdrSymbol* F : Found) {
            if (!Fallback.Symbol && F != &S)
                Fallback = {HitPage, F};
            if (F->Invisible() || !HasAnyRef(*F) || IsWireOrTestPoint(*F))
                continue;
            if (!Include && (F == &S || ListMembers.contains(F)))
                continue;
            if (IsSignalRef(*F) != SSignal)
                continue;
            Kept.push_back(F);
        }
        if (Kept.empty())
            continue;
        // The page's main direction decides the order, and with it who comes before and after whom
        // in the references. Members that compare equal keep the order of the search.
        const TMainRefDirection Dir = HitPage->MainRefDirection();
        const auto Order = Dir == mr_Vertical ? &TObjectList::SortLeftHi : &TObjectList::SortX;
        std::stable_sort(Kept.begin(), Kept.end(),
                         [Order](TGdrSymbol* A, TGdrSymbol* B) { return Order(A, B) < 0; });
        // The opening entry lets RewriteReference see where a page begins. Page A with a and b and
        // page B with c give five entries: A, a, b, B, c.
        G.push_back({HitPage, nullptr});
        for (TGdrSymbol* K : Kept)
            G.push_back({HitPage, K});
    }

    // A contact of a relay joins the sub-name group of the first coil of its name; a contact
    // with a sub-name of its own joins the coil of that sub-name when there is one.
    if (!G.empty() && !SubMode && IsContact(S)) {
        const String Own = FullNameSubName(S);
        const bool OwnSubName = S.SymbolTexts() && !S.SymbolTexts()->StringSubName().isEmpty();
        const auto SameName = [](const TGdrSymbol& A, const String& AName) {
            return FullNameSubName(A).compare(AName, Qt::CaseInsensitive) == 0;
        };
        // The first coil is kept while the loop looks on for one with the contact's own sub-name.
        // With coils of sub-names 1 and 2, a contact with 2 takes the second coil and one without
        // a sub-name the first.
        const TGdrSymbol* Relay = nullptr;
        for (const TRefGroupEntry& E : G) {
            if (!E.Symbol || !EitherType(*E.Symbol, st_Relay))
                continue;
            if (OwnSubName && SameName(*E.Symbol, Own)) {
                Relay = E.Symbol;
                break;
            }
            if (!Relay)
                Relay = E.Symbol;
        }
        if (Relay) {
            const String RelayName = FullNameSubName(*Relay);
            SubMode = true;
            // The members left out are not handled here: their own group is still to come.
            const auto Other = [&](const TRefGroupEntry& E) {
                // Entries without a symbol are not dropped here, so the page openings stay in the
                // list.
                return E.Symbol && !SameName(*E.Symbol, RelayName);
            };
            // The marks have to go before the entries are erased, or these symbols could no longer
            // be reached from here.
            for (const TRefGroupEntry& E : G)
                if (Other(E))
                    E.Symbol->SetProcessed(false);
            G.erase(std::remove_if(G.begin(), G.end(), Other), G.end());
        }
    }
    if (!G.empty() && D.OnUpdateContactRef)
        D.OnUpdateContactRef(G);

    bool Result = true;
    TMaster Master;
    std::vector<std::size_t> ExtraMasters;
    TRefGroupEntry First;
    for (std::size_t I = 0; I < G.size(); ++I) {
        const TRefGroupEntry& E = G[I];
        if (!E.Symbol || !E.Page->NormalOrPowerOrPlanSchematic())
            continue;
        if (!First.Symbol)
            First = E;
        if (HasRef(*E.Symbol) && IsMasterType(E.Symbol->Reference()->RefType())) {
            // The first master in page order wins; further ones are noted to be rewritten too and
            // turn the result to false.
            if (!Master.Symbol) {
                Master = {E.Symbol, E.Page};
            } else {
                ExtraMasters.push_back(I);
                Result = false;
            }
        }
    }
    if (!First.Symbol)
        First = Fallback;

    // For a single symbol whose master is another one, only the masters and possibly the symbol
    // itself are rewritten. When S is the master or there is none, other members may refer to S,
    // so the whole group is done.
    const bool All = ListCall || !Master.Symbol || Master.Symbol == &S;
    for (std::size_t I = 0; I < G.size(); ++I) {
        const TRefGroupEntry& E = G[I];
        if (!E.Symbol)
            continue;
        const bool Take =
            All || E.Symbol == Master.Symbol ||
            std::find(ExtraMasters.begin(), ExtraMasters.end(), I) != ExtraMasters.end() ||
            (Include && CurPage && E.Symbol == &S);
        if (Take)
            Rewrite(G, I, Master, First);
    }
    return Result;
}

void TRefUpdater::Rewrite(const TRefGroupList& G, std::size_t AIndex, const TMaster& AMaster,
                          const TRefGroupEntry& AFirst)
{
    const TRefGroupEntry& M = G[AIndex];
    if (!M.Page->NormalOrPowerOrPlanSchematic())
        return;
    if (HasRef(*M.Symbol))
        RewriteReference(G, AIndex, AMaster, AFirst);
    if (M.Symbol->ConnsWithRef()) {
        if (M.Symbol->SymbolType1() == st_BusBar)
            RewriteBusBar(G, AIndex);
        else
            RewritePins(G, AIndex);
    }
}

// Writes the reference of one member according to its type. The reference list is emptied first
// and filled again along with the text, so both are built from the same entries.
void TRefUpdater::RewriteReference(const TRefGroupList& G, std::size_t AIndex,
                                   const TMaster& AMaster, const TRefGroupEntry& AFirst)
{
    const TRefGroupEntry& M = G[AIndex];
    TReference& R = *M.Symbol->Reference();
    TDocPage* MPage = M.Page;
    const bool MNormal = MPage->NormalOrPowerSchematic();
    Erase(R, MPage);
    R.FreeRefList();
    auto NormalWithRef = [](const TRefGroupEntry& E) {
        return E.Symbol && HasRef(*E.Symbol) && E.Page->NormalOrPowerSchematic();
    };

    switch (R.RefType()) {
    case rt_SingleRef: {
        String Text;
        // With a master in the group the text names that master alone.
        if (AMaster.Symbol) {
            if (AMaster.Page) {
                Text = RefString({AMaster.Page, AMaster.Symbol}, tt_SingleRef, MPage, false);
                R.AddRefList(AMaster.Page, AMaster.Symbol);
            }
        } else if (MNormal) {
            // Without a master the text names the nearest member before and the nearest after: of
            // three members the middle one gets the first and the third, the outer ones just the
            // middle one.
            TRefTextBuilder B(u',', 0);
            // Counts an unsigned index down: the test compares before it decrements, so the body
            // runs from AIndex - 1 to 0, and not at all for AIndex 0.
            for (std::size_t I = AIndex; I-- > 0;)
                if (NormalWithRef(G[I])) {
                    B.Add(RefString(G[I], tt_SingleRef, MPage, false));
                    R.AddRefList(G[I].Page, G[I].Symbol);
                    break;
                }
            for (std::size_t I = AIndex + 1; I < G.size(); ++I)
                if (NormalWithRef(G[I])) {
                    B.Add(RefString(G[I], tt_SingleRef, MPage, false));
                    R.AddRefList(G[I].Page, G[I].Symbol);
                    break;
                }
            Text = B.Text();
        } else if (AFirst.Symbol) {
            Text = RefString(AFirst, tt_SingleRef, MPage, false);
            R.AddRefList(AFirst.Page, AFirst.Symbol);
        }
        // An empty text is written too, so an outdated reference disappears.
        SetText(R, MPage, [&] { R.SetRefText(Text); });
        break;
    }
    case rt_MasterRef: {
        // A master lists the other members that have a reference of their own on normal or power
        // pages.
        TRefTextBuilder B(u'^', R.ColumnLines());
        for (std::size_t I = 0; I < G.size(); ++I)
            if (I != AIndex && NormalWithRef(G[I])) {
                B.Add(RefString(G[I], tt_SingleRef, MPage, false));
                R.AddRefList(G[I].Page, G[I].Symbol);
            }
        SetText(R, MPage, [&] {
            R.SetRefText(B.Text());
            if (TRefText* T = R.RefTextObject())
                T->SetInColumns(B.Ran());
        });
        break;
    }
    case rt_SignalRef: {
        if (!MNormal)
            break;
        String Text;
        if (R.ShowAllRef()) {
            // Duplicate texts are dropped, and the reference list gets only symbols whose text
            // went in.
            TRefTextBuilder B(R.InColumn() ? u'^' : u',', R.InColumn() ? R.ColumnLines() : 0, true);
            for (std::size_t I = 0; I < G.size(); ++I)
                if (I != AIndex && G[I].Symbol && B.Add(RefString(G[I], tt_SignalRef, MPage, true)))
                    R.AddRefList(G[I].Page, G[I].Symbol);
            Text = B.Text();
            SetText(R, MPage, [&] {
                R.SetRefText(Text);
                if (TRefText* T = R.RefTextObject())
                    T->SetInColumns(B.Ran());
            });
            break;
        }
        TRefTextBuilder B(u',', 0);
        // Only the first member of a page refers back to an earlier page and only the last one
        // ahead to a later page; members between them get an empty text.
        const bool FirstOfPage = AIndex > 0 && !G[AIndex - 1].Symbol;
        const bool LastOfPage = AIndex + 1 >= G.size() || !G[AIndex + 1].Symbol;
        if (FirstOfPage && AIndex >= 2 && G[AIndex - 2].Symbol) {
            // The entry before this page's opening is the last member of the earlier page.
            B.Add(RefString(G[AIndex - 2], tt_SignalRef, MPage, false));
            R.AddRefList(G[AIndex - 2].Page, G[AIndex - 2].Symbol);
        }
        // The next page's opening stands at AIndex + 1 and its first member at AIndex + 2. In A,
        // a, b, B, c the member b at 2 finds c at 4, and c finds b two places back.
        if (LastOfPage && AIndex + 2 < G.size() && G[AIndex + 2].Symbol) {
            B.Add(RefString(G[AIndex + 2], tt_SignalRef, MPage, false));
            R.AddRefList(G[AIndex + 2].Page, G[AIndex + 2].Symbol);
        }
        Text = B.Text();
        SetText(R, MPage, [&] { R.SetRefText(Text); });
        break;
    }
    case rt_Multiref:
    case rt_FixedMultiRef: {
        TRefTextList* L = R.RefTextListObject();
        if (!MNormal || !L)
            break;
        const Integer Lines = R.ColumnLines();
        // Only rt_Multiref uses columns; for the fixed type the line count is 0 and no column mark
        // is set.
        TRefTextBuilder In(u'^', R.RefType() == rt_Multiref ? Lines : 0);
        TRefTextBuilder Out(u'^', R.RefType() == rt_Multiref ? Lines : 0);
        TRefTextBuilder Change(u'^', 0);
        TRefTextBuilder Marks(u'^', 0);
        for (std::size_t I = 0; I < G.size(); ++I) {
            const TRefGroupEntry& E = G[I];
            if (!E.Symbol || !E.Page->NormalOrPowerSchematic())
                continue;
            // This type refers to the connections of PLC symbols and not to whole symbols, so one
            // symbol may add several entries.
            if (R.RefType() == rt_Multiref) {
                const TReference* ER = E.Symbol->Reference();
                if (!EitherType(*E.Symbol, st_Plc) || !ER || IsFixedRefType(ER->RefType()) ||
                    !E.Symbol->HasConnections())
                    continue;
                TConnections* Conns = E.Symbol->Connections();
                for (int C = 0; C < Conns->Count(); ++C) {
                    TConnection* Conn = Conns->GetItem(C);
                    if (!Conn || Conn->Invisible())
                        continue;
                    const Byte St = Conn->IOStatusIndex();
                    const String Pos =
                        PosString(E.Page, Conn->Position(), tt_MultiRef, MPage, false);
                    // Filter 8 is tried first and 16 only when it fails, so a connection lands in
                    // one text at most, and one that passes neither is left out.
                    if (IOStatusInFilter(8, St)) {
                        In.Add(Pos);
                        R.AddRefList(E.Page, E.Symbol, st_Open);
                    } else if (IOStatusInFilter(16, St)) {
                        Out.Add(Pos);
                        R.AddRefList(E.Page, E.Symbol, st_Close);
                    }
                }
                continue;
            }
            const TReference* ER = E.Symbol->Reference();
            // Only these types are taken, which also keeps out the symbol being written, as its
            // own type is rt_FixedMultiRef here.
            if (!ER || (ER->RefType() != rt_SingleRef && ER->RefType() != rt_SignalRef &&
                        ER->RefType() != rt_Unchanged))
                continue;
            const TSymbolType T = E.Symbol->GetReferenceSymbolType();
            const String Pos = RefString(E, tt_MultiRef, MPage, false);
            if (T == st_Open)
                In.Add(Pos);
            else if (T == st_Close)
                Out.Add(Pos);
            else if (T == st_Switch) {
                Change.Add(Pos);
                Marks.Add(QStringLiteral("="));
            } else
                continue;
            R.AddRefList(E.Page, E.Symbol, T);
        }
        String T1 = In.Text(), T2, T3 = Out.Text();
        // Switching contacts open both the first and the third text. With "p^q" in Change, "r" in
        // In and nothing in Out, T1 is "p^q^r", T2 is "=^=" and T3 is "p^q", so each mark stands
        // level with its contact.
        if (!IsBlank(Change.Text())) {
            T1 = Change.Text() + (T1.isEmpty() ? String() : QStringLiteral("^") + T1);
            T3 = Change.Text() + (T3.isEmpty() ? String() : QStringLiteral("^") + T3);
            T2 = Marks.Text();
        }
        SetText(R, MPage, [&] {
            L->SetARefText(1, T1);
            L->SetARefText(2, T2);
            L->SetARefText(3, T3);
            if (TRefText* A = L->GetAIORefText(1))
                A->SetInColumns(In.Ran());
            if (TRefText* C = L->GetAIORefText(3))
                C->SetInColumns(Out.Ran());
        });
        break;
    }
    case rt_FixedContactRef: {
        if (!MNormal || !R.RefContactListObject())
            break;
        // Each contact goes into the list together with its type and its position text, so there
        // is no joined text to write through SetText.
        for (const TRefGroupEntry& E : G) {
            if (!E.Symbol || !E.Page->NormalOrPowerSchematic())
                continue;
            const TReference* ER = E.Symbol->Reference();
            const TSymbolType T = E.Symbol->SymbolType1();
            if (!ER ||
                (ER->RefType() != rt_SingleRef && ER->RefType() != rt_SignalRef &&
                 ER->RefType() != rt_Unchanged) ||
                (T != st_Open && T != st_Close && T != st_Switch))
                continue;
            R.AddRefList(E.Page, E.Symbol, T, RefString(E, tt_MultiRef, MPage, false));
        }
        // SetText, which draws for the other types, is not used here, so the reference is drawn
        // directly and the page time is not touched.
        if (DCt && CurPage && MPage == CurPage)
            R.Draw(DCt);
        break;
    }
    default:
        break;
    }
}

// Links pins by name: each visible pin with a reference lists the pins of the same name on other
// members that share the symbol's sub-name.
void TRefUpdater::RewritePins(const TRefGroupList& G, std::size_t AIndex)
{
    const TRefGroupEntry& M = G[AIndex];
    TDocPage* MPage = M.Page;
    const String SubName =
        M.Symbol->SymbolTexts() ? M.Symbol->SymbolTexts()->StringSubName() : String();
    TConnections* Conns = M.Symbol->Connections();
    for (int I = 0; Conns && I < Conns->Count(); ++I) {
        TConnection* C = Conns->GetItem(I);
        if (!C || !C->Reference() || C->Invisible())
            continue;
        TReference& R = *C->Reference();
        if (DCt && CurPage && MPage == CurPage)
            C->UnDraw(DCt);
        R.FreeRefList();
        const bool SignalFormat = R.RefType() == rt_SignalRef;
        TRefTextBuilder B(u',', 0);
        for (std::size_t J = 0; J < G.size(); ++J) {
            const TRefGroupEntry& T = G[J];
            if (J == AIndex || !T.Symbol || !T.Page->NormalOrPowerSchematic() ||
                !T.Symbol->ConnsWithRef())
                continue;
            const String TSub =
                T.Symbol->SymbolTexts() ? T.Symbol->SymbolTexts()->StringSubName() : String();
            // Sub-names must match exactly, including case; two empty ones match as well.
            if (TSub != SubName)
                continue;
            if (EitherType(*M.Symbol, st_PlcRef) && EitherType(*T.Symbol, st_PlcRef))
                continue;
            const bool BothPlc = IsPlcKind(*M.Symbol) && IsPlcKind(*T.Symbol);
            TConnections* TConns = T.Symbol->Connections();
            for (int K = 0; TConns && K < TConns->Count(); ++K) {
                TConnection* Dn = TConns->GetItem(K);
                if (!Dn || Dn == C || !Dn->Reference() || Dn->Invisible() ||
                    !SamePinText(tt_PinName, C, Dn))
                    continue;
                TMainTextType Format = SignalFormat ? tt_SignalRef : tt_SingleRef;
                // Between PLC symbols an equal pin name is not enough: the pin function must
                // match, the states must be compatible and the status types equal apart from case.
                // The format is then tt_SingleRef even for a signal reference.
                if (BothPlc) {
                    if (!SamePinText(tt_PinFunction, C, Dn) ||
                        !IOStatusCompatible(C->IOStatusIndex(), Dn->IOStatusIndex()) ||
                        C->IOStatusType().compare(Dn->IOStatusType(), Qt::CaseInsensitive) != 0)
                        continue;
                    Format = tt_SingleRef;
                }
                B.Add(PosString(T.Page, Dn->Position(), Format, MPage, false));
                R.AddRefList(T.Page, T.Symbol, st_Normal);
            }
        }
        // Written also when nothing matched, which clears an old text.
        SetText(R, MPage, [&] { R.SetRefText(B.Text()); });
    }
}

// Links bars like a chain: the last connection of a bar refers to the first connection of a later
// bar, and its first connection to the last one of an earlier bar, provided the pin names match.
void TRefUpdater::RewriteBusBar(const TRefGroupList& G, std::size_t AIndex)
{
    const TRefGroupEntry& M = G[AIndex];
    TDocPage* MPage = M.Page;
    TConnections* Conns = M.Symbol->Connections();
    if (!Conns || Conns->Count() == 0)
        return;
    TConnection* FirstC = Conns->GetItem(0);
    TConnection* LastC = Conns->GetItem(Conns->Count() - 1);
    // Gives the asked end of a bar, or nil for an entry without a symbol, for a symbol of another
    // type and for an end that is invisible or has no reference.
    auto BarEnd = [](const TRefGroupEntry& E, bool AFirst) -> TConnection* {
        if (!E.Symbol || E.Symbol->SymbolType1() != st_BusBar || !E.Symbol->HasConnections())
            return nullptr;
        TConnections* L = E.Symbol->Connections();
        TConnection* C = L->GetItem(AFirst ? 0 : L->Count() - 1);
        return C && C->Reference() && !C->Invisible() ? C : nullptr;
    };
    // The last connection looks forward.
    if (LastC && LastC->Reference()) {
        TReference& R = *LastC->Reference();
        R.FreeRefList();
        // With ShowAllRef the search covers the whole group, earlier bars included, and drops
        // duplicate texts; otherwise it stops at the first match after this bar.
        const bool All = R.ShowAllRef();
        TRefTextBuilder B(All && R.InColumn() ? u'^' : u',',
                          All && R.InColumn() ? R.ColumnLines() : 0, All);
        for (std::size_t J = All ? 0 : AIndex + 1; J < G.size(); ++J) {
            if (J == AIndex)
                continue;
            TConnection* D1 = BarEnd(G[J], true);
            if (!D1 || !SamePinText(tt_PinName, LastC, D1))
                continue;
            if (B.Add(PosString(G[J].Page, D1->Position(), tt_SignalRef, MPage, All)))
                R.AddRefList(G[J].Page, G[J].Symbol, st_Normal);
            if (!All)
                break;
        }
        SetText(R, MPage, [&] {
            R.SetRefText(B.Text());
            if (TRefText* T = R.RefTextObject(); T && All)
                T->SetInColumns(B.Ran());
        });
    }
    // The first connection looks backward.
    if (FirstC && FirstC != LastC && FirstC->Reference() && !FirstC->Reference()->ShowAllRef() &&
        AIndex > 1) {
        TReference& R = *FirstC->Reference();
        R.FreeRefList();
        TRefTextBuilder B(u',', 0);
        // Goes backward from the entry before this one, so the nearest earlier bar with the same
        // pin name wins.
        for (std::size_t J = AIndex; J-- > 0;) {
            TConnection* D1 = BarEnd(G[J], false);
            if (!D1 || !SamePinText(tt_PinName, FirstC, D1))
                continue;
            B.Add(PosString(G[J].Page, D1->Position(), tt_SignalRef, MPage, false));
            R.AddRefList(G[J].Page, G[J].Symbol, st_Normal);
            break;
        }
        SetText(R, MPage, [&] { R.SetRefText(B.Text()); });
    }
}

void TRefUpdater::UpdateList(std::vector<TGdrSymbol*> ASymbols)
{
    // Sorted as NameSubNameSort sorts them, each name read once instead of at every comparison.
    std::vector<std::pair<TSymbolSortText, TGdrSymbol*>> Keyed;
    Keyed.reserve(ASymbols.size());
    for (TGdrSymbol* S : ASymbols)
        Keyed.emplace_back(SymbolSortText(tt_SymbolName, S, true), S);
    std::stable_sort(Keyed.begin(), Keyed.end(), [](const auto& A, const auto& B) {
        return CompareSymbolSortTexts(A.first, B.first) < 0;
    });
    for (std::size_t I = 0; I < Keyed.size(); ++I)
        ASymbols[I] = Keyed[I].second;
    // Sorting has brought equal names together, so one remembered name is enough to keep a group
    // from being updated again for its next symbol.
    String LastName;
    for (TGdrSymbol* S : ASymbols) {
        const String Name = S->SymbolTexts() ? S->SymbolTexts()->StringFullNameSubName() : String();
        if (!LastName.isEmpty() && S->CompareSymbolText(tt_SymbolName, false, true, LastName))
            continue;
        UpdateGroup(*S);
        // An invisible symbol is not remembered, because a visible one of the same name after it
        // still has to be handled.
        if (!S->Invisible())
            LastName = Name;
    }
}

// The project's search: the candidates its name index gives, compared as the text search
// compares them.
// ASkipUnreferenced passes over what a whole-project update would have marked beforehand.
void IndexFind(const TDrawing& D, const String& AName, bool ASubName, bool ASkipUnreferenced,
               TRefPageHits& AHits)
{
    const String Key = AName.toCaseFolded();
    for (const TDocNameHit& H : D.NameIndex().Candidates(AName)) {
        TDocPage* Page = H.Page;
        TGdrSymbol* S = H.Symbol;
        if (S->Processed() || !Page->NormalOrPowerOrPlanSchematic())
            continue;
        if (ASkipUnreferenced && (S->Invisible() || !HasAnyRef(*S) || IsWireOrTestPoint(*S)))
            continue;
        const String N = GroupName(*S, ASubName);
        if (IsBlank(N) || N.toCaseFolded() != Key)
            continue;
        S->SetProcessed(true);
        S->SetPage(Page);
        // Hits of one page share an entry as long as they come one after another.
        if (AHits.empty() || AHits.back().first != Page)
            AHits.push_back({Page, {}});
        AHits.back().second.push_back(S);
    }
}

// Clears the processed flags when the call ends, also on failure: those of every symbol, or
// with Only the ones the searches set (every other pass clears what it sets, so nothing else
// holds a flag).
struct TProcessedReset {
    TDrawing& D;
    // Nil clears the symbols of all pages. The list is read only at the end, so symbols added to
    // it after construction are covered.
    const std::vector<TGdrSymbol*>* Only = nullptr;
    ~TProcessedReset()
    {
        if (Only) {
            for (TGdrSymbol* S : *Only)
                S->SetProcessed(false);
            return;
        }
        for (int P = 0; P < D.Pages()->Count(); ++P)
            if (TDocPage* Page = D.Pages()->Page(P); Page && Page->Symbols())
                for (int I = 0; I < Page->Symbols()->Count(); ++I)
                    if (TGdrSymbol* S = SymbolAt(*Page->Symbols(), I))
                        S->SetProcessed(false);
    }
};

void CollectWithRef(TDocPage& APage, std::vector<TGdrSymbol*>& AOut)
{
    if (const TSymbols* L = APage.Symbols()) {
        const std::vector<TGdrSymbol*>& With = L->SymbolsWithReferences();
        AOut.insert(AOut.end(), With.begin(), With.end());
    }
}

} // namespace

// Returns a search that walks the pages in order instead of using the name index. It keeps a
// reference to the drawing, which must live as long as the search is used.
TRefGroupSearch PageByPageRefSearch(const TDrawing& ADrawing)
{
    return [&ADrawing](const String& AName, bool ASubName, TRefPageHits& AHits) {
        for (int P = 0; P < ADrawing.Pages()->Count(); ++P) {
            TDocPage* Page = ADrawing.Pages()->Page(P);
            if (!Page || !Page->NormalOrPowerOrPlanSchematic() || !Page->HasSymbols())
                continue;
            TSymbols* Found = nullptr;
            Page->Symbols()->TextFindSymbolsNotProcessed(Page, tt_SymbolName, ASubName, AName,
                                                         Found);
            const TBorrowedList<TSymbols> Own(Found);
            if (!Found || Found->Count() == 0)
                continue;
            AHits.push_back({Page, {}});
            for (int I = 0; I < Found->Count(); ++I)
                AHits.back().second.push_back(Found->Symbol(I));
        }
    };
}

// Accepts a symbol, a symbol list, a page with its slave chain or the whole drawing; nil and other
// objects do nothing and give true. Only the call for one symbol can return false, when its group
// has more than one master. ASearch, when given, replaces the name index.
bool UpdateReferenceWith(TDrawing& ADrawing, TDrawControl* ADCt, bool Include, TObject* AObject,
                         Integer FirstIndex, TDocPage* CurPage, const TRefGroupSearch* ASearch)
{
    if (!AObject)
        return true;
    const TProjectBusyCursor Busy;
    auto* One = dynamic_cast<TGdrSymbol*>(AObject);
    // The whole project through the name index: symbols without references are passed over by
    // the search instead of being marked on every page first.
    const bool Filtered = AObject == &ADrawing && !ASearch;
    // The symbols the searches marked: a call about one symbol clears only those.
    std::vector<TGdrSymbol*> Marked;
    // For lists, pages and a drawing with a given search the marks are not tracked, and Reset goes
    // through the symbols of all pages instead.
    const bool TrackMarked = One || Filtered;
    // Stands after Marked, so it is destroyed first and can still read the list.
    const TProcessedReset Reset{ADrawing, TrackMarked ? &Marked : nullptr};
    const TRefGroupSearch Search = [&](const String& AName, bool ASubName, TRefPageHits& AHits) {
        const std::size_t From = AHits.size();
        if (ASearch)
            (*ASearch)(AName, ASubName, AHits);
        else
            IndexFind(ADrawing, AName, ASubName, Filtered, AHits);
        if (TrackMarked)
            for (std::size_t I = From; I < AHits.size(); ++I)
                Marked.insert(Marked.end(), AHits[I].second.begin(), AHits[I].second.end());
    };
    TRefUpdater U(ADrawing, ADCt, Include, CurPage, Search);
    // The update writes reference texts only: the index is compared with the pages once.
    const TDocNameIndex::TPass Pass(ADrawing.NameIndex());

    // A single symbol leaves ListCall off, so UpdateGroup may rewrite less than the whole group.
    if (One)
        return U.UpdateGroup(*One);

    std::vector<TGdrSymbol*> Symbols;
    if (auto* List = dynamic_cast<TSymbols*>(AObject)) {
        for (int I = 0; I < List->Count(); ++I)
            if (TGdrSymbol* S = List->Symbol(I))
                Symbols.push_back(S);
    } else if (auto* Start = dynamic_cast<TDocPage*>(AObject)) {
        // The page and its slave chain; a page met twice or gone from the project ends it.
        QSet<const TDocPage*> Seen;
        for (TDocPage* P = Start; P && !Seen.contains(P) && ADrawing.Pages()->IndexOf(P) >= 0;) {
            Seen.insert(P);
            CollectWithRef(*P, Symbols);
            P = P->PageReference() ? P->PageReference()->NextSlave() : nullptr;
        }
    } else if (AObject == &ADrawing) {
        // With a given search, symbols that cannot be group members are marked here, so a search
        // that honours the mark passes over them; otherwise IndexFind does this filtering itself.
        for (int P = 0; !Filtered && P < ADrawing.Pages()->Count(); ++P) {
            TDocPage* Page = ADrawing.Pages()->Page(P);
            for (int I = 0; Page && Page->Symbols() && I < Page->Symbols()->Count(); ++I)
                if (TGdrSymbol* S = Page->Symbols()->Symbol(I);
                    S && (S->Invisible() || !HasAnyRef(*S) || IsWireOrTestPoint(*S)))
                    S->SetProcessed(true);
        }
        // FirstIndex limits only the symbols to start from; their groups still take members from
        // earlier pages. A negative value counts as 0.
        for (int P = std::max<Integer>(FirstIndex, 0); P < ADrawing.Pages()->Count(); ++P)
            if (TDocPage* Page = ADrawing.Pages()->Page(P))
                CollectWithRef(*Page, Symbols);
    } else {
        return true;
    }
    U.ListCall = true;
    // Must run before the move below, which takes the contents of Symbols.
    for (TGdrSymbol* S : Symbols)
        U.ListMembers.insert(S);
    U.UpdateList(std::move(Symbols));
    return true;
}

bool TDrawing::UpdateReference(TDrawControl* ADCt, bool Include, TObject* AObject,
                               Integer FirstIndex, TDocPage* CurPage)
{
    return UpdateReferenceWith(*this, ADCt, Include, AObject, FirstIndex, CurPage, nullptr);
}
