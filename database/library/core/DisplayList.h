#pragma once

// The display columns of the lookup grid: field name, width in characters, alignment, caption.
// Display string: field name, separator (":"), width, "$$", L/R/C, display name.

#include "platform/rtl/Types.h"

#include <memory>
#include <vector>

enum TDBAlignment {
    taLeftJustify,
    taRightJustify,
    taCenter
};

class TDBDisplayObj {
public:
    // Copies everything but the valid flag.
    void Assign(const TDBDisplayObj& Source);
    String DisplayName;
    int Width = 0;
    String Fieldname;
    TDBAlignment Alignment = taLeftJustify;
    bool IsValid = false;
};

class TDBDisplayList {
public:
    int Count() const { return int(fItems.size()); }
    TDBDisplayObj& Items(int Index) const;
    void ClearObj() { fItems.clear(); }
    int AddData(const String& FieldName, const String& DisplayName, int Width,
                TDBAlignment Alignment);
    int AddDisplayStr(const String& Text);
    void Delete(int Index);
    // The item at CurIndex goes to NewIndex, the ones between shift by one.
    void Move(int CurIndex, int NewIndex);
    void Assign(const TDBDisplayList& Source);
    // Exact (case-sensitive) match; -1 when none.
    int GetFieldNameIndex(const String& FieldName) const;
    // The caption of the field's item, which may be empty; the field name without an item.
    String FieldNameToDisplayName(const String& FieldName) const;
    String GetDisplayStr(int Index) const;
    void SetDisplayStr(int Index, const String& Text);
    QChar FieldSeparator() const { return fFieldSeparator; }

private:
    std::vector<std::unique_ptr<TDBDisplayObj>> fItems;
    QChar fFieldSeparator = u':';
};
