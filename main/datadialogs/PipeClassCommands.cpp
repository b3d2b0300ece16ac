/*
 * Connects two document-window commands to the pipe-class provider and the symbol browser.
 * Register wraps each command so that it runs only for a window with a drawing and, where there is
 * a host, with the host's consent. Both commands fetch an article list, narrow the database with
 * it if it is not blank, and switch to the symbol command before the browser opens; one takes
 * class and diameter from the dialog, the other from the selected line. Provider exceptions end
 * here as a message.
 */
#include "datadialogs/PipeClassCommands.h"

#include "commandcontrol/DocumentWindow.h"
#include "database/library/client/KvnDBDlg.h"
#include "datadialogs/PipeClass.h"
#include "datadialogs/PipeClassDialog.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "docwindow/DocWindowServices.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/gui/UiHelpers.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "selection/SelectStatus.h"
#include "uicore/Dialogs.h"

#include <memory>

namespace {

constexpr Word txNoPipeArticles = 4104;
constexpr Word txArticlesRefused = 4105;

void ToSymbolCommand(TDocWindow& AWindow)
{
    // A symbol command that is already current is left running rather than changed to again.
    if (AWindow.CurCommand() != c_Symbol)
        AWindow.ChangeCommand(c_Symbol, false);
}

void OpenDatabaseBrowser(TDocWindow& AWindow)
{
    if (const auto& Open = SymbolSourceServices().OpenSymbolMenu)
        Open(AWindow, true);
}

void Register(const char* AName, int ACmdId, bool (*ACommand)(TDocWindow&))
{
    // The handler outlives this call, so it holds the id and the function pointer by value.
    RegisterDocHandler(
        QString::fromLatin1(AName),
        [ACmdId, ACommand](IDocumentWindow& AWindow, QObject* ASender, const QVariantList&) {
            auto* Window = dynamic_cast<TDocWindow*>(&AWindow);
            IDocWindowHost* Host = DocWindowHost();
            // The host is asked last, so only for a window that has a drawing; without a host the
            // command runs directly.
            if (Window && Window->Drawing() && (!Host || Host->DoStandardOnClick(ACmdId, ASender)))
                ACommand(*Window);
        });
}

} // namespace

bool PipeClassDatabaseMenu(TDocWindow& AWindow)
{
    std::unique_ptr<TPipeClassDialog> Dialog;
    try {
        Dialog = std::make_unique<TPipeClassDialog>(&AWindow);
    } catch (const std::exception& E) {
        ErrorMessageBox(QString::fromUtf8(E.what()));
        return false;
    }
    Dialog->SetStyle(2);
    if (!Dialog->Execute())
        return false;
    String Articles;
    try {
        // The hourglass belongs to the try block, so it is gone before the handler's message box
        // appears.
        THourglass Busy;
        Articles = Dialog->Articles();
    } catch (const std::exception& E) {
        ErrorMessageBox(QString::fromUtf8(E.what()));
        return false;
    }
    Dialog.reset();
    ToSymbolCommand(AWindow);
    // A blank article list leaves the database selection alone and the browser still opens,
    // whereas PlaceFromPipeClass stops there.
    if (!Articles.trimmed().isEmpty())
        kvndbdlg::SelectDBArticles(Articles);
    OpenDatabaseBrowser(AWindow);
    AWindow.SetDrawingNeedToBeRePainted(true);
    return true;
}

bool PlaceFromPipeClass(TDocWindow& AWindow)
{
    const TSelectStatus* S = AWindow.SelectStatus();
    const TGdrLine* Line = S ? S->CurLine : nullptr;
    if (!Line)
        return false;
    // A line without texts leaves both empty, and the provider is still asked.
    String Spec, Dn;
    if (const TLineTexts* Texts = Line->LineTexts()) {
        Spec = Texts->SymbFunction();
        Dn = Texts->SymbType();
    }
    String Articles;
    try {
        THourglass Busy;
        Articles = GetPipeClassArticles(Spec, Dn);
    } catch (const std::exception& E) {
        MessageDlgOk(ProgramTitle(),
                     QStringLiteral("PipeClass Api Error:\r") + QString::fromUtf8(E.what()),
                     mtError);
        return false;
    }
    if (Articles.trimmed().isEmpty()) {
        MessageDlgOk(ProgramTitle(), GetLanguageText(txNoPipeArticles), mtInformation);
        return false;
    }
    // The list is tried before the command changes, so a refusal leaves the window's current
    // command as it was.
    if (!kvndbdlg::SelectDBArticles(Articles)) {
        MessageDlgOk(ProgramTitle(), GetLanguageText(txArticlesRefused), mtInformation);
        return false;
    }
    ToSymbolCommand(AWindow);
    kvndbdlg::HideDBSearchEditControls();
    OpenDatabaseBrowser(AWindow);
    return true;
}

void RegisterPipeClassCommands()
{
    Register("FunctionsDravoPipeClassDBMenuClick", ci_FunctionsDravoPipeClassDBMenu,
             &PipeClassDatabaseMenu);
    Register("FunctionsDravoPlaceFromPipeClassClick", ci_FunctionsDravoPlaceFromPipeClass,
             &PlaceFromPipeClass);
}
