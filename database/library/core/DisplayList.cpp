/*
 * Keeps an ordered list of grid columns and turns each into a one-line text and back. The list
 * owns its items through pointers, so a reference from Items survives additions and moves but not
 * the item's deletion, ClearObj or an Assign into the list. Index access is range-checked in
 * Items, which the other index methods call before they change anything.
 */
#include "database/library/core/DisplayList.h"

#include "platform/rtl/Exceptions.h"

void TDBDisplayObj::Assign(const TDBDisplayObj& Source)
{
    DisplayName = Source.DisplayName;
    Width = Source.Width;
    Fieldname = Source.Fieldname;
    Alignment = Source.Alignment;
}

// The returned item is writable even from a const list, as only the pointer is const.
TDBDisplayObj& TDBDisplayList::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("Display list index out of bounds (%1)").arg(Index));
    return *fItems[size_t(Index)];
}

int TDBDisplayList::AddData(const String& FieldName, const String& DisplayName, int Width,
                            TDBAlignment Alignment)
{
    auto item = std::make_unique<TDBDisplayObj>();
    item->Fieldname = FieldName;
    item->DisplayName = DisplayName;
    item->Width = Width;
    item->Alignment = Alignment;
    fItems.push_back(std::move(item));
    return Count() - 1;
}

// The new item starts with width 0, left alignment and no caption, which is what remains when the
// text holds only a field name.
int TDBDisplayList::AddDisplayStr(const String& Text)
{
    fItems.push_back(std::make_unique<TDBDisplayObj>());
    SetDisplayStr(Count() - 1, Text);
    return Count() - 1;
}

void TDBDisplayList::Delete(int Index)
{
    // Called for its range check alone: a bad index throws here, before erase could run on an
    // invalid position.
    Items(Index);
    fItems.erase(fItems.begin() + Index);
}

void TDBDisplayList::Move(int CurIndex, int NewIndex)
{
    Items(CurIndex);
    Items(NewIndex);
    std::unique_ptr<TDBDisplayObj> item = std::move(fItems[size_t(CurIndex)]);
    // NewIndex is the place in the finished list, so it needs no correction after the erase:
    // moving 0 to 2 in A, B, C, D gives B, C, A, D.
    fItems.erase(fItems.begin() + CurIndex);
    fItems.insert(fItems.begin() + NewIndex, std::move(item));
}

void TDBDisplayList::Assign(const TDBDisplayList& Source)
{
    // Clearing first would destroy the source when a list is assigned to itself.
    if (&Source == this)
        return;
    fItems.clear();
    for (const auto& item : Source.fItems) {
        auto copy = std::make_unique<TDBDisplayObj>();
        copy->Assign(*item);
        fItems.push_back(std::move(copy));
    }
}

int TDBDisplayList::GetFieldNameIndex(const String& FieldName) const
{
    for (size_t i = 0; i < fItems.size(); ++i)
        if (fItems[i]->Fieldname == FieldName)
            return int(i);
    return -1;
}

String TDBDisplayList::FieldNameToDisplayName(const String& FieldName) const
{
    const int i = GetFieldNameIndex(FieldName);
    return i < 0 ? FieldName : fItems[size_t(i)]->DisplayName;
}

String TDBDisplayList::GetDisplayStr(int Index) const
{
    const TDBDisplayObj& item = Items(Index);
    const QChar letter = item.Alignment == taRightJustify ? u'R'
                         : item.Alignment == taCenter     ? u'C'
                                                          : u'L';
    return item.Fieldname + fFieldSeparator + QString::number(item.Width) + QStringLiteral("$$") +
           letter + item.DisplayName;
}

// Reads what GetDisplayStr writes: "Price:12$$RUnit price" gives field "Price", width 12, right
// alignment and caption "Unit price". The first ":" ends the field name, so a caption may hold
// more of them.
void TDBDisplayList::SetDisplayStr(int Index, const String& Text)
{
    TDBDisplayObj& item = Items(Index);
    const qsizetype sep = Text.indexOf(fFieldSeparator);
    // A bare field name replaces only the name; width, alignment and caption keep their values.
    if (sep < 0) {
        item.Fieldname = Text;
        return;
    }
    item.Fieldname = Text.left(sep);
    const String rest = Text.mid(sep + 1);
    const qsizetype marks = rest.indexOf(QStringLiteral("$$"));
    // Without "$$" everything after the separator is the caption, so "Price:12" gives the caption
    // "12" and width 0.
    if (marks < 0) {
        item.Width = 0;
        item.Alignment = taLeftJustify;
        item.DisplayName = rest;
        return;
    }
    bool ok = false;
    const int width = rest.left(marks).trimmed().toInt(&ok);
    item.Width = ok ? width : 0;
    // The text may end right after "$$"; the item is then left-aligned with an empty caption. An
    // unknown letter also means left, and is dropped from the caption.
    const QChar letter = marks + 2 < rest.size() ? rest[marks + 2].toUpper() : QChar();
    item.Alignment = letter == u'R' ? taRightJustify : letter == u'C' ? taCenter : taLeftJustify;
    item.DisplayName = rest.mid(marks + 3);
}
