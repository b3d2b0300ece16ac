/*
 * Maps the numeric data codes of text and figure fields to getter methods and attaches those
 * getters to the fields of a drawing. A static table pairs each code with a getter and status
 * flags, and an array indexed by code makes the lookup direct. Linking walks pages, symbols and
 * field lists down to the single field, then stores a bound function, the flags and the code in
 * it. The later routines are shared building blocks for getters: running line numbers, times, file
 * names, indexed names, designations and the current page. They report missing input as an empty
 * string, zero or nil.
 */
#include "lists/DataLink.h"

#include "designations/RefIDStrings.h"
#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/TextUtils.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/DataFields.h"
#include "symbols/DynBitPicture.h"
#include "symbols/LibType.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <array>

// ------------------------------------------------------------------------- the code table

namespace {

constexpr Word G = dl_General;
constexpr Word L = dl_List;
constexpr Word F = dl_Figure;
constexpr Word K = dl_KeepLineBreak;
// Codes 33, 34 and 35 share one getter, and these two bits are what tells 33 and 34 apart from 35.
// They have to live in the status because linking rewrites both codes to 35.
constexpr Word O1 = 256;
constexpr Word O2 = 512;

// Stores the getter twice, as text through the stringizing operator and as a member pointer, so
// the name in the table cannot drift from the method it calls.
#define E(Code, Getter, Status)                                                                    \
    TDataCodeEntry                                                                                 \
    {                                                                                              \
        Code, #Getter, &TDataLink::Getter, Status                                                  \
    }

// One row per code. Row order has no effect on lookup, since Index places rows by code. A getter
// may serve several codes: 26 and 46 both use GetPagePrintScale and differ only in being general
// or list data.
const std::vector<TDataCodeEntry>& Table()
{
    static const std::vector<TDataCodeEntry> T = {
        E(1, GetUserName, G),
        E(2, GetDate, G),
        E(3, GetTime, G),
        E(4, GetCompanyName, G),
        E(5, GetProgramType, G),
        E(6, GetProgramPath, G),
        E(10, GetProjectData, G),
        E(11, GetProjectTitle, G),
        E(12, GetProjectFile, G),
        E(13, GetProjectTime, G),
        E(14, GetProjectReferenceIDs, G | K),
        E(15, GetLogoPicture, G | F),
        E(16, GetCreateTime, G),
        E(17, GetProjectRemarks, G | K),
        E(18, GetProjectNameIndexed, G | K),
        E(19, GetLogo2Picture, G | F),
        E(20, GetPageData, G),
        E(21, GetPageIndex, G),
        E(22, GetPageNumber, G),
        E(23, GetPageTitle, G),
        E(24, GetPageTime, G),
        E(25, GetPageScale, G),
        E(26, GetPagePrintScale, G),
        E(27, GetPageTextCorner, G),
        E(28, GetFirstUsedPage, G),
        E(29, GetLastUsedPage, G),
        E(30, GetNextUsedPage, G),
        E(31, GetPrevUsedPage, G),
        E(32, GetUsedPages, G),
        E(33, GetPageRefID, G | O1),
        E(34, GetPageRefID, G | O2),
        E(35, GetPageRefID, G),
        E(36, GetBitMapPicture, G | F),
        E(37, GetPageCreateTime, G),
        E(38, GetPageNameIndexed, G),
        E(39, GetPageFirstLastItems, G),
        E(40, IndexGetPageData, L),
        E(41, IndexGetPageIndex, L),
        E(42, IndexGetPageNumber, L),
        E(43, IndexGetPageTitle, L),
        E(44, IndexGetPageTime, L),
        E(45, IndexGetPageScale, L),
        E(46, GetPagePrintScale, L),
        E(47, IndexGetPageRefID, L),
        E(48, IndexGetPageCreateTime, L),
        E(49, IndexGetLineNo, L),
        E(50, IndexGetPageFirstLastItems, L),
        E(51, IndexGetPageNameIndexed, L),
        E(52, IndexGetPageComments, L),
        E(53, IndexGetFirstPageInChapter, L),
        E(54, IndexGetLastPageInChapter, L),
        E(60, PartGetDBData, L),
        E(61, PartGetCompName, L),
        E(62, PartGetCompType, L),
        E(63, PartGetCompArticle, L),
        E(64, PartGetCompFunction, L),
        E(65, PartGetCompSymbolName, L),
        E(66, PartGetCompFigur, L | F),
        E(67, PartGetCompSymbolTitle, L),
        E(68, PartGetCompSymbolDate, L),
        E(69, PartGetQuantity, L),
        E(70, PartGetPageQuantity, L),
        E(71, PartGetPrice1, L),
        E(72, PartGetPrice2, L),
        E(73, PartGetPartPrice1Tot, L),
        E(74, PartGetPartPrice2Tot, L),
        E(75, PartGetPrice1Total, L),
        E(76, PartGetPrice2Total, L),
        E(77, PartGetPageQuantityList, L),
        E(78, PartGetCompNameList, L),
        E(79, PartGetCompCurrentPath, L),
        E(80, PartGetCompMecPos, L),
        E(81, PartGetCompReference, L),
        E(82, PartGetCompSymbolType, L),
        E(83, PartGetCableWires, L),
        E(84, PartGetCompArticle, L),
        E(85, PartGetLineNo, L),
        E(86, PartGetCompSymbolFile, L),
        E(87, PartGetCompMecPage, L),
        E(88, PartGetCompDescription, L),
        E(89, PartGetTotalQuantity, L),
        E(90, PartGetNoOfItems, L),
        E(91, PartGetItemLength, L),
        E(100, TermGetCompName, L),
        E(101, TermGetCompType, L),
        E(102, TermGetCompArticle, L),
        E(103, TermGetCompFunction, L),
        E(104, TermGetCompReference, L),
        E(105, TermGetPinName, L),
        E(106, TermGetPinFunction, L),
        E(107, TermGetPinLabel, L),
        E(108, TermGetPinDescription, L),
        E(109, TermGetPinCurrentPath, L),
        E(110, TermGetIntExtCompName, L),
        E(111, TermGetIntExtCompType, L),
        E(112, TermGetIntExtCompArticle, L),
        E(113, TermGetIntExtCompFunction, L),
        E(114, TermGetIntExtCompReference, L),
        E(115, TermGetIntExtPinName, L),
        E(116, TermGetIntExtPinFunction, L),
        E(117, TermGetIntExtPinLabel, L),
        E(118, TermGetIntExtPinDescription, L),
        E(119, TermGetIntExtPinCurrentPath, L),
        E(120, TermGetIntExtSignal, L),
        E(121, TermGetIntExtWireNo, L),
        E(122, TermGetIntExtCableName, L),
        E(123, TermGetIntExtCableType, L),
        E(124, TermGetIntExtCableArticle, L),
        E(125, TermGetIntExtCableFunction, L),
        E(126, TermGetIntExtCableReference, L),
        E(127, TermGetIntExtWireName, L),
        E(128, TermGetIntExtWireFunction, L),
        E(129, TermGetIntExtWireLabel, L),
        E(130, TermGetIntExtWireDescription, L),
        E(131, TermGetIntExtWireCurrentPath, L),
        E(132, TermGetJumperLink, L),
        E(133, TermGetLineNo, L),
        E(134, TermGetPosNo, L),
        E(135, TermGetLineName, L),
        E(136, TermGetLineType, L),
        E(137, TermGetLineArticle, L),
        E(138, TermGetLineFunction, L),
        E(139, TermGetIntExtCompRefDescription, L),
        E(140, TermGetIntExtCableRefDescription, L),
        E(141, TermGetDBData, L),
        E(150, CableGetCompName, L),
        E(151, CableGetCompType, L),
        E(152, CableGetCompArticle, L),
        E(153, CableGetCompFunction, L),
        E(154, CableGetCompReference, L),
        E(155, CableGetPinName, L),
        E(156, CableGetPinFunction, L),
        E(157, CableGetPinLabel, L),
        E(158, CableGetPinDescription, L),
        E(159, CableGetPinCurrentPath, L),
        E(160, CableGetFromToCompName, L),
        E(161, CableGetFromToCompType, L),
        E(162, CableGetFromToCompArticle, L),
        E(163, CableGetFromToCompFunction, L),
        E(164, CableGetFromToCompReference, L),
        E(165, CableGetFromToPinName, L),
        E(166, CableGetFromToPinFunction, L),
        E(167, CableGetFromToPinLabel, L),
        E(168, CableGetFromToPinDescription, L),
        E(169, CableGetFromToPinCurrentPath, L),
        E(170, CableGetSignal, L),
        E(171, CableGetWireNo, L),
        E(172, CableGetWireCounts, L),
        E(173, CableGetLineNo, L),
        E(174, CableGetLineName, L),
        E(175, CableGetLineType, L),
        E(176, CableGetLineArticle, L),
        E(177, CableGetLineFunction, L),
        E(178, CableGetFromToCompRefDescription, L),
        E(179, CableGetQuantity, L),
        E(180, CableGetDBData, L),
        E(181, CableGetItemLength, L),
        E(200, PLCGetCompName, L),
        E(201, PLCGetCompType, L),
        E(202, PLCGetCompArticle, L),
        E(203, PLCGetCompFunction, L),
        E(204, PLCGetCompReference, L),
        E(205, PLCGetPinName, L),
        E(206, PLCGetPinFunction, L),
        E(207, PLCGetPinLabel, L),
        E(208, PLCGetPinDescription, L),
        E(209, PLCGetPinCurrentPath, L),
        E(210, PLCGetToCompName, L),
        E(211, PLCGetToCompType, L),
        E(212, PLCGetToCompArticle, L),
        E(213, PLCGetToCompFunction, L),
        E(214, PLCGetToCompReference, L),
        E(215, PLCGetToPinName, L),
        E(216, PLCGetToPinFunction, L),
        E(217, PLCGetToPinLabel, L),
        E(218, PLCGetToPinDescription, L),
        E(219, PLCGetToPinCurrentPath, L),
        E(220, PLCGetSignal, L),
        E(221, PLCGetWireNo, L),
        E(222, PLCGetPath, L),
        E(223, PLCGetLineNo, L),
        E(224, PLCGetLineName, L),
        E(225, PLCGetLineType, L),
        E(226, PLCGetLineArticle, L),
        E(227, PLCGetLineFunction, L),
        E(228, PLCGetDBData, L),
        E(250, NetGetSignal, L),
        E(251, NetGetCompName, L),
        E(252, NetGetCompType, L),
        E(253, NetGetCompArticle, L),
        E(254, NetGetCompFunction, L),
        E(255, NetGetCompReference, L),
        E(256, NetGetPinName, L),
        E(257, NetGetPinFunction, L),
        E(258, NetGetPinLabel, L),
        E(259, NetGetPinDescription, L),
        E(260, NetGetPinCurrentPath, L),
        E(261, NetGetWireNo, L),
        E(262, NetGetLineNo, L),
        E(263, NetGetLineName, L),
        E(264, NetGetLineType, L),
        E(265, NetGetLineArticle, L),
        E(266, NetGetLineFunction, L),
        E(267, NetGetCompRefDescription, L),
        E(268, NetGetLineQuantity, L),
        E(269, NetGetLineJumper, L),
        E(270, NetGetCableName, L),
        E(271, NetGetCableCoreName, L),
        E(272, NetGetWireNoType, L),
        E(273, NetGetWireNoArt, L),
        E(274, NetGetWireNoFunc, L),
        E(275, NetGetWireNoQuantity, L),
        E(276, NetGetDBData, L),
        E(277, NetGetSymbolDataFieldData, L),
        E(300, GetSymbolData, L),
        E(301, GetSymbolData, L),
        E(310, GetPagePrintedTime, G),
        E(311, GetPageRemarks, G | K),
        E(312, GetPageActiveLayer, G),
        E(313, GetPageGroupLayers, G),
        E(330, ConnsGetCompName, L),
        E(331, ConnsGetCompType, L),
        E(332, ConnsGetCompArticle, L),
        E(333, ConnsGetCompFunction, L),
        E(334, ConnsGetCompReference, L),
        E(335, ConnsGetPinName, L),
        E(336, ConnsGetPinFunction, L),
        E(337, ConnsGetPinLabel, L),
        E(338, ConnsGetPinDescription, L),
        E(339, ConnsGetPinCurrentPath, L),
        E(340, ConnsGetConnected, L),
        E(341, ConnsGetLineNo, L),
        E(381, GetLastUsedWireNo, G),
        E(400, GetLineDataFieldValue, L),
        E(401, GetLineDataFieldValue, L),

    };
    return T;
}

#undef E

// Direct lookup from code to table row. The size of 402 covers codes 0 to 401, the highest in the
// table; a row with a higher code needs a larger array here, because the fill below does not check
// its subscript.
const std::array<const TDataCodeEntry*, 402>& Index()
{
    static const std::array<const TDataCodeEntry*, 402> I = [] {
        // The braces set every slot to nil, so codes without a row, such as 7 or 55, read as
        // unknown. The stored pointers stay valid because the table is a function static that is
        // not changed after it is built.
        std::array<const TDataCodeEntry*, 402> R{};
        for (const TDataCodeEntry& E : Table())
            R[std::size_t(E.Code)] = &E;
        return R;
    }();
    return I;
}

} // namespace

