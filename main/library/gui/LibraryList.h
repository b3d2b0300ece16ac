#pragma once

// The rows of the symbol library browser's list: a caption and up to six sub-items (each a text
// and a number), a preview loaded on demand, the confirmed mark of the folder scan and the pass
// tag. One model serves the icon, list and report views; rows with an empty caption are
// placeholders that the scan fills by position.

#include "platform/rtl/Types.h"

#include <QAbstractTableModel>
#include <QImage>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>
#include <vector>

class TDrawSymbol;

struct TLibSubItem {
    String Text;
    Int64 Number = 0;
};

// Sub-items: 0 title, 1 name (number: definition index), 2 type (number: packed symbol types),
// 3 size (number: bytes), 4 date (number: DOS date-time), 5 folder or cached picture.
enum TLibSubItemIndex {
    si_Title = 0,
    si_Name = 1,
    si_Type = 2,
    si_Size = 3,
    si_Date = 4,
    si_Path = 5
};

struct TLibRow {
    TLibRow();
    ~TLibRow();
    TLibRow(TLibRow&&) noexcept;
    TLibRow& operator=(TLibRow&&) noexcept;

    String Caption;
    std::vector<TLibSubItem> SubItems;
    std::unique_ptr<TDrawSymbol> Preview;
    bool Confirmed = false;
    bool HeaderTried = false; // the header was read once (or could not be)
    Integer Image = -1;       // -1 ordinary extension, -2 alternative extension
    QImage Picture;           // the icon-view picture, from the cache or rendered

    bool IsPlaceholder() const { return Caption.isEmpty(); }
    const String& Sub(int AIndex) const;
    Int64 SubNumber(int AIndex) const;
    void SetSub(int AIndex, const String& AText, Int64 ANumber = 0);
};

class TLibraryListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TLibraryListModel(QObject* AParent = nullptr);
    ~TLibraryListModel() override;

    int rowCount(const QModelIndex& AParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& AParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& AIndex, int ARole) const override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole) const override;
    Qt::ItemFlags flags(const QModelIndex& AIndex) const override;
    bool setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole) override;

    int Count() const { return int(FRows.size()); }
    TLibRow& Row(int AIndex) { return FRows[size_t(AIndex)]; }
    const TLibRow& Row(int AIndex) const { return FRows[size_t(AIndex)]; }
    void Clear();
    int Append(TLibRow ARow);
    void Insert(int AIndex, TLibRow ARow);
    void AppendPlaceholders(int ACount);
    void Remove(int AIndex);
    // Tells the views that the row changed.
    void RowChanged(int AIndex);

    // Columns: 6, or 7 with the folder column (group, project and history pages).
    void SetFolderColumn(bool AOn);
    bool FolderColumn() const { return FColumns == 7; }
    void SetColumnCaptions(const QStringList& ACaptions) { FCaptions = ACaptions; }
    String ColumnCaption(int AColumn) const { return FCaptions.value(AColumn); }
    // The text of a column: 0 the caption, n sub-item n - 1.
    String ColumnText(int ARow, int AColumn) const;

    // Allows in-place renaming of captions; ARename decides (false keeps the old caption).
    bool Renaming = false;
    std::function<bool(int ARow, const String& ANewName)> OnRename;
    // Reads a row's header when a column needs it (title, name, type).
    std::function<void(int ARow)> OnNeedHeader;

    // -1 none, 0 caption, n sub-item n - 1; the sort is stable.
    void SortBy(int AColumn, bool AAscending);
    // Compares two rows by the column: captions without regard to case, size and date by their
    // numbers, other columns by their texts (headers read first when missing).
    int Compare(int ALeft, int ARight, int AColumn);

    // The first row from AFrom whose caption or column text begins with (AContains: contains)
    // AText, ignoring case; AWrap continues from the top. -1 when none.
    int Find(const String& AText, int AColumn, bool AContains, int AFrom, bool AWrap) const;

private:
    std::vector<TLibRow> FRows;
    QStringList FCaptions;
    int FColumns = 6;
};

class TGdrLibType;

// Row texts shared by the browser and the get-symbol dialog.
String LibSizeText(Int64 ASize, bool AProject = false);
String LibDateText(Integer ADosTime);
// Type names, "first,second" when there is a second type; text 122 for none.
String LibTypeText(int AType1, int AType2);
// High 16 bits the first type, low 16 bits the second (-1 for none).
Int64 LibPackedTypes(int AType1, int AType2);
String LibTypeNameText(const TGdrLibType* AType);
String WithoutTrailingSeparator(String AFolder);
// The row's preview, made from AFileName at first use; a loaded library type fills the title,
// name and type sub-items.
TDrawSymbol* LoadRowPreview(TLibRow& ARow, const String& AFileName);
// Title, name and type, then one line per state (or the state count without titles).
String LibRowTip(const TLibRow& ARow, const TDrawSymbol* APreview);

// A list delegate whose info tips come from the owner (an empty tip hides it).
class TLibTipDelegate : public QStyledItemDelegate {
public:
    TLibTipDelegate(QObject* AParent, std::function<String(int ARow)> ARowTip)
        : QStyledItemDelegate(AParent), FRowTip(std::move(ARowTip))
    {}
    bool helpEvent(QHelpEvent* AEvent, QAbstractItemView* AView,
                   const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) override;

private:
    std::function<String(int ARow)> FRowTip;
};
