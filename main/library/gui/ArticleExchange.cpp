/*
 * Runs three commands that tie a drawing's symbols to the component database: exchanging article
 * numbers, entering the selected component, and approving the articles in use. All of them go
 * through kvndbdlg. GetFieldValues and the getters there take no article, so they depend on the
 * FindDBArticle call before them, and that order must be kept.
 */
#include "library/gui/ArticleExchange.h"

#include "connectivity/NetText.h"
#include "database/library/client/KvnDBDlg.h"
#include "designations/ProjectCallbacks.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "foundation/DataBaseFieldTypes.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "selection/SelectStatus.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <QSet>

#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr Word txNoArticleField = 1720;
constexpr Word txNoAltArticleField = 1721;
constexpr Word txAskExchange = 1722;
constexpr Word txExchanged = 1723;
constexpr Word txDifferences = 1823;
constexpr Word txNewValue = 1824;
constexpr Word txDatabaseValue = 1825;
constexpr Word txArticleDiffers = 1826;
constexpr Word txWriteAnyway = 1827;

} // namespace

TArticleExchangeCounts ExchangeArticleNumbers(TDrawing& ADrawing)
{
    // Each symbol or cable that has texts raises exactly one counter, so the sum of the counters
    // is the number of objects examined.
    TArticleExchangeCounts counts;
    for (int p = 0; ADrawing.Pages() && p < ADrawing.Pages()->Count(); ++p) {
        TDocPage* page = ADrawing.Pages()->Page(p);
        for (int i = 0; page && page->Symbols() && i < page->Symbols()->Count(); ++i) {
            TGdrSymbol* s = page->Symbols()->Symbol(i);
            // The kind given for a null symbol is a mere filler; the next test drops null symbols.
            const TObjectType kind = s ? s->SymbolObjectType() : ot_Symbol;
            if (!s || !s->SymbolTexts() || (kind != ot_Symbol && kind != ot_Cable))
                continue;
            const String article = s->SymbolTexts()->Article().trimmed();
            if (article.isEmpty()) {
                ++counts.NoArticle;
                continue;
            }
            // The result tells how the number was found: 1 leads to an exchange if the record
            // holds an alternative, 2 counts the number as an alternative already, anything else
            // counts as not found. An empty alternative leaves the symbol's article as it is.
            switch (kvndbdlg::FindDBArticle(article)) {
            case 1: {
                kvndbdlg::GetFieldValues();
                const String alternative = kvndbdlg::GetAltArticleVal();
                if (alternative.isEmpty()) {
                    ++counts.NoAlternative;
                } else {
                    s->SymbolTexts()->SetArticle(alternative);
                    ++counts.Changed;
                }
                break;
            }
            case 2:
                ++counts.AlreadyAlternative;
                break;
            default:
                ++counts.NotFound;
                break;
            }
        }
    }
    return counts;
}

bool ExchangeArtFields(TDocWindow& AWindow)
{
    TDrawing* drawing = AWindow.Drawing();
    if (!drawing)
        return false;
    const String articleField = kvndbdlg::GetDBAssignedFieldName(dfArt);
    const String alternativeField = kvndbdlg::GetDBAssignedFieldName(dfAltArt);
    // Both fields must be assigned before the user is asked; without them the drawing stays
    // untouched.
    if (articleField.isEmpty()) {
        ErrorMessageBox(GetLanguageText(txNoArticleField));
        return false;
    }
    if (alternativeField.isEmpty()) {
        ErrorMessageBox(GetLanguageText(txNoAltArticleField));
        return false;
    }
    if (AskYesNo(ProgramTitle(), NetText(txAskExchange, {articleField, alternativeField}),
                 mtConfirmation, true) != 1)
        return false;
    const TArticleExchangeCounts counts = ExchangeArticleNumbers(*drawing);
    MessageDlgOk(ProgramTitle(),
                 NetText(txExchanged, {counts.Changed, counts.AlreadyAlternative, alternativeField,
                                       counts.NotFound, counts.NoAlternative, alternativeField,
                                       counts.NoArticle}),
                 mtInformation);
    return counts.Changed > 0;
}

