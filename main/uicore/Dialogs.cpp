/*
 * Turns the program's questions and messages into dialog requests and passes them to whichever
 * hook is registered. RunDialog is the common path: a scope without user answers first, then the
 * answerer, then the presenter, and without a usable handler the request is logged and counts as
 * cancelled. Layer, page, text input and symbol dialogs have hooks of their own in front of that
 * path or instead of it. Requests being handled are kept on a stack under a mutex, so the
 * innermost box can be closed from outside.
 */
#include "uicore/Dialogs.h"
#include "uicore/MessageLayout.h"

#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

TDialogHandler GAnswerer;
TDialogHandler GPresenter;
TShowTextInputDialog GTextInputDialog;
TInsertSymbolHandler GInsertSymbolHandler;
TInsertSymbolHandler GKvnEditInsertSymbolHandler;

// The boxes open now, the last opened last. A box leaves the stack when its call ends or when it
// is withdrawn, so a nested box never hides the one before it for good.
struct TOpenBox {
    // Borrowed: the request belongs to the caller of RunDialog and the box itself lives in
    // RunDialog's frame, so neither may be used once the box has left the stack.
    TDialogRequest* Request;
    // Set by CloseOpenMessageDialog and read by RunDialog without the lock, which is why it is
    // atomic.
    std::atomic<bool> Withdrawn{false};
};
// Guards the stack and also the Closer of each request on it.
QMutex GOpenMutex;
std::vector<TOpenBox*> GOpenBoxes;

void PublishBox(TOpenBox& ABox)
{
    QMutexLocker Lock(&GOpenMutex);
    GOpenBoxes.push_back(&ABox);
}

// Removes by address, so it does nothing when CloseOpenMessageDialog has already taken the box
// off. Taking the lock also waits for a closer still running on another thread, which keeps box
// and request alive until it is done.
void WithdrawBox(TOpenBox& ABox)
{
    QMutexLocker Lock(&GOpenMutex);
    GOpenBoxes.erase(std::remove(GOpenBoxes.begin(), GOpenBoxes.end(), &ABox), GOpenBoxes.end());
}

// Writes one line such as "Caption: Text [first | second]". The value of an input box is not part
// of it.
void LogRequest(const TDialogRequest& ARequest)
{
    String Line = ARequest.Caption.isEmpty()
                      ? ARequest.Text
                      : ARequest.Caption + QStringLiteral(": ") + ARequest.Text;
    if (!ARequest.Items.isEmpty())
        Line += QStringLiteral(" [") + ARequest.Items.join(QStringLiteral(" | ")) + u']';
    LogMessage(Line);
}

bool OnUserInterfaceThread()
{
    // Without an application object there is no such thread, so the answer is false and forms
    // count as unreachable.
    const QCoreApplication* App = QCoreApplication::instance();
    return App && QThread::currentThread() == App->thread();
}

// These kinds report a withdrawal with a code of their own; the others report it as a cancel.
bool IsMessage(const TDialogRequest& ARequest)
{
    return ARequest.Kind == TDialogKind::Message || ARequest.Kind == TDialogKind::Popup;
}

// The innermost scope without user of this thread: the caller's routine asks on its own thread.
thread_local TDialogsWithoutUser* GWithoutUser = nullptr;

// What Enter gives: the box's focused button (as the form focuses it); nothing else is chosen.
int DefaultAnswer(const TDialogRequest& ARequest)
{
    // Button numbers start at 1. With three buttons a default of 2 gives 2, while 0 or 5 falls
    // back to 1. Lists, inputs and boxes without buttons give 0, which callers read as cancelled.
    if (ARequest.Kind != TDialogKind::Message || ARequest.ButtonCount <= 0)
        return 0;
    if (ARequest.DefaultButton >= 1 && ARequest.DefaultButton <= ARequest.ButtonCount)
        return ARequest.DefaultButton;
    return 1;
}

// Whether the registered forms are passed by: an answerer, or a caller without user.
bool Answered()
{
    return GAnswerer || GWithoutUser;
}

} // namespace

