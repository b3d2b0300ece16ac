/*
 * Runs text commands and functions on a drawing by matching the leading word and then reading the
 * arguments one by one. Arguments pass through range checks that turn a missing, malformed or
 * out-of-range number into an empty optional, and the handlers give up on that before they change
 * or compare anything. A standard exception is logged and the answer stays false.
 */
#include "automation/oldapp/SysCommands.h"

#include "automation/oldapp/OldAppState.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/commands/OleCommands.h"
#include "editing/WindowUndo.h"
#include "foundation/HandleTable.h"
#include "foundation/ListItems.h"
#include "foundation/LogMessages.h"
#include "mainwindow/MainForm.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/LibType.h"

#include <QMdiArea>

#include <optional>

namespace kvn {

namespace {

// The arguments after the command word, one blank-separated token at a time.
class TTokens {
public:
    // Takes the command word off first, so the first Next() gives the first argument.
    explicit TTokens(String AText) : FRest(std::move(AText))
    {
        String Word;
        TakeFirstListItem(u' ', FRest, Word);
    }
    // Gives nothing both when the text is used up and when the token is no integer; callers that
    // must tell these apart ask AtEnd() first.
    std::optional<Int64> Next()
    {
        String Item;
        if (!TakeFirstListItem(u' ', FRest, Item))
            return std::nullopt;
        Int64 Value = 0;
        if (!TryStrToInt64(Item, Value))
            return std::nullopt;
        return Value;
    }
    bool AtEnd() const { return FRest.trimmed().isEmpty(); }

private:
    String FRest;
};

// Compares in 64 bits before narrowing, so 4294967296 is refused instead of wrapping to 0. With a
// count of 3, 2 passes and 3 does not; a count of 0 refuses every index.
std::optional<int> IndexBelow(std::optional<Int64> AValue, int ACount)
{
    if (!AValue || *AValue < 0 || *AValue >= ACount)
        return std::nullopt;
    return int(*AValue);
}

std::optional<Integer> Coordinate(std::optional<Int64> AValue)
{
    if (!AValue || *AValue < std::numeric_limits<Integer>::min() ||
        *AValue > std::numeric_limits<Integer>::max())
        return std::nullopt;
    return Integer(*AValue);
}

bool IsWord(const String& AText, const char* AWord)
{
    return CompareText(AText.trimmed(), QLatin1String(AWord)) == 0;
}

bool BeginsWith(const String& AText, const char* AWord)
{
    return AText.trimmed().startsWith(QLatin1String(AWord), Qt::CaseInsensitive);
}

TDocWindow* WindowShowing(const TDrawing* ADrawing)
{
    if (!ADrawing)
        return nullptr;
    for (TDocWindow* Win : oldapp::OpenDocWindows())
        if (Win->Drawing() == ADrawing)
            return Win;
    return nullptr;
}

// The generator has put pages into the project: the window comes to the front, every reference
// of the project is brought up to date and the project counts as changed.
void AfterProjectGeneration(TDocWindow& AWindow)
{
    TMainForm* Form = TheMainForm();
    if (Form && Form->MdiArea())
        Form->MakeDocWindowCurrent(AWindow);
    TDrawing* Drawing = AWindow.Drawing();
    {
        // The inner block ends the hook's life before FileHasChanged is called.
        const TContactRefHook Hook(AWindow);
        Drawing->UpdateReference(AWindow.DrawControl(), true, Drawing, 0, AWindow.CurPage());
    }
    AWindow.FileHasChanged();
}

bool MoveLinePoint(TDrawing* ADrawing, const String& ACommand)
{
    TDocPages* Pages = ADrawing ? ADrawing->Pages() : nullptr;
    if (!Pages)
        return false;
    TTokens Tokens(ACommand);
    const std::optional<int> PageNo = IndexBelow(Tokens.Next(), Pages->Count());
    TDocPage* Page = PageNo ? Pages->Page(*PageNo) : nullptr;
    if (!Page)
        return false;
    const std::optional<int> LineNo =
        IndexBelow(Tokens.Next(), Page->Lines() ? Page->Lines()->Count() : 0);
    TGdrLine* Line = LineNo ? Page->Lines()->Line(*LineNo) : nullptr;
    if (!Line)
        return false;
    // Separate statements keep the tokens in order; as arguments of one call they could be read in
    // any order.
    const std::optional<int> PointNo = IndexBelow(Tokens.Next(), Line->Count());
    const std::optional<Integer> X = Coordinate(Tokens.Next());
    const std::optional<Integer> Y = Coordinate(Tokens.Next());
    if (!PointNo || !X || !Y)
        return false;
    // A missing Z means 0, but one that is present and unreadable refuses the whole command.
    std::optional<Integer> Z = 0;
    if (!Tokens.AtEnd())
        Z = Coordinate(Tokens.Next());
    if (!Z)
        return false;
    if (TDocWindow* Win = WindowShowing(ADrawing))
        OleMoveLinePoint(*Win, Page, Line, {*X, *Y, *Z}, Line->Point(*PointNo));
    return true;
}

const TGdrLibType* LibTypeOfHandle(std::optional<Int64> AHandle)
{
    // The upper limit is tested before the cast, since 4294967297 would otherwise become handle 1.
    if (!AHandle || *AHandle <= 0 || *AHandle > std::numeric_limits<std::uint32_t>::max())
        return nullptr;
    auto* Object = static_cast<TMainObject*>(
        Handles().Lookup(std::uint32_t(*AHandle), THandleKind::MainObject));
    // The handle kind covers more than library types, so another object gives null here.
    return dynamic_cast<const TGdrLibType*>(Object);
}

} // namespace

bool ExecuteDrawingSysCmd(TDrawing* ADrawing, const String& ACommand)
{
    try {
        if (IsWord(ACommand, "AfterProjectGeneration")) {
            if (TDocWindow* Win = WindowShowing(ADrawing))
                AfterProjectGeneration(*Win);
            return true;
        }
        if (IsWord(ACommand, "AfterTranslation")) {
            if (ADrawing)
                ADrawing->RelinkDataFields();
            return true;
        }
        // Only the start is compared because arguments follow; the two commands above must be the
        // whole text.
        if (BeginsWith(ACommand, "MoveLinePoint"))
            return MoveLinePoint(ADrawing, ACommand);
    } catch (const std::exception& E) {
        LogMessage(QStringLiteral("System command \"%1\": %2").arg(ACommand, E.what()));
    }
    return false;
}

void EvaluateDrawingSysFunction(TDrawing*, const String& AFunction, QVariant& AValue)
{
    // Set first, so that the early returns and a caught exception leave a Boolean false.
    AValue = false;
    if (!BeginsWith(AFunction, "CompareLibTypeGraphics"))
        return;
    try {
        TTokens Tokens(AFunction);
        const TGdrLibType* First = LibTypeOfHandle(Tokens.Next());
        const TGdrLibType* Second = LibTypeOfHandle(Tokens.Next());
        std::optional<Int64> Options = 0;
        if (!Tokens.AtEnd())
            Options = Tokens.Next();
        if (!First || !Second || !Options)
            return;
        AValue = First->GraphicsCompare(Second, Integer(*Options));
    } catch (const std::exception& E) {
        LogMessage(QStringLiteral("System function \"%1\": %2").arg(AFunction, E.what()));
    }
}

} // namespace kvn
