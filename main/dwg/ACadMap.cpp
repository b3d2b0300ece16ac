/*
 * Reads an import map, an ini file of sections and keys, into the fields of TACadMap and answers
 * questions from them about block names, attribute tags and page numbering. Lists are stored as
 * text in which entries end in ";", and the lookups search for a name followed by that sign. The
 * constructor reads the map at once, so the lookups work on filled fields. FindRefPosData takes a
 * row of column numbers out of a drawing's texts and keeps its ends in the object;
 * SetPageReference later applies them to a page, so it has to run second.
 */
#include "dwg/ACadMap.h"

#include "dwg/ImportConversion.h"

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "document/PageReference.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/Snap.h"
#include "model/DefTexts.h"
#include "model/GdrText.h"
#include "model/Texts.h"
#include "platform/rtl/IniFiles.h"

#include <QFile>
#include <QFileInfo>

#include <limits>
#include <memory>

namespace {

// A list value: comments from "|" to the next ";" removed, a final ";" added.
String CleanList(const String& Value, bool Upper)
{
    String R;
    bool Comment = false;
    // The ";" that ends a comment is itself kept, so it still closes the entry before the comment:
    // "A;B|note;C" becomes "A;B;C" here and "A;B;C;" after the next step.
    for (QChar C : Value) {
        if (C == '|')
            Comment = true;
        else if (C == ';')
            Comment = false;
        if (!Comment)
            R += C;
    }
    // The lookups search for a name plus ";", so without this the last entry of a list would not
    // be found. An empty list stays empty and does not turn into a lone ";".
    if (!R.isEmpty() && !R.endsWith(';'))
        R += ';';
    // Just a to z are raised; letters outside ASCII stay as written. UpperAscii folds the names to
    // be looked up in the same way, and the two have to stay alike or such names stop matching.
    if (Upper)
        for (QChar& C : R)
            if (C >= 'a' && C <= 'z')
                C = QChar(C.unicode() - 32);
    return R;
}

// Counterpart of the folding in CleanList, for names that are compared with upper-case lists.
String UpperAscii(const String& S)
{
    String R = S;
    for (QChar& C : R)
        if (C >= 'a' && C <= 'z')
            C = QChar(C.unicode() - 32);
    return R;
}

// The line of a key of a section, for messages; 0 when not found.
int LineOfKey(const String& File, const String& Section, const String& Key)
{
    // This reads the file a second time as plain text, because the ini reader is asked for values
    // only and gives no line numbers. A file that can't be opened gives 0, like a key that isn't
    // there.
    QFile F(File);
    if (!F.open(QIODevice::ReadOnly))
        return 0;
    const QStringList Lines = QString::fromUtf8(F.readAll()).split('\n');
    bool In = false;
    // Section headings switch In on and off, so a key of the same name in another section is
    // passed over. The first match wins, and the result counts from 1.
    for (int I = 0; I < Lines.size(); ++I) {
        const String L = Lines[I].trimmed();
        if (L.startsWith('['))
            In = L.compare('[' + Section + ']', Qt::CaseInsensitive) == 0;
        else if (In && L.section('=', 0, 0).trimmed().compare(Key, Qt::CaseInsensitive) == 0)
            return I + 1;
    }
    return 0;
}

// Typed access to the ini file. A missing key reads as empty text, which the number readers can't
// convert, so a missing key and an unreadable value both end in the caller's default.
class TReader {
public:
    explicit TReader(const String& File) : FIni(File) {}
    String Text(const char* S, const char* K) { return FIni.ReadString(Sec(S), Key(K), String()); }
    String List(const char* S, const char* K, bool Upper = false)
    {
        return CleanList(Text(S, K), Upper);
    }
    // Flags are numbers: "1" and "-1" are true, "0" is false. A word such as "yes" is no number
    // and gives Def, not true.
    bool Flag(const char* S, const char* K, bool Def = false)
    {
        const String V = Text(S, K).trimmed();
        bool Ok = false;
        const long long N = V.toLongLong(&Ok);
        return Ok ? N != 0 : Def;
    }
    // The whole text has to be an integer in range; "2.5" or "800 mm" gives Def, not the leading
    // digits.
    Integer Int(const char* S, const char* K, Integer Def = 0)
    {
        bool Ok = false;
        const Integer N = Text(S, K).trimmed().toInt(&Ok);
        return Ok ? N : Def;
    }
    // A decimal comma is accepted, so "0,66" reads as 0.66. A value with both signs, such as
    // "1.234,5", turns into "1.234.5", fails to convert and gives Def.
    double Real(const char* S, const char* K, double Def)
    {
        String V = Text(S, K).trimmed();
        V.replace(',', '.');
        bool Ok = false;
        const double D = V.toDouble(&Ok);
        return Ok ? D : Def;
    }

private:
    static String Sec(const char* S) { return QString::fromLatin1(S); }
    static String Key(const char* K) { return QString::fromLatin1(K); }
    TMemIniFile FIni;
};

} // namespace

