/*
 * Connects the lower layers with the dialogs by filling tables of callbacks. For each table the
 * current contents are copied, some entries replaced and the whole stored back, so entries set by
 * others survive. RegisterDialogs does this in blocks and calls RegisterEditorDialogs2a and
 * RegisterEditorDialogs3 in between, which change some of the same tables; each block therefore
 * has to take its copy after the previous one has stored its own. The callbacks mostly fetch the
 * drawing or page from the window, open the dialog and carry its answer back into the caller's
 * request.
 */
#include "dialogs/RegisterDialogs.h"

#include "commandcontrol/DocumentWindow.h"
#include "datadialogs/DataDialog.h"
#include "datadialogs/ShowDataDialog.h"
#include "dialogs/ActiveListDialog.h"
#include "dialogs/EditSymbolDialog.h"
#include "dialogs/EditorSmallDialogs.h"
#include "dialogs/FileNewDialog.h"
#include "dialogs/FindDialog.h"
#include "dialogs/LayerDialog.h"
#include "dialogs/NameDialog.h"
#include "dialogs/NewPage.h"
#include "dialogs/PageDialog.h"
#include "dialogs/RefIDSelectDialog.h"
#include "dialogs/RefRenameDialog.h"
#include "dialogs/RegisterEditorDialogs3.h"
#include "dialogs/RenameSymbolsDialog.h"
#include "dialogs/TagDialog.h"
#include "dialogs/TextInputDialog.h"
#include "dialogs/TextLinkDialog.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowFileServices.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/commands/CommandSupport.h"
#include "foundation/Language.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "links/SymbTextLink.h"
#include "model/CompTexts.h"
#include "uicore/Dialogs.h"
#include "uikit/MrlEdit.h"

#include <QPointer>

