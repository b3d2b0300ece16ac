/*
 * Gives automation clients access to single texts, a figure's free texts, data fields and the font
 * of a text. Collection calls fetch the present list from the figure, check the index or search by
 * text, and wrap the model item together with its parent, drawing and window. Fields of a placed
 * symbol also carry the symbol's id, which decides whose list is read, what is recorded for undo
 * and which page supplies the displayed values. Objects kept by id are looked up again on each
 * use, so a deleted one is noticed instead of followed.
 */
#include "automation/model/OleText.h"

#include "automation/AutomationServices.h"
#include "cadfile/IoCadFile.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/PenColors.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/Connection.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/Symbol.h"

namespace kvn {

// Brings client text into the stored form, where '^' separates lines: "a\r\nb\tc" becomes "a^b c".
// A '^' already in the value stays and so reads as a line break too.
QString NormalizeTextValue(const QString& AValue)
{
    constexpr QChar Marker = QChar(0xE000); // private use: never in a text
    QString Text = AValue;
    // The pair must be replaced before the single characters, otherwise one Windows line end would
    // give two breaks.
    Text.replace(QLatin1String("\r\n"), QString(Marker));
    Text.replace(u'\n', Marker);
    Text.replace(u'\r', Marker);
    // Line breaks are already markers here, and a private-use character is not a control
    // character, so only the remaining controls such as tabs turn into blanks.
    for (QChar& C : Text)
        if (C.category() == QChar::Other_Control)
            C = u' ';
    Text.replace(Marker, u'^');
    return Text;
}

TDocPage* PageOfText(const TGdrText& AText)
{
    // A text that was not yet given an owner has no page.
    return AText.Owner() ? PageOfObject(const_cast<TGdrText*>(&AText)) : nullptr;
}

// Both bounds are allowed, and the comparison is done in 64 bits before narrowing: with 0 to
// 65535, 65535 passes and 65536 raises.
std::int32_t CheckedRange(std::int64_t AValue, std::int64_t ALow, std::int64_t AHigh)
{
    if (AValue < ALow || AValue > AHigh)
        throw ERangeError(QStringLiteral("Range check error"));
    return std::int32_t(AValue);
}

KvnPtr<kvn::IKvnText2> TKvnText::GetOleWrapper(TGdrText* AText, TFigurObject* AParent,
                                               TDrawing* AOwnerDrawing, TDocWindow* ADocument,
                                               TStatusObject* AHolder)
{
    KvnPtr<kvn::IKvnText2> Wrapper = MakeAutomationObject<kvn::IKvnText2, TKvnText>(
        AText, AParent, ADocument, AOwnerDrawing, AutomationApplication());
    // The holder is optional; texts from a figure's own list are wrapped without one.
    if (Wrapper && AHolder)
        static_cast<TKvnText*>(FromInterface(Wrapper.Get()))->HeldBy(AHolder);
    return Wrapper;
}

// A symbol's first type, article or function text takes the project's standard, as one typed
// into the symbol's data dialog does (the data-field editor writes them here).
void TKvnText::S_Set_Text(const QString& Value)
{
    // A wrapper handed out for an empty place gets its text at the first write. Once the object is
    // set, later writes go to that same text and FMake is not called again.
    if (FMake && !KvnObject())
        if (TGdrText* Made = FMake())
            SetKvnObject(Made);
    TGdrText* Text = TextRef();
    // Must be read before the write, which replaces the old wording.
    const bool WasBlank = Text->TheText().trimmed().isEmpty();
    TKvnTextT::S_Set_Text(Value);
    const TMainTextType Type = Text->TextType();
    // Only the step from blank to filled counts: "" to "K1" goes on, while "K1" to "K2" or to
    // blanks ends here.
    if (!WasBlank || Text->TheText().trimmed().isEmpty() ||
        (Type != tt_SymbolType && Type != tt_SymbolArticle && Type != tt_SymbolFunction))
        return;
    auto* Symbol = dynamic_cast<TGdrSymbol*>(Holder());
    const TDrawing* Drawing = OwnerDrawingRef();
    // Having the right type is not enough: the text must be the one standing in the symbol's place
    // of that type.
    if (Symbol && Drawing && Symbol->SymbolTexts() &&
        Symbol->SymbolTexts()->GetSymbText(Type) == Text)
        Drawing->TakeFirstTextStandard(*Symbol, *Text);
}

// The caller owns the result until it is inserted somewhere, and sets the text type itself where
// it needs one.
TGdrText* TKvnText::CreateNewKvnObject(const T3DLongPoint& APosition, const QString& AValue)
{
    auto* Text = new TGdrText(AValue, 0, 100, 0, to_LB, PenColor(Co_Black), APosition);
    Text->SetLay(1);
    return Text;
}

// --- the free texts of a figure

TKvnTexts::TKvnTexts(TFigurObject* AParent, TDocWindow* ADocument, TDrawing* ADrawing,
                     KvnPtr<IKvnApplication> AApplication)
    : TKvnCollection(AParent, ADocument, ADrawing, std::move(AApplication))
{}

KvnPtr<kvn::IKvnTexts> TKvnTexts::GetOleWrapper(TFigurObject* AParent, TDrawing* AOwnerDrawing,
                                                TDocWindow* ADocument)
{
    return MakeAutomationObject<kvn::IKvnTexts, TKvnTexts>(AParent, ADocument, AOwnerDrawing,
                                                           AutomationApplication());
}

TFigurObject& TKvnTexts::Parent() const
{
    return *ModelObjectAs<TFigurObject>(*this);
}

TTexts* TKvnTexts::List() const
{
    return Parent().Texts();
}

KvnPtr<kvn::IKvnText> TKvnTexts::S_Get_Item(std::int32_t Index)
{
    TTexts* Texts = List();
    // A figure without a list counts as having no texts, so the nil pointer is never used below.
    CheckListIndex(Index, Texts ? Texts->Count() : 0);
    return TKvnText::GetOleWrapper(Texts->Items(Index), &Parent(), OwnerDrawingRef(),
                                   OwnerDocumentRef());
}

std::int32_t TKvnTexts::S_Get_Count()
{
    TTexts* Texts = List();
    return Texts ? Texts->Count() : 0;
}

KvnPtr<kvn::IKvnText> TKvnTexts::S_Add(const TKvnPoint3D& Position, const QString& Text)
{
    TFigurObject& Figure = Parent();
    TGdrText* New =
        TKvnText::CreateNewKvnObject(FromKvnPoint3D(Position), NormalizeTextValue(Text));
    New->SetTextType(tt_FreeText);
    // The text is still ours while InsertText runs, so a failure frees it before the error goes on
    // to the client.
    try {
        Figure.InsertText(New);
    } catch (...) {
        delete New;
        throw;
    }
    // Without an owner PageOfText would find no page for the text.
    New->SetOwner(&Figure);
    return TKvnText::GetOleWrapper(New, &Figure, OwnerDrawingRef(), OwnerDocumentRef());
}

KvnPtr<kvn::IKvnText> TKvnTexts::S_ItemByText(const QString& Text)
{
    TTexts* Texts = List();
    // Compares with the stored form, and the argument is not normalized: a text added as "a\nb" is
    // found as "a^b". The first match wins.
    for (int I = 0; Texts && I < Texts->Count(); ++I)
        if (Texts->Items(I)->TheText() == Text)
            return TKvnText::GetOleWrapper(Texts->Items(I), &Parent(), OwnerDrawingRef(),
                                           OwnerDocumentRef());
    return TKvnText::GetOleWrapper(nullptr, &Parent(), OwnerDrawingRef(), OwnerDocumentRef());
}

// The text goes with its list entry: its id dies with it.
void TKvnTexts::S_Delete(std::int32_t Index)
{
    TTexts* Texts = List();
    CheckListIndex(Index, Texts ? Texts->Count() : 0);
    BeginChange(bc_NoUndraw);
    // Ends the change even when the removal below throws.
    struct TEnd {
        TKvnTexts* Self;
        ~TEnd() { Self->EndChange(); }
    } End{this};
    TGdrText* Text = Texts->Items(Index);
    // The list lets go of the text first, so that it never holds a pointer to a freed one.
    Texts->DeleteText(Text);
    delete Text;
}

// --- data fields

TDataField& DataFieldAt(TDataFields* AFields, std::int32_t AIndex)
{
    // A missing list is treated like an index out of range, so callers may pass on whatever the
    // figure or symbol returns.
    if (!AFields || AIndex < 0 || AIndex >= AFields->Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
    return *static_cast<TDataField*>(AFields->Items(AIndex));
}

// Searches by the field's name, which is its TheText, not by its value. The first field of that
// name is taken; nullptr when there is none or no list.
TDataField* DataFieldNamed(TDataFields* AFields, const QString& AName)
{
    for (int I = 0; AFields && I < AFields->Count(); ++I)
        if (AFields->Items(I)->TheText() == AName)
            return static_cast<TDataField*>(AFields->Items(I));
    return nullptr;
}

// The status is restored after.
void StoreDataString(TDataField& AField, const QString& AValue)
{
    const Word Status = AField.DataStatus();
    // These two flags mark a value supplied by the evaluator or by a linked object. They are off
    // just for the write, so that SetDataText stores the value as for a plain field.
    AField.SetDataStatus(Status & ~(ds_Computed | ds_ObjectData));
    AField.SetDataText(AValue);
    AField.SetDataStatus(Status);
}

void StoreDataStringByName(TDataFields* AFields, const QString& AName, const QString& AValue)
{
    // Only existing fields are written: an unknown name raises and creates nothing.
    TDataField* Field = DataFieldNamed(AFields, AName);
    if (!Field)
        RaiseOleError(QStringLiteral("Name must exist already"), nullptr, E_FAIL);
    StoreDataString(*Field, AValue);
}

// The new field starts with an empty name, and AValue becomes its value; a name can be given later
// through S_Set_FieldName. The figure must have a field list before the insertion, and a failed
// insertion frees the field but leaves that list in place.
TDataField* AddFigureDataField(TFigurObject& AFigure, const TKvnPoint3D& APosition,
                               const QString& AValue)
{
    auto* Field =
        new TDataField(QString(), 0, 100, 0, to_LB, PenColor(Co_Black), FromKvnPoint3D(APosition));
    Field->SetDataText(AValue);
    Field->SetTextType(tt_DataField);
    if (dynamic_cast<TDocPage*>(&AFigure))
        Field->SetLay(1);
    try {
        // The figure lives below the data fields' library: its list is made here.
        if (!AFigure.DataFieldList())
            AFigure.SetDataFields(new TDataFields(10));
        AFigure.InsertText(Field);
    } catch (...) {
        delete Field;
        throw;
    }
    return Field;
}

KvnPtr<kvn::IKvnDatafield> TKvnDatafield::GetOleWrapper(TDataField* AField, TFigurObject* AParent,
                                                        TDrawing* AOwnerDrawing,
                                                        TDocWindow* ADocument)
{
    return MakeAutomationObject<kvn::IKvnDatafield, TKvnDatafield>(
        AField, AParent, ADocument, AOwnerDrawing, AutomationApplication());
}

TObject* TKvnDatafield::GetOwnerList()
{
    TFigurObject* Parent = ParentRef();
    return Parent ? Parent->DataFields() : nullptr;
}

QString TKvnDatafield::S_Get_Text()
{
    // Cast directly here, so that a wrapper without a field answers an empty text.
    auto* Field = dynamic_cast<TDataField*>(KvnObject());
    return Field ? Field->DataStr() : QString();
}

// Kept by the field while the evaluator or a linked object gives its value.
void TKvnDatafield::S_Set_Text(const QString& Value)
{
    BeginChange(bc_AllowInUndo);
    struct TEnd {
        TKvnDatafield* Self;
        ~TEnd() { Self->EndChange(); }
    } End{this};
    TDataField* Field = FieldRef();
    if (InUndoTransaction()) {
        // A page's field is recorded itself; a placed symbol's field is recorded with its
        // symbol, whose change record carries the typed values back.
        TDocPage* Page = PageOfText(*Field);
        // The object to record is the field itself, unless the field has no page of its own and
        // belongs to a placed symbol; then it is the whole symbol.
        TMainObject* Changed = Field;
        if (!Page && FSymbolRef)
            if (auto* Symbol = dynamic_cast<TGdrSymbol*>(
                    static_cast<TMainObject*>(Handles().Lookup(FSymbolRef)))) {
                Page = dynamic_cast<TDocPage*>(Symbol->Page());
                Changed = Symbol;
            }
        // The copy has to be taken before the value changes below. When the last undo item already
        // covers this object no second one is added, so several writes in a row go back to the
        // value before the first.
        if (!LastUndoItemChanges(Changed))
            AddUndoItem(uf_Change, Page, Changed->Copy(), Changed);
        Page->Changed();
    }
    Field->SetDataText(NormalizeTextValue(Value));
}

// Tries the page of the field's owner, then the page of the placed symbol, and last the title
// blocks of all pages. Returns nullptr when none of them matches.
TDocPage* TKvnDatafield::FieldPage() const
{
    if (TDocPage* Page = PageOfText(*FieldRef()))
        return Page;
    auto* Symbol =
        FSymbolRef
            ? dynamic_cast<TGdrSymbol*>(static_cast<TMainObject*>(Handles().Lookup(FSymbolRef)))
            : nullptr;
    if (!Symbol)
        return nullptr;
    if (auto* Page = dynamic_cast<TDocPage*>(Symbol->Page()))
        return Page;
    // A title block is held by its page apart from the page's symbols.
    const TDrawing* Drawing = OwnerDrawingRef();
    // Each page has two header places, 1 and 2, and the symbol may stand in either.
    for (int I = 0; Drawing && I < Drawing->Pages()->Count(); ++I)
        if (TDocPage* Page = Drawing->Pages()->Page(I);
            Page && (Page->GetPageHeaders(1) == Symbol || Page->GetPageHeaders(2) == Symbol))
            return Page;
    return nullptr;
}

// As drawn: with the values of the page that holds the field, whichever page is shown.
QString TKvnDatafield::S_Get_DisplayText()
{
    // The scope object must live until the text has been built, so it is a named local and not a
    // temporary.
    const TFieldPageScope Values(FieldPage());
    return FieldRef()->GetPASDisplayText();
}

std::int32_t TKvnDatafield::S_Get_LineCount()
{
    return std::int32_t(FieldRef()->TheText().count(u'^')) + 1;
}

QString TKvnDatafield::S_Get_PreText()
{
    return FieldRef()->PreStr();
}

void TKvnDatafield::S_Set_PreText(const QString& Value)
{
    FieldRef()->SetPreText(Value);
    // Relinking comes after the new text is stored, so that it works with the new one; a wrapper
    // without a drawing skips it.
    if (TDrawing* Drawing = OwnerDrawingRef())
        Drawing->RelinkDataFields();
}

std::int32_t TKvnDatafield::S_Get_DataNo()
{
    return FieldRef()->DataNo();
}

void TKvnDatafield::S_LinkData(std::int32_t DataNo, const KvnPtr<kvn::IKvnDataLink>& DataLink)
{
    if (!DataLink)
        RaiseOleError(QStringLiteral("Argument cannot be NIL"), nullptr, E_FAIL);
    // The interface may come from an object that is not our own wrapper; such an argument is
    // refused, as is an evaluator that cannot link fields, before anything is changed.
    auto* Link = dynamic_cast<TKvnDataLink*>(FromInterface(DataLink.Get()));
    if (!Link)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    auto* Evaluator = dynamic_cast<ICadDataLink*>(&Link->Evaluator());
    if (!Evaluator)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    Evaluator->LinkDataField(FieldRef(), DataNo);
}

QString TKvnDatafield::S_Get_FieldName()
{
    return FieldRef()->TheText();
}

void TKvnDatafield::S_Set_FieldName(const QString& Value)
{
    // This is the name DataFieldNamed compares, so the field is found only under the new name from
    // now on.
    FieldRef()->SetTheText(NormalizeTextValue(Value));
}

TKvnDatafields::TKvnDatafields(TFigurObject* AParent, TDocWindow* ADocument, TDrawing* ADrawing,
                               KvnPtr<IKvnApplication> AApplication)
    : TKvnDataFieldValuesT(AParent, ADocument, ADrawing, std::move(AApplication))
{}

KvnPtr<kvn::IKvnDatafields>
TKvnDatafields::GetOleWrapper(TFigurObject* AParent, TDrawing* AOwnerDrawing, TDocWindow* ADocument)
{
    return MakeAutomationObject<kvn::IKvnDatafields, TKvnDatafields>(
        AParent, ADocument, AOwnerDrawing, AutomationApplication());
}

TFigurObject& TKvnDatafields::Parent() const
{
    return *ModelObjectAs<TFigurObject>(*this);
}

TDataFields* TKvnDatafields::FieldList() const
{
    // With a symbol id the list comes from that symbol, looked up on each call, and a deleted
    // symbol raises. Without one the parent figure's list is used.
    if (FSymbolRef) {
        auto* Symbol =
            dynamic_cast<TGdrSymbol*>(static_cast<TMainObject*>(Handles().Lookup(FSymbolRef)));
        if (!Symbol)
            RaiseOleError(QStringLiteral("Corresponding Kvn object is NIL"), this, E_FAIL);
        return Symbol->DataFields();
    }
    return Parent().DataFields();
}

KvnPtr<kvn::IKvnDatafield> TKvnDatafields::S_Add(const TKvnPoint3D& Position, const QString& Text)
{
    TFigurObject& Figure = Parent();
    return TKvnDatafield::GetOleWrapper(AddFigureDataField(Figure, Position, Text), &Figure,
                                        OwnerDrawingRef(), OwnerDocumentRef());
}

KvnPtr<kvn::IKvnDatafield> TKvnDatafields::ItemWrapper(TDataField* AField)
{
    KvnPtr<kvn::IKvnDatafield> Item =
        TKvnDatafield::GetOleWrapper(AField, &Parent(), OwnerDrawingRef(), OwnerDocumentRef());
    // The item needs the symbol id as well: its undo record and its page are found through it.
    if (Item && FSymbolRef)
        static_cast<TKvnDatafield*>(FromInterface(Item.Get()))->UseSymbol(FSymbolRef);
    return Item;
}

KvnPtr<kvn::IKvnDatafield> TKvnDatafields::S_Get_Item(std::int32_t Index)
{
    return ItemWrapper(&DataFieldAt(FieldList(), Index));
}

KvnPtr<kvn::IKvnDatafield> TKvnDatafields::S_ItemByText(const QString& Text)
{
    // An unknown name passes nullptr on to ItemWrapper, while S_Get_Item raises for a bad index.
    return ItemWrapper(DataFieldNamed(FieldList(), Text));
}

// There is no model object behind this wrapper; Evaluator() asks the window for its data link on
// each use.
TKvnDataLink::TKvnDataLink(TDocWindow* ADocument, KvnPtr<IKvnApplication> AApplication)
    : TKvnWrapper(nullptr, ADocument, nullptr, std::move(AApplication))
{}

TObject& TKvnDataLink::Evaluator() const
{
    TDocWindow* Window = OwnerDocumentRef();
    TObject* Link = Window ? Window->DataLink() : nullptr;
    if (!Link)
        RaiseOleError(QStringLiteral("Corresponding Kvn object is NIL"), this, E_FAIL);
    return *Link;
}

// --- the font of one text

TKvnTextFont::TKvnTextFont(TGdrText* AText)
    : TKvnWrapper(nullptr, nullptr, nullptr, AutomationApplication()),
      FText(AText ? AText->AutomationHandle() : 0)
{}

KvnPtr<kvn::IKvnTextFont> TKvnTextFont::GetOleWrapper(TGdrText* AText)
{
    return MakeAutomationObject<kvn::IKvnTextFont, TKvnTextFont>(AText);
}

TGdrText& TKvnTextFont::Text() const
{
    auto* Text = dynamic_cast<TGdrText*>(static_cast<TMainObject*>(Handles().Lookup(FText)));
    if (!Text)
        RaiseOleError(QStringLiteral("Corresponding Kvn object is NIL"), this, E_FAIL);
    return *Text;
}

QString TKvnTextFont::S_Get_Name()
{
    TStringList* Fonts = Defs() ? Defs()->TextFonts() : nullptr;
    if (!Fonts)
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Text().FontNo()));
    // A text stores only a font number, an index into the shared font list, so the name depends on
    // the order of that list.
    return Fonts->Strings(Text().FontNo());
}

