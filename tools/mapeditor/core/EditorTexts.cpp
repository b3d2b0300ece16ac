/*
 * Looks up texts by number and decides what happens when one is empty. ToolText and MainText pass
 * their result through Checked, which may ask the registered handler; ToolTextExists and
 * ToolTextOr go round it and so never raise over a missing text.
 */
#include "EditorTexts.h"

#include "plugins/base/ToolLanguage.h"

namespace mapeditor {

namespace {

// The one handler shared by all look-ups. As a local static it is created on first use,
// independent of the start order of other globals.
TMissingTextHandler& Handler()
{
    static TMissingTextHandler H;
    return H;
}

// Raises only when a handler is set and answers false.
String Checked(const String& AText, TToolLanguage& ALanguage, int ANumber)
{
    if (!AText.isEmpty())
        return AText;
    const String Message = MissingTextMessage(ALanguage.LanguageLibraryName(), ANumber);
    if (Handler() && !Handler()(Message))
        throw EMapEditorError(Message);
    return String();
}

} // namespace

void SetMissingTextHandler(TMissingTextHandler AHandler)
{
    Handler() = std::move(AHandler);
}

String MissingTextMessage(const String& ALibrary, int ANumber)
{
    return QStringLiteral("Language ressource string (%1:%2) missing").arg(ALibrary).arg(ANumber);
}

String ToolText(int ANumber)
{
    return Checked(TlGetLanguageText(Word(ANumber)), ToolStrings(), ANumber);
}

String MainText(int ANumber)
{
    return Checked(KvnGetLanguageText(Word(ANumber)), ProgramStrings(), ANumber);
}

bool ToolTextExists(int ANumber)
{
    return !TlGetLanguageText(Word(ANumber)).isEmpty();
}

String ToolTextOr(int ANumber, const String& AFallback)
{
    const String Text = TlGetLanguageText(Word(ANumber));
    return Text.isEmpty() ? AFallback : Text;
}

} // namespace mapeditor
