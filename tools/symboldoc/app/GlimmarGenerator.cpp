/*
 * Drives the CAD program through FKvn to turn a list of symbols into a documentation project.
 * Generate leads the run: it creates the project, places a page header and measures the page,
 * loads the symbols off the page, packs them into pages, places them there, and on request adds a
 * list page and copies the result into the project the symbols came from. The steps share
 * FPageSize, FNewProject, FOrigProject, FPages and FTooBig, so the page must be measured before
 * the symbols are loaded. Calls of one kind are queued and sent together by RunPhase, and their
 * answers are matched to the calls purely by position.
 */
#include "tools/symboldoc/app/GlimmarGenerator.h"

#include "tools/symboldoc/app/GlimmarPhases.h"

#include "tools/toolclient/Kvn.h"

#include "foundation/TextUtils.h"
#include "libraries/automation/abi/AllSafe.h"
#include "libraries/automation/abi/OleDrawingProxy.h"
#include "libraries/automation/abi/OlePageProxy.h"
#include "libraries/automation/abi/OleProjectProxy.h"
#include "libraries/automation/abi/OleTextProxy.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "plugins/base/ToolLanguage.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace symboldoc {

namespace {

// LoadSymbols puts each symbol here on both axes; PlacePages later moves the ones that were packed
// into their cells.
constexpr int32_t Outside = -5000000;
// Generate gives this function to all pages once they are complete. Until then the symbol pages
// carry 0 and the list page carries the configured ListType.
constexpr int PageFunctionSymbolDoc = 15;
// The symbol kind of a page header, and the handle that marks one left out of the run.
constexpr int32_t PageHeaderKind = 1;
// Must differ from 0, which LoadSymbols takes for a file that could not be placed and asks about.
constexpr int32_t HeaderLeftOut = -1;
// A title in none of the asked languages falls back to English.
constexpr int32_t EnglishTitle = 1033;
// The languages of the titles in all languages, in the order they are listed.
constexpr std::array<int32_t, 34> TitleLanguages = {
    0,    1028, 2052, 3076, 4100, 5124, 1029, 1030, 1043, 2067, 1033, 2057,
    3081, 4105, 5129, 7177, 6153, 1061, 1036, 1031, 1039, 1038, 1062, 1063,
    1044, 2068, 1045, 1046, 2070, 1049, 1053, 1055, 1058, 1048};

// The first dot counts, not the last: "relay.v2.sym" becomes "relay". A text without a dot comes
// back whole.
String CutAtDot(const String& AText)
{
    const qsizetype Dot = AText.indexOf(u'.');
    return Dot < 0 ? AText : AText.left(Dot);
}

// Both kinds of slash count. Without one the result is -1, so callers that add 1 start at the
// first character.
qsizetype LastSeparator(const String& AText)
{
    return std::max(AText.lastIndexOf(u'\\'), AText.lastIndexOf(u'/'));
}

// The last component, a trailing separator ignored.
String LastComponent(String AText)
{
    // "C:\Lib\" is trimmed to "C:\Lib" and then gives "Lib". A text of nothing but separators ends
    // up empty.
    while (!AText.isEmpty() && (AText.endsWith(u'\\') || AText.endsWith(u'/')))
        AText.chop(1);
    return AText.mid(LastSeparator(AText) + 1);
}

String Tool(int AId)
{
    return GetToolString(Word(AId));
}

} // namespace

// Goes through the configured title once from left to right. Inserted text is not scanned again,
// so a project title that itself contains "[DATE]" is kept literally.
String ExpandTitleCodes(const TConfigGlimmar& AConfig, const String& AProjectName,
                        const String& AProjectTitle, const QDate& AToday)
{
    const bool Project = AConfig.SymbolsInProject;
    const String DateFormat = ShortDateFormat();
    // All seven codes are listed in both modes. A code that belongs to the other mode has an empty
    // text and so vanishes from the title instead of staying in it as written.
    const std::array<std::pair<const char*, String>, 7> Codes{{
        {"[PROJECTTITLE]", Project ? AProjectTitle : String()},
        {"[PROJECTFILENAME]", Project ? CutAtDot(LastComponent(AProjectName)) : String()},
        {"[PROJECTFULLPATH]", Project ? CutAtDot(AProjectName) : String()},
        {"[SYMBOLLIBRARY]", Project ? String() : CutAtDot(LastComponent(AConfig.SymbolLibrary))},
        {"[SYMBOLLIBRARYPATH]", Project ? String() : CutAtDot(AConfig.SymbolLibrary)},
        {"[SYMBOLSMODIFIEDDATE]",
         Project ? String() : AConfig.CriteriaLastModifiedDate.date().toString(DateFormat)},
        {"[DATE]", AToday.toString(DateFormat)},
    }};
    const String& In = AConfig.ProjectTitle;
    String Out;
    for (qsizetype I = 0; I < In.size();) {
        bool Replaced = false;
        for (const auto& [Code, Text] : Codes) {
            const String C = QString::fromLatin1(Code);
            // The closing bracket is part of the comparison, so "[SYMBOLLIBRARY]" does not match
            // the start of "[SYMBOLLIBRARYPATH]" and the order of the table does not matter. Near
            // the end of the title mid() returns fewer characters, which match no code.
            if (In.mid(I, C.size()).compare(C, Qt::CaseInsensitive) == 0) {
                Out += Text;
                I += C.size();
                Replaced = true;
                break;
            }
        }
        // An unknown code or a lone bracket is copied character by character.
        if (!Replaced)
            Out += In[I++];
    }
    return Out;
}

TGlimmarGenerator::TGlimmarGenerator(TKvn& AKvn, const TConfigGlimmar& AConfig,
                                     TGlimmarHooks AHooks)
    : FKvn(AKvn), FConfig(AConfig), FHooks(std::move(AHooks))
{}

// Without the hook a run cannot be aborted. The hook is asked anew at each call, so a step may be
// skipped although the one before it ran.
bool TGlimmarGenerator::Aborted() const
{
    return FHooks.Terminated && FHooks.Terminated();
}

void TGlimmarGenerator::Status(const String& AText) const
{
    if (FHooks.Status)
        FHooks.Status(AText);
}