// A name not in the list changes nothing.
void TKvnTextFont::S_Set_Name(const QString& Value)
{
    TStringList* Fonts = Defs() ? Defs()->TextFonts() : nullptr;
    const int Index = Fonts ? Fonts->IndexOf(Value) : -1;
    if (Index >= 0)
        Text().SetFontNo(Index);
}

void TKvnTextFont::S_Set_Height(std::int32_t Value)
{
    // Zero is inside the range checked below and needs its own refusal. A negative value or 65536
    // raises a range error instead.
    if (Value == 0)
        RaiseOleError(QStringLiteral("Height cannot be 0"), this, E_INVALIDARG);
    Text().SetHeight(CheckedRange(Value, 0, 65535));
}

bool TKvnTextFont::ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult)
{
    // Cleared first, so that setting the frame answers an empty value and not what the caller left
    // in the variable.
    AResult = QVariant();
    if (AName.compare(QLatin1String("SetTextFrame"), Qt::CaseInsensitive) == 0) {
        // Only the low byte is used: 258 sets the same frame as 2.
        Text().SetTextOutLine(TTextOutLine(KvnVariantToNumber<int>(AParams) & 0xFF));
        return true;
    }
    if (AName.compare(QLatin1String("GetTextFrame"), Qt::CaseInsensitive) == 0) {
        AResult = int(Text().TextOutLine());
        return true;
    }
    return TKvnAutoObject::ExecuteByName(AName, AParams, AResult);
}

} // namespace kvn
