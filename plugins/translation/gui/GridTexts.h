#pragma once
// The texts of the translation grid: the captions and hints of its actions, menus and bottom
// label, and the messages it keeps, taken once when a grid is made, from the tool texts of the
// current language when the grid is localized, else built-in English.

#include "platform/rtl/Types.h"

#include <map>

class QObject;

namespace translation {

// Where new grids take their texts from; off at start (the plug-in turns it on when loaded, the
// exchange-file editor when its language settings are present).
void SetGridLocalized(bool AValue);
bool GridLocalized();

// The part of a "short|long" hint before the bar, and the part after it; the whole text without
// a bar.
String ShortHint(const String& AHint);
String LongHint(const String& AHint);

class TTranslationGridTexts {
public:
    struct TElementText {
        String Caption;
        String Hint;
        bool HasCaption = false;
        bool HasHint = false;
    };

    // Loads by the switch; localized, the language names of tool texts 45165 to 45169 become the
    // override list of the language names first. A missing tool text raises the loader's error,
    // except those of the notes and placement columns and the print caption, which fall back.
    TTranslationGridTexts();

    // The text of an element by its object name; none when the element gets no text.
    const TElementText* Element(const String& AName) const;
    // Sets the texts on the actions, menus and labels of that name below AOwner: a hint's short
    // part as tooltip, its long part as status tip; an action still without a hint gets its
    // caption as hint.
    void Apply(QObject* AOwner) const;

    String SConfirmSetNotTranslatedStatusCountX;
    String SConfirmSetNotTranslatedStatus;
    String SDlgCaptionFind;
    String STextNotFound;
    String DlgCaptionReplace;
    String XTextsWereReplaced;
    String SUpdating;
    String SPlacement;
    String SNumberColumnCaption;
    String SNumberColumnHint;
    String SInsertLangXText;
    String SAtLeastOneTextCannotBeModified;
    String SChangingTextNotAllowed;
    String SActionChangeText;
    String SChangingThisTextCannotBeUndone;
    String STextAlreadyInDictionary;
    String SUnableToStoreValue;
    String SVaries;
    String SNotes;
    String SNotesHint;
    String SPlacementHint;
    String SSrcLanguageColHint;
    String SDestLanguageXColHint;

private:
    void LoadLocalized();
    void LoadBuiltIn();
    void LoadColumnTexts();

    std::map<String, TElementText> FElements;
};

} // namespace translation
