/*
 * Shows a folder tree to Qt views through a tree of nodes, filled folder by folder. Model indexes
 * carry a node's address, and paths are put together from the names up the parent chain. A folder
 * is listed by Read, reached from fetchMore or IndexOf, while Refresh merges a new listing into
 * the nodes already there. Sorting, merging and renaming all rely on the one order given by
 * Before, and each change of rows must lie between Qt's begin and end calls with the row numbers
 * put right before the end call.
 */
#include "platform/ui/FolderModel.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <QSet>
#include <algorithm>
#include <tuple>

// A folder owns its children, and Parent is a plain pointer back. Since the vector holds pointers,
// a node keeps its address when rows shift, so the addresses in model indexes stay good until the
// node is removed.
struct TFolderModel::TNode {
    QString Name;
    // The name case-folded once, for sorting.
    QString Folded;
    bool Dir = false;
    // Tells an unread folder from one that was read and found empty; it stays false for files.
    bool Read = false;
    TNode* Parent = nullptr;
    // The node's position in its parent's Children. IndexOfNode trusts it, so Renumber must follow
    // each insertion, removal or move.
    int Row = 0;
    std::vector<std::unique_ptr<TNode>> Children;
};

namespace {

using TNode = TFolderModel::TNode;
using TNodes = std::vector<std::unique_ptr<TNode>>;

bool IsAsciiDigit(QChar C)
{
    return C >= QLatin1Char('0') && C <= QLatin1Char('9');
}

// The shell's order of names: case-folded, runs of digits by their value ("Sub2" before
// "Sub10"), a shorter run of leading zeros first when the values are equal.
int CompareNames(const QString& A, const QString& B)
{
    qsizetype I = 0, J = 0;
    // The first difference in leading zeros, used only when everything else is equal: "a1" comes
    // before "a01", but "a01b" comes before "a1c".
    int ZeroTie = 0;
    while (I < A.size() && J < B.size()) {
        if (IsAsciiDigit(A[I]) && IsAsciiDigit(B[J])) {
            qsizetype SI = I, SJ = J;
            while (SI < A.size() && A[SI] == QLatin1Char('0'))
                ++SI;
            while (SJ < B.size() && B[SJ] == QLatin1Char('0'))
                ++SJ;
            qsizetype EI = SI, EJ = SJ;
            while (EI < A.size() && IsAsciiDigit(A[EI]))
                ++EI;
            while (EJ < B.size() && IsAsciiDigit(B[EJ]))
                ++EJ;
            // With the zeros skipped, a longer run is a larger number: "2" against "10" is one
            // digit against two. Nothing is converted, so long runs cannot overflow.
            if (EI - SI != EJ - SJ)
                return EI - SI < EJ - SJ ? -1 : 1;
            for (qsizetype K = 0; K < EI - SI; ++K)
                if (A[SI + K] != B[SJ + K])
                    return A[SI + K] < B[SJ + K] ? -1 : 1;
            if (ZeroTie == 0 && SI - I != SJ - J)
                ZeroTie = SI - I < SJ - J ? -1 : 1;
            I = EI;
            J = EJ;
            continue;
        }
        if (A[I] != B[J])
            return A[I] < B[J] ? -1 : 1;
        ++I;
        ++J;
    }
    if (I < A.size() || J < B.size())
        return I < A.size() ? 1 : -1;
    return ZeroTie;
}

// Folders before files, then the shell's order; names equal but for case by code.
bool Before(const TNode& A, const TNode& B)
{
    if (A.Dir != B.Dir)
        return A.Dir;
    if (const int C = CompareNames(A.Folded, B.Folded))
        return C < 0;
    // Keeps the order fixed for "Readme" and "readme", which fold alike; Reread needs the same
    // sequence from each listing.
    return A.Name < B.Name;
}

// The kind counts as well: a file replaced by a folder of the same name is one row gone and
// another come.
bool SameEntry(const TNode& A, const TNode& B)
{
    return A.Dir == B.Dir && A.Name == B.Name;
}

void Renumber(TNodes& ANodes, size_t AFrom)
{
    for (size_t I = AFrom; I < ANodes.size(); ++I)
        ANodes[I]->Row = int(I);
}

// Keeps a rename inside its folder: a slash or ".." would lead elsewhere.
bool PlainName(const QString& AName)
{
    return !AName.isEmpty() && !AName.contains(QLatin1Char('/')) && AName != QLatin1String(".") &&
           AName != QLatin1String("..");
}

} // namespace

