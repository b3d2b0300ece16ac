/*
 * Keeps one row of texts per document window, in the order of Names(), and answers look-ups by
 * project file and item name. Create adds a window's row, Update refills it from the drawing, and
 * Value reads only the stored texts, so a change in a project shows after the next Update. Rows
 * are found by the window's address.
 */
#include "mainwindow/DdeItems.h"

#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "platform/rtl/Classes.h"

#include <QFileInfo>

#include <algorithm>

const QStringList& TDdeItems::Names()
{
    static const QStringList Result{QStringLiteral("Title"),        QStringLiteral("ProjectData1"),
                                    QStringLiteral("ProjectData2"), QStringLiteral("ProjectData3"),
                                    QStringLiteral("ProjectData4"), QStringLiteral("ProjectData5")};
    return Result;
}

void TDdeItems::Create(TDocWindow* AWindow)
{
    // Also drops the rows of destroyed windows, whose QPointer has become null; a repeated Create
    // replaces the window's row instead of adding a second.
    std::erase_if(FWindows,
                  [AWindow](const TWindowItems& W) { return !W.Window || W.Window == AWindow; });
    QStringList Empty;
    for (qsizetype I = 0; I < Names().size(); ++I)
        Empty << String();
    FWindows.push_back({AWindow, Empty});
}

void TDdeItems::Update(const TDocWindow& AWindow)
{
    const TDrawing* Drawing = AWindow.Drawing();
    for (TWindowItems& W : FWindows) {
        if (W.Window != &AWindow || !Drawing)
            continue;
        W.Values[0] = Drawing->Title();
        const TStringList* Data = Drawing->ProjectUserData();
        for (int I = 0; Data && I < 5 && I < Data->Count(); ++I)
            W.Values[I + 1] = Data->Strings(I);
    }
}

bool TDdeItems::Value(const String& ATopic, const String& AItem, String& AValue) const
{
    qsizetype Item = -1;
    for (qsizetype I = 0; I < Names().size() && Item < 0; ++I)
        if (Names().at(I).compare(AItem, Qt::CaseInsensitive) == 0)
            Item = I;
    // An empty topic would otherwise match a drawing whose FileName is empty.
    if (Item < 0 || ATopic.isEmpty())
        return false;
    for (const TWindowItems& W : FWindows) {
        if (!W.Window || !W.Window->Drawing())
            continue;
        const String File = W.Window->Drawing()->FileName;
        if (File.compare(ATopic, Qt::CaseInsensitive) == 0 ||
            QFileInfo(File).fileName().compare(ATopic, Qt::CaseInsensitive) == 0) {
            AValue = W.Values[Item];
            return true;
        }
    }
    return false;
}
