#pragma once

// The component wizard's page flow, step labels and help texts, and the page rules that need no
// window: the pin grid's rows, the reference letters, the symbol list's edits.

#include "platform/rtl/Types.h"
#include "wizard/WizardComponent.h"

#include <QStringList>

#include <array>
#include <functional>
#include <vector>

// The pages; the label and help states share these ordinals.
enum TStatesProcess : Byte {
    SPStart,
    SPSelectArticle,
    SPEditMultiple,
    SPExcel,
    SPMaualBuild,
    SPJumperLinks,
    SPCable,
    SPWire,
    SPWireTray,
    SPMec,
    SPOther,
    SPSLD,
    SPTSR,
    SPFieldView,
    SPFinish
};
inline constexpr int WizardPageCount = SPFinish + 1;

// What the flow between the pages depends on.
struct TPageFlow {
    // Pages the wizard can show; the flow passes over the others as over a page the table lacks
    // fields for.
    std::array<bool, WizardPageCount> Built{};
    bool HasMecs = false; // further symbol fields
    bool HasSLD = false;  // single-line symbol field
    bool HasTSR = false;  // panel symbol field
    TWizardMode Mode = wm_New;
    bool KindsInUse = false;
    TCWCodes Kind = cwc_Normal;
};

// The first page of a component's kind (symbols for a normal one and without kinds).
int KindPage(const TPageFlow& AFlow);
// Where Next and Previous lead from a page; the page itself when it has no such button.
int NextPage(int APage, const TPageFlow& AFlow);
int PreviousPage(int APage, const TPageFlow& AFlow);
// The step label (0 to 5) that is bold on a page.
int StepLabelOf(int APage);
// The help text of a page, lines joined by CRLF ("&&" is a line break too). AContinue: the
// paragraph the start page adds while Continue is offered.
String HelpText(int APage, TWizardMode AMode, const String& AContinue);
// The continue paragraph of the start page's help.
String ContinueHelp(TWizardMode AMode, const String& AArticle, const String& AArticleList,
                    bool ADescriptionIsMultiple);
// The start page's continue description.
String ContinueDescription(TWizardMode AMode, const String& AArticle, const String& AArticleField,
                           const String& AArticleList);
// The mode caption of every page: 4163 " = " and the mode.
String ModeCaption(TWizardMode AMode);
String ModeName(TWizardMode AMode);
// The articles joined by ", ": "..." after 255 characters; without AWithBrackets in " (" ")".
String ArticleListText(const QStringList& AArticles, bool AWithBrackets);

// Whether the article page's Next may be pressed.
bool ArticleNextEnabled(TWizardMode AMode, const String& AArticle, const String& AType,
                        const String& ACopyOfArticle, bool ACurrent);

// The text shortened until AFits accepts it with "...)" appended (cut to 255 characters first);
// unchanged when it fits.
String FitText(const String& AText, const std::function<bool(const String&)>& AFits,
               const std::function<bool(const String&)>& AFitsShortened);

// The left edges of the six step labels spread over APanelWidth (gap 0 or more).
std::vector<int> StepLabelLefts(const std::vector<int>& AWidths, int APanelWidth);

// One row of the symbol page's connection grid.
struct TPinRow {
    String Name;
    String Bracket;
    bool Used = false;
    String IOCaption; // four-column grid only
};
// Whether a symbol type's connections carry an I/O type.
bool HasIOColumn(TSymbolType AType);
// The rows of a pin text for a symbol with AConnections points.
std::vector<TPinRow> PinRowsFromText(const String& APinText, int AConnections, bool AIOColumn);
// The pin text of the rows; AIOColumn: the rows' I/O captions are written as "/I:" codes.
String PinTextFromRows(const std::vector<TPinRow>& ARows, bool AIOColumn);

// The reference letter box: AFirst, then the lines of the language's section of
// WizardRefsTexts.ini (or "uk"), or the 17 letters when there are none.
QStringList RefHelperEntries(const String& AFirst, const String& AIniFile, const String& ALanguage);
// The reference id an entry gives ("K = Relay" gives "K").
String RefIdOfEntry(const String& AEntry);

// Moves record AFrom before record ATo (dropped on ATo); false when nothing moves.
template <class T> bool MoveSymbolEntry(std::vector<T>& ARecords, int AFrom, int ATo)
{
    const int n = int(ARecords.size());
    if (AFrom < 0 || AFrom >= n || ATo < 0 || ATo >= n || ATo == AFrom || ATo == AFrom + 1)
        return false;
    T moved = ARecords[size_t(AFrom)];
    ARecords.erase(ARecords.begin() + AFrom);
    const int target = ATo > AFrom ? ATo - 1 : ATo;
    ARecords.insert(ARecords.begin() + target, moved);
    return true;
}
