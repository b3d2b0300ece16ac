// Update of the open project from a definition file: its pages are walked alongside the rows,
// first as a check that fills the preview, then for real.

#include "GenerationSteps.h"
#include "GeneratorConfig.h"
#include "GeneratorMessages.h"
#include "Moskel.h"
#include "TagListRows.h"
#include "tools/toolclient/Kvn.h"

#include "plugins/base/ToolLanguage.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <QFileInfo>

namespace {

String Text(Word id)
{
    return GetToolString(id);
}

// A null row, a row without a list and a row with an empty list count alike as having no
// variables.
bool HasTags(const TTagListRowsItem* row)
{
    return row && row->Tags() && row->Tags()->Count();
}

// A null list or an index past its end gives an empty string, so callers can ask for the name of
// any group without checking the range first.
String NameAt(const TStrings* names, int index)
{
    return names && index >= 0 && index < names->Count() ? names->Strings(index) : String();
}

// Drops the folder and the last suffix only: "std/Main.v2.std" becomes "Main.v2". The result is
// compared with the template names the project reports for a page.
String TemplateOf(const TTagListRowsItem* row)
{
    return QFileInfo(row->Filename()).completeBaseName();
}

// What the page's variables become: one line per changed variable, or "(no changes)".
String ChangeList(const TStrings* tags, const TStrings* pageTags)
{
    // Both lists alternate name and value, hence the steps of two; a trailing name without a value
    // is skipped. Names match without regard to case, values must be equal exactly: tags {"Motor",
    // "M2"} against {"MOTOR", "M1"} give "@Motor: M1 > M2". A variable the page does not have
    // produces no line.
    String R;
    for (int I = 0; tags && I + 1 < tags->Count(); I += 2)
        for (int J = 0; pageTags && J + 1 < pageTags->Count(); J += 2)
            if (pageTags->Strings(J).compare(tags->Strings(I), Qt::CaseInsensitive) == 0 &&
                pageTags->Strings(J + 1) != tags->Strings(I + 1)) {
                R += QStringLiteral("   @") + tags->Strings(I) + QStringLiteral(": ") +
                     pageTags->Strings(J + 1) + QStringLiteral(" > ") + tags->Strings(I + 1) +
                     QStringLiteral("\r\n");
                break;
            }
    return R.isEmpty() ? QStringLiteral("(no changes)") : R;
}

// A page carries variables when its main template or its first sub drawing has a list.
bool CarriesVariables(TKvn& kvn, int page)
{
    return kvn.GetPageTagData(page, 0) || kvn.GetPageTagData(page, 1);
}

// Whether a row without variables is used up by a page without variables.
bool ConsumedByIgnoredPage(const TTagListRows& rows, int r, const String& pageNumber)
{
    // The row must have no variables and carry this page's number. The last row is never used up,
    // and that test also keeps Items(r + 1) in range. A row followed by a sub drawing stays as
    // well, unless that sub drawing is the last row: in main, sub, main the first row stays, in
    // main, sub it is used up.
    const TTagListRowsItem* Row = rows.Items(r);
    const int Last = rows.Count() - 1;
    if (HasTags(Row) || Row->PageNumber().compare(pageNumber, Qt::CaseInsensitive) != 0)
        return false;
    if (r == Last)
        return false;
    return !(rows.Items(r + 1)->SubTemplate() && r + 1 != Last);
}

// The next group has variables or a sub drawing placed for it.
bool HasNextGroup(TKvn& kvn, int page, int group, const TStrings* names)
{
    // The names count the main template as entry 0, so a page with one sub drawing has two. Group
    // 0 then goes on (1 < 2) and group 1 stops unless group 2 has variables. Asking for the names
    // too keeps the walk going over a sub drawing that has no variables.
    return kvn.GetPageTagData(page, group + 1) || (names && group + 1 < names->Count());
}

// After a group of a page: the last main row, the row used up, and whether the page goes on.
bool StepGroup(TKvn& kvn, int page, int group, const TStrings* names,
               const TTagListRowsItem* current, bool copy, const TTagListRowsItem*& lastMain,
               int& r)
{
    // Only group 0 can set the last main row, as later groups belong to sub drawings.
    if (group == 0 && !current->SubTemplate())
        lastMain = current;
    // For a copy, current is the earlier main row and not the one at r. Advancing here would skip
    // the sub drawing row that is waiting for group 1. A row without variables does not move r
    // either.
    if (HasTags(current) && !copy)
        ++r;
    return HasNextGroup(kvn, page, group, names);
}

} // namespace

