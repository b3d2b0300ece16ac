#pragma once

// A table's field definitions as the properties window edits them, the plan that decides
// between a change in place and a rebuild, and the change itself: one transaction under the
// table's write lock, so a failure leaves the table, its rows and its indexes as they were.

#include "database/library/core/DBDataset.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kvndb {

class TDBField : public TmrlDBField {
public:
    // Copies the definition; from another TDBField also oldName and DoCopy (oldDatatype stays).
    void AssignField(const TmrlDBField& Source);
    // The name in the table when loaded; empty for a field the user added.
    String oldName;
    TFieldType oldDatatype = ftUnknown;
    bool DoCopy = false;
    // Ours: the width and declared column type when loaded, so that a rebuild keeps the kind
    // of a column nobody edited.
    int oldWidth = 0;
    String oldDeclared;
};

class TDBFieldList {
public:
    int Count() const { return int(fItems.size()); }
    TDBField* Items(int Index) const { return fItems.at(size_t(Index)).get(); }
    TDBField* Add();
    TDBField* Insert(int Index);
    void Delete(int Index);
    // A drop on another row of the window exchanges the two fields.
    void Exchange(int A, int B) { std::swap(fItems.at(size_t(A)), fItems.at(size_t(B))); }
    void Clear();
    // Reads the open table's fields, key and indexes. A field whose kind cannot be read fails
    // the load naming it; the list is then empty.
    void LoadFromTable(TmrlTable& Table);
    // Position of the first item whose oldName equals Name exactly; -1 when none.
    int IndexOfFieldName(const String& Name) const;
    TFieldType FieldType(const String& Name) const;
    // Appends a copy of every item of List.
    void Assign(const TDBFieldList& List);
    std::vector<TmrlDBField> Definitions() const;

    bool IsChanged = false;
    bool SupportInsert = false;
    bool IsView = false;

private:
    std::vector<std::unique_ptr<TDBField>> fItems;
};

// Answers true to drop the named field, false to keep it.
using TAskDropField = std::function<bool(const String& FieldName)>;

struct TStructurePlan {
    bool Rebuild = false;
    QStringList DeleteFields;
};

// Compares the edited list with the table's fields: a field missing from the list is asked
// about (kept fields come back at their place); an inserted or moved field, a field turned into
// a counter, and on SQLite every column change other than an added field rebuild the table.
TStructurePlan PlanStructure(TmrlTable& Table, TDBFieldList& List, const TAskDropField& AskDrop);

// Brings the table into line with the list in one transaction; raises EDatabaseError (with
// the failing statement) or ETableLocked, the table then unchanged. The table is closed.
void ModifyTable(TmrlTable& Table, const TDBFieldList& List, const QStringList& DeleteFields,
                 bool Rebuild);

// The checks of a name and a size cell: the text number and its argument, or nothing.
struct TCellError {
    int Text = 0;
    String Argument;
    int Position = 0;
};
// AccessNames: the characters of Access field names; otherwise letters, digits and "_".
// A character a field name may hold (Access names refuse only controls and !".[]`).
bool IsFieldNameChar(QChar C, bool AccessNames);
std::optional<TCellError> CheckFieldName(const String& Name, bool AccessNames, int MaxLength);
std::optional<TCellError> CheckFieldSize(const String& Cell, bool Indexed);

} // namespace kvndb
