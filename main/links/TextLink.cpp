/*
 * Carries the drawing properties of texts and the data properties of data fields from model
 * objects into a link, through dialog values and back onto other objects. A property is a value
 * with a validity flag: the first object gathered assigns it, later ones are compared with it, and
 * a difference clears the flag so that writing skips that property. Dialog getters show an
 * undetermined property as -1 or an empty text, or as its last valid value when that mode is on.
 * Callers reset the link first, then gather, optionally pass through the dialog, and write last.
 * Data fields pack base text, link field and range into one pre-text, which is split on reading
 * and joined again on writing.
 */
#include "links/TextLink.h"

#include "foundation/TextUtils.h"
#include "foundation/Units.h"
#include "links/LinkSettings.h"
#include "model/CompTexts.h"
#include "model/GdrText.h"
#include "model/TextFont.h"
#include "model/Texts.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"

namespace links {

// The empty text for 0 is read back as 0 by ParseFieldWidth, so a shown width survives the way
// through a dialog.
String FieldWidthText(Byte V)
{
    return V == 0 ? String() : String::number(V);
}

bool ParseFieldWidth(const String& S, Byte& V)
{
    Integer N = 0;
    // A blank text skips the conversion and leaves N at 0, so it counts as a valid 0 and not as an
    // error.
    if (!IsBlank(S) && !TryTextToInt(S.trimmed(), N))
        return false;
    if (N < 0 || N > 255)
        return false;
    // The range check above makes the narrowing exact: "12" gives 12, "255" gives 0, and "256" or
    // "-1" has already returned false with V untouched.
    V = N == 255 ? 0 : Byte(N);
    return true;
}

namespace {

// The text after AOpen up to the first AClose behind it (to the end without one).
String Item(const String& APreText, const QString& AOpen, const QString& AClose)
{
    // Without AOpen the result is empty, which callers cannot tell from an item that is present
    // but empty. With AOpen "%[R:" and AClose "]", the text "No. %[R:1-5]" gives "1-5".
    const qsizetype At = APreText.indexOf(AOpen);
    if (At < 0)
        return {};
    const qsizetype From = At + AOpen.size();
    // The search starts behind AOpen, so a closing mark that belongs to an earlier item is not
    // taken for this one's end.
    const qsizetype To = APreText.indexOf(AClose, From);
    return To < 0 ? APreText.mid(From) : APreText.mid(From, To - From);
}

} // namespace

String PreTextLinkField(const String& APreText)
{
    return Item(APreText, QStringLiteral("%[F:"), QStringLiteral("(n)]"));
}

String PreTextDataRange(const String& APreText)
{
    return Item(APreText, QStringLiteral("%[R:"), QStringLiteral("]"));
}

// Cuts at whichever of the two marks comes first, so their order in the pre-text does not matter:
// "No. %[R:1]%[F:A(n)]" gives "No. ". Other "%[" sequences stay in the base, and a text without
// marks comes back whole.
String PreTextBase(const String& APreText)
{
    qsizetype Cut = APreText.size();
    for (const QString& Open : {QStringLiteral("%[F:"), QStringLiteral("%[R:")}) {
        const qsizetype At = APreText.indexOf(Open);
        if (At >= 0 && At < Cut)
            Cut = At;
    }
    return APreText.left(Cut);
}

} // namespace links

// ---- TTextLink

TTextLink::TTextLink() : FPenIndex(links::DefaultPenIndex()), LPenIndex(FPenIndex)
{
    // Bit 17 holds the value of Visible, not its validity flag, so a new link starts out as
    // visible.
    SetBit(17, true);
    // Last-valid mode makes the getters used by FillDialogValues fall back to the L members, so
    // the dialog starts with the default values, not with -1 and blanks. It has to be switched off
    // again afterwards, or later undetermined values would show as determined.
    SetLastValidMode(true);
    FillDialogValues(false);
    SetLastValidMode(false);
    DProportionalEnabled = DBoldEnabled = DItalicEnabled = DUnderlineEnabled = true;
    DVisibleEnabled = DFixedEnabled = DTranslateLockEnabled = DFieldWidthEnabled = true;
    DWrapTextEnabled = DSuppressLineBreakEnabled = true;
    DProportional = FProportional;
    DBold = FBold;
    DItalic = FItalic;
    DUnderline = FUnderline;
    DVisible = Visible();
    DFixed = Fixed();
    DWrapText = WrapText();
    DSuppressLineBreak = SuppressLineBreak();
    DTranslateLock = false;
}

