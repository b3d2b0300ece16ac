/*
 * Fills one table of captions and hints, keyed by Qt object name, plus a set of message strings,
 * and puts the table onto a window's actions, menus and labels. The constructor reads the
 * process-wide switch once and takes either the tool texts of the current language or the built-in
 * English, so a later change of the switch reaches only objects made afterwards. Both loaders walk
 * the same Specs table, which pairs each element with its text numbers and its English fallback.
 * Apply may then be called for any owner, because it only reads what the constructor loaded.
 */
#include "plugins/translation/gui/GridTexts.h"

#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"
#include "plugins/translation/core/Languages.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

#include <atomic>

namespace translation {

namespace {

// Shared by the whole process and atomic, so it can be set and read from different threads. It is
// read only while a text object is being constructed.
std::atomic<bool> Localized{false};

// How an element's tool text is taken: the whole text, the part before the bar or after it.
enum class TPart {
    // Goes with a text number of 0: no tool text is asked for and the built-in text, if there is
    // one, stands.
    None,
    Whole,
    Short,
    Long,
    // Differs from None in that the built-in hint is dropped as well, when localized. The element
    // still counts as having a hint, an empty one, which Apply replaces by the caption for an
    // action.
    Emptied
};

// One element's sources. A number of 0 means there is no tool text for that side, and a null
// BuiltInHint means there is no English hint. BuiltInCaption is filled in on every row, as both
// loaders use it without a test.
struct TSpec {
    const char* Name;
    Word Caption;
    TPart CaptionPart;
    Word Hint;
    TPart HintPart;
    const char* BuiltInCaption;
    const char* BuiltInHint;
};

// In the order they are loaded; the notes column's action and the print action are loaded with
// the column texts.
const TSpec Specs[] = {
    {"LabelChkShowEqualTextOnceOnly", 45000, TPart::Whole, 45001, TPart::Whole,
     "Show identical texts once only", nullptr},
    {"ActionEdit", 26, TPart::Whole, 45005, TPart::Long, "Edit", "Edit|Toggle edit/select mode"},
    {"ActionTransferSrcTexts", 45006, TPart::Whole, 45007, TPart::Whole, "Set to %s text",
     "Transfer texts from source language to selected column"},
    {"ActionEditCut", 50, TPart::Whole, 51, TPart::Long, "Cu&t",
     "Cut|Cuts the selection and puts it on the Clipboard"},
    {"ActionEditCopy", 52, TPart::Whole, 53, TPart::Long, "&Copy",
     "Copy|Copies the selection and puts it on the Clipboard"},
    {"ActionEditPaste", 54, TPart::Whole, 55, TPart::Long, "&Paste",
     "Paste|Inserts Clipboard contents"},
    {"ActionEditDelete", 56, TPart::Whole, 57, TPart::Long, "&Delete",
     "Delete|Erases the selection"},
    {"ActionRowNotTranslated", 45008, TPart::Whole, 45009, TPart::Long, "Not translated", nullptr},
    {"ActionToggleColumnID", 45010, TPart::Whole, 45011, TPart::Whole, "Show ID column",
     "Show/hide the ID column"},
    {"ActionSearchFind", 58, TPart::Whole, 45012, TPart::Long, "Find",
     "Search|Search for a text in a column"},
    {"ActionSearchReplace", 59, TPart::Whole, 45013, TPart::Long, "Replace",
     "Replace|Replace text(s) in a column"},
    {"ActionGotoProjectText", 45014, TPart::Whole, 0, TPart::None, "Vis", nullptr},
    {"ActionImport", 45015, TPart::Whole, 45016, TPart::Long, "Import",
     "Import texts from a translation exchange file"},
    {"ActionExport", 45017, TPart::Whole, 45018, TPart::Long, "Export",
     "Export all texts and translations to a translation exchange file"},
    {"ActionDictionaryOptions", 45219, TPart::Short, 0, TPart::None, "Open dictionary", nullptr},
    {"ActionShowEqualTextsOnceOnly", 0, TPart::None, 45001, TPart::Whole,
     "Show equal texts once only",
     "Texts that are found more than once in the project are shown once only"},
    {"ActionTranslateUsingDictionary", 45051, TPart::Whole, 45052, TPart::Whole,
     "Translate using dictionary", "Lookup translations for the texts using the active dictionary"},
    {"ActionChangeActiveDictionary", 45019, TPart::Whole, 45020, TPart::Whole,
     "Set active dictionary", "Set up active dictionaries"},
    {"ActionTransferToDictionary", 45022, TPart::Whole, 45023, TPart::Whole,
     "Add texts to dictionary", "Transfer all texts to the active dictionary"},
    {"ActionAddSelectedToDictionary", 45024, TPart::Whole, 45025, TPart::Whole, "Add to dictionary",
     "Add the selected text to the dictionary"},
    {"ActionSave", 4, TPart::Whole, 45028, TPart::Long, "Save", "Save|Save the changes"},
    {"ActionRefresh", 60, TPart::Whole, 45029, TPart::Long, "Refresh",
     "Refresh|Update the texts, if the texts has been changed by other users"},
    {"ActionMergeDictionaries", 45030, TPart::Whole, 45031, TPart::Whole, "Merge Dictionaries",
     "Merge texts from other dictionaries into this one"},
    {"ActionAddRecord", 25, TPart::Whole, 45033, TPart::Long, "Add",
     "Add new text to the dictionary"},
    {"ActionRemoveRecord", 45034, TPart::Whole, 45035, TPart::Whole, "Remove row",
     "Remove the text from the dictionary"},
    {"ActionChangeColumnLanguage", 45036, TPart::Whole, 0, TPart::None,
     "ActionChangeColumnLanguage", nullptr},
    {"ActionOpen", 203, TPart::Whole, 0, TPart::Emptied, "Open", "Open file"},
    {"ActionAbout", 61, TPart::Whole, 0, TPart::None, "About", nullptr},
    {"ActionSaveAs", 206, TPart::Whole, 0, TPart::None, "Save as...", nullptr},
    {"ActionExit", 210, TPart::Whole, 62, TPart::Long, "Exit", "Exit|Exit program"},
    {"ActionClose", 204, TPart::Whole, 63, TPart::Long, "Close", "Close|Close the active document"},
    {"ActionSendMail", 216, TPart::Whole, 64, TPart::Whole, "Send...",
     "Send the active document to a email receipient"},
    {"ActionAddLanguage", 45047, TPart::Whole, 45048, TPart::Whole, "Add language",
     "Add a new language column to the dictionary"},
    {"ActionRemoveLanguage", 45049, TPart::Whole, 45050, TPart::Whole, "ActionRemoveLanguage",
     "Remove the selected language column from the dictionary"},
    {"MenuFile", 201, TPart::Whole, 0, TPart::None, "&File", nullptr},
    {"MenuEdit", 217, TPart::Whole, 0, TPart::None, "&Edit", nullptr},
    {"MenuHelp", 218, TPart::Whole, 0, TPart::None, "&Help", nullptr},
    {"About1", 0, TPart::None, 0, TPart::None, "&About", nullptr},
};

// Cuts a tool text at its bar as the row demands. Whole, None and Emptied all come out as the
// unchanged text; the last two differ only in the caller, which never gets here with a number of
// 0.
String Part(const String& AText, TPart APart)
{
    switch (APart) {
    case TPart::Short:
        return GetBarPart(AText, false);
    case TPart::Long:
        return GetBarPart(AText, true);
    default:
        return AText;
    }
}

} // namespace

void SetGridLocalized(bool AValue)
{
    Localized = AValue;
}

bool GridLocalized()
{
    return Localized;
}

String ShortHint(const String& AHint)
{
    return GetBarPart(AHint, false);
}

// The test for a bar comes first, so the second part is asked for only where there is one.
// "Exit|Exit program" gives "Exit program", while "Remove row" comes back as it is.
String LongHint(const String& AHint)
{
    return AHint.contains(u'|') ? GetBarPart(AHint, true) : AHint;
}

// Exactly one loader runs, on an empty table. Elements added to Specs are picked up by both, but a
// new message string has to be set in each of them.
TTranslationGridTexts::TTranslationGridTexts()
{
    if (GridLocalized())
        LoadLocalized();
    else
        LoadBuiltIn();
}

void TTranslationGridTexts::LoadLocalized()
{
    String Names;
    // The list is split over five tool texts. Each piece is closed with a semicolon if it has
    // none, so that the last name of one piece does not run into the first name of the next.
    for (Word Id = 45165; Id <= 45169; ++Id) {
        const String Part = GetToolString(Id);
        Names += Part.endsWith(u';') ? Part : Part + u';';
    }
    SetLanguageNameList(Names);
    for (const TSpec& Spec : Specs) {
        // An element without a tool text keeps its designed (the built-in) text.
        TElementText& Text = FElements[QLatin1String(Spec.Name)];
        // A row with a caption number asks for the tool text; ActionShowEqualTextsOnceOnly has 0
        // there and so keeps its English caption even in a localized grid.
        Text.Caption = Spec.Caption ? Part(GetToolString(Spec.Caption), Spec.CaptionPart)
                                    : QLatin1String(Spec.BuiltInCaption);
        Text.HasCaption = true;
        // Three outcomes: ActionExit (62) takes the part after the bar of its tool text,
        // ActionShowEqualTextsOnceOnly (45001) takes the whole text, and ActionOpen (0, Emptied)
        // fails both tests and keeps the empty default, although it has "Open file" as its
        // built-in hint.
        if (Spec.Hint)
            Text.Hint = Part(GetToolString(Spec.Hint), Spec.HintPart);
        else if (Spec.HintPart != TPart::Emptied && Spec.BuiltInHint)
            Text.Hint = QLatin1String(Spec.BuiltInHint);
        // True for an emptied hint too, so this flag alone does not promise text. A row such as
        // MenuFile, without number and without built-in hint, ends up false.
        Text.HasHint = Spec.Hint || Spec.HintPart == TPart::Emptied || Spec.BuiltInHint;
    }
    SConfirmSetNotTranslatedStatusCountX = GetToolString(45149);
    SConfirmSetNotTranslatedStatus = GetToolString(45150);
    SDlgCaptionFind = GetToolString(45152);
    STextNotFound = GetToolString(45154);
    DlgCaptionReplace = GetToolString(45153);
    XTextsWereReplaced = GetToolString(45155);
    SUpdating = GetToolString(45156);
    SPlacement = GetToolString(45157);
    SNumberColumnCaption = GetToolString(45158);
    SInsertLangXText = GetToolString(45159);
    SAtLeastOneTextCannotBeModified = GetToolString(45160);
    SChangingTextNotAllowed = GetToolString(45161);
    SActionChangeText = GetToolString(45162);
    SChangingThisTextCannotBeUndone = GetToolString(45193);
    STextAlreadyInDictionary = GetToolString(45164);
    SUnableToStoreValue = GetToolString(45180);
    // Kept apart from the reads around it because only this group survives a missing text. An
    // error from one of the others leaves the constructor, and no object comes into being.
    LoadColumnTexts();
    SVaries = QLatin1Char('(') + GetToolString(45184) + QLatin1Char(')');
}

// Loads the texts that fall back as a group. One missing number is enough to abandon the whole
// attempt, and the handler then sets every value the attempt may already have changed, so tool
// texts and fallbacks never mix. A text added to the first half therefore needs its counterpart in
// the handler.
void TTranslationGridTexts::LoadColumnTexts()
{
    // Both references stay valid while further entries are added, since a std::map does not move
    // its elements on insertion. They are taken before the try so that the handler can reach them
    // as well.
    TElementText& Notes = FElements[QStringLiteral("ActionToggleNotesColumn")];
    TElementText& Print = FElements[QStringLiteral("ActionPrint")];
    try {
        Notes = {GetToolString(45225), GetToolString(45226), true, true};
        // The tool text comes without the dots that announce a dialog, so they are added here; the
        // same string serves as caption and hint.
        const String PrintCaption = GetToolString(220) + QStringLiteral("...");
        Print = {PrintCaption, PrintCaption, true, true};
        SNotes = GetToolString(45230);
        SNotesHint = GetToolString(45231);
        SPlacementHint = GetToolString(45227);
        SSrcLanguageColHint = GetToolString(45228);
        SDestLanguageXColHint = GetToolString(45229);
    } catch (const ELanguageError&) {
        // An older tool-text library: the grid still works with these.
        Notes = {QStringLiteral("Show Notes column"), String(), true, true};
        Print = {QStringLiteral("Print..."), QStringLiteral("Print..."), true, true};
        SNotes = QStringLiteral("Notes");
        SNotesHint.clear();
        SPlacementHint.clear();
        SSrcLanguageColHint.clear();
        SDestLanguageXColHint.clear();
    }
}

// Needs no text library and so cannot fail for want of a text. Hints go in whole, with their bar,
// and are only cut when Apply sets them, unlike localized hints, which were already cut to the
// part the row names.
void TTranslationGridTexts::LoadBuiltIn()
{
    for (const TSpec& Spec : Specs) {
        TElementText& Text = FElements[QLatin1String(Spec.Name)];
        Text.Caption = QLatin1String(Spec.BuiltInCaption);
        Text.HasCaption = true;
        // Without a built-in hint the flag stays false: a label then keeps the tips it has, and an
        // action gets its caption instead.
        if (Spec.BuiltInHint) {
            Text.Hint = QLatin1String(Spec.BuiltInHint);
            Text.HasHint = true;
        }
    }
    // These two have no row in Specs, so they are set by hand here and in LoadColumnTexts.
    FElements[QStringLiteral("ActionToggleNotesColumn")] = {
        QStringLiteral("Show notes column"), QStringLiteral("Show/hide notes column"), true, true};
    FElements[QStringLiteral("ActionPrint")] = {QStringLiteral("Print..."),
                                                QStringLiteral("Print..."), true, true};
    SConfirmSetNotTranslatedStatusCountX =
        QStringLiteral("Set the status not translated on %d texts in the project?");
    SConfirmSetNotTranslatedStatus =
        QStringLiteral("Set the status not translated on the selected text in the project?");
    SDlgCaptionFind = QStringLiteral("Find");
    STextNotFound = QStringLiteral("Text not found");
    DlgCaptionReplace = QStringLiteral("Replace");
    XTextsWereReplaced = QStringLiteral("%d texts were replaced");
    SUpdating = QStringLiteral("updating...");
    SPlacement = QStringLiteral("Placement");
    SNumberColumnCaption = QStringLiteral("No.");
    SInsertLangXText = QStringLiteral("Insert %s text");
    SAtLeastOneTextCannotBeModified =
        QStringLiteral("Cannot change values. At least one of the texts cannot be modified");
    SChangingTextNotAllowed = QStringLiteral("Changing this text is not allowed");
    SActionChangeText = QStringLiteral("Change text");
    SChangingThisTextCannotBeUndone =
        QStringLiteral("Changing this text cannot be undone. Change anyway?");
    STextAlreadyInDictionary = QStringLiteral("The text \"%s\" is already in the dictionary");
    SUnableToStoreValue = QStringLiteral("Unable to store the value");
    SNotes = QStringLiteral("Notes");
    SNotesHint = QStringLiteral("This column shows notes about the text, which might be a help to "
                                "the one translating the text");
    SPlacementHint =
        QStringLiteral("Click on the eye in this column to show where in project the text is");
    SSrcLanguageColHint = QStringLiteral("This column shows the texts from the project");
    SDestLanguageXColHint = QStringLiteral(
        "This column shows the texts which the new translated project will be containing");
    SVaries = QStringLiteral("(Varies)");
}

// The pointer leads into the table itself and is good only as long as this object lives. Looking
// up with find, not with the index operator, keeps an unknown name from being added as an empty
// element.
const TTranslationGridTexts::TElementText* TTranslationGridTexts::Element(const String& AName) const
{
    const auto It = FElements.find(AName);
    return It == FElements.end() ? nullptr : &It->second;
}

// Searches all levels below the owner, but not the owner itself, and takes every object that bears
// the name, so two actions of the same name both get the text. Names without a match are passed
// over, as are objects that are neither action, menu nor label.
void TTranslationGridTexts::Apply(QObject* AOwner) const
{
    for (const auto& [Name, Text] : FElements) {
        for (QObject* Object : AOwner->findChildren<QObject*>(Name)) {
            if (auto* Action = qobject_cast<QAction*>(Object)) {
                if (Text.HasCaption)
                    Action->setText(Text.Caption);
                const String Hint =
                    Text.HasHint && !Text.Hint.isEmpty() ? Text.Hint : Action->text();
                Action->setToolTip(ShortHint(Hint));
                Action->setStatusTip(LongHint(Hint));
            } else if (auto* Menu = qobject_cast<QMenu*>(Object)) {
                if (Text.HasCaption)
                    Menu->setTitle(Text.Caption);
            } else if (auto* Label = qobject_cast<QLabel*>(Object)) {
                if (Text.HasCaption)
                    Label->setText(Text.Caption);
                if (Text.HasHint) {
                    Label->setToolTip(ShortHint(Text.Hint));
                    Label->setStatusTip(LongHint(Text.Hint));
                }
            }
        }
    }
}

} // namespace translation