// Scopes nest as a chain through FOuter, so they must end in reverse order and on the thread that
// began them.
TDialogsWithoutUser::TDialogsWithoutUser() : FOuter(GWithoutUser)
{
    GWithoutUser = this;
}

TDialogsWithoutUser::~TDialogsWithoutUser()
{
    GWithoutUser = FOuter;
}

bool TDialogsWithoutUser::Active()
{
    return GWithoutUser != nullptr;
}

// An empty handler removes the answerer, and requests go to the presenter again.
void SetDialogAnswerer(TDialogHandler AAnswerer)
{
    GAnswerer = std::move(AAnswerer);
}

bool HasDialogAnswerer()
{
    return bool(GAnswerer);
}

void SetDialogPresenter(TDialogHandler APresenter)
{
    GPresenter = std::move(APresenter);
}

bool HasDialogPresenter()
{
    return bool(GPresenter);
}

// Returns the answer and leaves it in the request too. The caller's request is changed in place,
// so typed values, choices and check marks come back through it.
int RunDialog(TDialogRequest& ARequest)
{
    // Cleared first, so a handler that sets no result counts as a cancel and a reused request
    // cannot repeat its last answer.
    ARequest.Result = 0;
    if (GWithoutUser) {
        // A list window carries its lines in Items and every other kind in Text, so the shown
        // words are gathered from different fields. Blank texts are not recorded.
        const String Shown = ARequest.Kind == TDialogKind::ListWindow
                                 ? ARequest.Items.join(u'\n')
                                 : SplitMessageLines(ARequest.Text).Lines.join(u'\n');
        if (!Shown.trimmed().isEmpty())
            GWithoutUser->FTexts << Shown;
        ARequest.Result = DefaultAnswer(ARequest);
        return ARequest.Result;
    }
    // A copy: a handler may replace the hooks while it runs.
    const TDialogHandler Handler = GAnswerer ? GAnswerer : GPresenter;
    // Forms live on the user-interface thread; a worker's question (a language text that failed
    // to load, a log line turned message) is logged there instead.
    const bool FormsReachable = GAnswerer || OnUserInterfaceThread();
    // An answerer is called on whatever thread asks; the presenter needs the user-interface
    // thread.
    if (!Handler || !FormsReachable) {
        LogRequest(ARequest);
        return 0;
    }
    TOpenBox Box;
    Box.Request = &ARequest;
    PublishBox(Box);
    // The box is a local variable, so it has to leave the stack on the exception path too;
    // otherwise the list would keep a pointer into a frame that is gone.
    try {
        Handler(ARequest);
    } catch (...) {
        WithdrawBox(Box);
        throw;
    }
    WithdrawBox(Box);
    // Withdrawal overrides whatever the handler left as result, so closing from outside cannot
    // pass for a pressed button.
    if (Box.Withdrawn)
        ARequest.Result = IsMessage(ARequest) ? mrClosedFromOutside : 0;
    return ARequest.Result;
}

// Called by a handler while its box is open. The lock is needed because CloseOpenMessageDialog may
// read the closer from another thread at the same moment.
void SetOpenDialogCloser(TDialogRequest& ARequest, std::function<void()> ACloser)
{
    QMutexLocker Lock(&GOpenMutex);
    ARequest.Closer = std::move(ACloser);
}

// Takes only the innermost box and returns false when none is open. The RunDialog call behind it
// returns once its handler has ended.
bool CloseOpenMessageDialog()
{
    QMutexLocker Lock(&GOpenMutex);
    if (GOpenBoxes.empty())
        return false;
    TOpenBox* Box = GOpenBoxes.back();
    GOpenBoxes.pop_back();
    Box->Withdrawn = true;
    // Runs with the mutex held, and QMutex is not recursive by default: a closer must not call
    // back into the functions here that take the lock, nor wait for a thread that does.
    if (Box->Request->Closer)
        Box->Request->Closer();
    return true;
}

// A withdrawn box is no longer counted, even while its handler is still ending.
int OpenMessageDialogCount()
{
    QMutexLocker Lock(&GOpenMutex);
    return int(GOpenBoxes.size());
}

