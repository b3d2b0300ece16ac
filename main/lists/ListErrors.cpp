/*
 * Keeps the error lines of a run and passes them to the one registered presenter, or to the log
 * when none is registered.
 */
#include "lists/ListErrors.h"

#include "foundation/TextUtils.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(LogListErrors, "mrl.lists.errors")

TListErrorPresenter& Presenter()
{
    // Built on first use, so a presenter registered during static initialisation of another source
    // file is kept.
    static TListErrorPresenter P;
    return P;
}

} // namespace

void TListErrors::Add(const String& AText, int APageIndex)
{
    if (IsBlank(AText))
        return;
    FLines.push_back({AText, APageIndex});
}

void SetListErrorPresenter(TListErrorPresenter APresenter)
{
    Presenter() = std::move(APresenter);
}

int PresentListErrors(const TListErrors& AErrors)
{
    if (AErrors.Empty())
        return -1;
    if (Presenter())
        return Presenter()(AErrors);
    for (const TListErrorLine& L : AErrors.Lines())
        qCWarning(LogListErrors).noquote() << L.Text << "(page index" << L.PageIndex << ")";
    return -1;
}
