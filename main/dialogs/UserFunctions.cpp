/*
 * Runs batch changes over the pages of a drawing and traces signal paths from terminal outputs
 * into a list that can be saved as a workbook. The operations are free functions that walk the
 * drawing with EachPage and EachSymbol and return a count, so they work without the window;
 * TSpecialHelp only ties them to buttons and reports the counts. For the list, TSignalRules is
 * loaded first and handed to one TPathWalk, which collects the rows of all pages and must not
 * outlive those rules. The corrections mark the drawing unsaved through MarkIfChanged, while
 * building the list changes nothing in it.
 */
#include "dialogs/UserFunctions.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "foundation/Language.h"
#include "foundation/Paths.h"
#include "foundation/ProgramIdentity.h"
#include "foundation/ProgramState.h"
#include "foundation/gui/UiHelpers.h"
#include "library/DatabaseData.h"
#include "lists/ExcelIO.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/LibType.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolKinds.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <functional>

namespace {

constexpr Word txClose = 75;
constexpr Word txNotWritten = 1257;
constexpr Word txNoUndo = 63550;

// Symbols of non-component types are skipped both when references are shown and when articles are
// filled in.
bool LeftAlone(const TGdrSymbol* S)
{
    return IsNonComponentType(S->SymbolType1());
}

// Pages are visited in index order, which also fixes the order and numbering of the rows in the
// connection list. Empty page slots are skipped.
void EachPage(TDrawing& ADrawing, const std::function<void(TDocPage&)>& AStep)
{
    for (int P = 0; P < ADrawing.Pages()->Count(); ++P)
        if (TDocPage* Page = ADrawing.Pages()->Page(P))
            AStep(*Page);
}

void EachSymbol(TDocPage& APage, const std::function<void(TGdrSymbol&)>& AStep)
{
    const TSymbols* L = APage.Symbols();
    for (int I = 0; L && I < L->Count(); ++I)
        AStep(*L->Symbol(I));
}

int MarkIfChanged(TDrawing& ADrawing, int ACount)
{
    if (ACount > 0)
        ADrawing.SetSaved(false);
    return ACount;
}

// The first character is tested because toLongLong accepts more than a plain number: "12" and "-3"
// pass, "1A" fails to convert, and "+5" converts but is refused. AValue is 0 when the conversion
// fails.
bool IsWholeNumber(const String& AText, qlonglong& AValue)
{
    bool Ok = false;
    AValue = AText.toLongLong(&Ok);
    return Ok && !AText.isEmpty() && (AText[0].isDigit() || AText[0] == u'-');
}

TGdrSymbol* SymbolOf(const TConnection* AConnection)
{
    return AConnection ? dynamic_cast<TGdrSymbol*>(AConnection->Symbol()) : nullptr;
}

// The signal path walk of one project; entries listed in any row are kept in a set, so a
// path that comes back to one stops there.
class TPathWalk {
public:
    // The rules are kept by reference, so the caller's object has to live as long as the walk.
    TPathWalk(const TSignalRules& ARules, bool AIncludeSingle)
        : FRules(ARules), FIncludeSingle(AIncludeSingle)
    {}
    // Builds the row of one terminal output. The row state is reset here, while FListed carries
    // over from row to row and page to page. A row that is empty, ends at a signal, or has a
    // single entry when those are not wanted is discarded, and its connections stay out of
    // FListed, so later paths may still use them.
    void Terminal(TDocPage& APage, TConnection* AOutput)
    {
        FPage = &APage;
        FRow = TSpecialRow();
        FRowListed.clear();
        FStopped = false;
        FEndedAtSignal = false;
        StartAt(AOutput);
        if (FRow.Entries.size() == 1 && !FIncludeSingle)
            FRow.Entries.clear();
        if (FRow.Entries.empty() || FEndedAtSignal)
            return;
        // The number is the count of rows kept so far, so the first label is "0: " and discarded
        // rows leave no gap.
        FRow.Label = QString::number(Result.size()) + QStringLiteral(": ");
        for (const TSpecialEntry& E : FRow.Entries)
            FListed.insert(E.Connection);
        Result.push_back(std::move(FRow));
    }
    std::vector<TSpecialRow> Result;

private:
    bool Listed(const TConnection* C) const
    {
        return FListed.contains(C) || FRowListed.contains(C);
    }
    // Gives texts such as "K1:13"; a symbol without texts leaves the part before the colon empty,
    // as in ":13".
    void AddEntry(TConnection* C)
    {
        const TGdrSymbol* S = SymbolOf(C);
        FRow.Entries.push_back(
            {(S && S->SymbolTexts() ? S->SymbolTexts()->StringName() : String()) + u':' +
                 C->PinName(),
             C});
        FRowListed.insert(C);
    }
    // Asks the point for its line first and searches the lines of the current page only if that
    // gives none. FPage must be set, which Terminal does before the walk starts.
    TGdrLine* LineOf(const TJoinPoint* P) const
    {
        if (auto* L = const_cast<TGdrLine*>(dynamic_cast<const TGdrLine*>(P->LineOfPoint())))
            return L;
        int Index = 0;
        return FPage->Lines() ? FPage->Lines()->PointFindLine(P, Index) : nullptr;
    }
    // The line of the last line point of the join.
    TGdrLine* FindLineAt(const TJoin* AJoin) const
    {
        const TJoinPoint* Last = nullptr;
        for (int I = 0; AJoin && I < AJoin->Count(); ++I)
            if (!AJoin->Items(I)->IsConnection())
                Last = AJoin->Items(I);
        return Last ? LineOf(Last) : nullptr;
    }
    // An output without a join, or whose join has no line point, adds no entry, so Terminal makes
    // no row for it. Listed is not asked, so an output that an earlier path reached still starts a
    // row of its own.
    void StartAt(TConnection* C)
    {
        if (!C->JointTo())
            return;
        if (TGdrLine* Line = FindLineAt(C->JointTo())) {
            AddEntry(C);
            Follow(Line);
        }
    }
    // The first connection at the point, with whether the path goes on there.
    TConnection* NextConnectionAt(const TJoinPoint* P, bool& AGoOn)
    {
        AGoOn = false;
        const TJoin* J = P ? P->JointTo() : nullptr;
        auto* C = J ? dynamic_cast<TConnection*>(J->FirstConnection()) : nullptr;
        const TGdrSymbol* S = SymbolOf(C);
        if (!C || !S)
            return nullptr;
        // Each call that finds a symbol rewrites both flags, so they describe the symbol looked at
        // last. If FEndedAtSignal is still set when the walk returns, Terminal drops the whole
        // row.
        FEndedAtSignal = S->SymbolType1() == st_Signal || S->SymbolType1() == st_WireNumber;
        // This uses FStopped from before the present symbol, so it must stay above the next line.
        // A symbol whose library type stops the path is thus still entered in the row, and only
        // Through refuses to go past it.
        AGoOn = !FEndedAtSignal && !FStopped;
        FStopped = S->LibType() && FRules.Stops(S->LibType()->LibName());
        return C;
    }
    // Both ends are tried because the side the path came from is not known here; that end is
    // normally in the row already and is skipped. Each deeper call first adds a connection that
    // was not listed, so a loop of wires ends when it meets itself.
    void Follow(TGdrLine* ALine)
    {
        for (const TJoinPoint* End : {ALine->FirstPoint(), ALine->LastPoint()}) {
            bool GoOn = false;
            TConnection* Found = NextConnectionAt(End, GoOn);
            if (!GoOn || Listed(Found))
                continue;
            AddEntry(Found);
            if (TGdrLine* Next = Through(Found, ALine))
                Follow(Next);
        }
    }
    // Returns the line on the far side of the symbol of C, or null where the path ends, and adds
    // the exit pin to the row on the way.
    TGdrLine* Through(TConnection* C, const TGdrLine* ALine)
    {
        TGdrSymbol* S = SymbolOf(C);
        if (FStopped || !S)
            return nullptr;
        // At a cable the path does not change pins: it goes on with another line of the same join,
        // and no second entry is added.
        if (S->SymbolType1() == st_Cable) {
            const TJoin* J = C->JointTo();
            for (int I = 0; J && I < J->Count(); ++I)
                if (!J->Items(I)->IsConnection())
                    if (TGdrLine* L = LineOf(J->Items(I)); L && L != ALine)
                        return L;
            return nullptr;
        }
        const TConnections* Pins = S->Connections();
        if (!Pins || Pins->Count() < 2)
            return nullptr;
        TConnection* Other = nullptr;
        // With two pins the other one is the exit, whatever its name. With more, the rules name
        // it: by default entering at "3" leaves at "4", and if the symbol has no other pin of that
        // name the path ends.
        if (Pins->Count() == 2)
            Other = Pins->GetItem(0) == C ? Pins->GetItem(1) : Pins->GetItem(0);
        else {
            const String Mapped = FRules.MapPin(C->PinName());
            for (int I = 0; I < Pins->Count() && !Other; ++I)
                if (Pins->GetItem(I) != C && Pins->GetItem(I)->PinName() == Mapped)
                    Other = Pins->GetItem(I);
        }
        if (!Other || !Other->JointTo())
            return nullptr;
        // The exit pin is entered even if no line leaves its join; an exit without a join was
        // turned away just above.
        AddEntry(Other);
        return FindLineAt(Other->JointTo());
    }

