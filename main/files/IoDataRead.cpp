// The reading side of the line-format engine: records by start code, the stack of open records,
// typed values of the fields and the reports of errors and warnings.

#include "files/DefinitionText.h"
#include "files/FileUtils.h"
#include "files/IoDataTypes.h"
#include "files/IoUserInterface.h"
#include "files/KvnFiles.h"
#include "foundation/Language.h"
#include "foundation/Records.h"
#include "foundation/TextUtils.h"
#include "model/MainObject.h"
#include "platform/rtl/SysUtils.h"

#include <QDebug>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// As a field separator this means that each field has a line of its own; EndCodeFound tests for
// it.
const String CrLf = QStringLiteral("\r\n");

// Built on first use and shared afterwards, so that reading a number does not depend on the user's
// regional settings.
const TFormatSettings& DotSettings()
{
    static const TFormatSettings settings = TFormatSettings::Invariant();
    return settings;
}

// A finite number with "." as decimal point.
bool TryReadReal(const String& AText, double& AValue)
{
    // A text that reads as infinity or NaN counts as no number, so it takes the same path as any
    // other unreadable value.
    return TryStrToFloat(AText, AValue, DotSettings()) && std::isfinite(AValue);
}

// TryStrToInt, with plain decimal numbers read at once: the engine reads millions of them.
bool TryReadInteger(QStringView AText, int& AValue)
{
    if (qlonglong value = 0; ReadPlainDecimal(AText, value, 9)) {
        AValue = int(value);
        return true;
    }
    // What the quick reader refuses gets the full conversion, at the cost of a text made from the
    // view.
    return TryStrToInt(AText.toString(), AValue);
}

// The value as it stands (AValue), when neither escapes nor mapping would change it.
bool PlainValue(const TIoDataFields* AFields, const TIoDataField* AField, QStringView& AValue)
{
    // Mapping may replace any value, so with mapping on nothing counts as plain and callers fall
    // back to GetDecodedValue.
    if (AFields->MappingOn())
        return false;
    // The view points into the field's own text and holds only until the field gets another value.
    // It is set even when the answer is false because of escapes.
    AValue = AField->DecodedView();
    return !HoldsEscapes(AValue);
}

// Folds one UTF-16 unit. The start code index is built and searched with this same function; a
// different folding on one side would make codes impossible to find.
char16_t UpperUnit(QChar C)
{
    const char16_t c = C.unicode();
    if (c < 128)
        return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
    return C.toUpper().unicode();
}

// ALine begins with ACode without regard to case: ASCII at once, Qt's folding beyond it.
bool StartsWithNoCase(const String& ALine, const String& ACode)
{
    // An empty code matches every line here, so the end code tests ask for a code that is not
    // empty first.
    const qsizetype size = ACode.size();
    if (size == 0 || ALine.size() < size)
        return size == 0;
    const QChar* line = ALine.constData();
    const QChar* code = ACode.constData();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t a = line[i].unicode();
        const char16_t b = code[i].unicode();
        if (a == b)
            continue;
        // One differing pair beyond ASCII hands the whole comparison to Qt, since folding can join
        // an ASCII letter with another character: the Kelvin sign U+212A folds to "k".
        if (a >= 128 || b >= 128)
            return ALine.startsWith(ACode, Qt::CaseInsensitive);
        if (UpperUnit(QChar(a)) != UpperUnit(QChar(b)))
            return false;
    }
    return true;
}

// Relies on the unknown commands standing together in the enumeration, from io_UnknownCmd0 to
// io_UnknownCmdF.
bool IsUnknownCommand(TIo_DataType AKind)
{
    return AKind >= io_UnknownCmd0 && AKind <= io_UnknownCmdF;
}

// The line equals ACode, or, when ACode begins with blanks, equals it with 1 to AMaxBlanks
// leading blanks (all without regard to case). An empty code matches nothing.
bool LineMatchesCode(const String& ALine, const String& ACode, int AMaxBlanks)
{
    if (ACode.isEmpty())
        return false;
    if (!ACode.startsWith(u' '))
        return ALine.compare(ACode, Qt::CaseInsensitive) == 0;
    // Only whether the code begins with a blank counts, not how many it has. For " X1" and at most
    // 2 blanks, the lines " X1" and "  X1" match, while "X1" and one with three blanks do not.
    const String code = TrimLeft(ACode);
    qsizetype blanks = 0;
    while (blanks < ALine.size() && ALine[blanks] == u' ')
        ++blanks;
    return blanks >= 1 && blanks <= AMaxBlanks &&
           QStringView(ALine).mid(blanks).compare(code, Qt::CaseInsensitive) == 0;
}

// The old program's text conversion of the over-line marks.
String DosWinTextMap(const String& AText)
{
    String text = AText;
    // The first pair is swapped before the single marks are converted: C2 CA becomes CA C2 and
    // ends as BB AB. Without the swap it would end as AB BB.
    const qsizetype pair = text.indexOf(QStringLiteral("\u00C2\u00CA"));
    if (pair >= 0) {
        text[pair] = QChar(0x00CA);
        text[pair + 1] = QChar(0x00C2);
    }
    for (QChar& c : text) {
        if (c == QChar(0x00C1) || c == QChar(0x00CA))
            c = QChar(0x00BB);
        else if (c == QChar(0x00C2) || c == QChar(0x00CB))
            c = QChar(0x00AB);
    }
    return text;
}

// The 16 colours of files older than drawing version V16.5 (0x00BBGGRR).
constexpr std::array<Integer, 16> OldPalette = {
    0x000000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
    0x000080, 0x008000, 0x0080FF, 0x800000, 0x8000FF, 0xFF8000, 0xDFDFDF, 0x9F9F9F,
};

// Holds as long as ls_custom_pattern is the last line style; a style added after it would be
// refused by LineStyleOf.
constexpr int LineStyleCount = ls_custom_pattern + 1;

bool LineStyleOf(QStringView AText, TLineStyle& AStyle)
{
    int value = 0;
    // Only the low byte names the style, so 258 gives the same style as 2. On failure AStyle keeps
    // what the caller put in.
    if (!TryReadInteger(AText, value) || (value & 0xFF) >= LineStyleCount)
        return false;
    AStyle = TLineStyle(value & 0xFF);
    return true;
}

// The position of the text in a name list, compared exactly; -1 when it is not there.
int ExactIndex(const TStrings* AList, const String& AText)
{
    if (!AList)
        return -1;
    // Compared here one by one because the list's own search ignores case, and layer names
    // differing only in case are different layers. The first of equal names counts.
    for (int i = 0; i < AList->Count(); ++i)
        if (AList->Strings(i) == AText)
            return i;
    return -1;
}

} // namespace

// --- Records and the state stack --------------------------------------------------------------

TIODataType* TIoDataTypes::FindStartCode(const String& AStartCode) const
{
    // Every code begins with the empty text, so without this test an empty code would find the
    // first record that has codes.
    if (AStartCode.isEmpty())
        return nullptr;
    for (int kind = 0; kind < Count(); ++kind) {
        const TIoDecodeData* codes = Items(kind)->IoDecodeData();
        // The code must begin with the given text, not the other way round, so a shortened code is
        // enough and the first kind that fits is taken. The text has to be in upper case already.
        if (codes && codes->UpperCommandStartCode().startsWith(AStartCode))
            return Items(kind);
    }
    return nullptr;
}