void TTextLink::SetAllValidFlags(bool ASetIt)
{
    // Bits 16 to 19 are left out because they hold the values of Fixed, Visible, WrapText and
    // SuppressLineBreak. Underline has its flag at bit 20, behind them, and needs a call of its
    // own.
    SetBits(0, 15, ASetIt);
    SetBit(20, ASetIt);
}

// Does for the plain bool members what Put does for the others, but without a last valid value.
// Comparing can clear the flag and never sets it: for bold, plain, bold the second text clears it,
// and the third, though equal to the stored value, leaves it cleared.
void TTextLink::PutField(int AValidBit, bool& AField, bool AValue)
{
    if (CompareData()) {
        if (AField != AValue)
            SetBit(AValidBit, false);
    } else {
        AField = AValue;
        SetBit(AValidBit, true);
    }
}

// The -1 for an undetermined font lies outside the range that SetIntegerFontNo accepts, so a font
// left undetermined in the dialog comes back as undetermined.
Integer TTextLink::IntegerFontNo() const
{
    return Shown(10, Integer(FFontNo), Integer(LFontNo), Integer(-1));
}

void TTextLink::SetIntegerFontNo(Integer Value)
{
    // The range is checked on the Integer before narrowing to Word; 65536 would otherwise turn
    // into font 0.
    const bool Ok = Value >= 0 && Value <= 0xFFFF;
    Parsed(10, FFontNo, LFontNo, Ok, Word(Ok ? Value : 0));
}

Integer TTextLink::IntegerOrigin() const
{
    return Shown(1, Integer(FOrigin), Integer(LOrigin), Integer(-1));
}

void TTextLink::SetIntegerOrigin(Integer Value)
{
    // The enumeration value to_RT is the upper bound here, so an origin numbered above it would be
    // refused until this check is widened. The bound tb_RoundRect in SetIntegerOutLine works the
    // same way.
    const bool Ok = Value >= 0 && Value <= to_RT;
    Parsed(1, FOrigin, LOrigin, Ok, TTextOrigin(Ok ? Value : 0));
}

Integer TTextLink::IntegerOutLine() const
{
    return Shown(9, Integer(FOutLine), Integer(LOutLine), Integer(-1));
}

void TTextLink::SetIntegerOutLine(Integer Value)
{
    const bool Ok = Value >= 0 && Value <= tb_RoundRect;
    Parsed(9, FOutLine, LOutLine, Ok, TTextOutLine(Ok ? Value : 0));
}

namespace {

// A length text at the page's scale in 0.1 mm; false for a blank, unparsable, non-positive text
// or one beyond the 16-bit size.
bool ParseTextSize(const String& S, double APageScale, Word& V)
{
    Integer Length = 0;
    if (!links::ParseLength(S, Length))
        return false;
    // ParseLength yields thousandths of a millimetre, so dividing by 100 gives tenths, and the
    // page scale is then taken out. "2.5" mm is 2500 and gives 25 at scale 1; at scale 2 it is
    // 12.5, which rounds to the even 12. A scale of zero or below counts as 1.
    const Integer Size = links::RoundEven(Length / 100.0 / (APageScale > 0 ? APageScale : 1));
    // Checked while still an Integer, since narrowing first would wrap a size that is too large
    // into a plausible small one.
    if (Size <= 0 || Size > 0xFFFF)
        return false;
    V = Word(Size);
    return true;
}

} // namespace

String TTextLink::StringHeight() const
{
    if (!HeightValid() && !LastValidMode())
        return {};
    // The stored tenths of a millimetre become millimetres at the page's scale: 25 shows as 2.5 at
    // scale 1 and as 5 at scale 2. PScale must therefore be current, which TransferData sees to
    // first.
    return FormatFloatShort((HeightValid() ? FHeight : LHeight) * PScale / 10);
}