    const TSignalRules& FRules;
    bool FIncludeSingle;
    TDocPage* FPage = nullptr;
    TSpecialRow FRow;
    // FListed holds the connections of all rows kept so far, FRowListed those of the row being
    // built; Listed consults both.
    QSet<const TConnection*> FListed, FRowListed;
    bool FStopped = false, FEndedAtSignal = false;
};

} // namespace

// ---------------------------------------------------------------- rules

String TSignalRules::FileName()
{
    for (const String& Folder : {HomeFolder(), ProgramFolder()}) {
        String Found;
        if (FindFileNoCase(Folder + QStringLiteral("SignalRules.ini"), Found))
            return Found;
    }
    // Nothing was found, so the returned path need not exist; Load then answers with empty rules.
    return HomeFolder() + QStringLiteral("SignalRules.ini");
}

// Section names are matched in upper case, and lines outside the two known sections are ignored,
// as are blank lines and those starting with a semicolon.
TSignalRules TSignalRules::Load(const String& AFileName)
{
    TSignalRules R;
    if (!QFileInfo(AFileName).isFile())
        return R;
    TStringList Lines;
    try {
        Lines.LoadFromFile(AFileName);
    } catch (const Exception&) {
        return R;
    }
    String Section;
    for (int I = 0; I < Lines.Count(); ++I) {
        const String Line = Lines.Strings(I).trimmed();
        if (Line.isEmpty() || Line.startsWith(u';'))
            continue;
        if (Line.startsWith(u'[') && Line.endsWith(u']')) {
            Section = Line.mid(1, Line.size() - 2).trimmed().toUpper();
            continue;
        }
        if (Section == QLatin1String("SIGNALWAYS")) {
            const int Eq = Line.indexOf(u'=');
            const QStringList Pins = Line.mid(Eq + 1).split(u';');
            // The key before "=" is not used: "1=13;14" gives the pair 13 and 14. A line without
            // "=" or with fewer than two values is skipped, and values after the second are
            // ignored.
            if (Eq >= 0 && Pins.size() >= 2)
                R.SignalWays.emplace_back(Pins[0].trimmed(), Pins[1].trimmed());
        } else if (Section == QLatin1String("STOPATLIBTYPES"))
            R.StopLines << Line.toUpper();
    }
    return R;
}

