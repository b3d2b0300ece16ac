#pragma once

// The message-box family and the kit's other modal dialogs, headless. Every call builds a
// request and hands it to (1) the registered answerer (tests, automation, headless runs: no
// window), else (2) the registered presenter (the program's forms), else (3) the log, which
// answers 0 (no button, Cancel). Any code may ask the user through it without linking widgets.

#include "platform/rtl/Types.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <array>
#include <functional>

class TStrings;

// Dialog types of the message box (one byte).
enum : Byte {
    mtWarning = 0,
    mtError = 1,
    mtInformation = 2,
    mtConfirmation = 3,
    mtPlain = 4,
};

// The result of a box closed from outside (CloseOpenMessageDialog).
constexpr int mrClosedFromOutside = 100;

enum class TDialogKind {
    Message,        // MessageDialogTimed
    Popup,          // ShowPopupMessageAt
    SelectFromList, // a choice from a list
    EditListOrder,  // a new order of lines
    TextInput,      // one line of text (when no text input dialog is registered)
    InsertChar,     // the special-character picker
    ListWindow,     // a non-modal read-only text window
    Form,           // a prepared form of a later subsystem (FormClass, Form)
};

struct TDialogRequest {
    TDialogKind Kind = TDialogKind::Message;
    String Caption;
    String Text; // the message text, or the prompt of the other kinds

    // Message boxes and the pop-up.
    int Seconds = 0;           // 0: no time limit
    int Milliseconds = 0;      // the pop-up's time
    int X = 0, Y = 0;          // the pop-up's screen point
    Byte DialogType = mtPlain; // 0..4
    int ButtonCount = 0;       // 0..4
    int DefaultButton = 0;
    std::array<String, 4> Buttons;
    bool AllowClose = true;
    bool ShowCheckBox = false;
    String CheckBoxText;
    bool Checked = false; // in and out

    // Lists.
    QStringList Items; // the list; EditListOrder: in and out
    bool ShowCancel = false;
    bool MultiSelect = false;
    bool Sizeable = false;
    bool ReadOnly = false;
    int Index = -1;      // in and out: the current item
    QList<int> Selected; // out: the chosen items of a multi-select list
    int Width = 0;       // the list window's width
    int MemoHeight = 0;  // the list window's memo height

    // Text input.
    String Value; // in and out
    bool SelectAll = false;
    bool AutoCompletion = false;
    bool Password = false; // typed with hidden echo

    // The character picker's choice (0: cancelled).
    QChar Character;

    // Form: the class name of the prepared, filled form (a QDialog) and the form itself. The
    // answerer drives it and sets Result; the presenter runs it modally.
    String FormClass;
    QObject* Form = nullptr;

    // Message: 0 (no button), 1..4, or 100 (closed from outside); others: 1 OK, 0 cancelled.
    int Result = 0;
    // What withdraws the shown box; set by the presenter through SetOpenDialogCloser.
    std::function<void()> Closer;
};

// The presenter tells how its open box is withdrawn; CloseOpenMessageDialog calls it from any
// thread, so it may only post to the user-interface thread.
void SetOpenDialogCloser(TDialogRequest& ARequest, std::function<void()> ACloser);

using TDialogHandler = std::function<void(TDialogRequest& ARequest)>;

// Tests, automation and headless runs: answers every request without a window.
void SetDialogAnswerer(TDialogHandler AAnswerer);
bool HasDialogAnswerer();
// The program's forms, registered at start-up.
void SetDialogPresenter(TDialogHandler APresenter);
bool HasDialogPresenter();

// A caller without user interface (a tool client, a plug-in run without user interaction): while
// one is open on this thread, no request reaches the answerer or the presenter. Each gets the
// answer a user pressing Enter would give (a message box its default button, other requests
// cancelled) and its text, as the box shows it, is kept for the caller to report. Scopes nest;
// the innermost one keeps the texts.
class TDialogsWithoutUser {
public:
    TDialogsWithoutUser();
    ~TDialogsWithoutUser();
    TDialogsWithoutUser(const TDialogsWithoutUser&) = delete;
    TDialogsWithoutUser& operator=(const TDialogsWithoutUser&) = delete;

