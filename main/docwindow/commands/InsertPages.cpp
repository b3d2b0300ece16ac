/*
 * Brings pages from a file or from another project into the project of a window. InsertFile loads
 * the file into a temporary project, detaches its pages and hands them to InsertAlienPages, which
 * checks names, settles the numbering, puts the pages in and records one history step. Each
 * refusal comes before that step is opened, so a cancelled insertion leaves the page list as it
 * was. The page vector carries ownership: it is emptied once the pages are in, and InsertFile
 * deletes what is still in it. A file-wide flag, set by the rename dialog and cleared by
 * InsertFile, holds back the question about page numbers.
 */
#include "docwindow/commands/InsertPages.h"

#include "cadfile/SelectAreaFiles.h"
#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowFileServices.h"
#include "docwindow/DocWindowHost.h"
#include "docwindow/commands/CommandSupport.h"
#include "foundation/Counters.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "model/ApplicationData.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/ContactRef.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <unordered_set>

namespace {

// A project without a contact reference object counts as having the references switched off, so
// callers need no null test of their own.
bool ContactRefsOn(const TDrawing& ADrawing)
{
    return ADrawing.ContactRef() && ADrawing.ContactRef()->ContactRefOn();
}

bool UsesDesignations(const TDrawing& ADrawing)
{
    return ADrawing.ReferenceIDs() && ADrawing.ReferenceIDs()->InUse();
}

// False without a host. InsertFile uses this to choose between writing a log line and asking the
// user.
bool InIdle()
{
    const IDocWindowHost* Host = DocWindowHost();
    return Host && Host->InIdle();
}

// The rename dialog was shown during this insertion: the page-number question is not asked.
bool GRenameDialogShown = false;

// A new project: one page without anything on it.
bool OneEmptyPage(const TDrawing& ADrawing)
{
    return ADrawing.Pages()->Count() == 1 && ADrawing.Pages()->Page(0)->Empty();
}

// Lines without a name are collected too; RenumberInsertedPartLines skips them. A page without a
// line list adds nothing, because the loop condition tests the list first.
std::vector<TGdrLine*> PartLinesOf(const std::vector<TDocPage*>& APages)
{
    std::vector<TGdrLine*> Lines;
    for (TDocPage* P : APages)
        for (int I = 0; P->Lines() && I < P->Lines()->Count(); ++I)
            if (TGdrLine* L = P->Lines()->Line(I); L && L->PartLine())
                Lines.push_back(L);
    return Lines;
}

} // namespace

void CheckRelayNamesOf(TDrawing& ADrawing, const std::vector<TDocPage*>& APages)
{
    // The check sorts its list: the pages keep their own order.
    TBorrowedList<TSymbols> Symbols(new TSymbols(25));
    for (TDocPage* P : APages)
        for (int I = 0; P->Symbols() && I < P->Symbols()->Count(); ++I)
            Symbols->Add(P->Symbols()->Symbol(I));
    ADrawing.CheckRelayNames(Symbols.get(), ns10, false);
}

void AppendSymbolsOf(const TDocPage& APage, std::vector<TGdrSymbol*>& ASymbols)
{
    for (int I = 0; APage.Symbols() && I < APage.Symbols()->Count(); ++I)
        ASymbols.push_back(APage.Symbols()->Symbol(I));
}

// A page in the area: the designation the area reads and replaces is the page's own.
class TPagesArea::TPageEntry : public TMainObject, public IAreaPage {
public:
    // Holds a reference, so the page must outlive the entry.
    explicit TPageEntry(TDocPage& APage) : FPage(APage) {}
    TObjectRefID* PageReferenceID() const override { return FPage.ReferenceID(); }
    void DropPageReferenceID() override { FPage.ReplaceReferenceID(nullptr); }

private:
    TDocPage& FPage;
};