// The pairs are tried first, in file order and in both directions, so they override the numeric
// rule. With the pair 13 and 21, "13" gives "21" and "21" gives "13". Otherwise an odd number goes
// up and an even one down: 3 gives 4, 4 gives 3. Any other name comes back unchanged.
String TSignalRules::MapPin(const String& APin) const
{
    qlonglong Number = 0;
    const bool Whole = IsWholeNumber(APin, Number);
    for (const auto& [Left, Right] : SignalWays) {
        if (Left.compare(APin, Qt::CaseInsensitive) == 0)
            return Right;
        if (Right.compare(APin, Qt::CaseInsensitive) == 0)
            return Left;
    }
    if (Whole)
        return QString::number(Number % 2 != 0 ? Number + 1 : Number - 1);
    return APin;
}

bool TSignalRules::Stops(const String& ALibTypeName) const
{
    const String Name = ALibTypeName.toUpper();
    // An empty name is contained in every line, so without this test a library type without a name
    // would stop each path as soon as there is one stop line.
    if (Name.isEmpty())
        return false;
    for (const String& Line : StopLines)
        if (Line.contains(Name))
            return true;
    return false;
}

// ---------------------------------------------------------------- operations

std::vector<TSpecialRow> BuildSpecialConnectionList(TDrawing& ADrawing, const TSignalRules& ARules,
                                                    bool AIncludeSinglePoints)
{
    // One walk serves all pages, so row numbers run through the whole project and connections
    // listed on one page count as listed on the next.
    TPathWalk Walk(ARules, AIncludeSinglePoints);
    EachPage(ADrawing, [&](TDocPage& APage) {
        if (APage.PageType() != pt_Schematic)
            return;
        EachSymbol(APage, [&](TGdrSymbol& S) {
            const TConnections* Pins = S.Connections();
            if (S.SymbolType1() != st_Terminal || !Pins)
                return;
            for (int I = 0; I < Pins->Count(); ++I)
                if (Pins->GetItem(I)->IsTerminalOutput())
                    Walk.Terminal(APage, Pins->GetItem(I));
        });
    });
    // Result is a member of Walk, not a local variable, so without the explicit move the rows
    // would be copied.
    return std::move(Walk.Result);
}