// Accepts any integer: negative codes, codes past the array and gaps in the numbering all give
// nil. The range test has to come before the conversion to an unsigned subscript.
const TDataCodeEntry* DataCodeEntry(Integer ACode)
{
    if (ACode < 0 || ACode >= Integer(Index().size()))
        return nullptr;
    const TDataCodeEntry* E = Index()[std::size_t(ACode)];
    return E && E->Getter ? E : nullptr;
}

const std::vector<TDataCodeEntry>& DataCodeTable()
{
    return Table();
}

// ------------------------------------------------------------------------- the object

TDataLink::TDataLink(TDrawing* ADrawing)
    : FDrawing(ADrawing), FSelf(std::make_shared<TDataLink*>(this))
{}

// Bound functions share the cell FSelf points to and may outlive this object inside fields.
// Clearing the cell turns their later calls into empty strings instead of calls through a dangling
// pointer.
TDataLink::~TDataLink()
{
    *FSelf = nullptr;
}

// A change of drawing drops the cached pictures and, through SetLineNoCount, the other caches.
// Setting the same drawing again keeps everything.
void TDataLink::SetDrawing(TDrawing* Value)
{
    if (Value != FDrawing) {
        FPictures.clear();
        // Passing the current count back leaves the line numbering as it is and is done only for
        // the clearing that SetLineNoCount performs.
        SetLineNoCount(FLineNoCount);
    }
    FDrawing = Value;
}

