// The page's rulers seen from outside: the label of a position, cross-reference and position
// texts, positional names of symbols, the chain of first labels and the page's designations.

#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/PageReference.h"
#include "foundation/Counters.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/TextUtils.h"
#include "model/Lines.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <cmath>
#include <unordered_set>

namespace {

bool IsOpenBracket(QChar C)
{
    return C == u'(' || C == u'[' || C == u'{';
}

// The reference prefix of a text type; a null character for types without one.
QChar RefPrefix(TMainTextType ATextType)
{
    // Without a definitions object the null character comes back, which GetRefString treats as "no
    // prefix".
    TDefsObject* D = Defs();
    if (!D)
        return {};
    switch (ATextType) {
    case tt_SignalRef:
        return D->SignalRefPreText();
    case tt_SingleRef:
        return D->SymbolRefPreText();
    case tt_MultiRef:
        return D->CrossRefPreText();
    default:
        return {};
    }
}

// The character right behind the first "%s" of AFormat; null when there is none.
QChar CharAfterFirstPlaceholder(const String& AFormat)
{
    const qsizetype At = AFormat.indexOf(QLatin1String("%s"));
    // The placeholder fills At and At + 1, so the wanted character is at At + 2. "%s/%s" gives
    // '/', while a format ending in its first "%s" gives null.
    if (At < 0 || At + 2 >= AFormat.size())
        return {};
    return AFormat[At + 2];
}

// Whether the designation order D names an aspect whose designation in R has a text: "1" first
// names the function, "2" first or second the location, "3" in the first three the product.
bool OrderNamesAspect(const String& D, const TAspectArray<String>& R)
{
    // Positions past the end read as a null character, so short orders need no length test. With
    // "123" and only a product text, the third position matches and the result is true.
    const auto At = [&](qsizetype I) { return I < D.size() ? D[I] : QChar(); };
    if (At(0) == u'1' && !R[asFunction].isEmpty())
        return true;
    if ((At(0) == u'2' || At(1) == u'2') && !R[asLocation].isEmpty())
        return true;
    return (At(0) == u'3' || At(1) == u'3' || At(2) == u'3') && !R[asProduct].isEmpty();
}

constexpr TAspectKind AllAspects[] = {asFunction, asLocation, asProduct};

} // namespace

String TDocPage::RulerLabel(const TBasePageRef& ARuler, const T3DLongPoint& APos,
                            bool AScaled) const
{
    Integer Start = ARuler.Horizontal() ? ARuler.Position().X : ARuler.Position().Y;
    Integer Spacing = ARuler.Spacing();
    // Start and spacing are divided by the scale while APos is used as it comes: with FScale 2, a
    // start of 100 and a spacing of 50 become 50 and 25. The test for a positive scale also keeps
    // a zero from being a divisor.
    if (AScaled && FScale > 0 && FScale != 1) {
        Start = Integer(std::lround(Start / FScale));
        Spacing = Integer(std::lround(Spacing / FScale));
    }
    String Label;
    // The kind of counter is not stored but guessed from the ruler's first label.
    CounterTextForPosition(Start, ARuler.Horizontal() ? APos.X : APos.Y, Spacing, Label,
                           GuessCounterType(ARuler.FirstRef()), ARuler.UpCount(), ARuler.Number(),
                           ARuler.FirstRef());
    return Label;
}

