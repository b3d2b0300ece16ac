/*
 * Holds the wizard's logic that needs no widgets: the order of pages, its captions and help texts,
 * and the conversion of pin and reference lists. NextPage and PreviousPage take one raw step from
 * the flow and then let Settle pass over pages that are not built. The pin functions turn a pin
 * text into table rows and back, and the reference functions make list entries and recover the
 * letter from one. Results depend on the arguments, the language texts and, for the reference
 * list, an ini file; no state is kept between calls.
 */
#include "wizard/WizardPages.h"

#include "foundation/Language.h"
#include "foundation/ListItems.h"
#include "foundation/SymbolStrings.h"
#include "foundation/TextUtils.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"
#include "wizard/CompSymbolSyntax.h"
#include "wizard/WizardDatabase.h"
#include "wizard/WizardPageParts.h"

#include <QFileInfo>

using wizardparts::Text;

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Passes over pages the wizard cannot show, in the direction AStep gives.
int Settle(int APage, const TPageFlow& AFlow, int (*AStep)(int, const TPageFlow&))
{
    // The count limits the walk to one step per page, so steps that lead in a circle cannot hang
    // the wizard.
    for (int guard = 0; guard < WizardPageCount; ++guard) {
        // The range test has to come first, as the page is then used as an index into Built.
        if (APage < 0 || APage >= WizardPageCount || AFlow.Built[size_t(APage)])
            return APage;
        const int next = AStep(APage, AFlow);
        // A step that stays on its page has nowhere further to go, so that page is returned even
        // when it is not built.
        if (next == APage)
            return APage;
        APage = next;
    }
    return APage;
}

// Gives the page where the article or list was chosen, the way back from a kind page. New, copy
// and edit share SPSelectArticle.
int ByMode(const TPageFlow& AFlow)
{
    if (AFlow.Mode == wm_EditMultiple)
        return SPEditMultiple;
    if (AFlow.Mode == wm_ExternalList)
        return SPExcel;
    return SPSelectArticle;
}

// One step forward, whether or not the target is built. Pages without a case, such as SPStart and
// SPFinish, come back unchanged.
int RawNext(int APage, const TPageFlow& AFlow)
{
    switch (APage) {
    case SPSelectArticle:
    case SPEditMultiple:
    case SPExcel:
        return KindPage(AFlow);
    case SPMaualBuild:
        return SPMec;
    case SPJumperLinks:
    case SPCable:
    case SPWire:
    case SPWireTray:
        return SPFieldView;
    // From here the cases fall through, each testing one optional page. With only HasTSR set,
    // SPMec passes the tests for SPOther and SPSLD and leads to SPTSR; with no flag set it leads
    // to SPFieldView.
    case SPMec:
        if (AFlow.HasMecs)
            return SPOther;
        [[fallthrough]];
    case SPOther:
        if (AFlow.HasSLD)
            return SPSLD;
        [[fallthrough]];
    case SPSLD:
        if (AFlow.HasTSR)
            return SPTSR;
        [[fallthrough]];
    case SPTSR:
        return SPFieldView;
    case SPFieldView:
        return SPFinish;
    default:
        return APage;
    }
}

// Mirrors RawNext and has to be changed together with it, otherwise Previous would lead to a page
// the user did not come from.
int RawPrevious(int APage, const TPageFlow& AFlow)
{
    // Kind counts only while KindsInUse is set; without it every component takes the normal path.
    const bool normal = !AFlow.KindsInUse || AFlow.Kind == cwc_Normal;
    switch (APage) {
    case SPSelectArticle:
    case SPEditMultiple:
    case SPExcel:
        return SPStart;
    case SPMaualBuild:
    case SPJumperLinks:
    case SPCable:
    case SPWire:
    case SPWireTray:
        return ByMode(AFlow);
    case SPMec:
        return SPMaualBuild;
    case SPOther:
        return SPMec;
    case SPSLD:
        return AFlow.HasMecs ? SPOther : SPMec;
    case SPTSR:
        // Without SPSLD the page before SPTSR is the one that would come before SPSLD, so that
        // case is asked instead.
        return AFlow.HasSLD ? SPSLD : RawPrevious(SPSLD, AFlow);
    case SPFieldView:
        // The other kinds skip the symbol pages on the way forward, so they return straight to
        // their own page.
        if (!normal)
            return KindPage(AFlow);
        if (AFlow.HasTSR)
            return SPTSR;
        if (AFlow.HasSLD)
            return SPSLD;
        return AFlow.HasMecs ? SPOther : SPMec;
    case SPFinish:
        return SPFieldView;
    default:
        return APage;
    }
}

} // namespace