// Fills the area with the pages' symbols and lines first and has it gather the designations last,
// when everything that can carry one is in place.
TPagesArea::TPagesArea(const std::vector<TDocPage*>& APages, bool AAllLines)
    : FArea(std::make_unique<TSelectArea>())
{
    auto* Symbols = new TSymbols(25);
    FArea->SetSymbols(Symbols);
    auto* Lines = new TLines(25);
    FArea->SetLines(Lines);
    // Not the lines' owner: they keep lying on their pages.
    Lines->SetOwner(nullptr);
    // Only the list object is local; the entries in it belong to FPages. FPages is declared before
    // FArea and so is destroyed after it, which keeps the entries alive as long as the area can
    // refer to them.
    TBorrowedList<TObjectList> Pages(new TObjectList(int(APages.size())));
    for (TDocPage* P : APages) {
        FPages.push_back(std::make_unique<TPageEntry>(*P));
        Pages->Add(FPages.back().get());
        for (int I = 0; P->Symbols() && I < P->Symbols()->Count(); ++I)
            Symbols->Add(P->Symbols()->Symbol(I));
        // Without AAllLines only lines that implement IAreaRefFrame are taken; the cast yields
        // null for other lines.
        for (int I = 0; P->Lines() && I < P->Lines()->Count(); ++I)
            if (TGdrLine* L = P->Lines()->Line(I);
                L && (AAllLines || dynamic_cast<IAreaRefFrame*>(L)))
                Lines->Add(L);
    }
    FArea->GetPages(Pages.get());
    FArea->GetReferenceIDs(false);
}

// The area is emptied before it is destroyed, because its symbols and lines belong to the pages.
TPagesArea::~TPagesArea()
{
    FArea->Clear(false);
}

bool TPagesArea::Designated() const
{
    return FArea->ReferenceIDs() && !FArea->ReferenceIDs()->Empty();
}

// Does nothing for a project that has no designation list to merge into.
void TPagesArea::TakeOver(TDrawing& ADrawing) const
{
    if (ADrawing.ReferenceIDs())
        FArea->CheckAndInsertReferenceIDs(ADrawing.ReferenceIDs());
}

void SetRenameDialogShown()
{
    GRenameDialogShown = true;
}

// ---------------------------------------------------------------- part lines

void RenumberInsertedPartLines(TDrawing& ADrawing, const std::vector<TGdrLine*>& ALines)
{
    if (ALines.empty())
        return;
    // The lines may already lie on pages of the project. Leaving them out of the names in use
    // keeps a line from finding its own old name taken.
    const std::unordered_set<const TGdrLine*> Inserted(ALines.begin(), ALines.end());
    // Names in use, folded once and hashed: the lookups stay cheap for many lines.
    QSet<String> Used;
    for (int I = 0; I < ADrawing.Pages()->Count(); ++I) {
        const TDocPage* P = ADrawing.Pages()->Page(I);
        for (int K = 0; P->Lines() && K < P->Lines()->Count(); ++K)
            if (const TGdrLine* L = P->Lines()->Line(K);
                L && L->PartLine() && !Inserted.count(L) && !IsBlank(L->ComponentName()))
                Used.insert(L->ComponentName().toCaseFolded());
    }
    // Sorted by the old name as text, not by number, and stable, so equal names keep their page
    // order. With no other names in use, W10 sorts before W2: W10 becomes W1 and W2 stays W2.
    std::vector<std::pair<String, TGdrLine*>> Sorted;
    for (TGdrLine* L : ALines)
        if (!IsBlank(L->ComponentName()))
            Sorted.emplace_back(L->ComponentName(), L);
    std::stable_sort(Sorted.begin(), Sorted.end(), [](const auto& A, const auto& B) {
        return A.first.compare(B.first, Qt::CaseInsensitive) < 0;
    });
    // The next number to try per base, so a run of one base is not searched from 1 each time.
    QHash<String, int> Next;
    for (auto& [Name, L] : Sorted) {
        // Cuts the trailing digits: K12 gives Cut 1 and base K. A name of digits only gives an
        // empty base, so its candidates are 1, 2 and so on.
        int Cut = Name.size();
        while (Cut > 0 && Name.at(Cut - 1).isDigit())
            --Cut;
        const String Base = Name.left(Cut);
        const String Folded = Base.toCaseFolded();
        auto At = Next.find(Folded);
        if (At == Next.end())
            At = Next.insert(Folded, 1);
        // A reference into the hash, so the number reached is kept for the next line of the same
        // base. With W1 and W3 in use, inserted W1 and W7 become W2 and W4: the second search
        // starts at 2 and passes 2 and 3.
        int& N = At.value();
        String New;
        String NewFolded;
        for (;; ++N) {
            New = Base + String::number(N);
            NewFolded = New.toCaseFolded();
            if (!Used.contains(NewFolded))
                break;
        }
        // Entered at once, otherwise the next line of this base would get the same name.
        Used.insert(NewFolded);
        if (L->LineTexts())
            L->LineTexts()->SetLineString(tt_SymbolName, New);
    }
}