// Result is built in three layers, and their order matters: first page number and ruler labels,
// then the prefix in front, then the designations before both. The bracket tests look at the first
// character left by the layer before.
void TDocPage::GetRefString(const String& FormatStr, TMainTextType ATextType, String& Result,
                            const T3DLongPoint& APos, const TDocPage* APage, bool ToOtherPage) const
{
    // Page part.
    if (HasReference()) {
        const TPageReference& R = *FPageReference;
        // Any direction other than mr_Horizontal, mr_None included, makes the Y ruler the main
        // one. The same choice is made in the other label methods.
        const bool MainX = R.MainRef() == mr_Horizontal;
        const TBasePageRef& Main = MainX ? *R.XRef() : *R.YRef();
        const TBasePageRef& Side = MainX ? *R.YRef() : *R.XRef();
        const String M = RulerLabel(Main, APos, true);
        // An inactive side ruler leaves its field empty instead of contributing a label.
        const String S = Side.Active() ? RulerLabel(Side, APos, true) : String();
        Result =
            FormatOrderedFields(StripRefMarks(ToOtherPage, FormatStr), FPageNumber, M, S, String());
    } else {
        Result = FPageNumber;
    }

    // Prefix.
    if (!IsBlank(Result) && ATextType != tt_XPageRef && !IsOpenBracket(Result[0])) {
        const QChar P = RefPrefix(ATextType);
        if (!P.isNull()) {
            const QChar After = CharAfterFirstPlaceholder(FormatStr);
            // Within the same page the separator behind the first "%s" is repeated after the
            // prefix: format "%s.%s", prefix '/' and result "5" give "/.5". A blank, another
            // placeholder or one of the marks '$', '+' and '=' is not a separator, so then the
            // prefix stands alone.
            const bool Joined = !ToOtherPage && !After.isNull() && After != u' ' && After != u'$' &&
                                After != u'%' && After != u'+' && After != u'=';
            Result = Joined ? String(P) + After + Result : String(P) + Result;
        }
    }

    // Designations.
    if (!APage || !HasReferenceIDs())
        return;
    const String D = TextBeforeFunctionLocationMark(FormatStr);
    if (IsBlank(D))
        return;
    TAspectArray<String> R{};
    const TObjectRefID* Other = APage->HasReferenceIDs() ? APage->ReferenceID() : nullptr;
    for (const TAspectKind A : AllAspects) {
        TReferenceID* Own = FReferenceID->Items(A);
        // Only aspects that differ from those of APage are written, compared by pointer and not by
        // text. If APage has no designations, all of this page's are kept.
        if (Own && (!Other || Other->Items(A) != Own))
            R[A] = FReferenceID->GetStringID(A);
    }
    if (!OrderNamesAspect(D, R))
        return;
    const String Designation =
        FormatOrderedFields(D, R[asFunction], R[asLocation], R[asProduct], String());
    // The designation goes inside an opening bracket: "(5" with "=A" becomes "(=A5", not "=A(5".
    if (!Result.isEmpty() && IsOpenBracket(Result[0]))
        Result = Result[0] + Designation + Result.mid(1);
    else
        Result = Designation + Result;
}

// Main label first, then the side label, with nothing between: "3" and "B" give "3B". The side
// ruler is read here even if it is not active.
String TDocPage::GetFieldPosString(const T3DLongPoint& APos) const
{
    if (!HasReference())
        return String();
    const TPageReference& R = *FPageReference;
    const bool MainX = R.MainRef() == mr_Horizontal;
    return RulerLabel(MainX ? *R.XRef() : *R.YRef(), APos, true) +
           RulerLabel(MainX ? *R.YRef() : *R.XRef(), APos, true);
}

// NewName is written only when the result is true; other pages than normal schematics with rulers
// leave it alone.
bool TDocPage::GetCurrentPathName(const String& FormatStr, const String& AName, String& NewName,
                                  const T3DLongPoint& APos) const
{
    if (!NormalSchematic() || !HasReference())
        return false;
    const TPageReference& R = *FPageReference;
    const String L = RulerLabel(R.MainRef() == mr_Horizontal ? *R.XRef() : *R.YRef(), APos, false);
    const QChar Pre = Defs() ? Defs()->CompPreText() : QChar(u'-');
    String N;
    // Removes digits and prefix characters wherever they stand: with '-' as prefix, "-K12" leaves
    // "K".
    for (const QChar C : AName)
        if (!C.isDigit() && C != Pre)
            N += C;
    const String Format = StripRefMarks(true, FormatStr);
    if (!IsBlank(AName) && AName[0] == Pre)
        NewName = Pre + FormatOrderedFields(Format, FPageNumber, L, String(), N);
    else
        NewName = FormatOrderedFields(Format, FPageNumber, L, String(), AName);
    return true;
}

bool TDocPage::GetBaseSymbolName(const String& FormatStr, const String& Name, String& BName,
                                 const T3DLongPoint& APos) const
{
    // The format "4" is the one case that works without rulers; the ruler label is then empty.
    if (!NormalSchematic() || (!HasReference() && FormatStr != QLatin1String("4")))
        return false;
    String L;
    if (HasReference()) {
        const TPageReference& R = *FPageReference;
        L = RulerLabel(R.MainRef() == mr_Horizontal ? *R.XRef() : *R.YRef(), APos, false);
    }
    const QChar Pre = Defs() ? Defs()->CompPreText() : QChar(u'-');
    // The prefix is taken off before the name is built and put back afterwards, so it does not
    // take part in the format. It is put back even if building fails, so callers must go by the
    // return value and not by a filled BName.
    if (!IsBlank(Name) && Name[0] == Pre) {
        const bool Ok = BuildBaseSymbolName(FormatStr, FPageNumber, L, Name.mid(1), BName);
        BName = Pre + BName;
        return Ok;
    }
    return BuildBaseSymbolName(FormatStr, FPageNumber, L, Name, BName);
}

