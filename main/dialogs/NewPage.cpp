/*
 * Adds a page to an open project in two stages: it asks for the kind of page, then inserts that
 * kind at a position. The radio buttons follow the list from OfferedPageFunctions, so a button's
 * id is the index of its kind in that list. A kind that has templates leads on to a second dialog,
 * and the file chosen there turns the insertion into that of a standard file. The insertion goes
 * through the callbacks in PageServices, after which current-path names and contact references are
 * brought up to date. Success is judged by comparing the page count before and after.
 */
#include "dialogs/NewPage.h"

#include "designations/ReferenceIDs.h"
#include "dialogs/FileNewDialog.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/DocRenaming.h"
#include "document/Drawing.h"
#include "document/PageReference.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/commands/InsertPages.h"
#include "docwindow/commands/ReferenceCommands.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/UiHelpers.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <limits>

namespace {

struct TOffered {
    Word Text;
    TPageFunction Function;
};

// Finds the language text number of a kind by a linear search. A kind without an entry gives 0, so
// a kind added to OfferedPageFunctions needs a row here too.
Word ItemText(TPageFunction AFunction)
{
    static const TOffered Table[] = {
        {676, pf_Normal}, {677, pf_Ignore}, {678, pf_Unit},     {679, pf_Index},
        {680, pf_Part},   {902, pf_Comp},   {864, pf_Power},    {982, pf_Term},
        {1021, pf_Cable}, {1034, pf_PLC},   {1700, pf_Divider}, {741, pf_Standard},
    };
    for (const TOffered& O : Table)
        if (O.Function == AFunction)
            return O.Text;
    return 0;
}

// An empty schematic page takes the designation of the page that was current.
void InheritPageReferenceID(TDocPage* APage, const TDocPage* AFrom)
{
    if (!APage || !AFrom || APage->PageType() != pt_Schematic || !AFrom->ReferenceID() ||
        AFrom->ReferenceID()->Empty())
        return;
    if (APage->ReferenceID() && !APage->ReferenceID()->Empty())
        return;
    // The page gets its own copy, owned through the unique_ptr, so the two pages do not share one
    // designation object.
    APage->ReplaceReferenceID(std::unique_ptr<TObjectRefID>(AFrom->ReferenceID()->Copy()));
}

} // namespace

// Builds the list in display order, which is also the index order of the radio buttons. Program
// type 1 without standards gives the five basic kinds and pf_Divider, six in all; type 2 adds
// pf_Comp, pf_Term, pf_Cable and pf_PLC and comes to ten.
QList<TPageFunction> OfferedPageFunctions(int AProgramType, bool AWithStandards)
{
    QList<TPageFunction> L = {pf_Normal, pf_Ignore, pf_Unit, pf_Index, pf_Part};
    if (AProgramType != 1 && AProgramType != 4)
        L << pf_Comp;
    if (AProgramType == 3)
        L << pf_Power;
    if (AProgramType == 2)
        L << pf_Term << pf_Cable << pf_PLC;
    L << pf_Divider;
    if (AWithStandards)
        L << pf_Standard;
    return L;
}