// The wire numbers go page by page, but the part lines of all pages go in one call, so they are
// sorted together and share one counter per base.
void RenumberIncomingPages(TDocWindow& AWindow, const std::vector<TDocPage*>& APages)
{
    for (TDocPage* P : APages)
        RenumberCopiedWireNumbers(AWindow, *P);
    RenumberInsertedPartLines(*AWindow.Drawing(), PartLinesOf(APages));
}

// ---------------------------------------------------------------- foreign pages

bool InsertAlienPages(TDocWindow& AWindow, const TInsertAlienArgs& AArgs,
                      std::vector<TDocPage*>& APages, TDrawing& ASource)
{
    TDrawing* D = AWindow.Drawing();
    if (!D || APages.empty())
        return false;
    // The first check that may refuse; on false the pages are still in APages and stay with the
    // caller.
    if (!D->CheckProjectAndPageDataFields(InIdle(), &ASource, AArgs.AddLocalAskData))
        return false;
    TWaitCursor Wait;
    for (TDocPage* P : APages)
        D->SetInternalPIDIDsOnPageLines(P, P->Lines());
    const TPageOperationServices& Ops = PageOperationServices();
    bool KeepNumbers = AArgs.KeepPageNumbers;
    // Set when one of the rename branches has decided about the page numbers, so that the question
    // further down is left out.
    bool Settled = false;
    // Chooses the status set below: automatic renaming gives 145 with a wire-number symbol on the
    // pages and 129 without one, and no renaming at all gives 128. None of the three contains bit
    // 32, which is tested later to keep the page numbers.
    bool HasWireNumbers = false;
    for (TDocPage* P : APages)
        for (int I = 0; P->Symbols() && I < P->Symbols()->Count() && !HasWireNumbers; ++I)
            HasWireNumbers = P->Symbols()->Symbol(I)->SymbolType1() == st_WireNumber;
    // The status stays the window's remembered answer after the insertion.
    if (AArgs.AutomaticRenaming || !AArgs.RenameNew)
        AWindow.SetSymbRenameStatus(AArgs.AutomaticRenaming ? (HasWireNumbers ? 145 : 129) : 128);
    TPagesRenameCheck Check;
    // Borrows the pages; it lives on while they go in, so the designations it mapped are
    // merged into the project's.
    std::unique_ptr<TPagesArea> Area;
    // Answer 3 gives up the insertion and 0 has the path names updated after it. The starting
    // value 1 does neither, which is what applies when no check runs.
    int Answer = 1;
    if (D->CurrentPathNaming) {
        // Must come before the format is copied into Check; an empty project also takes this
        // format over further down.
        if (AArgs.AutomaticRenaming)
            ASource.TextFormats[tt_SymbolName] = QStringLiteral("4");
        Check.SourceNameFormat = ASource.TextFormats[tt_SymbolName];
        Check.ShowCheck = !AArgs.Template;
        // An area is built when either project uses designations, and dropped again when nothing
        // on the pages carries one. The check then gets a null area.
        if (UsesDesignations(*D) || UsesDesignations(ASource)) {
            Area = std::make_unique<TPagesArea>(APages, false);
            if (!Area->Designated())
                Area.reset();
        }
        Check.Area = Area ? Area->Area() : nullptr;
        if (Ops.CopyCheckCurrentPathRename) {
            TBorrowedList<TDocPages> Batch(new TDocPages(nullptr));
            for (TDocPage* P : APages)
                Batch->Add(P);
            // Position counts from 1 and At from 0. In a project of two pages, Position 3 gives At
            // 2, which is no page, so null is passed for an insertion at the end.
            const int At = AArgs.Position - 1;
            Answer = Ops.CopyCheckCurrentPathRename(
                AWindow, Batch.get(), At < D->Pages()->Count() ? D->Pages()->Page(At) : nullptr,
                Check);
            if (Answer == 3)
                return false;
        }
        // The status is read after the check, which may have changed it. Bit 32 can only switch
        // keeping on; a request to keep the numbers is never withdrawn here.
        if (!AArgs.AskKeepPageNumbers && !AArgs.Template) {
            KeepNumbers = KeepNumbers || (AWindow.SymbRenameStatus() & 32) != 0;
            Settled = true;
        }
    } else if (AArgs.FileType != ls_Unit && (AArgs.AutomaticRenaming || AArgs.RenameNew)) {
        // Projects without current path naming compare symbol names only, and only when RenameNew
        // is set; a false answer gives up the insertion.
        std::vector<TGdrSymbol*> Symbols;
        for (const TDocPage* P : APages)
            AppendSymbolsOf(*P, Symbols);
        if (!Symbols.empty() && AArgs.RenameNew && Ops.CheckSymbolsRename &&
            !Ops.CheckSymbolsRename(AWindow, Symbols, Check))
            return false;
        if (!AArgs.AskKeepPageNumbers && !AArgs.Template) {
            KeepNumbers = KeepNumbers || (AWindow.SymbRenameStatus() & 32) != 0;
            Settled = true;
        }
    }
    CheckRelayNamesOf(*D, APages);
    // When both projects use contact references, the ones brought along are cleared. When just one
    // does, they are created anew for the page. When neither does, nothing is touched.
    const bool SourceRefs = ContactRefsOn(ASource);
    const bool HereRefs = ContactRefsOn(*D);
    for (TDocPage* P : APages) {
        if (SourceRefs && HereRefs) {
            if (P->Symbols())
                P->Symbols()->ClearContactRefs();
        } else if (SourceRefs != HereRefs) {
            P->ReCreateRelayReference();
        }
    }
    // A template or a dropped page that opens with a divider names its chapter.
    TDocPage* First = APages.front();
    if ((AArgs.Template || (AArgs.DragDrawn && APages.size() == 1)) &&
        First->PageFunction() == pf_Divider) {
        // A blank title is offered as the default text, and a blank entry falls back to it as
        // well. When the dialog returns false, number and title stay as they were.
        String Name = IsBlank(First->Title()) ? GetLanguageText(1700) : First->Title();
        if (InputText(GetLanguageText(1095), GetLanguageText(1702), true, Name, false)) {
            if (IsBlank(Name))
                Name = GetLanguageText(1700);
            First->SetPageNumber(Name);
            First->SetTitle(Name);
        }
    }
    if (!KeepNumbers && !Settled && !GRenameDialogShown && AArgs.AskKeepPageNumbers)
        KeepNumbers = AskYesNo(ProgramTitle(), GetLanguageText(2234), mtConfirmation, false) == 1;
    if (ASource.MaxTextLinkId > 0)
        for (TDocPage* P : APages)
            P->CreateNewTextLinkIDs(D->MaxTextLinkId);
    // Opened after the last point that can refuse and before the page list changes, so the step
    // covers both the removed empty page and the insertions.
    TPageStep Step(AWindow);
    // With four pages the range is 1 to 5, where 5 appends: a position of 0 becomes 1 and 9
    // becomes 5.
    int Position = std::clamp(AArgs.Position, 1, D->Pages()->Count() + 1);
    String Number = AArgs.PageNumber;
    // A new project gives up its empty page and takes the source's naming and mounting.
    if (OneEmptyPage(*D)) {
        // The empty page is not deleted but handed to the undo step together with its index 0.
        TDocPage* Empty = D->Pages()->Page(0);
        D->RemovePage(Empty, false);
        Step.List().AddUndoItem(uf_Place, nullptr, Empty, new TPageIndexData(0));
        Position = 1;
        // Incoming pages that keep their numbers need no starting number; the others count from 1.
        Number = KeepNumbers ? String() : QStringLiteral("1");
        D->TextFormats[tt_SymbolName] = ASource.TextFormats[tt_SymbolName];
        D->AssignNameFormat();
        D->SetMountingMode(ASource.MountingMode());
        D->MountingModeBend = ASource.MountingModeBend;
        // Copied, because the source project and its symbol may be gone once the insertion is
        // over.
        if (ASource.BranchSymbol())
            D->SetBranchSymbol(std::unique_ptr<TGdrSymbol>(ASource.BranchSymbol()->Copy()));
        D->SetProjectInitTime(CurrentPackedTime());
    }
    std::vector<TDocPage*> Inserted;
    D->SetPageIndex(Position);
    for (std::size_t K = 0; K < APages.size(); ++K) {
        TDocPage* P = APages[K];
        // The first page takes Number as given and each later one the next count. A blank number
        // stays blank.
        if (K > 0 && !IsBlank(Number))
            Number = IncrementCounterText(Number, true, ns10, 1, false);
        // Page K lands at index Position - 1 + K: at Position 3, two pages take the indexes 2 and
        // 3.
        D->InsertAlienPageAt(P, Position - 1 + int(K), Number,
                             AArgs.AddLocalAskData ? ASource.LocalAskData() : nullptr,
                             AArgs.AddSuffix, KeepNumbers, AWindow.PageDataLink());
        Inserted.push_back(P);
    }
    // Tells the caller that the pages are taken. InsertFile deletes whatever is left in the
    // vector, so this must happen before any return that follows.
    APages.clear();
    // Only the first inserted page records the source's name, and an existing section is left
    // alone, so a page keeps the name it was first given.
    TApplicationData* Data = Inserted.front()->ApplicationData();
    if (!Data || !Data->SectionExists(QStringLiteral("[DataTemplates]"))) {
        if (!Data) {
            Data = new TApplicationData;
            Inserted.front()->SetApplicationData(Data);
        }
        // The base name ends at the last dot: plan.v2.abc is stored as plan.v2.
        Data->WriteString(QStringLiteral("[DataTemplates]"), QStringLiteral("Sec0"),
                          QFileInfo(ASource.FileName).completeBaseName());
    }
    RecordInsertedPages(Step.List(), Inserted);
    Step.Commit(Format(GetLanguageText(2), {Inserted.front()->PageNumber()}));
    // The batch is built from Inserted, since APages is empty by now. Check.PathNames brings along
    // what the check worked out before the insertion.
    if (D->CurrentPathNaming && Answer == 0) {
        TBorrowedList<TDocPages> Batch(new TDocPages(nullptr));
        for (TDocPage* P : Inserted)
            Batch->Add(P);
        D->UpdateCurrentPathNames(AWindow.DrawControl(), true, false, false, true, Position - 1,
                                  AWindow.CurPage(), Batch.get(), false, Check.PathNames, nullptr,
                                  false);
    }
    // Starts at the first inserted page; pages before it are left out.
    UpdateReferencesFrom(AWindow, Position - 1);
    if (Check.RenumberWires)
        RenumberIncomingPages(AWindow, Inserted);
    ShowPageAt(AWindow, Position - 1);
    AWindow.FileHasChanged();
    return true;
}