void TIoDataTypes::IncrementMainState(TIODataType* AIoDataType)
{
    // In a skipping state records are not put on the stack, so the skipped part leaves the nesting
    // as it was.
    if (!IoSkipStates.Contains(FIoMainState)) {
        // Each entry carries the main record that governs it: itself when it is a main state,
        // otherwise the one of the entry below. After a main record M and a text T the stack holds
        // {M, M} and {T, M}, so closing T brings M back without a search.
        TIODataType* main = IoMainStates.Contains(AIoDataType->io_DataType()) ? AIoDataType
                            : FIoReadingStates.empty()                        ? nullptr
                                                       : FIoReadingStates.back().MainRecord;
        FIoReadingStates.push_back({AIoDataType, main});
    }
    ChangeIoMainState();
    FIoReadingState = ActualIoDataType();
}

void TIoDataTypes::DecrementMainState()
{
    // An end without an open record changes no stack; the state is simply worked out again.
    if (!FIoReadingStates.empty())
        FIoReadingStates.pop_back();
    ChangeIoMainState();
    FIoReadingState = ActualIoDataType();
}

void TIoDataTypes::ChangeIoMainState()
{
    // The innermost open record that is a main state governs; with none, no record does.
    if (TIODataType* main =
            FIoReadingStates.empty() ? nullptr : FIoReadingStates.back().MainRecord) {
        // The last entry already names its governing record, so this also serves after a pop.
        SetIoMainState(main);
        return;
    }
    FIoMainState = io_None;
    // Cleared with the state, because MapData uses this flag to choose the forced symbol value.
    IoReadingLibType = false;
    MainStateChanged();
}

// The kind of the record directly below the innermost one, whether or not that record is a main
// state; io_None when fewer than two are open.
TIo_DataType TIoDataTypes::GetPreviousIoMainState() const
{
    const std::size_t count = FIoReadingStates.size();
    return count >= 2 ? FIoReadingStates[count - 2].Record->io_DataType() : io_None;
}

bool TIoDataTypes::NewEndCodeFound(const TIODataType* AIoDataType) const
{
    const TIoDecodeData* codes = AIoDataType ? AIoDataType->IoDecodeData() : nullptr;
    if (!codes)
        return false;
    const String& endCode = codes->CommandEndCode();
    // Asked for every line read: what the codes alone decide is kept with them.
    bool found =
        !codes->EndCodeDecides() || (!endCode.isEmpty() && StartsWithNoCase(FFileBuffer, endCode));
    // Only reached when the line does not begin with the end code. A code with a leading blank may
    // then match with one or two blanks. For other codes a line equal to the code was found above,
    // so the comparison adds just one case: an empty line ends a record whose end code is empty.
    if (!found && MultiLineFormat)
        found = endCode.startsWith(u' ') ? LineMatchesCode(FFileBuffer, endCode, 2)
                                         : FFileBuffer.compare(endCode, Qt::CaseInsensitive) == 0;
    return found;
}

bool TIoDataTypes::EndCodeFound(const TIODataType* AIoDataType) const
{
    const TIoDecodeData* codes = AIoDataType ? AIoDataType->IoDecodeData() : nullptr;
    if (!codes)
        return false;
    const String& endCode = codes->CommandEndCode();
    bool found;
    // A record without an end code ends on its own line, unless its fields stand on separate
    // lines; then it stays open here, and in a multi-line format an empty line ends it.
    if (codes->FieldSeperator() == CrLf || !endCode.isEmpty())
        found = !endCode.isEmpty() && StartsWithNoCase(FFileBuffer, endCode);
    else
        found = true;
    if (!found && MultiLineFormat)
        found = endCode.startsWith(u' ') ? LineMatchesCode(FFileBuffer, endCode, 2)
                                         : FFileBuffer.compare(endCode, Qt::CaseInsensitive) == 0;
    return found;
}

TIoDataField* TIoDataTypes::FindFieldCode(const TIoDataFields* AIODataFields) const
{
    if (!AIODataFields)
        return nullptr;
    // The first field that fits is taken. Outside the multi-line format the line need only begin
    // with the code, so where one code begins another, the order of the fields decides.
    for (int i = 0; i < AIODataFields->Count(); ++i) {
        TIoDataField* field = AIODataFields->Items(i);
        const String& code = field->FieldCode();
        const bool match =
            MultiLineFormat ? LineMatchesCode(FFileBuffer, code, 3)
                            : !code.isEmpty() && FFileBuffer.startsWith(code, Qt::CaseInsensitive);
        if (match)
            return field;
    }
    return nullptr;
}

void TIoDataTypes::DecodeSaveFormatData(TIODataType* AIoDataType)
{
    if (IsBlank(FFileBuffer))
        return;
    // The upper-case line is used because FindStartCode compares with upper-case codes. A line
    // that names no record is passed over.
    if (TIODataType* found = FindStartCode(UpCaseFileBuffer()))
        AIoDataType->SaveFormat()->Add(found);
}

// --- The reading loop -------------------------------------------------------------------------

void TIoDataTypes::SetCurrentLine(const String& ALine)
{
    // A read-ahead result belongs to one line; left in place, it would be applied to this other
    // text.
    FPrepared = nullptr;
    SetFileBuffer(ALine);
    FLineLength = Cardinal(ALine.size());
    ++FLineNo;
    // Two are added for the line end, which the text does not hold.
    FBytesRead += Integer(ALine.size()) + 2;
}

void TIoDataTypes::SetCurrentLine(QStringView ALine, const TPreparedLine* APrepared)
{
    // The prepared record is a position in the definition order and means nothing once the codes
    // have changed. Dropping the result only costs time, as ReadRecordLine then looks the line up
    // itself.
    FPrepared =
        APrepared && APrepared->Prepared && FPreparedCodes == FCodeChanges ? APrepared : nullptr;
    // Must come before the buffer changes: the fields of the last record may still refer to the
    // text of the old line.
    KeepLineValues();
    const String* block = APrepared ? APrepared->Block : nullptr;
    // From here the buffer may only show text that lies in the block. Whoever keeps the line
    // longer than that needs a text of its own, as ReadRecordLine makes for the value of a field
    // code.
    if (block && InText(ALine, *block)) {
        // Shown where it lies, its block held: a copy of each line cost more than the rest of
        // taking it.
        if (FLineBlock.constData() != block->constData())
            KeepText(FLineBlock, *block);
        // What fromRawData makes, without its call.
        FFileBuffer = String(String::DataPointer::fromRawData(
            reinterpret_cast<const char16_t*>(ALine.data()), ALine.size()));
    } else {
        // A line the open record keeps is left to it: the next goes into memory of its own.
        if (!FFileBuffer.isDetached()) {
            // A fresh buffer also avoids copying the old line, which resizing a shared text would
            // do first. Room for at least 128 characters lets the following lines reuse it without
            // growing.
            String fresh;
            fresh.reserve(std::max<qsizetype>(ALine.size(), 128));
            FFileBuffer = std::move(fresh);
        }
        FFileBuffer.resize(ALine.size());
        std::copy(ALine.begin(), ALine.end(), FFileBuffer.begin());
    }
    // The upper-case form is made on demand and belongs to the previous line.
    FUpCaseValid = false;
    FLineLength = Cardinal(ALine.size());
    ++FLineNo;
    FBytesRead += Integer(ALine.size()) + 2;
}

