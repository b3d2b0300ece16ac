/*
 * Keeps a data field's content (pretext, data string, flags, options, link and data pointer) and
 * composes the text these give. Values come in through the bound data function: UpdateData stores
 * one, while a computed field fetches again when its text is composed. GetDrawText builds the
 * string that display text and searching share, cut or filled to the field width by FitToWidth.
 * The flags and the number decide how a data pointer is held, so both have to be set before
 * SetDataPtr is called. Fields numbered 300 also exchange tagged values with string lists, group
 * by group.
 */
#include "symbols/DataField.h"

#include "foundation/DataTags.h"
#include "foundation/TextUtils.h"
#include "model/CanvasRoutines.h"
#include "model/DrawControl.h"
#include "model/DrawSwitches.h"
#include "model/Markers.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/DataFieldNumbers.h"
#include "symbols/DynBitPicture.h"
#include "symbols/LibType.h"
#include "symbols/Reference.h"

#include <algorithm>
#include <limits>

namespace {

// One flag for all fields of the program; it stays on until a caller switches it off again.
bool GLibraryPreview = false;

// Replaces one character by one, so the length stays the same: "A^B" becomes "A B".
String BlankLineBreaks(String S)
{
    return S.replace(QChar(TextLineBreak), QChar(u' '));
}

// Adds in 64 bits and clamps afterwards, so the largest Integer plus 1 stays the largest instead
// of wrapping to a negative index.
Integer SaturatedAdd(Integer A, Integer B)
{
    return Integer(std::clamp<Int64>(Int64(A) + B, std::numeric_limits<Integer>::min(),
                                     std::numeric_limits<Integer>::max()));
}

} // namespace

bool IsDataFieldPlaceholder(const String& AValue)
{
    // The empty test has to come first, since an empty string has no character 0 to read.
    return !AValue.isEmpty() && AValue[0] == QChar(DataFieldPlaceholder);
}

bool DataFieldLibraryPreview()
{
    return GLibraryPreview;
}

void SetDataFieldLibraryPreview(bool Value)
{
    GLibraryPreview = Value;
}

// ---------------------------------------------------------------------------------------------
// Creation, copies, comparison

TDataField::TDataField(const String& AText, Integer AWidth, Integer AHeight, Integer ADirection,
                       TTextOrigin AOrigin, TColor APenIndex, const T3DLongPoint& APosition)
    : TGdrText(AText, AWidth, AHeight, ADirection, AOrigin, APenIndex, APosition)
{
    SetTextType(tt_DataField);
}

TDataField::~TDataField()
{
    // Going through SetDataPtr gives back the reference on a held library type; the pointer itself
    // is not deleted here.
    SetDataPtr(nullptr);
}

TDataField* TDataField::Copy() const
{
    auto* D = new TDataField(IsSymbolField() ? String() : TheText(), StoredWidth(), Height(),
                             Direction(), Origin(), PenIndex(), Position());
    // The status word and every text field; the link is not copied.
    D->CopyFields(*this);
    D->FPreStr = FPreStr;
    D->FDataStatus = FDataStatus;
    // The options are owned by one field, so the copy gets its own object or none.
    D->FOptionsEx.reset(FOptionsEx ? FOptionsEx->Copy() : nullptr);
    D->FDataNo = FDataNo;
    D->DataFunction = DataFunction;
    // Number and status are already copied at this point. SetDataPtr reads both to decide whether
    // the copy takes its own reference on a library type.
    D->SetDataPtr(FDataPtr);
    // Written directly, because SetDataText would drop the string of an object-data or computed
    // field.
    D->FDataStr = FDataStr;
    D->FFillCh = FFillCh;
    return D;
}

