// The sub-drawing templates a page remembers per tag group in its "[DataTemplates]" section.

#include "model/ApplicationData.h"
#include "project/document/DocPage.h"
#include "project/document/DocPages.h"

namespace {

const String DataTemplatesSection = QStringLiteral("[DataTemplates]");

} // namespace

// Counts matching lines, not pages: two matching entries on one page add two.
int TDocPages::CountSubDrawings(const String& ASubArticle) const
{
    int N = 0;
    TStringList Lines;
    for (int I = 0; I < Count(); ++I) {
        const TApplicationData* Data = Page(I)->ApplicationData();
        // The list is shared by all pages, so it is emptied before each one.
        Lines.Clear();
        if (!Data || !Data->SectionLines(DataTemplatesSection, &Lines))
            continue;
        for (int L = 0; L < Lines.Count(); ++L) {
            const String& Line = Lines.Strings(L);
            // The key must start with "DBart" in that case, and the whole value is compared
            // without regard to case: "DBart1=abc" counts for the article "ABC". A line without
            // "=" is passed over.
            const int Eq = Line.indexOf(u'=');
            if (Eq >= 0 && Line.left(Eq).trimmed().startsWith(QStringLiteral("DBart")) &&
                Line.mid(Eq + 1).compare(ASubArticle, Qt::CaseInsensitive) == 0)
                ++N;
        }
    }
    return N;
}