String TDocPage::GetFirstRef(TMainRefDirection ARefDir) const
{
    if (!FPageReference)
        return String();
    if (ARefDir == mr_Horizontal)
        return FPageReference->XRef()->FirstRef();
    if (ARefDir == mr_Vertical)
        return FPageReference->YRef()->FirstRef();
    return String();
}

// With mr_None there is no ruler to write to and the call does nothing.
void TDocPage::SetFirstRef(TMainRefDirection ARefDir, const String& AFirstRef)
{
    if (!FPageReference)
        return;
    if (ARefDir == mr_Horizontal)
        FPageReference->XRef()->SetFirstRef(AFirstRef);
    else if (ARefDir == mr_Vertical)
        FPageReference->YRef()->SetFirstRef(AFirstRef);
}

// AFirstRef goes in as this page's first label and comes out as the one for the following page,
// which is the return value. The page itself is not changed.
TDocPage* TDocPage::GetNextFirstRef(TNoSys ANoSys, String& AFirstRef) const
{
    if (!FPageReference)
        return nullptr;
    const TPageReference& R = *FPageReference;
    // A page without a main ruler ignores the incoming label, and the count begins anew from the
    // empty text.
    if (R.MainRef() == mr_None) {
        AFirstRef = IncrementCounterText(String(), true, ANoSys, 1, false);
        return R.NextSlave();
    }
    const TBasePageRef& Main = R.MainRef() == mr_Horizontal ? *R.XRef() : *R.YRef();
    const Integer Start = Main.Horizontal() ? Main.Position().X : Main.Position().Y;
    // The start of the last field: 10 fields of 500 from position 100 give 9 * 500 + 100 = 4600.
    // The product is formed in 64 bits and clamped afterwards, since large values would overflow
    // an Integer.
    const qint64 Far = qint64(Main.Number() - 1) * Main.Spacing() + Start;
    // A ruler that does not count up is read at its start instead of its far end.
    const Integer End =
        Main.UpCount() ? Integer(std::clamp<qint64>(Far, INT32_MIN, INT32_MAX)) : Start;
    String Label;
    CounterTextForPosition(Start, End, Main.Spacing(), Label, ANoSys, Main.UpCount(), Main.Number(),
                           AFirstRef);
    // One step past the label just found: a ruler labelled 1 to 10 passes on 11.
    AFirstRef = IncrementCounterText(Label, true, ANoSys, 1, false);
    return R.NextSlave();
}

// Renumbers the pages linked behind this one; this page's own first label stays as it is.
void TDocPage::UpdateFirstRefChain()
{
    // All three conditions are needed because the loop dereferences the next page and that page's
    // reference.
    const auto Follows = [](const TDocPage* P) {
        return P->HasReference() && P->FPageReference->NextSlave() &&
               P->FPageReference->NextSlave()->FPageReference;
    };
    if (!Follows(this))
        return;
    const TPageReference& R = *FPageReference;
    String First = (R.MainRef() == mr_Horizontal ? R.XRef() : R.YRef())->FirstRef();
    // Guessed once from the first page and used for the whole chain, so later pages follow its
    // kind of counter whatever their old labels were.
    const TNoSys NoSys = GuessCounterType(First);
    // Starting with this page in the set also stops a chain that leads back to its beginning.
    std::unordered_set<const TDocPage*> Met{this};
    const TDocPages* Pages = FDrawing ? FDrawing->Pages() : nullptr;
    const TDocPage* Page = this;
    while (Follows(Page)) {
        TDocPage* Next = Page->FPageReference->NextSlave();
        // A damaged or stale link must not loop or reach a page of another project.
        if (!Met.insert(Next).second || Next->FDrawing != FDrawing ||
            (Pages && Pages->IndexOf(Next) < 0))
            return;
        // The returned page is not needed, as Next is already known; First carries the label from
        // one step to the next.
        Page->GetNextFirstRef(NoSys, First);
        // The label goes to the ruler that is the main one on the next page, which may have
        // another direction than here.
        Next->SetFirstRef(Next->FPageReference->MainRef(), First);
        Page = Next;
    }
}

void TDocPage::SetMainRef(TMainRefDirection Value)
{
    if (!FPageReference || FPageReference->MainRef() == Value)
        return;
    // The new direction must be set before the references of the symbols are placed again. An
    // unchanged value has already returned, which saves that pass over all symbols.
    FPageReference->SetMainRef(Value);
    SetRefSymbolPositions();
}