// Brings the arguments into range before asking: negative seconds become 0, which means no time
// limit, a dialog type above mtPlain becomes mtPlain, and the button count stops at the four texts
// there are.
Word MessageDialogTimed(int ASeconds, const String& ACaption, const String& AText, Byte ADlgType,
                        Word AButtonCount, int ADefaultButton, const String& AButton1,
                        const String& AButton2, const String& AButton3, const String& AButton4,
                        bool AAllowClose, bool AShowCheckBox, const String& ACheckBoxText,
                        bool& AChecked)
{
    TDialogRequest Request;
    Request.Kind = TDialogKind::Message;
    Request.Seconds = std::max(0, ASeconds);
    Request.Caption = ACaption;
    Request.Text = AText;
    Request.DialogType = std::min<Byte>(ADlgType, mtPlain);
    Request.ButtonCount = std::min<int>(AButtonCount, 4);
    Request.DefaultButton = ADefaultButton;
    Request.Buttons = {AButton1, AButton2, AButton3, AButton4};
    // A box without a button, a close icon or a time could only be closed from outside.
    Request.AllowClose = AAllowClose || (Request.ButtonCount == 0 && Request.Seconds == 0);
    Request.ShowCheckBox = AShowCheckBox;
    Request.CheckBoxText = ACheckBoxText;
    Request.Checked = AChecked;
    const int Result = RunDialog(Request);
    // The mark is written back whatever the answer was, also after a cancel; without a check box
    // the caller's variable stays untouched.
    if (AShowCheckBox)
        AChecked = Request.Checked;
    return Word(Result);
}

Word MessageDialogEx(const String& ACaption, const String& AText, Byte ADlgType, Word AButtonCount,
                     int ADefaultButton, const String& AButton1, const String& AButton2,
                     const String& AButton3, const String& AButton4, bool AAllowClose,
                     bool AShowCheckBox, const String& ACheckBoxText, bool& AChecked)
{
    return MessageDialogTimed(0, ACaption, AText, ADlgType, AButtonCount, ADefaultButton, AButton1,
                              AButton2, AButton3, AButton4, AAllowClose, AShowCheckBox,
                              ACheckBoxText, AChecked);
}

namespace {

// The wrappers without a check box.
Word Buttons(int ASeconds, const String& ACaption, const String& AText, Byte ADlgType,
             int ADefaultButton, bool AAllowClose, const QStringList& AButtons)
{
    // Needed only because the check mark is passed by reference.
    bool Unused = false;
    // Pads the list to the four texts expected. Two texts give a button count of 2 and empty
    // strings for the third and fourth.
    const auto At = [&](int i) { return i < AButtons.size() ? AButtons[i] : String(); };
    return MessageDialogTimed(ASeconds, ACaption, AText, ADlgType, Word(AButtons.size()),
                              ADefaultButton, At(0), At(1), At(2), At(3), AAllowClose, false,
                              String(), Unused);
}

// The button texts, in English when the language texts cannot be read (a box may report just
// that).
String Text(Word AId)
{
    // Only the four ids below have a substitute. Any other, such as 1986 used by
    // AskYesAllNoCancel, stays empty when its text cannot be read.
    const String Result = GetLanguageText(AId);
    if (!Result.isEmpty())
        return Result;
    switch (AId) {
    case 54:
        return QStringLiteral("&Yes");
    case 55:
        return QStringLiteral("&No");
    case 56:
        return QStringLiteral("&Cancel");
    case 119:
        return QStringLiteral("&OK");
    default:
        return Result;
    }
}

} // namespace

Word MessageDlgOk(const String& ACaption, const String& AText, Byte ADlgType)
{
    return Buttons(0, ACaption, AText, ADlgType, 1, true, {Text(119)});
}

Word MessageDlgButton(const String& ACaption, const String& AText, const String& AButtonText,
                      Byte ADlgType)
{
    return Buttons(0, ACaption, AText, ADlgType, 1, true, {AButtonText});
}

