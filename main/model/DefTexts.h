#pragma once

// The default texts: one text object per text type, whose look and position new texts of the
// type copy. The settings hold the program's set, each project document its own copy.

#include "model/Texts.h"

class TDefTexts : public TTexts {
public:
    // One text per type, 2.5 mm high, at (0, 0, 0), origin left base, pen colour 0.
    TDefTexts();

    // The text of AType; that of type 0 for a type outside the table. Owned by the list.
    TGdrText* GetText(Integer ATextType) const;
    // Puts a copy of AText (of its class) in place of the default text of AText's type; a type
    // outside the table changes nothing.
    void SetText(const TGdrText* AText);
    // An owned copy of every default text.
    TDefTexts* CopyDefTexts() const;
    TDefTexts* Copy() const override { return CopyDefTexts(); }

private:
    void ReplaceSlot(int ASlot, TGdrText* AText);
};
