#pragma once

// The special characters dialog: every character of a font in a grid, a row of recently used
// characters, the current character's code in hexadecimal and a shortcut key per character. The
// shortcut pairs live for the run and in "CharShortCuts.ini" (section "InsertChar", key =
// character, both as four hexadecimal digits); the recent characters travel through the
// caller's text ("03A9;2082").

#include "platform/graphics/CanvasTools.h"
#include "platform/rtl/Types.h"
#include "uikit/DialogBase.h"

#include <QImage>
#include <QKeySequence>

#include <cstdint>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;
class TCharGridModel;
class TCharCellDelegate;

using TCharRanges = std::vector<TFontUnicodeRange>;

// ---- the run's shortcut pairs: low 16 bits the character, high 16 bits the key (0: none)
using TShortCutPair = std::uint32_t;
const std::vector<TShortCutPair>& ShortCutPairs();
// The key of the first pair of AChar; 0 when none.
int KeyOfChar(QChar AChar);
// The pair of AChar gets AKey (modifiers dropped), or a new pair is appended.
void AddShortCutPair(QChar AChar, int AKey);
// Pairs, prefix and file forgotten (tests).
void ResetShortCutPairs();
// The prefix's modifiers and the key as one shortcut (the prefix Ctrl+D makes J Ctrl+J).
QKeySequence PairShortcut(int AKey);

// ---- pure helpers of the grid and the recent characters
// Columns of the complete grid for a client width: width div 30 down to a multiple of 16, at
// least 20.
int CharGridColumns(int AClientWidth);
// The AIndex-th character of the ranges laid end to end; 0 past the last.
char16_t CellToChar(const TCharRanges& ARanges, int AIndex);
// The first cell holding a code of at least ACode; -1 when none does.
int FirstCellAtLeast(const TCharRanges& ARanges, int ACode);
// "03A9;2082" to characters (unreadable entries skipped) and back.
std::vector<char16_t> ParseLastChars(const String& AText);
String LastCharsText(const std::vector<char16_t>& AChars);
// The 14 characters of a first use.
std::vector<char16_t> DefaultLastChars();
// AChar in front of ABox unless it is there; the box grows up to AColumns, then the last drops.
void AddToSelectionBox(std::vector<char16_t>& ABox, char16_t AChar, int AColumns);

// AChar of the program's stroke font in a cell of ASize on ABack in AText; the pen is wider
// when highlighted.
QImage StrokeCharImage(char16_t AChar, QSize ASize, TColor ABack, TColor AText, bool AHighlighted);

class TInsertSymbolDialog : public TMrlDialog {
    Q_OBJECT
public:
    // Stores the prefix and the file and merges the file's pairs into the run's list.
    static void EnableShortcuts(const QKeySequence& AShortcutPrefix,
                                const String& AShortcutInifile);
    static void LoadShortcuts();
    // Only after a change and with a file: every pair as key = character.
    static void SaveShortcuts();

    TInsertSymbolDialog(QWidget* AOwner, const String& ADefFont, const QStringList* AFonts);
    ~TInsertSymbolDialog() override;

    void SetDialogFont(const String& AName);
    // The character the dialog answers with: a shortcut's, else the box's or the grid's.
    char16_t CurrentChar() const;
    void SelectGridCell(int ARow, int AColumn);
    void SelectBoxCell(int AColumn);
    void SetSelectionBox(const std::vector<char16_t>& AChars);
    const std::vector<char16_t>& SelectionBoxChars() const { return FSelectionBoxChars; }
    // The shortcut list's item chosen: the current character gets that key.
    void CmbShortcutSelect(int AIndex);
    int Columns() const { return FColumns; }
    int GlyphCount() const { return FFontGlyphCount; }
    void RelayoutGrid(int AClientWidth);

    QLabel* LabelFont = nullptr;
    QComboBox* ComboBoxFonts = nullptr;
    QTableView* DrawGridComplete = nullptr;
    QLabel* LabelSelectionBox = nullptr;
    QTableWidget* DrawGridSelectionBox = nullptr;
    QLabel* LabelCharacterCode = nullptr;
    QLineEdit* EditCharacterCode = nullptr;
    QComboBox* CmbShortcut = nullptr;
    QPushButton *ButtonInsert = nullptr, *ButtonClose = nullptr;

protected:
    void done(int AResult) override;
    void showEvent(QShowEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    void FillShortcutBox();
    void UpdateShortcutBox();
    void ShowShortcutOfChar();
    void BuildShortcutActions();
    void EditCharacterCodeChange();
    void ShowCode();
    void RepaintBox();

    TCharGridModel* FModel = nullptr;
    TCharCellDelegate* FGridCells = nullptr;
    TCharCellDelegate* FBoxCells = nullptr;
    int FFontGlyphCount = 0;
    TCharRanges FFontUnicodeRanges;
    char16_t FForcedResult = 0;
    bool FIsUpdating = false;
    std::vector<char16_t> FSelectionBoxChars;
    bool FChooseFromSelectionBox = false;
    int FColumns = 20;
    std::vector<QAction*> FActions;
};

// The dialog over AFonts (AFontName chosen) and the recent characters ALastChars (written back
// in any case); the chosen character, 0 on Cancel.
char16_t ShowInsertSymbolDialog(QWidget* AOwner, const QStringList* AFonts, const String& AFontName,
                                String& ALastChars);