TFolderModel::TFolderModel(QObject* AParent)
    : QAbstractItemModel(AParent), FRoot(std::make_unique<TNode>())
{
    // Empty until rooted.
    FRoot->Dir = true;
    // Marked as read, so canFetchMore is false and no listing starts before a root is set.
    FRoot->Read = true;
}

TFolderModel::~TFolderModel() = default;

void TFolderModel::SetNameFilters(const QStringList& APatterns)
{
    FFilters.clear();
    for (const QString& Pattern : APatterns)
        FFilters.emplace_back(QRegularExpression::wildcardToRegularExpression(Pattern),
                              QRegularExpression::CaseInsensitiveOption);
    // Filters act only while a folder is listed, so the tree is read anew from the root, with a
    // full model reset.
    if (!FRootPath.isEmpty())
        SetRootPath(FRootPath);
}

void TFolderModel::SetIcons(std::function<std::pair<QIcon, QIcon>()> ASource)
{
    FIconSource = std::move(ASource);
    FFolderIcon = FFileIcon = QIcon();
}

void TFolderModel::SetRootPath(const String& AFolder)
{
    // The old nodes die inside the reset, which tells views to drop their indexes. FRootPath is
    // set before ReadFolder, which gets the root's path from it.
    beginResetModel();
    FRootPath = AFolder.isEmpty() ? QDir::rootPath() : QDir::cleanPath(AFolder);
    FRoot = std::make_unique<TNode>();
    FRoot->Dir = true;
    FRoot->Children = ReadFolder(FRoot.get());
    FRoot->Read = true;
    endResetModel();
}

bool TFolderModel::Shown(const QString& AName) const
{
    if (FFilters.empty())
        return true;
    return std::any_of(FFilters.begin(), FFilters.end(),
                       [&AName](const QRegularExpression& R) { return R.match(AName).hasMatch(); });
}

