#pragma once

// The input-mask engine of the custom-drawn edit: a mask mixes literal characters with digit
// ('#'), letter ('@') and free ('*') fields; '^' after the class makes a growing field, a bracket
// "[default:max:min:max]" gives its default text and limits, '/' makes the next character a
// literal. The engine keeps the display text, each field's text and place in it, and the caret
// moves between fields. Positions are 1-based character positions in the display text; a range
// ends before Stop.
//
// Each mask keeps its own placeholder (the character that stands in an unfilled field; NUL for
// none, then unfilled fields take no room), so two masked edits never disturb each other.

#include "platform/rtl/Types.h"

#include <memory>
#include <vector>

enum TMaskModes {
    mm_None,
    mm_DontCare,
    mm_Num,
    mm_Alfa,
    mm_MoreDontCare,
    mm_MoreNum,
    mm_MoreAlfa
};

enum TSetCharTypes {
    sc_Invalid,
    sc_Replace,
    sc_Insert
};

struct TRange {
    int Start = 0;
    int Stop = 0;
};

class TMaskObj {
public:
    TMaskModes FMode = mm_None;
    TRange FRange;
    String FText;
    String FMaskText;
    int FMaxChars = -1;
    bool FHaveMin = false;
    bool FHaveMax = false;
    int FMin = 0;
    int FMax = 0;

    bool More() const;
    // Growing and still below its maximum; a lone placeholder counts as no character.
    bool MoreLen(QChar AMaskChar) const;
    bool IsUnfilled(QChar AMaskChar) const;
    int HeldChars(QChar AMaskChar) const;
    bool CanSet(QChar AChar, QChar AMaskChar) const;
    bool SetChar(TSetCharTypes& ASetCharTypes, QChar AChar, int APos, QChar AMaskChar);
    bool ThisMask(int APos) const { return FRange.Start <= APos && APos <= FRange.Stop; }
    bool PosInMask(int APos) const { return FRange.Start < APos && APos < FRange.Stop; }
};

// Whether a character belongs to the class of a field mode (codes above 255 never do).
bool MaskModeAccepts(TMaskModes AMode, QChar AChar);

class TMaskList {
public:
    int FMaskIndex = -1;
    std::vector<std::unique_ptr<TMaskObj>> AList;
    // The owning mask's placeholder, kept in step by TMask.
    QChar FMaskChar = QChar(' ');

    void DeleteAll();
    int Count() const { return int(AList.size()); }
    TMaskObj& Field(int AIndex) { return *AList[size_t(AIndex)]; }
    const TMaskObj& Field(int AIndex) const { return *AList[size_t(AIndex)]; }
    void Add(int AStart, const String& AText, const String& AMask, TMaskModes AMode, int AMax,
             bool AHaveMin, bool AHaveMax, int AMin, int AMax2);
    void UpdateRange(int AIndex, int ADelta);
    void ClearText();
    bool FindCanSet(QChar AChar, int& APos);
    bool TrySetChar(TSetCharTypes& ASetCharTypes, QChar AChar, int& APos);
    bool DelChar(int APos, bool& ALast);
    int InAnMask(int APos) const;
    int GetPosRight(int APos, bool AInput);
    int GoOneRight(int APos);
    int GoOneRightKey(int APos);
    int GoOneLeft(int APos);
    int GoToEnd();
    int GoToHome();
    TMaskObj* GetCurMask();
    TMaskObj* GetNextMask();
    String GetMaskTextValue(int AIndex) const;

private:
    int GoRight(int APos, bool AKey);
};

class TMask {
public:
    String FText;
    String FOldText;
    String FMaskString;
    QChar FAlfa = QChar('@');
    QChar FNum = QChar('#');
    QChar FDontCare = QChar('*');
    QChar FMore = QChar('^');
    QChar FIgnore = QChar('/');
    TMaskList MaskList;
    bool SettingMask = false;

    String SetMask(const String& AMask);
    void SetMaskChar(QChar AMaskChar) { MaskList.FMaskChar = AMaskChar; }
    QChar GetMaskChar() const { return MaskList.FMaskChar; }
    String MaskNewText(const String& AText);
    // The display text with AChar in every unfilled field; the new placeholder is stored.
    String SetMaskCharInText(QChar AChar);
    TMaskModes GetMode(const String& AModeString) const;
};
