/*
 * Gives each translatable text of a drawing, whatever object holds it, the same pair of
 * operations: Value reads it and SetValue writes it back. MakeTextLink picks the link class from
 * the recorded origin of the text, and the link then calls the automation objects it was given
 * each time it is used, keeping no copy of the text. Writes to a text object run inside a
 * TDocumentWrite, which groups them for undo and marks the document changed; the other links write
 * straight to their object. Data definitions are arrays, so one entry is changed by reading the
 * array, replacing the item and writing the whole array back.
 */
#include "plugins/translation/core/TextLinks.h"

#include "libraries/automation/abi/AllSafe.h"
#include "platform/rtl/Exceptions.h"
#include "plugins/base/ToolLanguage.h"

#include <QDebug>
#include <QGuiApplication>

#include <atomic>

namespace translation {

namespace S = kvn::safe;

namespace {

// Number of TKvnRegularTextLink objects alive, raised in the constructor and lowered in the
// destructor. It is atomic so that links created or destroyed on different threads do not lose a
// count.
std::atomic<int> RegularLinks{0};

// "<word> (<application>)", the fallback when the word cannot be had.
String UndoCaption(Word AWordId, const char* AFallback)
{
    const String App = QGuiApplication::applicationDisplayName();
    String Word;
    try {
        Word = GetKvnString(AWordId);
    } catch (...) {
    }
    // A failed look-up and an empty string end up here alike, so a missing word never stops the
    // write that needs the caption. With the fallback "Place Text" and an application named App
    // the result is "Place Text (App)".
    if (Word.isEmpty())
        Word = QString::fromUtf8(AFallback);
    return Word + QStringLiteral(" (") + App + u')';
}

// Closes an opened undo group and marks the document changed, also when the write raised.
class TDocumentWrite {
public:
    // AUndo decides only about the undo group; a document that is present is marked changed either
    // way. With no document both steps are skipped and the write itself still goes ahead.
    TDocumentWrite(kvn::KvnPtr<kvn::IKvnDocument> ADocument, bool AUndo, Word AWordId,
                   const char* AFallback)
        : FDocument(std::move(ADocument))
    {
        if (FDocument && AUndo) {
            S::IKvnDocument(FDocument).BeginUndo(UndoCaption(AWordId, AFallback));
            FUndo = true;
        }
    }
    ~TDocumentWrite()
    {
        // Nothing may leave this destructor: it also runs while an exception from the write is
        // unwinding, and a second one would end the program.
        try {
            if (FUndo)
                S::IKvnDocument(FDocument).EndUndo();
            if (FDocument)
                S::IKvnDocument(FDocument).Set_Saved(false);
        } catch (...) {
        }
    }
    // A copy would close the same undo group a second time.
    TDocumentWrite(const TDocumentWrite&) = delete;
    TDocumentWrite& operator=(const TDocumentWrite&) = delete;

private:
    kvn::KvnPtr<kvn::IKvnDocument> FDocument;
    bool FUndo = false;
};

} // namespace

// Returns the items of an automation array or of a plain Qt list, and an empty list for any other
// type. ALowerBound may be null; it receives the array's own first index, or 0 for a Qt list and
// for a value that is no array.
QVariantList KvnArrayItems(const QVariant& AValue, int* ALowerBound)
{
    if (ALowerBound)
        *ALowerBound = 0;
    // The exact type is tested as well, so a value that could merely be converted to an array is
    // not taken for one.
    if (AValue.canConvert<kvn::KvnArrayValue>() &&
        AValue.metaType() == QMetaType::fromType<kvn::KvnArrayValue>()) {
        const auto A = AValue.value<kvn::KvnArrayValue>();
        if (ALowerBound)
            *ALowerBound = A.LowerBound;
        return A.Items;
    }
    if (AValue.metaType() == QMetaType::fromType<QVariantList>() ||
        AValue.metaType() == QMetaType::fromType<QStringList>())
        return AValue.toList();
    return {};
}

// ---------------------------------------------------------------------------------------------

TKvnRegularTextLink::TKvnRegularTextLink(kvn::KvnPtr<kvn::IKvnText> AText,
                                         kvn::KvnPtr<kvn::IKvnPage> APage,
                                         TDatafieldTextType ADataFieldExtra,
                                         kvn::KvnPtr<kvn::IKvnDrawing> ADrawing)
    : FText(std::move(AText)), FPage(std::move(APage)), FDataFieldExtra(ADataFieldExtra),
      FDrawing(std::move(ADrawing))
{
    ++RegularLinks;
}

TKvnRegularTextLink::~TKvnRegularTextLink()
{
    --RegularLinks;
}

int TKvnRegularTextLink::LiveCount()
{
    return RegularLinks;
}

// The text's own drawing takes precedence over the one passed to the constructor, which serves
// only when the text does not offer IKvnObject. The result may be empty, and TDocumentWrite
// accepts that.
kvn::KvnPtr<kvn::IKvnDocument> TKvnRegularTextLink::Document() const
{
    kvn::KvnPtr<kvn::IKvnDrawing> Drawing = FDrawing;
    if (const auto Object = FText.Query<kvn::IKvnObject>())
        Drawing = S::IKvnObject(Object).Get_OwnerDrawing();
    if (!Drawing)
        return {};
    return S::IKvnDrawing(Drawing).Get_Document();
}

bool TKvnRegularTextLink::NotTranslated() const
{
    return S::IKvnText(FText).Get_TranslateLock();
}

void TKvnRegularTextLink::SetNotTranslated(bool AValue)
{
    // Setting the value it already has must not open an undo group or mark the document changed.
    if (S::IKvnText(FText).Get_TranslateLock() == AValue)
        return;
    // The guard needs a name: an unnamed temporary would be destroyed at the end of this line and
    // close the undo group before the write. A link without a page opens no group.
    TDocumentWrite Write(Document(), bool(FPage), 401, "Text properties");
    S::IKvnText(FText).Set_TranslateLock(AValue);
}

String TKvnRegularTextLink::Value() const
{
    // A text of type 2 is a datafield with three separate texts, and FDataFieldExtra tells which
    // one this link stands for. Any value other than name or value, df_NotDF included, means the
    // text in front.
    if (S::IKvnText(FText).Get_TextType() == 2) {
        const S::IKvnDatafield Field(FText.Query<kvn::IKvnDatafield>());
        if (FDataFieldExtra == TDatafieldTextType::df_FieldName)
            return Field.Get_FieldName();
        if (FDataFieldExtra == TDatafieldTextType::df_FieldValue)
            return Field.Get_Text();
        return Field.Get_PreText();
    }
    return S::IKvnText(FText).Get_Text();
}

void TKvnRegularTextLink::SetValue(const String& AValue)
{
    TDocumentWrite Write(Document(), bool(FPage), 152, "Place Text");
    if (S::IKvnText(FText).Get_TextType() != 2) {
        S::IKvnText(FText).Set_Text(AValue);
        return;
    }
    // An empty part stays empty: a translation never fills in a field the project left blank.
    const S::IKvnDatafield Field(FText.Query<kvn::IKvnDatafield>());
    // Value reads the same part of the field that the branches below write, so the comparison is
    // always with the text about to be replaced.
    const String Old = Value();
    if (Old.isEmpty() || Old == AValue)
        return;
    if (FDataFieldExtra == TDatafieldTextType::df_FieldName)
        Field.Set_FieldName(AValue);
    else if (FDataFieldExtra == TDatafieldTextType::df_FieldValue)
        Field.Set_Text(AValue);
    else
        Field.Set_PreText(AValue);
}

String TKvnProjectTitleTextLink::Value() const
{
    return S::IKvnDrawing(FDrawing).Get_Title();
}

void TKvnProjectTitleTextLink::SetValue(const String& AValue)
{
    S::IKvnDrawing(FDrawing).Set_Title(AValue);
}

String TKvnPageTitleTextLink::Value() const
{
    return S::IKvnPage(FPage).Get_Title();
}

void TKvnPageTitleTextLink::SetValue(const String& AValue)
{
    S::IKvnPage(FPage).Set_Title(AValue);
}

String TKvnPageNumberTextLink::Value() const
{
    return S::IKvnPage(FPage).Get_PageNumber();
}

void TKvnPageNumberTextLink::SetValue(const String& AValue)
{
    S::IKvnPage(FPage).Set_PageNumber(AValue);
}

String TKvnSymbolTitleTextLink::Value() const
{
    return S::IKvnFigure(FLibType.Query<kvn::IKvnFigure>()).Get_Title();
}

void TKvnSymbolTitleTextLink::SetValue(const String& AValue)
{
    S::IKvnFigure(FLibType.Query<kvn::IKvnFigure>()).Set_Title(AValue);
}

String TKvnProjectDataTextLink::Value() const
{
    // FIndex goes to the drawing as it is, while the data definitions first subtract the lower
    // bound of their array.
    return S::IKvnDrawing(FDrawing).Get_ProjectUserData(FIndex);
}

void TKvnProjectDataTextLink::SetValue(const String& AValue)
{
    S::IKvnDrawing(FDrawing).Set_ProjectUserData(FIndex, AValue);
}

String TKvnPageDataTextLink::Value() const
{
    return S::IKvnPage(FPage).Get_LocalUserData(FIndex);
}

void TKvnPageDataTextLink::SetValue(const String& AValue)
{
    S::IKvnPage(FPage).Set_LocalUserData(FIndex, AValue);
}

QVariant TKvnProjectDataDefsTextLink::Defs() const
{
    return S::IKvnDrawing(FDrawing).Get_ProjectAskData();
}

void TKvnProjectDataDefsTextLink::SetDefs(const QVariant& AValue) const
{
    S::IKvnDrawing(FDrawing).Set_ProjectAskData(AValue);
}

QVariant TKvnPageDataDefsTextLink::Defs() const
{
    return S::IKvnDrawing(FDrawing).Get_LocalAskData();
}

void TKvnPageDataDefsTextLink::SetDefs(const QVariant& AValue) const
{
    S::IKvnDrawing(FDrawing).Set_LocalAskData(AValue);
}

// FIndex counts from the array's lower bound, not from 0: with a lower bound of 1, index 3 is
// Items[2]. An index outside the array reads as empty here, whereas SetValue raises ERangeError
// for it.
String TKvnProjectDataDefsTextLink::Value() const
{
    int Low = 0;
    const QVariantList Items = KvnArrayItems(Defs(), &Low);
    const int I = FIndex - Low;
    return I >= 0 && I < Items.size() ? Items[I].toString() : String();
}

void TKvnProjectDataDefsTextLink::SetValue(const String& AValue)
{
    int Low = 0;
    QVariantList Items = KvnArrayItems(Defs(), &Low);
    const int I = FIndex - Low;
    if (I < 0 || I >= Items.size())
        throw ERangeError(QStringLiteral("Data definition index %1 out of range").arg(FIndex));
    // Items is a local copy, so the change reaches the drawing only through SetDefs. The lower
    // bound is written back with it; otherwise the indexes held by other links would point at
    // different entries.
    Items[I] = AValue;
    kvn::KvnArrayValue A;
    A.LowerBound = Low;
    A.Items = Items;
    SetDefs(QVariant::fromValue(A));
}

// Visits the designations of the aspects 0 to 2 in turn, passing over absent lists and empty
// items. AVisit returns true to go on; false ends the whole walk, not just the current list. A
// drawing without IKvnReferenceDesignations2 gets no visit.
void ForEachDesignation(
    const kvn::KvnPtr<kvn::IKvnDrawing>& ADrawing,
    const std::function<bool(const kvn::KvnPtr<kvn::IKvnReferenceDesignation>&)>& AVisit)
{
    const auto Designations = S::IKvnDrawing(ADrawing)
                                  .Get_ReferenceDesignations()
                                  .Query<kvn::IKvnReferenceDesignations2>();
    if (!Designations)
        return;
    for (int Aspect = 0; Aspect <= 2; ++Aspect) {
        const S::IKvnReferenceDesignationList List(
            S::IKvnReferenceDesignations2(Designations).Get_List(Aspect));
        if (!List)
            continue;
        for (int I = 0, N = List.Get_Count(); I < N; ++I)
            if (const kvn::KvnPtr<kvn::IKvnReferenceDesignation> D = List.Get_Item(I);
                D && !AVisit(D))
                return;
    }
}

// Searches afresh on each call, comparing without regard to case. The first match wins, so an
// identifier found under aspects 0 and 2 yields the one from 0. With no match the result is empty:
// Value then returns an empty string and SetValue does nothing.
kvn::KvnPtr<kvn::IKvnReferenceDesignation> TKvnRefDesDescriptionTextLink::Find() const
{
    kvn::KvnPtr<kvn::IKvnReferenceDesignation> Found;
    ForEachDesignation(FDrawing, [this, &Found](const auto& D) {
        if (S::IKvnReferenceDesignation(D).Get_Designation().compare(FIdent, Qt::CaseInsensitive) !=
            0)
            return true;
        Found = D;
        return false;
    });
    return Found;
}

String TKvnRefDesDescriptionTextLink::Value() const
{
    const auto D = Find();
    return D ? S::IKvnReferenceDesignation(D).Get_Description() : String();
}

void TKvnRefDesDescriptionTextLink::SetValue(const String& AValue)
{
    if (const auto D = Find())
        S::IKvnReferenceDesignation(D).Set_Description(AValue);
}

String TKvnSignalRefPrefixTextLink::Value() const
{
    const kvn::KvnPtr<kvn::IKvnReference> R = S::IKvnSymbol(FSymbol).Get_Reference();
    return R ? S::IKvnReference(R).Get_PreText() : String();
}

// A symbol without a reference has no prefix to hold, so the write is dropped silently, just as
// reading gives an empty string.
void TKvnSignalRefPrefixTextLink::SetValue(const String& AValue)
{
    if (const kvn::KvnPtr<kvn::IKvnReference> R = S::IKvnSymbol(FSymbol).Get_Reference())
        S::IKvnReference(R).Set_PreText(AValue);
}

// ---------------------------------------------------------------------------------------------

std::unique_ptr<TKvnTextLink> MakeTextLink(const TTextOriginData& AState,
                                           const kvn::KvnPtr<kvn::IKvnText>& AText)
{
    using K = TOriginTextType;
    // A text object takes precedence over the origin type, which then only selects the part of a
    // datafield. Outside the datafield container the part stays df_NotDF.
    if (AText) {
        TDatafieldTextType Extra = TDatafieldTextType::df_NotDF;
        if (AState.TextTypeContainer == TTextTypeContainer::tcDatafields) {
            if (AState.OriginTextType == K::ottNormal)
                Extra = TDatafieldTextType::df_PreText;
            else if (AState.OriginTextType == K::ottSymbolDatafieldValue)
                Extra = TDatafieldTextType::df_FieldValue;
            else if (AState.OriginTextType == K::ottSymbolDatafieldName)
                Extra = TDatafieldTextType::df_FieldName;
        }
        return std::make_unique<TKvnRegularTextLink>(AText, AState.Page, Extra, AState.Drawing);
    }
    switch (AState.OriginTextType) {
    case K::ottProjectData:
        return std::make_unique<TKvnProjectDataTextLink>(AState.TextIndex, AState.Drawing);
    case K::ottProjectDataDefs:
        return std::make_unique<TKvnProjectDataDefsTextLink>(AState.TextIndex, AState.Drawing);
    case K::ottPageData:
        return std::make_unique<TKvnPageDataTextLink>(AState.TextIndex, AState.Page);
    case K::ottPageDataDefs:
        // Page data definitions are read from the drawing, so this link gets the drawing, while
        // the page data itself needs the page.
        return std::make_unique<TKvnPageDataDefsTextLink>(AState.TextIndex, AState.Drawing);
    case K::ottSymbolTitle:
        return std::make_unique<TKvnSymbolTitleTextLink>(AState.LibType);
    case K::ottPageNumberNotChapter:
    case K::ottPageNumberChapter:
        return std::make_unique<TKvnPageNumberTextLink>(AState.Page);
    case K::ottPageTitle:
        return std::make_unique<TKvnPageTitleTextLink>(AState.Page);
    case K::ottProjectTitle:
        return std::make_unique<TKvnProjectTitleTextLink>(AState.Drawing);
    case K::ottRefDesDescription:
        return std::make_unique<TKvnRefDesDescriptionTextLink>(AState.Drawing, AState.TextIdent);
    case K::ottSignalRefPrefix:
        return std::make_unique<TKvnSignalRefPrefixTextLink>(AState.Symbol);
    // An origin that has neither a text object nor a case above raises, so a caller never receives
    // a null link.
    default:
        throw Exception(QStringLiteral("Cannot resolve KvnTextLink"));
    }
}

} // namespace translation
