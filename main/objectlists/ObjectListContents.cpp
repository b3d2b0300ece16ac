/*
 * Turns the objects of a project into the columns and rows of the object lists: symbols, texts,
 * PLC connections, pages, reference frames, lines and nets. A column is known by its key, which is
 * its position in the table KindColumns holds for the list kind; stored settings, menu items,
 * captions and cells all go by that key. The keyed list functions first let AddColumnsOf turn the
 * keys into columns, then walk the objects and build the cells in the same key order. A cell has a
 * text and may carry the object behind it. The count and net lists set up their columns without
 * keys.
 */
#include "objectlists/ObjectListContents.h"

#include "connectivity/DrawingPointTable.h"
#include "connectivity/NetBuilder.h"
#include "connectivity/NetPoint.h"
#include "connectivity/NetgenList.h"
#include "connectivity/PointTableNetList.h"
#include "designations/RefIDStrings.h"
#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/RefFrame.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/Quantities.h"
#include "foundation/SymbolTypeNames.h"
#include "foundation/TextUtils.h"
#include "foundation/Units.h"
#include "model/ApplicationData.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/ObjectLists.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/IOStatus.h"
#include "symbols/NameText.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

using namespace objlist;

// Kind 4 concerns whichever list is shown. For other kinds the low 16 bits of AMask tell which
// lists are affected, and if none of them is set the notification counts for all lists. A mask of
// 0x10000 therefore still concerns every list, because its one bit lies above those 16.
bool objlist::NotificationConcerns(int ANotifyKind, int AMask, TLastCmd AShown)
{
    return ANotifyKind == 4 || (AMask & 0xFFFF) == 0 || (AMask & KindBit(AShown)) != 0;
}

// ---- list items

String TListItemObjEditable::DisplayText() const
{
    // Passing false means that showing a cell leaves the project as it is: a line without texts
    // doesn't get them just to be displayed. When the object is no text, or there is none, the
    // result is blank.
    const auto* T = dynamic_cast<const TGdrText*>(GetChangeObject(false, nullptr));
    return T ? T->TheText() : String();
}

// The item keeps the line and the text type, not the text itself. The text is looked up at each
// use, so one that GetChangeObject makes later is found as well.
TListItemLineText::TListItemLineText(TDocPage* APage, Integer ATextType, TGdrLine* ALine)
    : FLine(ALine), FPage(APage), FTextType(ATextType)
{}

TObject* TListItemLineText::GetChangeObject(bool AForce, TDrawing* ADrawing) const
{
    // With AForce, a line that has no texts yet gets a set made from the drawing's default texts,
    // so that an edit has something to write to. Without a drawing, or without its default texts,
    // nothing is made and the lookup below answers null, which callers have to expect.
    if (AForce && !FLine->LineTexts() && ADrawing && ADrawing->DefTexts())
        FLine->SetLineTexts(new TLineTexts(ADrawing->DefTexts()));
    return FLine->LineTexts() ? FLine->LineTexts()->GetSymbText(FTextType) : nullptr;
}

TListItemSymbolMechElec::TListItemSymbolMechElec(TGdrSymbol* ASymbol, TMechElec AMechElec)
    : FSymbol(ASymbol), FMechElec(AMechElec)
{}

TDocPage* TListItemSymbolMechElec::Page() const
{
    // Null when the symbol's page is not a TDocPage.
    return dynamic_cast<TDocPage*>(FSymbol->Page());
}

// The symbol itself is the object to change, because both flags belong to it. Which of the two is
// meant can't be seen from the returned object; FMechElec tells it.
TObject* TListItemSymbolMechElec::GetChangeObject(bool, TDrawing*) const
{
    return FSymbol;
}

bool TListItemSymbolMechElec::Flag() const
{
    // The symbol stores the negatives, so the answer is inverted: a symbol whose NotElectric is
    // false has the electrical flag set. The column captions ask the positive question.
    return FMechElec == meElectrical ? !FSymbol->NotElectric() : !FSymbol->NotMechanic();
}

// TextToYesNo compares with the same two text ids, so the ids have to change in both places or an
// edited cell is no longer understood.
String YesNoText(bool AFlag)
{
    return GetLanguageTextNoHotkey(AFlag ? 54 : 55);
}

// Case is ignored, but the rest of the text must match in full. Anything else, such as a
// half-typed word, gives ADefault, so a caller that passes the present value keeps it unchanged.
bool TextToYesNo(const String& AText, bool ADefault)
{
    if (AText.compare(GetLanguageTextNoHotkey(54), Qt::CaseInsensitive) == 0)
        return true;
    if (AText.compare(GetLanguageTextNoHotkey(55), Qt::CaseInsensitive) == 0)
        return false;
    return ADefault;
}

// ---- column lists