// Each step asks Aborted again before it starts, so an abort falls through to the end without an
// exception. A std::exception from a step is reported through the Error hook and becomes rcError.
// With any result but rcOk the new project is closed; with rcOk it stays open, unless its pages
// were copied into the original project.
TGlimmarResult TGlimmarGenerator::Generate(const QStringList& AFiles)
{
    const auto Front = [this] {
        if (FHooks.BringToFront)
            FHooks.BringToFront();
    };
    // Starting anew keeps a second run from closing the project of an earlier one or listing its
    // oversized symbols.
    FOrigProject = FNewProject = 0;
    FPages = 0;
    FTooBig.clear();
    TGlimmarResult Result = rcOk;
    bool NoSymbols = false;
    FKvn.SetCursor(-11);
    try {
        String Name, Title;
        if (FConfig.SymbolsInProject) {
            FOrigProject = FKvn.GetActiveProject();
            if (FOrigProject == 0)
                throw Exception(Tool(5022));
            Name = FKvn.GetProjectName();
        }
        // The title feeds nothing but the [PROJECTTITLE] code, so failing to read it leaves that
        // code empty and does not end the run.
        try {
            Title = FKvn.GetProjectTitle();
        } catch (const std::exception&) {
            Title.clear();
        }
        TSymPosList Positions;
        if (!Aborted()) {
            // From here on a handle other than 0 tells the cleanup at the end that there is a
            // project to close.
            FNewProject =
                FKvn.CreateProject(ExpandTitleCodes(FConfig, Name, Title), FConfig.ProjectFilename);
            FKvn.SetPageReference(0, 0);
            FKvn.SetProjectTextsVisible(255, 255);
            Front();
        }
        if (!Aborted()) {
            // The header is placed before the page is asked for its frame, and the size read here
            // decides in LoadSymbols which symbols are too big.
            FKvn.PlaceHeader(0, FConfig.HeaderFilename);
            ReadPageSize();
            Front();
        }
        TSymbols Symbols;
        if (!Aborted()) {
            Symbols = LoadSymbols(AFiles);
            // The result is empty when there were no files, when all were skipped, left out or too
            // big, or when the user gave up. Each of these ends as rcError unless the run was
            // aborted.
            NoSymbols = Symbols.empty();
        }
        if (!Aborted() && !NoSymbols) {
            const TSymbolLayout Layout(FConfig.LayoutSettings(), FPageSize.Width, FPageSize.Height);
            // Pages count from 0, so FPages is also the index of the list page that may follow the
            // symbol pages.
            FPages = Layout.PackPages(Symbols, Positions, [this] { return Aborted(); });
            Status(Tool(9026) + QStringLiteral(": ") + String::number(FPages));
        }
        if (!Aborted() && !NoSymbols) {
            Status(Format(Tool(9027), {FPages}));
            PlacePages(Positions);
            if (FConfig.MakeList) {
                MakeSymbolList(FPages, Positions);
                FKvn.BringToFront();
            }
            // Asked of the program instead of taken from FPages, because the list adds to the
            // pages.
            const int Count = FKvn.GetPageCount();
            std::vector<TPhaseCall> Calls;
            for (int P = 0; P < Count; ++P)
                Calls.push_back({"SetPageFunction", {P, PageFunctionSymbolDoc}});
            Check(RunPhase(FKvn, Calls, FPhaseWindow));
            FKvn.DropPageCache();
            // The documentation is work not saved yet, whatever calls made it: one page of
            // symbols left it marked saved, so closing it asked nothing and no recovery copy
            // was kept.
            FKvn.FileNotSaved(-1);
        }
        // Runs even when no symbol was left to place, so the user still learns which ones were too
        // big. It has to come before AddToProject, which would otherwise copy page 0 with the
        // oversized symbols still on it.
        if (!FTooBig.empty() && !Aborted())
            RemoveTooBig();
        // Without a Confirm hook nothing is copied, and the documentation remains a project of its
        // own.
        if (FConfig.SymbolsInProject && !Aborted() && !NoSymbols && FHooks.Confirm &&
            FHooks.Confirm(Format(Tool(15112) + u'\n' + Tool(15113), {Tool(4011).toLower()}))) {
            AddToProject();
            FKvn.CloseProject(FNewProject, false);
            // Cleared so that the cleanup below does not close the project a second time if a
            // later step fails.
            FNewProject = 0;
        }
        Status(Tool(9029));
        // An abort takes precedence: the steps it skipped may have left the run without symbols,
        // and that should not count as an error.
        if (Aborted())
            Result = rcAborted;
        else if (NoSymbols)
            Result = rcError;
    } catch (const std::exception& E) {
        if (FHooks.Error)
            FHooks.Error(Tool(5014) + u'\n' + String::fromUtf8(E.what()));
        Result = rcError;
    }
    // Cleaning up must not raise over the caller: the run's own fault was told already.
    try {
        // This also covers a failed AddToProject, which throws before the new project was closed.
        if (Result != rcOk && FNewProject != 0) {
            FKvn.CloseProject(FNewProject, false);
            FNewProject = 0;
        }
        FKvn.UpdateMenus();
        FKvn.SetCursor(0);
    } catch (const std::exception&) {
    }
    Front();
    return Result;
}

// Leaves in FPageSize the width and height of the usable area and its lower left corner. The
// layout works with positions inside that area, and PlacePages adds the corner as an offset when
// it places things.
void TGlimmarGenerator::ReadPageSize()
{
    int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    FKvn.GetPageBox(0, X1, Y1, X2, Y2);
    // Inside the page's frame: from the sheet's box alone the first column's texts reached over
    // the frame towards the sheet's edge.
    const TPageBox B = NarrowedToFrame(
        {std::min(X1, X2), std::min(Y1, Y2), std::max(X1, X2), std::max(Y1, Y2)}, FirstPageFrame());
    // A frame from (100, 50) to (4100, 2850) gives a width of 4000, a height of 2800 and the
    // offsets 100 and 50.
    FPageSize = {B.Right - B.Left, B.Top - B.Bottom, B.Left, B.Bottom};
}

