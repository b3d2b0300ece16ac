/*
 * Keeps a symbol list as movable row records behind a Qt table model, and turns file and library
 * data into the texts, previews and tips shown for them. Column 0 is the caption and column n
 * reads sub-item n - 1, a mapping that painting, sorting and searching share. Title, name and type
 * may be missing at first: painting or comparing such a cell calls OnNeedHeader, which is expected
 * to fill the row before its text is read again. Changes to the number or order of rows and
 * columns are wrapped in the matching Qt notifications, so attached views and persistent indexes
 * stay in step.
 */
#include "library/gui/LibraryList.h"

#include "foundation/Language.h"
#include "foundation/SymbolTypeNames.h"
#include "library/gui/PreviewItems.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/LibType.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QLocale>
#include <QLoggingCategory>
#include <QToolTip>

#include <algorithm>
#include <numeric>

Q_LOGGING_CATEGORY(lcLibList, "mrl.library")

namespace {

// Sub() returns a reference, so an index out of range needs a string that outlives the call.
const String EmptyText;

} // namespace

// The special members are defined here because the header only forward-declares TDrawSymbol, and
// destroying the unique_ptr needs the complete type.
TLibRow::TLibRow() = default;
TLibRow::~TLibRow() = default;
TLibRow::TLibRow(TLibRow&&) noexcept = default;
TLibRow& TLibRow::operator=(TLibRow&&) noexcept = default;

const String& TLibRow::Sub(int AIndex) const
{
    return AIndex >= 0 && AIndex < int(SubItems.size()) ? SubItems[size_t(AIndex)].Text : EmptyText;
}

Int64 TLibRow::SubNumber(int AIndex) const
{
    return AIndex >= 0 && AIndex < int(SubItems.size()) ? SubItems[size_t(AIndex)].Number : 0;
}

// Grows the list as needed, leaving blank sub-items in the gap: with two present, index 4 makes
// five. Growing can move the strings, so a reference obtained from Sub() earlier must not be used
// afterwards.
void TLibRow::SetSub(int AIndex, const String& AText, Int64 ANumber)
{
    if (AIndex < 0)
        return;
    if (int(SubItems.size()) <= AIndex)
        SubItems.resize(size_t(AIndex) + 1);
    SubItems[size_t(AIndex)] = {AText, ANumber};
}

TLibraryListModel::TLibraryListModel(QObject* AParent) : QAbstractTableModel(AParent) {}

TLibraryListModel::~TLibraryListModel() = default;

int TLibraryListModel::rowCount(const QModelIndex& AParent) const
{
    // A table has no children, so a valid parent yields zero.
    return AParent.isValid() ? 0 : Count();
}

int TLibraryListModel::columnCount(const QModelIndex& AParent) const
{
    return AParent.isValid() ? 0 : FColumns;
}

String TLibraryListModel::ColumnText(int ARow, int AColumn) const
{
    if (ARow < 0 || ARow >= Count())
        return String();
    const TLibRow& row = Row(ARow);
    return AColumn == 0 ? row.Caption : row.Sub(AColumn - 1);
}

QVariant TLibraryListModel::data(const QModelIndex& AIndex, int ARole) const
{
    if (!AIndex.isValid() || AIndex.row() >= Count())
        return {};
    if (ARole == Qt::DisplayRole || ARole == Qt::EditRole) {
        // A shown title, name or type reads the header once, for the rows on screen only.
        const TLibRow& row = Row(AIndex.row());
        // Nothing in this model sets HeaderTried, so the callback has to; otherwise a row whose
        // type stays empty is read again at each repaint.
        if (AIndex.column() >= 1 && AIndex.column() <= 3 && OnNeedHeader && !row.HeaderTried &&
            !row.IsPlaceholder() && row.Sub(si_Type).trimmed().isEmpty())
            OnNeedHeader(AIndex.row());
        // Fetched after the callback, so a header read just now shows in this same paint.
        return ColumnText(AIndex.row(), AIndex.column());
    }
    // Column 4 is the size, sub-item 3.
    if (ARole == Qt::TextAlignmentRole && AIndex.column() == 4)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant TLibraryListModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    if (AOrientation == Qt::Horizontal && ARole == Qt::DisplayRole)
        return ColumnCaption(ASection);
    return QAbstractTableModel::headerData(ASection, AOrientation, ARole);
}