// Used in both directions, by RawNext after the article is chosen and by RawPrevious from the
// field view. Kind is ignored while KindsInUse is off, and a normal kind gets SPMaualBuild.
int KindPage(const TPageFlow& AFlow)
{
    if (!AFlow.KindsInUse)
        return SPMaualBuild;
    switch (AFlow.Kind) {
    case cwc_JumperLinks:
        return SPJumperLinks;
    case cwc_Cable:
        return SPCable;
    case cwc_Wire:
        return SPWire;
    case cwc_WireTray:
        return SPWireTray;
    default:
        return SPMaualBuild;
    }
}

int NextPage(int APage, const TPageFlow& AFlow)
{
    // The first step is taken before Settle, which would otherwise stop at once on the current
    // page because it is built. If SPMec leads to an SPOther that is not built, Settle goes on
    // from there to SPSLD or whatever follows.
    return Settle(RawNext(APage, AFlow), AFlow, &RawNext);
}

int PreviousPage(int APage, const TPageFlow& AFlow)
{
    return Settle(RawPrevious(APage, AFlow), AFlow, &RawPrevious);
}

// Maps a page to one of six step labels, 0 to 5. The comparisons rely on the order of the page
// constants, so a new page has to be placed within the range of its step.
int StepLabelOf(int APage)
{
    if (APage == SPStart)
        return 0;
    if (APage <= SPExcel)
        return 1;
    if (APage <= SPWireTray)
        return 2;
    if (APage == SPMec)
        return 3;
    if (APage <= SPFieldView)
        return 4;
    return 5;
}

// Editing several and the external list have no name here and give an empty text; ModeCaption puts
// in its own texts for them.
String ModeName(TWizardMode AMode)
{
    switch (AMode) {
    case wm_New:
        return GetLanguageTextNoHotkey(4141);
    case wm_CopyOf:
        return GetLanguageTextNoHotkey(4143);
    case wm_Edit:
        return GetLanguageTextNoHotkey(4142);
    default:
        return {};
    }
}

String ModeCaption(TWizardMode AMode)
{
    String mode = ModeName(AMode);
    if (AMode == wm_EditMultiple)
        mode = Text(4310);
    else if (AMode == wm_ExternalList)
        mode = Text(4348);
    return Text(4163) + QStringLiteral(" = ") + mode;
}

// An empty list gives an empty text in both forms. For A1 and B2 the loop builds "A1, B2, " and
// the last two characters are dropped; AWithBrackets true returns "A1, B2" and false returns "
// (A1, B2)".
String ArticleListText(const QStringList& AArticles, bool AWithBrackets)
{
    if (AArticles.isEmpty())
        return {};
    String text;
    bool cut = false;
    for (const String& article : AArticles) {
        text += article + QStringLiteral(", ");
        // The length is tested after adding, so articles stay whole and the text may run past 255
        // characters before "..." is added.
        if (text.size() > 255) {
            text += QStringLiteral("...");
            cut = true;
            break;
        }
    }
    if (!cut)
        text.chop(2);
    return AWithBrackets ? text : QStringLiteral(" (") + text + u')';
}

// Starts with two line breaks because HelpText appends the result directly to the text of the
// start page. A blank article is replaced by text 4183, and with several articles "..." stands in
// for the mode name.
String ContinueHelp(TWizardMode AMode, const String& AArticle, const String& AArticleList,
                    bool ADescriptionIsMultiple)
{
    String text = CRLF + CRLF + GetLanguageTextNoHotkey(4144) + u':' + CRLF;
    if (!ADescriptionIsMultiple) {
        text += WizardFormat(4243, {ModeName(AMode).toLower()});
        text += AArticle.trimmed().isEmpty() ? Text(4183) : u'"' + AArticle + u'"';
    } else {
        text += WizardFormat(4243, {QStringLiteral("...")});
        text += QStringLiteral(" (") + AArticleList + u')';
    }
    return text;
}