TACadMap::TACadMap(const String& MapFile)
{
    ReadIniFile(MapFile);
}

// Fills the fields from the map and returns whether the file was there. The fields are set in
// either case, so a caller that ignores a false result works with the defaults.
bool TACadMap::ReadIniFile(const String& MapFile)
{
    // A name for which GetFileNamePart returns nothing is looked for in the program folder;
    // otherwise the name is used as given.
    const String File =
        GetFileNamePart(4, MapFile).isEmpty() ? JoinPath(ProgramFolder(), MapFile) : MapFile;
    IniFileFound = QFileInfo(File).isFile();
    // A missing file reads as an empty one: every key takes its default (the members' own
    // zeros forced every page to A0).
    TReader R(IniFileFound ? File : String());
    const char* ST = "SymbolTypes";
    // The block lists are read in upper case because GetMapSymbolType raises the block name before
    // it searches, and the search itself is case-sensitive. The text and layer lists further down
    // keep their case.
    RelaySymbols = R.List(ST, "RELAY", true);
    OpenSymbols = R.List(ST, "OPEN", true);
    CloseSymbols = R.List(ST, "CLOSED", true);
    SwitchSymbols = R.List(ST, "SWITCH", true);
    RefSymbols = R.List(ST, "REFERENCE", true);
    HeadSymbols = R.List(ST, "HEAD", true);
    TerminalSymbols = R.List(ST, "TERMINAL", true);
    IgnoreSymbols = R.List(ST, "IGNORED", true);
    DeleteSymbols = R.List(ST, "DELETED", true);
    DeleteSymbolsAfter = R.List(ST, "DELETEAFTER", true);
    DeleteBelowRefPos = R.List(ST, "DELETEBELOWREFPOS", true);
    ChangeHeader = R.List(ST, "CHANGEHEADER", true);
    ExplodeSymbols = R.List(ST, "EXPLODE", true);
    SignalSymbols = R.List(ST, "SIGNAL", true);
    WireNoSymbols = R.List(ST, "WIRENUMBER", true);
    MasterRefSymbols = R.List(ST, "MASTERREFERENCE", true);
    WithRefSymbols = R.List(ST, "WITHREFERENCE", true);
    PLCSymbols = R.List(ST, "PLC", true);
    SupportSymbols = R.List(ST, "SUPPORT", true);
    DataSymbols = R.List(ST, "DATA", true);
    CableSymbols = R.List(ST, "CABLE", true);
    NoneElSymbols = R.List(ST, "NONECONDUCTING", true);
    // Tells whether the map names blocks at all. DeleteSymbolsAfter, DeleteBelowRefPos,
    // ChangeHeader and ExplodeSymbols are not counted, so a map that fills just those leaves this
    // false.
    BlockDefsFound = false;
    for (const String* L :
         {&RelaySymbols, &OpenSymbols, &CloseSymbols, &SwitchSymbols, &RefSymbols, &HeadSymbols,
          &TerminalSymbols, &IgnoreSymbols, &DeleteSymbols, &SignalSymbols, &WireNoSymbols,
          &MasterRefSymbols, &WithRefSymbols, &PLCSymbols, &SupportSymbols, &DataSymbols,
          &CableSymbols, &NoneElSymbols})
        BlockDefsFound |= !L->trimmed().isEmpty();

    const char* SY = "Symbols";
    ACADLibrary = R.Text(SY, "SymbolConvPath");
    // File names can then be appended directly. A blank path is left alone, since a separator
    // added to it would make it point to a root folder.
    if (!ACADLibrary.trimmed().isEmpty() && !ACADLibrary.endsWith('\\') &&
        !ACADLibrary.endsWith('/'))
        ACADLibrary += '\\';
    AnonymousSymbols = R.Flag(SY, "AnonymousSymbols");
    Dimensions = R.Flag(SY, "Dimensions");
    OptimizeLibTypes = R.Flag(SY, "OptimizeLibTypes");
    ExplodeAllBlocks = R.Flag(SY, "ExplodeAllBlocks");
    RenameLibTypes = R.Flag(SY, "RenameLibTypes");
    NoOfInserts = R.Int(SY, "NoOfInserts");
    SearchLimit = R.Int(SY, "SearchLimit", 20000);
    PinNameLimit = R.Int(SY, "PinNameLimit", 5500);
    RemoveSBRefSymbols = R.Flag(SY, "RemoveSBRefSymbols");
    WireNoCheck = R.Flag(SY, "WireNoCheck");

    const char* TT = "TextTypes";
    // Pairs a field with its key, so that a new list needs just one more row in a table. The Layer
    // section below uses the same type.
    struct TListKey {
        String* Field;
        const char* Key;
    };
    for (const TListKey& L : {TListKey{&NameCodes, "SYMBOLNAME"},
                              {&TypeCodes, "SYMBOLTYPE"},
                              {&ArtCodes, "SYMBOLARTICLE"},
                              {&FunctionCodes, "SYMBOLFUNCTION"},
                              {&PinNameCodes, "PINNAME"},
                              {&PinFunctionCodes, "PINFUNCTION"},
                              {&PinLabelCodes, "PINLABEL"},
                              {&PinDescriptionCodes, "PINDESCRIPTION"},
                              {&PageNr, "PAGENUMBER"},
                              {&PageNoTot, "PAGENUMBEROF"},
                              {&DeleteText, "DeleteText"},
                              {&HigherLevel, "HigherLevel"},
                              {&Location, "Location"},
                              {&ProjectTitle, "ProjectTitle"},
                              {&PageTitle, "PageTitle"},
                              {&LastChanged, "LastChanged"},
                              {&FirstUsedPage, "FirstUsedPage"},
                              {&LastUsedPage, "LastUsedPage"},
                              {&NextUsedPage, "NextUsedPage"},
                              {&PreviousUsedPage, "PreviousUsedPage"},
                              {&ProjectData, "PROJECTDATAFIELD"},
                              {&PageData, "PAGEDATAFIELD"},
                              {&SymbolData, "SYMBOLDATAFIELD"},
                              {&SigRefCodes, "SIGNALREF"}})
        *L.Field = R.List(TT, L.Key);
    FreeTextToRefId = R.Text(TT, "FreeTextToRefId");
    SetNameInvisible = R.List(TT, "SetNameInvisible");
    DeleteTextString = R.List(TT, "DeleteTextString");
    SignalRefText = R.Text(TT, "SignalRefText");
    SignalRefPosX = R.Int(TT, "SignalRefPosX");
    SignalRefPosY = R.Int(TT, "SignalRefPosY");
    RefTextSearchLimit = R.Int(TT, "RefTextSearchLimit");
    CharToPageNo = R.Text(TT, "CharToPageNo");
    PrintScale = R.Text(TT, "PrintScale");
    PrintDate = R.Text(TT, "PrintDate");
    Username = R.Text(TT, "Username");
    FileName = R.Text(TT, "FileName");
    TextHeightToWidth = R.Real(TT, "TextHeightToWidth", 0.66);
    NoTextInHeader = R.Flag(TT, "NoTextInHeader");
    UnKnownCodes = R.Text(TT, "UnknownCodes");
    Continued = R.Flag(TT, "Continued");
    proportionaltextfactor = R.Real(TT, "proportionaltextfactor", 1.4);
    // Unlike the other flags here, this one is on unless the map turns it off with 0.
    RemoveInvisibleText = R.Flag(TT, "RemoveInvisibleText", true);
    DeleteFirstWireNoChar = R.Flag(TT, "DeleteFirstWireNoChar");
    // One character is kept even if the map gives more; a missing value becomes a space, so
    // First[0] is never taken from an empty string.
    const String First = R.Text(TT, "FirstWireNoChar");
    FirstWireNoChar = First.isEmpty() ? QLatin1Char(' ') : First[0];

    const char* S = "System";
    ImportScale = ReadImportScale = R.Real(S, "ImportScale", 1);
    SearchSnap = R.Int(S, "SearchSnap", 800);
    DecodeAs = R.Text(S, "Application");
    OneFileOnePage = R.Flag(S, "OneFileOnePage");
    DirectoryIsProject = R.Flag(S, "DirectoryIsProject");
    PageNoInFileName = R.Flag(S, "PageNoInFilename");
    ExplodePageByPage = R.Flag(S, "ExplodePageByPage");
    TextToSymbolName = R.Flag(S, "TextToSymbolName");
    TextToPinName = R.Flag(S, "TextToPinName");
    SymbolsRightTopOnly = R.Flag(S, "SymbolsRightTopOnly");
    PinNameInSymbolName = R.Flag(S, "PinNameInSymbolName");
    DeleteCircleWithRadius = R.Int(S, "DeleteCircleWithRadius");
    PlaceSignals = R.Flag(S, "PlaceSignals");
    AttribsAsFreeTexts = R.Flag(S, "AttribsAsFreeTexts");
    CirclesToTerminals = R.Flag(S, "CirclesToTerminals");
    const String Close = R.Text(S, "RemoveTextCloseToSignals");
    // The value has the form text#distance: "N#500" gives the text "N" and the distance 500.
    RemoveTextCloseToSignals = Close.section('#', 0, 0);
    CloseToSignalsDistance = 0;
    if (!Close.trimmed().isEmpty()) {
        bool Ok = false;
        // Everything after the first "#" has to be one integer. "N", "N#" and "N#5#6" all leave Ok
        // false, which keeps the distance at 0 and adds a warning with the line of the key. A
        // blank or missing value gives 0 without a warning.
        const Integer D = Close.contains('#') ? Close.section('#', 1).trimmed().toInt(&Ok) : 0;
        if (Ok)
            CloseToSignalsDistance = D;
        else
            FWarnings << QStringLiteral("%1, line %2: RemoveTextCloseToSignals=%3 has no distance "
                                        "after \"#\"; the distance is 0")
                             .arg(File)
                             .arg(LineOfKey(File, QStringLiteral("System"),
                                            QStringLiteral("RemoveTextCloseToSignals")))
                             .arg(Close);
    }
    PageOffsetX = R.Int(S, "PageOffsetX");
    PageOffsetY = R.Int(S, "PageOffsetY");
    // The default is -1 because 0 is itself a page size here and would be forced on pages when the
    // key is missing.
    ForcedPageSize = R.Int(S, "ForcedPageSize", -1);
    OffsetGraphics = R.Text(S, "OffsetGraphics");
    // The same table scheme for whole numbers; a limit that the map doesn't set, or sets to
    // something unreadable, becomes 0.
    struct TIntKey {
        Integer* Field;
        const char* Key;
    };
    for (const TIntKey& K : {TIntKey{&DeleteTextRight, "DeleteTextRight"},
                             {&DeleteTextLeft, "DeleteTextLeft"},
                             {&DeleteTextBelow, "DeleteTextBelow"},
                             {&DeleteTextAbove, "DeleteTextAbove"},
                             {&DeleteSymbolRight, "DeleteSymbolRight"},
                             {&DeleteSymbolLeft, "DeleteSymbolLeft"},
                             {&DeleteSymbolBelow, "DeleteSymbolBelow"},
                             {&DeleteSymbolAbove, "DeleteSymbolAbove"},
                             {&DeleteArcRight, "DeleteArcRight"},
                             {&DeleteArcLeft, "DeleteArcLeft"},
                             {&DeleteArcBelow, "DeleteArcBelow"},
                             {&DeleteArcAbove, "DeleteArcAbove"},
                             {&DeleteLineRight, "DeleteLineRight"},
                             {&DeleteLineLeft, "DeleteLineLeft"},
                             {&DeleteLineBelow, "DeleteLineBelow"},
                             {&DeleteLineAbove, "DeleteLineAbove"}})
        *K.Field = R.Int(S, K.Key);
    Remove2mmLines = R.Flag(S, "Remove2mmLines");

    const char* LA = "Layer";
    for (const TListKey& L : {TListKey{&DeleteLayer, "DeleteLayer"},
                              {&ElLineLayer, "ElLineLayer"},
                              {&ConnectLayer, "ConnectLayer"},
                              {&HeaderLayer, "HeaderLayer"},
                              {&SymbolNameLayer, "SymbolNameLayer"},
                              {&SymbolTypeText, "SymbolTypeText"},
                              {&SymbolLayer, "SymbolLayer"},
                              {&TerminalLayer, "TerminalLayer"},
                              {&SignalLayer, "SignalLayer"},
                              {&ReferenceLayer, "ReferenceLayer"},
                              {&LayerOneLayer, "LayerOneLayer"},
                              {&WireNoLayer, "WireNoLayer"},
                              {&CurrentPathLayer, "CurrentPathLayer"}})
        *L.Field = R.List(LA, L.Key);

    const char* LI = "Lines";
    ElectricalLines = R.Flag(LI, "ElectricalLines");
    ForceElectricalLines = R.Flag(LI, "ForceElectricalLines");
    ExternalLines = R.Flag(LI, "ExternalLines");
    DelDodCount = R.Int(LI, "DelDodCount");
    RemoveBlinds = R.Flag(LI, "RemoveBlinds");
    MaxlineWidth = R.Int(LI, "MaxlineWidth");
    return IniFileFound;
}