void TTextLink::SetStringHeight(const String& Value)
{
    Word V = 0;
    const bool Ok = ParseTextSize(Value, PScale, V);
    Parsed(2, FHeight, LHeight, Ok, V);
}

String TTextLink::StringWidth() const
{
    if (!WidthValid() && !LastValidMode())
        return {};
    const Word W = WidthValid() ? FWidth : LWidth;
    return W == 0 ? QStringLiteral("AUTO") : FormatFloatShort(W * PScale / 10);
}

void TTextLink::SetStringWidth(const String& Value)
{
    // The word has to be caught before parsing because ParseTextSize refuses 0. Typing "0"
    // therefore makes the width undetermined, while "auto" in any letter case stores 0.
    if (Value.trimmed().compare(u"AUTO", Qt::CaseInsensitive) == 0) {
        Parsed(3, FWidth, LWidth, true, Word(0));
        return;
    }
    Word V = 0;
    const bool Ok = ParseTextSize(Value, PScale, V);
    Parsed(3, FWidth, LWidth, Ok, V);
}

String TTextLink::StringFieldWidth() const
{
    if (!FieldWidthValid() && !LastValidMode())
        return {};
    return links::FieldWidthText(FieldWidthValid() ? FFieldWidth : LFieldWidth);
}

void TTextLink::SetStringFieldWidth(const String& Value)
{
    Byte V = 0;
    const bool Ok = links::ParseFieldWidth(Value, V);
    Parsed(11, FFieldWidth, LFieldWidth, Ok, V);
}

// Runs the same setters for the first text and for later ones; the link's mode decides whether
// they assign or compare.
void TTextLink::GetText(const TGdrText* AText)
{
    SetFontNo(Word(AText->FontNo()));
    SetProportional(AText->Proportional());
    SetPenIndex(Integer(AText->PenIndex()));
    SetOrigin(AText->Origin());
    SetHeight(Word(AText->Height()));
    // Fonts other than 0 count as automatic width whatever the text has stored, so a leftover
    // width in such texts does not make the property undetermined.
    SetWidth(AText->FontNo() != 0 ? Word(0) : AText->StoredWidth());
    SetDirection(AText->Direction());
    SetBold(AText->Bold());
    SetItalic(AText->Italic());
    SetUnderline(AText->Underline());
    SetFixed(AText->Fixed());
    SetVisible(!AText->Invisible());
    SetTranslateLock(AText->TransLateLock());
    SetTextOutLine(AText->TextOutLine());
    SetFieldWidth(Byte(AText->FieldWidth()));
    SetWrapText(AText->WrapText());
    SetSuppressLineBreak(AText->SuppressLineBreak());
    const String& S = AText->TheText();
    // With font 0 in the link, a marker in the text leads to a second reading of underline: two or
    // more markers count as underlined, a single one does not. Without a marker the text's own
    // flag stands alone.
    const qsizetype First = S.indexOf(QChar(TextUnderlineMarker));
    if (FFontNo == 0 && First >= 0)
        SetUnderline(S.indexOf(QChar(TextUnderlineMarker), First + 1) >= 0);
    // Comes after the last setter, because it closes this text and the setters must see one mode
    // throughout a single object.
    Gathered();
}