// Asks page 0 for its frame by name, through the drawing object if there is one and otherwise
// through the bus. Any fault on the way counts as no frame.
TPageBox TGlimmarGenerator::FirstPageFrame() const
{
    const QString Name = QStringLiteral("GetFrameRect");
    QVariantList R;
    // An older program names no frame: the page box stands.
    try {
        if (const kvn::KvnPtr<kvn::IKvnDrawing> Drawing = FKvn.ActiveDrawing()) {
            const kvn::KvnPtr<kvn::IKvnPage> Page =
                kvn::safe::IKvnPages(kvn::safe::IKvnDrawing(Drawing).Get_Pages()).Get_Item(0);
            QVariant Result;
            // Stays false when the page does not know the name, and the result is then ignored.
            bool Handled = false;
            kvn::safe::IKvnBase(Page.Query<kvn::IKvnBase>())
                .ExecuteByName(Name, QVariant(), Result, Handled);
            if (Handled)
                R = Result.toList();
        } else if (const kvn::bus::TKvnBusObject Bus = ActiveBusDrawing(); !Bus.IsNil()) {
            const auto [Handled, Result] =
                kvn::bus::IKvnPagesProxy(kvn::bus::IKvnDrawingProxy(Bus).Get_Pages())
                    .Get_Item(0)
                    .ExecuteByName(Name, QVariant());
            if (Handled)
                R = Result.toList();
        }
    } catch (const std::exception&) {
        R.clear();
    }
    // Anything but four values yields a default box, which ReadPageSize hands to NarrowedToFrame
    // along with the page box.
    if (R.size() != 4)
        return {};
    return {R[0].toInt(), R[1].toInt(), R[2].toInt(), R[3].toInt()};
}

// Its handle and what the phases read of it.
struct TLoadingSymbol {
    // Owned here until LoadSymbols moves it to its result or to FTooBig. Its No is 0 if the file
    // could not be placed, HeaderLeftOut if it was a page header, and otherwise the symbol's
    // handle.
    std::unique_ptr<TSymbol> Symbol;
    // The name as given to PlaceSymbol, with the library's path in front where that was added; the
    // question about an unreadable file shows it.
    String File;
    // Both stay 0 when the settings do not ask for them, which makes the loops over fields and
    // pins run zero times.
    int Fields = 0, Pins = 0;
    // In the order of SetSymbolText: name, type, article, function.
    String Texts[4];
    std::vector<String> FieldTexts;
    std::vector<std::array<String, 4>> PinTexts;
};

// Works through the files in windows of PhaseWindow: place, drop page headers, ask about failures,
// read the texts and boxes, sort out what is too big. The symbols that fit come back scaled and
// ordered by name; the others go to FTooBig and stay in the drawing until RemoveTooBig.
TSymbols TGlimmarGenerator::LoadSymbols(const QStringList& AFiles)
{
    TSymbols Result;
    const TSymbolLayout Layout(FConfig.LayoutSettings(), FPageSize.Width, FPageSize.Height);
    const int Count = int(AFiles.size());
    // Pins are read and written only if a setting could fill in a missing pin name.
    const bool PinTexts = !FConfig.SetConnectionName.isEmpty() || FConfig.ConnectionNo;
    // An abort is noticed between windows. What was loaded so far is returned, and Generate asks
    // Aborted again before using it.
    for (int First = 0; First < Count && !Aborted(); First += PhaseWindow) {
        const int Last = std::min(Count, First + PhaseWindow);
        std::vector<TLoadingSymbol> Window;
        std::vector<TPhaseCall> Calls;
        // Placed outside the page, the library type moved along in project mode.
        for (int I = First; I < Last; ++I) {
            const String& Entry = AFiles[I];
            TLoadingSymbol L;
            L.Symbol = std::make_unique<TSymbol>();
            // "motors/M3.SYM" is named "M3", or "motors/M3" when IncludePath is set.
            L.Symbol->Name =
                CutAtDot(FConfig.IncludePath ? Entry : Entry.mid(LastSeparator(Entry) + 1));
            Status(Format(Tool(9025), {I + 1, Count}));
            L.File = Entry;
            // Only a bare file name is looked for in the library; an entry with a separator is
            // taken as a path already.
            if (!FConfig.SymbolsInProject && !FConfig.SymbolLibrary.isEmpty() &&
                LastSeparator(Entry) < 0)
                L.File = FConfig.SymbolLibrary + u'/' + Entry;
            const String File = L.File;
            // Queued directly before the placing, which needs the type in the new project. In this
            // mode each symbol therefore has two answers.
            if (FConfig.SymbolsInProject)
                Calls.push_back({"TransferLibType", {FOrigProject, FNewProject, File}});
            Calls.push_back({"PlaceSymbol", {File, 0, Outside, Outside, 0, 1}});
            Window.push_back(std::move(L));
        }
        {
            const std::vector<TPhaseAnswer> A = RunPhase(FKvn, Calls, FPhaseWindow);
            // With two calls for each symbol, the one at K = 3 has its transfer at answer 6 and
            // its placing at 7; with one call its placing is answer 3.
            const int Step = FConfig.SymbolsInProject ? 2 : 1;
            for (size_t K = 0; K < Window.size(); ++K) {
                // A library type that cannot be moved is a failure; a symbol that cannot be
                // placed is asked about.
                if (Step == 2 && A[K * 2].Failed)
                    throw Exception(A[K * 2].Error);
                Window[K].Symbol->No = Number(A[K * Step + Step - 1], 0);
            }
        }
        // A library's page headers (title blocks, frames) are no symbols of a diagram: on a
        // page of their own they showed as a second title block.
        if (!FConfig.SymbolsInProject)
            LeaveOutPageHeaders(Window);
        // An unreadable file is asked about in its turn.
        std::vector<TLoadingSymbol> Placed;
        for (TLoadingSymbol& L : Window) {
            // A page header is passed over without a question, unlike a file that could not be
            // placed.
            if (L.Symbol->No == HeaderLeftOut)
                continue;
            if (L.Symbol->No != 0) {
                Placed.push_back(std::move(L));
                continue;
            }
            // Yes skips this file and goes on. Any other answer gives up the whole documentation,
            // and a missing hook counts as Cancel.
            const TGlimmarAnswer Answer = FHooks.Ask
                                              ? FHooks.Ask(Tool(9016) + u' ' + L.File + u'\n' +
                                                           Tool(9018) + QStringLiteral(" ?"))
                                              : TGlimmarAnswer::Cancel;
            if (Answer == TGlimmarAnswer::Yes)
                continue;
            // Nothing is documented: the symbols placed so far go with the project.
            Result.clear();
            // Emptied as well, so that Generate does not go on to list oversized symbols for a run
            // that was given up. The empty result makes it close the project.
            FTooBig.clear();
            return Result;
        }
        // Must come before the test below, which needs the title and the box that are read here.
        FinishPlacedSymbols(Placed, PinTexts);
        for (TLoadingSymbol& L : Placed) {
            TSymbol& S = *L.Symbol;
            // A symbol 300 wide with a margin of 20 needs 340; if MinTextWidth is 400, it gets
            // 400.
            const int Bw = std::max(Round(std::abs(S.X2 - S.X1) + 2.0 * FConfig.MinHorMargin),
                                    FConfig.MinTextWidth);
            // The name and title are wrapped to the width just found, so the height can only be
            // worked out after it.
            const int Bh =
                Round(2.0 * FConfig.MinVerMargin + Layout.TextBlockHeight(S.Name, S.Descr, Bw) +
                      std::abs(S.Y2 - S.Y1));
            // With ScaleToFit no symbol is turned away here, since ScaleSymbols deals with the
            // large ones below. Otherwise both width and height must fit the page.
            if (FConfig.ScaleToFit || (FPageSize.Height >= Bh && FPageSize.Width >= Bw))
                Result.push_back(std::move(L.Symbol));
            else
                FTooBig.push_back(std::move(L.Symbol));
        }
    }
    Layout.ScaleSymbols(Result);
    // The sort is stable, so symbols with equal names keep the order they had in AFiles.
    std::stable_sort(Result.begin(), Result.end(), [](const auto& A, const auto& B) {
        return NaturalCompare(A->Name, B->Name) < 0;
    });
    return Result;
}

