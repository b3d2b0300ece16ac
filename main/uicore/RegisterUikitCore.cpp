/*
 * Connects the lower libraries to the message boxes and dialogs: RegisterUikitCore hands them
 * small functions that turn a plain text or request into a call of the dialog family and its
 * answer into a bool or an index. Until it has run, those libraries lack these handlers. The
 * captures are empty, so the handlers stay valid after the function returns and read the program
 * title only when a box opens.
 */
#include "uicore/RegisterUikitCore.h"

#include "designations/ProjectCallbacks.h"
#include "files/IoUserInterface.h"
#include "files/OleLinks.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/ProcessServices.h"
#include "foundation/ProgramState.h"
#include "model/DrawServices.h"
#include "model/Texts.h"
#include "platform/rtl/Classes.h"
#include "uicore/Dialogs.h"
#include "uicore/History.h"

#include <QFileInfo>

namespace {

void ShowMessage(const String& AText, Byte AType)
{
    MessageDlgOk(ProgramTitle(), AText, AType);
}

// The choice is written back only when the dialog was confirmed with an entry selected, so on a
// false return the caller still has its old ItemIndex.
bool SelectDefinition(TDefinitionChoice& AChoice)
{
    TStringList Entries;
    for (const String& Entry : AChoice.Entries)
        Entries.Add(Entry);
    int Index = AChoice.ItemIndex;
    // OK without a selection returns true with Index -1, so the sign has to be tested as well;
    // otherwise the caller would take -1 as a chosen entry.
    if (!SelectFromList(AChoice.Caption, String(), Entries, true, false, Index, true) || Index < 0)
        return false;
    AChoice.ItemIndex = Index;
    return true;
}

// Files taken out of embedded objects come from the project, not from the user: a program among
// them is never started, only documents open with the desktop's program for their type.
bool OpenDocumentFile(const String& AFileName)
{
    const QFileInfo Info(AFileName);
    if (!Info.isFile() || Info.isExecutable())
        return false;
    // A command equal to the path itself would start the file instead of a program that shows it,
    // so it is refused just like a type without a command.
    const String Command = OpenCommandForFile(Info.absoluteFilePath());
    if (Command.isEmpty() || Command == Info.absoluteFilePath())
        return false;
    return StartProgram(Command, false) != 0;
}

} // namespace

void RegisterUikitCore()
{
    SetSettingsMessageProc([](int, const String& AText, const String& ADetail) {
        ShowMessage(ADetail.isEmpty() ? AText : AText + QStringLiteral("&&") + ADetail, mtWarning);
    });
    SetLanguageErrorHandler([](const String& AText) { ErrorMessageBox(AText); });
    SetPlainMessageHandler([](const String& AText) { ShowMessage(AText, mtPlain); });
    SetErrorMessageHandler([](const String& AText) { ErrorMessageBox(AText); });
    SetDrawMessageHandler([](const String& AText) { ErrorMessageBox(AText); });
    SetTextDrawFailureHandler([](const String& AText) { ShowMessage(AText, mtWarning); });
    SetErrorMessageProc([](const String& AText) { ErrorMessageBox(AText); });
    SetSelectFromListProc([](TSelectFromListRequest& ARequest) {
        TStringList Items;
        for (const String& Item : ARequest.Items)
            Items.Add(Item);
        int Index = ARequest.Index;
        if (!SelectFromList(ARequest.Caption, ARequest.Prompt, Items, true, false, Index,
                            ARequest.Sizeable))
            return false;
        ARequest.Index = Index;
        return true;
    });
    SetInputTextProc([](const String& ACaption, const String& APrompt, String& AValue) {
        return InputText(ACaption, APrompt, true, AValue, false);
    });
    SetAskYesNoProc([](const String& ACaption, const String& AText) {
        // Only the first button counts as yes. The answer 0, which comes back when no box could be
        // shown, therefore means no.
        return AskYesNo(ACaption, AText, mtConfirmation, false) == 1;
    });
    SetTypedTextsProc([](const QStringList& ATexts) {
        for (const String& T : ATexts)
            HashAddTextCase(T);
    });

    TIoUserInterface Io;
    Io.MessageBox = [](const String& AText) { ShowMessage(AText, mtWarning); };
    Io.ErrorBox = [](const String& AText) { ShowMessage(AText, mtError); };
    Io.InputText = [](const String& ACaption, const String& APrompt, String& AValue) {
        return InputText(ACaption, APrompt, true, AValue, false);
    };
    Io.ShowWarnings = [](const String& ACaption, const TStrings* ALines) {
        QStringList Lines;
        // A null list ends the loop at once and opens the window without lines.
        for (int i = 0; ALines && i < ALines->Count(); ++i)
            Lines << ALines->Strings(i);
        ShowTextWindow(ACaption, Lines);
    };
    Io.SelectDefinitionFile = &SelectDefinition;
    Io.Question = [](const String& AText) {
        return AskYesNo(ProgramTitle(), AText, mtConfirmation, false) == 1;
    };
    Io.Notice = [](const String& AText) { ShowMessage(AText, mtInformation); };
    SetIoUserInterface(Io);

    // The dialogs of embedded objects are windows: the program adds them to what is set here.
    TOleUserInterface Ole = OleUserInterface();
    Ole.ErrorBox = [](const String& AText) { ErrorMessageBox(AText); };
    Ole.Question = [](const String& ACaption, const String& AText) {
        return AskYesNo(ACaption, AText, mtConfirmation, false) == 1;
    };
    Ole.OpenDocument = &OpenDocumentFile;
    // Ole began as a copy of the current interface, so members set elsewhere survive this call. Io
    // above began empty and carries only what is assigned here.
    SetOleUserInterface(Ole);
}

THookList UikitCoreHooks()
{
    return {
        {"text input dialog", "dialogs", &HasShowTextInputDialog},
    };
}