// Builds a tree of the start codes, one upper-cased character per step, so that a line is compared
// with all codes in one pass. A record is entered at the node where its code ends, with its place
// in the definition order; the codes "AB" and "AC" share the node for "A".
void TStartCodeIndex::Build(const std::vector<TIODataType*>& AOrder)
{
    FNodes.assign(1, TNode());
    for (int position = 0; position < int(AOrder.size()); ++position) {
        const TIoDecodeData* codes = AOrder[std::size_t(position)]->IoDecodeData();
        // A record without a start code cannot be opened by a line, but it still takes up its
        // position in the order.
        if (!codes || codes->CommandStartCode().isEmpty())
            continue;
        int node = 0;
        for (QChar c : codes->CommandStartCode()) {
            const char16_t upper = UpperUnit(c);
            auto& children = FNodes[std::size_t(node)].Children;
            auto child = std::find_if(children.begin(), children.end(),
                                      [&](const auto& entry) { return entry.first == upper; });
            if (child != children.end()) {
                node = child->second;
            } else {
                // The child is entered before FNodes grows: growing may move the nodes, and the
                // reference to the children would then point nowhere.
                const int next = int(FNodes.size());
                children.emplace_back(upper, next);
                FNodes.emplace_back();
                node = next;
            }
        }
        const String& field = codes->FieldSeperator();
        const String& command = codes->CommandSeperator();
        // Positions rise as the order is walked, so the records of a node are sorted by position;
        // Walk relies on this to stop early. The flag says that both separators have at most one
        // character, which allows the quicker test there.
        FNodes[std::size_t(node)].Records.push_back(
            {position, field.size() <= 1 && command.size() <= 1, field.toStdU16String(),
             command.toStdU16String()});
    }
    // The token answers hold only when a start code cannot reach past the token.
    FTokenEnds.clear();
    FTokenRecordsOn = true;
    for (const TIODataType* record : AOrder) {
        const TIoDecodeData* codes = record->IoDecodeData();
        if (!codes || codes->CommandStartCode().isEmpty())
            continue;
        // Gathers the different separators, each once; a token is the text before the first of
        // them. A separator of several characters cannot be told from one character, so it turns
        // the shortcut off.
        for (const String* separator : {&codes->FieldSeperator(), &codes->CommandSeperator()}) {
            if (separator->size() > 1)
                FTokenRecordsOn = false;
            else if (separator->size() == 1 &&
                     std::find(FTokenEnds.begin(), FTokenEnds.end(), (*separator)[0].unicode()) ==
                         FTokenEnds.end())
                FTokenEnds.push_back((*separator)[0].unicode());
        }
    }
    for (const TIODataType* record : AOrder) {
        const TIoDecodeData* codes = record->IoDecodeData();
        if (!FTokenRecordsOn)
            break;
        if (!codes)
            continue;
        // With ";" as a separator and a start code "A;B", the line "A;B;1" has the token "A",
        // which does not show whether "B" follows. One such code makes every line take the full
        // walk.
        for (QChar c : codes->CommandStartCode())
            for (char16_t end : FTokenEnds)
                if (UpperUnit(c) == UpperUnit(QChar(end)))
                    FTokenRecordsOn = false;
    }
    // The remembered answers are positions in the former order and must go with it.
    FTokenRecords.fill(TTokenRecord());
}

// Lines of the same kind begin with the same token, so the answer for a token is remembered in a
// small table and the tree is walked only for new ones. Because it writes to that table even while
// searching, one index must not be used by two threads at once.
int TStartCodeIndex::Find(const char16_t* ALine, qsizetype ASize)
{
    if (!FTokenRecordsOn)
        return Walk(ALine, ASize);
    const char16_t end = FTokenEnds.empty() ? char16_t(0) : FTokenEnds[0];
    const bool oneEnd = FTokenEnds.size() == 1;
    const auto isEnd = [&](char16_t c) {
        return std::find(FTokenEnds.begin(), FTokenEnds.end(), c) != FTokenEnds.end();
    };
    qsizetype length = 0;
    std::size_t hash = 0;
    // The one separator of the program's definition gets a loop of its own.
    if (oneEnd) {
        for (; length < ASize && ALine[length] != end; ++length)
            hash = hash * 31 + ALine[length];
    } else {
        for (; length < ASize && !isEnd(ALine[length]); ++length)
            hash = hash * 31 + ALine[length];
    }
    TTokenRecord* entry = nullptr;
    // A line that is empty or begins with a separator, or whose token is longer than an entry
    // holds, is looked up without the table.
    if (length > 0 && length <= qsizetype(TTokenRecord().Token.size())) {
        // The character after the token is part of the key, since records may have different
        // separators: the same token before ";" and before "," can open different records. -1
        // stands for the end of the line, and the next line adds 1 to keep the number from being
        // negative.
        const int next = length < ASize ? int(ALine[length]) : -1;
        entry = &FTokenRecords[(hash * 31 + std::size_t(next + 1)) % FTokenRecords.size()];
        // The token itself is compared, so two tokens falling on one entry give no wrong answer;
        // they only push each other out.
        if (entry->Length == length && entry->Next == next &&
            std::equal(ALine, ALine + length, entry->Token.begin()))
            return entry->Position;
        // The key is written before the walk and the position after it, so the entry is complete
        // only when Find returns.
        entry->Length = int(length);
        entry->Next = next;
        std::copy(ALine, ALine + length, entry->Token.begin());
    }
    const int best = Walk(ALine, ASize);
    if (entry)
        entry->Position = best;
    return best;
}

// Of all codes that fit, the record defined first wins, not the longest code. With "AB" at 0 and
// "A" at 1 and ";" as separator, "AB;" passes "A" because "B" follows it, then takes position 0.
int TStartCodeIndex::Walk(const char16_t* ALine, qsizetype ASize) const
{
    int best = -1;
    int node = 0;
    for (qsizetype p = 0; p < ASize; ++p) {
        const char16_t upper = UpperUnit(QChar(ALine[p]));
        const auto& children = FNodes[std::size_t(node)].Children;
        auto child = std::find_if(children.begin(), children.end(),
                                  [&](const auto& entry) { return entry.first == upper; });
        if (child == children.end())
            break;
        node = child->second;
        for (const TRecord& record : FNodes[std::size_t(node)].Records) {
            const int position = record.Position;
            // The remaining records of this node are defined later still and cannot win.
            if (best >= 0 && position >= best)
                break;
            // A code that fills the whole line needs no separator after it.
            if (p + 1 >= ASize) {
                best = position;
                continue;
            }
            const std::u16string_view rest(ALine + p + 1, std::size_t(ASize - p - 1));
            const auto follows = [&](const std::u16string& ASeparator) {
                // A missing separator must not fit everywhere: an empty text would otherwise agree
                // with any rest.
                if (ASeparator.empty())
                    return false;
                return record.Short ? rest.front() == ASeparator.front()
                                    : rest.substr(0, ASeparator.size()) == ASeparator;
            };
            if (follows(record.FieldSeparator) || follows(record.CommandSeparator))
                best = position;
        }
    }
    return best;
}

TIODataType* TIoDataTypes::FindLineRecord() const
{
    // The index is built at the first line that needs it, and again whenever the flag has been
    // taken back.
    if (!FStartCodesValid) {
        FStartCodeIndex.Build(FDefinitionOrder);
        FStartCodesValid = true;
    }
    const int best = FStartCodeIndex.Find(
        reinterpret_cast<const char16_t*>(FFileBuffer.constData()), FFileBuffer.size());
    return best >= 0 ? FDefinitionOrder[std::size_t(best)] : nullptr;
}