// Removes the page headers from the drawing but only marks them in AWindow, so the entries keep
// their places and LoadSymbols can pass over them.
void TGlimmarGenerator::LeaveOutPageHeaders(std::vector<TLoadingSymbol>& AWindow)
{
    std::vector<TPhaseCall> Calls;
    std::vector<TLoadingSymbol*> Of;
    for (TLoadingSymbol& L : AWindow)
        if (L.Symbol->No != 0) {
            // Files that could not be placed have no handle to ask about, which is why Of records
            // the symbol each answer belongs to.
            Calls.push_back({"GetSymbolType", {0, L.Symbol->No}});
            Of.push_back(&L);
        }
    // A symbol whose kind could not be read is treated as an ordinary one and stays.
    const std::vector<TPhaseAnswer> Kinds = RunPhase(FKvn, Calls, FPhaseWindow);
    Calls.clear();
    for (size_t K = 0; K < Of.size(); ++K)
        if (!Kinds[K].Failed && Number(Kinds[K], 0) == PageHeaderKind) {
            Calls.push_back({"RemoveSymbol", {0, Of[K]->Symbol->No}});
            Of[K]->Symbol->No = HeaderLeftOut;
        }
    Check(RunPhase(FKvn, Calls, FPhaseWindow));
}

// Works in three runs: the counts and symbol texts, then the fields and pins those counts
// announce, then the writes followed by the titles and boxes. Each loop that reads answers must
// repeat the order and conditions of the loop that queued the calls, or every later answer goes to
// the wrong symbol.
void TGlimmarGenerator::FinishPlacedSymbols(std::vector<TLoadingSymbol>& ASymbols, bool APinTexts)
{
    // The counts and the four texts.
    std::vector<TPhaseCall> Calls;
    for (const TLoadingSymbol& L : ASymbols) {
        const int32_t H = L.Symbol->No;
        if (FConfig.SetDatafields)
            Calls.push_back({"GetSymbolDataFieldCount", {0, H}});
        if (APinTexts)
            Calls.push_back({"GetSymbolConnectionCount", {0, H}});
        Calls.push_back({"GetSymbolText", {0, H}});
    }
    std::vector<TPhaseAnswer> A = RunPhase(FKvn, Calls, FPhaseWindow);
    Check(A);
    // Steps through the answers of all symbols. With fields and pins both asked for, each symbol
    // has three answers, so the second symbol starts at 3.
    size_t At = 0;
    for (TLoadingSymbol& L : ASymbols) {
        if (FConfig.SetDatafields)
            L.Fields = Number(A[At++], 0);
        if (APinTexts)
            L.Pins = Number(A[At++], 0);
        for (int T = 0; T < 4; ++T)
            L.Texts[T] = Text(A[At], T);
        ++At;
    }
    // The data fields and the pin texts.
    Calls.clear();
    for (const TLoadingSymbol& L : ASymbols) {
        const int32_t H = L.Symbol->No;
        for (int F = 0; F < L.Fields; ++F)
            Calls.push_back({"GetSymbolDataField", {0, H, F}});
        for (int P = 0; P < L.Pins; ++P)
            Calls.push_back({"GetSymbolConnectionText", {0, H, P}});
    }
    A = RunPhase(FKvn, Calls, FPhaseWindow);
    Check(A);
    At = 0;
    for (TLoadingSymbol& L : ASymbols) {
        for (int F = 0; F < L.Fields; ++F)
            L.FieldTexts.push_back(Text(A[At++], 1));
        for (int P = 0; P < L.Pins; ++P) {
            std::array<String, 4> T;
            // One answer holds all four texts of a pin, so At moves on once for each pin and not
            // once for each text.
            for (int K = 0; K < 4; ++K)
                T[size_t(K)] = Text(A[At], K);
            ++At;
            L.PinTexts.push_back(T);
        }
    }
    // The writes in their order for each symbol, then its title and box.
    Calls.clear();
    // The four kinds of symbol text take the same arguments; only the member's name and the handle
    // differ.
    const auto Visible = [this](const char* AMember, int32_t AHandle) {
        return TPhaseCall{AMember, {0, AHandle, -1, -1, -1, -1, -1, -1, 1, -1}};
    };
    const auto ConnVisible = [this](int32_t AHandle) {
        return TPhaseCall{"SetSymbolConnTextsVisible", {0, AHandle, 15, 15}};
    };
    for (TLoadingSymbol& L : ASymbols) {
        const int32_t H = L.Symbol->No;
        for (int F = 0; F < L.Fields; ++F) {
            const String V = L.FieldTexts[size_t(F)];
            // The field gets the text that was read from it, with nothing put in its place.
            Calls.push_back({"SetSymbolDataField", {0, H, F, V}});
        }
        if (APinTexts) {
            for (int P = 0; P < L.Pins; ++P) {
                std::array<String, 4> T = L.PinTexts[size_t(P)];
                // A pin that already has a name keeps it. With the name "X" and numbering on, an
                // unnamed third pin becomes "X3"; with numbering alone it becomes "3".
                if (T[0].isEmpty()) {
                    T[0] = FConfig.SetConnectionName;
                    if (FConfig.ConnectionNo)
                        T[0] += String::number(P + 1);
                }
                // The call sets all four texts at once, so the other three are sent back as they
                // were read.
                Calls.push_back({"SetSymbolConnectionText", {0, H, P, T[0], T[1], T[2], T[3]}});
            }
            Calls.push_back(ConnVisible(H));
        }
        // Also works when no setting fills in pin names and the branch above was skipped.
        if (FConfig.ForceConnTextsVisible)
            Calls.push_back(ConnVisible(H));
        if (FConfig.ForceSymbolTextsVisible)
            for (const char* M : {"SetSymbolNameData", "SetSymbolFunctionData",
                                  "SetSymbolTypeTextData", "SetSymbolArticleData"})
                Calls.push_back(Visible(M, H));
        // The configured text is a default: it goes in where the symbol has none and never
        // replaces the symbol's own.
        const auto Fill = [](String& AText, const String& ASetting) {
            if (AText.isEmpty() && !ASetting.isEmpty())
                AText = ASetting;
        };
        Fill(L.Texts[0], FConfig.SetSymbolName);
        Fill(L.Texts[1], FConfig.SetSymbolType);
        Fill(L.Texts[2], FConfig.SetSymbolArticle);
        Fill(L.Texts[3], FConfig.SetSymbolFunction);
        const String N = L.Texts[0], T = L.Texts[1], Ar = L.Texts[2], F = L.Texts[3];
        Calls.push_back({"SetSymbolText", {0, H, N, T, Ar, F}});
    }
    // The titles and boxes as the writes left them.
    const size_t Writes = Calls.size();
    for (const TLoadingSymbol& L : ASymbols) {
        const int32_t H = L.Symbol->No;
        Calls.push_back({"GetSymbolTitle", {0, H}});
        Calls.push_back({"GetSymbolBox", {0, H, 0}});
    }
    A = RunPhase(FKvn, Calls, FPhaseWindow);
    Check(A);
    // The writes and the reads went out in one run, so the answers to the writes come first. After
    // 40 writes the first title is answer 40 and its box answer 41.
    At = Writes;
    for (TLoadingSymbol& L : ASymbols) {
        TSymbol& S = *L.Symbol;
        S.Descr = Text(A[At], 0);
        ++At;
        // The corners are kept as the program gives them; LoadSymbols takes absolute differences,
        // so their order does not matter there.
        S.X1 = Number(A[At], 0);
        S.Y1 = Number(A[At], 1);
        S.X2 = Number(A[At], 2);
        S.Y2 = Number(A[At], 3);
        ++At;
    }
    // May replace the title just read, and so has to happen before LoadSymbols measures the text
    // block with it.
    ReadLanguageTitles(ASymbols);
}