String ContinueDescription(TWizardMode AMode, const String& AArticle, const String& AArticleField,
                           const String& AArticleList)
{
    if (AMode == wm_EditMultiple)
        return GetLanguageTextNoHotkey(4144) + u' ' + Text(4310).toLower() + QStringLiteral(" (") +
               AArticleList + u')';
    return GetLanguageTextNoHotkey(4144) + QStringLiteral(" \"") + ModeName(AMode).toLower() +
           QStringLiteral("\" ") + Text(4181) + u'(' + AArticleField + QStringLiteral(") = ") +
           (AArticle.trimmed().isEmpty() ? Text(4183) : u'"' + AArticle + u'"');
}

// AContinue is used only on the start page. On SPSelectArticle a mode other than new, copy or edit
// leaves the text empty.
String HelpText(int APage, TWizardMode AMode, const String& AContinue)
{
    String text;
    switch (APage) {
    case SPStart:
        text = Text(4237) + CRLF + Text(4240) + CRLF + CRLF + Text(4238) + CRLF + Text(4241) +
               CRLF + CRLF + Text(4239) + CRLF + Text(4242) + AContinue;
        break;
    case SPSelectArticle:
        if (AMode == wm_New)
            text = Text(4244);
        else if (AMode == wm_CopyOf)
            text = Text(4245) + CRLF + CRLF + Text(4246);
        else if (AMode == wm_Edit)
            text = Text(4247);
        break;
    case SPEditMultiple:
        text = Text(4315);
        break;
    case SPExcel:
        text = Text(4361);
        break;
    case SPMaualBuild:
        text = Text(4248);
        break;
    case SPOther:
    case SPSLD:
    case SPTSR:
        // The text number is computed from the page number, so the distances between these three
        // page constants have to match those between their texts.
        text = Text(4250 + APage - SPOther);
        break;
    case SPMec:
        text = Text(4249);
        break;
    case SPJumperLinks:
        text = Text(4506) + Text(4497);
        break;
    case SPCable:
        text = Text(4514);
        break;
    case SPWire:
        text = Text(4507);
        break;
    case SPWireTray:
        text = Text(4513);
        break;
    case SPFieldView:
        text = Text(4408);
        break;
    case SPFinish:
        text = WizardFormat(4253, {GetLanguageTextNoHotkey(4162)});
        break;
    default:
        break;
    }
    // Language texts mark a line break with "&&". Replacing it at the end covers every page, and
    // AContinue as well.
    return text.replace(QStringLiteral("&&"), CRLF, Qt::CaseInsensitive);
}

bool ArticleNextEnabled(TWizardMode AMode, const String& AArticle, const String& AType,
                        const String& ACopyOfArticle, bool ACurrent)
{
    switch (AMode) {
    case wm_New:
        return !AArticle.trimmed().isEmpty() || !AType.trimmed().isEmpty();
    case wm_CopyOf:
        // Both numbers are needed and must differ once trimmed: " A1" as a copy of "A1" keeps Next
        // disabled.
        return !AArticle.trimmed().isEmpty() && !ACopyOfArticle.trimmed().isEmpty() &&
               AArticle.trimmed() != ACopyOfArticle.trimmed();
    case wm_Edit:
        return !AArticle.trimmed().isEmpty();
    case wm_EditMultiple:
        return true;
    default:
        // The remaining modes, the external list among them, keep the state the caller passes in.
        return ACurrent;
    }
}

// Returns the text untouched when it fits. Otherwise it starts from at most 255 characters and
// drops one at a time until AFitsShortened agrees. That test gets the text without the closing
// "...)", so it has to allow for those characters itself. If nothing fits, only "...)" is left.
String FitText(const String& AText, const std::function<bool(const String&)>& AFits,
               const std::function<bool(const String&)>& AFitsShortened)
{
    if (AFits(AText))
        return AText;
    String text = AText.left(255);
    while (!text.isEmpty() && !AFitsShortened(text))
        text.chop(1);
    return text + QStringLiteral("...)");
}

std::vector<int> StepLabelLefts(const std::vector<int>& AWidths, int APanelWidth)
{
    int sum = 0;
    for (int w : AWidths)
        sum += w;
    // A panel narrower than the labels would overlap them.
    const int gap = std::max(0, (APanelWidth - sum) / int(std::max<size_t>(AWidths.size(), 1)));
    std::vector<int> lefts;
    // Half a gap goes before the first label and half remains after the last. Widths 40 and 60 in
    // a panel of 200 give a gap of 50 and lefts of 25 and 115, ending at 175.
    int left = gap / 2;
    for (int w : AWidths) {
        lefts.push_back(left);
        left += w + gap;
    }
    return lefts;
}

