#include "library/gui/ArticleExchange.h"

#include "connectivity/NetText.h"
#include "docwindow/DocWindow.h"
#include "foundation/DataBaseFieldTypes.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "library/KvnDBDlg.h"
#include "project/document/DocPage.h"
#include "project/document/DocPages.h"
#include "project/document/Drawing.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uikit/core/Dialogs.h"

namespace {

constexpr Word txNoArticleField = 1720;
constexpr Word txNoAltArticleField = 1721;
constexpr Word txAskExchange = 1722;
constexpr Word txExchanged = 1723;

} // namespace

TArticleExchangeCounts ExchangeArticleNumbers(TDrawing& ADrawing)
{
    TArticleExchangeCounts counts;
    for (int p = 0; ADrawing.Pages() && p < ADrawing.Pages()->Count(); ++p) {
        TDocPage* page = ADrawing.Pages()->Page(p);
        for (int i = 0; page && page->Symbols() && i < page->Symbols()->Count(); ++i) {
            TGdrSymbol* s = page->Symbols()->Symbol(i);
            const TObjectType kind = s ? s->SymbolObjectType() : ot_Symbol;
            if (!s || !s->SymbolTexts() || (kind != ot_Symbol && kind != ot_Cable))
                continue;
            const String article = s->SymbolTexts()->Article().trimmed();
            if (article.isEmpty()) {
                ++counts.NoArticle;
                continue;
            }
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