// There are three cases. With all languages the title becomes a marked list of them, with a chosen
// language it is that title or else the English one, and with neither the symbol's title stands
// and only an empty one is filled in from English.
void TGlimmarGenerator::ReadLanguageTitles(std::vector<TLoadingSymbol>& ASymbols)
{
    const bool All = FConfig.TitlesAllLanguages;
    const int32_t Language = FConfig.SymbolTitleLCID;
    std::vector<int32_t> Languages;
    if (All)
        Languages.assign(TitleLanguages.begin(), TitleLanguages.end());
    else if (Language != -1)
        Languages = {Language, EnglishTitle};
    else
        Languages = {EnglishTitle};
    // With the default title only the empty ones need their type.
    std::vector<TSymbol*> Of;
    // Runs parallel to Of: row K of the titles belongs to Handles[K] and Of[K].
    std::vector<int32_t> Handles;
    for (TLoadingSymbol& L : ASymbols)
        if (All || Language != -1 || L.Symbol->Descr.isEmpty()) {
            Of.push_back(L.Symbol.get());
            Handles.push_back(L.Symbol->No);
        }
    if (Of.empty())
        return;
    const std::vector<std::vector<String>> Titles = LibTypeTitles(Handles, Languages);
    for (size_t K = 0; K < Of.size(); ++K) {
        const std::vector<String>& T = Titles[K];
        if (All) {
            String Lines;
            // Titles "Relay" for 1033 and "Relais" for 1031 give "^(1033)Relay^(1031)Relais".
            // Languages without a title leave no mark, and without any title the result is empty.
            for (size_t J = 0; J < Languages.size(); ++J)
                if (!T[J].isEmpty())
                    Lines += QStringLiteral("^(%1)").arg(Languages[J]) + T[J];
            Of[K]->Descr = Lines;
        } else if (Language != -1) {
            // T[0] is the asked language and T[1] English, in the order Languages was filled
            // above.
            Of[K]->Descr = T[0].isEmpty() ? T[1] : T[0];
        } else {
            Of[K]->Descr = T[0];
        }
    }
}

// Returns a nil object when there is no application bus or no active document; callers test for
// that before they use it.
kvn::bus::TKvnBusObject TGlimmarGenerator::ActiveBusDrawing() const
{
    if (const kvn::bus::IKvnApplicationProxy* App = FKvn.ApplicationBus()) {
        const kvn::bus::TKvnBusObject Document = App->Get_ActiveDocument();
        if (!Document.IsNil())
            return kvn::bus::IKvnDocumentProxy(Document).Get_Drawing();
    }
    return {};
}