void TTextLink::SetText(TGdrText* AText, bool IsDataField) const
{
    // The font is written first, since the width and underline steps below ask the text for its
    // font and must see the new one.
    if (FontNoValid())
        AText->SetFontNo(FFontNo);
    if (ProportionalValid())
        AText->SetProportional(FProportional);
    if (PenIndexValid())
        AText->SetPenIndex(TColor(FPenIndex));
    if (OriginValid())
        AText->SetOrigin(FOrigin);
    if (HeightValid())
        AText->SetHeight(FHeight);
    if (AText->FontNo() != 0) {
        // A text whose font is not 0 gets automatic width as soon as either font or width is
        // determined, so changing the font also drops a width kept from font 0.
        if (WidthValid() || FontNoValid())
            AText->SetWidth(0);
    } else if (WidthValid()) {
        AText->SetWidth(FWidth);
    }
    if (DirectionValid())
        AText->SetDirection(FDirection);
    if (BoldValid())
        AText->SetBold(FBold);
    if (ItalicValid())
        AText->SetItalic(FItalic);
    if (FixedValid())
        AText->SetFixed(Fixed());
    if (VisibleValid())
        AText->SetInvisible(!Visible());
    if (TranslateLockValid())
        AText->SetTransLateLock(FtranslateLock);
    if (OutLineValid())
        AText->SetTextOutLine(FOutLine);
    // TDataFieldLink writes its own field width and word wrap to data fields, so these values must
    // not overwrite them.
    if (!IsDataField) {
        if (FieldWidthValid())
            AText->SetFieldWidth(FFieldWidth);
        if (WrapTextValid())
            AText->SetWrapText(WrapText());
        if (SuppressLineBreakValid())
            AText->SetSuppressLineBreak(SuppressLineBreak());
    }
    // How underlining is stored depends on the font: markers in the text for font 0, the flag
    // alone for others. Without a determined font both the wording and the underline stay as they
    // are.
    if (!FontNoValid())
        return;
    if (AText->FontNo() != 0) {
        if (UnderlineValid())
            AText->SetUnderline(FUnderline);
        // Runs for a font other than 0 even when underline is undetermined, so the guillemets go
        // from the text in either case.
        AText->SetTheText(RemoveLeftGuillemets(RemoveRightGuillemets(AText->TheText())));
        return;
    }
    if (!UnderlineValid())
        return;
    const QChar Marker(TextUnderlineMarker);
    String S = AText->TheText();
    if (FUnderline) {
        // Old markers are removed first so that exactly one pair encloses the text. With | as the
        // marker, "a|b" becomes "|ab|".
        S.remove(Marker);
        S = Marker + S + Marker;
    } else if (S.size() > 2 && S.front() == Marker && S.back() == Marker) {
        S = S.mid(1, S.size() - 2);
    }
    if (S != AText->TheText())
        AText->SetTheText(S);
    AText->SetUnderline(FUnderline);
}

void TTextLink::GetTexts(const TTexts* ATexts)
{
    if (!ATexts)
        return;
    for (const TGdrText* T : CheckedElements<TGdrText>(*ATexts, "TGdrText"))
        GetText(T);
}

void TTextLink::SetTexts(TTexts* ATexts) const
{
    if (!ATexts)
        return;
    for (TGdrText* T : CheckedElements<TGdrText>(*ATexts, "TGdrText"))
        SetText(T, false);
}

// With AOnlyInvalid the dialog values of determined properties are left untouched. What an
// undetermined one receives, blank or last valid value, depends on the mode the caller has set.
void TTextLink::FillDialogValues(bool AOnlyInvalid)
{
    if (!AOnlyInvalid || !FontNoValid())
        DFontNo = IntegerFontNo();
    if (!AOnlyInvalid || !OriginValid())
        DOrigin = IntegerOrigin();
    if (!AOnlyInvalid || !OutLineValid())
        DOutLine = IntegerOutLine();
    if (!AOnlyInvalid || !PenIndexValid())
        DPenIndex = IntegerPenIndex();
    if (!AOnlyInvalid || !HeightValid())
        DHeight = StringHeight();
    if (!AOnlyInvalid || !WidthValid())
        DWidth = StringWidth();
    if (!AOnlyInvalid || !DirectionValid())
        DDirection = StringDirection();
    if (!AOnlyInvalid || !FieldWidthValid())
        DFieldWidth = StringFieldWidth();
}