// Tests a block name against a list, either by a character pattern at the head of the list or by
// plain search. Case has to agree already.
bool TACadMap::ListHolds(const String& List, const String& Name)
{
    // A list that begins with "#", a digit and a character matches names with that character at
    // that place, counted from 1: "#2K;" takes "AK7" but not "KA7". The size test keeps short
    // names from being read past their end. The check against 128 limits the digit to ASCII, as
    // isDigit also accepts digits of other scripts. If the pattern doesn't match, the plain search
    // still follows.
    if (List.size() >= 3 && List[0] == '#' && List[1].isDigit() && List[1].unicode() < 128) {
        const int D = List[1].digitValue();
        if (D >= 1 && Name.size() >= D && Name[D - 1] == List[2])
            return true;
    }
    // The search is anchored at the end of an entry only, so "R1" is found in "KR1;K2;" too. An
    // empty name is refused because a bare ";" occurs in any list with an entry.
    return !Name.isEmpty() && List.contains(Name + ';');
}

// The stricter test, for whole entries: the name has to stand at the start of the list or after a
// ";". "R1" is found in "K2;R1;" but not in "KR1;K2;". It relies on the final ";" that CleanList
// adds.
bool TACadMap::ListHoldsEntry(const String& List, const String& Name)
{
    return !Name.isEmpty() && (List.startsWith(Name + ';') || List.contains(';' + Name + ';'));
}