// The result has one row for each handle and one column for each language, whatever fails, so the
// caller can index it without checking sizes.
std::vector<std::vector<String>>
TGlimmarGenerator::LibTypeTitles(const std::vector<int32_t>& AHandles,
                                 const std::vector<int32_t>& ALanguages)
{
    std::vector<std::vector<String>> Titles(AHandles.size(),
                                            std::vector<String>(ALanguages.size()));
    // A symbol whose type cannot be reached keeps empty titles.
    if (const kvn::KvnPtr<kvn::IKvnDrawing> Drawing = FKvn.ActiveDrawing()) {
        for (size_t K = 0; K < AHandles.size(); ++K) {
            try {
                const kvn::KvnPtr<kvn::IKvnLibType> Type =
                    kvn::safe::IKvnSymbol(
                        kvn::safe::IKvnDrawing(Drawing).GetSymbolFromHandle(-1, AHandles[K]))
                        .Get_LibType();
                const kvn::safe::IKvnFigure Figure(Type.Query<kvn::IKvnFigure>());
                for (size_t J = 0; J < ALanguages.size(); ++J)
                    Titles[K][J] = Figure.Get_LanguageTitle(ALanguages[J]);
            } catch (const std::exception&) {
                // A fault partway through the languages empties the whole row, so a symbol has
                // either all its titles or none. The other symbols go on.
                Titles[K].assign(ALanguages.size(), String());
            }
        }
        return Titles;
    }
    const kvn::bus::TKvnBusObject BusDrawing = ActiveBusDrawing();
    if (BusDrawing.IsNil())
        return Titles;
    // Three runs: the symbols, their types, then every title of every type.
    const auto Objects = [](const std::vector<TPhaseAnswer>& AAnswers, size_t AIndex) {
        // Turns a failed answer into a nil object, so both runs below need just one test.
        return AAnswers[AIndex].Failed
                   ? kvn::bus::TKvnBusObject()
                   : AAnswers[AIndex].Out.value(0).value<kvn::bus::TKvnBusObject>();
    };
    std::vector<TPhaseCall> Calls;
    for (const int32_t H : AHandles)
        Calls.push_back({"GetSymbolFromHandle", {-1, H}, BusDrawing, "IKvnDrawing"});
    const std::vector<TPhaseAnswer> Symbols = RunPhase(FKvn, Calls, FPhaseWindow);
    Calls.clear();
    // Keeps the row of each type call, because a nil symbol makes no call. If the second of three
    // handles is nil, Of is {0, 2} and the second type belongs to row 2.
    std::vector<size_t> Of;
    for (size_t K = 0; K < Symbols.size(); ++K) {
        const kvn::bus::TKvnBusObject Symbol = Objects(Symbols, K);
        if (!Symbol.IsNil()) {
            Calls.push_back({"Get_LibType", {}, Symbol, "IKvnSymbol"});
            Of.push_back(K);
        }
    }
    const std::vector<TPhaseAnswer> Types = RunPhase(FKvn, Calls, FPhaseWindow);
    Calls.clear();
    // The rows whose type was found; again a nil type makes no call.
    std::vector<size_t> Typed;
    for (size_t J = 0; J < Types.size(); ++J) {
        const kvn::bus::TKvnBusObject Type = Objects(Types, J);
        if (Type.IsNil())
            continue;
        for (const int32_t L : ALanguages)
            Calls.push_back({"Get_LanguageTitle", {L}, Type, "IKvnFigure"});
        Typed.push_back(Of[J]);
    }
    const std::vector<TPhaseAnswer> Read = RunPhase(FKvn, Calls, FPhaseWindow);
    // The answers lie type by type and within that language by language. With two languages the
    // second type's titles are answers 2 and 3.
    size_t At = 0;
    for (const size_t K : Typed)
        for (size_t J = 0; J < ALanguages.size(); ++J)
            Titles[K][J] = Text(Read[At++], 0);
    return Titles;
}

// Works in windows: start the pages needed, move the symbols and place their texts, set the fonts,
// lock the names. A fault in starting pages goes through Check, while one with a single symbol is
// gathered in Failed and reported at the end of its window.
void TGlimmarGenerator::PlacePages(const TSymPosList& APositions)
{
    const auto StartPage = [this](std::vector<TPhaseCall>& ACalls, int APage) {
        // The page comes first, since all calls after it name it by its index.
        ACalls.push_back({"NewPage", {APage}});
        ACalls.push_back({"SetPageReference", {APage, 0}});
        ACalls.push_back({"SetPageFunction", {APage, 0}});
        const String Header = FConfig.HeaderFilename;
        ACalls.push_back({"PlaceHeader", {APage, Header}});
        // The title block names the page by its title.
        ACalls.push_back({"SetPageTitle", {APage, Tool(4011)}});
    };
    // The translation lock goes through the object model: the drawing is looked up once.
    kvn::KvnPtr<kvn::IKvnDrawing> Drawing = FKvn.ActiveDrawing();
    // Filled only when there is no drawing object; LockNames uses whichever of the two it gets.
    kvn::bus::TKvnBusObject BusDrawing;
    if (!Drawing)
        BusDrawing = ActiveBusDrawing();
    std::vector<TPhaseCall> Calls;
    StartPage(Calls, 0);
    Check(RunPhase(FKvn, Calls, FPhaseWindow));
    FKvn.DropPageCache();
    FKvn.BringToFront();
    // Page 0 was started above, so the first symbols on it must not start it again.
    int Previous = 0;
    const TSymbolLayout Layout(FConfig.LayoutSettings(), FPageSize.Width, FPageSize.Height);
    const int Count = int(APositions.size());
    for (int First = 0; First < Count && !Aborted(); First += PhaseWindow) {
        const int Last = std::min(Count, First + PhaseWindow);
        // The pages of the window.
        Calls.clear();
        // Previous carries over from window to window, so a page that continues into the next one
        // is not started twice. This relies on the symbols of a page standing together in
        // APositions.
        for (int I = First; I < Last; ++I)
            if (APositions[size_t(I)]->PageNo != Previous) {
                Previous = APositions[size_t(I)]->PageNo;
                StartPage(Calls, Previous);
            }
        Check(RunPhase(FKvn, Calls, FPhaseWindow));
        FKvn.DropPageCache();
        // Each symbol scaled, moved into its cell, its two texts placed.
        Calls.clear();
        std::vector<std::array<int, 3>> Index; // the move, the name text, the title text
        for (int I = First; I < Last; ++I) {
            const TSymPos& P = *APositions[size_t(I)];
            const int32_t H = P.SymbolHandle;
            if (P.Scale != 1) {
                const double Scale = P.Scale;
                Calls.push_back({"SetSymbolScale", {0, H, Scale}});
            }
            // The symbol is placed by its origin, so the distance from there to its left edge is
            // taken off. With PosX 500, SymX1 -30 and an offset of 100 the origin goes to 630
            // before snapping, and the left edge to 600.
            const int32_t X = SnapDown(FConfig.Snap, P.PosX - P.SymX1 + FPageSize.OffsetX);
            const int32_t Y = SnapDown(FConfig.Snap, P.PosY - P.SymY2 + FPageSize.OffsetY);
            const int Page = P.PageNo;
            // The positions have to be noted because the scale call is optional. An unscaled first
            // symbol has answers 0, 1 and 2; a scaled second one has its scale at 3 and these
            // three at 4, 5 and 6.
            std::array<int, 3> At{int(Calls.size()), 0, 0};
            Calls.push_back({"MoveSymbol", {0, H, Page, X, Y, 0, 1}});
            const auto Place = [&](const String& AText, int ACharWidth, const TPos& APt) {
                // Broken into lines for the width of the text box before it is placed.
                const String T = Layout.SplitText(AText, ACharWidth, P.TextboxWidth).All;
                const int32_t TX = APt.X + FPageSize.OffsetX, TY = APt.Y + FPageSize.OffsetY;
                Calls.push_back({"PlaceText", {T, Page, TX, TY, 0, 1}});
                return int(Calls.size()) - 1;
            };
            At[1] = Place(P.Name, FConfig.NameFontCharWidth, P.NamePos);
            At[2] = Place(P.Title, FConfig.DescrFontCharWidth, P.DescrPos);
            Index.push_back(At);
        }
        // Not passed to Check, so that one symbol that fails does not end the run for the others.
        const std::vector<TPhaseAnswer> Moved = RunPhase(FKvn, Calls, FPhaseWindow);
        // The texts' fonts and the name's translation lock.
        Calls.clear();
        std::vector<bool> Failed;
        std::vector<int32_t> Names;
        for (int I = First; I < Last; ++I) {
            const TSymPos& P = *APositions[size_t(I)];
            const std::array<int, 3>& At = Index[size_t(I - First)];
            const int Page = P.PageNo;
            bool Bad = Moved[size_t(At[0])].Failed || Moved[size_t(At[1])].Failed ||
                       Moved[size_t(At[2])].Failed;
            const int32_t Name = Number(Moved[size_t(At[1])], 0);
            const int32_t Title = Number(Moved[size_t(At[2])], 0);
            const auto Font = [&](int32_t AText, int AWidth, int AHeight) {
                Calls.push_back({"SetTextData", {Page, AText, AWidth, AHeight, 7, 0, 0, 0, 1, 0}});
            };
            // A failed symbol may lack a text to format, so it gets no font calls and has no
            // answers in the next run.
            if (!Bad) {
                Font(Name, FConfig.NameFontCharWidth, FConfig.NameFontHeight);
                Font(Title, FConfig.DescrFontCharWidth, FConfig.DescrFontHeight);
            }
            Failed.push_back(Bad);
            // Failed symbols keep an entry, so that Names and Failed stay parallel; LockNames
            // skips them and does not use the 0.
            Names.push_back(Bad ? 0 : Name);
        }
        const std::vector<TPhaseAnswer> Fonts = RunPhase(FKvn, Calls, FPhaseWindow);
        // Moves on over good symbols only. If the second of three failed, the third has the font
        // answers 2 and 3.
        size_t FontAt = 0;
        for (size_t K = 0; K < Failed.size(); ++K)
            if (!Failed[K]) {
                Failed[K] = Fonts[FontAt].Failed || Fonts[FontAt + 1].Failed;
                FontAt += 2;
            }
        LockNames(Names, Failed, Drawing, BusDrawing);
        // One message for each symbol with a fault, after which the next window goes on.
        for (const bool Bad : Failed)
            if (Bad && FHooks.Error)
                FHooks.Error(Tool(5010));
    }
}