std::vector<std::unique_ptr<TFolderModel::TNode>> TFolderModel::ReadFolder(TNode* AFolder) const
{
    TNodes Result;
    // The entry's kind comes with the directory read itself: no file is opened or examined.
    QDirIterator It(PathOf(AFolder), QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
    while (It.hasNext()) {
        It.next();
        const QFileInfo Info = It.fileInfo();
        const bool Dir = Info.isDir();
        QString Name = Info.fileName();
        // The filter is for files alone; folders pass whatever their name.
        if (!Dir && !Shown(Name))
            continue;
        auto Node = std::make_unique<TNode>();
        // Folded is taken first, as the next line moves Name away.
        Node->Folded = Name.toCaseFolded();
        Node->Name = std::move(Name);
        Node->Dir = Dir;
        Node->Parent = AFolder;
        Result.push_back(std::move(Node));
    }
    std::sort(Result.begin(), Result.end(),
              [](const auto& A, const auto& B) { return Before(*A, *B); });
    Renumber(Result, 0);
    return Result;
}

void TFolderModel::Read(TNode* AFolder)
{
    if (!AFolder->Dir || AFolder->Read)
        return;
    // Set even if the folder proves empty, so that it is not listed again at each request. An
    // empty result also has no valid row range to announce.
    AFolder->Read = true;
    TNodes Entries = ReadFolder(AFolder);
    if (Entries.empty())
        return;
    beginInsertRows(IndexOfNode(AFolder), 0, int(Entries.size()) - 1);
    AFolder->Children = std::move(Entries);
    endInsertRows();
}

// Merges instead of replacing, so entries that stay keep their node, their children and their
// indexes. With a, b, d before and a, c, d now, row 1 is removed and then c is inserted at row 1.
void TFolderModel::Reread(TNode* AFolder)
{
    TNodes Fresh = ReadFolder(AFolder);
    TNodes& Old = AFolder->Children;
    const QModelIndex Parent = IndexOfNode(AFolder);
    // Gone entries leave first, in runs from the end so the rows before stay valid.
    QSet<QString> FreshKeys;
    // The letter in front keeps a folder and a file of the same name apart, as SameEntry does.
    for (const auto& N : Fresh)
        FreshKeys.insert((N->Dir ? QLatin1Char('d') : QLatin1Char('f')) + N->Name);
    auto Gone = [&FreshKeys](const TNode& N) {
        return !FreshKeys.contains((N.Dir ? QLatin1Char('d') : QLatin1Char('f')) + N.Name);
    };
    for (int Last = int(Old.size()) - 1; Last >= 0;) {
        if (!Gone(*Old[Last])) {
            --Last;
            continue;
        }
        int First = Last;
        while (First > 0 && Gone(*Old[First - 1]))
            --First;
        beginRemoveRows(Parent, First, Last);
        Old.erase(Old.begin() + First, Old.begin() + Last + 1);
        // Done before endRemoveRows, because views may ask for indexes as soon as it signals.
        Renumber(Old, First);
        endRemoveRows();
        Last = First - 1;
    }
    // What stays is in the fresh order too: new entries come in runs between them.
    size_t At = 0;
    for (size_t K = 0; K < Fresh.size();) {
        if (At < Old.size() && SameEntry(*Old[At], *Fresh[K])) {
            ++At;
            ++K;
            continue;
        }
        // The run ends at the next entry that stayed. With a, d kept and a, b, c, d fresh, At and
        // K are 1 and End is 3: rows 1 to 2 are inserted, and At moves on to 3, where d now is.
        size_t End = K;
        while (End < Fresh.size() && !(At < Old.size() && SameEntry(*Old[At], *Fresh[End])))
            ++End;
        beginInsertRows(Parent, int(At), int(At + (End - K)) - 1);
        // This leaves null pointers in Fresh from K to End, which are not looked at again because
        // K jumps to End.
        Old.insert(Old.begin() + At, std::make_move_iterator(Fresh.begin() + K),
                   std::make_move_iterator(Fresh.begin() + End));
        Renumber(Old, At);
        endInsertRows();
        At += End - K;
        K = End;
    }
    // Unread folders, new ones among them, are left for their first opening.
    for (const auto& N : Old)
        if (N->Dir && N->Read)
            Reread(N.get());
}

void TFolderModel::Refresh()
{
    if (!FRootPath.isEmpty())
        Reread(FRoot.get());
}

TFolderModel::TNode* TFolderModel::NodeOf(const QModelIndex& AIndex) const
{
    // An invalid index stands for the root, which has no row of its own.
    return AIndex.isValid() ? static_cast<TNode*>(AIndex.internalPointer()) : FRoot.get();
}

QModelIndex TFolderModel::IndexOfNode(const TNode* ANode) const
{
    if (!ANode || ANode == FRoot.get())
        return {};
    return createIndex(ANode->Row, 0, const_cast<TNode*>(ANode));
}

String TFolderModel::PathOf(const TNode* ANode) const
{
    QStringList Parts;
    for (const TNode* N = ANode; N && N != FRoot.get(); N = N->Parent)
        Parts.prepend(N->Name);
    if (Parts.isEmpty())
        return FRootPath;
    // A root of "/" already ends in a slash; another would give "//usr".
    const QString Base = FRootPath.endsWith(QLatin1Char('/')) ? FRootPath : FRootPath + '/';
    return Base + Parts.join(QLatin1Char('/'));
}

String TFolderModel::FilePath(const QModelIndex& AIndex) const
{
    return AIndex.isValid() ? PathOf(NodeOf(AIndex)) : String();
}

bool TFolderModel::IsDir(const QModelIndex& AIndex) const
{
    return AIndex.isValid() && NodeOf(AIndex)->Dir;
}

QModelIndex TFolderModel::IndexOf(const String& APath)
{
    const QString Path = QDir::cleanPath(APath);
    const QString Base = FRootPath.endsWith(QLatin1Char('/')) ? FRootPath : FRootPath + '/';
    // The slash at the end of Base keeps "/home/ab" from passing as below "/home/a".
    if (!Path.startsWith(Base))
        return {};
    TNode* Node = FRoot.get();
    for (const QString& Part : Path.mid(Base.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (!Node->Dir)
            return {};
        // May add rows and signal them, which is why this lookup is not const.
        Read(Node);
        const auto Found = std::find_if(Node->Children.begin(), Node->Children.end(),
                                        [&Part](const auto& C) { return C->Name == Part; });
        if (Found == Node->Children.end())
            return {};
        Node = Found->get();
    }
    return IndexOfNode(Node);
}

QModelIndex TFolderModel::index(int ARow, int AColumn, const QModelIndex& AParent) const
{
    const TNode* Parent = NodeOf(AParent);
    if (AColumn != 0 || ARow < 0 || size_t(ARow) >= Parent->Children.size())
        return {};
    return createIndex(ARow, 0, Parent->Children[ARow].get());
}

QModelIndex TFolderModel::parent(const QModelIndex& AIndex) const
{
    return AIndex.isValid() ? IndexOfNode(NodeOf(AIndex)->Parent) : QModelIndex();
}

int TFolderModel::rowCount(const QModelIndex& AParent) const
{
    return AParent.column() > 0 ? 0 : int(NodeOf(AParent)->Children.size());
}

int TFolderModel::columnCount(const QModelIndex&) const
{
    return 1;
}

bool TFolderModel::hasChildren(const QModelIndex& AParent) const
{
    const TNode* Node = NodeOf(AParent);
    // An unread folder claims to have children so that a view offers to open it; if the listing
    // turns out empty, the claim ends.
    return Node->Dir && (!Node->Read || !Node->Children.empty());
}

bool TFolderModel::canFetchMore(const QModelIndex& AParent) const
{
    const TNode* Node = NodeOf(AParent);
    return Node->Dir && !Node->Read;
}

void TFolderModel::fetchMore(const QModelIndex& AParent)
{
    Read(NodeOf(AParent));
}

QVariant TFolderModel::data(const QModelIndex& AIndex, int ARole) const
{
    if (!AIndex.isValid())
        return {};
    const TNode* Node = NodeOf(AIndex);
    switch (ARole) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return Node->Name;
    case Qt::DecorationRole:
        // The source is asked once, at the first picture wanted, then dropped; later calls use the
        // two kept icons.
        if (FIconSource) {
            std::tie(FFolderIcon, FFileIcon) = FIconSource();
            FIconSource = nullptr;
        }
        return Node->Dir ? FFolderIcon : FFileIcon;
    default:
        return {};
    }
}

bool TFolderModel::setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole)
{
    if (!AIndex.isValid() || ARole != Qt::EditRole)
        return false;
    TNode* Node = NodeOf(AIndex);
    const QString Name = AValue.toString();
    if (Name == Node->Name)
        return true;
    if (!PlainName(Name))
        return false;
    // Taken before Node->Name changes, since PathOf builds the path from the names. Paths of
    // entries below a renamed folder follow by themselves.
    const QString Old = PathOf(Node);
    const QString New = QFileInfo(Old).absolutePath() + QLatin1Char('/') + Name;
    if (QFileInfo::exists(New) || !QDir().rename(Old, New))
        return false;
    Node->Name = Name;
    Node->Folded = Name.toCaseFolded();
    emit dataChanged(AIndex, AIndex);
    // The entry moves to its place in the sorted folder.
    TNodes& Siblings = Node->Parent->Children;
    // Place is the row after the move, counted without the node itself, while Qt wants the target
    // counted before the node is taken out, hence the 1 added when it does not move up. Renaming a
    // to d among a, b, c gives Row 0, Place 2 and Dest 3.
    const int Row = Node->Row;
    int Place = 0;
    for (const auto& S : Siblings)
        if (S.get() != Node && Before(*S, *Node))
            ++Place;
    const int Dest = Place < Row ? Place : Place + 1;
    // These two targets mean the row stays where it is, and beginMoveRows refuses them.
    if (Dest != Row && Dest != Row + 1) {
        const QModelIndex Parent = IndexOfNode(Node->Parent);
        beginMoveRows(Parent, Row, Row, Parent, Dest);
        // Taken out of its slot first, or erase would destroy the node.
        std::unique_ptr<TNode> Moved = std::move(Siblings[Row]);
        Siblings.erase(Siblings.begin() + Row);
        Siblings.insert(Siblings.begin() + Place, std::move(Moved));
        Renumber(Siblings, size_t(std::min(Row, Place)));
        endMoveRows();
    }
    return true;
}

Qt::ItemFlags TFolderModel::flags(const QModelIndex& AIndex) const
{
    if (!AIndex.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags Flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    if (!NodeOf(AIndex)->Dir)
        Flags |= Qt::ItemNeverHasChildren;
    return Flags;
}
