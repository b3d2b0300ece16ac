/*
 * Serves the texts of a symbol, figure or line to automation clients as one indexed list. The
 * wrapper keeps only its owner, so a call first asks Set() for the owner's present set and then
 * hands the text it found or made to TextWrapper. Reads of an empty type or article place on a
 * placed symbol leave a callback in the returned wrapper, and the first write through it creates
 * the text. The two instantiations near the end produce the symbol and line variants, which the
 * factories then offer by name.
 */
#include "automation/model/OleSymbolTexts.h"

#include "automation/AutomationServices.h"
#include "automation/model/OleComponent.h"
#include "automation/model/OleText.h"
#include "document/Drawing.h"
#include "foundation/Geometry.h"
#include "model/DefTexts.h"
#include "model/FigurObject.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "platform/automation/LateBinding.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"

namespace kvn {

namespace {

// Indexes below this are the reserved places, which S_Delete empties instead of removing. AddText
// also passes it when it makes a set for a figure.
constexpr int FixedEntries = 4;

// The program's default text of that type placed from the symbol's origin, else a copy of the
// symbol's name text; empty, in the symbol's place of that type.
TGdrText* MakeFixedText(TGdrSymbol& ASymbol, TSymbolTexts& ASet, const TDrawing* ADrawing,
                        TMainTextType AType)
{
    const TGdrText* Def =
        ADrawing && ADrawing->DefTexts() ? ADrawing->DefTexts()->GetText(AType) : nullptr;
    const TGdrText* Model = Def ? Def : ASet.NameText();
    // With neither a default nor a name text to copy, a plain text is made at the symbol's
    // position.
    TGdrText* Made = Model ? Model->Copy() : TKvnText::CreateNewKvnObject(ASymbol.Position(), {});
    // Only a default text is moved; a copied name text keeps the position it was copied with.
    if (Def)
        Made->SetPosition(Offset3DPointCopy(Def->Position(), true, ASymbol.Position()));
    // The model's wording must not carry over. TKvnText::S_Set_Text also tests for a blank text
    // right after making it, to recognise a first entry.
    Made->SetTheText(String());
    ASet.SetSymbText(AType, Made);
    if (ASet.Owner())
        Made->SetOwner(ASet.Owner());
    return Made;
}

} // namespace

// FHasOwner remembers whether an owner was given at all, so that Set() can tell a wrapper made
// without one from a wrapper whose owner is gone.
template <class I>
TKvnSymbolTextsT<I>::TKvnSymbolTextsT(TMainObject* AOwner, TDocWindow* ADocument,
                                      TDrawing* ADrawing, KvnPtr<IKvnApplication> AApplication)
    : TKvnIndexedCollection<I>(AOwner, ADocument, ADrawing, std::move(AApplication)),
      FHasOwner(AOwner)
{}

// Has three outcomes: nullptr for a wrapper made without owner, an OLE error when the owner is
// gone, otherwise the owner's set, which may itself be nullptr. Callers must test for nullptr.
template <class I> TSymbolTexts* TKvnSymbolTextsT<I>::Set() const
{
    if (!FHasOwner)
        return nullptr;
    TMainObject* Owner = this->KvnObject();
    if (!Owner)
        RaiseOleError(QStringLiteral("Corresponding Kvn object is NIL"), this, E_FAIL);
    // Lines and placed symbols are tried first; whatever is neither is taken as a figure.
    if (auto* Line = dynamic_cast<TGdrLine*>(Owner))
        return Line->LineTexts();
    if (auto* Symbol = dynamic_cast<TGdrSymbol*>(Owner))
        return Symbol->SymbolTexts();
    return As<TFigurObject>(Owner)->SymbolTexts();
}

// No parent figure is passed. The owner goes along as holder instead, because TKvnText::S_Set_Text
// looks there for the symbol whose first text takes the project's standard.
template <class I> KvnPtr<kvn::IKvnText> TKvnSymbolTextsT<I>::TextWrapper(TGdrText* AText)
{
    return TKvnText::GetOleWrapper(AText, nullptr, this->OwnerDrawingRef(),
                                   this->OwnerDocumentRef(),
                                   dynamic_cast<TStatusObject*>(this->KvnObject()));
}

// A placed symbol without a type or article text (a signal) is given one when the client
// writes it: those two places always answer a text; the function text may be missing.
template <class I> KvnPtr<kvn::IKvnText> TKvnSymbolTextsT<I>::FixedText(int AEntry)
{
    TSymbolTexts* Texts = Set();
    if (!Texts)
        return {};
    // The entry counts on from the name text: 2, as S_Get_ArticleText passes it, gives the article
    // type.
    const auto Type = TMainTextType(tt_SymbolName + AEntry);
    TGdrText* Own = Texts->GetSymbText(Type);
    KvnPtr<kvn::IKvnText> Wrapper = TextWrapper(Own);
    auto* Symbol = dynamic_cast<TGdrSymbol*>(this->KvnObject());
    // An existing text, a function text, or a set whose owner is not a placed symbol needs no
    // callback.
    if (Own || !Wrapper || !Symbol || (Type != tt_SymbolType && Type != tt_SymbolArticle))
        return Wrapper;
    // The callback may run long after this call, so it keeps the symbol's id and looks it up
    // again; a symbol deleted meanwhile then yields no text.
    const std::uint32_t SymbolRef = Symbol->AutomationHandle();
    TDrawing* Drawing = this->OwnerDrawingRef();
    static_cast<TKvnText*>(TKvnAutoObject::FromInterface(Wrapper.Get()))
        ->MakeOnWrite([SymbolRef, Type, Drawing] {
            auto* S =
                dynamic_cast<TGdrSymbol*>(static_cast<TMainObject*>(Handles().Lookup(SymbolRef)));
            TSymbolTexts* Set = S ? S->SymbolTexts() : nullptr;
            if (!Set)
                return static_cast<TGdrText*>(nullptr);
            // Two wrappers may have been fetched while the place was empty. The second write must
            // reuse the text made by the first, not replace it.
            if (TGdrText* Made = Set->GetSymbText(Type))
                return Made;
            return MakeFixedText(*S, *Set, Drawing, Type);
        });
    return Wrapper;
}

template <class I> KvnPtr<kvn::IKvnText> TKvnSymbolTextsT<I>::S_Get_Item(std::int32_t Index)
{
    TSymbolTexts* Texts = Set();
    if (!Texts)
        return {};
    CheckListIndex(Index, Texts->Count());
    return TextWrapper(Texts->Items(Index));
}

// An owner without a set counts as an empty list, while an owner that is gone raises in Set().
template <class I> std::int32_t TKvnSymbolTextsT<I>::S_Get_Count()
{
    TSymbolTexts* Texts = Set();
    return Texts ? Texts->Count() : 0;
}

// No bracket: allowed inside an undo transaction, nothing recorded or drawn. Only a figure can
// be given a set; a placed symbol or a line without one refuses.
template <class I>
KvnPtr<kvn::IKvnText> TKvnSymbolTextsT<I>::S_Add(const TKvnPoint3D& Position, const QString& Text)
{
    return TextWrapper(AddText(Position, Text, tt_FreeText));
}

// "AddSignalRefText" (the text): a signal-reference text at the origin, as a signal symbol's
// library type carries one.
template <class I>
bool TKvnSymbolTextsT<I>::ExecuteByName(const String& AName, const QVariant& AParams,
                                        QVariant& AResult)
{
    if (AName.compare(QLatin1String("AddSignalRefText"), Qt::CaseInsensitive) != 0)
        return TKvnAutoObject::ExecuteByName(AName, AParams, AResult);
    AddText({}, KvnVariantToString(AParams), tt_SignalRef);
    AResult = QVariant();
    return true;
}

template <class I>
TGdrText* TKvnSymbolTextsT<I>::AddText(const TKvnPoint3D& APosition, const QString& AText,
                                       TMainTextType AType)
{
    TSymbolTexts* Texts = Set();
    TFigurObject* Figure = dynamic_cast<TFigurObject*>(this->KvnObject());
    // A placed symbol or line without a set stops here, as does a wrapper made without owner.
    if (!Texts && !Figure)
        RaiseOleError(QStringLiteral("Corresponding Kvn object is NIL"), this, E_FAIL);
    TGdrText* New = TKvnText::CreateNewKvnObject(FromKvnPoint3D(APosition), AText);
    New->SetTextType(AType);
    // Until InsertText succeeds the new text belongs to nobody and is freed here on failure. A set
    // already given to the figure stays with it.
    try {
        if (!Texts) {
            Texts = new TSymbolTexts(FixedEntries);
            Figure->SetSymbolTexts(Texts);
        }
        Texts->InsertText(New);
    } catch (...) {
        delete New;
        throw;
    }
    if (Texts->Owner())
        New->SetOwner(Texts->Owner());
    return New;
}

// Compares exactly, including case, and answers the first match. Empty places are skipped.
template <class I> KvnPtr<kvn::IKvnText> TKvnSymbolTextsT<I>::S_ItemByText(const QString& Text)
{
    TSymbolTexts* Texts = Set();
    for (int N = 0; Texts && N < Texts->Count(); ++N)
        if (TGdrText* Entry = Texts->Items(N); Entry && Entry->TheText() == Text)
            return TextWrapper(Entry);
    return TextWrapper(nullptr);
}

// A fixed entry is emptied rather than removed: removing it would move the following texts
// into the other fixed places (an article text would become the type text).
template <class I> void TKvnSymbolTextsT<I>::S_Delete(std::int32_t Index)
{
    TSymbolTexts* Texts = Set();
    // A missing set counts as length 0, so every index is refused before Texts is used and before
    // the change bracket opens.
    CheckListIndex(Index, Texts ? Texts->Count() : 0);
    this->BeginChange(bc_NoUndraw);
    // Closes the bracket on each way out, including the early return for a fixed entry and an
    // exception.
    struct TEnd {
        TKvnSymbolTextsT* Self;
        ~TEnd() { Self->EndChange(); }
    } End{this};
    if (Index < FixedEntries) {
        Texts->SetSymbText(tt_SymbolName + Index, nullptr);
        return;
    }
    // The pointer is fetched before the list entry goes, since the text is freed separately
    // afterwards.
    TGdrText* Entry = Texts->Items(Index);
    Texts->Delete(Index);
    delete Entry;
}

template <class I> KvnPtr<kvn::IKvnNameText> TKvnSymbolTextsT<I>::S_Get_NameText()
{
    TSymbolTexts* Texts = Set();
    if (!Texts)
        return {};
    // The name text sits in place 0. A text of another class there raises, because the static_cast
    // below relies on this check.
    TGdrText* Entry = Texts->Count() > 0 ? Texts->Items(0) : nullptr;
    if (Entry && !dynamic_cast<TNameText*>(Entry))
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    KvnPtr<kvn::IKvnNameText> Wrapper = MakeAutomationObject<kvn::IKvnNameText, TKvnNameText>(
        static_cast<TNameText*>(Entry), nullptr, this->OwnerDocumentRef(), this->OwnerDrawingRef(),
        this->Application());
    if (Wrapper)
        static_cast<TKvnNameText*>(TKvnAutoObject::FromInterface(Wrapper.Get()))
            ->HeldBy(dynamic_cast<TStatusObject*>(this->KvnObject()));
    return Wrapper;
}

// The last entry of that type (its low byte), nil when none.
template <class I> KvnPtr<kvn::IKvnText> TKvnSymbolTextsT<I>::S_ItemByType(std::int32_t TextType)
{
    TSymbolTexts* Texts = Set();
    // Higher bits are dropped before comparing: 0x105 looks for type 5.
    const int Wanted = TextType & 0xFF;
    for (int N = Texts ? Texts->Count() - 1 : -1; N >= 0; --N)
        if (TGdrText* Entry = Texts->Items(N); Entry && int(Entry->TextType()) == Wanted)
            return TextWrapper(Entry);
    return {};
}

// The member templates are defined in this source file, so a further interface needs its own
// instantiation here.
template class TKvnSymbolTextsT<srv::IKvnSymbolTexts>;
template class TKvnSymbolTextsT<srv::IKvnLineTexts>;

KvnPtr<kvn::IKvnSymbolTexts> SymbolTextsWrapper(TMainObject* AOwner, TDrawing* AOwnerDrawing,
                                                TDocWindow* ADocument)
{
    return MakeAutomationObject<kvn::IKvnSymbolTexts, TKvnSymbolTexts>(
        AOwner, ADocument, AOwnerDrawing, AutomationApplication());
}

KvnPtr<kvn::IKvnLineTexts> LineTextsWrapper(TGdrLine* ALine, TDrawing* AOwnerDrawing,
                                            TDocWindow* ADocument)
{
    // Unlike the symbol variant, which also wraps an owner without a set so that S_Add can give a
    // figure one, a line without texts gets no wrapper.
    if (!ALine || !ALine->LineTexts())
        return {};
    return MakeAutomationObject<kvn::IKvnLineTexts, TKvnLineTexts>(ALine, ADocument, AOwnerDrawing,
                                                                   AutomationApplication());
}

void RegisterSymbolTextWrappers()
{
    RegisterWrapperFactory(QStringLiteral("TKvnSymbolTexts"),
                           [](void* AObject, TDocWindow* AWindow, KvnPtr<IKvnApplication>) {
                               // The cast from void* adjusts nothing, so the caller must pass a
                               // pointer that was a TMainObject* when it was converted.
                               return KvnPtr<IUnknownK>(SymbolTextsWrapper(
                                   static_cast<TMainObject*>(AObject), nullptr, AWindow));
                           });
    RegisterWrapperFactory(QStringLiteral("TKvnLineTexts"),
                           [](void* AObject, TDocWindow* AWindow, KvnPtr<IKvnApplication>) {
                               return KvnPtr<IUnknownK>(LineTextsWrapper(
                                   static_cast<TGdrLine*>(AObject), nullptr, AWindow));
                           });
}

} // namespace kvn
