#pragma once

// The default-text data string: the look and place of a text as the settings file and the
// project's basic section store it, and the settings' default texts and basic texts built on it.
//
// The string is a comma-separated list (fields holding blanks, commas or quotes are quoted):
// pre-text, visibility, format, X, Y, Z, layer, pen, height, width, origin, direction, status,
// outline, font number. The pre-text is one character or empty; visibility is a bit mask (1 the
// type is shown, 2 it is forced to upper case); the others are the text's values in decimal
// (status bits 0 to 23, width 0 for the automatic width). Fields after the fifteenth are ignored,
// so a later version may add some.

#include "foundation/GlobalSettings.h"
#include "platform/rtl/Types.h"

#include <QChar>

class TGdrText;
class TDefsObject;

// What a data string holds beside the text: the settings keep it per text type.
struct TTextDataExtras {
    QChar PreText = u' '; // blank: none
    bool Visible = true;
    bool UpperCase = false;
    String Format;

    bool operator==(const TTextDataExtras&) const = default;
};

// Sets AText (position, layer, pen, height, width, origin, direction, status, outline, font
// number) and AExtras from AData; the string and the type of the text stay. False, and nothing
// changed, for a blank string. A damaged string raises EConvertError naming the field and its
// value, and changes nothing.
bool ApplyTextDataString(TGdrText& AText, const String& AData, TTextDataExtras& AExtras);
bool ApplyTextDataString(TGdrText& AText, const String& AData);
// The inverse: the data string of AText with AExtras (the defaults when not given).
String BuildTextDataString(const TGdrText& AText, const TTextDataExtras& AExtras);
String BuildTextDataString(const TGdrText& AText);

// The settings' default texts (TDefsObject::Texts): the settings hook that fills them from
// [DefaultTextData] when the settings are created, with each type's visible and upper-case flag and
// format, and gives the settings the builder that SaveTextDataSection writes with. A damaged string
// leaves the type's default text and is reported in the log with the file and key.
TSettingsHook DefTextsSettingsHook();

// The basic texts of [LastUsed] (the name and aspect description texts of reference frames, the
// texts of clouds and measures). A Read function applies the stored string to AText and answers
// true; false for a nil text, a blank string, or a damaged one (reported in the log with the file
// and key; AText stays as it was). A Save function writes AText's data string; false for a nil
// text or a locked key.
bool ReadCloudText(TDefsObject& ADefs, TGdrText* AText);
bool ReadMeasureText(TDefsObject& ADefs, TGdrText* AText);
bool ReadRefFrameText(TDefsObject& ADefs, TGdrText* AText);
bool ReadRefFuncDescText(TDefsObject& ADefs, TGdrText* AText);
bool ReadRefLocDescText(TDefsObject& ADefs, TGdrText* AText);
bool ReadRefProdDescText(TDefsObject& ADefs, TGdrText* AText);
bool SaveCloudText(TDefsObject& ADefs, const TGdrText* AText);
bool SaveMeasureText(TDefsObject& ADefs, const TGdrText* AText);
bool SaveRefFrameText(TDefsObject& ADefs, const TGdrText* AText);
bool SaveRefFuncDescText(TDefsObject& ADefs, const TGdrText* AText);
bool SaveRefLocDescText(TDefsObject& ADefs, const TGdrText* AText);
bool SaveRefProdDescText(TDefsObject& ADefs, const TGdrText* AText);