// AFailed works both ways: symbols already marked are skipped, and those whose text cannot be
// reached or locked are marked here.
void TGlimmarGenerator::LockNames(const std::vector<int32_t>& ATexts, std::vector<bool>& AFailed,
                                  const kvn::KvnPtr<kvn::IKvnDrawing>& ADrawing,
                                  const kvn::bus::TKvnBusObject& ABusDrawing)
{
    if (ADrawing) {
        for (size_t K = 0; K < ATexts.size(); ++K) {
            if (AFailed[K])
                continue;
            try {
                kvn::safe::IKvnText(
                    kvn::safe::IKvnDrawing(ADrawing).GetTextFromHandle(-1, ATexts[K]))
                    .Set_TranslateLock(true);
            } catch (const std::exception&) {
                AFailed[K] = true;
            }
        }
        return;
    }
    // With neither route to the drawing the names stay unlocked, and this is not counted as a
    // fault.
    if (ABusDrawing.IsNil())
        return;
    std::vector<TPhaseCall> Calls;
    // Leads from an answer back to its symbol, as the failed ones made no call.
    std::vector<size_t> Of;
    for (size_t K = 0; K < ATexts.size(); ++K)
        if (!AFailed[K]) {
            Calls.push_back({"GetTextFromHandle", {-1, ATexts[K]}, ABusDrawing, "IKvnDrawing"});
            Of.push_back(K);
        }
    const std::vector<TPhaseAnswer> Texts = RunPhase(FKvn, Calls, FPhaseWindow);
    Calls.clear();
    std::vector<size_t> Locked;
    for (size_t J = 0; J < Texts.size(); ++J) {
        const kvn::bus::TKvnBusObject Text = Texts[J].Out.value(0).value<kvn::bus::TKvnBusObject>();
        // A text that was not found counts as a fault even if the call itself succeeded.
        if (Texts[J].Failed || Text.IsNil()) {
            AFailed[Of[J]] = true;
            continue;
        }
        Calls.push_back({"Set_TranslateLock", {true}, Text, "IKvnText"});
        Locked.push_back(Of[J]);
    }
    const std::vector<TPhaseAnswer> Done = RunPhase(FKvn, Calls, FPhaseWindow);
    for (size_t J = 0; J < Done.size(); ++J)
        if (Done[J].Failed)
            AFailed[Locked[J]] = true;
}