TSymbolType TACadMap::GetMapSymbolType(const String& LibName) const
{
    const String Name = UpperAscii(LibName);
    struct TKind {
        const String* List;
        TSymbolType Type;
    };
    // The order of the rows decides when a name is in several lists: one in both the OPEN and
    // RELAY lists comes out as st_Open. A name in none of them is st_Normal.
    for (const TKind& K : {TKind{&HeadSymbols, st_Head},
                           {&OpenSymbols, st_Open},
                           {&CloseSymbols, st_Close},
                           {&SwitchSymbols, st_Switch},
                           {&RelaySymbols, st_Relay},
                           {&TerminalSymbols, st_Terminal},
                           {&SignalSymbols, st_Signal},
                           {&WireNoSymbols, st_WireNumber},
                           {&IgnoreSymbols, st_Ignore},
                           {&RefSymbols, st_Reference},
                           {&MasterRefSymbols, st_MasterRef},
                           {&WithRefSymbols, st_WithRef},
                           {&PLCSymbols, st_Plc},
                           {&SupportSymbols, st_Support},
                           {&DataSymbols, st_Data},
                           {&CableSymbols, st_Cable},
                           {&NoneElSymbols, st_NoneElectric}})
        if (ListHolds(*K.List, Name))
            return K.Type;
    return st_Normal;
}