namespace {

// Does the part of ReadRecordLine that needs only the text of the line: which record it opens and
// where its values lie. It holds its own copy of the index and the forms, so it shares neither the
// remembered tokens nor the definition with the reader.
class TRecordLinePreparer final : public TLinePreparer {
public:
    TRecordLinePreparer(TStartCodeIndex AIndex, std::vector<TLineCutForm> AForms)
        : FIndex(std::move(AIndex)), FForms(std::move(AForms))
    {}
    void Prepare(const char16_t* ALine, qsizetype ASize, int& ARecord, int& AValueCount,
                 std::vector<TLineValue>& AValues) override
    {
        ARecord = FIndex.Find(ALine, ASize);
        // Stays -1 unless all values were cut; the reader then does the cutting itself. A record
        // found without values is still of use.
        AValueCount = -1;
        if (ARecord < 0 || FForms.empty())
            return;
        const TLineCutForm& form = FForms[std::size_t(ARecord)];
        if (form.Fields < 0)
            return;
        // The values of several lines may gather in one list, so a failed cut takes back only what
        // it added itself.
        const std::size_t before = AValues.size();
        if (CutLineValues(ALine, ASize, form, AValues))
            AValueCount = int(AValues.size() - before);
        else
            AValues.resize(before);
    }

private:
    TStartCodeIndex FIndex;
    // By position in definition order; Fields -1: the reader cuts the record's lines itself
    // (no fields, or a separator missing, which it reports).
    std::vector<TLineCutForm> FForms;
};

} // namespace

std::unique_ptr<TLinePreparer> TIoDataTypes::MakeLinePreparer() const
{
    if (!FStartCodesValid) {
        FStartCodeIndex.Build(FDefinitionOrder);
        FStartCodesValid = true;
    }
    // Left empty for a multi-line format, which Prepare takes as a sign to find the record and cut
    // nothing.
    std::vector<TLineCutForm> forms;
    // A multi-line format's values are not cut from the line that opens the record.
    if (!MultiLineFormat) {
        forms.reserve(FDefinitionOrder.size());
        for (const TIODataType* record : FDefinitionOrder) {
            const TIoDecodeData* codes = record->IoDecodeData();
            const TIoDataFields* fields = record->IoDataFields();
            TLineCutForm form;
            form.Fields = -1;
            // Both separators are needed for their first character below, and a record without
            // fields has nothing to cut.
            if (codes && fields && !codes->CommandSeperator().isEmpty() &&
                !codes->FieldSeperator().isEmpty()) {
                form.StartLength = codes->CommandStartCode().size();
                form.CommandSeparator = codes->CommandSeperator()[0].unicode();
                form.FieldSeparator = codes->FieldSeperator()[0].unicode();
                form.Fields = fields->Count();
            }
            // Also added when unusable: Prepare takes the form by the record's position, so a gap
            // would shift all later records.
            forms.push_back(form);
        }
    }
    // Marks the state of the codes that the preparer was made from; its results are dropped as
    // soon as FCodeChanges moves on.
    FPreparedCodes = FCodeChanges;
    // The index is copied, not lent, because both sides write to its table of tokens while
    // searching.
    return std::make_unique<TRecordLinePreparer>(FStartCodeIndex, std::move(forms));
}

// Takes the current line as the value of a field code, the start of a record or a field code, in
// that order, and returns the record that this line ends, or null. The line must have been set by
// SetCurrentLine before, and the record returned is still open: closing it is left to CloseRecord.
TIODataType* TIoDataTypes::ReadRecordLine()
{
    // What a read-ahead found for the line, when it still holds for the definition.
    const TPreparedLine* prepared = std::exchange(FPrepared, nullptr);
    // Tested again although SetCurrentLine did so, as the codes may have changed since the line
    // was set.
    if (prepared && FPreparedCodes != FCodeChanges)
        prepared = nullptr;
    TIODataType* reading = FIoReadingState;
    // A line read as a record's start, that opens none.
    bool strayLine = false;
    if (reading && reading->IoSubState()) {
        // The line after a field code is that field's value, whatever it holds.
        // A text of its own: the line may lie in the reader's block.
        reading->IoSubState()->SetDecodedValue(String(FFileBuffer.constData(), FFileBuffer.size()));
        // A field code is good for one line only; the next line is looked at as a record or code
        // again.
        reading->SetIoSubState(nullptr);
    } else {
        TIODataType* opened = nullptr;
        // While skipping, or inside an unknown command, a line that looks like a start code is
        // content and must not open a record. Such lines do not count as stray either.
        const bool looked =
            FIoMainState != io_SkipUntil && !(reading && IsUnknownCommand(reading->io_DataType()));
        if (looked)
            opened = !prepared              ? FindLineRecord()
                     : prepared->Record < 0 ? nullptr
                                            : FDefinitionOrder[std::size_t(prepared->Record)];
        strayLine = looked && !opened;
        if (opened) {
            IncrementMainState(opened);
            // Error messages name this line, which for a record of several lines lies before the
            // one being read.
            opened->SetIoLineNo(FLineNo);
            if (!MultiLineFormat && opened->IoDataFields()) {
                // The values of the former record may refer to this same buffer and must be saved
                // before the new ones take their place.
                KeepLineValues();
                if (prepared && prepared->ValueCount >= 0) {
                    // The values lie where the read-ahead found them in the same text.
                    opened->IoDataFields()->ReferLineValues(FFileBuffer, prepared->Values,
                                                            prepared->ValueCount);
                } else {
                    // The length is handed over as a variable and taken back, since the decoding
                    // may change it.
                    int length = int(FLineLength);
                    opened->IoDataFields()->NewDecodeFieldData(FFileBuffer, opened->IoDecodeData(),
                                                               length, true);
                    FLineLength = Cardinal(length);
                }
                // Remembers whose values refer to the line, so that they can be given a text of
                // their own before the line changes.
                FLineFields = opened->IoDataFields();
                FUpCaseValid = false;
            }
        } else if (MultiLineFormat && reading) {
            if (TIoDataField* field = FindFieldCode(reading->IoDataFields())) {
                reading->SetIoSubState(field);
                // Leaves before the end code test: a line holding a field code cannot end the
                // record.
                return nullptr;
            }
        }
    }
    // Read again, because a record may just have been opened and can end on the same line.
    TIODataType* current = FIoReadingState;
    TIODataType* ended = current && NewEndCodeFound(current) ? current : nullptr;
    // In the program's own files every line is a record's: one that neither opens nor ends a
    // record is damage (bytes written over a record's start), not a line to pass over.
    if (strayLine && !ended && FRecordsMustParse && FWholeFileLines && !FAbortLoading &&
        !QStringView(FFileBuffer).trimmed().isEmpty())
        NotARecord();
    return ended;
}

void TIoDataTypes::NotARecord()
{
    // Only the first 80 characters are shown, as a damaged line can be very long.
    AbortReporting(SyntaxError,
                   String(FFileBuffer.constData(), std::min<qsizetype>(FFileBuffer.size(), 80)));
}

void TIoDataTypes::CloseRecord()
{
    // Taken before the stack is changed, since DecrementMainState sets the reading state to the
    // record around it.
    TIODataType* closed = FIoReadingState;
    DecrementMainState();
    // A record closed on its own line leaves nothing to keep when the line changes.
    if (closed && !closed->ReInitDecodedValues(RestoreBetweenRecords) &&
        FLineFields == closed->IoDataFields())
        FLineFields = nullptr;
}

// --- Typed values -----------------------------------------------------------------------------

String TLoadTextPool::Take(QStringView AText)
{
    // Values repeat a great deal in a file, so equal short texts share one memory. Each text has
    // one possible slot, found by its length and characters, and the pool never grows.
    std::size_t hash = std::size_t(AText.size());
    for (QChar c : AText)
        hash = hash * 31 + c.unicode();
    String& slot = FSlots[(hash ^ (hash >> 8)) % FSlots.size()];
    // A different text replaces the one in the slot. Strings handed out before keep theirs, as Qt
    // shares the data and separates it on change.
    if (slot.size() != AText.size() || !std::equal(AText.begin(), AText.end(), slot.constData()))
        slot = AText.toString();
    return slot;
}