namespace {

void RegisterEditorDialogs2a()
{
    // Mode 2 is the list set-up's choice of a layer or a group; the others only choose layers.
    SetShowLayerDialog([](TObject* AProject, int AMode, TObject* APage, TLayControl& ALayers) {
        const bool Select = AMode == 2;
        // Project and page arrive as plain TObject pointers. The casts give null for a null or
        // differently typed object, and that null is passed on to the dialog.
        return ShowLayerDialog(ALayers, dynamic_cast<TDrawing*>(AProject), AMode, Select, true,
                               Select, dynamic_cast<TDocPage*>(APage));
    });
    // The list set-up's choice of a page: any page chosen on OK counts, the current one too
    // (-2 names no page of the caller's).
    SetShowPageChooserDialog([](TObject* AProject, TObject*& APage) {
        auto* Drawing = dynamic_cast<TDrawing*>(AProject);
        int PageNo = -2;
        if (!Drawing || !SelectPage(nullptr, Drawing, mo_None, nullptr, PageNo))
            return false;
        // Page numbers count from 1 and the page list from 0, so PageNo 3 fetches Page(2). A
        // number outside the list sets APage to null and reports failure, while a cancelled dialog
        // returned above and left APage as it was.
        APage = PageNo >= 1 && PageNo <= Drawing->Pages()->Count()
                    ? Drawing->Pages()->Page(PageNo - 1)
                    : nullptr;
        return APage != nullptr;
    });
    // The handler acts only for a TDocWindow and only when StandardClick accepts the command; the
    // cast gives null for another kind of document window, which ends the click without effect.
    RegisterDocHandler(QStringLiteral("ViewLayClick"),
                       [](IDocumentWindow& AWindow, QObject* ASender, const QVariantList&) {
                           auto* Window = dynamic_cast<TDocWindow*>(&AWindow);
                           if (Window && StandardClick(ci_ViewLay, ASender))
                               ViewLayClick(*Window);
                       });
    TEditorDialogs2Services Editor2 = EditorDialogs2Services();
    Editor2.OpenFindDialog = [](TDocWindow& AWindow, bool AReplace) {
        OpenFindDialog(AReplace, AWindow);
    };
    Editor2.FindNextText = [](TDocWindow& AWindow) { FindNextText(AWindow, false, true); };
    Editor2.FoundCount = [](TDocWindow& AWindow) { return AWindow.FindFoundCount(); };
    Editor2.ShowActiveListDialog =
        [](TDocWindow& AWindow, const String& ACaption, const String& AMsg, const String& AC2,
           const TStringList* AL3, const TStringList* AL2, TStringList& ANames, const String& AC3) {
            std::vector<TObject*> Objects;
            for (int I = 0; I < ANames.Count(); ++I)
                Objects.push_back(ANames.Objects(I));
            // The guarded pointer becomes null when the window is destroyed, so a jump from the
            // list then returns false instead of reaching a deleted window. A captured reference
            // would not notice this.
            QPointer<TDocWindow> Window(&AWindow);
            return ShowActiveListDialog(
                AMsg, ACaption, AC2, AC3, ANames, AL2, AL3, Objects,
                [Window](TObject* AObject, int APage, bool ASafe, bool ASelect, bool AKeep) {
                    return Window && Window->GotoObject(AObject, APage, ASafe, ASelect, AKeep);
                });
        };
    Editor2.OpenTextLinkDialog = &OpenTextLinkDialogFor;
    Editor2.RefreshTextLinkDialog = [](TDocWindow& AWindow) {
        // One text link dialog is shared by all windows. The owner test keeps a window from
        // refreshing a dialog that currently works for another one.
        if (TTextLinkDialog* L = TextLinkDialog(); L && L->IsOwner(&AWindow))
            L->UpdateTexts();
    };
    Editor2.FollowTextLinkDialog = [](TDocWindow& AWindow, TGdrText* AText, TObject* ARefObject) {
        // The current page goes along with the text, so the dialog is set by where the window
        // stands at the time of the call.
        if (TTextLinkDialog* L = TextLinkDialog(); L && L->IsOwner(&AWindow))
            L->FindAndSet(AText, AWindow.CurPage(), ARefObject);
    };
    SetEditorDialogs2Services(std::move(Editor2));
    TDataDialogExtensions Data = DataDialogExtensions();
    Data.ShowNameDialog = &ShowNameDialogFor;
    Data.ForgetTextLink = [] {
        // The callback is given no window, so there is no owner test here: text, page and object
        // are reset for whichever window the dialog serves.
        if (TTextLinkDialog* L = TextLinkDialog())
            L->FindAndSet(nullptr, nullptr, nullptr);
    };
    SetDataDialogExtensions(std::move(Data));
}

} // namespace

