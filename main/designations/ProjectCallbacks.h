#pragma once

// What the project code needs from the subsystems above it: list files (the lists subsystem)
// and the error message box (the user interface). The program registers them at start-up;
// project code never opens files of those kinds or dialogs itself.

#include "platform/rtl/Types.h"

#include <QList>
#include <QStringList>

#include <functional>

// Rows of cells of a list file.
using TListRows = QList<QStringList>;

// Reads a list file into rows (spreadsheets from their first sheet, other files as text with
// ASeparator between the cells); false when the file cannot be read.
using TReadListFileProc =
    std::function<bool(const String& AFileName, TListRows& ARows, QChar ASeparator)>;
// Writes rows into a list file; AOpen leaves it open for the user afterwards. Raises on failure.
using TWriteListFileProc = std::function<void(const String& AFileName, const TListRows& ARows,
                                              QChar ASeparator, bool AOpen)>;
void SetListFileProcs(TReadListFileProc ARead, TWriteListFileProc AWrite);
bool HasListFileProcs();

// Both raise an Exception naming the file when no list-file layer is registered.
bool ReadListFile(const String& AFileName, TListRows& ARows, QChar ASeparator);
void WriteListFile(const String& AFileName, const TListRows& ARows, QChar ASeparator, bool AOpen);
// The extensions .XLS, .XLSX and .XLW in any case: files the spreadsheet layer handles.
bool IsExcelFileName(const String& AFileName);

// Shows AText in the program's error box. Without a registered procedure the text goes to the
// warning log, so no error is lost.
using TErrorMessageProc = std::function<void(const String& AText)>;
void SetErrorMessageProc(TErrorMessageProc AProc);
bool HasErrorMessageProc();
void ErrorMessage(const String& AText);

// Questions and choices of the project-wide services. The document builds what is shown as data
// and the program's dialogs show it; unregistered, a question answers No, an input box and a list
// Cancel, so tests and automation never block.

// A pick list. Index: the preselected row on entry (-1 none), the chosen row on OK.
struct TSelectFromListRequest {
    String Caption;
    String Prompt;
    QStringList Items;
    int Index = -1;
    bool Sizeable = false;
};
using TSelectFromListProc = std::function<bool(TSelectFromListRequest& ARequest)>;
void SetSelectFromListProc(TSelectFromListProc AProc);
bool HasSelectFromListProc();
// False (and ARequest.Index untouched) without a registered list.
bool SelectFromList(TSelectFromListRequest& ARequest);

// The results of a list window.
enum class TListWindowResult {
    Cancel,
    Ok,
    Aux,
    NameBox
};

// A list window in list-view mode: columns of equal length, one row preselected and scrolled
// into view, an extra button that closes it with Aux, and an optional name box whose change
// closes it with NameBox. Index: the selected row on return (-1 none).
struct TListWindowRequest {
    struct TColumn {
        String Header;
        QStringList Values;
    };
    String Caption;
    int Width = 0;
    int Height = 0;
    bool Sizeable = false;
    bool OkCancel = false;
    QList<TColumn> Columns;
    int Index = -1;
    // Rows drawn as marked (referenced elsewhere).
    QList<int> MarkedRows;
    String AuxCaption;
    bool AuxVisible = false;
    int AuxTop = 0;
    QStringList NameBoxItems;
    String NameBoxText;
};
using TListWindowProc = std::function<TListWindowResult(TListWindowRequest& ARequest)>;
void SetListWindowProc(TListWindowProc AProc);
bool HasListWindowProc();
// Cancel without a registered window.
TListWindowResult ShowListWindow(TListWindowRequest& ARequest);

// A memo list window: lines of text, shown modally. True when it closed with OK; Lines then
// hold what the memo shows (edited when Editable). False without a registered window.
struct TMemoWindowRequest {
    String Caption;
    int Width = 0;
    int Height = 0;
    bool Sizeable = false;
    bool Editable = false;
    bool OkVisible = false;
    bool WordWrap = true;
    QStringList Lines;
};
using TMemoWindowProc = std::function<bool(TMemoWindowRequest& ARequest)>;
void SetMemoWindowProc(TMemoWindowProc AProc);
bool HasMemoWindowProc();
bool ShowMemoWindow(TMemoWindowRequest& ARequest);

// Adds texts to the history that auto-completing edit boxes offer; without a registered
// history the texts are dropped.
using TTypedTextsProc = std::function<void(const QStringList& ATexts)>;
void SetTypedTextsProc(TTypedTextsProc AProc);
bool HasTypedTextsProc();
void AddTypedTexts(const QStringList& ATexts);

// One line of text; true on OK with AValue edited. False without a registered box.
using TInputTextProc =
    std::function<bool(const String& ACaption, const String& APrompt, String& AValue)>;
void SetInputTextProc(TInputTextProc AProc);
bool HasInputTextProc();
bool InputText(const String& ACaption, const String& APrompt, String& AValue);

// A question with Yes and No; true for Yes. No without a registered box.
using TAskYesNoProc = std::function<bool(const String& ACaption, const String& AText)>;
void SetAskYesNoProc(TAskYesNoProc AProc);
bool HasAskYesNoProc();
bool AskYesNo(const String& ACaption, const String& AText);

// The busy cursor: true shows it, false restores what was there (calls nest).
using TBusyCursorProc = std::function<void(bool ABusy)>;
void SetBusyCursorProc(TBusyCursorProc AProc);
bool HasBusyCursorProc();
// Shows the busy cursor for its lifetime, so every way out restores it.
class TProjectBusyCursor {
public:
    TProjectBusyCursor();
    ~TProjectBusyCursor();
    TProjectBusyCursor(const TProjectBusyCursor&) = delete;
    TProjectBusyCursor& operator=(const TProjectBusyCursor&) = delete;
};
