/*
 * Turns the keywords of a definition line into kinds and kinds back into keywords. Two tables hold
 * the keywords, one for record kinds and one for field kinds, and an entry's position is its kind.
 * IoDecodeKindInLine and IoFieldKindInLine each build an index over their table on first use and
 * then look up the text behind every dot of a line, without regard to case. The other functions
 * read the tables directly, by position or from front to back. So the order of a table is part of
 * its meaning, for the lookup as well as for the names handed out.
 */
#include "files/IoDataCodes.h"

#include "platform/rtl/Classes.h"

#include <QString>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// A new keyword goes in at the position of its TIo_DataType value. Order also decides between
// keywords that begin alike: a line with ".LineTypeTableCommand" also contains ".LineTypeTable",
// and the longer one is found because it stands first and so has the lower kind. Too few entries
// would still compile and leave null pointers at the end.
const std::array<const char*, IoDataTypeCount> DecodeDataCodes = {
    ".??",
    ".PolyLineCommand",
    ".PolyLineBlockCommand",
    ".FreeTextCommand",
    ".FieldDataCommand",
    ".FieldTextCommand",
    ".SFieldDataCommand",
    ".LineDataFieldCommand",
    ".SLinkDataCommand",
    ".NameTextCommand",
    ".TypeTextCommand",
    ".ArticleTextCommand",
    ".FunctionTextCommand",
    ".PinNameCommand",
    ".PinFunctionCommand",
    ".PinLabelCommand",
    ".PinDescriptionCommand",
    ".ConnectPointCommand",
    ".ReferenceTextCommand",
    ".SymbRefCommand",
    ".ConRefCommand",
    ".ArcCommand",
    ".SymbolCommand",
    ".ObjGrpCommand",
    ".PictureCommand",
    ".SignalJoinCommand",
    ".LibTypeCommand",
    ".TitlesCommand",
    ".PageNameCommand",
    ".PageTypetextCommand",
    ".PageArticleCommand",
    ".PageFunctiontextCommand",
    ".LineNameCommand",
    ".LineTypetextCommand",
    ".LineArticleCommand",
    ".LineFunctiontextCommand",
    ".LineQuantityCommand",
    ".LineTextCommand",
    ".LineFuncDescrCommand",
    ".LineLocDescrCommand",
    ".LineProdDescrCommand",
    ".PageCommand",
    ".ObjectsCommand",
    ".ExtObjCommand",
    ".IEC750DataCommand",
    ".PageHeader1Command",
    ".PageHeader2Command",
    ".LineCommand",
    ".SchematicCommand",
    ".InitCommand",
    ".MasterDataCommand",
    ".MasterConnData",
    ".MasterIndexData",
    ".CriteriaCommand",
    ".ReplaceTextCmd",
    ".RepeatTextCmd",
    ".CommentsList",
    ".ApplicationDataList",
    ".RevisionList",
    ".DatabaseCommand",
    ".DatabaseIndex",
    ".DatabaseList",
    ".ProjectTextCommand",
    ".PageTextCommand",
    ".CircleCommand",
    ".WireNoDefCommand",
    ".WireNoExcCommand",
    ".ContactRefDefCommand",
    ".ContactListCommand",
    ".RefDataCommand",
    ".XPageRefCommand",
    ".YPageRefCommand",
    ".TablesCommand",
    ".LineTypeTableCommand",
    ".LineTypeTable",
    ".LayerTabelCommand",
    ".LayerTabel",
    ".ReferenceMainList",
    ".ReferenceSubList",
    ".ReferenceProdList",
    ".RefDisplayFormat",
    ".ReferenceIdIndex",
    ".TextTabelCommand",
    ".SignalNameTabel",
    ".SignalTypeTabel",
    ".SignalRefCommand",
    ".SingleRefCommand",
    ".MultiRefCommand",
    ".RefPreTextCommand",
    ".HeaderSection",
    ".BlockSection",
    ".PaperScaleCommand",
    ".SymbolTypeCommand",
    ".DodCommand",
    ".Ignore",
    ".NewLineCommand",
    ".SkipUntil",
    ".PadShape",
    ".TrackShape",
    ".ViaCommand",
    ".UnknownCmd0",
    ".UnknownCmd1",
    ".UnknownCmd2",
    ".UnknownCmd3",
    ".UnknownCmd4",
    ".UnknownCmd5",
    ".UnknownCmd6",
    ".UnknownCmd7",
    ".UnknownCmd8",
    ".UnknownCmd9",
    ".UnknownCmdA",
    ".UnknownCmdB",
    ".UnknownCmdC",
    ".UnknownCmdD",
    ".UnknownCmdE",
    ".UnknownCmdF",
    ".MenuCommand",
    ".XYZCode",
};