// Returns an empty text for a missing list. The short way through the pool is left out for all
// fields when a conversion is on, although only df_TheText is converted.
String TIoDataTypes::GetString(const TIoDataFields* AIODataFields,
                               TDataFieldDefs Adf_FieldType) const
{
    if (!AIODataFields)
        return String();
    // A short value as it stands, which neither conversion below changes, is shared.
    if (!OemMapping && !KvnDOSWINTextMap)
        if (const TIoDataField* field = AIODataFields->FindFieldType(Adf_FieldType))
            if (QStringView plain; PlainValue(AIODataFields, field, plain) && !plain.isEmpty() &&
                                   plain.size() <= TLoadTextPool::MaxUnits)
                return FTextPool.Take(plain);
    String text = AIODataFields->GetDecodedValue(Adf_FieldType);
    if (Adf_FieldType == df_TheText && !IsBlank(text)) {
        // The character set is converted first, as the over-line marks are looked for in the
        // converted text.
        text = OemToAnsiText(text, OemMapping);
        if (KvnDOSWINTextMap)
            text = DosWinTextMap(text);
    }
    return text;
}

QChar TIoDataTypes::GetChar(const TIoDataFields* AIODataFields, TDataFieldDefs Adf_FieldType) const
{
    const String text = GetString(AIODataFields, Adf_FieldType);
    // The first character counts as it stands, without trimming; a blank or empty text gives a
    // blank, so the text is never indexed when empty.
    return IsBlank(text) ? QChar(u' ') : text[0];
}

// Turns a text into a scaled whole number, reading it as an integer first and as a real only when
// that fails. What is neither goes to NotANumber, which decides between a plain 0 and the end of
// the load.
Integer TIoDataTypes::ScaledInteger(QStringView AValue, double AScale, bool ACheckOverflow)
{
    double value = 0;
    int whole = 0;
    if (TryReadInteger(AValue, whole)) {
        // Returned as read: no detour through a double, no rounding and no range test.
        if (AScale == 1)
            return whole;
        // Rounds to the nearest whole number, and in the usual rounding mode a half goes to the
        // even one: 5 at scale 0.5 is 2.5 and gives 2, 7 gives 3.5 and then 4.
        value = std::nearbyint(whole * AScale);
    } else if (TryReadReal(AValue.toString(), value)) {
        // A real number is rounded too when there is no scale: "12.7" gives 13.
        value = std::nearbyint(AScale != 1 ? value * AScale : value);
    } else {
        return NotANumber(AValue);
    }
    // Tested on the double, before the conversion, because converting a value outside the range is
    // undefined in C++. The upper limit itself is left out.
    const bool inRange = value < double(std::numeric_limits<Integer>::max()) &&
                         value >= double(std::numeric_limits<Integer>::min());
    if (!inRange) {
        if (!ACheckOverflow)
            throw EIntOverflow(QStringLiteral("The value %1 is out of range").arg(AValue));
        // The load is marked as ended and 0 is returned, so the caller carries on with a harmless
        // number until the mark is seen.
        AbortReporting(CoorOverflow, AValue.toString());
        return 0;
    }
    return Integer(value);
}

Integer TIoDataTypes::ReadIntegerData(const TIoDataFields* AIODataFields, const TIoDataField* field,
                                      TDataFieldDefs Adf_FieldType)
{
    if (!field)
        return 0;
    // Most values are a few plain digits, which hold no escape and need no scaling; read here
    // without a call, the rest apart.
    if (!AIODataFields->MappingOn() && field->ScaleValue() == 1) {
        // Read with the line ahead of its turn, or here.
        if (qint32 known = 0; field->LineWhole(known))
            return known;
        // Not yet known from the read-ahead, but still plain digits: read from the view without
        // making a text.
        if (qlonglong whole = 0; ReadPlainDecimal(field->DecodedView(), whole, 9))
            return Integer(whole);
    }
    return ScaledIntegerData(AIODataFields, field, Adf_FieldType);
}

// Kept out of line so that the frequent case in ReadIntegerData stays small. Handles values with
// escapes, mapping, a scale, or more than plain digits.
[[gnu::noinline]] Integer TIoDataTypes::ScaledIntegerData(const TIoDataFields* AIODataFields,
                                                          const TIoDataField* AField,
                                                          TDataFieldDefs Adf_FieldType)
{
    // A lone "0" is 0 at any scale, so it needs no conversion.
    if (QStringView value; PlainValue(AIODataFields, AField, value))
        return value.size() == 1 && value[0] == u'0'
                   ? 0
                   : ScaledInteger(value, AField->ScaleValue(), true);
    return ScaledInteger(AIODataFields->GetDecodedValue(Adf_FieldType), AField->ScaleValue(), true);
}

// Reads one value of a field that holds a list; the scale belongs to the field and applies to each
// entry of the list.
Integer TIoDataTypes::GetListIntegerData(const TIoDataFields* AIODataFields,
                                         TDataFieldDefs Adf_FieldType, int ListNo)
{
    const TIoDataField* field =
        AIODataFields ? AIODataFields->FindFieldType(Adf_FieldType) : nullptr;
    if (!field)
        return 0;
    const String value = AIODataFields->GetDecodedListValue(Adf_FieldType, ListNo);
    if (value == u'0')
        return 0;
    return ScaledInteger(value, field->ScaleValue(), true);
}

// Despite being read as a real number with a scale, the result is a rounded Integer. Callers must
// be ready for the exception, which the other integer readers replace by a report.
Integer TIoDataTypes::BrGetRealData(const TIoDataFields* AIODataFields,
                                    TDataFieldDefs Adf_FieldType) const
{
    const TIoDataField* field =
        AIODataFields ? AIODataFields->FindFieldType(Adf_FieldType) : nullptr;
    if (!field)
        return 0;
    // Without the overflow report: a value out of range raises EIntOverflow.
    auto* self = const_cast<TIoDataTypes*>(this);
    if (QStringView value; PlainValue(AIODataFields, field, value))
        return self->ScaledInteger(value, field->ScaleValue(), false);
    return self->ScaledInteger(AIODataFields->GetDecodedValue(Adf_FieldType), field->ScaleValue(),
                               false);
}

double TIoDataTypes::GetRealData(const TIoDataFields* AIODataFields,
                                 TDataFieldDefs Adf_FieldType) const
{
    const TIoDataField* field =
        AIODataFields ? AIODataFields->FindFieldType(Adf_FieldType) : nullptr;
    if (!field)
        return 0;
    QStringView plain;
    const bool isPlain = PlainValue(AIODataFields, field, plain);
    if (isPlain && plain == u'1')
        return 1;
    double value = 0;
    const String text = isPlain ? plain.toString() : AIODataFields->GetDecodedValue(Adf_FieldType);
    // An unreadable value gives 0; the cast is needed because NotANumber may end the load, which
    // changes the object.
    if (!TryReadReal(text, value))
        return const_cast<TIoDataTypes*>(this)->NotANumber(text);
    return field->ScaleValue() != 1 ? value * field->ScaleValue() : value;
}

Integer TIoDataTypes::NotANumber(QStringView AValue)
{
    // An empty value is allowed in any file and means 0. Once the load is ending, further bad
    // values are passed over in silence, so one damaged record does not bring a row of messages.
    if (!FRecordsMustParse || AValue.trimmed().isEmpty() || FAbortLoading)
        return 0;
    // A damaged file, not a value to take as 0: the record's line and the file are named.
    AbortReporting(SyntaxError, AValue.toString());
    return 0;
}

