/*
 * Turns input rows, and the pages they land on, into lines of text for the preview window. The
 * constructor picks captions and header by kind, and AddInputRow later builds its cells in the
 * same column order, so the two must be changed together. The last row number is kept between
 * calls, so that a row placed on several pages in succession shows its own columns once. Warnings
 * and errors pass straight through to the window.
 */
#include "Preview.h"

#include "plugins/base/ToolLanguage.h"

#include "foundation/TextUtils.h"
#include "platform/rtl/Classes.h"

#include <algorithm>

namespace {

const String Disabled = QStringLiteral("<DISABLED>");

String Text(Word id)
{
    return GetToolString(id);
}

// Index of the pair named name (ASCII letters without case), -1 when none.
int FindPair(const TTagPairs& pairs, const String& name)
{
    // The first match wins, so a later pair with the same name is not found.
    for (size_t I = 0; I < pairs.size(); ++I)
        if (pairs[I].first.compare(name, Qt::CaseInsensitive) == 0)
            return int(I);
    return -1;
}

// A null list gives no pairs, just like an empty one. AddInputRow therefore tests the pointer
// itself where a page that does not exist must differ from a page without variables.
TTagPairs Pairs(const TStrings* tags)
{
    TTagPairs Result;
    if (!tags)
        return Result;
    for (int I = 0; I + 1 < tags->Count(); I += 2)
        Result.emplace_back(tags->Strings(I), tags->Strings(I + 1));
    // An odd last entry is a name without a value and is kept with an empty one: A, 1, B gives the
    // pairs A = 1 and B = empty.
    if (tags->Count() % 2)
        Result.emplace_back(tags->Strings(tags->Count() - 1), String());
    return Result;
}

void StableSortByName(TTagPairs& pairs)
{
    // The arguments are swapped because B being greater than A means that A goes first. Equal
    // names must compare false both ways, and the stable sort then keeps their list order.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const auto& A, const auto& B) { return NaturalGreater(B.first, A.first); });
}

} // namespace

TTagPairs SortedTagPairs(const TStrings* tags)
{
    TTagPairs Result = Pairs(tags);
    StableSortByName(Result);
    return Result;
}

// CreatePreviewWindow falls back to in-memory lines, so the window pointer is not null here even
// in a headless run.
TPreview::TPreview(TPreviewKind kind, bool silentMode, const TConfigGeneration* generateConfig)
    : FPreviewDlg(CreatePreviewWindow()), FKind(kind), FSilentMode(silentMode)
{
    IPreviewWindow& W = *FPreviewDlg;
    W.SetGenerateConfig(generateConfig);
    const String Row = Text(61010), Template = Text(61011), Variable = Text(61012),
                 Page = Text(61013);
    switch (kind) {
    case pkUpdate:
        W.SetButtonCaptions(Text(22), Text(2));
        W.SetCaption(Text(54016));
        // The empty caption has no cell in AddInputRow: ten captions stand against nine cells
        // here, and seven against six for pkCreate.
        W.SetHeader({Row, Template, Variable, String(), Page, Template, Text(61014), Text(61022),
                     Text(61015), Text(61016)});
        break;
    case pkCreate:
        W.SetButtonCaptions(Text(24), Text(2));
        W.SetCaption(Text(54015));
        W.SetHeader({Row, Template, Variable, String(), Page, Template, Text(61016)});
        break;
    case pkMerge:
        W.SetButtonCaptions(Text(24), Text(2));
        W.SetCaption(Text(61020));
        W.SetHeader({Row, Text(61017)});
        break;
    }
}

