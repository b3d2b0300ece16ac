/*
 * Connects project, router and document-window code to the list files through callbacks, so that
 * those parts need not know the list classes. RegisterLists has to run before the callbacks can be
 * reached; they keep no state and convert between the callers' string lists and TGrid on each
 * call.
 */
#include "lists/RegisterLists.h"

#include "designations/ProjectCallbacks.h"
#include "docwindow/DocWindowServices.h"
#include "lists/DataLink.h"
#include "lists/ExcelIO.h"
#include "lists/ListUpdates.h"
#include "routing/RouterServices.h"

namespace {

TGrid ToGrid(const QList<QStringList>& ARows)
{
    TGrid grid;
    grid.reserve(size_t(ARows.size()));
    for (const QStringList& row : ARows)
        grid.emplace_back(row.begin(), row.end());
    return grid;
}

TListRows ToRows(const TGrid& AGrid)
{
    TListRows rows;
    rows.reserve(qsizetype(AGrid.size()));
    for (const TRow& row : AGrid)
        rows.append(QStringList(row.begin(), row.end()));
    return rows;
}

} // namespace

void RegisterLists()
{
    SetListFileProcs(
        [](const String& AFileName, TListRows& ARows, QChar ASeparator) {
            TGrid grid;
            const bool read = ReadListFile(AFileName, grid, ASeparator);
            // The rows are handed over whether or not the read succeeded; the result alone tells.
            ARows = ToRows(grid);
            return read;
        },
        [](const String& AFileName, const TListRows& ARows, QChar ASeparator, bool AOpen) {
            WriteListFile(AFileName, ToGrid(ARows), ASeparator, AOpen);
        });
    TDataLinkServices Links;
    Links.Create = [](TDrawing* ADrawing) {
        // The link travels as a TObject with its own deleter, so its user can destroy it without
        // knowing TDataLink.
        return TServicePtr<TObject>(new TDataLink(ADrawing), [](TObject* ALink) { delete ALink; });
    };
    Links.SetDrawing = [](TObject& ALink, TDrawing* ADrawing) {
        if (auto* Link = dynamic_cast<TDataLink*>(&ALink))
            Link->SetDrawing(ADrawing);
    };
    SetDataLinkServices(std::move(Links));
    RegisterListUpdates();
    SetGridWriter([](const String& AFileName, const QList<QStringList>& ARows, bool AVisible,
                     const String& ASheetName) {
        WriteGridToExcel(AFileName, ToGrid(ARows), AVisible, ASheetName);
    });
}
