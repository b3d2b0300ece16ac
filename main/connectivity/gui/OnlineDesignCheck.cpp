#include "connectivity/gui/OnlineDesignCheck.h"
#include "connectivity/gui/DesignCheckOptionsDialog.h"

#include "connectivity/PointTableNetList.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Multicast.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QFont>
#include <QPainter>
#include <QPolygon>

QImage MakeWarningPicture()
{
    QImage picture(100, 100, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline in the pen colour, the inside in the fill colour: a filled polygon in place of
    // the flood fill inside the outline.
    QPen pen(QColor(244, 164, 96), 8);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(QColor(255, 187, 0));
    painter.drawPolygon(QPolygon({QPoint(0, 100), QPoint(50, 0), QPoint(100, 100)}));
    QFont font;
    font.setBold(true);
    font.setPixelSize(90);
    painter.setFont(font);
    painter.setPen(Qt::gray);
    painter.setBrush(Qt::NoBrush);
    painter.drawText(QRect(0, 16, 100, 90), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("!"));
    return picture;
}

TOnlineDesignCheck::TOnlineDesignCheck(TDocWindow* ADoc)
    : TDesignCheck(ADoc->Drawing()), FDocWin(ADoc)
{
    FOptions.MaxConns = 2;
    FOptions.MaxJumpers = 2;
    if (TNotifyEventObjMulticast* event = FDocWin->OnNetChanged())
        event->Include(TNotifyEventObj(this, &TOnlineDesignCheck::NetChanged));
    SetOnBeforeCheckNetItem([this](TObject* AObject) { ResetObject(AObject); });
}

TOnlineDesignCheck::~TOnlineDesignCheck()
{
    // A closing window frees its event lists first.
    if (TNotifyEventObjMulticast* event = FDocWin->OnNetChanged())
        event->Exclude(TNotifyEventObj(this, &TOnlineDesignCheck::NetChanged));
}

bool TOnlineDesignCheck::SetOptions(const TDesignCheckOptions& Value)
{
    if (FOptions.IsEqual(Value))
        return false;
    FOptions = Value;
    for (TDesignCheckKind kind = 0; kind < DesignCheckKindCount; ++kind)
        if (!CanCheckOnline(kind))
            FOptions.CheckKinds.Exclude(kind);
    UpdateAll();
    return true;
}

TOnWarning TOnlineDesignCheck::Sink() const
{
    return [](TDesignCheckKind AKind, TObject* AObject, TDocPage*, const String& AMsg) {
        if (auto* object = dynamic_cast<TStatusObject*>(AObject))
            object->SetWarningsAndErrors({wkWarning, AMsg, AKind});
    };
}

void TOnlineDesignCheck::UpdateAll()
{
    if (!Defs() || !Defs()->OnlineDesignCheckOn() || !Drawing())
        return;
    ResetAll();
    CheckNet(FOptions, Sink());
}

void TOnlineDesignCheck::ResetAll()
{
    TDrawing* drawing = Drawing();
    if (!drawing)
        return;
    const auto unmark = [](TStatusObject* AObject) {
        TWarningsAndErrors record = AObject->WarningsAndErrors();
        record.FKind = wkNone;
        AObject->SetWarningsAndErrors(record);
    };
    for (int p = 0; p < drawing->Pages()->Count(); ++p) {
        TDocPage* page = drawing->Pages()->Page(p);
        for (int s = 0; s < page->SymbolCount(); ++s) {
            TGdrSymbol* symbol = page->Symbols()->Symbol(s);
            unmark(symbol);
            for (int c = 0; symbol->Connections() && c < symbol->Connections()->Count(); ++c)
                unmark(symbol->Connections()->GetItem(c));
        }
        for (int l = 0; page->Lines() && l < page->Lines()->Count(); ++l)
            unmark(page->Lines()->Line(l));
    }
}

void TOnlineDesignCheck::ResetObject(TObject* AObject)
{
    auto* object = dynamic_cast<TStatusObject*>(AObject);
    if (!object)
        return;
    const bool marked = object->WarningsAndErrors().FKind != wkNone;
    object->SetWarningsAndErrors({});
    if (marked)
        FDocWin->SetDrawingNeedToBeRePainted(true);
}

void TOnlineDesignCheck::NetChanged(TObject*, TEventInfo* AInfo)
{
    const auto* info = dynamic_cast<const TEventInfoNetChanged*>(AInfo);
    if (!info || !Defs() || !Defs()->OnlineDesignCheckOn() || !Drawing())
        return;
    if (TGdrSymbol* symbol = info->Symbol()) {
        // The symbol form of the event carries no page.
        TDocPage* page = info->Page() ? info->Page() : Drawing()->PointerFindSymbol(symbol);
        if (page)
            CheckNet(symbol, page, FOptions, Sink());
    }
    if (info->Line() && info->Page())
        CheckNet(info->Line(), info->Page(), FOptions, Sink());
    if (info->NetPoints() && info->NetPoints()->MaxPoints() > 0)
        CheckNet(*info->NetPoints(), FOptions, Sink());
}