// The answer is the button's position, 1 or 2, and the first button is the default.
Word AskTwoButtons(const String& ACaption, const String& AText, const String& AButton1,
                   const String& AButton2, Byte ADlgType, bool AAllowClose)
{
    return Buttons(0, ACaption, AText, ADlgType, 1, AAllowClose, {AButton1, AButton2});
}

// The answer is dropped, so the caller cannot tell a pressed button from time running out.
void MessageDlgTimedOk(int ASeconds, const String& ACaption, const String& AText, Byte ADlgType)
{
    Buttons(ASeconds, ACaption, AText, ADlgType, 1, true, {Text(119)});
}

// Answers follow the button order: 1 for yes, 2 for no, 3 for cancel.
Word AskYesNoCancel(const String& ACaption, const String& AText, Byte ADlgType, int ADefaultButton)
{
    return Buttons(0, ACaption, AText, ADlgType, ADefaultButton, true,
                   {Text(54), Text(55), Text(56)});
}

// The extra button takes position 2, so no is 3 and cancel is 4 here, unlike in AskYesNoCancel.
// Callers cannot swap the two without changing their tests.
Word AskYesAllNoCancel(const String& ACaption, const String& AText, Byte ADlgType,
                       int ADefaultButton)
{
    return Buttons(0, ACaption, AText, ADlgType, ADefaultButton, true,
                   {Text(54), Text(1986), Text(55), Text(56)});
}

Word AskYesNo(const String& ACaption, const String& AText, Byte ADlgType, bool AAllowClose,
              int ADefaultButton)
{
    return Buttons(0, ACaption, AText, ADlgType, ADefaultButton, AAllowClose, {Text(54), Text(55)});
}

Word AskOkCancel(const String& ACaption, const String& AText, Byte ADlgType)
{
    return Buttons(0, ACaption, AText, ADlgType, 1, true, {Text(119), Text(56)});
}

Word AskOkCancelWithCheckBox(const String& ACaption, const String& AText,
                             const String& ACheckBoxText, bool AShowCheckBox, Byte ADlgType,
                             bool& AChecked)
{
    // Goes past Buttons, which has no way to hand a check mark back.
    return MessageDialogTimed(0, ACaption, AText, ADlgType, 2, 1, Text(119), Text(56), String(),
                              String(), true, AShowCheckBox, ACheckBoxText, AChecked);
}

Word ErrorMessageBox(const String& AText)
{
    return MessageDlgOk(ProgramTitle(), AText, mtError);
}

// A negative duration becomes 0, and no answer is returned.
void ShowPopupMessageAt(int AX, int AY, int AMilliseconds, const String& AText)
{
    TDialogRequest Request;
    Request.Kind = TDialogKind::Popup;
    Request.X = AX;
    Request.Y = AY;
    Request.Milliseconds = std::max(0, AMilliseconds);
    Request.Text = AText;
    RunDialog(Request);
}

// AValue changes only when the input is confirmed. Line breaks in the answer are then stored as
// "^", so the caller receives a single line.
bool InputText(const String& ACaption, const String& APrompt, bool ASelectAll, String& AValue,
               bool AAutoCompletion)
{
    TTextInputDialogArgs Args;
    Args.Caption = ACaption;
    Args.Prompt = APrompt;
    Args.SelectAll = ASelectAll;
    Args.AutoComplete = AAutoCompletion;
    Args.MemoMode = 3;
    Args.Value = AValue;
    if (!ShowTextInputDialog(Args))
        return false;
    AValue = ReplaceLineBreaks(Args.Value, QStringLiteral("^"));
    return true;
}

// The request starts without AValue, so the present password is not shown. It goes straight to
// RunDialog and not through the text input hook, so the presenter is asked as well.
bool InputPassword(const String& ACaption, const String& APrompt, String& AValue)
{
    TDialogRequest Request;
    Request.Kind = TDialogKind::TextInput;
    Request.Caption = ACaption;
    Request.Text = APrompt;
    Request.Password = true;
    if (RunDialog(Request) != 1)
        return false;
    AValue = Request.Value;
    return true;
}