void TTextLink::TransferData(bool AToDlg, bool ALastValid, double APageScale)
{
    // Set before anything else, because the height and width texts are converted with it in both
    // directions.
    PScale = APageScale;
    if (!AToDlg) {
        // Clears the flags and makes the setters assign; in compare mode the dialog's values would
        // merely be checked against the stored ones.
        SetCompareData(false);
        SetIntegerFontNo(DFontNo);
        SetIntegerOrigin(DOrigin);
        SetIntegerOutLine(DOutLine);
        SetIntegerPenIndex(DPenIndex);
        SetStringHeight(DHeight);
        SetStringWidth(DWidth);
        SetStringDirection(DDirection);
        // Assigning: each setter sets its own flag, which then follows the check box.
        auto Take = [this](bool AEnabled, bool AValue, int ABit, auto ASet) {
            // A check box that is not determined leaves the stored value alone and just clears the
            // flag. The bit passed in must match the property's MRL_LINK_FLAG number, such as 15
            // for Proportional or 20 for Underline.
            if (AEnabled)
                ASet(AValue);
            SetBit(ABit, AEnabled);
        };
        Take(DProportionalEnabled, DProportional, 15, [this](bool V) { SetProportional(V); });
        Take(DBoldEnabled, DBold, 5, [this](bool V) { SetBold(V); });
        Take(DTranslateLockEnabled, DTranslateLock, 13, [this](bool V) { SetTranslateLock(V); });
        Take(DItalicEnabled, DItalic, 6, [this](bool V) { SetItalic(V); });
        Take(DUnderlineEnabled, DUnderline, 20, [this](bool V) { SetUnderline(V); });
        Take(DVisibleEnabled, DVisible, 8, [this](bool V) { SetVisible(V); });
        Take(DFixedEnabled, DFixed, 7, [this](bool V) { SetFixed(V); });
        Take(DWrapTextEnabled, DWrapText, 12, [this](bool V) { SetWrapText(V); });
        Take(DSuppressLineBreakEnabled, DSuppressLineBreak, 14,
             [this](bool V) { SetSuppressLineBreak(V); });
        // A blank width text parses as a valid 0, so it cannot express "undetermined" and a
        // separate Enabled flag is needed. The text is read after the flag is set, so that an
        // unreadable entry such as "300" can still clear it.
        SetFieldWidthValid(DFieldWidthEnabled);
        if (DFieldWidthEnabled)
            SetStringFieldWidth(DFieldWidth);
        return;
    }
    // Shows the link as it is. For an undetermined check box the Enabled flag goes false and its
    // old value stays in the D field.
    if (!ALastValid) {
        FillDialogValues(false);
        DProportionalEnabled = ProportionalValid();
        DBoldEnabled = BoldValid();
        DItalicEnabled = ItalicValid();
        DUnderlineEnabled = UnderlineValid();
        DVisibleEnabled = VisibleValid();
        DFixedEnabled = FixedValid();
        DTranslateLockEnabled = TranslateLockValid();
        DWrapTextEnabled = WrapTextValid();
        DSuppressLineBreakEnabled = SuppressLineBreakValid();
        DFieldWidthEnabled = FieldWidthValid();
        if (DProportionalEnabled)
            DProportional = FProportional;
        if (DBoldEnabled)
            DBold = FBold;
        if (DItalicEnabled)
            DItalic = FItalic;
        if (DUnderlineEnabled)
            DUnderline = FUnderline;
        if (DVisibleEnabled)
            DVisible = Visible();
        if (DFixedEnabled)
            DFixed = Fixed();
        if (DTranslateLockEnabled)
            DTranslateLock = FtranslateLock;
        if (DWrapTextEnabled)
            DWrapText = WrapText();
        if (DSuppressLineBreakEnabled)
            DSuppressLineBreak = SuppressLineBreak();
        return;
    }
    // The mode is on just for this fill, so that undetermined values show their last valid ones.
    // Check boxes become determined with the value they already hold.
    SetLastValidMode(true);
    FillDialogValues(true);
    DProportionalEnabled = DBoldEnabled = DItalicEnabled = DUnderlineEnabled = true;
    DVisibleEnabled = DFixedEnabled = DTranslateLockEnabled = true;
    DWrapTextEnabled = DSuppressLineBreakEnabled = true;
    SetLastValidMode(false);
}

// ---- TDataFieldLink

TDataFieldLink::TDataFieldLink(IDataFieldEvaluator* ADataLink) : DataLink(ADataLink) {}