TNewPageDialog::TNewPageDialog(QWidget* AOwner, bool AWithStandards) : TMrlDialog(AOwner)
{
    setObjectName(QStringLiteral("NewPageDialog"));
    auto* Column = new QVBoxLayout(this);
    PageFunctionGrp = new QGroupBox(this);
    Items = new QButtonGroup(this);
    Column->addWidget(PageFunctionGrp);
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch();
    auto* Ok = new QPushButton(GetLanguageText(119), this);
    Ok->setDefault(true);
    auto* Cancel = new QPushButton(GetLanguageText(56), this);
    Buttons->addWidget(Ok);
    Buttons->addWidget(Cancel);
    Column->addLayout(Buttons);
    connect(Ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    FillPageFunctions(AWithStandards);
    // Static, so the position is shared by successive dialogs and outlives each of them.
    static TFormPos Pos;
    RememberFormPos(this, Pos);
}

void TNewPageDialog::FillPageFunctions(bool AWithStandards)
{
    SetCaptionText(674);
    PageFunctionGrp->setTitle(GetLanguageText(675));
    auto* Radios = new QVBoxLayout(PageFunctionGrp);
    // Kept in the dialog because AskPageFunction turns the checked id back into a kind through
    // this list.
    FFunctions = OfferedPageFunctions(ProgramType(), AWithStandards);
    for (int I = 0; I < FFunctions.size(); ++I) {
        auto* Radio = new QRadioButton(GetLanguageText(ItemText(FFunctions[I])), PageFunctionGrp);
        Items->addButton(Radio, I);
        Radios->addWidget(Radio);
    }
    SetItemIndex(0);
}

int TNewPageDialog::ItemIndex() const
{
    return Items->checkedId();
}

void TNewPageDialog::SetItemIndex(int AIndex)
{
    // The chosen kind holds the keys, so the arrow keys choose another and Return takes it.
    if (QAbstractButton* B = Items->button(AIndex)) {
        B->setChecked(true);
        B->setFocus();
    }
}

// APageFunction is written whenever a button is checked, even when the dialog is cancelled, so
// callers must look at the result first. For a kind with templates the result of the second dialog
// replaces that of the first: cancelling there cancels the whole question.
bool AskPageFunction(bool AWithStandards, TPageFunction& APageFunction, String& ATemplateFile)
{
    ATemplateFile.clear();
    bool Result = false;
    {
        TNewPageDialog Form(nullptr, AWithStandards);
        Result = RunForm(&Form, QStringLiteral("TNewPageDialog"));
        const int Index = Form.ItemIndex();
        if (Index >= 0 && Index < Form.PageFunctions().size())
            APageFunction = Form.PageFunctions()[Index];
    }
    if (Result && TemplatePageFunctions().contains(APageFunction)) {
        bool CanCreate = false;
        TFileNewResult Chosen;
        Result = ShowFileNewDialog(false, {APageFunction}, CanCreate, Chosen);
        if (Result)
            ATemplateFile = Chosen.FileName;
    }
    ProcessMessagesGuarded();
    return Result;
}

bool InsertNewPage(QWidget* AWindow, int APosition, int ACopyIndex, TPageFunction APageFunction,
                   const String& ATemplateFile, bool AForceSchematic, bool ASuffixAdd)
{
    auto* W = qobject_cast<TDocWindow*>(AWindow);
    TDrawing* D = W ? W->Drawing() : nullptr;
    if (!D)
        return false;
    const TPageServices& S = PageServices();
    TDocPages* Pages = D->Pages();

    // 1. Whether current-path names follow the pages that move.
    TCPRenameData Rename;
    bool RenameNeeded = false;
    // Pages move only when the new one goes in at or before the last position: with 5 pages,
    // position 5 moves one page and position 6 none. The check runs before the insertion and fills
    // Rename, which step 5 uses afterwards.
    if (!ASuffixAdd && APosition <= Pages->Count() && D->CurrentPathNaming &&
        APageFunction != pf_Unit && APageFunction != pf_Divider && APageFunction != pf_Standard)
        RenameNeeded = D->CheckCurrentPathRename(D, nullptr, APosition - 1, ns10, false, true,
                                                 false, Rename) == ca_Rename;

    // 2. A template goes in as a standard file.
    bool AsTemplate = false;
    if (!IsBlank(ATemplateFile)) {
        // Must be set before the kind is overwritten. A page that was asked for as pf_Standard
        // does not count as a template and keeps the question about page numbers.
        AsTemplate = APageFunction != pf_Standard;
        APageFunction = pf_Standard;
    }
    // 3.
    const int CountBefore = Pages->Count();
    // Taken now because the insertion may change the current page, and the new page inherits its
    // designation from the old one.
    TDocPage* Remembered = W->CurPage();

    // 4.
    switch (APageFunction) {
    case pf_Unit:
    case pf_Standard: {
        if (!S.InsertFile)
            return false;
        TInsertFileRequest R;
        R.FileType = APageFunction == pf_Unit ? ls_Unit : ls_Standard;
        R.Position = APosition;
        R.FileName = APageFunction == pf_Standard ? ATemplateFile : String();
        R.RenameNew = APageFunction == pf_Standard;
        R.Template = AsTemplate;
        R.AddSuffix = ASuffixAdd;
        R.AskKeepPageNumbers = !AsTemplate;
        S.InsertFile(*W, R);
        // The designation is passed on when exactly one page was added and it has no drawing; a
        // file that brought several pages or some content keeps what it has.
        if (APageFunction == pf_Standard && Pages->Count() == CountBefore + 1 && W->CurPage() &&
            W->CurPage()->NoDrawing(true, true))
            InheritPageReferenceID(W->CurPage(), Remembered);
        break;
    }
    case pf_Index:
    case pf_Part:
    case pf_Comp:
    case pf_Term:
    case pf_Cable:
    case pf_PLC:
        if (S.InsertListPage)
            S.InsertListPage(*W, APosition, APageFunction, ASuffixAdd);
        break;
    case pf_Divider:
        if (S.InsertDividerPage)
            S.InsertDividerPage(*W, APosition);
        break;
    default: {
        // An empty project has no page to copy a format from, and the clamp below needs an upper
        // bound of at least 0.
        if (!S.InsertPage || CountBefore == 0)
            return false;
        // At the end the new page takes the current page's format, in the middle the format
        // of the page that will follow it.
        const TDocPage* Model = APosition > CountBefore
                                    ? (Remembered ? Remembered : Pages->Page(CountBefore - 1))
                                    : Pages->Page(std::clamp(ACopyIndex, 0, CountBefore - 1));
        // Any position past the end becomes the next free one: with 5 pages, 9 becomes 6.
        if (APosition > CountBefore)
            APosition = CountBefore + 1;
        // InsertPage has no position argument, so the drawing's page index must be set first.
        D->SetPageIndex(APosition);
        TDocPage* P = S.InsertPage(*W, Model->SizeName(), Model->PageType(), ASuffixAdd, String(),
                                   Model->PageReference(), Model->ISOangle(), Model->Grid(),
                                   Model->TextCorner(), Model->Scale(), APageFunction);
        if (!P)
            break;
        if (P->PageType() == pt_Ignore || AForceSchematic)
            P->SetPageType(pt_Schematic);
        P->SetPageFunction(APageFunction);
        if (APageFunction == pf_Ignore)
            if (TPageReference* Ref = P->PageReference()) {
                Ref->SetMainRef(mr_None);
                Ref->SetActive(false);
            }
        InheritPageReferenceID(P, Remembered);
        D->UpdateNewPageReferenceChain(W->DrawControl(), P);
        W->FullScreenRedraw();
        break;
    }
    }

    // 5.
    if (RenameNeeded) {
        TWaitCursor Wait;
        D->UpdateCurrentPathNames(W->DrawControl(), true, true, false, false, APosition,
                                  W->CurPage(), D, false, Rename, nullptr, false);
    }
    // 6.
    if (ProgramType() == 2 || ProgramType() == 3) {
        TContactRefHookScope Hook(*W);
        // The page index was set from a position that counts from 1, so 1 is taken off and the
        // result held at 0 or above.
        D->UpdateReference(W->DrawControl(), true, D, std::max(D->PageIndex() - 1, 0),
                           W->CurPage());
    }
    // Cancelled file choices and divider titles insert nothing: the callers must see that.
    return Pages->Count() > CountBefore;
}

bool AskAndInsertNewPage(QWidget* AWindow, int APosition, int ACopyIndex, bool ASuffixAdd,
                         bool AWithStandards)
{
    // pf_Normal stands if the dialog ends with no button checked.
    TPageFunction Function = pf_Normal;
    String TemplateFile;
    if (!AskPageFunction(AWithStandards, Function, TemplateFile) ||
        !qobject_cast<TDocWindow*>(AWindow))
        return false;
    return InsertNewPage(AWindow, APosition, ACopyIndex, Function, TemplateFile, false, ASuffixAdd);
}