// Asks again after each mismatch and ends with an exact match or a cancel. In a scope without user
// the first request is already cancelled, so the result is false at once.
bool CheckPasswordInput(const String& ACaption, const String& APrompt, const String& AExpected)
{
    String Typed;
    while (InputPassword(ACaption, APrompt, Typed)) {
        if (Typed == AExpected)
            return true;
        Typed.clear();
    }
    return false;
}

namespace {
// These two have no request form to fall back on: without a hook the question counts as cancelled.
TShowLayerDialog GLayerDialog;
TShowPageChooserDialog GPageChooserDialog;
} // namespace

void SetShowLayerDialog(TShowLayerDialog ADialog)
{
    GLayerDialog = std::move(ADialog);
}

bool HasShowLayerDialog()
{
    return bool(GLayerDialog);
}

bool ShowLayerDialog(TObject* AProject, int AMode, TObject* APage, TLayControl& ALayers)
{
    // An answerer does not stand in for this dialog; only a missing hook or a scope without user
    // keeps it from opening.
    return GLayerDialog && !GWithoutUser && GLayerDialog(AProject, AMode, APage, ALayers);
}

void SetShowPageChooserDialog(TShowPageChooserDialog ADialog)
{
    GPageChooserDialog = std::move(ADialog);
}

bool HasShowPageChooserDialog()
{
    return bool(GPageChooserDialog);
}

bool ShowPageChooserDialog(TObject* AProject, TObject*& APage)
{
    return GPageChooserDialog && !GWithoutUser && GPageChooserDialog(AProject, APage);
}

void SetShowTextInputDialog(TShowTextInputDialog ADialog)
{
    GTextInputDialog = std::move(ADialog);
}

bool HasShowTextInputDialog()
{
    return bool(GTextInputDialog);
}

// The registered form comes first, but an answerer or a scope without user takes its place. On the
// request path the arguments are written back only after a confirmed input, so a cancel leaves
// them as they were.
bool ShowTextInputDialog(TTextInputDialogArgs& AArgs)
{
    if (GTextInputDialog && !Answered())
        return GTextInputDialog(AArgs);
    TDialogRequest Request;
    Request.Kind = TDialogKind::TextInput;
    Request.Caption = AArgs.Caption;
    Request.Text = AArgs.Prompt;
    Request.Value = AArgs.Value;
    Request.SelectAll = AArgs.SelectAll;
    Request.AutoCompletion = AArgs.AutoComplete;
    // The check box exists only when it has a text, and its mark is copied back under the same
    // condition.
    Request.ShowCheckBox = !AArgs.CheckText.isEmpty();
    Request.CheckBoxText = AArgs.CheckText;
    Request.Checked = AArgs.Checked;
    if (!Answered()) {
        // The presenter has no text input form of its own: that is the editor dialogs' one.
        LogRequest(Request);
        return false;
    }
    if (RunDialog(Request) != 1)
        return false;
    AArgs.Value = Request.Value;
    if (Request.ShowCheckBox)
        AArgs.Checked = Request.Checked;
    return true;
}