namespace {

String NoHot(Word AId)
{
    return GetLanguageTextNoHotkey(AId);
}

String Txt(Word AId)
{
    return GetLanguageText(AId);
}

// Fixed is the number of leading keys that are shown whatever the setting says. DefaultLast is the
// last key, itself included, shown when nothing is stored. For symbols the values 2 and 8 give
// keys 0 to 8 by default, of which 0 and 1 can't be left out by a stored list.
struct TKindColumns {
    std::vector<std::pair<const char*, Word>> Items; // item name, caption text (0: literal)
    int Fixed;
    int DefaultLast;
    const char* SettingsKey;
};

// An item's place in its table is its key, and these numbers are stored in settings and tested in
// the row builders. A new column therefore belongs at the end: put in the middle, it would shift
// the keys after it and change what stored lists mean. The tables are static, so the returned
// reference stays valid after the call.
const TKindColumns& KindColumns(TLastCmd AKind)
{
    static const TKindColumns Symbols{
        {{"SymbolsName", 63},       {"SymbolsPins", 1206},      {"SymbolsType", 65},
         {"SymbolsArticle", 64},    {"SymbolsFunction", 66},    {"SymbolsSymbol", 137},
         {"SymbolsPage", 67},       {"SymbolsPos", 139},        {"SymbolsLay", 141},
         {"SymbolsQuantity", 211},  {"SymbolsPath", 121},       {"SymbolsSymbType", 138},
         {"SymbolsDir", 140},       {"SymbolsVMir", 142},       {"SymbolsHMir", 892},
         {"SymbolsScale", 143},     {"SymbolsGroup", 724},      {"SymbolsVisible", 158},
         {"SymbolsPageType", 166},  {"SymbolsPageTitle", 2513}, {"MenuChkElectrical", 840},
         {"MenuChkMechanical", 841}},
        2,
        8,
        "SymbolColLst"};
    static const TKindColumns Signals{{{"SignalsName", 63},
                                       {"SignalsSymbol", 137},
                                       {"SignalsPage", 67},
                                       {"SignalsPos", 139},
                                       {"SignalsLay", 141},
                                       {"SignalsPath", 121},
                                       {"SignalsDir", 140},
                                       {"SignalsVMir", 142},
                                       {"SignalsHMir", 892},
                                       {"SignalsNetop", 1819},
                                       {"SignalsVisible", 158},
                                       {"SignalsPageType", 166},
                                       {"SignalsPageTitle", 2513}},
                                      2,
                                      3,
                                      "SignalColLst"};
    static const TKindColumns WireNos{{{"WireNosName", 63},
                                       {"WireNosSymbol", 137},
                                       {"WireNosPage", 67},
                                       {"WireNosPos", 139},
                                       {"WireNosLay", 141},
                                       {"WireNosPath", 121},
                                       {"WireNosDir", 140},
                                       {"WireNosProtect", 842},
                                       {"WireNosVisible", 158},
                                       {"WireNosPageType", 166},
                                       {"WireNosPageTitle", 2513},
                                       {"WireNosSymbolType", 65},
                                       {"WireNosSymbolArticle", 64},
                                       {"WireNosSymbolFunc", 66},
                                       {"WireNosSymbolQuantity", 211}},
                                      2,
                                      3,
                                      "WireNoColLst"};
    static const TKindColumns Cables{{{"CablesName", 63},
                                      {"CablesPins", 1206},
                                      {"CablesType", 65},
                                      {"CablesArticle", 64},
                                      {"CablesFunc", 66},
                                      {"CablesSymbol", 137},
                                      {"CablesPage", 67},
                                      {"CablesPos", 139},
                                      {"CablesLay", 141},
                                      {"CablesQuantity", 211},
                                      {"CablesPath", 121},
                                      {"CablesDir", 140},
                                      {"CablesVisible", 158},
                                      {"CablesPageType", 166},
                                      {"CablesPageTitle", 2513}},
                                     2,
                                     8,
                                     "CableColLst"};
    static const TKindColumns Texts{{{"TextsText", 152},
                                     {"TextsPage", 67},
                                     {"TextsPos", 139},
                                     {"TextsLay", 141},
                                     {"TextsFont", 1711},
                                     {"TextsColor", 147},
                                     {"TextsHeight", 154},
                                     {"TextsWidth", 155},
                                     {"TextsDir", 140},
                                     {"TextsOrigin", 156},
                                     {"TextsBold", 157},
                                     {"TextsItalic", 1318},
                                     {"TextsVisible", 158},
                                     {"TextsFixed", 159},
                                     {"TextsLineWidth", 1899},
                                     {"TextsWrap", 1319},
                                     {"TextsPageType", 166},
                                     {"TextsPageTitle", 2513}},
                                    2,
                                    3,
                                    "TextColLst"};
    static const TKindColumns PLCs{{{"PLCsName", 63},
                                    {"PLCsConn", 790},
                                    {"PLCsIO", 0},
                                    {"PLCsFunction", 66},
                                    {"PLCsLabel", 239},
                                    {"PLCsDescr", 240},
                                    {"PLCsPage", 67},
                                    {"PLCsPos", 139},
                                    {"PLCGroup", 724},
                                    {"PLCsLay", 141},
                                    {"PLCsVisible", 158},
                                    {"PLCsPageType", 166},
                                    {"PLCsPageTitle", 2513}},
                                   3,
                                   7,
                                   "PLCColLst"};
    // With Fixed 5 and DefaultLast 4 the default loop in ReadColumnList has nothing to add, so
    // without a setting the list shows just keys 0 to 4. Key 4 can become several columns or none,
    // as it stands for the drawing's user data fields.
    static const TKindColumns Pages{{{"PagesPageType", 166},
                                     {"PagesSize", 168},
                                     {"PagesPage", 67},
                                     {"PagesTitle", 176},
                                     {"PagesData", 560},
                                     {"PagesRefID", 1468},
                                     {"PagesName", 63},
                                     {"PagesType", 65},
                                     {"PagesArticle", 64},
                                     {"PagesFunc", 66},
                                     {"PagesHead", 165},
                                     {"PagesScale", 143},
                                     {"PagesRevDate", 170},
                                     {"PagesRevision", 2215},
                                     {"PagesExIndex", 935}},
                                    5,
                                    4,
                                    "PageColLst"};
    static const TKindColumns RefFrames{{{"RefFramesrefID", 1468},
                                         {"RefFramesPage", 67},
                                         {"RefFramesPos", 139},
                                         {"RefFramesVisible", 158},
                                         {"RefFramesPageType", 166},
                                         {"RefFramesPageTitle", 2513}},
                                        2,
                                        2,
                                        "RefFrameColLst"};
    // Fixed is 0, so even the name column can be switched off. The default is keys 0 to 3; the
    // function, key 4, appears when a stored list has it.
    static const TKindColumns Lines{{{"LinesName", 63},
                                     {"LinesPage", 67},
                                     {"LinesType", 65},
                                     {"LinesArticle", 64},
                                     {"LinesFunction", 66},
                                     {"LinesPos", 139},
                                     {"LinesLayer", 141},
                                     {"LinesQuantity", 211},
                                     {"LinesWithwirenumber", 3029},
                                     {"LinesJumperlink", 1916},
                                     {"LinesVisible", 158},
                                     {"LinesPagetype", 166},
                                     {"LinesPagetitle", 2513}},
                                    0,
                                    3,
                                    "LineColLst"};
    // A kind without a table gets no menu items and an empty settings key. DefaultLast -1 keeps
    // the default loop, which starts at 0, from running at all.
    static const TKindColumns None{{}, 0, -1, ""};
    // Terminals share the table and settings key of symbols, and lc_PLCref those of lc_PLC. A
    // column choice stored under that key thus holds for both lists of the pair.
    switch (AKind) {
    case lc_Symbols:
    case lc_Terminals:
        return Symbols;
    case lc_Signals:
        return Signals;
    case lc_WireNumbers:
        return WireNos;
    case lc_Cables:
        return Cables;
    case lc_Texts:
        return Texts;
    case lc_PLC:
    case lc_PLCref:
        return PLCs;
    case lc_Pages:
        return Pages;
    case lc_RefFrames:
        return RefFrames;
    case lc_Lines:
        return Lines;
    default:
        return None;
    }
}

// Menu captions that differ from the plain language text.
String MenuCaption(TLastCmd AKind, int AKey, Word AText)
{
    // Text id 0 marks a caption that isn't a language text; the PLC list has the one such item.
    if (AText == 0)
        return QStringLiteral("I/O");
    // The numbers are positions in the tables above. Keys 20 and 21 are the electrical and
    // mechanical flags of symbols; 4 and 5 are the user data and reference ID of pages, 13 and 14
    // their revision mark and index flag. If a table changes, this test has to follow.
    const bool NoMarker = ((AKind == lc_Symbols || AKind == lc_Terminals) && AKey >= 20) ||
                          (AKind == lc_Pages && (AKey == 4 || AKey == 5 || AKey >= 13)) ||
                          (AKind == lc_RefFrames && AKey == 0);
    return NoMarker ? NoHot(AText) : Txt(AText);
}

} // namespace

// The items come in key order, so the index of an item in the result is the key that
// ToggleColumnKey and the row builders work with.
std::vector<TColumnItem> ColumnItems(TLastCmd AKind)
{
    std::vector<TColumnItem> Items;
    const TKindColumns& K = KindColumns(AKind);
    for (std::size_t I = 0; I < K.Items.size(); ++I)
        Items.push_back({K.Items[I].first, MenuCaption(AKind, int(I), K.Items[I].second)});
    return Items;
}

int FixedKeyCount(TLastCmd AKind)
{
    // The page of a reference frame is always shown too.
    return AKind == lc_RefFrames ? 2 : KindColumns(AKind).Fixed;
}

String ColumnListKey(TLastCmd AKind)
{
    return QString::fromLatin1(KindColumns(AKind).SettingsKey);
}

// The fixed keys go in first, then the stored ones in their stored order, which becomes the order
// of the columns. Pieces that are no number, fixed keys, keys past the table and repeats are
// dropped. For symbols the text "0,1,7,7,5,99,x" gives 0, 1, 7, 5.
std::vector<int> ReadColumnList(TLastCmd AKind, const String& AStored)
{
    const TKindColumns& K = KindColumns(AKind);
    std::vector<int> Keys;
    for (int I = 0; I < K.Fixed; ++I)
        Keys.push_back(I);
    const QStringList Parts = AStored.split(u',', Qt::SkipEmptyParts);
    // The defaults apply only when nothing at all is stored. A text whose keys are all dropped,
    // such as "99", leaves the fixed keys alone.
    if (Parts.isEmpty()) {
        for (int I = K.Fixed; I <= K.DefaultLast; ++I)
            Keys.push_back(I);
        return Keys;
    }
    for (const QString& P : Parts) {
        bool Ok = false;
        const int Key = P.trimmed().toInt(&Ok);
        if (Ok && Key >= K.Fixed && Key < int(K.Items.size()) &&
            std::find(Keys.begin(), Keys.end(), Key) == Keys.end())
            Keys.push_back(Key);
    }
    return Keys;
}

// The fixed keys are written too. ReadColumnList drops them and puts in its own, so a list that
// begins with the fixed keys in order comes back unchanged.
String WriteColumnList(const std::vector<int>& AKeys)
{
    QStringList Parts;
    for (int K : AKeys)
        Parts << QString::number(K);
    return Parts.join(u',');
}

// The key's own number serves as the insert position. Checking 3 in 0, 1, 2, 5, 6 puts it at index
// 3, before the 5, while checking 8 there appends it because the list has five entries. With 0, 1,
// 5, 7, 8 a checked 4 lands between 7 and 8, since the index counts entries and doesn't compare
// keys. Checking expects a key that isn't in the list yet; unchecking an absent one does nothing.
void ToggleColumnKey(std::vector<int>& AKeys, int AKey, bool AChecked)
{
    if (AChecked) {
        if (AKey < int(AKeys.size()))
            AKeys.insert(AKeys.begin() + AKey, AKey);
        else
            AKeys.push_back(AKey);
        return;
    }
    if (auto It = std::find(AKeys.begin(), AKeys.end(), AKey); It != AKeys.end())
        AKeys.erase(It);
}