// Returns the text type for an attribute tag, or 0 for a blank or unlisted one. Tags are compared
// with their case, as the lists were read without raising it.
Integer TACadMap::GetMapTextType(const String& Tag) const
{
    if (Tag.trimmed().isEmpty())
        return 0;
    // The position in this array is part of the result, which is 3 plus the index: a tag from
    // PinNameCodes, at index 4, gives 7. Moving a list changes the returned numbers, and the loop
    // limit has to equal the length of the array.
    const String* Lists[] = {&NameCodes,     &TypeCodes,           &ArtCodes,
                             &FunctionCodes, &PinNameCodes,        &PinFunctionCodes,
                             &PinLabelCodes, &PinDescriptionCodes, &SigRefCodes};
    for (int I = 0; I < 9; ++I)
        if (Lists[I]->contains(Tag + ';'))
            return 3 + I;
    return 0;
}

// Looks up a tag among the page and project data. Both outputs are cleared first, so after a false
// result Question is empty and DataNo is 0.
bool TACadMap::GetMapSystemData(const String& Tag, String& Question, Integer& DataNo) const
{
    Question.clear();
    DataNo = 0;
    if (Tag.trimmed().isEmpty())
        return false;
    struct TDatum {
        const String* List;
        Integer DataNo;
        Word Text;
    };
    // Each row carries its text number separately because it can't be worked out from DataNo: 22
    // goes with 295, but 12 with 292. The first list that holds the tag wins.
    for (const TDatum& D : {TDatum{&PageNr, 22, 295},
                            {&PageNoTot, 32, 305},
                            {&PrintScale, 26, 299},
                            {&PageTitle, 23, 296},
                            {&LastChanged, 24, 297},
                            {&FirstUsedPage, 28, 301},
                            {&LastUsedPage, 29, 302},
                            {&NextUsedPage, 30, 303},
                            {&PreviousUsedPage, 31, 304},
                            {&PrintDate, 2, 289},
                            {&Username, 1, 288},
                            {&FileName, 12, 292}})
        if (D.List->contains(Tag + ';')) {
            DataNo = D.DataNo;
            Question = GetLanguageText(D.Text);
            return true;
        }
    return false;
}