// Setting the count also starts a new run: the pack sizes, run paths and run cores gathered so far
// are discarded, even when the value does not change.
void TDataLink::SetLineNoCount(Integer Value)
{
    FLineNoCount = Value;
    FPackSizes.clear();
    FRunPaths.clear();
    FRunCores.clear();
}

namespace {

// Wraps a member getter as a free-standing function. The lambda holds its own copy of the shared
// pointer, so the cell survives the link object and can still be read to learn that the object is
// gone.
TDataFunction Bound(const std::shared_ptr<TDataLink*>& ASelf, TDataGetter AGetter)
{
    return [Self = ASelf, AGetter](const String& DataName, Integer AIndex, Byte AOptions,
                                   TDfOptions* AOptionsEx, TDataField* AField) -> String {
        TDataLink* Link = *Self;
        return Link ? (Link->*AGetter)(DataName, AIndex, AOptions, AOptionsEx, AField) : String();
    };
}

bool IsSymbolFigureField(const TDataField* AField)
{
    return AField && AField->SymField();
}

} // namespace

// Sets the flags and the getter for a code without storing the code itself, except for 33 and 34.
// An unknown code clears the three flags below and leaves DataFunction as it was.
void TDataLink::LinkData(TDataField* ADataField, Word& DataStatus, Integer ADataNo,
                         TDataFunction& DataFunction)
{
    // Only these three flags are reset. Other bits already in the status survive, so a field that
    // came in as 33 and is now 35 still carries its 256 bit when it is linked again.
    DataStatus &= Word(~(dl_General | dl_List | dl_Figure));
    const TDataCodeEntry* E = DataCodeEntry(ADataNo);
    if (!E)
        return;
    DataFunction = Bound(FSelf, E->Getter);
    DataStatus |= E->Status;
    // Both codes turn into 35 and the field's text is replaced by a part of language text 833. On
    // the next link the field arrives as 35, so the text is not replaced a second time. Without a
    // field, only the flags and the function are set.
    if ((ADataNo == 33 || ADataNo == 34) && ADataField) {
        ADataField->SetDataNo(35);
        ADataField->SetTheText(CutAtChar(GetLanguageText(833), true, u'|'));
    }
}

