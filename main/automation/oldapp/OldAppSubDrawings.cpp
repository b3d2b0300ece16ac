// IApp: the data tags of pages, their data templates and insertion points, and sub-drawings
// loaded once per window and placed as copies, optionally between two insertion points.

#include "automation/oldapp/OldApp.h"
#include "automation/oldapp/OldAppState.h"

#include "automation/CallerInteraction.h"
#include "automation/SubDrawingInsert.h"
#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/DocRenaming.h"
#include "document/Drawing.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/LogMessages.h"
#include "foundation/ProgramState.h"
#include "handlers/AreaHandler.h"
#include "model/ApplicationData.h"
#include "model/Lines.h"
#include "model/ObjectLists.h"
#include "model/Texts.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <map>

namespace kvn {

using namespace oldapp;

namespace {

// A window's loaded sub-drawing and the working copy the placements copy.
struct TSubDrawings {
    // The sub-drawing as it was read. The members here only copy it and never change it, so a
    // repeated load of the same name can start afresh without reading the file.
    std::unique_ptr<TSelectArea> Loaded;
    // The copy that a negative page number addresses in the tag members. Values set on it show in
    // the placements that follow. It is null until a load succeeded and again after a release.
    std::unique_ptr<TSelectArea> Working;
};

// Keyed by the window's automation handle, not by its address. Only CacheOf adds entries; the
// other members look up with find, so a mere question about a window leaves nothing behind.
std::map<std::uint32_t, TSubDrawings>& Caches()
{
    static std::map<std::uint32_t, TSubDrawings> Map;
    return Map;
}

// Makes the window's entry at its first load and ties the clean-up to that moment: one connection
// for each entry made. The returned reference stays valid while other windows get entries, since
// map nodes don't move.
TSubDrawings& CacheOf(TDocWindow* AWindow)
{
    const std::uint32_t Id = AWindow->AutomationHandle();
    auto [It, Made] = Caches().try_emplace(Id);
    if (Made) {
        // The id is captured by value because destroyed is emitted from the QObject destructor,
        // when the TDocWindow part is already gone and could no longer be asked for its handle.
        QObject::connect(AWindow, &QObject::destroyed, [Id] { Caches().erase(Id); });
        // The initialiser of the static runs once in the process, so the freer is registered once
        // however many windows load sub-drawings.
        static const bool Registered = [] {
            AddOldAppStateFreer("sub-drawings", [] { Caches().clear(); });
            return true;
        }();
        (void)Registered;
    }
    return It->second;
}

// Accepts a null window, so callers may pass CurrentProject() unchecked. The pointer stays owned
// by the cache and ends with the next load or release for that window.
TSelectArea* WorkingCopy(TDocWindow* AWindow)
{
    if (!AWindow)
        return nullptr;
    const auto It = Caches().find(AWindow->AutomationHandle());
    return It != Caches().end() ? It->second.Working.get() : nullptr;
}

// Throws away the tag values written to the former copy. Without a loaded sub-drawing the working
// copy becomes null, which S_LoadSubDrawing reports as failure.
void NewWorkingCopy(TSubDrawings& ACache)
{
    ACache.Working.reset(ACache.Loaded ? ACache.Loaded->Copy() : nullptr);
}

// Array elements become text by QVariant::toString. An argument that is no array gives an empty
// list, not an error.
std::unique_ptr<TStringList> ListOf(const QVariant& AList)
{
    auto List = std::make_unique<TStringList>();
    for (const QVariant& V : ArrayElements(AList))
        List->Add(V.toString());
    return List;
}

const TRefIDSyntax& SyntaxOf(TDocWindow* AWindow)
{
    return AWindow->Drawing()->ReferenceIDs()->Syntax();
}

} // namespace

// Writes tag values to a page or, for a negative PageNo, to the working copy, so that a caller can
// load, fill in values and then place. The working copy always uses group 0; AGroupNo counts for
// pages only.
bool TApp::S_SetPageTagData(std::int32_t PageNo, std::int32_t AGroupNo, const QVariant& AList)
{
    TDocWindow* Win = CurrentProject();
    if (!Win)
        return false;
    try {
        std::unique_ptr<TStringList> List = ListOf(AList);
        TDrawing* D = Win->Drawing();
        if (PageNo < 0) {
            TSelectArea* Copy = WorkingCopy(Win);
            if (!Copy)
                return false;
            // Joins are made just for the call: if the copy had none, they are taken down again,
            // so the placements start from a copy in the same state as before.
            const bool HadJoins = Copy->HasJoins();
            if (!HadJoins)
                Copy->CreateJoins();
            String ModelValue;
            const bool Result =
                Copy->SetDataList(0, List.get(), D->ReferenceIDs(), true, false, ModelValue);
            if (!HadJoins)
                Copy->RemoveJoins();
            return Result;
        }
        TDocPage* Page = PageOf(Win, PageNo);
        if (!Page)
            return false;
        // Taken before the call because the drop in the count is the sign that symbols went: 12
        // before and 10 after joins the parked line ends, 12 and 12 leaves them.
        const int Before = Page->SymbolCount();
        const bool Result = Page->SetDataList(AGroupNo, List.get(), false, true, D->ReferenceIDs(),
                                              D->LocalAskData());
        // Tag values can remove symbols: the line ends they held are joined again.
        if (Page->SymbolCount() < Before)
            Page->JoinParkedLines(true, D->MountingMode(), D->BranchSymbol());
        return Result;
    } catch (const std::exception& E) {
        LogMessage(QStringLiteral("IApp.SetPageTagData: %1").arg(E.what()));
        return false;
    }
}

// The counterpart of S_SetPageTagData with the same meaning of PageNo. AList is an empty array
// from the start, so a failing exit still hands back a valid one. Finding no tags also answers
// false.
bool TApp::S_GetPageTagData(std::int32_t PageNo, std::int32_t AGroupNo, QVariant& AList)
{
    AList = TextArray({});
    TDocWindow* Win = CurrentProject();
    if (!Win)
        return false;
    try {
        TTagStrings Tags;
        Integer Next = 0;
        if (PageNo < 0) {
            TSelectArea* Copy = WorkingCopy(Win);
            if (!Copy)
                return false;
            Copy->GetDataList(0, &Tags, nullptr, false, true, true, false, SyntaxOf(Win), Next);
        } else {
            TDocPage* Page = PageOf(Win, PageNo);
            if (!Page)
                return false;
            Page->GetDataList(AGroupNo, &Tags, Next, SyntaxOf(Win), false, true, true,
                              Win->Drawing()->LocalAskData(), nullptr);
        }
        AList = TextArray(TextLines(&Tags));
        return Tags.Count() > 0;
    } catch (const std::exception&) {
        return false;
    }
}

// Runs the page query of S_GetPageTagData with a name list as its last argument and returns that
// list; the tag strings are gathered but dropped. There is no branch for the working copy, so a
// negative PageNo answers false.
bool TApp::S_GetPageTagNames(std::int32_t PageNo, std::int32_t AGroupNo, QVariant& AList)
{
    AList = TextArray({});
    TDocWindow* Win = CurrentProject();
    TDocPage* Page = PageOf(Win, PageNo);
    if (!Page)
        return false;
    try {
        TTagStrings Tags;
        TStringList Names;
        Integer Next = 0;
        Page->GetDataList(AGroupNo, &Tags, Next, SyntaxOf(Win), false, true, true,
                          Win->Drawing()->LocalAskData(), &Names);
        AList = TextArray(TextLines(&Names));
        return Names.Count() > 0;
    } catch (const std::exception&) {
        return false;
    }
}

// Numbers the data tags of the working copy or of a page. Only the page branch marks the project
// as unsaved and stamps the page time, and only when the numbering succeeded.
bool TApp::S_CreatePageTags(std::int32_t PageNo)
{
    TDocWindow* Win = CurrentProject();
    if (!Win)
        return false;
    try {
        if (PageNo < 0) {
            TSelectArea* Copy = WorkingCopy(Win);
            return Copy && Copy->SetDataTagNos();
        }
        TDocPage* Page = PageOf(Win, PageNo);
        if (!Page)
            return false;
        // From here on S_GetPageTemplateNames finds no entries on this page until the section is
        // written again.
        if (Page->ApplicationData())
            Page->ApplicationData()->EraseSection(QStringLiteral("[DataTemplates]"));
        if (!Page->SetDataTagNos(Win->Drawing()->LocalAskData()))
            return false;
        Win->Drawing()->SetSaved(false);
        Page->SetPageTime(CurrentPackedTime());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Returns the number of points found. Coordinates of a point that wasn't found keep the caller's
// values: with a result of 1, X2, Y2 and Z2 are untouched.
std::int32_t TApp::S_GetInsertionProints(std::int32_t PageNo, std::int32_t MinDist,
                                         std::int32_t& X1, std::int32_t& Y1, std::int32_t& Z1,
                                         std::int32_t& X2, std::int32_t& Y2, std::int32_t& Z2)
{
    TDocWindow* Win = CurrentProject();
    // The cast gives both arms of the choice the common base type, so one search serves the
    // working copy and a page.
    TDrawingObjects* Objects =
        PageNo < 0 ? static_cast<TDrawingObjects*>(WorkingCopy(Win)) : PageOf(Win, PageNo);
    if (!Objects || !Objects->Symbols())
        return 0;
    TGdrSymbol* P1 = nullptr;
    TGdrSymbol* P2 = nullptr;
    bool Horizontal = false;
    const Integer Found = Objects->Symbols()->GetInsertionPoints(MinDist, P1, P2, Horizontal);
    if (Found >= 1 && P1) {
        X1 = P1->X;
        Y1 = P1->Y;
        Z1 = P1->Z;
    }
    if (Found >= 2 && P2) {
        X2 = P2->X;
        Y2 = P2->Y;
        Z2 = P2->Z;
    }
    return Found;
}

// The position in the returned array is the number of the entry, so gaps are filled with empty
// texts: Sec0=A and Sec2=B give "A", "", "B".
bool TApp::S_GetPageTemplateNames(std::int32_t PageNo, QVariant& AList)
{
    AList = TextArray({});
    TDocPage* Page = CurrentPage(PageNo);
    if (!Page || !Page->ApplicationData())
        return false;
    TStringList Section;
    if (!Page->ApplicationData()->SectionLines(QStringLiteral("[DataTemplates]"), &Section))
        return false;
    // "Sec12=Motor" yields the number 12 and, after the match, the text "Motor". Lines of another
    // form are skipped.
    static const QRegularExpression Entry(QStringLiteral("^Sec(\\d+)="));
    std::map<int, String> Entries;
    for (int I = 0; I < Section.Count(); ++I) {
        const String Line = Section.Strings(I);
        const QRegularExpressionMatch M = Entry.match(Line);
        bool Ok = false;
        const int N = M.hasMatch() ? M.captured(1).toInt(&Ok) : -1;
        // The limit bounds the filled list below, which grows to the highest number and not to the
        // count of entries. A number too large for int fails through Ok. If a number occurs twice,
        // the later line wins.
        if (Ok && N >= 0 && N < 10000)
            Entries[N] = Line.mid(M.capturedEnd());
    }
    if (Entries.empty())
        return false;
    QStringList Result;
    for (int N = 0; N <= Entries.rbegin()->first; ++N)
        Result << (Entries.count(N) ? Entries[N] : String());
    AList = TextArray(Result);
    return true;
}

// Reads the file only when the window holds no sub-drawing of that name; otherwise the call just
// renews the working copy. To have the same file read again, S_ReleaseSubDrawing must come first.
bool TApp::S_LoadSubDrawing(const QString& AFilename)
{
    TDocWindow* Win = CurrentProject();
    if (!Win)
        return false;
    String Name = AFilename;
    // Done before the comparison with the cached name, so "motor" and "MOTOR.pro" mean the same
    // loaded sub-drawing.
    if (QFileInfo(Name).suffix().isEmpty())
        Name += QStringLiteral(".PRO");
    TSubDrawings& Cache = CacheOf(Win);
    // Dropped first, so after a failed load there is no older copy that could be placed by
    // mistake.
    Cache.Working.reset();
    if (Cache.Loaded && Cache.Loaded->SubDrawing().compare(Name, Qt::CaseInsensitive) != 0)
        Cache.Loaded.reset();
    if (!Cache.Loaded) {
        try {
            std::unique_ptr<TSelectArea> Area =
                RunForCaller(QStringLiteral("IApp.LoadSubDrawing"),
                             [&] { return LoadFileAsSelectArea(Name, *Win->Drawing()); });
            Area->AreaBox(Win->MouseSnap());
            Area->SetSubDrawing(Name);
            Area->SetDataTagNos();
            // Stored only after the steps above succeeded. An exception leaves Loaded empty, and
            // the next call tries the file again.
            Cache.Loaded = std::move(Area);
        } catch (const std::exception& E) {
            LogMessage(QStringLiteral("IApp.LoadSubDrawing: %1").arg(E.what()));
        }
    }
    NewWorkingCopy(Cache);
    return Cache.Working != nullptr;
}

// Answers whether there was anything to release; a second call in a row gives false.
bool TApp::S_ReleaseSubDrawing()
{
    TDocWindow* Win = CurrentProject();
    if (!Win)
        return false;
    const auto It = Caches().find(Win->AutomationHandle());
    if (It == Caches().end())
        return false;
    const bool Existed = It->second.Loaded || It->second.Working;
    // The entry is emptied but stays in the map, because CacheOf connects to the window's end only
    // when it makes an entry. Erasing it here would add another connection at the next load.
    It->second = {};
    return Existed;
}

// The working copy stays in place afterwards, so one load serves many placements, with other tag
// values set between them if wanted.
bool TApp::S_PlaceSubDrawing(std::int32_t PageNo, std::int32_t X, std::int32_t Y, std::int32_t Z,
                             std::int32_t Layer, std::int32_t TagGroup, std::int32_t Options)
{
    TDocWindow* Win = CurrentProject();
    TDocPage* Page = PageOf(Win, PageNo);
    TSelectArea* Working = WorkingCopy(Win);
    if (!Page || !Working)
        return false;
    InsertSubDrawingCopy(*Win, *Page, *Working, {X, Y, Z}, Layer, TagGroup, Options);
    RedrawWindow(Win);
    // Always false: the project creation plug-in takes true for an error.
    return false;
}

} // namespace kvn