bool SelectFromList(const String& ACaption, const String& APrompt, TStrings& AItems,
                    bool AShowCancel, bool AMultiSelect, int& AIndex, bool ASizeable,
                    QList<int>* AChosen)
{
    // Checked before the box opens, so the user is not asked for a choice that cannot be stored. A
    // list owning its objects would later try to free the marker, which is no real object.
    if (AMultiSelect) {
        const auto* List = dynamic_cast<const TStringList*>(&AItems);
        if (List && List->OwnsObjects())
            throw EInvalidOperation(
                QStringLiteral(
                    "The list \"%1\" owns its objects: a multiple choice cannot be marked in it")
                    .arg(ACaption));
    }
    TDialogRequest Request;
    Request.Kind = TDialogKind::SelectFromList;
    Request.Caption = ACaption;
    Request.Text = APrompt;
    for (int i = 0; i < AItems.Count(); ++i)
        Request.Items << AItems.Strings(i);
    Request.ShowCancel = AShowCancel;
    Request.MultiSelect = AMultiSelect;
    Request.Sizeable = ASizeable;
    // An index outside the list becomes -1, no selection, both here and for the index that comes
    // back.
    Request.Index = AIndex >= 0 && AIndex < AItems.Count() ? AIndex : -1;
    if (RunDialog(Request) != 1)
        return false;
    AIndex = Request.Index >= 0 && Request.Index < AItems.Count() ? Request.Index : -1;
    if (AMultiSelect) {
        // The marker the callers test for; the list borrows its objects (checked above).
        TObject* const Marker = reinterpret_cast<TObject*>(quintptr(1));
        // The handler's choice is not taken as it comes. With five items, a selection of 3, 1, 3,
        // 9 becomes 1, 3: the repeat and the index past the end are dropped and the rest is
        // sorted.
        QList<int> Chosen;
        for (int i : Request.Selected)
            if (i >= 0 && i < AItems.Count() && !Chosen.contains(i))
                Chosen << i;
        std::sort(Chosen.begin(), Chosen.end());
        // Replaces the object of each chosen item. Items not chosen keep theirs, so callers
        // testing for the marker should pass a list without earlier marks.
        for (int i : Chosen)
            AItems.SetObjects(i, Marker);
        if (AChosen)
            *AChosen = Chosen;
    }
    return true;
}

bool EditListOrder(const String& ACaption, const String& APrompt, TStrings& ALines, bool AReadOnly)
{
    TDialogRequest Request;
    Request.Kind = TDialogKind::EditListOrder;
    Request.Caption = ACaption;
    Request.Text = APrompt;
    for (int i = 0; i < ALines.Count(); ++i)
        Request.Items << ALines.Strings(i);
    Request.ReadOnly = AReadOnly;
    if (RunDialog(Request) != 1)
        return false;
    // The lines are replaced as a whole after a confirmed edit, and the update bracket groups the
    // changes. Only strings come back, so objects attached to the old lines are not carried over.
    ALines.BeginUpdate();
    ALines.Clear();
    for (const String& Line : Request.Items)
        ALines.Add(Line);
    ALines.EndUpdate();
    return true;
}

void SetInsertSymbolHandler(TInsertSymbolHandler AHandler)
{
    GInsertSymbolHandler = std::move(AHandler);
}

bool HasInsertSymbolHandler()
{
    return bool(GInsertSymbolHandler);
}

void SetKvnEditInsertSymbolHandler(TInsertSymbolHandler AHandler)
{
    GKvnEditInsertSymbolHandler = std::move(AHandler);
}

bool HasKvnEditInsertSymbolHandler()
{
    return bool(GKvnEditInsertSymbolHandler);
}

namespace {

// A null character means cancelled on both paths. The hook is used unless an answerer or a scope
// without user is active; otherwise a request is made, with the euro sign as the starting choice.
QChar AskForSymbolCharWith(const TInsertSymbolHandler& AHandler)
{
    if (AHandler && !Answered()) {
        bool Cancelled = false;
        const QChar Result = AHandler(Cancelled);
        return Cancelled ? QChar() : Result;
    }
    TDialogRequest Request;
    Request.Kind = TDialogKind::InsertChar;
    Request.Character = QChar(0x20AC);
    if (RunDialog(Request) != 1)
        return QChar();
    return Request.Character;
}

} // namespace

QChar AskForSymbolChar()
{
    return AskForSymbolCharWith(GInsertSymbolHandler);
}

// Has a hook separate from AskForSymbolChar, so each can open its own form while both share the
// same fallback.
QChar AskForKvnEditSymbolChar()
{
    return AskForSymbolCharWith(GKvnEditInsertSymbolHandler);
}

// The lines go into Items, where RunDialog looks for a list window's text when there is no user.
// The window gives no answer.
void ShowTextWindow(const String& ACaption, const QStringList& ALines, int AWidth, int AMemoHeight)
{
    TDialogRequest Request;
    Request.Kind = TDialogKind::ListWindow;
    Request.Caption = ACaption;
    Request.Items = ALines;
    Request.Width = AWidth;
    Request.MemoHeight = AMemoHeight;
    RunDialog(Request);
}