int SetDottedLinesWithoutWireNumber(TDrawing& ADrawing)
{
    int Count = 0;
    EachPage(ADrawing, [&Count](TDocPage& APage) {
        const TLines* L = APage.Lines();
        if (APage.PageType() != pt_Schematic || !L)
            return;
        for (int I = 0; I < L->Count(); ++I) {
            TGdrLine* Line = L->Line(I);
            // The range test relies on the order of the line style enumerators: ls_Dash,
            // ls_DualColor and whatever lies between them qualify. Lines that already had the
            // setting are counted again.
            if (Line->LineStyle() >= ls_Dash && Line->LineStyle() <= ls_DualColor) {
                Line->SetWithOutWireNo(true);
                ++Count;
            }
        }
    });
    return MarkIfChanged(ADrawing, Count);
}

int ShowFullReferenceOnSymbols(TDrawing& ADrawing)
{
    int Count = 0;
    EachPage(ADrawing, [&Count](TDocPage& APage) {
        if (APage.PageType() != pt_Schematic)
            return;
        EachSymbol(APage, [&Count](TGdrSymbol& S) {
            auto* Name =
                S.SymbolTexts() ? dynamic_cast<TNameText*>(S.SymbolTexts()->NameText()) : nullptr;
            if (LeftAlone(&S) || !Name)
                return;
            // The count covers each symbol treated, including those that already showed the full
            // reference.
            Name->SetDispAllRef(true);
            ++Count;
        });
    });
    return MarkIfChanged(ADrawing, Count);
}