// Ends the load like a value out of range, here for a number that was readable but left the range
// as a position.
Integer TIoDataTypes::PositionOverflow(Integer AValue)
{
    AbortReporting(CoorOverflow, String::number(AValue));
    return 0;
}

void TIoDataTypes::AbortReporting(TErrorMessage AError, const String& AValue)
{
    // Set before the report, because ErrorText puts the value into the message and clears it.
    FErrorValue = AValue;
    FErrorMessage = AError;
    ReportError(AError);
    // Set only after the report: ErrorText gives the full syntax message with line and file only
    // while this flag is still off, and a shorter one afterwards.
    FAbortLoading = true;
    FAbortReported = true;
}

// Passes offset 0, so PointOffset does not move these coordinates as it does in Get3DLongPoint.
TLongPoint TIoDataTypes::GetLongPoint(const TIoDataFields* AIODataFields, TDataFieldDefs df_X,
                                      TDataFieldDefs df_Y)
{
    return {GetXYZPosition(AIODataFields, 0, df_X), GetXYZPosition(AIODataFields, 0, df_Y)};
}

T3DLongPoint TIoDataTypes::Get3DLongPoint(const TIoDataFields* AIODataFields, TDataFieldDefs df_X,
                                          TDataFieldDefs df_Y, TDataFieldDefs df_Z)
{
    return {GetXYZPosition(AIODataFields, PointOffset.X, df_X),
            GetXYZPosition(AIODataFields, PointOffset.Y, df_Y),
            GetXYZPosition(AIODataFields, PointOffset.Z, df_Z)};
}

void TIoDataTypes::MakeAPoint(const TIoDataFields* AIODataFields, bool FirstPoint)
{
    // Read even when there is no point to set, so a damaged or overflowing coordinate is still
    // reported.
    const T3DLongPoint point = FirstPoint
                                   ? Get3DLongPoint(AIODataFields, df_X1Pos, df_Y1Pos, df_Z1Pos)
                                   : Get3DLongPoint(AIODataFields, df_X2Pos, df_Y2Pos, df_Z2Pos);
    if (FAPoint)
        FAPoint->SetPosition(point);
}

Integer TIoDataTypes::GetXYZListPosition(const TIoDataFields* AIODataFields, Integer AOffset,
                                         TDataFieldDefs Adf_FieldType, int ListNo)
{
    // The offset is added after scaling and therefore counts in program units, not in those of the
    // file.
    return OffsetPosition(GetListIntegerData(AIODataFields, Adf_FieldType, ListNo), AOffset);
}

T3DLongPoint TIoDataTypes::Get3DListLongPoint(const TIoDataFields* AIODataFields, int ListNo)
{
    // All points of a list come from the first position fields; only the list number changes, and
    // X2, Y2 and Z2 are not used.
    return {GetXYZListPosition(AIODataFields, PointOffset.X, df_X1Pos, ListNo),
            GetXYZListPosition(AIODataFields, PointOffset.Y, df_Y1Pos, ListNo),
            GetXYZListPosition(AIODataFields, PointOffset.Z, df_Z1Pos, ListNo)};
}

void TIoDataTypes::MakeNextListPoint(const TIoDataFields* AIODataFields, int ListNo)
{
    const T3DLongPoint point = Get3DListLongPoint(AIODataFields, ListNo);
    if (FAPoint)
        FAPoint->SetPosition(point);
}

Integer TIoDataTypes::GetSaveTime(const TIoDataFields* AIODataFields,
                                  TDataFieldDefs AFieldDef) const
{
    // Every failure on the way, from a missing field to a date that cannot be read, gives 0, which
    // means no save time.
    if (!AIODataFields)
        return 0;
    const String text = Trim(AIODataFields->GetDecodedValue(AFieldDef));
    if (text.isEmpty() || text == u'0')
        return 0;
    // Has to stand before the settings are copied, as it governs the formats while this function
    // runs.
    TFileDateTimeFormatScope scope;
    TFormatSettings settings = FormatSettings();
    auto isSeparator = [](QChar c) { return c != u' ' && !(c >= u'0' && c <= u'9'); };
    // The file may come from a system with other separators. Unless the expected one occurs, the
    // first character that is neither digit nor blank is taken for the date, and the last such one
    // for the time below: "24-12-99 13.45" gives "-" and ".".
    if (!text.contains(settings.DateSeparator)) {
        const auto first = std::find_if(text.begin(), text.end(), isSeparator);
        if (first != text.end())
            settings.DateSeparator = *first;
    }
    if (!text.contains(settings.TimeSeparator)) {
        const auto last = std::find_if(text.rbegin(), text.rend(), isSeparator);
        if (last != text.rend())
            settings.TimeSeparator = *last;
    }
    TDateTime moment = 0;
    if (!TryStrToDateTime(text, moment, settings))
        return 0;
    return DateTimeToFileDate(moment);
}

int TIoDataTypes::GetHourCodeOfTime(const TIoDataFields* AIODataFields) const
{
    if (!AIODataFields)
        return 0;
    const String text = Trim(AIODataFields->GetDecodedValue(df_SaveTime));
    const qsizetype blank = text.indexOf(u' ');
    if (blank < 0)
        return 0;
    // Searched from the blank on, so a colon inside the date does not count; without one, the rest
    // of the text is the hour.
    const qsizetype colon = text.indexOf(u':', blank);
    int hour = 0;
    if (!TryStrToInt(Trim(text.mid(blank + 1, colon < 0 ? -1 : colon - blank - 1)), hour) ||
        hour < 0)
        return 0;
    // Six codes, 0 to 5: a time of 13:45 has hour 13 and gives 1.
    return hour % 6;
}

Integer TIoDataTypes::LayerFromText(const TIoDataFields* AIODataFields, bool AMappingOn)
{
    const TIoDataField* layer = AIODataFields ? AIODataFields->FindFieldType(df_Layer) : nullptr;
    // Read where it stands: nearly every record has a layer of "0" or "1".
    if (!AMappingOn && layer) {
        const QStringView value = layer->DecodedView();
        if (value.size() == 1 && (value[0] == u'0' || value[0] == u'1'))
            return value[0] == u'1' ? 1 : 0;
    }
    // Process-wide: written only when set, as the page readers of a load take layers side by
    // side without mapping.
    if (IoForcedMapValue)
        IoForcedMapValue = false;
    String text;
    // In symbol mode the layer can follow from the colour, by the layer text of the colour's map
    // pair. Only when that gives nothing is the layer field itself used.
    if (FSymbolMode && AIODataFields)
        if (const TIoDataField* colour = AIODataFields->FindFieldType(df_Color))
            text = colour->GetMapToLayInData(AMappingOn);
    if (text.isEmpty() && layer)
        text = layer->GetDecodedData(AMappingOn);
    if (OemMapping)
        text = OemToAnsiText(text, true);
    // The map marks a layer to be left out with -1. The 0 returned has no meaning then: the caller
    // has to look at FSkipData.
    if (text == QLatin1String("-1")) {
        FSkipData = true;
        return 0;
    }
    // Collects the layer values met in the file, each once. This changes the shared maps, so it
    // happens only with mapping on.
    if (AMappingOn)
        FIoDataMaps.InsertReadValue(text, df_Layer);
    int number = 0;
    if (TryReadInteger(text, number)) {
        // A layer may have a number for its name, and the name comes first: with the names "0" and
        // "5", the text "5" gives position 1. A forced value is the program's own number already
        // and is not looked up, nor is any in symbol mode.
        if (!IoForcedMapValue && FLayerNamesFound && !FSymbolMode) {
            const int position = ExactIndex(FLayNames, text);
            if (position >= 0)
                return position;
        }
        return number;
    }
    // A text that is no number must be a name: of the file's own layers when it lists them,
    // otherwise of the document's.
    const int position = ExactIndex(FLayerNamesFound ? FLayNames : FDocLayNames, text);
    if (position >= 0)
        return position;
    int fallback = 0;
    // An unknown name falls back to the field's default, and to layer 0 when that is no number.
    return layer && TryStrToInt(layer->DefaultValue(), fallback) ? fallback : 0;
}