TDataFieldLink::~TDataFieldLink()
{
    // The link owns its copy of the extended options; the evaluator in DataLink belongs to the
    // caller and is not deleted.
    delete FOptionsEx;
}

void TDataFieldLink::SetPreStr(const String& Value)
{
    const qsizetype At = Value.indexOf(u"%[");
    Put(2, FPreStr, LPreStr, At < 0 ? Value : Value.left(At));
}

void TDataFieldLink::SetLinkField(const String& APreText)
{
    // A pre-text without the mark gives an empty link field, which is assigned or compared like
    // any other value: one field with a link and one without make it undetermined.
    Put(10, FLinkField, LLinkField, links::PreTextLinkField(APreText));
}

void TDataFieldLink::SetDataRange(const String& APreText)
{
    Put(11, FDataRange, LDataRange, links::PreTextDataRange(APreText));
}

String TDataFieldLink::StringFieldWidth() const
{
    if (!FieldWidthValid() && !LastValidMode())
        return {};
    return links::FieldWidthText(FieldWidthValid() ? FFieldWidth : LFieldWidth);
}

void TDataFieldLink::SetStringFieldWidth(const String& Value)
{
    Byte V = 0;
    const bool Ok = links::ParseFieldWidth(Value, V);
    Parsed(3, FFieldWidth, LFieldWidth, Ok, V);
}

String TDataFieldLink::StringFillChar() const
{
    // An undetermined character shows as a blank, the same text as a real blank, so FillCharValid
    // is what tells them apart.
    if (FillCharValid())
        return String(FFillChar);
    return LastValidMode() ? String(LFillChar) : QStringLiteral(" ");
}

void TDataFieldLink::SetStringFillChar(const String& Value)
{
    // Any text is accepted and its first character counts: "*-" gives "*", an empty text a blank.
    const QChar C = Value.isEmpty() ? QChar(u' ') : Value.front();
    Parsed(4, FFillChar, LFillChar, true, C);
}

void TDataFieldLink::SetOptions(Byte Value)
{
    Put(6, FOptions, LOptions, Value);
    // Needs the data number to have been compared already. Two fields with equal option bytes but
    // different numbers, say 84 and 5, still end with undetermined options.
    if (CompareData() && !DataNoValid())
        SetOptionsValid(false);
}

void TDataFieldLink::SetOptionsEx(const TDfOptions* AValue)
{
    TDfOptions* Old = FOptionsEx;
    // The copy is made before the old object is deleted, so passing in the link's own OptionsEx()
    // works. Null leaves the link without extended options.
    FOptionsEx = AValue ? AValue->Copy() : nullptr;
    delete Old;
}

void TDataFieldLink::AssLinkField(const String& ALinkField)
{
    String S = ALinkField;
    // "Name12" becomes "Name", and a text of digits alone becomes empty. Just the characters 0 to
    // 9 count as digits here.
    while (!S.isEmpty() && S.back() >= u'0' && S.back() <= u'9')
        S.chop(1);
    Parsed(10, FLinkField, LLinkField, true, S);
}

void TDataFieldLink::AssDataRange(const String& ADataRange)
{
    Parsed(11, FDataRange, LDataRange, true, ADataRange);
}

void TDataFieldLink::GetDataField(const TDataField* ADataField)
{
    SetTheText(ADataField->TheText());
    SetDataNo(ADataField->DataNo());
    // The same whole pre-text goes to three setters, each of which takes out its own part.
    SetPreStr(ADataField->PreStr());
    SetLinkField(ADataField->PreStr());
    SetDataRange(ADataField->PreStr());
    SetFieldWidth(Byte(ADataField->FieldWidth()));
    SetFillChar(ADataField->FillCh());
    SetNextData(ADataField->IsNextData());
    SetOptions(ADataField->Options());
    SetOptionsEx(const_cast<TDataField*>(ADataField)->OptionsEx());
    SetWrapText(ADataField->WrapText());
    SetKeepLineBreak(ADataField->KeepLineBreak());
    SetShowTextOnData(ADataField->ShowTextOnData());
    Gathered();
}