int UpdateArticlesFromType(TDrawing& ADrawing)
{
    auto* Db = dynamic_cast<TDatabaseData*>(ADrawing.DatabaseData());
    int Count = 0;
    EachPage(ADrawing, [&](TDocPage& APage) {
        if (APage.PageType() != pt_Schematic && APage.PageType() != pt_GroundPlane)
            return;
        EachSymbol(APage, [&](TGdrSymbol& S) {
            TSymbolTexts* T = S.SymbolTexts();
            // Only a blank article is filled, and only from a type that is not blank. The lookup
            // stands last because it has to succeed right before GetArticleVal reads the article;
            // without a database nothing happens.
            if (!Db || LeftAlone(&S) || !T || !T->Article().trimmed().isEmpty() ||
                T->SymbType().trimmed().isEmpty() || !Db->LocalFindByType(T->SymbType()))
                return;
            T->SetArticle(Db->GetArticleVal());
            // A database entry may itself have a blank article, so the text is checked again and
            // only a real article counts.
            if (!T->Article().trimmed().isEmpty())
                ++Count;
        });
    });
    return MarkIfChanged(ADrawing, Count);
}

int ClearAllPageRemarks(TDrawing& ADrawing)
{
    int Count = 0;
    EachPage(ADrawing, [&Count](TDocPage& APage) {
        if (APage.PageComments() && APage.PageComments()->Count() > 0) {
            APage.PageComments()->Clear();
            // Counts pages, not remarks: a page with three remarks adds 1.
            ++Count;
        }
    });
    return MarkIfChanged(ADrawing, Count);
}

// Rows keep their own lengths: one with four entries becomes five cells, the label first. Only
// failures raised as Exception are turned into the message and false.
bool ExportSpecialConnectionList(const std::vector<TSpecialRow>& ARows, const String& AFileName)
{
    TGrid Grid;
    Grid.reserve(ARows.size());
    for (const TSpecialRow& R : ARows) {
        std::vector<String> Cells{R.Label};
        for (const TSpecialEntry& E : R.Entries)
            Cells.push_back(E.Text);
        Grid.push_back(std::move(Cells));
    }
    try {
        WriteGridToExcel(AFileName, Grid, true, QStringLiteral("Connection List"));
        return true;
    } catch (const Exception&) {
        ErrorMessageBox(Format(GetLanguageText(txNotWritten), {AFileName}));
        return false;
    }
}

// ---------------------------------------------------------------- window

TSpecialHelp::TSpecialHelp(TDrawing* ADrawing, QWidget* AOwner)
    : TMrlDialog(AOwner), Drawing(ADrawing)
{
    setObjectName(QStringLiteral("SpecialHelp"));
    setWindowTitle(QStringLiteral("Special user help"));
    auto* Grid = new QGridLayout(this);
    const String NoUndo = GetLanguageText(txNoUndo);
    int Row = 0;
    // Adds one line of label and button to the grid and moves Row on, so the order of the calls is
    // the order on screen.
    const auto Operation = [&](const char* ALabel) {
        auto* Label = new QLabel(QString::fromLatin1(ALabel), this);
        Label->setWordWrap(true);
        auto* Button = new QPushButton(QStringLiteral("Execute"), this);
        Button->setToolTip(QStringLiteral("Execute (") + NoUndo + u')');
        Grid->addWidget(Label, Row, 0);
        Grid->addWidget(Button, Row, 2);
        ++Row;
        return Button;
    };
    NoWireNumbers = Operation("Set all dotted lines without wire number");
    SetAllTextReferenceOn = Operation("Show full reference designation on all symbols on schematic "
                                      "pages.");
    SpecialListButton = Operation("Create special connection list, starting from external  "
                                  "terminal points");
    IncludeSinglepoints = new QCheckBox(QStringLiteral("Include Single Points"), this);
    // Row already points past the last operation, so Row - 1 puts the check box beside the list
    // button. It has to stay directly after that Operation call.
    Grid->addWidget(IncludeSinglepoints, Row - 1, 1);
    UpdateArticleFromType = Operation("Update Article from project database using type text");
    ClearAllPageRemerks = Operation("Clear all page remerks");
    CloseButton = new QPushButton(GetLanguageText(txClose), this);
    Grid->addWidget(CloseButton, Row, 2);
    Grid->setColumnStretch(0, 1);
    connect(NoWireNumbers, &QPushButton::clicked, this, [this] { NoWireNumbersClick(); });
    connect(SetAllTextReferenceOn, &QPushButton::clicked, this,
            [this] { SetAllTextReferenceOnClick(); });
    connect(SpecialListButton, &QPushButton::clicked, this, [this] { SpecialListButtonClick(); });
    connect(UpdateArticleFromType, &QPushButton::clicked, this,
            [this] { UpdateArticleFromTypeClick(); });
    connect(ClearAllPageRemerks, &QPushButton::clicked, this,
            [this] { ClearAllPageRemerksClick(); });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
}