    // The texts of the requests answered, in order.
    const QStringList& Texts() const { return FTexts; }
    // Whether a scope is open on this thread.
    static bool Active();

private:
    friend int RunDialog(TDialogRequest& ARequest);
    QStringList FTexts;
    TDialogsWithoutUser* FOuter;
};

// Hands the request to the answerer, the presenter or the log; returns its Result. While it
// runs, the request is the open box that CloseOpenMessageDialog withdraws.
int RunDialog(TDialogRequest& ARequest);

// Closes the box opened last that is still open with result 100; safe from any thread. Ending
// a box makes the one opened before it the open one again. False when no box is open.
bool CloseOpenMessageDialog();
// How many boxes are open (nested boxes count each).
int OpenMessageDialogCount();

// The message-box family. Button numbers count from 1; 0 means closed without a button (Esc,
// close icon, timer), 100 closed from outside. "&&" or CR LF break lines; a leading "&<" aligns
// the lines left.
Word MessageDialogTimed(int ASeconds, const String& ACaption, const String& AText, Byte ADlgType,
                        Word AButtonCount, int ADefaultButton, const String& AButton1,
                        const String& AButton2, const String& AButton3, const String& AButton4,
                        bool AAllowClose, bool AShowCheckBox, const String& ACheckBoxText,
                        bool& AChecked);
Word MessageDialogEx(const String& ACaption, const String& AText, Byte ADlgType, Word AButtonCount,
                     int ADefaultButton, const String& AButton1, const String& AButton2,
                     const String& AButton3, const String& AButton4, bool AAllowClose,
                     bool AShowCheckBox, const String& ACheckBoxText, bool& AChecked);
Word MessageDlgOk(const String& ACaption, const String& AText, Byte ADlgType);
Word MessageDlgButton(const String& ACaption, const String& AText, const String& AButtonText,
                      Byte ADlgType);
Word AskTwoButtons(const String& ACaption, const String& AText, const String& AButton1,
                   const String& AButton2, Byte ADlgType, bool AAllowClose);
void MessageDlgTimedOk(int ASeconds, const String& ACaption, const String& AText, Byte ADlgType);
Word AskYesNoCancel(const String& ACaption, const String& AText, Byte ADlgType, int ADefaultButton);
Word AskYesAllNoCancel(const String& ACaption, const String& AText, Byte ADlgType,
                       int ADefaultButton);
// Callers also name the default button (1 unless given).
Word AskYesNo(const String& ACaption, const String& AText, Byte ADlgType, bool AAllowClose,
              int ADefaultButton = 1);
Word AskOkCancel(const String& ACaption, const String& AText, Byte ADlgType);
Word AskOkCancelWithCheckBox(const String& ACaption, const String& AText,
                             const String& ACheckBoxText, bool AShowCheckBox, Byte ADlgType,
                             bool& AChecked);
// The program title as caption, the error icon and OK. (The designation store's own
// ErrorMessage forwards here.)
Word ErrorMessageBox(const String& AText);
// A borderless message above the screen point for the given time.
void ShowPopupMessageAt(int AX, int AY, int AMilliseconds, const String& AText);

// One line of text. Calls the registered text input dialog (ShowTextInputDialog) unless an
// answerer is set; line breaks of the answer become "^". True on OK.
bool InputText(const String& ACaption, const String& APrompt, bool ASelectAll, String& AValue,
               bool AAutoCompletion);