Integer TIoDataTypes::GetLayer(const TIoDataFields* AIODataFields)
{
    return LayerFromText(AIODataFields, AIODataFields && AIODataFields->MappingOn());
}

// For callers that need the file's own layer even while mapping is on; no value is collected for
// the map either.
Integer TIoDataTypes::GetLayerNoMapping(const TIoDataFields* AIODataFields)
{
    return LayerFromText(AIODataFields, false);
}

Integer TIoDataTypes::GetPenColorIndex(const TIoDataFields* AIODataFields)
{
    const Integer colour = GetIntegerData(AIODataFields, df_Color);
    if (!FOldColorPalette)
        return colour;
    // In old files the number is a place in the palette, not a colour: 1 becomes 0x0000FF, which
    // is red in this byte order. Anything outside 0 to 15 becomes black, so the table is never
    // read past its end.
    return colour >= 0 && colour < Integer(OldPalette.size()) ? OldPalette[colour] : OldPalette[0];
}

TLineStyle TIoDataTypes::GetLineStyle(const TIoDataFields* AIODataFields) const
{
    const TIoDataField* field =
        AIODataFields ? AIODataFields->FindFieldType(df_LineStyle) : nullptr;
    if (!field)
        return ls_Solid;
    const bool mapping = AIODataFields->MappingOn();
    // A plain value is read where it stands, without a text of it.
    if (QStringView plain; PlainValue(AIODataFields, field, plain)) {
        TLineStyle style = ls_Solid;
        return LineStyleOf(plain, style) ? style : ls_Solid;
    }
    // With mapping on, or with escapes in the value, the text is first tried as it stands in the
    // file.
    const String raw = UnescapeControlChars(field->DecodedValue());
    if (!mapping && raw == u'0')
        return ls_Solid;
    TLineStyle style = ls_Solid;
    if (LineStyleOf(raw, style))
        return style;
    // The map is asked only when the file's value is no line style by itself, so a pair for a
    // valid style number has no effect here.
    if (mapping) {
        const String mapped = field->GetDecodedData(true);
        if (mapped != u'0' && LineStyleOf(mapped, style))
            return style;
    }
    return ls_Solid;
}

bool TIoDataTypes::ValidInteger(const TIoDataFields* AIODataFields, Integer& AInteger,
                                TDataFieldDefs ADataFieldDefs) const
{
    if (!AIODataFields)
        return false;
    int value = 0;
    // No scale is applied, and AInteger keeps its value on failure, so a caller can set a default
    // beforehand.
    if (!TryStrToInt(AIODataFields->GetDecodedValue(ADataFieldDefs), value))
        return false;
    AInteger = value;
    return true;
}

// --- Text types -------------------------------------------------------------------------------

bool TIoDataTypes::IoDataTypeIsTTextType(TIo_DataType AIoDataType)
{
    // This list stands apart from the table RecordTextTypes; a new kind of text record has to be
    // considered in both.
    switch (AIoDataType) {
    case io_FreeText:
    case io_DataField:
    case io_SymbolName:
    case io_SymbolType:
    case io_SymbolArticle:
    case io_SymbolFunction:
    case io_PinName:
    case io_PinFunction:
    case io_PinLabel:
    case io_PinDescription:
    case io_LineName:
    case io_LineType:
    case io_LineArticle:
    case io_LineFunction:
    case io_XPageRef:
    case io_YPageRef:
    case io_SignalRef:
    case io_SingleRef:
    case io_MultiRef:
        return true;
    default:
        return false;
    }
}

namespace {

// Record kinds and text types; the first entry of a kind or a type is the one looked up, so the
// entries used only from text type to record kind stand last.
constexpr std::pair<TIo_DataType, TMainTextType> RecordTextTypes[] = {
    {io_FreeText, tt_FreeText},
    {io_DataField, tt_DataField},
    {io_LineDataField, tt_DataField},
    {io_SymbolName, tt_SymbolName},
    {io_LineName, tt_SymbolName},
    {io_SymbolType, tt_SymbolType},
    {io_LineType, tt_SymbolType},
    {io_SymbolArticle, tt_SymbolArticle},
    {io_LineArticle, tt_SymbolArticle},
    {io_SymbolFunction, tt_SymbolFunction},
    {io_LineFunction, tt_SymbolFunction},
    {io_PinName, tt_PinName},
    {io_PinFunction, tt_PinFunction},
    {io_PinLabel, tt_PinLabel},
    {io_PinDescription, tt_PinDescription},
    {io_SignalRef, tt_SignalRef},
    {io_SingleRef, tt_SingleRef},
    {io_MultiRef, tt_MultiRef},
    {io_XPageRef, tt_XPageRef},
    {io_YPageRef, tt_YPageRef},
    {io_LineName, tt_LineName},
    {io_LineType, tt_LineType},
    {io_LineArticle, tt_LineArticle},
    {io_LineFunction, tt_LineFunction},
};

// The text type of each record kind, the first entry of the kind as the table gives it: every
// text a file writes or reads asks.
constexpr std::array<TMainTextType, IoDataTypeCount> TextTypesOfKinds()
{
    std::array<TMainTextType, IoDataTypeCount> types{};
    // Kinds that the table does not name keep tt_None.
    types.fill(tt_None);
    // Walked backwards so that the first entry of a kind is written last and stays. io_LineName is
    // first set to tt_LineName and then to tt_SymbolName, which is the answer of GetTTextType.
    for (auto entry = std::rbegin(RecordTextTypes); entry != std::rend(RecordTextTypes); ++entry)
        types[std::size_t(entry->first)] = entry->second;
    return types;
}

// Worked out when compiling; an entry beyond the array would stop the build instead of writing
// past it.
constexpr std::array<TMainTextType, IoDataTypeCount> TextTypeOfKinds = TextTypesOfKinds();

} // namespace

TMainTextType TIoDataTypes::GetTTextType(TIo_DataType Aio_DataType)
{
    // As an unsigned number a negative kind becomes very large, so the one comparison covers both
    // ends.
    const auto kind = std::size_t(Aio_DataType);
    return kind < TextTypeOfKinds.size() ? TextTypeOfKinds[kind] : tt_None;
}

TMainTextType TIoDataTypes::GetLineTTextType(TIo_DataType Aio_DataType)
{
    if (Aio_DataType < io_LineName || Aio_DataType > io_LineFunction)
        return tt_None;
    // Counts on both enumerations listing the line texts in the same order from io_LineName and
    // tt_LineName. Unlike GetTTextType, which gives the symbol text types for these kinds, this
    // gives the line ones.
    return TMainTextType(tt_LineName + (Aio_DataType - io_LineName));
}

TIo_DataType TIoDataTypes::Getio_DataType(TMainTextType AMainTextType)
{
    // Several record kinds can share a text type, and the first entry is returned: tt_SymbolName
    // gives io_SymbolName, not io_LineName. The last four entries exist for this search, so that
    // tt_LineName finds io_LineName.
    for (const auto& [record, text] : RecordTextTypes)
        if (text == AMainTextType)
            return record;
    return io_None;
}