namespace {

// The text is appended to the number as it is, so it must begin with a space: 3 and " Lines
// changed" give "3 Lines changed".
void Report(int ACount, const char* AText)
{
    MessageDlgOk(ProgramTitle(), QString::number(ACount) + QString::fromLatin1(AText),
                 mtInformation);
}

} // namespace

// Without a drawing the click does nothing and shows no message; the other handlers do the same.
void TSpecialHelp::NoWireNumbersClick()
{
    if (Drawing)
        Report(SetDottedLinesWithoutWireNumber(*Drawing), " Lines changed");
}

void TSpecialHelp::SetAllTextReferenceOnClick()
{
    if (Drawing)
        Report(ShowFullReferenceOnSymbols(*Drawing), " Texts changed");
}

void TSpecialHelp::UpdateArticleFromTypeClick()
{
    if (Drawing)
        Report(UpdateArticlesFromType(*Drawing), " Articles updated");
}

void TSpecialHelp::ClearAllPageRemerksClick()
{
    if (Drawing)
        Report(ClearAllPageRemarks(*Drawing), " Remarks deleted");
}

void TSpecialHelp::SpecialListButtonClick()
{
    if (!Drawing)
        return;
    std::vector<TSpecialRow> Rows;
    {
        // The inner block ends the wait object before Report opens its message. The loaded rules
        // are a temporary that lives until the call is complete, long enough for the walk that
        // refers to them.
        THourglass Wait;
        Rows = BuildSpecialConnectionList(*Drawing, TSignalRules::Load(TSignalRules::FileName()),
                                          IncludeSinglepoints->isChecked());
    }
    Report(int(Rows.size()), " signal connections exported");
    if (Rows.empty())
        return;
    // Asked next to the project: the program folder may be read-only, and an old list is kept
    // unless the user names it.
    const QFileInfo Project(Drawing->FileName);
    QFileDialog Dialog(this, QStringLiteral("Special connection list"), Project.absolutePath());
    Dialog.setObjectName(QStringLiteral("TSaveDialog"));
    Dialog.setOption(QFileDialog::DontUseNativeDialog);
    Dialog.setAcceptMode(QFileDialog::AcceptSave);
    Dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    Dialog.setNameFilters({GetLanguageText(2773)});
    // Only the last suffix is replaced: a project named "plant.v2.abc" suggests "plant.v2.xlsx".
    Dialog.selectFile(Project.completeBaseName() + QStringLiteral(".xlsx"));
    // Cancelling leaves without writing, and the collected rows are discarded.
    if (!RunForm(&Dialog, Dialog.objectName()) || Dialog.selectedFiles().isEmpty())
        return;
    ExportSpecialConnectionList(Rows, Dialog.selectedFiles().front());
}

void ShowSpecialHelp(TDrawing* ADrawing)
{
    {
        // The inner block destroys the form before the pending messages are processed below, so
        // that step runs with the window already gone.
        TSpecialHelp Form(ADrawing);
        RunForm(&Form, QStringLiteral("TSpecialHelp"));
    }
    ProcessMessagesGuarded();
}