void InsertSelectionIntoDatabase(TDocWindow& AWindow)
{
    TSelectStatus* Sel = AWindow.SelectStatus();
    if (!Sel || !Sel->DBTransferEnabled)
        return;
    String Article, Type, Function, Symbols, Pins;
    TStringList* MechValues = nullptr;
    TStringList* MechFields = nullptr;
    Sel->MakeDBData(Article, Type, Function, Symbols, Pins, MechValues, MechFields);
    // The lists come back as plain pointers; held here, they are freed on each return below.
    const std::unique_ptr<TStringList> OwnValues(MechValues), OwnFields(MechFields);
    Article = Article.trimmed();
    if (Article.isEmpty())
        return;
    // Field name and new value of everything the record is to take.
    std::vector<std::pair<String, String>> Values = {
        {kvndbdlg::GetDBAssignedFieldName(dfType), Type},
        {kvndbdlg::GetDBAssignedFieldName(dfFunction), Function},
        {kvndbdlg::GetDBAssignedFieldName(dfSymbol), Symbols},
        {kvndbdlg::GetDBAssignedFieldName(dfPinName), Pins}};
    // A field without a matching value gets an empty one, which the steps below pass over.
    for (int I = 0; MechFields && MechValues && I < MechFields->Count(); ++I)
        Values.emplace_back((*MechFields)[I],
                            I < MechValues->Count() ? (*MechValues)[I] : String());
    if (kvndbdlg::FindDBArticle(Article) > 0) {
        kvndbdlg::GetFieldValues();
        TMemoWindowRequest Report;
        // A difference counts only where both sides hold something: filling a blank field needs no
        // question, and a blank new value is not written at all. The comparison itself is exact,
        // so "Relay" and "relay" are listed as different.
        const auto Compare = [&](const String& AField, const String& AValue) {
            if (AField.trimmed().isEmpty() || AValue.trimmed().isEmpty())
                return;
            const String Held = kvndbdlg::GetDBFieldValue(AField);
            if (Held.trimmed().isEmpty() || Held == AValue)
                return;
            Report.Lines << QStringLiteral(">> ") + AField
                         << NetFormat(GetLanguageText(txNewValue), {AValue})
                         << NetFormat(GetLanguageText(txDatabaseValue), {Held});
        };
        Compare(kvndbdlg::GetDBAssignedFieldName(dfArt), Article);
        for (const auto& [Field, Value] : Values)
            Compare(Field, Value);
        if (!Report.Lines.isEmpty()) {
            // Prepended in reverse: the line naming the article ends up on top, the write-anyway
            // text below it, then the differences.
            Report.Lines.prepend(GetLanguageText(txWriteAnyway));
            Report.Lines.prepend(NetFormat(GetLanguageText(txArticleDiffers), {Article}));
            Report.Caption = GetLanguageTextNoHotkey(txDifferences);
            Report.Width = 450;
            Report.Height = 200;
            Report.OkVisible = true;
            Report.WordWrap = false;
            if (!ShowMemoWindow(Report))
                return;
        }
    }
    if (!kvndbdlg::UpdateRecord(Article, true))
        return;
    // Blank values are left out so that they cannot wipe what the record holds.
    for (const auto& [Field, Value] : Values)
        if (!Field.trimmed().isEmpty() && !Value.trimmed().isEmpty())
            kvndbdlg::UpdateFieldByName(Field, Value);
    // The editor opens only on a record that has been posted.
    if (kvndbdlg::PostRecord())
        kvndbdlg::EditRecord();
}

int ApproveProjectArticles(TDrawing& ADrawing)
{
    QSet<String> Sent;
    for (int P = 0; ADrawing.Pages() && P < ADrawing.Pages()->Count(); ++P) {
        const TDocPage* Page = ADrawing.Pages()->Page(P);
        for (int I = 0; Page && Page->Symbols() && I < Page->Symbols()->Count(); ++I) {
            const TGdrSymbol* S = Page->Symbols()->Symbol(I);
            const String Article =
                S && S->SymbolTexts() ? S->SymbolTexts()->Article().trimmed() : String();
            // Compared in upper case: "ab-1" and "AB-1" are sent once, in the spelling met first.
            if (Article.isEmpty() || Sent.contains(Article.toUpper()))
                continue;
            Sent.insert(Article.toUpper());
            kvndbdlg::ApproveComponent(Article);
        }
    }
    return int(Sent.size());
}