// Adds the list as page APageCount, directly after the symbol pages 0 to APageCount - 1.
void TGlimmarGenerator::MakeSymbolList(int APageCount, const TSymPosList& APositions)
{
    Status(Tool(9028));
    // The list reads the title and the file name from two texts of each symbol: they are lent
    // for the list and given back afterwards.
    std::vector<int32_t> Handles;
    std::vector<const TSymPos*> Lent;
    // Positions without a handle have no symbol whose texts could be lent.
    for (const auto& P : APositions)
        if (P->SymbolHandle != 0) {
            Handles.push_back(P->SymbolHandle);
            Lent.push_back(P.get());
        }
    // The symbols now lie on their own pages, so these calls pass -1 where the loading phases
    // passed page 0.
    const auto Write = [this](int32_t AHandle, const std::array<String, 4>& ATexts) {
        return TPhaseCall{"SetSymbolText",
                          {-1, AHandle, ATexts[0], ATexts[1], ATexts[2], ATexts[3]}};
    };
    std::vector<TPhaseCall> Calls;
    for (const int32_t H : Handles)
        Calls.push_back({"GetSymbolText", {-1, H}});
    const std::vector<TPhaseAnswer> Read = RunPhase(FKvn, Calls, FPhaseWindow);
    Check(Read);
    std::vector<std::array<String, 4>> Kept;
    Calls.clear();
    for (size_t K = 0; K < Handles.size(); ++K) {
        std::array<String, 4> T;
        for (int I = 0; I < 4; ++I)
            T[size_t(I)] = Text(Read[K], I);
        // The copy must be taken before the two lines below overwrite the article and function
        // texts.
        Kept.push_back(T);
        T[2] = Lent[K]->Name;
        T[3] = Lent[K]->Title;
        Calls.push_back(Write(Handles[K], T));
    }
    Check(RunPhase(FKvn, Calls, FPhaseWindow));
    FKvn.TKvnOle::NewPage(APageCount);
    FKvn.DropPageCache();
    FKvn.SetPageReference(APageCount, 0);
    FKvn.TKvnOle::SetPageFunction(APageCount, FConfig.ListType);
    // If the header cannot be placed, the list is not filled and the user is warned, but the lent
    // texts are still given back below.
    if (FKvn.PlaceHeader(APageCount, FConfig.ListPageheader)) {
        // Gives the position of a field in the order of SetSymbolText: name 0, type 1, article 2,
        // function 3.
        const auto Code = [](TSymTextField AField) {
            switch (AField) {
            case stName:
                return 0;
            case stFunction:
                return 3;
            case stArticle:
                return 2;
            case stTypetext:
                return 1;
            }
            return 0;
        };
        FKvn.SetListOptions(FConfig.ListType, APageCount, Code(FConfig.FieldsToOccupy.Title),
                            Code(FConfig.FieldsToOccupy.Filename), -1);
        // Has to run while the names and titles are still lent to the symbols.
        FKvn.UpdateList(FConfig.ListType);
    } else if (FHooks.Warning) {
        FHooks.Warning(Tool(5017));
    }
    Calls.clear();
    for (size_t K = 0; K < Handles.size(); ++K)
        Calls.push_back(Write(Handles[K], Kept[K]));
    Check(RunPhase(FKvn, Calls, FPhaseWindow));
}

// These symbols were never moved by PlacePages and still lie where LoadSymbols put them, hence
// page 0 in the calls.
void TGlimmarGenerator::RemoveTooBig()
{
    QStringList Lines;
    for (const auto& S : FTooBig)
        Lines << S->Name + QStringLiteral(": ") + S->Descr;
    if (FHooks.ShowTooBig)
        FHooks.ShowTooBig(Lines);
    std::vector<TPhaseCall> Calls;
    for (const auto& S : FTooBig) {
        const int32_t H = S->No;
        Calls.push_back({"RemoveSymbol", {0, H}});
    }
    Check(RunPhase(FKvn, Calls, FPhaseWindow));
}

// Appends the documentation to the original project behind a divider page. SetOleProject decides
// which project the page calls act on, so each switch matters for the calls that follow it.
void TGlimmarGenerator::AddToProject()
{
    FKvn.SetOleProject(FOrigProject);
    FKvn.DropPageCache();
    // The page count before anything is added; after a fault all pages from this index on are
    // removed again.
    const int First = FKvn.GetPageCount();
    int I = First;
    // A copy that fails halfway must not leave part of a documentation in the user's project.
    try {
        // If the project already ends with a divider, that one is used and no second is added.
        if (FKvn.GetPageFunction(I - 1) != KvnPageFunctionDivider) {
            int Divider = -1;
            // Searches backwards, so the divider nearest the end becomes the model for the new
            // one.
            for (int P = I - 1; P >= 0 && Divider < 0; --P)
                if (FKvn.GetPageFunction(P) == KvnPageFunctionDivider)
                    Divider = P;
            if (Divider >= 0) {
                FKvn.CopyEmptyPage(FOrigProject, FNewProject, Divider, 0);
                FKvn.CopyEmptyPage(FNewProject, FOrigProject, 0, I);
                FKvn.SetOleProject(FNewProject);
                // The model passed through page 0 of the new project. It has to go before the
                // pages are counted below, or it would be copied as part of the documentation.
                FKvn.RemovePage(0);
                FKvn.SetOleProject(FOrigProject);
            } else {
                FKvn.NewPage(I);
                FKvn.SetPageFunction(I, KvnPageFunctionDivider);
            }
            FKvn.SetPageNumber(I, Tool(4011));
            FKvn.SetPageTitle(I, Tool(4011));
            ++I;
        }
        FKvn.SetOleProject(FNewProject);
        const int Pages = FKvn.GetPageCount();
        for (int J = 0; J < Pages; ++J) {
            if (FHooks.BeforeCopyPage)
                FHooks.BeforeCopyPage(J);
            // A refused copy is raised as an exception, so that it takes the same way back as any
            // other fault.
            if (!FKvn.CopyPage(FNewProject, FOrigProject, J, I))
                throw Exception(QStringLiteral("CopyPage ") + String::number(J));
            ++I;
        }
        FKvn.SetOleProject(FOrigProject);
        FKvn.DropPageCache();
        FKvn.FileNotSaved(I - 1);
        // In the example above Count is 14 and Count - Pages is 11, the first page of the
        // documentation, which is also the page the SaveConfigToPage hook receives.
        const int Count = FKvn.GetPageCount();
        FKvn.NewPage(Count - 1);
        FKvn.UpdateDrawing();
        FKvn.NewPage(Count - Pages);
        FKvn.UpdateDrawing();
        if (FHooks.SaveConfigToPage)
            FHooks.SaveConfigToPage(Count - Pages);
        FKvn.SetOleProject(FNewProject);
    } catch (...) {
        // The fault may have come while the new project was the current one, and the removal below
        // would then take pages from the wrong project.
        FKvn.SetOleProject(FOrigProject);
        FKvn.DropPageCache();
        // Going from the last page down keeps the indexes of the remaining pages valid.
        for (int P = FKvn.GetPageCount() - 1; P >= First; --P)
            FKvn.RemovePage(P);
        // Passed on so that Generate can report it and close the new project.
        throw;
    }
}

} // namespace symboldoc