// ---- cell texts

namespace {

TDocPage* PageOf(const TGdrSymbol* S)
{
    return S ? dynamic_cast<TDocPage*>(S->Page()) : nullptr;
}

String PageText(const TDocPage* P)
{
    return P ? P->PageNumber() : String();
}

String PageTypeText(const TDocPage* P)
{
    return P ? PageTypeFunctionCode(P->MasterPage(), P->PageType(), P->PageFunction()) : String();
}

String PageTitleText(TDocPage* P)
{
    return P ? P->FullTitle() : String();
}

// Positions are shown relative to the origin in the source: a point at X 1500 with the origin at X
// 1000 is formatted as 500.
String PositionText(const TObjectListSource& ASource, const T3DLongPoint& P)
{
    return FormatPoint3DTextDefault(P.X - ASource.Origin.X, P.Y - ASource.Origin.Y,
                                    P.Z - ASource.Origin.Z);
}

// The value counts tenths, so 900 is shown as "90.0".
String DirectionText(Integer ATenths)
{
    return QString::asprintf("%.1f", double(ATenths) / 10.0);
}

// Filters, counts and net options go by this name, while the name cells of symbol rows show the
// one from FullNameSubName. Rows that differ only in the sub-name can thus pass the same filter. A
// symbol without texts has a blank name.
String FullName(const TGdrSymbol* S)
{
    return S && S->SymbolTexts() ? S->SymbolTexts()->StringFullName() : String();
}

String FullNameSubName(const TGdrSymbol* S)
{
    return S && S->SymbolTexts() ? S->SymbolTexts()->StringFullNameSubName() : String();
}

// The part number goes on to GetFileNamePart: symbol rows ask for part 0 in the symbol column and
// part 4 in the path column. A symbol without a library type gives a blank text.
String LibFilePart(const TGdrSymbol* S, int APart)
{
    return S && S->LibType() ? GetFileNamePart(APart, S->LibType()->LibName()) : String();
}

TGdrText* SymbolText(const TGdrSymbol* S, Integer AType)
{
    return S && S->SymbolTexts() ? S->SymbolTexts()->GetSymbText(AType) : nullptr;
}

// The cell carries the text object besides its content, so whoever handles the cell can reach the
// text itself. Null is allowed and gives a blank cell with no object.
TObjectListCell TextCell(TGdrText* T)
{
    return {T ? T->TheText() : String(), T, nullptr};
}

// The item goes in twice: as a plain object pointer, like in other cells, and as a shared pointer
// that keeps it alive. With the plain pointer alone, an item made just for this cell would be gone
// as soon as this function and its caller's expression are done.
TObjectListCell ItemCell(std::shared_ptr<TListItemObj> AItem)
{
    TObjectListCell C{AItem->DisplayText(), AItem.get(), AItem};
    return C;
}

// The options are looked up by name in the application data, so all signals of one name show the
// same option. Without a drawing or its data the cell is blank.
String NetOption(const TObjectListSource& ASource, const String& AName)
{
    TApplicationData* Data = ASource.Drawing ? ASource.Drawing->ApplicationData() : nullptr;
    return Data ? Data->ReadString(QStringLiteral("Net options"), AName, String()) : String();
}

// The reference cell of a signal: its reference text marked "+ ", or "* " when the reference
// shows all references (cut after 30 characters).
String SignalReferenceText(const TGdrSymbol* S)
{
    TReference* Ref = S->Reference();
    auto* RefText = Ref ? dynamic_cast<TRefText*>(Ref->RefObject()) : nullptr;
    if (!RefText)
        return QStringLiteral("-");
    // A reference text of nothing but blanks counts as empty, which leaves the bare mark "+ " or
    // "* ". The "-" above is for signals that have no reference text object at all.
    String Text = RefText->TheText().trimmed().isEmpty() ? String() : RefText->GetPASDisplayText();
    if (!Ref->ShowAllRef())
        return QStringLiteral("+ ") + Text;
    // The mark counts towards the 30 characters. A reference of 40 characters keeps its first 28
    // after "* " and gets "..." behind it, 33 characters in all. References marked "+ " have
    // returned by now and are not cut.
    Text = QStringLiteral("* ") + Text;
    return Text.size() > 30 ? Text.left(30) + QStringLiteral("...") : Text;
}

// Columns are appended in the order of AKeys, and keys outside the table are skipped. The row
// builders must add as many cells for a key as columns are made here; otherwise the texts after it
// would slide under the wrong captions.
void AddColumnsOf(TObjectListContents& AList, TLastCmd AKind, const std::vector<int>& AKeys,
                  const TObjectListSource& ASource)
{
    const TKindColumns& K = KindColumns(AKind);
    for (int Key : AKeys) {
        if (Key < 0 || Key >= int(K.Items.size()))
            continue;
        const Word Id = K.Items[std::size_t(Key)].second;
        // The name key of signals makes two columns, the name and the reference. SymbolRow adds
        // two cells for it in the same order.
        if (AKind == lc_Signals && Key == 0) {
            AList.Columns.push_back({Txt(63), false});
            AList.Columns.push_back({Txt(571), false});
            continue;
        }
        // One column for each user data field of the drawing, captioned with the field's name; a
        // drawing without fields gets none. ListPages goes through the same field list for the
        // cells.
        if (AKind == lc_Pages && Key == 4) {
            const TStringList* Fields = ASource.Drawing ? ASource.Drawing->LocalAskData() : nullptr;
            for (int I = 0; Fields && I < Fields->Count(); ++I)
                AList.Columns.push_back({Fields->Strings(I), false});
            continue;
        }
        String Caption = Id == 0 ? QStringLiteral("I/O") : Txt(Id);
        if (AKind == lc_Pages && Key == 13)
            Caption = QStringLiteral("R");
        else if ((AKind == lc_Pages && (Key == 5 || Key == 14)) ||
                 (AKind == lc_RefFrames && Key == 0))
            Caption = NoHot(Id);
        else if (AKind == lc_Lines && Key <= 4) {
            Caption = NoHot(Id);
            // The captions of name, type, article and function lose their colons. Key 1, the page,
            // keeps its caption as the language text has it.
            if (Key != 1)
                Caption.remove(u':');
        }
        // The index is the number of columns made so far, not the key, because the keys can come
        // in any order: with keys 0, 1, 3, 2 the article is column 2 and the type column 3. A key
        // that isn't shown leaves its column member untouched.
        const int Index = int(AList.Columns.size());
        if (AKind == lc_Symbols || AKind == lc_Terminals || AKind == lc_Cables) {
            if (Key == 2)
                AList.TypeCol = Index;
            else if (Key == 3)
                AList.ArtCol = Index;
            else if (Key == 4)
                AList.FuncCol = Index;
        }
        // The flag is set for one column alone, key 12 of the page list, whose cells show the
        // page's time.
        AList.Columns.push_back({Caption, AKind == lc_Pages && Key == 12});
    }
}

// The symbols the symbol-like and text lists visit: those of the selection area when it holds
// any, else the whole project in page order.
void VisitSymbols(const TObjectListSource& ASource, const std::function<void(TGdrSymbol*)>& AVisit)
{
    if (!ASource.AreaSymbols.empty()) {
        for (TGdrSymbol* S : ASource.AreaSymbols)
            AVisit(S);
        return;
    }
    // Without a drawing nothing is visited, and a page without a symbol list is passed over.
    const TDocPages* Pages = ASource.Drawing ? ASource.Drawing->Pages() : nullptr;
    for (int P = 0; Pages && P < Pages->Count(); ++P)
        if (const TSymbols* Symbols = Pages->Page(P)->Symbols())
            for (int I = 0; I < Symbols->Count(); ++I)
                AVisit(Symbols->Symbol(I));
}

// AreaTexts alone decides here. If the selection area holds symbols but no texts, the texts of the
// whole project are visited.
void VisitTexts(const TObjectListSource& ASource, const std::function<void(TGdrText*)>& AVisit)
{
    if (!ASource.AreaTexts.empty()) {
        for (TGdrText* T : ASource.AreaTexts)
            AVisit(T);
        return;
    }
    const TDocPages* Pages = ASource.Drawing ? ASource.Drawing->Pages() : nullptr;
    for (int P = 0; Pages && P < Pages->Count(); ++P)
        if (const TTexts* Texts = Pages->Page(P)->Texts())
            for (int I = 0; I < Texts->Count(); ++I)
                AVisit(Texts->Items(I));
}

// Lines are taken from the whole project, whatever the selection area holds. The page is passed
// along because the visitors show its number, type and title.
void VisitLines(const TObjectListSource& ASource,
                const std::function<void(TGdrLine*, TDocPage*)>& AVisit)
{
    const TDocPages* Pages = ASource.Drawing ? ASource.Drawing->Pages() : nullptr;
    for (int P = 0; Pages && P < Pages->Count(); ++P)
        if (const TLines* Lines = Pages->Page(P)->Lines())
            for (int I = 0; I < Lines->Count(); ++I)
                AVisit(Lines->Line(I), Pages->Page(P));
}

// Kinds without an object type of their own, terminals among them, answer ot_Symbol. Telling
// terminals from other symbols is up to the caller.
TObjectType ObjectTypeOfKind(TLastCmd AKind)
{
    switch (AKind) {
    case lc_Signals:
        return ot_Signal;
    case lc_WireNumbers:
        return ot_WireNumber;
    case lc_Cables:
        return ot_Cable;
    default:
        return ot_Symbol;
    }
}

String YesNo(bool AFlag)
{
    return YesNoText(AFlag);
}

// The cells the lists of drawing objects share: the page's number, type and title, the object's
// layer and whether it is visible; each kind numbers them by its own keys.
enum TSharedCell {
    sc_None,
    sc_Page,
    sc_PageType,
    sc_PageTitle,
    sc_Layer,
    sc_Visible
};

struct TSharedCellSource {
    TDocPage* Page;
    int Layer;
    bool Visible;
};

// The same cell has another key in each list: the page type is key 16 for texts, 11 for PLC
// connections and lines, and 4 for reference frames. A kind or key that isn't in the map gives
// sc_None, and the caller's own switch takes over. Cells that carry an object, such as the page
// cell of a text, have to stay out of the map, because AddSharedCell adds a text alone.
TSharedCell SharedCellOf(TLastCmd AKind, int AKey)
{
    static const std::map<TLastCmd, std::map<int, TSharedCell>> Cells{
        {lc_Texts, {{3, sc_Layer}, {16, sc_PageType}, {17, sc_PageTitle}}},
        {lc_PLC,
         {{6, sc_Page}, {9, sc_Layer}, {10, sc_Visible}, {11, sc_PageType}, {12, sc_PageTitle}}},
        {lc_RefFrames, {{3, sc_Visible}, {4, sc_PageType}, {5, sc_PageTitle}}},
        {lc_Lines, {{6, sc_Layer}, {10, sc_Visible}, {11, sc_PageType}, {12, sc_PageTitle}}},
    };
    const auto Kind = Cells.find(AKind == lc_PLCref ? lc_PLC : AKind);
    if (Kind == Cells.end())
        return sc_None;
    const auto Cell = Kind->second.find(AKey);
    return Cell == Kind->second.end() ? sc_None : Cell->second;
}

// False for sc_None, when the caller's own table gives the cell.
bool AddSharedCell(TObjectListRow& ARow, TSharedCell ACell, const TSharedCellSource& AFrom)
{
    String Text;
    switch (ACell) {
    case sc_Page:
        Text = PageText(AFrom.Page);
        break;
    case sc_PageType:
        Text = PageTypeText(AFrom.Page);
        break;
    case sc_PageTitle:
        Text = PageTitleText(AFrom.Page);
        break;
    case sc_Layer:
        Text = QString::number(AFrom.Layer);
        break;
    case sc_Visible:
        Text = YesNo(AFrom.Visible);
        break;
    default:
        // Leaving before the push matters: the caller adds its own cell next, and a blank one in
        // front of it would shift the row.
        return false;
    }
    ARow.push_back({Text, nullptr, nullptr});
    return true;
}

// The text of a designation aspect found at the start of the lock's text of that aspect, for
// every aspect the lock holds.
bool MatchesLock(const TObjectRefID* ALock, const TObjectRefID* AId)
{
    // Without a lock every object passes.
    if (!ALock)
        return true;
    for (TAspectKind A : {asFunction, asLocation, asProduct}) {
        const String Lock = ALock->StringID(A);
        if (Lock.isEmpty())
            continue;
        // The object's text has to be the start of the lock's text, not the reverse. A lock of
        // "A1.B2" lets "A1" and "A1.B2" through but not "A1.B2.C3". An object without a
        // designation, or with none in an aspect the lock holds, fails.
        const String Own = AId ? AId->StringID(A) : String();
        if (Own.isEmpty() || !Lock.startsWith(Own))
            return false;
    }
    return true;
}

} // namespace