// Takes the parameters of another data field; an object of another type, or null, raises the
// invalid cast error before anything is changed. The link is left as it is.
void TDataField::CopyParms(const TMainObject* AObject)
{
    const auto* D = dynamic_cast<const TDataField*>(AObject);
    if (!D)
        RaiseInvalidCast();
    TGdrText::CopyParms(D);
    FDataNo = D->FDataNo;
    SetFieldWidth(D->FieldWidth());
    FPreStr = D->FPreStr;
    FDataStatus = D->FDataStatus;
    FOptionsEx.reset(D->FOptionsEx ? D->FOptionsEx->Copy() : nullptr);
    FFillCh = D->FFillCh;
    // The flags tested here are the ones just taken from the source. Only an object-data source
    // passes its pointer on; otherwise this field keeps the pointer it had.
    if (ObjectData())
        SetDataPtr(D->FDataPtr);
    FDataStr = D->FDataStr;
    DataFunction = D->DataFunction;
}

int TDataField::SizeIs() const
{
    int Size = int(sizeof(TDataField)) + int(TheText().size());
    if (!IsSymbolField())
        Size += int(FPreStr.size());
    if (!ObjectData() && FDataPtr)
        Size += int(FDataStr.size());
    return Size;
}

// Data string, pointer, extended options and link take no part, so two fields of the same
// definition match even when they currently hold different values.
bool TDataField::ObjCompare(const TMainObject* AObject) const
{
    const auto* D = dynamic_cast<const TDataField*>(AObject);
    // These bits are cleared on both sides before comparing, so a field in the design view equals
    // the same field showing its data.
    constexpr Word Ignored = ds_ShowData | ds_SymbolField | 0x8000;
    return D && (FDataStatus & ~Ignored) == (D->FDataStatus & ~Ignored) && FDataNo == D->FDataNo &&
           FFillCh == D->FFillCh && FPreStr == D->FPreStr && TGdrText::ObjCompare(D);
}

String TDataField::GetDebugString() const
{
    return FPreStr + u'=' + FDataStr;
}

// ---------------------------------------------------------------------------------------------
// Properties

bool TDataField::PictureField() const
{
    return IsPictureDataFieldNo(FDataNo);
}

bool TDataField::StdFigurField() const
{
    return IsStdFigurFieldNo(FDataNo);
}

bool TDataField::SymField() const
{
    // The standard figure numbers are ruled out first, so their pretext is not taken for a symbol
    // file even when it contains the mark.
    return !StdFigurField() && FPreStr.contains(QStringLiteral("#SYM#"));
}

void TDataField::SetDataNo(Integer Value)
{
    FDataNo = Value;
    // Options that exist already are kept when the number changes; a caller that wants others has
    // to pass them to SetOptionsEx.
    if (!FOptionsEx)
        FOptionsEx.reset(TDfOptions::CreateFromDataNo(Value));
}

void TDataField::SetOptions(Byte Value)
{
    // 0x70FF clears bits 8 to 11 and 15, the places of the option byte, and keeps the rest,
    // including ds_KeepLineBreak in bit 12. For example, status 0x1001 with Value 0xFF becomes
    // 0x9F01.
    FDataStatus = Word((FDataStatus & 0x70FF) | (Word(Value & ds_OptionMask) << 8));
}

// The field keeps ownership of the result; the pointer is good until SetOptionsEx, CopyParms or
// the destructor replaces or frees the options.
TDfOptions* TDataField::OptionsEx()
{
    if (!FOptionsEx)
        FOptionsEx.reset(TDfOptions::CreateFromDataNo(FDataNo));
    return FOptionsEx.get();
}

void TDataField::SetOptionsEx(TDfOptions* Value)
{
    // Handing back the pointer the field already owns must do nothing, because reset would delete
    // the object and then keep its address.
    if (Value != FOptionsEx.get())
        FOptionsEx.reset(Value);
}