// Read row by row, five to a row: ".Status" is 1, ".TheText" is 5, ".Layer" is 6. An entry
// inserted in the middle shifts the kind of all that follow, so TDataFieldDefs has to change with
// it.
const std::array<const char*, DataFieldDefCount> FieldDataCodes = {
    ".??",          ".Status",        ".X1Position",   ".Y1Position",    ".Z1Position",
    ".TheText",     ".Layer",         ".Color",        ".JoinIndex",     ".IoStatus",
    ".IoType",      ".OleID",         ".IntID",        ".PermBit",       ".PIDID",
    ".Pattern",     ".PenWidth",      ".LineStyle",    ".Distance",      ".Direction",
    ".TextHeight",  ".TextWidth",     ".WidthFactor",  ".TextOrigin",    ".TextOutLine",
    ".TextFontNo",  ".FieldType",     ".SecFieldType", ".FillChar",      ".FieldData",
    ".Options",     ".SecFieldData",  ".StartAngle",   ".EndAngle",      ".Radius",
    ".Factor",      ".Rotation",      ".SaveTime",     ".PrintTime",     ".SymbolType",
    ".Scale",       ".State",         ".ObjGrpID",     ".Orientation",   ".Quantity",
    ".GroupIndex",  ".XSymbPos",      ".YSymbPos",     ".RefType",       ".LibType",
    ".X2Position",  ".Y2Position",    ".Z2Position",   ".X3Position",    ".Y3Position",
    ".Z3Position",  ".X4Position",    ".Y4Position",   ".Z4Position",    ".AskText",
    ".Version",     ".DefVersion",    ".PageIndex",    ".PageType",      ".SymbIndex",
    ".NameList",    ".IsoAngle",      ".TextCorner",   ".PageFunction",  ".PaperSize",
    ".Grid",        ".XStatus",       ".YStatus",      ".XValue",        ".YValue",
    ".XSpacing",    ".YSpacing",      ".XNumber",      ".YNumber",       ".StartPage",
    ".EndPage",     ".DataBase",      ".MajorSort",    ".Index",         ".Criteria",
    ".CritOnAcc",   ".FieldNames",    ".Operator",     ".ListMode",      ".LineNo",
    ".NameOrder",   ".XOrigo",        ".YOrigo",       ".ZOrigo",        ".XIsoOrigo",
    ".YIsoOrigo",   ".HigherLevel",   ".Location",     ".MainIdx",       ".SubIdx",
    ".ProdIdx",     ".SubName",       ".DrawingMode",  ".ProgramType",   ".DiaNormalSnap",
    ".DiaFineSnap", ".GrpNormalSnap", ".GrpFineSnap",  ".MMBend",        ".ActiveLayer",
    ".LayMode",     ".Keyboard",      ".Language",     ".YScale",        ".Mirror",
    ".Visible",     ".TxtOriginH",    ".TxtOriginV",   ".TagNo",         ".FieldWidth",
    ".LinkId",      ".RevStart",      ".RevStop",      ".Plink",         ".Slink",
    ".Clink",       ".Spares",        ".Mode",         ".StartValue",    ".Digits",
    ".Exclude",     ".FirstWireNo",   ".SepChar",      ".Prefix",        ".SizeName",
    ".PageWidth",   ".PageHeight",    ".LinetypeName", ".DashDotLength", ".LineTypeCode",
    ".Origin",      ".Dummy",
};

// Keywords (all begin with a dot) case-folded by their lengths, for the first kind a line names.
class TKeywordIndex {
public:
    // FKinds keeps views into the strings of FKeywords, so an index must not be copied: the copy's
    // views would still point into the original.
    template <std::size_t N> explicit TKeywordIndex(const std::array<const char*, N>& ATable)
    {
        // Entry 0 is the placeholder of no kind.
        FKeywords.reserve(N);
        // All words are stored before the first view is taken below. A vector that grew later
        // would move its strings and leave the views dangling.
        for (std::size_t kind = 1; kind < N; ++kind)
            FKeywords.emplace_back(Folded(QString::fromLatin1(ATable[kind])));
        // Kind k lies at k - 1 in FKeywords, since the placeholder was not stored.
        for (std::size_t kind = 1; kind < N; ++kind) {
            const std::u16string& word = FKeywords[kind - 1];
            // An earlier kind of the same keyword is the one found.
            FKinds.try_emplace(std::u16string_view(word), int(kind));
            // Words of one length share an entry: ".Layer" and ".Color" both add 6. KindIn does
            // one lookup per entry at each dot, so duplicates would only repeat work.
            if (std::find(FLengths.begin(), FLengths.end(), word.size()) == FLengths.end())
                FLengths.push_back(word.size());
        }
    }