// Reads the type number from a block name such as "KVN1-12$3", which gives 12. A result of 0 means
// that the name doesn't have this form.
Integer TACadMap::GetKvnSymbolType(const String& LibName)
{
    const String U = UpperAscii(LibName);
    const int Dash = U.indexOf('-');
    // At least one character has to stand between "KVN" and the first dash: in "KVN-12" the dash
    // is at index 3, so the name is refused.
    if (!U.startsWith(QLatin1String("KVN")) || Dash < 4)
        return 0;
    String After = U.mid(Dash + 1);
    // What follows "$" is dropped before the conversion, which would otherwise fail on it. Zero
    // and negative numbers are refused below, so they can't be mixed up with a real type.
    if (After.contains('$'))
        After = After.left(After.indexOf('$'));
    bool Ok = false;
    const Integer N = After.trimmed().toInt(&Ok);
    return Ok && N >= 1 ? N : 0;
}

namespace {

// N is overwritten even when the text is no number, so callers may use it only after a true
// result.
bool WholeNumber(const String& Text, Integer& N)
{
    bool Ok = false;
    N = Text.trimmed().toInt(&Ok);
    return Ok && !Text.trimmed().isEmpty();
}

// Falls back to 2500 when there are no definitions loaded to ask.
Integer NormalSnap()
{
    return Defs() ? Defs()->DIANormalSnap() : 2500;
}

} // namespace