// Returns false when the file asks for a merge or the check does not pass, in both cases before
// any page is changed. After that R walks the rows and P the pages, by the same rules as
// CheckBeforeUpdate. A change to how one walk advances has to be made in the other too, or the
// variables land on pages other than those previewed.
bool TMoskel::UpdateTemplateProject(const String& tagDataFile,
                                    const TGetProgressMan& getProgressMan)
{
    SetBusyCursor(FKvn, true);
    std::unique_ptr<TStringList> PageNumbers = FKvn.GetPageNumbers();
    std::unique_ptr<TTagListRows> Rows = LoadRows(tagDataFile);
    // The busy cursor is taken off before the message and the preview, which wait for the user,
    // and set again for the real walk.
    SetBusyCursor(FKvn, false);
    if (Rows->ProjectMergeMode()) {
        MoskelPlainMessage(Text(60022));
        return false;
    }
    if (!CheckBeforeUpdate(*Rows, PageNumbers.get()))
        return false;
    // Without a progress factory Manager stays empty and Progress null, so each use below is
    // guarded. Manager owns the object and has to outlive the raw pointer.
    std::shared_ptr<IProgressManager> Manager;
    if (getProgressMan)
        Manager = getProgressMan(GeneratorTitle(), Text(54096) + QStringLiteral("..."));
    IProgressManager* Progress = Manager.get();
    // The walk takes 0.9 of the bar, and the steps after it get the remaining 0.1.
    if (Progress)
        Progress->SectionsBegin(0.9);
    SetBusyCursor(FKvn, true);

    const TConfigGeneration& Gen = Rows->GeneratorConfig();
    const int Count = Rows->Count();
    int R = 0;
    int P = 0;
    const TTagListRowsItem* LastMain = nullptr;
    int LastMainPage = -1;
    String LastMainTemplate;
    // The page count is asked for on each pass because the loop itself inserts pages.
    while (R < Count && P < FKvn.GetPageCount()) {
        if (Progress)
            Progress->Progress(double(R) / Count);
        TTagListRowsItem* Row = Rows->Items(R);
        if (Row->NewPages()) {
            const String Path = ResolveTemplatePath(*Rows, Row->Filename());
            if (Row->SubTemplate()) {
                // PlaceSubDrawings works on Index, and R resumes one behind wherever it leaves it.
                // P grows by the returned number of pages, so it still points at the project page
                // that was next.
                int Index = R;
                P += PlaceSubDrawings(Index, LastMainPage, Progress,
                                      LastMain ? LastMain->Tags() : nullptr, LastMainTemplate,
                                      *Rows);
                R = Index + 1;
            } else {
                RowLog(Row->RowNo(), QStringLiteral("Placing main template page ") +
                                         QFileInfo(Path).completeBaseName() +
                                         QStringLiteral(" (Page ") + Row->PageNumber() + u')');
                const int Added = InsertTemplatePages(FKvn, *FPreview, Row->RowNo(), P,
                                                      Row->RemainTemplatePageNo(), Gen, Row->Tags(),
                                                      Path, Row->Chapter(), Row->PageNumber());
                // Remembered for sub drawing rows that follow. LastMainPage is taken before P
                // moves on, so it is the first of the new pages: with P = 2 and three pages added
                // it is 2, and the walk goes on at page 5.
                LastMain = Row;
                LastMainPage = P;
                LastMainTemplate = Path;
                P += Added;
                ++R;
            }
            continue;
        }
        const String PageNumber = FKvn.GetPageNumber(P);
        // When the names can't be read the pointer is cleared, and the helpers then go by the
        // variable lists alone.
        std::unique_ptr<TStringList> Names;
        if (!FKvn.GetPageTemplateNames(P, Names))
            Names.reset();
        if (!CarriesVariables(FKvn, P)) {
            RowLog(Row->RowNo(), Format(QStringLiteral("Page %s ignored"), {PageNumber}));
            if (ConsumedByIgnoredPage(*Rows, R, PageNumber))
                ++R;
            ++P;
            continue;
        }
        // Group 0 is the main template and the higher groups are its sub drawings. R can run out
        // in the middle of a page, so it is tested before each group.
        for (int G = 0; R < Count; ++G) {
            // A page that begins with a sub drawing is a further copy of the last main page.
            const bool Copy = G == 0 && Rows->Items(R)->SubTemplate() && LastMain;
            const TTagListRowsItem* Current = Copy ? LastMain : Rows->Items(R);
            std::unique_ptr<TStringList> PageTags = FKvn.GetPageTagData(P, G);
            if (HasTags(Current) && PageTags) {
                // The text is put together before WriteVariables, while PageTags holds the old
                // values that the change list shows.
                const String Head =
                    G == 0 ? Format(QStringLiteral("Tags on page %s updated"), {PageNumber})
                           : Format(QStringLiteral("Tags on page %s, subdrawing %d, updated"),
                                    {PageNumber, G});
                RowLog(Current->RowNo(), Head + QStringLiteral("\r\n     ") +
                                             ChangeList(Current->Tags(), PageTags.get()));
                WriteVariables(FKvn, P, G, Current->Tags());
            }
            if (!StepGroup(FKvn, P, G, Names.get(), Current, Copy, LastMain, R))
                break;
        }
        ++P;
    }
    if (Progress) {
        Progress->SectionsEnd();
        Progress->SectionsBegin(0.1);
    }
    SetBusyCursor(FKvn, false);
    AfterGenerationSteps(FKvn, Gen, Progress);
    FKvn.UpdateDrawing();
    if (Progress)
        Progress->SectionsEnd();
    FinishPreview();
    return true;
}