void RegisterDialogs()
{
    TDocFileDialogs Files = DocFileDialogs();
    Files.SaveTemplateData = [](TDocWindow& AWindow) {
        // A window without a drawing or a current page saves no template data, and the caller is
        // not told.
        if (AWindow.Drawing() && AWindow.CurPage())
            SaveTemplateData(*AWindow.Drawing(), *AWindow.CurPage());
    };
    SetDocFileDialogs(std::move(Files));

    TPageServices Pages = PageServices();
    // Insert Page and Next Page on the last page; only the latter offers standard files.
    Pages.NewPageAfterCurrent = [](TDocWindow& AWindow) {
        TDrawing* D = AWindow.Drawing();
        if (!D)
            return false;
        // With 5 pages, an index of 5 gives position 6, copy index 5 and true as the last
        // argument; an index of 3 gives position 4, copy index 3 and false.
        const int Index = D->PageIndex();
        return AskAndInsertNewPage(&AWindow, Index + 1, Index, false, Index >= D->Pages()->Count());
    };
    Pages.InsertNewPage = [](TDocWindow& AWindow, int APosition, int ACopyIndex,
                             TPageFunction AFunction, const String& ATemplate, bool ASuffixAdd) {
        return InsertNewPage(&AWindow, APosition, ACopyIndex, AFunction, ATemplate, false,
                             ASuffixAdd);
    };
    Pages.SelectPage = [](TDocWindow& AWindow, int ACurrent) {
        // ACurrent is preset as the page number and overwritten by the dialog. The result is
        // zero-based, so page 4 returns 3, and -1 stands for a cancelled choice.
        int PageNo = ACurrent;
        if (!SelectPage(&AWindow, AWindow.Drawing(), mo_None, nullptr, PageNo))
            return -1;
        return PageNo - 1;
    };
    SetPageServices(std::move(Pages));

    TPageOperationServices Ops = PageOperationServices();
    Ops.PageDataDialog = [](TDocWindow& AWindow, const std::vector<TDocPage*>& APages) {
        TSymbTextLink* Link = AWindow.SymbTextLink();
        if (!Link || APages.empty())
            return false;
        // The pages' texts gathered like a mixed selection.
        Link->SetCompareData(false);
        // Comparing is off while the first page is read, so its texts form the base, and on from
        // the second page, which is then held against what was gathered. Switching it on before
        // the first page would compare with leftovers of an earlier use of the link.
        for (std::size_t K = 0; K < APages.size(); ++K) {
            Link->GetPage(APages[K]);
            Link->SetCompareData(true);
        }
        bool FromDatabase = false;
        // The front page stands for the whole set in this call, and the size test tells the dialog
        // whether it really is a single page.
        if (!ShowDataDialog(AWindow.InDesignSymbol(), false, false, APages.size() == 1, false,
                            dm_Change, ns10, 1, AWindow.Drawing(), APages.front(), Link, nullptr,
                            nullptr, nullptr, nullptr, ot_Page, FromDatabase))
            return false;
        // The link now holds the edited texts and writes them to each of the pages. This is
        // reached only after OK.
        for (TDocPage* P : APages)
            Link->SetPage(P);
        return true;
    };
    SetPageOperationServices(std::move(Ops));
    SetShowTextInputDialog(&ShowTextInputForm);

    TEditorDialogServices Editor = EditorDialogServices();
    Editor.ShowIndexSetupDialog = [](TDocWindow& AWindow, bool) {
        // Without a drawing the caller gets this result with its default values, so those have to
        // read as nothing chosen.
        TListSetupResult R;
        if (!AWindow.Drawing())
            return R;
        R.ModalResult = ShowIndexSetupDialog(*AWindow.Drawing(), R.PageIndex, R.Changed);
        return R;
    };
    SetEditorDialogServices(std::move(Editor));

    // The unit button takes over the article, type and function of a unit.
    TDataDialogExtensions Data = DataDialogExtensions();
    Data.UnitButton = [](TDataDialog& AForm) {
        const TCompTexts* Unit = ShowUnitsDialog(AForm.Drawing);
        if (!Unit)
            return;
        // A form may lack some of these boxes; a null box is skipped. AnyChanges is set only when
        // a text really differs, so choosing a unit whose three texts are already entered does not
        // mark the form as changed.
        const std::pair<TMrlEdit*, String> Boxes[] = {{AForm.ArticleBox, Unit->Article()},
                                                      {AForm.TypeBox, Unit->SymbType()},
                                                      {AForm.FunctionBox, Unit->SymbFunction()}};
        for (const auto& [Box, Text] : Boxes)
            if (Box && Box->Text() != Text) {
                Box->SetText(Text);
                AForm.AnyChanges = true;
            }
    };
    SetDataDialogExtensions(std::move(Data));

    // Layers, find and replace, text links, component names and active lists.
    RegisterEditorDialogs2a();
    // Both calls have stored their entries when the next table is copied. A copy of the
    // EditorDialogs2 table taken before them and stored afterwards would wipe out the find, active
    // list and text link entries again.
    RegisterEditorDialogs3();
    // The data tags, the designation mapping, renaming and replacing symbols.
    TEditorDialogs2Services Tags = EditorDialogs2Services();
    Tags.ShowTagDialog = [](TDocWindow& AWindow, TTagStringsList& ALists, TStringList* AValues,
                            String& AModelTag, bool ASilent, int APageIndex) {
        // The tag dialog passes keep, select and safe in this order, while GotoObject expects
        // safe, select, keep. All three are bool, so the compiler would not report a mix-up; the
        // lambda does the reordering.
        auto Goto = [&AWindow](TObject* AObject, int APageNo, bool AKeep, bool ASelect,
                               bool ASafe) {
            return AWindow.GotoObject(AObject, APageNo, ASafe, ASelect, AKeep);
        };
        // A given value list is passed and also announced by its own flag, since AValues may be
        // null.
        return ShowTagDialog(ALists, AValues, AModelTag, APageIndex, Goto, AValues != nullptr,
                             ASilent);
    };
    Tags.ShowRefIDSelectDialog = [](TDocWindow& AWindow, TSelectArea& AArea) {
        // Without a drawing the answer is false and the dialog is not opened.
        return AWindow.Drawing() && ShowRefIDSelectDialog(AArea, *AWindow.Drawing());
    };
    Tags.ShowRefRenameDialog = [](TDocWindow& AWindow, int AChanged, const TRefIDRec& AOld,
                                  const TRefIDRec& ANew, bool AIsRefFrame, bool APagesCheck,
                                  bool ASymbolsCheck, bool AChangeAll, TRefRenameStatus& AStatus) {
        // The syntax decides how the designations are written in the captions. It comes from the
        // drawing's own store, or from the default when there is no drawing or no store.
        const TReferenceIDs* Store =
            AWindow.Drawing() ? AWindow.Drawing()->ReferenceIDs() : nullptr;
        return ShowRefRenameDialog(AChanged, AOld, ANew,
                                   Store ? Store->Syntax() : DefaultRefIDSyntax(), AIsRefFrame,
                                   APagesCheck, ASymbolsCheck, AChangeAll, AStatus);
    };
    Tags.ShowRenameSymbolsDialog = [](TDocWindow& AWindow, TRenameDialogRequest& R) {
        // Options and start number are not copied into the arguments: the dialog gets them by
        // reference further down and changes them in the request directly.
        TRenameSymbolsArgs A;
        A.Caption = R.Caption.isEmpty() ? GetLanguageText(1728) : R.Caption;
        A.ShowDontShow = R.ShowChk;
        A.ShowModelOptions = R.ShowModelOptions;
        A.CurrentPathNaming = R.CurrentPathNaming;
        A.HasTerminals = R.TerminalsPresent;
        A.AnyWireNumbers = R.AnyWireNumbers;
        A.AnyLineNumbers = R.AnyLineNumbers;
        A.ShowWithPages = R.WithPages;
        A.ShowStartNo = R.ShowStartNo;
        A.TagLists = R.TagLists;
        A.TagValues = R.TagValues;
        A.ModelName = R.ModelName;
        A.Area = R.Area;
        A.Drawing = AWindow.Drawing();
        bool NamesSet = false;
        const bool Ok = ShowRenameSymbolsDialog(A, R.Status, R.StartNo, NamesSet);
        // Both flags are overwritten in any case. NamesSet starts as false and becomes true only
        // after OK, so a cancelled dialog resets what the request held before.
        R.TerminalNamesSet = NamesSet;
        // Terminals given one common name keep their pins apart by renaming them.
        R.ForceTerminalPins = NamesSet;
        return Ok;
    };
    SetEditorDialogs2Services(std::move(Tags));
    TSymbolDialogServices Symbols = SymbolDialogServices();
    Symbols.EditSymbol = [](TDocWindow& AWindow, TReplaceSymbolRequest& R) {
        // The dialog works on local copies, so the request keeps its old flags and names when it
        // is cancelled. A new name that is already given is announced by the flag before All.
        bool All = false, AllOnPage = false;
        Cardinal Mask = R.Flags;
        String OldName, NewName = R.NewName;
        if (!ShowEditSymbolDialog(AWindow.Drawing(), R.Symbol, R.AreaCount, !R.NewName.isEmpty(),
                                  All, AllOnPage, Mask, OldName, NewName))
            return false;
        R.Flags = Mask;
        R.OldName = OldName;
        R.NewName = NewName;
        R.ReplaceAll = All;
        R.AllOnPage = AllOnPage;
        return true;
    };
    SetSymbolDialogServices(std::move(Symbols));
}