// ---- symbol-like lists

bool SymbolQualifies(const TGdrSymbol* ASymbol, TLastCmd AKind)
{
    // Signals, wire numbers and cables are told by their object type alone. The tests on the
    // symbol type below concern just the symbol and terminal lists.
    const TObjectType Type = ASymbol->SymbolObjectType();
    if (AKind == lc_Signals || AKind == lc_WireNumbers || AKind == lc_Cables)
        return Type == ObjectTypeOfKind(AKind);
    const TSymbolType First = ASymbol->SymbolType1();
    if (First == st_Signal || First == st_WireNumber || First == st_TestPoint ||
        First == st_MultiSignal)
        return false;
    if (Type != ot_Symbol && Type != ot_BusBar)
        return false;
    // Both sides are truth values, so a terminal qualifies for the terminal list only and any
    // other symbol for the symbol list only. No symbol appears in both.
    return (First == st_Terminal) == (AKind == lc_Terminals);
}

// The cells follow AKeys, so the caller has to give AddColumnsOf the same keys. The name cell
// carries the symbol as its object, and several others carry the page or the text they show. With
// ARewrite the symbol type cell also names the second type, as in "X,Y", when there is one;
// ListSymbolObjects passes false.
TObjectListRow SymbolRow(const TObjectListSource& ASource, TGdrSymbol* S, TLastCmd AKind,
                         const std::vector<int>& AKeys, bool ARewrite)
{
    TObjectListRow Row;
    TDocPage* Page = PageOf(S);
    const auto Add = [&Row](const String& AText, TObject* AObject = nullptr) {
        Row.push_back({AText, AObject, nullptr});
    };
    // Builds the cells that several kinds have in common, picked by name because their keys differ
    // from kind to kind. For an unknown name it adds nothing and answers false, so the caller can
    // still build the cell itself.
    const auto Common = [&](const String& AKeyName) -> bool {
        if (AKeyName == u"Symbol")
            Add(LibFilePart(S, 0));
        else if (AKeyName == u"Page")
            Add(PageText(Page));
        else if (AKeyName == u"Pos")
            Add(PositionText(ASource, S->Position()));
        else if (AKeyName == u"Lay")
            Add(QString::number(S->Lay()));
        else if (AKeyName == u"Path")
            Add(LibFilePart(S, 4));
        else if (AKeyName == u"Dir")
            Add(DirectionText(S->Direction()));
        else if (AKeyName == u"VMir")
            Add(YesNo(S->VMirrored()));
        else if (AKeyName == u"HMir")
            Add(YesNo(S->HMirrored()));
        else if (AKeyName == u"Visible")
            Add(YesNo(S->Visible()));
        else if (AKeyName == u"PageType")
            Add(PageTypeText(Page));
        else if (AKeyName == u"PageTitle")
            Add(PageTitleText(Page));
        else
            return false;
        return true;
    };
    // Each table is indexed by column key and names the cell Common builds; an empty entry marks a
    // key that the kind's own branch handles. The entries must keep the order of the tables in
    // KindColumns: symbol key 12 is "Dir" here and SymbolsDir there.
    static const QStringList SymbolKeys = {
        QString(), QString(), QString(), QString(), QString(),  "Symbol",   "Page",
        "Pos",     "Lay",     QString(), "Path",    QString(),  "Dir",      "VMir",
        "HMir",    QString(), QString(), "Visible", "PageType", "PageTitle"};
    static const QStringList SignalKeys = {QString(), "Symbol",   "Page",     "Pos",  "Lay",
                                           "Path",    "Dir",      "VMir",     "HMir", QString(),
                                           "Visible", "PageType", "PageTitle"};
    static const QStringList WireNoKeys = {QString(), QString(),  "Page",     "Pos",
                                           "Lay",     "Path",     "Dir",      QString(),
                                           "Visible", "PageType", "PageTitle"};
    static const QStringList CableKeys = {QString(), QString(), QString(), QString(),  QString(),
                                          "Symbol",  "Page",    "Pos",     "Lay",      QString(),
                                          "Path",    "Dir",     "Visible", "PageType", "PageTitle"};
    for (int Key : AKeys) {
        switch (AKind) {
        case lc_Symbols:
        case lc_Terminals:
            // The size is tested before the lookup because this table ends at key 19, while
            // symbols also have the flag columns 20 and 21. Those, and the keys with an empty
            // entry, go on to the switch below.
            if (Key < SymbolKeys.size() && !SymbolKeys[Key].isEmpty() && Common(SymbolKeys[Key]))
                break;
            switch (Key) {
            case 0:
                Add(FullNameSubName(S), S);
                break;
            case 1:
                Add(S->GetConnectionNames(2, true), Page);
                break;
            case 2:
                Row.push_back(TextCell(SymbolText(S, tt_SymbolType)));
                break;
            case 3:
                Row.push_back(TextCell(SymbolText(S, tt_SymbolArticle)));
                break;
            case 4:
                Row.push_back(TextCell(SymbolText(S, tt_SymbolFunction)));
                break;
            case 9:
                Add(QString::asprintf("%.3f", S->Quantity()));
                break;
            case 11: {
                String Name = GetSymbolTypeName(S->SymbolType1());
                if (ARewrite && S->SymbolType2() != st_None)
                    Name += u',' + GetSymbolTypeName(S->SymbolType2());
                Add(Name);
                break;
            }
            case 15:
                Add(QString::asprintf("%.2f", S->Scale()));
                break;
            case 16:
                // Terminals show the main and the sub group, for example "3,2"; other symbols show
                // the main group alone, "3".
                Add(S->SymbolType1() == st_Terminal
                        ? QStringLiteral("%1,%2").arg(S->MainGroupIndex()).arg(S->SubGroupIndex())
                        : QString::number(S->MainGroupIndex()));
                break;
            case 20:
            case 21:
                Row.push_back(ItemCell(std::make_shared<TListItemSymbolMechElec>(
                    S, Key == 20 ? meElectrical : meMechanical)));
                // The text is written over what ItemCell put in, since the item stands for a
                // symbol's flag and not for a text. The cast to the exact item type holds because
                // the item was made as that type in the statement before.
                Row.back().Text =
                    YesNo(static_cast<TListItemSymbolMechElec*>(Row.back().Item.get())->Flag());
                break;
            default:
                break;
            }
            break;
        case lc_Signals:
            if (Key == 0) {
                // These two cells belong to the one name key and fill the two columns AddColumnsOf
                // made for it. The reference cell carries the page as its object.
                Add(FullNameSubName(S), S);
                Add(SignalReferenceText(S), Page);
            } else if (Key == 9)
                Add(NetOption(ASource, FullName(S)));
            else if (Key < SignalKeys.size() && !SignalKeys[Key].isEmpty())
                Common(SignalKeys[Key]);
            break;
        case lc_WireNumbers:
            // Key 1 shows the same text as "Symbol" in Common but is built here, because its cell
            // also carries the page. Keys 11 to 14 lie past the end of WireNoKeys and have
            // branches of their own as well.
            if (Key == 0)
                Add(FullNameSubName(S), S);
            else if (Key == 1)
                Add(LibFilePart(S, 0), Page);
            else if (Key == 7)
                Add(YesNo(S->Protect()));
            else if (Key >= 11 && Key <= 13)
                Row.push_back(TextCell(SymbolText(S, Key == 11   ? tt_SymbolType
                                                     : Key == 12 ? tt_SymbolArticle
                                                                 : tt_SymbolFunction)));
            else if (Key == 14)
                Add(QString::number(S->Quantity(), 'g'), S);
            else if (Key < WireNoKeys.size() && !WireNoKeys[Key].isEmpty())
                Common(WireNoKeys[Key]);
            break;
        case lc_Cables:
            if (Key == 0)
                Add(FullNameSubName(S), S);
            else if (Key == 1)
                Add(S->GetConnectionNames(2, true), Page);
            else if (Key >= 2 && Key <= 4)
                Row.push_back(TextCell(SymbolText(S, Key == 2   ? tt_SymbolType
                                                     : Key == 3 ? tt_SymbolArticle
                                                                : tt_SymbolFunction)));
            else if (Key == 9)
                Add(QString::asprintf("%.3f", S->Quantity()));
            else if (Key < CableKeys.size() && !CableKeys[Key].isEmpty())
                Common(CableKeys[Key]);
            break;
        default:
            break;
        }
    }
    return Row;
}