// ---------------------------------------------------------------- files

bool InsertFile(TDocWindow& AWindow, const TInsertFileRequest& ARequest)
{
    TDrawing* D = AWindow.Drawing();
    if (!D)
        return false;
    String FileName = ARequest.FileName;
    if (IsBlank(FileName)) {
        IDocWindowHost* Host = DocWindowHost();
        if (!Host || !Host->OpenFileName(ARequest.FileType, FileName) || IsBlank(FileName))
            return false;
    }
    TRefPreTexts PreTexts;
    // While idle a missing file is logged by its own message; otherwise the load itself has to
    // fail.
    if (InIdle() && !QFileInfo::exists(FileName)) {
        LogMessage(QStringLiteral("Insert file: %1 does not exist").arg(FileName));
        return false;
    }
    if (!HasProjectFileServices()) {
        LogMessage(
            QStringLiteral("Insert file: %1 cannot be read, no project reader").arg(FileName));
        return false;
    }
    // Cleared before the rename checks can run, so a dialog shown in an earlier insertion does not
    // suppress this one's question.
    GRenameDialogShown = false;
    const int OldIndex = D->PageIndex();
    TWaitCursor Wait;
    std::unique_ptr<TDrawing> Source = NewTemporaryProject();
    TDocPage* Cur = Source->Pages()->Page(0);
    bool Loaded = false;
    // An exception from the reader is logged and leaves Loaded false, so it ends the same way as a
    // reader that returns false.
    try {
        Loaded = ProjectFileServices().Load(FileName, *Source, Cur, AWindow.DataLink());
    } catch (const std::exception& E) {
        LogMessage(QStringLiteral("Insert file: %1: %2").arg(FileName, String::fromUtf8(E.what())));
    }
    if (!Loaded) {
        D->SetPageIndex(OldIndex);
        if (InIdle())
            LogMessage(QStringLiteral("Insert file: %1 could not be read").arg(FileName));
        return false;
    }
    Source->FileName = FileName;
    // While idle nobody can be asked for the password, so the file is refused with a log line.
    if (Source->WithSavePassWord() && !Source->PassWordKnown) {
        if (InIdle()) {
            LogMessage(QStringLiteral("Insert file: %1 is protected by a password").arg(FileName));
            return false;
        }
        if (!SourcePasswordGiven(AWindow, *Source))
            return false;
    }
    PreTexts.Restore();
    if (ARequest.Template)
        Source->SetProjectInitTime(CurrentPackedTime());
    if (ARequest.DragDrawn && Source->Pages()->Count() == 1 && Source->MountingMode() &&
        !D->MountingMode())
        Source->RemoveBranches(nullptr, nullptr);
    // The same type as ARequest, filled field by field without the file name, because the pages
    // are handed over directly.
    TInsertAlienArgs A;
    A.FileType = ARequest.FileType;
    A.Position = ARequest.Position;
    A.DragDrawn = ARequest.DragDrawn;
    A.KeepPageNumbers = ARequest.KeepPageNumbers;
    A.AskKeepPageNumbers = ARequest.AskKeepPageNumbers;
    A.AddLocalAskData = ARequest.AddLocalAskData;
    A.AddSuffix = ARequest.AddSuffix;
    A.Template = ARequest.Template;
    A.AutomaticRenaming = ARequest.AutomaticRenaming;
    A.RenameNew = ARequest.RenameNew;
    A.PageNumber = ARequest.PageNumber;
    // The pages leave the temporary project; what is not taken goes with it.
    std::vector<TDocPage*> Pages;
    // Taking page 0 each time keeps the order, as the rest move up. The pages must leave Source
    // before it is destroyed at the end of this function.
    while (Source->Pages()->Count() > 0) {
        TDocPage* P = Source->Pages()->Page(0);
        Source->RemovePage(P, false);
        Pages.push_back(P);
    }
    const bool Done = InsertAlienPages(AWindow, A, Pages, *Source);
    // Empty after a successful insertion, so this deletes pages only when they were refused.
    for (TDocPage* P : Pages)
        delete P;
    if (!Done && InIdle())
        LogMessage(QStringLiteral("Insert file: the pages of %1 were not inserted").arg(FileName));
    return Done;
}

void InsertProjectClick(TDocWindow& AWindow, QObject* ASender)
{
    if (!StandardClick(ci_InsertProject, ASender) || !AWindow.Drawing())
        return;
    TInsertFileRequest R;
    R.FileType = ls_Standard;
    R.Position = AWindow.Drawing()->PageIndex() + 1;
    // With the numbers kept from the start, InsertAlienPages does not reach its question about
    // them.
    R.KeepPageNumbers = true;
    R.RenameNew = true;
    InsertFile(AWindow, R);
}