// For callers that need the getter without a field. An unknown code gives an empty function, so
// test the result before calling it.
TDataFunction TDataLink::GetDataFunction(Integer ADataNo)
{
    const TDataCodeEntry* E = DataCodeEntry(ADataNo);
    return E ? Bound(FSelf, E->Getter) : TDataFunction();
}

// Links one field to a code. LinkData writes the function straight into the field but changes only
// a local copy of the status, which is stored afterwards. LoadLink additionally renews the field's
// library pointer.
void TDataLink::LinkDataField(TDataField* ADataField, Integer ADataNo, bool LoadLink)
{
    if (!ADataField)
        return;
    const bool SymField = IsSymbolFigureField(ADataField);
    // A figure field that already points to a library type gets that pointer looked up anew in
    // this drawing's library, by the field's own data string. Code 66 and symbol figure fields are
    // the two kinds concerned; a field without a pointer is left alone.
    if (LoadLink && FDrawing && (ADataNo == 66 || SymField) && ADataField->ObjectData() &&
        ADataField->DataPtr() && FDrawing->LibTypes())
        ADataField->SetDataPtr(
            FDrawing->LibTypes()->FindType(ADataField->GetDataStr(), 0, false, false));
    Word Status = ADataField->DataStatus();
    LinkData(ADataField, Status, ADataNo, ADataField->DataFunction);
    // Has to follow LinkData, which clears the figure flag and sets it again only for codes whose
    // table row carries it. A symbol figure field is a figure whatever its code.
    if (SymField)
        Status |= dl_Figure;
    ADataField->SetDataStatus(Status);
    // 33 and 34 became 35 above; setting the old code back would undo that.
    if (ADataNo != 33 && ADataNo != 34)
        ADataField->SetDataNo(ADataNo);
}