// ASymbol takes precedence over AFiltered and AName: the list then holds the symbols with the same
// full name as ASymbol. With AFiltered alone, an empty AName lists the symbols without a name. If
// neither is given, AName has no effect.
TObjectListContents ListSymbolObjects(const TObjectListSource& ASource, TLastCmd AKind,
                                      const std::vector<int>& AKeys, bool AFiltered,
                                      const String& AName, TGdrSymbol* ASymbol)
{
    TObjectListContents List;
    AddColumnsOf(List, AKind, AKeys, ASource);
    const String Name = ASymbol ? FullName(ASymbol) : AName;
    const bool Filtered = ASymbol || AFiltered;
    VisitSymbols(ASource, [&](TGdrSymbol* S) {
        if (Filtered && FullName(S) != Name)
            return;
        if (SymbolQualifies(S, AKind))
            List.Rows.push_back(SymbolRow(ASource, S, AKind, AKeys, false));
    });
    // The list made for one symbol keeps the order in which the symbols were visited; the others
    // are marked for sorting by name.
    List.SortByName = !ASymbol;
    return List;
}

TObjectListContents ListSymbolNameCounts(const TObjectListSource& ASource, TLastCmd AKind)
{
    TObjectListContents List;
    List.Columns = {{Txt(63), false}, {Txt(1637), false}};
    if (AKind == lc_Signals)
        List.Columns.push_back({Txt(1819), false});
    // NaturalCompare gives both the order of the rows and the test for equality. Names for which
    // it returns 0 share one count, shown in the spelling met first.
    std::map<String, int, std::function<bool(const String&, const String&)>> Counts(
        [](const String& A, const String& B) { return NaturalCompare(A, B) < 0; });
    VisitSymbols(ASource, [&](TGdrSymbol* S) {
        const TObjectType Type = S->SymbolObjectType();
        bool Counts1 = false;
        // Signals, wire numbers and cables are counted by object type alone. For symbols and
        // terminals the first symbol type splits the objects, so a terminal is counted in the
        // terminal list and not among the symbols.
        if (AKind == lc_Signals || AKind == lc_WireNumbers)
            Counts1 = Type == ObjectTypeOfKind(AKind);
        else if (Type != ot_Signal && Type != ot_MultiSignal && Type != ot_WireNumber &&
                 Type != ot_TestPoint && Type == ObjectTypeOfKind(AKind))
            Counts1 =
                Type != ot_Symbol || (S->SymbolType1() == st_Terminal) == (AKind == lc_Terminals);
        if (Counts1)
            ++Counts[FullName(S)];
    });
    for (const auto& [Name, Count] : Counts) {
        TObjectListRow Row{{Name, nullptr, nullptr}, {QString::number(Count), nullptr, nullptr}};
        // The third cell goes with the third column, which was added for signals alone.
        if (AKind == lc_Signals)
            Row.push_back({NetOption(ASource, Name), nullptr, nullptr});
        List.Rows.push_back(std::move(Row));
    }
    return List;
}

// ---- texts