Qt::ItemFlags TLibraryListModel::flags(const QModelIndex& AIndex) const
{
    // Placeholders can be neither selected nor dragged until they get a caption.
    if (!AIndex.isValid() || Row(AIndex.row()).IsPlaceholder())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (Renaming && AIndex.column() == 0)
        result |= Qt::ItemIsEditable;
    return result;
}

// The new name is not stored here: OnRename must write the row's Caption before it returns true,
// as RowChanged merely makes the views read it again. An unchanged name returns false without
// calling OnRename.
bool TLibraryListModel::setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole)
{
    if (ARole != Qt::EditRole || !AIndex.isValid() || AIndex.column() != 0 || !OnRename)
        return false;
    const String name = AValue.toString();
    if (name == Row(AIndex.row()).Caption || !OnRename(AIndex.row(), name))
        return false;
    RowChanged(AIndex.row());
    return true;
}

void TLibraryListModel::Clear()
{
    beginResetModel();
    FRows.clear();
    endResetModel();
}

int TLibraryListModel::Append(TLibRow ARow)
{
    Insert(Count(), std::move(ARow));
    return Count() - 1;
}

void TLibraryListModel::Insert(int AIndex, TLibRow ARow)
{
    // An index outside the list is clamped to its start or end, so Append can pass Count().
    AIndex = std::clamp(AIndex, 0, Count());
    beginInsertRows(QModelIndex(), AIndex, AIndex);
    FRows.insert(FRows.begin() + AIndex, std::move(ARow));
    endInsertRows();
}

void TLibraryListModel::AppendPlaceholders(int ACount)
{
    if (ACount <= 0)
        return;
    // Qt takes an inclusive last row: 5 placeholders after 10 rows are announced as 10 to 14, in
    // one notification for the whole batch.
    beginInsertRows(QModelIndex(), Count(), Count() + ACount - 1);
    FRows.reserve(FRows.size() + size_t(ACount));
    for (int i = 0; i < ACount; ++i)
        FRows.emplace_back();
    endInsertRows();
}

void TLibraryListModel::Remove(int AIndex)
{
    if (AIndex < 0 || AIndex >= Count())
        return;
    beginRemoveRows(QModelIndex(), AIndex, AIndex);
    FRows.erase(FRows.begin() + AIndex);
    endRemoveRows();
}

void TLibraryListModel::RowChanged(int AIndex)
{
    if (AIndex >= 0 && AIndex < Count())
        emit dataChanged(index(AIndex, 0), index(AIndex, FColumns - 1));
}

void TLibraryListModel::SetFolderColumn(bool AOn)
{
    const int columns = AOn ? 7 : 6;
    if (columns == FColumns)
        return;
    // FColumns has to change between the begin and end calls, since views query columnCount() in
    // response to them. Both directions announce just column 6.
    if (columns > FColumns) {
        beginInsertColumns(QModelIndex(), FColumns, columns - 1);
        FColumns = columns;
        endInsertColumns();
    } else {
        beginRemoveColumns(QModelIndex(), columns, FColumns - 1);
        FColumns = columns;
        endRemoveColumns();
    }
}

