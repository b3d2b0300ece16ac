/*
 * Connects this library's dialogs and checks to the document window through slot structs, named
 * handlers and hooks. The callbacks look up the terminal row editor when they run, so it is
 * created on demand and not at registration. Handlers receive the abstract window and cast it to
 * TDocWindow before they use it.
 */
#include "wizard/RegisterWizard.h"

#include "commandcontrol/DocumentWindow.h"
#include "dialogs/SymbolWizard.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "wizard/CheckChangeSymbolRefIds.h"
#include "wizard/FormWizardComp.h"
#include "wizard/TerminalRowDlg.h"

void RegisterWizard()
{
    TTerminalRowServices Rows;
    Rows.AddTerminalRow = [](TDocWindow& AWindow, const String& ARowName) {
        // An existing editor of this window is reused, which keeps its tabs; a new one gets the
        // window as its Qt parent.
        TTerminalRowDlg* E = TerminalRowDlgOf(AWindow);
        if (!E)
            E = new TTerminalRowDlg(&AWindow);
        E->show();
        E->AddTerminalRow(ARowName, true);
    };
    Rows.Update = [](TDocWindow& AWindow) {
        // A hidden editor is skipped, and none is created just for an update.
        if (TTerminalRowDlg* E = TerminalRowDlgOf(AWindow); E && E->isVisible())
            E->UpdateCurrent();
    };
    Rows.ShowTerminalRowDialogs = &ShowTerminalRowDialogs;
    Rows.WindowClosing = &DestroyTerminalRowDlg;
    SetTerminalRowServices(std::move(Rows));
    RegisterDocHandler(QStringLiteral("FunctionsShowTermRow"),
                       [](IDocumentWindow& AWindow, QObject*, const QVariantList&) {
                           if (auto* Window = dynamic_cast<TDocWindow*>(&AWindow))
                               ShowTermRowForSelection(*Window);
                       });
    RegisterDocHandler(QStringLiteral("FunctionsComponentWizardClick"),
                       [](IDocumentWindow& AWindow, QObject*, const QVariantList&) {
                           // The cast may give null, in which case the wizard runs without a
                           // drawing.
                           auto* Window = dynamic_cast<TDocWindow*>(&AWindow);
                           String Result;
                           RunComponentWizard(QStringLiteral("test"),
                                              Window ? Window->Drawing() : nullptr, String(), 0,
                                              true, Result, Window);
                       });
    // The wizard closes for a symbol design its generator hands over, and reopens after it.
    SetSymbolDesignReturnHook([](QWidget* AWindow) {
        if (qobject_cast<TFormWizardComp*>(AWindow))
            LookedForCompWizard() = true;
    });
    SetRefIdChangeCheck([](TDocWindow& AWindow, TUndoList* AUndoList, TDocPage* APage,
                           TObject* AObject, bool AChangeAll, TFrameOrPageAction AAction,
                           const TRefIDSyntax& ASyntax, const TRefIDRec& AOldRefID,
                           TSymbTextLink* ASymbTextLink) {
        // The checker lives for one call, so nothing carries over between two changes.
        TCheckChangeSymbolRefIds Check(AWindow, AUndoList);
        return Check.Execute(APage, AObject, ASymbTextLink, AOldRefID, ASyntax, AAction,
                             AChangeAll);
    });
    // A page whose designation the page data changed.
    TPageOperationServices Pages = PageOperationServices();
    // Pages starts as a copy of the current services, so storing it back replaces this one slot
    // and keeps the others.
    Pages.CheckPageRefIdChange = &CheckPageRefIdChange;
    SetPageOperationServices(std::move(Pages));
}
