#pragma once
// What the file commands of a document window use of other subsystems: the reader-writer of
// project files (filled by this library's registration with the program's one reader-writer;
// tests put their own in), and the dialogs and services of later subsystems. What is not
// registered is absent: the step that needs it is skipped or reports what is missing.

#include "foundation/SharedTypes.h"
#include "platform/rtl/Types.h"

#include <functional>

class TDocPage;
class TDocWindow;
class TDrawing;
class TGdrLibType;
class TObject;

struct TProjectFileServices {
    // Reads a file into the drawing; ACurPage in and out. The data link (may be nil) binds the
    // data fields read. False when it was not loaded.
    std::function<bool(const String& AFileName, TDrawing& ADrawing, TDocPage*& ACurPage,
                       TObject* ADataLink)>
        Load;
    // The last Load found an empty file.
    std::function<bool()> LoadedEmpty;
    // The file name the project record of the last Load carries (a recovery copy's project).
    std::function<String()> LoadedProjectName;
    // Writes the drawing; the name may be completed. True when written (for an export: when
    // the export succeeded).
    std::function<bool(String& AFileName, TDrawing& ADrawing, TDocPage* ACurPage, bool ASilent)>
        Save;
    // The recovery copy, with AChangeName under ACopy (the recovery name of AFileName when
    // empty), else under AFileName itself.
    std::function<bool(const String& AFileName, TDrawing& ADrawing, bool AChangeName,
                       const String& ACopy)>
        SaveRecover;
    // A file is being read or written.
    std::function<bool()> Busy;
    // A symbol file as a library type that ADrawing holds already or nobody owns yet; nil when
    // it cannot be read (the reader said why).
    std::function<TGdrLibType*(const String& AFileName, TDrawing& ADrawing, Integer ASnap)>
        LoadSymbol;
    // The page as a symbol file (relative to its origin); true when written.
    std::function<bool(String& AFileName, TDrawing& ADrawing, TDocPage& APage)> SaveSymbol;
};
void SetProjectFileServices(TProjectFileServices AServices);
bool HasProjectFileServices();
const TProjectFileServices& ProjectFileServices();

// Dialogs and services of later subsystems.
struct TDocFileDialogs {
    // The save password (caption text 1617, check mode); true when the right one was typed.
    std::function<bool(TDocWindow& AWindow, const String& APassword)> CheckPassword;
    // The data dialog of the current page's symbol texts before a unit is saved; false cancels.
    std::function<bool(TDocWindow& AWindow)> UnitData;
    // The print dialog: 0 the current page, 2 the printer set-up, 255 all pages.
    std::function<void(TDocWindow& AWindow, int AFunction, bool ADesignSymbol)> PrintDialog;
    // Whether printing stored a print time on a page that shows it (the flag is cleared).
    std::function<bool()> TakePrintTimeStamped;
    // The component database's update of every symbol before a save; present only while the
    // database is on. Absent: the step is skipped.
    std::function<void(TDocWindow& AWindow)> UpdateFromDatabase;
    // Whether the drawing has list pages, and the update of all lists before a save.
    std::function<bool(TDocWindow& AWindow)> HasListPages;
    std::function<void(TDocWindow& AWindow)> UpdateAllLists;
    // Tidies the symbol page before it is written (the double connections warned of).
    std::function<void(TDocWindow& AWindow)> CheckSaveSymbol;
    // The paper size and page header of a template being saved, from the current page.
    std::function<void(TDocWindow& AWindow)> SaveTemplateData;
    // A symbol file was written: the library browser goes to it, the pick menu draws it anew.
    std::function<void(const String& AFileName)> SymbolSaved;
};
void SetDocFileDialogs(TDocFileDialogs ADialogs);
const TDocFileDialogs& DocFileDialogs();

// The private folder (mode 0700) that mailed copies go to, made once per run; removed by
// RemoveMailFolder at the program's end (the mail program reads the file after the call).
String MailFolder();
void RemoveMailFolder();
// The program that mails a file, called with an argument list ("xdg-email" unless replaced).
void SetMailProgram(const String& AProgram);
const String& MailProgram();

// The page function of the first page of the next empty new drawing (the file-new dialog's tab),
// taken by that drawing, which sets it back to pf_Normal.
void SetNewFilePageFunction(TPageFunction AFunction);
TPageFunction TakeNewFilePageFunction();