// Relinks each field to the code it already holds, with library pointers renewed. Nil lists and
// nil entries are skipped.
void TDataLink::LinkDataFields(TDataFields* ADataFields)
{
    if (!ADataFields)
        return;
    for (int I = 0; I < ADataFields->Count(); ++I)
        if (TDataField* D = ADataFields->GetItem(I))
            LinkDataField(D, D->DataNo(), true);
}

// Covers both page headers, numbered from 1, and then the symbols and fields of the page itself.
// The headers are handled here because the area routine only visits the area's symbol list and own
// fields.
void TDataLink::LinkPageDataFields(TDocPage* APage)
{
    if (!APage)
        return;
    for (int H = 1; H <= 2; ++H)
        if (TGdrSymbol* Header = APage->GetPageHeaders(H); Header && Header->HasDataFields())
            LinkDataFields(Header->DataFields());
    LinkAreaDataFields(APage);
}

// Works for any drawing area, not just a page: first the fields of each symbol, then those of the
// area.
void TDataLink::LinkAreaDataFields(TDrawingObjects* AArea)
{
    if (!AArea)
        return;
    if (TSymbols* S = AArea->Symbols())
        for (int I = 0; I < S->Count(); ++I)
            if (TGdrSymbol* Sym = S->Symbol(I); Sym && Sym->HasDataFields())
                LinkDataFields(Sym->DataFields());
    if (AArea->HasDataFields())
        LinkDataFields(AArea->DataFields());
}

// ------------------------------------------------------------------------- shared routines

String TDataLink::GetLineNo(Integer AIndex, Byte AOptions)
{
    // The counter advances on every call, also when option 1 makes the result come from the index.
    // With option 1, index 4 gives "5" and a negative index gives an empty string; otherwise the
    // result is the running count.
    ++FLineNoCount;
    if (AOptions & 1)
        return AIndex < 0 ? String() : IntToStr(Int64(AIndex) + 1);
    // The running count starts from the value last given to SetLineNoCount: after setting 10, the
    // next call gives "11".
    return IntToStr(FLineNoCount);
}

// Takes a packed file date. A value that cannot be converted gives an empty string. The option
// bits are tested in the order 1, 2, 4 and the first one set wins, so options 3 give the date
// alone; with none set, date and time are joined by a space.
String TDataLink::GetTimeStr(Integer ATime, Byte AOptions)
{
    TDateTime T = 0;
    if (!TryFileDateToDateTime(ATime, T))
        return String();
    const TFormatSettings& FS = FormatSettings();
    if (AOptions & 1)
        return FormatDateTime(FS.ShortDateFormat, T);
    if (AOptions & 2)
        return FormatDateTime(FS.LongTimeFormat, T);
    if (AOptions & 4)
        return FormatDateTime(QStringLiteral("yyyy"), T);
    return FormatDateTime(FS.ShortDateFormat + u' ' + FS.LongTimeFormat, T);
}