void TPreview::AddInputRow(int row, int pageIndex, int groupNoPage, const String& newPageNumber,
                           const String& templateName, const String& templatePage, bool subTemplate,
                           bool remainPageNo, bool ignorePage, const TStrings* tagList,
                           const TStrings* tagListPage, const TStrings* tagHeaderListPage,
                           bool newPages)
{
    const TTagPairs RowTags = Pairs(tagList);
    const TTagPairs PageTags = Pairs(tagListPage);
    const TTagPairs Captions = Pairs(tagHeaderListPage);
    // The row's variables come first, then those of the page that the row does not set. A row with
    // A and B on a page with B and C gives lines for A, B and C.
    TTagPairs Lines = RowTags;
    if (tagListPage)
        for (const auto& P : PageTags)
            if (FindPair(RowTags, P.first) < 0)
                Lines.push_back(P);
    StableSortByName(Lines);

    // True for a further page of the same row, whose row, template and variable columns then stay
    // blank. This works only if the calls for one row follow each other directly.
    const bool Repeated = row == FLastRow;
    const String Sub = subTemplate ? QStringLiteral("~") : String();
    const String Group = groupNoPage > 0 ? String::number(groupNoPage) : Disabled;
    String FirstPage;
    // A kept page number takes precedence over the index. An index outside the list, or no list at
    // all, shows the word error instead of reading past the end.
    if (remainPageNo)
        FirstPage = Text(54071);
    else if (pageIndex == -1)
        FirstPage = FKind == pkUpdate ? Disabled : newPageNumber;
    else if (FPageNumbers && pageIndex >= 0 && pageIndex < FPageNumbers->Count())
        FirstPage = FPageNumbers->Strings(pageIndex);
    else
        FirstPage = QStringLiteral("error");

    // A row without variables still gets one line, so that the row and its page appear in the
    // preview.
    const int Count = std::max<int>(1, int(Lines.size()));
    for (int I = 0; I < Count; ++I) {
        const bool First = I == 0;
        const bool HasVar = I < int(Lines.size());
        const String Name = HasVar ? Lines[size_t(I)].first : String();
        // Values are looked up by name because the sorted lines mix pairs from both sides. A name
        // the row does not set leaves the new value disabled.
        const int InRow = HasVar ? FindPair(RowTags, Name) : -1;
        String NewValue = InRow >= 0 ? RowTags[size_t(InRow)].second : Disabled;
        String Current = Disabled;
        if (tagListPage && HasVar) {
            const int OnPage = FindPair(PageTags, Name);
            if (OnPage >= 0) {
                Current = PageTags[size_t(OnPage)].second;
            } else {
                // A name not found on the page must have come from the row, so NewValue holds the
                // row's value here. It is bracketed, 5 becoming (5), to set it apart from a value
                // that has a counterpart on the page.
                Current = Text(61021);
                NewValue = QLatin1Char('(') + NewValue + QLatin1Char(')');
            }
        }
        String TextType = Disabled;
        if (tagListPage && tagHeaderListPage && HasVar) {
            const int C = FindPair(Captions, Name);
            if (C >= 0 && !Captions[size_t(C)].second.isEmpty())
                TextType = Captions[size_t(C)].second;
        }
        const bool ShowIdent = First && !Repeated;
        String RowText = ShowIdent ? String::number(row + 1) : String();
        String TemplateText = ShowIdent ? Sub + templateName : String();
        String VarText = Repeated ? String() : Name;
        // A page that no input row matches shows only the project's side.
        if (ignorePage)
            RowText = TemplateText = VarText = NewValue = Disabled;
        // Page and template page appear on the first line only, and ignorePage does not blank
        // them.
        const String PageText = First ? FirstPage : String();
        const String TemplatePageText = First ? Sub + templatePage : String();
        switch (FKind) {
        case pkUpdate:
            FPreviewDlg->AddItems({RowText, TemplateText, VarText, PageText, TemplatePageText,
                                   Group, TextType, Current, NewValue},
                                  newPages);
            break;
        case pkCreate:
            FPreviewDlg->AddItems(
                {RowText, TemplateText, VarText, PageText, TemplatePageText, NewValue}, false);
            break;
        case pkMerge:
            FPreviewDlg->AddItems({RowText, TemplateText}, false);
            break;
        }
    }
    FLastRow = row;
}

void TPreview::ShowError(int row, const String& msg, TErrorLevel level, bool makeVisible)
{
    // The window is opened before the message is added, and only on request, so collecting
    // messages does not itself bring up a window.
    if (makeVisible && !FPreviewDlg->IsVisible())
        FPreviewDlg->Show();
    FPreviewDlg->ShowError(row, msg, level);
}