void TDataFieldLink::GetDataFields(const TDataFields* ADataFields)
{
    // Unlike TTextLink::GetTexts this resets by itself, and before the null test, so a null list
    // leaves a link with nothing determined.
    SetCompareData(false);
    if (!ADataFields)
        return;
    for (const TDataField* D : CheckedElements<TDataField>(*ADataFields, "TDataField"))
        GetDataField(D);
}

void TDataFieldLink::SetDataField(TDataField* ADataField) const
{
    ADataField->SetTextType(tt_DataField);
    // The text goes in before the number, since the evaluator then fills the field from the datum
    // and a later text would overwrite its result.
    if (TheTextValid())
        ADataField->SetTheText(FTheText);
    if (DataNoValid()) {
        if (DataLink)
            DataLink->LinkDataField(ADataField, FDataNo, false);
        else
            ADataField->SetDataNo(FDataNo);
    }
    // The three parts share one string, so it is rebuilt whole when any is determined, with the
    // others taken from the field. Given "No. %[F:A(n)]%[R:1]" and just the link field "B", the
    // result is "No. %[F:B(n)]%[R:1]". A blank link field or range loses its mark.
    if (PreStrValid() || LinkFieldValid() || DataRangeValid()) {
        // Read before the pre-text is replaced, because a new pre-text can change the answer and
        // the status bit is adjusted just when it does.
        const bool WasSymField = ADataField->SymField();
        const String Old = ADataField->PreStr();
        const String Base = PreStrValid() ? FPreStr : links::PreTextBase(Old);
        const String Link = LinkFieldValid() ? FLinkField : links::PreTextLinkField(Old);
        const String Range = DataRangeValid() ? FDataRange : links::PreTextDataRange(Old);
        String New = Base;
        if (!IsBlank(Link))
            New += QStringLiteral("%[F:") + Link + QStringLiteral("(n)]");
        if (!IsBlank(Range))
            New += QStringLiteral("%[R:") + Range + QStringLiteral("]");
        ADataField->SetPreText(New);
        const bool IsSymField = ADataField->SymField();
        if (IsSymField != WasSymField)
            ADataField->SetDataStatus(IsSymField ? Word(ADataField->DataStatus() | ds_ObjectData)
                                                 : Word(ADataField->DataStatus() & ~ds_ObjectData));
    }
    if (FieldWidthValid())
        ADataField->SetFieldWidth(FFieldWidth);
    if (FillCharValid())
        ADataField->SetFillChar(FFillChar);
    if (NextDataValid())
        ADataField->SetNextData(NextData());
    if (OptionsValid()) {
        ADataField->SetOptions(FOptions);
        // The field gets a copy of its own, so that several fields written from one link do not
        // share the link's object.
        if (FOptionsEx)
            ADataField->SetOptionsEx(FOptionsEx->Copy());
    }
    if (WrapTextValid())
        ADataField->SetWrapText(WrapText());
    if (KeepLineBreakValid())
        ADataField->SetKeepLineBreak(KeepLineBreak());
    if (ShowTextOnDataValid())
        ADataField->SetShowTextOnData(ShowTextOnData());
}

void TDataFieldLink::SetDataFields(TDataFields* ADataFields) const
{
    if (!ADataFields)
        return;
    for (TDataField* D : CheckedElements<TDataField>(*ADataFields, "TDataField"))
        SetDataField(D);
}

void TDataFieldLink::SetEAN13Options(TDataField* D) const
{
    // DataNo() gives 0 for an undetermined number outside last-valid mode, so a mixed selection is
    // left alone as well.
    if (DataNo() != EAN13DataNo)
        return;
    const Byte O = Options();
    const bool Two = O & 2, Four = O & 4;
    D->SetFontNo(0);
    // Option 2 alone gives 270 by 112, option 4 alone 671 by 231, and both or neither (0 or 6) 335
    // by 135; other bits are ignored. In tenths of a millimetre 335 is 33.5 mm.
    if (Two && !Four) {
        D->SetWidth(270);
        D->SetHeight(112);
    } else if (Four && !Two) {
        D->SetWidth(671);
        D->SetHeight(231);
    } else {
        D->SetWidth(335);
        D->SetHeight(135);
    }
}