// Bits 1 and 2 form a selector from 0 to 3, and bit 4 chooses between two sets of results. Options
// 3 return the name unchanged, while options 7 join parts 4 and 1.
String TDataLink::GetFileName(const String& AFileName, Byte AOptions)
{
    const int S = ((AOptions & 1) ? 1 : 0) + ((AOptions & 2) ? 2 : 0);
    if (!(AOptions & 4)) {
        switch (S) {
        case 0:
            return GetFileNamePart(0, AFileName);
        case 1:
            return GetFileNamePart(3, AFileName);
        case 2:
            return GetFileNamePart(2, AFileName);
        default:
            return AFileName;
        }
    }
    switch (S) {
    case 1:
        return GetFileNamePart(4, AFileName);
    case 2:
        return GetFileNamePart(1, AFileName);
    case 3:
        return GetFileNamePart(4, AFileName) + GetFileNamePart(1, AFileName);
    // Reached with bit 4 alone, where no part has been selected.
    default:
        return String();
    }
}

// Resolves a field such as %[F:Drawn(2)] against parallel lists of names and values. The base
// DRAWN and the index 2 make the name DRAWN2, and the value at the same position is returned. An
// index of N takes the highest numbered name that has a value. Case is ignored, and malformed
// input gives an empty string.
String TDataLink::GetNameIndexed(const String& DataName, const TStrings* Names,
                                 const TStrings* Values)
{
    if (!Names)
        return String();
    const String Up = UpperCase(DataName);
    const int At = Up.indexOf(QStringLiteral("%[F:"));
    if (At < 0)
        return String();
    const String Rest = Up.mid(At + 4, 255);
    const int Open = Rest.indexOf(u'(');
    // Refuses a missing bracket and also an empty base, where the bracket would stand at position
    // 0.
    if (Open <= 0)
        return String();
    const int Close = Rest.indexOf(u')', Open + 1);
    if (Close < 0)
        return String();
    const String Base = Rest.left(Open);
    const String Idx = Rest.mid(Open + 1, Close - Open - 1);
    if (Idx.isEmpty())
        return String();
    // The value list may be nil or shorter than the name list; positions beyond it read as empty.
    const auto ValueAt = [&](int AAt) {
        return Values && AAt >= 0 && AAt < Values->Count() ? Values->Strings(AAt) : String();
    };
    int N = 0;
    // The index is compared as a number written back to text, so (02) finds DRAWN2. The first
    // matching name decides, even if its value is empty.
    if (TryStrToInt(Idx, N)) {
        for (int I = 0; I < Names->Count(); ++I)
            if (UpperCase(Names->Strings(I)) == Base + IntToStr(N))
                return ValueAt(I);
        return String();
    }
    if (Idx != u"N")
        return String();
    int Best = -1;
    Int64 BestNo = 0;
    for (int I = 0; I < Names->Count(); ++I) {
        const String Name = UpperCase(Names->Strings(I));
        if (!Name.startsWith(Base))
            continue;
        Int64 No = 0;
        // Names whose remainder is not a number, and names with a blank value, do not compete.
        // With DRAWN1 and DRAWN2 filled and DRAWN3 blank, (N) gives the value of DRAWN2.
        if (!TryStrToInt64(Name.mid(Base.size()), No) || IsBlank(ValueAt(I)))
            continue;
        // Compares numbers rather than text, so 10 beats 9. On equal numbers the earlier name
        // stays.
        if (Best < 0 || No > BestNo) {
            Best = I;
            BestNo = No;
        }
    }
    return Best < 0 ? String() : ValueAt(Best);
}

