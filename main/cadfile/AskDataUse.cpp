/*
 * Searches the data fields in both headers of each page and stops at the first one whose kind and
 * text both match; the two public functions differ only in the kind they pass.
 */
#include "cadfile/AskDataUse.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/Symbol.h"

namespace {

constexpr Integer ProjectQuestionField = 10;
constexpr Integer PageQuestionField = 20;

bool AskDataUsed(const TDocPages* APages, const String& AText, Integer ADataNo)
{
    // A null APages, a page without a header symbol and a symbol without fields all count as no
    // match.
    for (int p = 0; APages && p < APages->Count(); ++p)
        for (int header = 1; header <= 2; ++header) {
            const TGdrSymbol* symbol = APages->Page(p)->GetPageHeaders(header);
            const TDataFields* fields = symbol ? symbol->DataFields() : nullptr;
            for (int i = 0; fields && i < fields->Count(); ++i) {
                const TDataField* field = fields->GetItem(i);
                if (field->DataNo() == ADataNo && field->TheText() == AText)
                    return true;
            }
        }
    return false;
}

} // namespace

bool IsProjectAskDataUsed(const TDocPages* APages, const String& AText)
{
    return AskDataUsed(APages, AText, ProjectQuestionField);
}

bool IsLocalAskDataUsed(const TDocPages* APages, const String& AText)
{
    return AskDataUsed(APages, AText, PageQuestionField);
}