bool HasIOColumn(TSymbolType AType)
{
    return AType == st_Terminal || AType == st_Plc || AType == st_PlcRef;
}

// Returns one row per connection: items beyond AConnections are ignored and missing ones are
// filled up below. A count of 0 gives no rows.
std::vector<TPinRow> PinRowsFromText(const String& APinText, int AConnections, bool AIOColumn)
{
    std::vector<TPinRow> rows;
    String rest = APinText;
    String item;
    // With an empty text no item replaces this value, so the added rows count as normal
    // connections.
    String lastCode = QStringLiteral("N");
    while (int(rows.size()) < AConnections && TakeFirstListItem(true, u',', rest, item)) {
        const TDBPinSection pin = ParseDBPinSection(item);
        TPinRow row;
        row.Name = pin.PinName;
        row.Bracket = pin.Function;
        // An empty name marks the connection as unused; PinTextFromRows follows the same rule.
        row.Used = !row.Name.isEmpty();
        if (AIOColumn)
            row.IOCaption = PinTypeCaption(pin.IOStatus);
        lastCode = pin.IOStatus;
        rows.push_back(row);
    }
    // Rows beyond the text are unused; a text ending in "," makes them normal connections,
    // otherwise they take the type of the last one.
    const String padCaption =
        AIOColumn
            ? PinTypeCaption(APinText.trimmed().endsWith(u',') ? QStringLiteral("N") : lastCode)
            : String();
    while (int(rows.size()) < AConnections) {
        TPinRow row;
        row.IOCaption = padCaption;
        rows.push_back(row);
    }
    return rows;
}

// Opposite of PinRowsFromText. Position identifies the connection, so an unused row still adds an
// empty item: used 1, unused, used 3 gives "1,,3".
String PinTextFromRows(const std::vector<TPinRow>& ARows, bool AIOColumn)
{
    QStringList items;
    for (const TPinRow& row : ARows) {
        // A used row without a name is written as "-", since an empty name would stand for an
        // unused row.
        String name = row.Used ? (row.Name.isEmpty() ? QStringLiteral("-") : row.Name) : String();
        // Name 1 with bracket A and type code N gives "1[A/I:N]"; without the IO column, or for a
        // row without a caption, it is "1[A]".
        if (AIOColumn && row.Used && !row.IOCaption.isEmpty())
            name += u'[' + row.Bracket + QStringLiteral("/I:") + PinTypeCode(row.IOCaption) + u']';
        else if (!row.Bracket.isEmpty())
            name += u'[' + row.Bracket + u']';
        items.append(name);
    }
    return items.join(u',').remove(QStringLiteral("[]"));
}

QStringList RefHelperEntries(const String& AFirst, const String& AIniFile, const String& ALanguage)
{
    QStringList entries = {AFirst};
    if (!AIniFile.isEmpty() && QFileInfo::exists(AIniFile)) {
        TMemIniFile ini(AIniFile);
        TStringList lines;
        ini.ReadSectionValues(ALanguage, &lines);
        // A language without entries falls back to the "uk" section.
        if (lines.Count() == 0)
            ini.ReadSectionValues(QStringLiteral("uk"), &lines);
        for (int i = 0; i < lines.Count(); ++i) {
            const String line = lines.Strings(i);
            const qsizetype eq = line.indexOf(u'=');
            if (eq < 0)
                continue;
            // The spaces around "=" are the separator RefIdOfEntry looks for, so both have to
            // change together. Only the first "=" splits the line; later ones stay in the
            // description.
            entries.append(line.left(eq) + QStringLiteral(" = ") + line.mid(eq + 1));
        }
    }
    // Only AFirst is present when the file is missing or gave no usable line; the list then offers
    // plain letters.
    if (entries.size() == 1)
        for (const char* letter :
             {"B", "C", "E", "F", "G", "H", "K", "M", "P", "Q", "R", "S", "T", "U", "V", "W", "X"})
            entries.append(QString::fromLatin1(letter));
    return entries;
}

String RefIdOfEntry(const String& AEntry)
{
    const qsizetype pos = AEntry.indexOf(QStringLiteral(" = "));
    // "K = Relay" gives "K"; an entry without the separator, such as a plain letter, is returned
    // whole.
    return pos < 0 ? AEntry : AEntry.left(pos);
}