// Builds the set of aspects from the extended options, when they are of the component name kind,
// and adds function and location for the caller's option bits. Callers pass the bits because their
// positions differ between getters.
TDfAspectSet TDataLink::OptionAspects(const TDfOptions* AOptionsEx, Byte AOptions,
                                      Byte AFunctionBit, Byte ALocationBit, bool AllWhenBoth)
{
    TDfAspectSet Set;
    if (const auto* O = dynamic_cast<const TDfCompNameOptions*>(AOptionsEx))
        Set = O->IncludedAspects();
    // Must run before the single bits are added, since it applies only while the extended options
    // named no aspect. Bits 2 and 4 together then mean all three aspects; without this step they
    // would give function and location but not product.
    if (AllWhenBoth && Set.Empty() && (AOptions & 2) && (AOptions & 4))
        Set = AllAspects();
    if (AOptions & AFunctionBit)
        Set.Include(asFunction);
    if (AOptions & ALocationBit)
        Set.Include(asLocation);
    return Set;
}

TDfAspectSet TDataLink::AllAspects()
{
    return {asFunction, asLocation, asProduct};
}

// Nil when the symbol, its texts or its name text is missing, or when the name text is of another
// class.
TNameText* TDataLink::NameTextOf(const TGdrSymbol* ASymbol)
{
    return ASymbol && ASymbol->SymbolTexts()
               ? dynamic_cast<TNameText*>(ASymbol->SymbolTexts()->NameText())
               : nullptr;
}

String TDataLink::SymbolText(const TGdrSymbol* ASymbol, TMainTextType AType)
{
    return ASymbol && ASymbol->SymbolTexts() ? ASymbol->SymbolTexts()->GetSymbStringText(AType)
                                             : String();
}

// The page's designation limited to the given aspects, in the order of the project's display
// format. Empty when the page has no reference id or the drawing has no id settings.
String TDataLink::PageDesignation(const TDocPage* APage, const TDfAspectSet& AAspects) const
{
    if (!APage || !APage->ReferenceID() || APage->ReferenceID()->Empty() || !FDrawing ||
        !FDrawing->ReferenceIDs())
        return String();
    const TReferenceIDs* Ids = FDrawing->ReferenceIDs();
    TRefIDStringBuilder B = APage->ReferenceID()->GetStringBuilder(Ids->Syntax());
    B.SetOmitName(true);
    B.SetOrderString(Ids->DisplayFormat1());
    B.SetIncludedAspects(AAspects);
    return B.ToString();
}

// Gives either the designation string or, with option 1, the descriptions of its aspects. Bit 2
// selects function and bit 4 location; both together, or neither with no extended choice, give all
// three aspects.
String TDataLink::GetRefID(const TObjectRefID* AReferenceID, Byte AOptions,
                           TDfOptions* AOptionsEx) const
{
    if (!AReferenceID || AReferenceID->Empty() || !FDrawing || !FDrawing->ReferenceIDs())
        return String();
    TDfAspectSet Set = OptionAspects(AOptionsEx, AOptions, 2, 4, true);
    if (Set.Empty())
        Set = AllAspects();
    if (AOptions & 1) {
        QStringList Parts;
        // Descriptions come in the fixed order function, location, product, not in display format
        // order. Aspects the id lacks are skipped, so no stray commas appear.
        for (const TAspectKind A : {asFunction, asLocation, asProduct})
            if (Set.Contains(A) && AReferenceID->Items(A))
                Parts.append(AReferenceID->GetIDDescription(A));
        return Parts.join(QStringLiteral(", "));
    }
    const TReferenceIDs* Ids = FDrawing->ReferenceIDs();
    TRefIDStringBuilder B = AReferenceID->GetStringBuilder(Ids->Syntax());
    B.SetObjectType(TObjectType(0));
    B.SetOmitName(true);
    B.SetOrderString(Ids->DisplayFormat1());
    B.SetIncludedAspects(Set);
    return B.ToString();
}

// Composes a reference to a position on a page. Bit 2 asks for the page number, bit 4 for the
// reference without it, and bits 128 and 8 put the function and location designation in front.
String TDataLink::GetRefString(TDocPage* APage, const T3DLongPoint& APos, Byte AOptions,
                               TDfOptions* AOptionsEx) const
{
    if (!APage || !FDrawing)
        return String();
    TDfAspectSet V = OptionAspects(AOptionsEx, AOptions, 128, 8);
    const bool P = AOptions & 2;
    const bool R = AOptions & 4;
    const TMainTextType Kind = Defs() && Defs()->SingleRefTexts() ? tt_SingleRef : tt_MultiRef;
    const String& Format = FDrawing->TextFormats[std::size_t(Kind)];
    String Text;
    // Exactly one of the two bits gives just that part. Neither bit, but some aspect, leaves the
    // text empty so that the designation stands alone. Both bits, or no choice at all, fall
    // through to the full reference.
    if (P != R || (!P && !V.Empty())) {
        if (P)
            Text = APage->PageNumber();
        else if (R)
            APage->GetRefString(Format, Kind, Text, APos, nullptr, false);
    } else {
        APage->GetRefString(Format, Kind, Text, APos, nullptr, true);
    }
    // Joins with exactly one slash: designation =A gives =A/3.4 whether the text is "3.4" or
    // "/3.4". An empty text gets no slash.
    if (const String D = V.Empty() ? String() : PageDesignation(APage, V); !D.isEmpty())
        Text = Text.isEmpty() ? D : Text.startsWith(u'/') ? D + Text : D + u'/' + Text;
    return Text;
}