// Walks rows and pages without writing to the project and adds each pair to a new preview. The
// first error ends the walk and makes the result false whatever the user answers; a missing
// variable is just a warning. Apart from that, the result is the user's confirmation, which silent
// mode takes as given.
bool TMoskel::CheckBeforeUpdate(TTagListRows& rows, const TStrings* pageNumbers)
{
    const TConfigGeneration& Gen = rows.GeneratorConfig();
    FPreview =
        std::make_unique<TPreview>(rows.ProjectMergeMode() ? pkMerge : pkUpdate, FSilentMode, &Gen);
    FPreview->SetPageNumbers(pageNumbers);
    IPreviewWindow& W = FPreview->Window();
    W.SetFilename(rows.SourceFilename());
    W.Show();
    W.BeginUpdate();
    CheckFolderAliases(rows);

    String Error;
    int ErrorRow = -1;
    bool Mismatch = false;
    int FirstNewPagesRow = -1;
    const int Count = rows.Count();
    // A null list counts as no pages, so the loop, which dereferences pageNumbers, is not entered.
    const int Pages = pageNumbers ? pageNumbers->Count() : 0;
    int R = 0;
    int P = 0;
    const TTagListRowsItem* LastMain = nullptr;
    // Keeps the first error and its row, so a later check can't replace the cause with a
    // consequence.
    const auto Fail = [&](const TTagListRowsItem* row, const String& text) {
        if (Error.isEmpty()) {
            Error = text;
            ErrorRow = row ? row->RowNo() : -1;
        }
    };
    while (R < Count && P < Pages && Error.isEmpty()) {
        const TTagListRowsItem* Row = rows.Items(R);
        // A row for new pages has no counterpart in the project: it is listed with page and group
        // -1, and P stays where it is.
        if (Row->NewPages()) {
            FPreview->AddInputRow(Row->RowNo(), -1, -1, Row->PageNumber(), Row->Filename(),
                                  String(), Row->SubTemplate(), Row->RemainTemplatePageNo(), false,
                                  Row->Tags(), nullptr, nullptr, true);
            const String Path = ResolveTemplatePath(rows, Row->Filename());
            // Shown at its row but not passed to Fail, so the walk goes on and the remaining rows
            // are still listed.
            if (!QFileInfo::exists(Path))
                FPreview->ShowError(Row->RowNo(), Format(Text(54040), {Path}), elError);
            if (FirstNewPagesRow < 0)
                FirstNewPagesRow = Row->RowNo();
            ++R;
            continue;
        }
        // Group 0 of a page needs a main row. A sub drawing can borrow the last one, which does
        // not exist yet here.
        if (Row->SubTemplate() && !LastMain) {
            Fail(Row, Text(54068));
            break;
        }
        if (!Row->PageNumber().isEmpty() && pageNumbers->IndexOf(Row->PageNumber()) < 0) {
            Fail(Row, Format(Text(60025), {Row->PageNumber()}));
            break;
        }
        const String PageNumber = pageNumbers->Strings(P);
        std::unique_ptr<TStringList> Names;
        if (!FKvn.GetPageTemplateNames(P, Names))
            Names.reset();
        if (!CarriesVariables(FKvn, P)) {
            RowLog(Row->RowNo(), QStringLiteral("Page index ") + String::number(P) +
                                     QStringLiteral(" in project is ignored (Does not exist in "
                                                    "inputlist)"));
            FPreview->AddInputRow(Row->RowNo(), P, 0, String(), String(), NameAt(Names.get(), 0),
                                  false, false, true, nullptr, nullptr, nullptr, false);
            // The same helper decides in the real walk, so both use up the same rows on pages
            // without variables.
            if (ConsumedByIgnoredPage(rows, R, PageNumber))
                ++R;
            ++P;
            continue;
        }
        for (int G = 0; Error.isEmpty(); ++G) {
            std::unique_ptr<TStringList> PageTags = FKvn.GetPageTagData(P, G);
            // The rows ended inside this page. That is an error if the group has variables nobody
            // supplies; a group without any simply ends the page.
            if (R >= Count) {
                if (PageTags)
                    Fail(rows.Items(Count - 1), Text(54066));
                break;
            }
            const bool Copy = G == 0 && rows.Items(R)->SubTemplate() && LastMain;
            const TTagListRowsItem* Current = Copy ? LastMain : rows.Items(R);
            std::unique_ptr<TStringList> Captions = FKvn.GetPageTagNames(P, G);
            const String PageTemplate = NameAt(Names.get(), G);
            String Warning;
            // Same template, but the page has no variables where the row brings some. If the
            // templates differ, a sub drawing is reported by the name comparison below instead.
            if (!PageTags && HasTags(Current) && PageTemplate == TemplateOf(Current))
                Fail(Current, G > 0 ? Text(54032) + QStringLiteral(" (") + Text(61014) + u' ' +
                                          String::number(G + 1) + u')'
                                    : Format(Text(54035), {PageNumber}));
            if (Error.isEmpty() && PageTags) {
                const String Missing = FirstMissingVariable(Current->Tags(), PageTags.get());
                if (!Missing.isEmpty()) {
                    Warning = Format(Text(54074), {Missing});
                    Mismatch = true;
                }
            }
            // An exact comparison, unlike the one for ignored pages. It applies to a copy too, so
            // a further page of the last main row has to carry that row's page number.
            if (Error.isEmpty() && G == 0 && !Current->SubTemplate() &&
                Current->PageNumber() != PageNumber)
                Fail(Current, Format(Text(54064), {Current->PageNumber()}));
            // From group 1 on the template must match first, and then the row must be a sub
            // drawing. A main row here means the page has more sub drawings than the file lists
            // for it.
            if (Error.isEmpty() && G > 0) {
                if (PageTemplate != TemplateOf(Current))
                    Fail(Current, Format(Text(54065), {PageTemplate, TemplateOf(Current)}));
                else if (!Current->SubTemplate())
                    Fail(Current, Format(Text(54069), {G + 1}));
            }
            FPreview->AddInputRow(Current->RowNo(), P, G, String(), Current->Filename(),
                                  PageTemplate, Current->SubTemplate(),
                                  Current->RemainTemplatePageNo(), false, Current->Tags(),
                                  PageTags.get(), Captions.get(), false);
            // Shown after AddInputRow, so that the row it refers to is already in the preview.
            if (!Warning.isEmpty())
                FPreview->ShowError(Current->RowNo(), Warning, elWarning);
            if (!StepGroup(FKvn, P, G, Names.get(), Current, Copy, LastMain, R))
                break;
        }
        ++P;
    }
    if (FirstNewPagesRow >= 0)
        FPreview->ShowError(FirstNewPagesRow, Text(54073), elRemark);
    // The pages ran out before the rows. The last row is listed first, so the error has a row to
    // appear at. If the last row asks for new pages, leftover rows are no error.
    if (Error.isEmpty() && R < Count && !rows.Items(Count - 1)->NewPages()) {
        const TTagListRowsItem* Last = rows.Items(Count - 1);
        FPreview->AddInputRow(Last->RowNo(), -1, -1, Last->PageNumber(), Last->Filename(), String(),
                              Last->SubTemplate(), Last->RemainTemplatePageNo(), false,
                              Last->Tags(), nullptr, nullptr, false);
        Fail(Last, Text(54070));
    }
    if (!Error.isEmpty())
        FPreview->ShowError(ErrorRow, Error, elError);
    // Closes the BeginUpdate above. The walk leaves its loops with break and never returns, so
    // this is reached on errors as well.
    W.EndUpdate();
    W.UpdateSize();
    if (!Error.isEmpty())
        MoskelMessageDlg(Error, GeneratorTitle(), TToolDialogType::Warning, 0, QMessageBox::Ok);
    else if (Mismatch)
        MoskelMessageDlg(Text(54066), GeneratorTitle(), TToolDialogType::Information, 0,
                         QMessageBox::Ok);
    // The window was open beside the walk; it is hidden so that ShowModal can bring it up again as
    // a question. Silent mode skips the question.
    W.Hide();
    W.SetWarningLabel(Text(51097) + u' ' + Text(51098));
    const bool Confirmed = FSilentMode || W.ShowModal();
    // The same window stays in use during the real update, when there is nothing left to confirm.
    W.SetCaption(Text(54072));
    W.SetButtonCaptions(String(), Text(6));
    W.HideConfirmButton();
    return Error.isEmpty() && Confirmed;
}
