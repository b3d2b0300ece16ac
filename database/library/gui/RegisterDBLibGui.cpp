#include "database/library/gui/RegisterDBLibGui.h"

#include "database/library/core/DBLanguage.h"
#include "database/library/core/DBLibrary.h"
#include "database/library/core/DBLinks.h"
#include "database/library/core/DBLogin.h"
#include "database/library/core/ErrorCapture.h"
#include "database/library/gui/DBLibraryGui.h"
#include "database/library/gui/DBLoginDialog.h"
#include "database/library/gui/DBMessageDialog.h"
#include "uicore/Dialogs.h"

namespace {

bool GWindowsShown = false;

// A test's answerer or a caller without a user answers instead of the library's windows, which
// would wait for a click.
bool OwnWindows()
{
    return GWindowsShown && !HasDialogAnswerer() && !TDialogsWithoutUser::Active();
}

void PresentMessage(const String& Caption, const String& Text, TDBMsgIcon Icon)
{
    if (OwnWindows())
        DBMessageOk(Caption, Text, int(Icon));
    else
        MessageDlgOk(Caption, Text, Byte(Icon));
}

bool AskLogin(TmrlDBConnection* Connection, bool PasswordOnly, String& User, String& Password)
{
    if (OwnWindows())
        return RunDBLoginDialog(Connection, PasswordOnly, User, Password);
    // Without the library's windows only the password is asked for, as one line of text; the
    // stored one is not handed to that request, which the log may show.
    String Entered;
    if (!InputText(GetDBLanguageText(PasswordOnly ? 206 : 117), GetDBLanguageText(119), true,
                   Entered, false))
        return false;
    Password = Entered;
    return true;
}

bool ConfirmOpen(const String& FileName)
{
    const String Caption = GetDBLanguageText(127);
    const String Text = QStringLiteral("Open the file \"%1\"?").arg(FileName);
    if (OwnWindows())
        return DBMessageYesNo(Caption, Text, 3) == 1;
    return AskTwoButtons(Caption, Text, GetDBLanguageText(2), GetDBLanguageText(3), mtConfirmation,
                         true) == 1;
}

} // namespace

int DBAskButtons(const String& ACaption, const String& AText, int ADlgType,
                 const QList<Word>& AButtonTexts)
{
    QStringList texts;
    for (Word number : AButtonTexts)
        texts << GetDBLanguageText(number);
    return DBAskButtonTexts(ACaption, AText, ADlgType, texts);
}

int DBAskButtonTexts(const String& ACaption, const String& AText, int ADlgType,
                     const QStringList& AButtons)
{
    std::array<String, 4> texts;
    const int count = std::min(int(AButtons.size()), 4);
    for (int i = 0; i < count; ++i)
        texts[size_t(i)] = AButtons[i];
    bool unused = false;
    if (OwnWindows())
        return DBMessageDialogEx(ACaption, AText, ADlgType, unused, String(), false, texts[3],
                                 texts[2], texts[1], texts[0], count);
    return MessageDialogEx(ACaption, AText, Byte(ADlgType), Word(count), 1, texts[0], texts[1],
                           texts[2], texts[3], true, false, String(), unused);
}

bool DBAskText(const String& ACaption, const String& APrompt, String& AValue)
{
    if (OwnWindows())
        return DBInputText(ACaption, APrompt, AValue);
    return InputText(ACaption, APrompt, true, AValue, false);
}

void SetDBWindowsShown(bool AValue)
{
    GWindowsShown = AValue;
}

bool DBWindowsShown()
{
    return GWindowsShown;
}

void RegisterDBLibGui()
{
    SetDBMessagePresenter(PresentMessage);
    SetDBLoginPrompt(AskLogin);
    SetDBLinkConfirm(ConfirmOpen);
    SetDBLookChanged(ApplyDBLook);
    SetDBTextsReloaded(ReloadDBDlgTexts);
}