// Looks for the row of column numbers on a page and keeps its first and last number with their
// positions. If the row is accepted, its texts leave Texts and are handed over in Removed; if not,
// Texts stays as it was.
bool TACadMap::FindRefPosData(TDrawing& Drawing, TTexts& Texts, std::vector<TGdrText*>& Removed)
{
    // The results of an earlier page are reset first. A rejected row can still leave numbers and
    // positions behind, so RefPosFound is what tells whether they count.
    RefPosFound = false;
    FirstRefNo = std::numeric_limits<Integer>::max();
    LastRefNo = 0;
    FirstRefPos = LastRefPos = {};
    const TStringList* LayNames = Drawing.LayNames();
    // A text counts if it is a whole number and, when the map names layers in CurrentPathLayer,
    // lies on one of them. With no layer named, numbers from the whole page are candidates.
    auto Counted = [&](TGdrText* T, Integer& N) {
        if (!T || !WholeNumber(T->TheText(), N))
            return false;
        if (CurrentPathLayer.trimmed().isEmpty())
            return true;
        const String Layer =
            LayNames && T->Lay() < LayNames->Count() ? LayNames->Strings(T->Lay()) : String();
        return CurrentPathLayer.contains(Layer + ';');
    };
    TGdrText* Leftmost = nullptr;
    Integer N = 0;
    // The leftmost number fixes the row. The loop runs backwards and compares strictly, so of
    // several texts at the same X the one with the highest index is taken.
    for (int I = Texts.Count() - 1; I >= 0; --I) {
        TGdrText* T = Texts.Items(I);
        if (Counted(T, N) && (!Leftmost || T->X < Leftmost->X))
            Leftmost = T;
    }
    if (!Leftmost)
        return false;
    // Texts belong to the row only if their Y is exactly this value; snapping to the grid comes
    // later and doesn't widen the row.
    const Integer Row = Leftmost->Y;
    TGdrText* First = nullptr;
    std::vector<TGdrText*> OnRow;
    for (int I = 0; I < Texts.Count(); ++I) {
        TGdrText* T = Texts.Items(I);
        if (!Counted(T, N) || T->Y != Row)
            continue;
        OnRow.push_back(T);
        if (N < FirstRefNo) {
            FirstRefNo = N;
            FirstRefPos = T->Position();
            First = T;
        }
        if (N > LastRefNo) {
            LastRefNo = N;
            LastRefPos = T->Position();
        }
    }
    const Integer Snap = NormalSnap();
    for (T3DLongPoint* P : {&FirstRefPos, &LastRefPos}) {
        SnapValueToGrid(P->X, Snap);
        SnapValueToGrid(P->Y, Snap);
    }
    // The last number has to exceed the first by at least 9, which keeps a few stray numbers from
    // passing as a row: 0 to 9 or 1 to 10 is accepted, 1 to 9 is not. The subtraction is done in
    // 64 bits because a negative first number could overflow a 32-bit one.
    if (!(FirstRefPos.Y > 0 && FirstRefPos.Y == LastRefPos.Y && Int64(LastRefNo) - FirstRefNo > 8))
        return false;
    RefPosFound = true;
    // The text with the lowest number serves as the pattern for the default cross-reference text.
    // The type is changed on a copy, so the original goes into Removed unaltered.
    if (First && Drawing.DefTexts()) {
        std::unique_ptr<TGdrText> Copy(First->Copy());
        Copy->SetTextType(tt_XPageRef);
        Drawing.DefTexts()->SetText(Copy.get());
    }
    // Removal waits until the scan is over and the row is accepted; deleting during the scan would
    // shift the indexes it walks by.
    for (TGdrText* T : OnRow) {
        Texts.DeleteText(T);
        Removed.push_back(T);
    }
    return true;
}

// Applies the row found by FindRefPosData to the page's reference. Nothing is changed if no row
// was found or the page has no reference to set.
void TACadMap::SetPageReference(TDrawing& Drawing, TDocPage& Page, const T3DLongPoint& Offset)
{
    if (!RefPosFound || FirstRefNo >= LastRefNo || !Page.PageReference())
        return;
    TBasePageRef* X = Page.PageReference()->XRef();
    if (!X)
        return;
    // The stored position is on the grid already, but the offset may move it off again, so the sum
    // is snapped once more.
    const Integer Snap = NormalSnap();
    Integer Px = FirstRefPos.X + Offset.X, Py = FirstRefPos.Y + Offset.Y;
    SnapValueToGrid(Px, Snap);
    SnapValueToGrid(Py, Snap);
    X->SetPosition({Px, Py});
    X->SetFirstRef(QString::number(FirstRefNo));
    // The guard at the top makes Span at least 1, so the division is defined. Numbers 0 to 9 from
    // X 10000 to 190000 give a span of 9 and a spacing of 20000. The offset moves both ends alike
    // and so plays no part.
    const Integer Span = LastRefNo - FirstRefNo;
    Integer Spacing = (LastRefPos.X - FirstRefPos.X) / Span;
    // Integer division gives 0 when the two ends lie closer together than Span units; 2000 then
    // keeps the columns from falling on one spot.
    if (Spacing == 0)
        Spacing = 2000;
    X->SetSpacing(Spacing);
    // There is one more column than there are steps, so 0 to 9 makes 10; the count is capped at
    // 99.
    X->SetNumber(std::min<Integer>(Span + 1, 99));
    X->SetActive(true);
    // This value is shifted from what it was, while the position above is set outright.
    X->SetRefPosition(X->RefPosition() + Offset.Y);
    // A continued import numbers on from the project's first page.
    TPageReference* R = Page.PageReference();
    if (Continued && R->MasterRef() && Drawing.Pages() && Drawing.Pages()->Count() > 0)
        R->SetMainFirstref(Drawing.GetMasterFirstRef(mr_Horizontal, Drawing.Pages()->Page(0)));
}

// Sets the terminal pin states for the drawing only when the map turns on ExternalLines; otherwise
// they are left alone.
void TACadMap::CheckTerminalIos(TDrawing& Drawing) const
{
    if (ExternalLines)
        SetTerminalPinIOStatuses(Drawing, 0);
}
