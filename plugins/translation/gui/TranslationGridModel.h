#pragma once
// The table the translation grid shows: one row per text of a translation view below one header
// row, the fixed columns, an optional running number, the source language, the target languages
// in list order, the optional placement and notes columns. Every cell's text comes from the
// view when it is asked for (display, hint or editing); nothing is copied ahead.

#include "plugins/translation/core/TranslationView.h"
#include "plugins/translation/gui/GridTexts.h"

#include <QAbstractTableModel>

#include <memory>
#include <vector>

namespace translation {

enum TColumnOption : unsigned {
    tdTextIndex = 1u << 0,
    tdPlacement = 1u << 1,
    tdNotes = 1u << 2
};
using TColumnOptions = unsigned;

enum class TCellPurpose {
    cpDisplay = 0,
    cpHint = 1,
    cpEditing = 2
};

class TTranslationGridModel : public QAbstractTableModel {
public:
    explicit TTranslationGridModel(int AFixedCols = 1, QObject* AParent = nullptr);
    ~TTranslationGridModel() override;

    const TTranslationGridTexts& Texts() const { return FTexts; }

    // A new view (every text, no filter) on ATexts; the columns are laid out again.
    void Init(TLangID ASourceLang, const TLangIDList& ALanguages, TTexts* ATexts);
    TTranslationView* ActiveView() const { return FActiveView.get(); }
    TLangID SrcLanguage() const { return FSrcLanguage; }

    // Lays the columns out; nothing when they were laid out since Init with the same set. AWidths
    // (one per column, may be null) keeps the widths right of a removed running number.
    void SetColumns(TColumnOptions AColumns, std::vector<int>* AWidths = nullptr);
    TColumnOptions Columns() const { return FColumns; }
    int FixedCols() const { return FFixedCols; }
    void SetFixedCols(int AFixedCols);
    int TextIndexCol() const { return FTextIndexCol; }
    int SrcLanguageCol() const { return FSrcLanguageCol; }
    int FirstDestLanguageCol() const { return FFirstDestLanguageCol; }
    int PlacementCol() const { return FPlacementCol; }
    int NotesCol() const { return FNotesCol; }
    // True with the language for a target-language column only.
    bool ColumnToLanguage(int ACol, TLangID& ALang) const;
    // A language that is no target gives the source column.
    int LanguageToColumn(TLangID ALang) const;

    // Row 0 is the header; the data rows follow (one empty row for an empty view).
    TText* GetTextFromRow(int ARow) const;
    String GetCellText(int ACol, int ARow, TCellPurpose APurpose) const;
    // The placement description of a project text, one line per part of its origin.
    String PlacementDescription(const TProjectText& AText) const;
    // True when the cell shows a joined text's differing value.
    bool CellVaries(int ACol, int ARow) const;

    // By the column's kind of text; the sorted column toggles its direction, the notes column
    // sorts nothing.
    void SortByColumn(int ACol);
    int SortedByCol() const { return FSortedByCol; }
    bool SortedDescending() const { return FSortedDecending; }
    void SortByTextIndex();
    // Joins equal texts into one row (the running number goes, it means nothing for groups).
    void SetJoinDublets(bool AValue);

    int rowCount(const QModelIndex& AParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& AParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& AIndex, int ARole) const override;

private:
    void ViewUpdated();

    TTranslationGridTexts FTexts;
    int FFixedCols;
    TColumnOptions FColumns = 0;
    bool FColumnsInitialized = false;
    std::unique_ptr<TTranslationView> FActiveView;
    TLangIDList FLanguages;
    TLangID FSrcLanguage = 0;
    int FSortedByCol = 0;
    bool FSortedDecending = false;
    int FPlacementCol = -1, FNotesCol = -1, FTextIndexCol = -1, FSrcLanguageCol = -1,
        FFirstDestLanguageCol = -1;
    int FColumnCount = 0;
    std::vector<String> FHeader;
};

} // namespace translation