// --- Axis order -------------------------------------------------------------------------------

void TIoDataTypes::MakeXYZCopys()
{
    for (int kind = 0; kind < Count(); ++kind)
        Items(kind)->MakeXYZCopy();
}

void TIoDataTypes::SetXYZCodes(int XYZCode, bool SetCodes)
{
    for (int kind = 0; kind < Count(); ++kind)
        Items(kind)->RotateXYZ(XYZCode, SetCodes);
}

void TIoDataTypes::ReturnXYZCopys()
{
    // Done while the copies still exist; they are dropped only after the axis order has been set
    // back.
    SetXYZCodes(0, false);
    for (int kind = 0; kind < Count(); ++kind)
        Items(kind)->DropXYZCopy();
}

// --- Reports ----------------------------------------------------------------------------------

void TIoDataTypes::ShowMessage(const String& AText)
{
    // Kept even when messages are turned off, so the caller can still ask what went wrong.
    LastErrorMessage = AText;
    if (!FShowErrorMessage)
        return;
    if (const auto& show = IoUserInterface().MessageBox)
        show(AText);
    else
        qWarning().noquote() << AText;
}

void TIoDataTypes::ReportError(TErrorMessage AErrorMessage)
{
    if (AErrorMessage == NoError)
        return;
    ShowMessage(ErrorText(AErrorMessage));
    // The error counts as dealt with once it was shown, so the same one is not reported again
    // later.
    FErrorMessage = NoError;
}

String TIoDataTypes::ErrorText(TErrorMessage AErrorMessage)
{
    String text;
    switch (AErrorMessage) {
    case NoError:
        return text;
    case SyntaxError:
        // With the load already ending, the place was named by the first report, so a short text
        // is enough.
        if (FAbortLoading)
            text = GetLanguageText(1325);
        else
            text =
                Format(GetLanguageText(90), {FIoReadingState ? FIoReadingState->IoLineNo() : 0}) +
                GetLanguageText(556) + String::number(int(FIoReadingStates.size())) +
                QLatin1String("&&(") + FLoadFileName + QLatin1String(")&&") +
                GetLanguageText(1024) +
                // The load fails, so what was read is not opened: the message must not suggest it.
                QLatin1String("&&") + GetLanguageText(62700);
        break;
    case OutOfMemory:
        text = GetLanguageText(91);
        break;
    case NewPageRejected:
        text = GetLanguageText(92);
        break;
    case NewPageInSYmbolMode:
        text = GetLanguageText(93);
        break;
    case NewLibTypeRejected:
        text = Format(GetLanguageText(94), {FAName});
        break;
    case LibTypeExists:
        text = GetLanguageText(95);
        break;
    case LibTypeDontExists:
        text = GetLanguageText(96);
        break;
    case NewSymbolRejected:
        text = Format(GetLanguageText(97), {FAName});
        break;
    case CoorOverflow:
        text = GetLanguageText(1320);
        break;
    case CurveOverflow:
        text = GetLanguageText(1540);
        break;
    case SaveFormatError:
        text = GetLanguageText(101);
        break;
    case NoSaveFormatFound:
        text = GetLanguageText(557);
        break;
    case NoLoadFormatFound:
        text = GetLanguageText(1025);
        break;
    case UnknownFileFormat:
        text = Format(GetLanguageText(1668), {FLoadFileName});
        break;
    case VersionRejected:
        text = Format(GetLanguageText(1669), {LoadedDrawingVersion, QStringLiteral("17.0")});
        break;
    }
    // A record that could not be taken is named: file, line, start code and the value.
    const bool recordError = AErrorMessage != SyntaxError && AErrorMessage != SaveFormatError &&
                             AErrorMessage != NoSaveFormatFound &&
                             AErrorMessage != NoLoadFormatFound &&
                             AErrorMessage != UnknownFileFormat && AErrorMessage != VersionRejected;
    const TIODataType* record = FIoReadingState;
    if (recordError && record && !FLoadFileName.isEmpty()) {
        const TIoDecodeData* codes = record->IoDecodeData();
        // The line where the record began, if known; otherwise the line being read.
        const Integer line = record->IoLineNo() > 0 ? record->IoLineNo() : FLineNo;
        text += QLatin1String("&&") + FLoadFileName + QLatin1String(" (") + String::number(line) +
                QLatin1String(": ") + (codes ? codes->CommandStartCode() : String()) +
                (FErrorValue.isEmpty() ? String() : u' ' + FErrorValue.left(80)) + u')';
    }
    // The value belongs to one report. Left in place, it would turn up in the next message about
    // another record.
    FErrorValue.clear();
    return text;
}

void TIoDataTypes::ReportIoDataError(TIoDataError AIoDataError, const String& FileName,
                                     const String& ErrorMsg)
{
    // With this error number no message is shown, and the stored error is left as it is.
    if (AIoDataError == NoIoDataError || FIoErrorNo == 20099)
        return;
    String text;
    switch (AIoDataError) {
    case DefFileNotFound:
        text = Format(GetLanguageText(98), {FileName});
        break;
    case DefFileLooping:
        text = Format(GetLanguageText(99), {FileName});
        break;
    case DefFileOverflow:
        text = GetLanguageText(100);
        break;
    case IoDataErrorMessage:
    case ZipFileErrorMessage:
        // Without an error number there is nothing to describe: the text stays empty and no
        // message appears, but the state is still reset below.
        if (FIoErrorNo != 0) {
            // The error's own text ("The file ... was not found."); one without the file's
            // name gets it on the next line.
            text = GetIoErrorText(FIoErrorNo, FileName);
            if (!FileName.isEmpty() && !text.contains(FileName))
                text += QLatin1String("&&") + FileName;
            if (!ErrorMsg.isEmpty())
                text += QLatin1String("&&") + ErrorMsg;
        }
        break;
    case IoExceptionError:
        text = ErrorMsg.isEmpty() ? QStringLiteral("Unknown error") : ErrorMsg;
        break;
    default:
        text = QStringLiteral("Unknown error");
        break;
    }
    if (!text.isEmpty())
        ShowMessage(text);
    // Reset after the report, so a later failure does not show the number of this one.
    FIoErrorNo = 0;
    FIoDataError = NoIoDataError;
}

void TIoDataTypes::AddWarning(TErrorWarnings WarningMsg, const String& MessageStr)
{
    String line;
    if (WarningMsg == NoPictureFound)
        line = Format(GetLanguageText(1321), {MessageStr});
    else if (WarningMsg == UnknownCommand)
        line = Format(GetLanguageText(1322), {MessageStr});
    else if (WarningMsg == PageIndexBeyondLast)
        line = Format(GetLanguageText(1333), {MessageStr});
    else if (WarningMsg == PageIndexRepeated)
        line = Format(GetLanguageText(65412), {MessageStr});
    else if (WarningMsg == LinePointsDropped)
        line = Format(GetLanguageText(1334), {MessageStr});
    else if (WarningMsg == ExtObjsMissing)
        line = GetLanguageText(4532);
    else
        return;
    // Noted also for a repeated warning; a kind without a text has left before this point and
    // changes nothing.
    FErrorWarnings = WarningMsg;
    // The same warning for the same object is listed and shown once, however often the file causes
    // it.
    if (FWarningLines.IndexOf(line) >= 0)
        return;
    FWarningLines.Add(line);
    // The whole list is handed over at each new line, not just the new one, so the display has to
    // replace what it showed before.
    if (const auto& show = IoUserInterface().ShowWarnings; show && FWarningsShown)
        show(GetLanguageText(1326), &FWarningLines);
}