// One line typed with hidden echo (a password); true on OK with AValue.
bool InputPassword(const String& ACaption, const String& APrompt, String& AValue);
// Asks with InputPassword until the typed text equals AExpected (true) or the user cancels.
bool CheckPasswordInput(const String& ACaption, const String& APrompt, const String& AExpected);
// A choice from the list. True on OK: AIndex is the current item (-1 for none); with
// multi-select every chosen item's object becomes the marker 1 and AChosen (when given) gets
// their indexes. A multi-select list that owns its objects is refused (EInvalidOperation) before
// anything is shown, since it would free the marker.
bool SelectFromList(const String& ACaption, const String& APrompt, TStrings& AItems,
                    bool AShowCancel, bool AMultiSelect, int& AIndex, bool ASizeable,
                    QList<int>* AChosen = nullptr);
// A new order of the lines (move up, move down, natural sort). True on OK with ALines replaced;
// on Cancel the lines keep their order.
bool EditListOrder(const String& ACaption, const String& APrompt, TStrings& ALines, bool AReadOnly);

// The text input dialog of the editor dialogs, with its arguments; registered by them.
struct TTextInputDialogArgs {
    String Caption;
    String Prompt;
    String CheckText;
    String AddCaption;
    bool SelectAll = false;
    bool UpperCase = false;
    bool AutoComplete = false;
    int MemoMode = 3;         // 0 remembered, 1 open, 2 closed, 3 no memo
    void* CountRec = nullptr; // the caller's counting record, or none
    String Value;             // in and out
    bool Checked = false;     // in and out
    bool AddButton = false;   // in: shown; out: pressed
    String DataListTitle;
    bool FontOptions = false;
};
using TShowTextInputDialog = std::function<bool(TTextInputDialogArgs& AArgs)>;
void SetShowTextInputDialog(TShowTextInputDialog ADialog);
bool HasShowTextInputDialog();
// The registered dialog, else the answerer (as a TextInput request), else logs and answers false.
bool ShowTextInputDialog(TTextInputDialogArgs& AArgs);

// The layer chooser and the page chooser of the editor dialogs, registered by them; until then
// callers disable what would open them. The layer chooser edits ALayers (ActiveLay and
// LayerGroupSelected in and out) for AProject in AMode, on APage or none; the page chooser
// gives the chosen page of AProject. Both answer true on OK.
class TObject;
struct TLayControl;
using TShowLayerDialog =
    std::function<bool(TObject* AProject, int AMode, TObject* APage, TLayControl& ALayers)>;
void SetShowLayerDialog(TShowLayerDialog ADialog);
bool HasShowLayerDialog();
bool ShowLayerDialog(TObject* AProject, int AMode, TObject* APage, TLayControl& ALayers);
using TShowPageChooserDialog = std::function<bool(TObject* AProject, TObject*& APage)>;
void SetShowPageChooserDialog(TShowPageChooserDialog ADialog);
bool HasShowPageChooserDialog();
bool ShowPageChooserDialog(TObject* AProject, TObject*& APage);

// The program-wide insert-symbol handler (the main window's special-characters dialog): returns
// the character, ACancelled true when the user cancelled.
using TInsertSymbolHandler = std::function<QChar(bool& ACancelled)>;
void SetInsertSymbolHandler(TInsertSymbolHandler AHandler);
bool HasInsertSymbolHandler();
// A special character: the handler when registered, else the kit's picker (an InsertChar
// request). 0 when cancelled.
QChar AskForSymbolChar();
// The custom-drawn edits have a handler of their own (the main window registers the same dialog
// for both); without it they ask the kit's picker as above.
void SetKvnEditInsertSymbolHandler(TInsertSymbolHandler AHandler);
bool HasKvnEditInsertSymbolHandler();
QChar AskForKvnEditSymbolChar();

// A read-only text window with the lines, shown non-modally (a ListWindow request); without a
// presenter or answerer the lines go to the log.
void ShowTextWindow(const String& ACaption, const QStringList& ALines, int AWidth = 420,
                    int AMemoHeight = 180);