void TDataField::SetDataPtr(TObject* Value)
{
    // An unchanged pointer returns before the flags are looked at, so changing flags or number
    // later does not by itself start or end the holding.
    if (Value == FDataPtr)
        return;
    // Only an object-data field other than a picture holds its library type.
    TGdrLibType* Old = FHeld;
    // A picture, or a pointer of a field without ds_ObjectData, is stored without a reference; its
    // owner has to keep it alive.
    FHeld = ObjectData() && !PictureField() ? dynamic_cast<TGdrLibType*>(Value) : nullptr;
    FDataPtr = Value;
    if (FHeld)
        FHeld->AddRefCount();
    // The old type is released last, when both members already name the new value, so the field no
    // longer refers to it if the release ends its life.
    if (Old)
        Old->ReleaseRefCount(true);
}

void TDataField::SetDataText(const String& AText)
{
    // Text for an object-data or computed field is dropped without a message.
    if (!ObjectData() && !Computed())
        FDataStr = AText;
}

String TDataField::GetDataStr() const
{
    if (const TGdrLibType* L = HeldLibType())
        return L->LibName();
    return FDataStr;
}

// Creates the link on first use, so even a setter that is given null or 0 leaves the field with a
// link.
TDFLinkData& TDataField::Link()
{
    if (!FFieldLink)
        FFieldLink = std::make_unique<TDFLinkData>();
    return *FFieldLink;
}

void TDataField::SetLinkPage(TObject* Value)
{
    // Dropping the link also loses symbol, connection, page target and the three indexes, so a
    // caller clearing the page must do so before setting the others.
    if (!Value) {
        FFieldLink.reset();
        return;
    }
    Link().SetPage(Value);
}

void TDataField::SetLinkSymbol(TObject* Value)
{
    Link().SetSymbol(Value);
}

void TDataField::SetLinkConnection(TObject* Value)
{
    Link().SetConnection(Value);
}

bool TDataField::AllowTabbed() const
{
    return Origin() == to_LB || Origin() == to_LC || Origin() == to_LT;
}

void TDataField::SetLibTypeUsed()
{
    if (TGdrLibType* L = HeldLibType())
        L->SetUsed(true);
}

void TDataField::FindLibTypeUsed(TMainObject* ALibType, TObjectList*& FoundList)
{
    // The null test matters: a field without a library type holds null and would otherwise match a
    // null argument.
    if (!ALibType || HeldLibType() != ALibType)
        return;
    // The list is created at the first hit, so the caller's pointer stays as it was when nothing
    // matches.
    if (!FoundList)
        FoundList = new TObjectList(0);
    FoundList->Add(this);
}

// ---------------------------------------------------------------------------------------------
// Values

String TDataField::Fetch(const String& ADataName, Integer AIndex, bool WithField)
{
    if (!DataFunction)
        return String();
    return DataFunction(ADataName, AIndex, Options(), OptionsEx(), WithField ? this : nullptr);
}

String TDataField::DrawDataName() const
{
    // These three numbers carry their data name in the pretext, the others in the own text.
    // UpdateData makes its own choice, with number 51 as the exception.
    return FDataNo == 18 || FDataNo == 36 || FDataNo == 38 ? FPreStr : TheText();
}

String TDataField::EvaluatedData()
{
    // A computed field without a data function falls back to the stored string, where a plain
    // Fetch would return an empty one.
    return Computed() && DataFunction ? Fetch(DrawDataName(), 0, true) : FDataStr;
}

void TDataField::UpdateData(Integer AIndex)
{
    if (!ObjectData()) {
        String V = Fetch(FDataNo == 51 ? FPreStr : TheText(), AIndex, true);
        if (Has(ds_LineBreakBlank) && !KeepLineBreak())
            V = BlankLineBreaks(V);
        // For a computed field SetDataText ignores the value, but the fetch has still run with the
        // field passed to the function.
        SetDataText(V);
        return;
    }
    if (StdFigurField()) {
        // The returned string is not used; the call is made for what the function does to the
        // field it is given.
        Fetch(TheText(), AIndex, true);
        return;
    }
    // Here the value only answers whether there is data: empty clears the pointer, anything else
    // loads the library type named in the pretext.
    const String V = Fetch(TheText(), AIndex, false);
    SetDataPtr(V.isEmpty() ? nullptr : SymFieldLoad());
}