// Takes a page index counted from 0 and puts in front of the page number the aspects that differ
// from the current page. Without requested aspects or a reference id, the plain page number is
// returned.
String TDataLink::GetPageNumberAndReferenceID(Integer APageIndex, Byte AOptions,
                                              TDfOptions* AOptionsEx) const
{
    if (APageIndex < 0 || !FDrawing || APageIndex >= FDrawing->Pages()->Count())
        return String();
    TDocPage* Page = FDrawing->Pages()->Page(APageIndex);
    if (!Page)
        return String();
    // The all-aspects shortcut is not used here, so bits 2 and 4 together give function and
    // location; product appears only when the extended options include it.
    TDfAspectSet Set = OptionAspects(AOptionsEx, AOptions, 2, 4);
    const TObjectRefID* Ref = Page->ReferenceID();
    if (!Ref || Ref->Empty() || Set.Empty() || !FDrawing->ReferenceIDs())
        return Page->PageNumber();
    const TDocPage* Cur = CurrentPage();
    const TObjectRefID* CurRef = Cur ? Cur->ReferenceID() : nullptr;
    String Text;
    const auto Append = [&](TAspectKind A) {
        if (!Set.Contains(A) || !Ref->Items(A))
            return;
        // An aspect shared with the current page is left out unless option 1 is set. With function
        // and location requested, ids =A1 and +B2 on page 5, and a current page that also has =A1,
        // a format of FLN gives +B2/5.
        if (!(AOptions & 1) && CurRef && CurRef->Items(A) &&
            CurRef->GetStringID(A) == Ref->GetStringID(A))
            return;
        Text += Ref->GetStringID(A);
    };
    // The display format sets the order of the aspects. N marks the place of the page number and
    // ends the walk, so letters after it are not read.
    for (const QChar C : FDrawing->ReferenceIDs()->DisplayFormat1()) {
        if (C == u'F')
            Append(asFunction);
        else if (C == u'L')
            Append(asLocation);
        else if (C == u'N') {
            Append(asProduct);
            // The slash is added only when some aspect was written; if all were suppressed, the
            // result is the bare page number.
            if (!Text.isEmpty())
                Text += u'/';
            return Text + Page->PageNumber();
        }
    }
    return String();
}

// Counts from 1, with 0 for no page, unlike the page list, which counts from 0. A page set through
// TFieldPageScope takes precedence if it belongs to this drawing; otherwise the drawing's own page
// index is used.
int TDataLink::CurrentPageIndex() const
{
    if (!FDrawing)
        return 0;
    const TDocPages* Pages = FDrawing->Pages();
    if (TDocPage* P = TFieldPageScope::Page(); P && P->Drawing() == FDrawing) {
        // The page's own index first; the list is searched only when that is out of date.
        int I = P->PageIndex();
        if (I < 0 || I >= Pages->Count() || Pages->Page(I) != P)
            I = Pages->IndexOf(P);
        // A scoped page that is not in the list falls through to the drawing's index.
        if (I >= 0)
            return I + 1;
    }
    // The drawing's index is already counted from 1 and is returned as it stands, or as 0 when it
    // lies outside the list.
    const int I = FDrawing->PageIndex();
    return I >= 1 && I <= Pages->Count() ? I : 0;
}

TDocPage* TDataLink::CurrentPage() const
{
    // A positive index implies that a drawing is set, so FDrawing needs no test of its own here;
    // subtracting 1 converts to the list's counting.
    const int I = CurrentPageIndex();
    return I > 0 ? FDrawing->Pages()->Page(I - 1) : nullptr;
}