TObjectListRow TextRow(const TObjectListSource& ASource, TGdrText* T, const std::vector<int>& AKeys)
{
    TObjectListRow Row;
    // Null when something other than a page owns the text. Its page cells are then blank, but the
    // text still gets a row.
    TDocPage* Page = dynamic_cast<TDocPage*>(T->Owner());
    const auto Add = [&Row](const String& AText, TObject* AObject = nullptr) {
        Row.push_back({AText, AObject, nullptr});
    };
    const TSharedCellSource Shared{Page, T->Lay(), T->Visible()};
    for (int Key : AKeys) {
        if (AddSharedCell(Row, SharedCellOf(lc_Texts, Key), Shared))
            continue;
        switch (Key) {
        case 0:
            Add(T->TheText(), T);
            break;
        case 1:
            Add(PageText(Page), Page);
            break;
        case 2:
            Add(PositionText(ASource, T->Position()));
            break;
        case 4: {
            // The font number is an index into the list of default fonts. A negative number, one
            // past the end or a missing list shows as question marks, and the list isn't accessed.
            const TStringList* Fonts = Defs()->TextFonts();
            Add(Fonts && T->FontNo() >= 0 && T->FontNo() < Fonts->Count()
                    ? Fonts->Strings(T->FontNo())
                    : QStringLiteral("?????"));
            break;
        }
        case 5:
            Add(QString::number(T->PenIndex()));
            break;
        case 6:
            Add(QString::asprintf("%.1f", double(T->Height()) / 10.0));
            break;
        case 7:
            Add(QString::asprintf("%.1f", double(T->Width()) / 10.0));
            break;
        case 8:
            Add(DirectionText(T->Direction()));
            break;
        case 9:
            Add(QString::number(int(T->Origin())));
            break;
        case 10:
            Add(YesNo(T->Bold()));
            break;
        case 11:
            Add(YesNo(T->Italic()));
            break;
        case 12:
            // Goes by the text's Invisible property rather than by Visible, which is what the
            // shared cell of other kinds uses. For this reason key 12 is not in the map for texts.
            Add(YesNo(!T->Invisible()));
            break;
        case 13:
            Add(YesNo(T->Fixed()));
            break;
        case 14:
            // A field width of 0 is shown as 255; any other width is shown as it is.
            Add(QString::number(T->FieldWidth() == 0 ? 255 : T->FieldWidth()));
            break;
        case 15:
            Add(YesNo(T->WrapText()));
            break;
        default:
            break;
        }
    }
    return Row;
}

// AText is a pointer so that null can mean no filter. A pointer to an empty string is a filter too
// and lists just the empty texts.
TObjectListContents ListTexts(const TObjectListSource& ASource, const std::vector<int>& AKeys,
                              const String* AText)
{
    TObjectListContents List;
    AddColumnsOf(List, lc_Texts, AKeys, ASource);
    VisitTexts(ASource, [&](TGdrText* T) {
        if (!AText || T->TheText() == *AText)
            List.Rows.push_back(TextRow(ASource, T, AKeys));
    });
    List.SortByName = true;
    return List;
}

TObjectListContents ListTextCounts(const TObjectListSource& ASource)
{
    TObjectListContents List;
    List.Columns = {{Txt(152), false}, {Txt(1637), false}};
    std::map<String, int, std::function<bool(const String&, const String&)>> Counts(
        [](const String& A, const String& B) { return NaturalCompare(A, B) < 0; });
    // As with the symbol names, texts that compare equal go into one count. The texts come from
    // the selection area when it holds any.
    VisitTexts(ASource, [&](TGdrText* T) { ++Counts[T->TheText()]; });
    for (const auto& [Text, Count] : Counts)
        List.Rows.push_back({{Text, nullptr, nullptr}, {QString::number(Count), nullptr, nullptr}});
    return List;
}

// ---- PLC lists

TObjectListContents ListPLCConnections(const TObjectListSource& ASource,
                                       const std::vector<int>& AKeys, bool ARef,
                                       TGdrSymbol* ASymbol)
{
    // A row stands for one connection, so a symbol with eight matching connections gives eight
    // rows and one with none gives no row.
    TObjectListContents List;
    AddColumnsOf(List, ARef ? lc_PLCref : lc_PLC, AKeys, ASource);
    const auto Visit = [&](TGdrSymbol* S) {
        // For the reference list the first symbol type decides. For the other list it is enough
        // that either of the two types is st_Plc.
        const bool Takes = ARef ? S->SymbolType1() == st_PlcRef
                                : S->SymbolType1() == st_Plc || S->SymbolType2() == st_Plc;
        const TConnections* Conns = S->Connections();
        if (!Takes || !Conns)
            return;
        TDocPage* Page = PageOf(S);
        for (int I = 0; I < Conns->Count(); ++I) {
            TConnection* C = Conns->GetItem(I);
            if (C->Invisible() ||
                !IOStatusInFilter(iof_PLCOutput | iof_PLCInput, C->IOStatusIndex()))
                continue;
            // A connection whose status fits both filters counts as an output. Each listed
            // connection raises one of the two counters by one, so together they add up to the
            // number of rows.
            const bool Output = IOStatusInFilter(iof_PLCOutput, C->IOStatusIndex());
            ++(Output ? List.Outputs : List.Inputs);
            TPinTexts* Pins = C->PinTexts();
            const auto PinText = [Pins](Integer AType) {
                return Pins ? Pins->GetPinText(AType) : nullptr;
            };
            // The first three cells of a row carry different objects: the name has the connection,
            // the pin has the page and the I/O cell has the symbol. A handler of the list can thus
            // reach all three when those keys are shown, as they are fixed ones.
            TObjectListRow Row;
            const TSharedCellSource Shared{Page, S->Lay(), S->Visible()};
            for (int Key : AKeys) {
                if (AddSharedCell(Row, SharedCellOf(lc_PLC, Key), Shared))
                    continue;
                switch (Key) {
                case 0:
                    Row.push_back({FullName(S), C, nullptr});
                    break;
                case 1:
                    Row.push_back({C->PinName(), Page, nullptr});
                    break;
                case 2:
                    Row.push_back({Output ? QStringLiteral("O") : QStringLiteral("I"), S, nullptr});
                    break;
                case 3:
                    Row.push_back(TextCell(PinText(tt_PinFunction)));
                    break;
                case 4:
                    Row.push_back(TextCell(PinText(tt_PinLabel)));
                    break;
                case 5:
                    Row.push_back(TextCell(PinText(tt_PinDescription)));
                    break;
                case 7:
                    // This is the place of the connection, not of the symbol, so the rows of one
                    // symbol can differ here.
                    Row.push_back({PositionText(ASource, C->Position()), nullptr, nullptr});
                    break;
                case 8:
                    Row.push_back({QString::number(S->MainGroupIndex()), nullptr, nullptr});
                    break;
                default:
                    break;
                }
            }
            List.Rows.push_back(std::move(Row));
        }
    };
    if (ASymbol)
        Visit(ASymbol);
    else {
        // The copy with its area symbols cleared makes VisitSymbols take the whole project even
        // while a selection area exists, and leaves the caller's source as it is. A given ASymbol
        // is visited alone and still has to pass the type test in Visit.
        TObjectListSource Whole = ASource;
        Whole.AreaSymbols.clear();
        VisitSymbols(Whole, Visit);
    }
    return List;
}

// ---- pages, reference frames, lines