TGdrLibType* TDataField::SymFieldLoad()
{
    if (!SymField())
        return nullptr;
    // Skips the five characters of "#SYM#", so "#SYM#valve" gives the file name "valve".
    const String FileName = FPreStr.mid(5);
    if (::IsBlank(FileName))
        return nullptr;
    IActiveSymbolProject* Project = ActiveSymbolProject();
    return Project ? Project->LoadSymbolFileAsLibType(FileName) : nullptr;
}

void TDataField::GetRefIDOrRefRemarksDatafieldValue(Integer AFrom, Integer AEndIndex,
                                                    String& DispBuf2, Integer ACounted)
{
    // Each value passes through the data string while it is fetched; the string the field held
    // (what the file stored) comes back, so an export does not empty it for the next save.
    const TSwitchSaver<String> Stored(FDataStr, FDataStr);
    Integer J = std::max<Integer>(AFrom, 0);
    Integer EndIndex = AEndIndex;
    Integer Fetched = 0;
    // Placeholders before the first value asked for do not count.
    for (Integer K = 1; K < J && Fetched < MaxDataFieldValues; ++K, ++Fetched)
        if (IsDataFieldPlaceholder(Fetch(TheText(), K, false))) {
            J = SaturatedAdd(J, 1);
            EndIndex = SaturatedAdd(EndIndex, 1);
        }
    // For number 14 a line break inside a value would look like the start of another value, so
    // breaks already in the buffer become blanks; new values get the same below.
    if (FDataNo == 14)
        DispBuf2 = BlankLineBreaks(DispBuf2);
    Integer I = ACounted;
    // Bounds the loop even if the data function never answers with an empty value. Skipped
    // placeholders use up a turn here, though they do not raise I.
    for (Integer Taken = 0; Taken < MaxDataFieldValues; ++Taken) {
        String V = Fetch(TheText(), J, false);
        FDataStr = V;
        // An empty value ends the list; it adds no empty line.
        if (V.isEmpty())
            break;
        if (!IsDataFieldPlaceholder(V)) {
            if (FDataNo == 14)
                V = BlankLineBreaks(V);
            if (!DispBuf2.isEmpty())
                DispBuf2 += QChar(TextLineBreak);
            DispBuf2 += V;
            I = SaturatedAdd(I, 1);
        }
        if (J == std::numeric_limits<Integer>::max() || I > EndIndex)
            break;
        ++J;
    }
}

// ---------------------------------------------------------------------------------------------
// Composition

bool TDataField::GetFilledStr(TDrawControl* ADCt, String& AStr, Integer ALen) const
{
    const Integer W = FieldWidth();
    // A blank as fill character means no filling, and width 0 means the field has no limit to fill
    // up to.
    if (FFillCh == QChar(u' ') || W == 0)
        return false;
    if (FontNo() > 0 && ADCt) {
        const TTextProperties Props = TextProperties();
        const Integer S =
            TGdrTextUtils::GetColumnInfo(Props, AStr, ADCt, QChar(TextLineBreak)).TotWidth;
        const Integer L = SaturatedCoordinate(double(Width()) * W * 1.5 * 100);
        const Integer F =
            TGdrTextUtils::GetColumnInfo(Props, String(FFillCh), ADCt, QChar(TextLineBreak))
                .TotWidth;
        // F has to be above 0 because it is the divisor. With Width 10 and field width 8, L is
        // 12000; a text measuring 9000 and a fill character of 750 give 4 more characters.
        if (S < L && F > 0) {
            const Integer N = std::min<Integer>(SaturatedCoordinate(double(L - S) / F), 4096);
            AStr += String(N, FFillCh);
        }
        return true;
    }
    // Without a font or drawing control, characters are counted: ALen 5 in a field of 8 adds 3.
    if (ALen < W)
        AStr += String(W - ALen, FFillCh);
    return false;
}