    // The lowest kind of a keyword in the line, 0 for none; the case comparison is the one of
    // QString::contains with Qt::CaseInsensitive.
    int KindIn(QStringView ALine) const
    {
        // Filled at the first dot, so a line without one costs neither a copy nor the folding.
        std::u16string folded;
        int found = 0;
        // The whole line is looked through even after a hit, because the lowest kind wins and not
        // the leftmost: ".Layer" followed by ".Status" gives 1 and not 6.
        for (qsizetype at = 0; at < ALine.size(); ++at) {
            if (ALine[at] != u'.')
                continue;
            // Still empty means not folded yet; a line that reached this point has at least its
            // dot.
            if (folded.empty())
                folded = Folded(ALine);
            for (const std::size_t length : FLengths) {
                // The keyword would run past the end of the line; a shorter length may still fit.
                if (std::size_t(at) + length > folded.size())
                    continue;
                // A view of the folded line serves as the key, so no string is made per lookup.
                // The text after the keyword is not looked at: ".LayerX" still finds ".Layer".
                const auto kind = FKinds.find(std::u16string_view(folded).substr(at, length));
                if (kind != FKinds.end() && (found == 0 || kind->second < found))
                    found = kind->second;
            }
        }
        return found;
    }

private:
    static std::u16string Folded(QStringView AText)
    {
        // Folding goes unit by unit and keeps the length, so a position in the line is the same
        // position in the folded text. KindIn relies on that.
        std::u16string out(std::size_t(AText.size()), u'\0');
        for (qsizetype i = 0; i < AText.size(); ++i)
            out[std::size_t(i)] = char16_t(AText[i].toCaseFolded().unicode());
        return out;
    }

    std::vector<std::u16string> FKeywords;
    // From the folded keyword to its kind; the keys live in FKeywords.
    std::unordered_map<std::u16string_view, int> FKinds;
    std::vector<std::size_t> FLengths;
};

} // namespace

TIo_DataType IoDecodeKindInLine(QStringView ALine)
{
    // Built once, at the first call, and only read afterwards. The index gives 0 when the line
    // holds no keyword, which is the placeholder's kind.
    static const TKeywordIndex Index(DecodeDataCodes);
    return TIo_DataType(Index.KindIn(ALine));
}

TDataFieldDefs IoFieldKindInLine(QStringView ALine)
{
    static const TKeywordIndex Index(FieldDataCodes);
    return TDataFieldDefs(Index.KindIn(ALine));
}

String IoDecodeDataCode(TIo_DataType AKind)
{
    // A value outside the table makes at() throw std::out_of_range. A negative one does too, as
    // the cast turns it into a huge index.
    return String::fromLatin1(DecodeDataCodes.at(static_cast<std::size_t>(AKind)));
}

String IoFieldDataCode(TDataFieldDefs AKind)
{
    return String::fromLatin1(FieldDataCodes.at(static_cast<std::size_t>(AKind)));
}

void FillIoFieldNames(TStrings* AList)
{
    // The placeholder is added as well, so that in a list that was empty before, an item's index
    // is its kind. The list is not cleared here.
    for (const char* name : FieldDataCodes)
        AList->Add(String::fromLatin1(name));
}

void FillIoDecodeNames(TStrings* AList)
{
    for (const char* name : DecodeDataCodes)
        AList->Add(String::fromLatin1(name));
}

bool IsLengthFieldKind(TDataFieldDefs AKind)
{
    // The kinds whose scale factor TIoDataFields::InsertDataField multiplies by the project scale.
    // A kind missing here keeps the factor as the definition wrote it.
    switch (AKind) {
    case df_X1Pos:
    case df_Y1Pos:
    case df_Z1Pos:
    case df_PenWidth:
    case df_TextHeight:
    case df_TextWidth:
    case df_Radius:
    case df_X2Pos:
    case df_Y2Pos:
    case df_Z2Pos:
        return true;
    default:
        return false;
    }
}