// OnNeedHeader may rewrite row texts here but must not add or remove rows: a and b are references
// into FRows, and SortBy holds row numbers while comparing.
int TLibraryListModel::Compare(int ALeft, int ARight, int AColumn)
{
    if (AColumn < 0)
        return 0;
    const TLibRow& a = Row(ALeft);
    const TLibRow& b = Row(ARight);
    if (AColumn == 0)
        return CompareText(a.Caption, b.Caption);
    if (AColumn == 4 || AColumn == 5) {
        const Int64 x = a.SubNumber(AColumn - 1);
        const Int64 y = b.SubNumber(AColumn - 1);
        // Compared rather than subtracted, because a 64-bit difference may not fit the int result.
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (OnNeedHeader) {
        if (a.Sub(si_Type).trimmed().isEmpty())
            OnNeedHeader(ALeft);
        if (b.Sub(si_Type).trimmed().isEmpty())
            OnNeedHeader(ARight);
    }
    // The rows are fetched again to pick up texts the callback has just filled in.
    return CompareText(Row(ALeft).Sub(AColumn - 1), Row(ARight).Sub(AColumn - 1));
}

void TLibraryListModel::SortBy(int AColumn, bool AAscending)
{
    if (AColumn < 0 || Count() < 2)
        return;
    // Row numbers are sorted instead of the rows, so Compare can address unmoved rows and the old
    // positions remain known for the index mapping below.
    std::vector<int> order(FRows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int l, int r) {
        const int c = Compare(l, r, AColumn);
        // Descending order tests c > 0 instead of reversing the result, so equal rows keep their
        // existing order both ways.
        return AAscending ? c < 0 : c > 0;
    });
    emit layoutAboutToBeChanged();
    // Taken after the signal, because views may create persistent indexes while handling it.
    const QModelIndexList before = persistentIndexList();
    // The inverse of order, from old row to new row: order {2, 0, 1} gives newPlace {1, 2, 0}, so
    // a selection on old row 2 moves to row 0.
    std::vector<int> newPlace(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        newPlace[size_t(order[i])] = int(i);
    std::vector<TLibRow> sorted;
    sorted.reserve(FRows.size());
    for (int i : order)
        sorted.push_back(std::move(FRows[size_t(i)]));
    FRows = std::move(sorted);
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before)
        after.append(old.isValid() ? index(newPlace[size_t(old.row())], old.column())
                                   : QModelIndex());
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

int TLibraryListModel::Find(const String& AText, int AColumn, bool AContains, int AFrom,
                            bool AWrap) const
{
    if (AText.isEmpty() || Count() == 0)
        return -1;
    const auto matches = [&](int ARow) {
        for (int column : {0, AColumn}) {
            const String text = ColumnText(ARow, column);
            if (AContains ? text.contains(AText, Qt::CaseInsensitive)
                          : text.startsWith(AText, Qt::CaseInsensitive))
                return true;
        }
        return false;
    };
    // With 5 rows, AFrom 3 and AWrap, the rows are tried as 3, 4, 0, 1, 2. An AFrom at or past the
    // end finds nothing unless AWrap is set.
    const int start = std::clamp(AFrom, 0, Count());
    for (int i = start; i < Count(); ++i)
        if (matches(i))
            return i;
    if (AWrap)
        for (int i = 0; i < start; ++i)
            if (matches(i))
                return i;
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Row texts and previews

String LibSizeText(Int64 ASize, bool AProject)
{
    // A KB is 1000 bytes here, rounded to a whole number: 1600 gives "2 KB", or "(2 KB)" for a
    // project.
    const String kb = QLocale().toString(double(ASize) / 1000.0, 'f', 0) + QStringLiteral(" KB");
    return AProject ? u'(' + kb + u')' : kb;
}

String LibDateText(Integer ADosTime)
{
    TDateTime moment = 0;
    // Zero and values that cannot be converted share text 122.
    if (ADosTime == 0 || !TryFileDateToDateTime(ADosTime, moment))
        return GetLanguageText(122);
    return DateTimeToStr(moment);
}

String LibTypeText(int AType1, int AType2)
{
    if (AType1 < 0)
        return GetLanguageText(122);
    String text = GetSymbolTypeName(TSymbolType(AType1));
    if (AType2 >= 0 && TSymbolType(AType2) != st_None)
        text += u',' + GetSymbolTypeName(TSymbolType(AType2));
    return text;
}

Int64 LibPackedTypes(int AType1, int AType2)
{
    // The low half is 0xFFFF when there is no second type. First type 3 packs to 196613 with
    // second type 5, and to 262143 without one; a first type of -1 without a second gives -1.
    if (AType2 < 0 || TSymbolType(AType2) == st_None)
        return Int64(qint32((quint32(AType1) << 16) | 0xFFFF));
    return Int64(qint32((quint32(AType1) << 16) | quint32(AType2 & 0xFFFF)));
}

String LibTypeNameText(const TGdrLibType* AType)
{
    return AType->SymbolTexts() ? AType->SymbolTexts()->Name() : String();
}

String WithoutTrailingSeparator(String AFolder)
{
    // The length test keeps a lone "/" intact, while "lib//" becomes "lib".
    while (AFolder.size() > 1 && (AFolder.endsWith(u'/') || AFolder.endsWith(u'\\')))
        AFolder.chop(1);
    return AFolder;
}

// The row owns the returned preview, so the pointer lasts until the row drops or replaces it. The
// views are not notified; a caller showing the filled texts has to call RowChanged.
TDrawSymbol* LoadRowPreview(TLibRow& ARow, const String& AFileName)
{
    if (ARow.Preview)
        return ARow.Preview.get();
    auto preview = std::make_unique<TDrawSymbol>();
    preview->SetShowRef(true);
    preview->SetLoadEmidiate(true);
    preview->SetShowDataFields(false);
    // Image -1 selects definition 0 and -2 selects definition 1.
    preview->SetDefIndex(std::abs(ARow.Image) - 1);
    try {
        preview->SetLibName(AFileName);
        preview->LoadLibType(true);
        if (TGdrLibType* type = preview->LibType()) {
            // Rows without sub-items up to the type are left as they are.
            if (ARow.SubItems.size() > si_Type) {
                ARow.SetSub(si_Title, type->Title());
                // The existing number is passed back in, since SetSub would otherwise reset the
                // definition index to 0.
                ARow.SetSub(si_Name, LibTypeNameText(type), ARow.SubNumber(si_Name));
                ARow.SetSub(si_Type, LibTypeText(type->SymbolType1(), type->SymbolType2()),
                            LibPackedTypes(type->SymbolType1(), type->SymbolType2()));
            }
        }
    } catch (const std::exception& e) {
        qCWarning(lcLibList, "preview of %s: %s", qUtf8Printable(AFileName), e.what());
    }
    // Stored even when loading threw, so a file that fails is logged once and not loaded again for
    // this row.
    ARow.Preview = std::move(preview);
    return ARow.Preview.get();
}

String LibRowTip(const TLibRow& ARow, const TDrawSymbol* APreview)
{
    String tip = GetLanguageText(115) + u':' + ARow.Sub(si_Title) + QStringLiteral("\n") +
                 GetLanguageText(116) + u':' + ARow.Sub(si_Name) + QStringLiteral("\n") +
                 GetLanguageText(117) + u':' + ARow.Sub(si_Type);
    // A null preview, or one without a loaded type, gives just the three basic lines.
    TGdrLibType* type = APreview ? APreview->LibType() : nullptr;
    if (!type || !type->HasStates())
        return tip;
    std::vector<Integer> states;
    type->GetStates(states);
    if (type->HasStateTitles()) {
        for (Integer state : states)
            tip += QStringLiteral("\n%1 %2: %3")
                       .arg(GetLanguageText(2512))
                       .arg(state)
                       .arg(type->GetStateTitle(state));
    } else {
        tip += QStringLiteral("\n%1: %2").arg(GetLanguageText(2574)).arg(states.size());
    }
    return tip;
}

bool TLibTipDelegate::helpEvent(QHelpEvent* AEvent, QAbstractItemView* AView,
                                const QStyleOptionViewItem& AOption, const QModelIndex& AIndex)
{
    // Other help events and positions off the items keep the standard handling.
    if (AEvent->type() != QEvent::ToolTip || !AIndex.isValid())
        return QStyledItemDelegate::helpEvent(AEvent, AView, AOption, AIndex);
    const String tip = FRowTip(AIndex.row());
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(AEvent->globalPos(), tip, AView);
    return true;
}