TObjectListContents ListPages(const TObjectListSource& ASource, const std::vector<int>& AKeys)
{
    TObjectListContents List;
    AddColumnsOf(List, lc_Pages, AKeys, ASource);
    const TDocPages* Pages = ASource.Drawing ? ASource.Drawing->Pages() : nullptr;
    const TStringList* Fields = ASource.Drawing ? ASource.Drawing->LocalAskData() : nullptr;
    for (int P = 0; Pages && P < Pages->Count(); ++P) {
        TDocPage* Page = Pages->Page(P);
        if (!MatchesLock(ASource.Lock, Page->ReferenceID()))
            continue;
        TObjectListRow Row;
        const auto Add = [&Row](const String& AText, TObject* AObject = nullptr) {
            Row.push_back({AText, AObject, nullptr});
        };
        for (int Key : AKeys) {
            switch (Key) {
            case 0:
                Add(PageTypeText(Page), Page);
                break;
            case 1:
                Add(CutAtChar(Page->SizeName(), true, u'|'), Page);
                break;
            case 2:
                Add(PageText(Page));
                break;
            case 3:
                Add(Page->Title());
                break;
            case 4: {
                // Each field gets a cell even if the page has fewer values or no data: with four
                // fields and two values, the last two cells are blank. Leaving them out would
                // shift the cells after them to the left.
                const TLocalUserData* Data = Page->LocalUserData();
                for (int I = 0; Fields && I < Fields->Count(); ++I)
                    Add(Data && I < Data->Count() ? Data->Strings(I) : String());
                break;
            }
            case 5: {
                TObjectRefID* Id = Page->ReferenceID();
                Add(Id ? Id->GetDisplayRefName(false, String(), NameListFormat(),
                                               DefaultRefIDSyntax())
                       : String());
                break;
            }
            case 6:
            case 7:
            case 8:
            case 9:
                // Keys 6 to 9 are mapped onto text types counted up from tt_SymbolName, so key 8
                // asks for tt_SymbolName + 2. This needs four consecutive enum values in the order
                // of the columns: name, type, article, function.
                Add(Page->CompTexts()
                        ? Page->GetPageCompText(TMainTextType(tt_SymbolName + (Key - 6)))
                        : String());
                break;
            case 10: {
                const auto Name = [Page](int AIndex) {
                    const TGdrSymbol* H = Page->GetPageHeaders(AIndex);
                    return H && H->LibType() ? GetFileNamePart(1, H->LibType()->LibName())
                                             : String();
                };
                // Two headers are joined as "A/B". Without a second one the first name stands
                // alone, and it is blank when there is no first header or it has no library type.
                Add(Page->GetPageHeaders(2) ? Name(1) + u'/' + Name(2) : Name(1));
                break;
            }
            case 11:
                Add(Page->Scale() > 0 ? FormatScaleRatio(Page->Scale()) : String());
                break;
            case 12: {
                TDateTime Time = 0;
                // A page time that can't be converted leaves the cell blank instead of showing a
                // wrong date.
                Add(TryFileDateToDateTime(Page->PageTime(), Time) ? DateTimeToStr(Time) : String());
                break;
            }
            case 13: {
                // The drawing needs no null test here, since the page being listed came from it.
                // The mark is set when the page is later than a revision time above 0: revision
                // 100 with page time 120 gives "R", while page time 100 or a revision of 0 gives a
                // blank cell.
                const Integer Revision = ASource.Drawing->RevisionTime();
                Add(Revision > 0 && Revision < Page->PageTime() ? QStringLiteral("R") : String());
                break;
            }
            case 14:
                // The page stores that it is excluded, and the column shows that it is included,
                // hence the negation.
                Add(YesNo(!Page->ExcludeIndexList()));
                break;
            default:
                break;
            }
        }
        List.Rows.push_back(std::move(Row));
    }
    return List;
}

TObjectListContents ListRefFrames(const TObjectListSource& ASource, const std::vector<int>& AKeys)
{
    TObjectListContents List;
    AddColumnsOf(List, lc_RefFrames, AKeys, ASource);
    VisitLines(ASource, [&](TGdrLine* L, TDocPage* Page) {
        // Reference frames are kept among the lines of a page, so they are picked out by their
        // type.
        auto* Frame = dynamic_cast<TRefFrame*>(L);
        if (!Frame)
            return;
        TObjectRefID* Id = Frame->Name() ? Frame->Name()->ReferenceID() : nullptr;
        if (!MatchesLock(ASource.Lock, Id))
            return;
        // A frame without points is still listed, with a blank position and no object in its first
        // cell; Point(0) must not be asked for then.
        const bool HasPoint = Frame->Points() && Frame->Points()->Count() > 0;
        TObjectListRow Row;
        const TSharedCellSource Shared{Page, Frame->Lay(), Frame->Visible()};
        for (int Key : AKeys) {
            if (AddSharedCell(Row, SharedCellOf(lc_RefFrames, Key), Shared))
                continue;
            switch (Key) {
            case 0:
                // The first point, not the frame, is the object of this cell. RowObjectInProject
                // finds it again by comparing the first point of every line.
                Row.push_back({Id ? Id->GetDisplayRefName(false, String(), NameListFormat(),
                                                          DefaultRefIDSyntax())
                                  : String(),
                               HasPoint ? Frame->Point(0) : nullptr, nullptr});
                break;
            case 1:
                Row.push_back({PageText(Page), Page, nullptr});
                break;
            case 2:
                Row.push_back(
                    {HasPoint ? PositionText(ASource, Frame->Point(0)->Position()) : String(),
                     nullptr, nullptr});
                break;
            default:
                break;
            }
        }
        List.Rows.push_back(std::move(Row));
    });
    return List;
}

TObjectListContents ListLines(const TObjectListSource& ASource, const std::vector<int>& AKeys)
{
    TObjectListContents List;
    AddColumnsOf(List, lc_Lines, AKeys, ASource);
    VisitLines(ASource, [&](TGdrLine* L, TDocPage* Page) {
        TLineTexts* Texts = L->LineTexts();
        // Reference frames are lines too but have a list of their own, so they are left out here.
        if (dynamic_cast<TRefFrame*>(L) || !L->Electrical() || !Texts)
            return;
        // At least one of name, article, type and function must be filled in. A line that has
        // nothing but a quantity is not listed.
        if (Texts->Name().isEmpty() && Texts->Article().isEmpty() && Texts->SymbType().isEmpty() &&
            Texts->SymbFunction().isEmpty())
            return;
        if (ASource.Lock) {
            // Each aspect the lock holds names the very designation of the line's component.
            const auto* Name = dynamic_cast<const TNameText*>(Texts->NameText());
            const TObjectRefID* Id = Name ? Name->ReferenceID() : nullptr;
            // Items are compared directly, not by the start of their text as in MatchesLock. A
            // line whose designation is merely the beginning of the locked one therefore passes
            // there but not here. An aspect the lock doesn't hold is ignored.
            for (TAspectKind A : {asFunction, asLocation, asProduct})
                if (ASource.Lock->Items(A) && (!Id || Id->Items(A) != ASource.Lock->Items(A)))
                    return;
        }
        const bool HasPoint = L->Points() && L->Points()->Count() > 0;
        TObjectListRow Row;
        const auto Add = [&Row](const String& AText, TObject* AObject = nullptr) {
            Row.push_back({AText, AObject, nullptr});
        };
        const TSharedCellSource Shared{Page, L->Lay(), L->Visible()};
        for (int Key : AKeys) {
            if (AddSharedCell(Row, SharedCellOf(lc_Lines, Key), Shared))
                continue;
            switch (Key) {
            case 0:
                Add(Texts->StringFullName(), L);
                break;
            case 1:
                Add(PageText(Page), Page);
                break;
            case 2:
            case 3:
            case 4:
                // These cells hold a list item rather than the text object. Page, line and text
                // type stay known that way even where the line has no such text and the cell is
                // blank.
                Row.push_back(
                    ItemCell(std::make_shared<TListItemLineText>(Page,
                                                                 Key == 2   ? tt_SymbolType
                                                                 : Key == 3 ? tt_SymbolArticle
                                                                            : tt_SymbolFunction,
                                                                 L)));
                break;
            case 5:
                Add(HasPoint ? PositionText(ASource, L->Point(0)->Position()) : String());
                break;
            case 7:
                Add(QString::asprintf("%.3f", L->Quantity()));
                break;
            case 8:
                Add(YesNo(L->WithOutWireNo()));
                break;
            case 9:
                Add(YesNo(L->JumperLink()));
                break;
            default:
                break;
            }
        }
        List.Rows.push_back(std::move(Row));
    });
    return List;
}

// ---- net display

namespace {

// Both net lists push their cells in this order: name, pin, page, position. A column added here
// needs a cell in each of them.
std::vector<TObjectListColumn> NetColumns()
{
    return {{Txt(63), false}, {Txt(790), false}, {Txt(67), false}, {Txt(139), false}};
}

// With the name N1 and the numbers "12,13" the caption ends in ": N1 (12,13)"; without numbers the
// brackets are left out. All values go into one arg call, so a name that happens to contain "%2"
// isn't filled in a second time.
String NetCaption(const String& AName, const String& AWireNumbers)
{
    return AWireNumbers.isEmpty()
               ? QStringLiteral("%1: %2").arg(Txt(1152), AName)
               : QStringLiteral("%1: %2 (%3)").arg(Txt(1152), AName, AWireNumbers);
}

} // namespace