String TDataField::FitToWidth(TDrawControl* ADCt, String AText) const
{
    if (AText.isEmpty())
        return AText;
    if (!KeepLineBreak() && Computed())
        AText = BlankLineBreaks(AText);
    const Integer W = FieldWidth();
    if (W == 0)
        return AText;
    bool TooLong;
    if (FontNo() > 0 && ADCt) {
        const Integer Measured =
            TGdrTextUtils::GetColumnInfo(TextProperties(), AText, ADCt, QChar(TextLineBreak))
                .TotWidth;
        // The last character counts without the half-width gap, so the limit is a little below the
        // length GetFilledStr fills to: Width 10 and field width 8 give 11500 here and 12000
        // there.
        TooLong = Measured > SaturatedCoordinate(double(Width()) * ((W - 1) * 1.5 + 1) * 100);
    } else {
        TooLong = AText.size() > W;
    }
    if (!TooLong) {
        // The result is not needed here; the padding is appended to AText itself.
        GetFilledStr(ADCt, AText, Integer(AText.size()));
        return AText;
    }
    // Cutting goes by character count even when the length was measured. With wrapping on, only a
    // computed text is broken into lines here; another one is returned whole.
    if (!WrapText()) {
        AText.truncate(W);
    } else if (Computed()) {
        String Wrapped;
        ::WrapText(AText, QChar(TextLineBreak), W, KeepLineBreak(), Wrapped);
        AText = Wrapped;
    }
    return AText;
}

// ATheText is used in the design view only; with data shown, the name comes from the field itself.
// A computed value goes into a local string, so the stored data string is not overwritten here.
bool TDataField::GetDrawText(const String& ATheText, TDrawControl* ADCt, String& AText)
{
    if (!ShowData()) {
        if (FDataNo == 84)
            AText = QStringLiteral("#");
        else if (PictureField())
            AText = QStringLiteral(" ");
        else
            AText = FPreStr + ATheText;
        AText = FitToWidth(ADCt, AText);
        return true;
    }
    if (ObjectData()) {
        AText = PictureField() ? QStringLiteral(" ") : FPreStr + u' ';
        return true;
    }
    String V = FDataStr;
    if (Computed() && DataFunction)
        V = Fetch(DrawDataName(), 0, true);
    if (FDataNo == 84) {
        AText = QStringLiteral("#");
        return true;
    }
    AText = ComposeDataFieldText(FPreStr, V, ShowTextOnData(), false);
    if (!FPreStr.isEmpty() || !V.isEmpty())
        AText = FitToWidth(ADCt, AText);
    return true;
}

String TDataField::GetPASDisplayText()
{
    String S;
    // Without a drawing control the width is judged by character count, so the result does not
    // depend on a font or screen.
    GetDrawText(TheText(), nullptr, S);
    return S;
}

bool TDataField::IsBlank()
{
    if (ObjectData())
        return PictureField() && dynamic_cast<TExtObj*>(FDataPtr) != nullptr;
    String S;
    GetDrawText(TheText(), nullptr, S);
    return ::IsBlank(S);
}

TGdrText* TDataField::FindText(bool AllText, bool CaseCmp, const String& AText)
{
    String S;
    GetDrawText(TheText(), nullptr, S);
    // A field that shows nothing never matches, not even an empty search text, which any string
    // contains.
    if (::IsBlank(S))
        return nullptr;
    const Qt::CaseSensitivity Cs = CaseCmp ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const bool Found = AllText ? S.compare(AText, Cs) == 0 : S.contains(AText, Cs);
    return Found ? this : nullptr;
}