void TDocPage::SetXRefPosition(Integer Value)
{
    if (!FPageReference || FPageReference->XRef()->RefPosition() == Value)
        return;
    FPageReference->XRef()->SetRefPosition(Value);
    // References are placed again only if the moved ruler is the main one; the same holds for Y
    // below.
    if (FPageReference->MainRef() == mr_Horizontal)
        SetRefSymbolPositions();
}

void TDocPage::SetYRefPosition(Integer Value)
{
    if (!FPageReference || FPageReference->YRef()->RefPosition() == Value)
        return;
    FPageReference->YRef()->SetRefPosition(Value);
    if (FPageReference->MainRef() == mr_Vertical)
        SetRefSymbolPositions();
}

void TDocPage::SetRefSymbolPositions()
{
    if (!Symbols())
        return;
    for (int I = 0; I < Symbols()->Count(); ++I) {
        TGdrSymbol* S = Symbols()->Symbol(I);
        TReference* Ref = S ? S->Reference() : nullptr;
        // Only references of a fixed type are put back to their symbol's position; others keep the
        // place they have.
        if (Ref && IsFixedRefType(Ref->RefType()))
            Ref->SetPosition(S->Position());
    }
}

// True implies that FReferenceID is not null, and the methods here dereference it on that ground.
bool TDocPage::HasReferenceIDs() const
{
    return !TObjectRefID::IsEmptyOrNil(FReferenceID.get());
}

String TDocPage::GetPageRefBet(const TRefIDSyntax& ASyntax) const
{
    if (!HasReferenceIDs())
        return String();
    return FReferenceID->GetTotalRefName(String(), QStringLiteral("FLN"), ASyntax);
}

// Page "5" with the designation "=A" gives "5/=A"; without designations the slash is left out too.
String TDocPage::GetPageNumberRefBet(const TRefIDSyntax& ASyntax) const
{
    if (!HasReferenceIDs())
        return FPageNumber;
    return FPageNumber + u'/' + GetPageRefBet(ASyntax);
}

bool TDocPage::ReferenceIDInUse(const TGdrLine* ARefFrame, const TReferenceID* ARefID,
                                TReferenceIDInUse InUseTest) const
{
    const auto InPage = [&] {
        // The null test on ARefID matters: without it a null argument would match an aspect that
        // has no designation. The comparison is by pointer, so an equal text in another object
        // does not count.
        if (!FReferenceID || !ARefID)
            return false;
        for (const TAspectKind A : AllAspects)
            if (FReferenceID->Items(A) == ARefID)
                return true;
        return false;
    };
    // ARefFrame affects only this search; pages and frames are tested without it.
    const auto InSymbols = [&] {
        return Symbols() && Symbols()->ReferenceIDInUse(ARefFrame, ARefID);
    };
    const auto InFrames = [&] { return Lines() && Lines()->ReferenceIDInUse(ARefID); };
    switch (InUseTest) {
    case ri_Pages:
        return InPage();
    case ri_Symbols:
        return InSymbols();
    case ri_RefFrames:
        return InFrames();
    case ri_PagesAndSymbols:
        // The searches run from left to right and stop at the first that finds a use.
        return InPage() || InSymbols();
    case ri_All:
        return InPage() || InSymbols() || InFrames();
    }
    // Reached only with a value outside the cases above.
    return false;
}

// Without a symbol list FoundSymbols is left as passed in, so it must be initialised; this also
// holds for the next method.
void TDocPage::ReferenceIDFindSymbols(const TGdrLine* ARefFrame, const TReferenceID* ARefID,
                                      TSymbols*& FoundSymbols) const
{
    if (Symbols())
        Symbols()->ReferenceIdFindSymbols(ARefFrame, ARefID, FoundSymbols);
}

void TDocPage::ReferenceIDsFindSymbols(const TGdrLine* ARefFrame, const TRefIDRec& ARefID,
                                       TSymbols*& FoundSymbols,
                                       std::optional<TAspectKind> Aspect) const
{
    if (Symbols())
        Symbols()->ReferenceIDsFindSymbols(ARefFrame, ARefID, Aspect, FoundSymbols);
}

TMainRefDirection TDocPage::MainRefDirection() const
{
    return FPageReference ? FPageReference->MainRef() : mr_None;
}

// Zero is also the answer on a page without rulers, so it does not prove that a ruler stands at 0.
Integer TDocPage::XRefPosition() const
{
    return FPageReference ? FPageReference->XRef()->RefPosition() : 0;
}

Integer TDocPage::YRefPosition() const
{
    return FPageReference ? FPageReference->YRef()->RefPosition() : 0;
}