// A missing connection, drawing or page gives the columns without rows, and so does a point for
// which no net comes back. A caller can show the result in either case.
TObjectListContents ListNetOfPoint(const TObjectListSource& ASource, bool ADataNet,
                                   TGdrSymbol* ASymbol, TDocPage* APage, TConnection* AConnection)
{
    TObjectListContents List;
    List.Columns = NetColumns();
    if (!AConnection || !ASource.Drawing || !APage)
        return List;
    // Declared out here because the net is read after the local NetList of the second branch has
    // been destroyed.
    std::unique_ptr<TNet> Net;
    if (ADataNet)
        Net = Netgen::GetNetAt(ASource.Drawing, APage, ASymbol, AConnection);
    else {
        Netgen::TNetList NetList(ASource.Drawing);
        // The processed state is reset for the page before the net is built and for the whole
        // drawing afterwards, so keep BuildNet between the two calls.
        TNets::ClearPageProcessed(APage);
        NetList.Nets().BuildNet(true, false, false, String(), Net, APage, AConnection);
        TNets::ClearDrawingProcessed(ASource.Drawing);
    }
    if (!Net)
        return List;
    // A point may have no connection; its row then has a blank position and no object in the first
    // cell.
    for (const auto& Point : Net->Points()) {
        TConnection* C = Point->Connection();
        List.Rows.push_back(
            {{Point->SymbolName(), C, nullptr},
             {Point->PinName(), Point->Page(), nullptr},
             {PageText(Point->Page()), nullptr, nullptr},
             {C ? PositionText(ASource, C->Position()) : String(), nullptr, nullptr}});
    }
    // Trimming keeps a wire number of nothing but blanks from showing as empty brackets in the
    // caption.
    List.Caption = NetCaption(Net->NetName, Net->WireNumber.trimmed());
    // The data net keeps its points in the order the net gives them; the other net is marked for
    // sorting by name.
    List.SortByName = !ADataNet;
    return List;
}

TObjectListContents ListNaiveNetOfConnection(const TObjectListSource& ASource, TGdrSymbol*,
                                             TConnection* AConnection, bool AThroughTerminals,
                                             bool AThroughBusBars)
{
    TObjectListContents List;
    List.Columns = NetColumns();
    if (!AConnection || !ASource.Drawing)
        return List;
    Nets::TNetList NetList(ASource.Drawing);
    // The options have to be set before GenerateNetOf, which is the call that builds the nets with
    // them.
    NetList.Options().ThroughTerminals = AThroughTerminals;
    NetList.Options().ThroughBusbars = AThroughBusBars;
    NetList.GenerateNetOf(AConnection, false, false);
    // Pins refer to their symbol by a handle and to the connection by an index. This leads back to
    // the project's connection and gives null when the handle has no symbol or the index is out of
    // range.
    const auto ConnectionOf = [](const VirIdov::TPin* APin) -> TConnection* {
        TGdrSymbol* S = SymbolOfHandle(APin->Handle);
        const TConnections* Conns = S ? S->Connections() : nullptr;
        return Conns && APin->PinIndex >= 0 && APin->PinIndex < Conns->Count()
                   ? Conns->GetItem(APin->PinIndex)
                   : nullptr;
    };
    const Nets::TMetanet* Found = nullptr;
    // Looks for the metanet that has AConnection among its pins and stops after that one. Net has
    // to be a reference, because its address is kept in Found; the address of a loop copy would be
    // invalid by the time the rows are built.
    for (const Nets::TMetanet& Net : NetList.Metanets()) {
        for (const VirIdov::TNaiveNet& Naive : Net.NaiveNets)
            for (const VirIdov::TPin* Pin : Naive.NetPins)
                if (ConnectionOf(Pin) == AConnection)
                    Found = &Net;
        if (Found)
            break;
    }
    if (!Found)
        return List;
    String NetName;
    QStringList WireNumbers;
    std::set<const TGdrSymbol*> BusBars;
    // All naive nets of the metanet go into one list. Branches are dropped, and signals and wire
    // numbers feed the caption instead of making rows. Pins of a signal N1, a wire number 12 and a
    // terminal X1 thus give one row, for X1, with N1 and 12 in the caption.
    for (const VirIdov::TNaiveNet& Naive : Found->NaiveNets)
        for (const VirIdov::TPin* Pin : Naive.NetPins) {
            TGdrSymbol* S = SymbolOfHandle(Pin->Handle);
            if (!S)
                continue;
            const TSymbolType Type = S->SymbolType1();
            if (Type == st_Branch)
                continue;
            if (Type == st_Signal) {
                // The first signal with a name gives the net its name; signals met later add
                // nothing.
                if (NetName.isEmpty() && S->SymbolTexts())
                    NetName = FullName(S);
                continue;
            }
            if (Type == st_WireNumber) {
                if (S->SymbolTexts())
                    WireNumbers << FullName(S);
                continue;
            }
            TConnection* C = ConnectionOf(Pin);
            if (Type == st_BusBar) {
                // A bus bar can be met through many of its pins but gets one row. Pin name and
                // position are those of its first connection, so they don't depend on which pin
                // came first; the object in the first cell is still the connection of the pin met.
                if (!BusBars.insert(S).second)
                    continue;
                if (S->Connections() && S->Connections()->Count() > 0)
                    C = S->Connections()->GetItem(0);
            }
            TDocPage* Page = PageOf(S);
            List.Rows.push_back(
                {{FullNameSubName(S), ConnectionOf(Pin), nullptr},
                 {C ? C->PinName() : String(), Page, nullptr},
                 {PageText(Page), nullptr, nullptr},
                 {C ? PositionText(ASource, C->Position()) : String(), nullptr, nullptr}});
        }
    List.SortByName = true;
    List.Caption = NetCaption(NetName, WireNumbers.join(u','));
    return List;
}

// Both objects must be symbols with texts, otherwise the answer is false, also for null. The names
// are compared first, sub-name included and case ignored; IsSameComponent is asked only when they
// agree and is told to take the symbol name as equal.
bool SameComponentSymbols(const TObject* A, const TObject* B)
{
    const auto* S1 = dynamic_cast<const TGdrSymbol*>(A);
    const auto* S2 = dynamic_cast<const TGdrSymbol*>(B);
    if (!S1 || !S2 || !S1->SymbolTexts() || !S2->SymbolTexts())
        return false;
    return S1->SymbolTexts()->StringFullNameSubNameBasicFormat().compare(
               S2->SymbolTexts()->StringFullNameSubNameBasicFormat(), Qt::CaseInsensitive) == 0 &&
           S1->IsSameComponent(S2, scAssumeSameSymbolName);
}

// Searches the project for the address of AObject without reading the object, so the question can
// be asked about a row whose object may be gone. It knows pages, symbols, their connections, page
// texts, lines and the first point of a line. A list item made by ItemCell is not part of the
// project and gives false, as do a null object and a null drawing.
bool RowObjectInProject(const TDrawing* ADrawing, const TObject* AObject)
{
    const TDocPages* Pages = ADrawing ? ADrawing->Pages() : nullptr;
    for (int P = 0; AObject && Pages && P < Pages->Count(); ++P) {
        const TDocPage* Page = Pages->Page(P);
        if (static_cast<const TObject*>(Page) == AObject)
            return true;
        for (int I = 0; Page->Symbols() && I < Page->Symbols()->Count(); ++I) {
            const TGdrSymbol* S = Page->Symbols()->Symbol(I);
            if (static_cast<const TObject*>(S) == AObject)
                return true;
            for (int C = 0; S->Connections() && C < S->Connections()->Count(); ++C)
                if (static_cast<const TObject*>(S->Connections()->GetItem(C)) == AObject)
                    return true;
        }
        for (int I = 0; Page->Texts() && I < Page->Texts()->Count(); ++I)
            if (static_cast<const TObject*>(Page->Texts()->Items(I)) == AObject)
                return true;
        for (int I = 0; Page->Lines() && I < Page->Lines()->Count(); ++I) {
            const TGdrLine* L = Page->Lines()->Line(I);
            // The first point is compared because ListRefFrames uses it as the row's object. Other
            // points of a line are not looked at.
            if (static_cast<const TObject*>(L) == AObject ||
                (L->Points() && L->Points()->Count() > 0 &&
                 static_cast<const TObject*>(L->Point(0)) == AObject))
                return true;
        }
    }
    return false;
}