TLongRectPoints TDataField::GetTextRectPoints(const String& ATextStr, TDrawControl* ADCt,
                                              bool SubIsoOri, const T3DLongPoint& APosition)
{
    try {
        T3DLongPoint P = APosition;
        // A value that begins with a tab is drawn shifted, so its rectangle has to be measured
        // from the same shifted position.
        if (!ObjectData() && FDataNo != 84 && FDataStr.startsWith(u'\t'))
            P = TabbedPosition(P);
        return TGdrText::GetTextRectPoints(ATextStr, ADCt, SubIsoOri, P);
    } catch (const Exception&) {
        // An Exception raised while shifting or measuring ends here, and the caller gets a default
        // rectangle.
        return TLongRectPoints{};
    }
}

T3DLongPoint TDataField::GetPicturePos(TTextOrigin AOrigin, const T3DLongPoint& APos, Integer ADir,
                                       Integer PWidth, Integer PHeight) const
{
    return DataFieldPicturePos(AOrigin, APos, ADir, PWidth, PHeight);
}

// ---------------------------------------------------------------------------------------------
// Data tags (sub-drawings, number 300)

bool TDataField::SetDataTagNo()
{
    if (FDataNo != 300 || FDataPtr)
        return false;
    int N = 0;
    const bool Found = GetDataTagNo(FDataStr, N);
    // Tag 0 stands for no tag: SetDataTagGroup and GetDataList both pass over such a field, so
    // this has to run before them.
    SetTag(Found ? Cardinal(N) : 0);
    SetTagText(Found ? MakeDataTagText(TheText()) : String());
    return Found;
}

bool TDataField::SetDataTagGroup(Integer AGroupNo, bool CleanText)
{
    if (FDataNo != 300 || TagNo() < 1 || AGroupNo < 0 || AGroupNo > MaxDataTagGroup)
        return false;
    SetGroupNo(AGroupNo);
    if (CleanText && FDataStr.contains(QStringLiteral("/@"))) {
        FDataStr.clear();
        SetDataPtr(nullptr);
    }
    return true;
}

bool TDataField::SetDataList(Integer AGroupNo, TStrings* AList, TReferenceIDs*)
{
    if (FDataNo != 300)
        return false;
    const Integer Pos = DataListValuePos(AGroupNo, AList);
    // Position 0 is refused along with negative ones, and the upper test keeps the read below
    // inside the list.
    if (Pos <= 0 || Pos >= AList->Count())
        return false;
    SetDataText(AList->Strings(Pos));
    BecomeDataListCarrier(AList, Pos);
    return true;
}

void TDataField::GetDataList(TObject* AOwner, Integer AGroupNo, Integer& NextGrpNo, bool,
                             TStrings* ANames, TTagStrings* AList)
{
    // The caller passes the same NextGrpNo through all fields. When it equals the group now being
    // collected it is reset to 0, meaning no later group found yet.
    if (AGroupNo == NextGrpNo)
        NextGrpNo = 0;
    if (FDataNo != 300 || TagNo() == 0)
        return;
    const Integer Group = GroupNo();
    if (Group == AGroupNo) {
        const String Key = QString::number(TagNo());
        if (AList) {
            const Integer Pos = AddDataListValue(Key, FDataStr, TagText(), AList);
            // Field and owner are attached to the same entry, so both can be reached from the
            // value.
            AList->AddTagObject(Pos, this);
            if (AOwner)
                AList->AddTagObject(Pos, AOwner);
        }
        if (ANames)
            AddDataListValue(Key, TheText(), String(), ANames);
    } else if (Group > AGroupNo && (NextGrpNo == 0 || NextGrpNo > Group)) {
        // Keeps the smallest group above the one asked for: with AGroupNo 2 and fields in groups
        // 5, 3 and 7, NextGrpNo goes from 0 to 5, then 3, and stays 3.
        NextGrpNo = Group;
    }
}
