#pragma once

// One-shot batch corrections of a whole project (dotted lines without wire numbers, full
// designations shown, articles from type texts, page remarks cleared) and the special
// connection list that follows signal paths from the outgoing side of terminals into a
// workbook. The changes go straight into the project, outside the undo history.

#include "platform/rtl/Types.h"
#include "uikit/DialogBase.h"

#include <QSet>
#include <QStringList>

#include <vector>

class QCheckBox;
class QPushButton;
class TConnection;
class TDrawing;

// "SignalRules.ini": pin pairs a path passes through, and the library types that stop it.
struct TSignalRules {
    // The values of [SignalWays] ("x;y"), split.
    std::vector<std::pair<String, String>> SignalWays;
    // The lines of [StopAtLibtypes], upper-cased.
    QStringList StopLines;
    // A missing or unreadable file reads as empty sections.
    static TSignalRules Load(const String& AFileName);
    // The settings folder's file, else the program folder's.
    static String FileName();
    String MapPin(const String& APin) const;
    bool Stops(const String& ALibTypeName) const;
};

struct TSpecialEntry {
    String Text; // symbol name ":" pin name
    TConnection* Connection = nullptr;
};
struct TSpecialRow {
    String Label; // "<n>: " with n the rows before it
    std::vector<TSpecialEntry> Entries;
};

// The rows of every terminal output of the schematic pages whose path does not end at a signal.
std::vector<TSpecialRow> BuildSpecialConnectionList(TDrawing& ADrawing, const TSignalRules& ARules,
                                                    bool AIncludeSinglePoints);

// The four corrections; each answers its count and marks the drawing changed above 0.
int SetDottedLinesWithoutWireNumber(TDrawing& ADrawing);
int ShowFullReferenceOnSymbols(TDrawing& ADrawing);
int UpdateArticlesFromType(TDrawing& ADrawing);
int ClearAllPageRemarks(TDrawing& ADrawing);

// The rows as a workbook of the sheet "Connection List" (label, then the entries), opened for
// the user; false after the error message naming the file (an old file stays whole).
bool ExportSpecialConnectionList(const std::vector<TSpecialRow>& ARows, const String& AFileName);

class TSpecialHelp : public TMrlDialog {
    Q_OBJECT
public:
    explicit TSpecialHelp(TDrawing* ADrawing, QWidget* AOwner = nullptr);
    void NoWireNumbersClick();
    void SetAllTextReferenceOnClick();
    void SpecialListButtonClick();
    void UpdateArticleFromTypeClick();
    void ClearAllPageRemerksClick();

    TDrawing* Drawing = nullptr;
    QPushButton *NoWireNumbers = nullptr, *SetAllTextReferenceOn = nullptr,
                *SpecialListButton = nullptr, *UpdateArticleFromType = nullptr,
                *ClearAllPageRemerks = nullptr, *CloseButton = nullptr;
    QCheckBox* IncludeSinglepoints = nullptr;
};

void ShowSpecialHelp(TDrawing* ADrawing);
