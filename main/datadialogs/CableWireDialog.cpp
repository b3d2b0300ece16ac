/*
 * Sorts the wires of a named cable into three tabs and runs one form in two modes: picking a wire
 * name for a core, or finding a placed connection. Fill asks the drawing for the three lists and
 * copies them into list boxes, whose items carry the connection pointer as user data. The two free
 * functions build, fill and run the form, then read its current tab while it still exists. Show
 * mode then searches the drawing's pages for the chosen connection to get its page index.
 */
#include "datadialogs/CableWireDialog.h"

#include "datadialogs/DataDialogLayout.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "foundation/Language.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/UiHelpers.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

using namespace datadlg;

namespace {

// One position record for both modes, kept for the life of the program; the constructor loads it
// and the destructor saves it.
TFormPos& CableWirePos()
{
    static TFormPos P;
    return P;
}

void FillBox(QListWidget* ABox, const TStrings& AList)
{
    for (int I = 0; I < AList.Count(); ++I) {
        auto* Item = new QListWidgetItem(AList.Strings(I), ABox);
        // Stored as void*, and ItemConnection must read it back as exactly that type. The item
        // does not own the connection.
        Item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(AList.Objects(I))));
    }
}

TConnection* ItemConnection(const QListWidget* ABox)
{
    const QListWidgetItem* I = ABox->currentItem();
    return I ? static_cast<TConnection*>(I->data(Qt::UserRole).value<void*>()) : nullptr;
}

// The index of the page whose symbols hold the connection; -1 when no page does.
int ConnectionPage(const TDrawing& D, const TConnection* C)
{
    // A null connection ends the loop at once and gives -1. The search compares addresses and
    // never reads through C.
    for (int P = 0; C && P < D.Pages()->Count(); ++P) {
        const TSymbols* Symbols = D.Pages()->Page(P)->Symbols();
        for (int S = 0; Symbols && S < Symbols->Count(); ++S) {
            const TConnections* Conns = Symbols->Symbol(S)->Connections();
            for (int K = 0; Conns && K < Conns->Count(); ++K)
                if (Conns->GetItem(K) == C)
                    return P;
        }
    }
    return -1;
}

} // namespace

TCableWireDialog::TCableWireDialog(QWidget* AOwner, bool AShowMode)
    : TMrlDialog(AOwner), ShowMode(AShowMode)
{
    setObjectName(QStringLiteral("CableWireDialog"));
    resize(300, 340);
    PageControl = Make<QTabWidget>(this, 8, 8, 284, 286);
    auto Sheet = [this](QWidget*& ASheet, QListWidget*& ABox, Word AText) {
        ASheet = new QWidget;
        ABox = Make<QListWidget>(ASheet, 4, 4, 270, 246);
        PageControl->addTab(ASheet, GetLanguageText(AText));
    };
    Sheet(Available, AvailableBox, 1587);
    Sheet(Used, UsedBox, 1588);
    Sheet(Unknown, UnknownBox, 1589);
    OKBtn = Make<QPushButton>(this, 124, 304, 80, 25);
    CancelBtn = Make<QPushButton>(this, 212, 304, 80, 25);
    OKBtn->setText(GetLanguageText(119));
    CancelBtn->setText(GetLanguageText(56));
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Connected once the tabs and OKBtn exist: adding the first tab already changes the current
    // page, and UpdateOk writes to OKBtn.
    connect(PageControl, &QTabWidget::currentChanged, this, [this] { UpdateOk(); });
    connect(AvailableBox, &QListWidget::itemDoubleClicked, this, [this] {
        if (!ShowMode)
            accept();
    });
    for (QListWidget* B : {UsedBox, UnknownBox})
        connect(B, &QListWidget::itemDoubleClicked, this, [this] {
            if (ShowMode)
                accept();
        });
    LoadFormPos(this, CableWirePos(), objectName());
}

TCableWireDialog::~TCableWireDialog()
{
    SaveFormPos(this, CableWirePos(), objectName());
}

void TCableWireDialog::Fill(const String& AName, const TDrawing& ADrawing, TStringList* AWires)
{
    setWindowTitle(Format(GetLanguageText(1590), {AName}));
    TStringList Avail, UsedWires, UnknownWires;
    bool Any = false;
    ADrawing.FindUsedAndAvailable(AName, AWires, &Avail, &UsedWires, &UnknownWires, Any);
    FillBox(AvailableBox, Avail);
    FillBox(UsedBox, UsedWires);
    FillBox(UnknownBox, UnknownWires);
    QWidget* First = nullptr;
    // Tabs with empty boxes are hidden, and the first filled one in this order opens. With 0
    // available, 2 used and 1 unknown wires the form opens on Used, its first row selected.
    for (auto [Sheet, Box] : {std::pair{Available, AvailableBox}, std::pair{Used, UsedBox},
                              std::pair{Unknown, UnknownBox}}) {
        const bool Shown = Box->count() > 0;
        PageControl->setTabVisible(PageControl->indexOf(Sheet), Shown);
        if (Shown) {
            Box->setCurrentRow(0);
            if (!First)
                First = Sheet;
        }
    }
    if (First) {
        PageControl->setCurrentWidget(First);
        First->findChild<QListWidget*>()->setFocus();
    }
    // Needed even after setCurrentWidget, which sends no change signal when that page is already
    // current.
    UpdateOk();
}

void TCableWireDialog::UpdateOk()
{
    QWidget* Tab = PageControl->currentWidget();
    OKBtn->setEnabled(ShowMode ? (Tab == Used || Tab == Unknown)
                               : (Tab == Available || Tab == Used));
}

void TCableWireDialog::keyPressEvent(QKeyEvent* AEvent)
{
    // Enter accepts directly, whatever state OK is in, so the callers check the tab and item again
    // after the run.
    if (AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    TMrlDialog::keyPressEvent(AEvent);
}

bool ShowCableWireDialog(const String& AName, const TDrawing& ADrawing, TStringList* AWires,
                         String& AWireName, bool& AOnlyOneAvailable)
{
    AOnlyOneAvailable = false;
    bool Result = false;
    {
        // The inner block destroys the form, which saves its position, before
        // ProcessMessagesGuarded runs.
        TCableWireDialog Form(nullptr, false);
        Form.Fill(AName, ADrawing, AWires);
        const bool Ok = RunForm(&Form, QStringLiteral("TCableWireDialog"));
        QWidget* Tab = Form.PageControl->currentWidget();
        // The unknown tab gives no box, so accepting there returns false and leaves AWireName as
        // it was.
        const QListWidget* Box = Tab == Form.Available ? Form.AvailableBox
                                 : Tab == Form.Used    ? Form.UsedBox
                                                       : nullptr;
        if (Ok && Box && Box->currentItem() &&
            Form.PageControl->isTabVisible(Form.PageControl->indexOf(Tab))) {
            AWireName = Box->currentItem()->text();
            // Counts the list as it was filled, before this pick is used: one available wire gives
            // true, two give false, and so does a pick from the used tab.
            AOnlyOneAvailable = Box == Form.AvailableBox && Form.AvailableBox->count() == 1;
            Result = true;
        }
    }
    ProcessMessagesGuarded();
    return Result;
}

bool ShowUsedAndAvailable(const String& AName, const TDrawing& ADrawing, TStringList* AWires,
                          TConnection*& AObject, int& APageIndex)
{
    AObject = nullptr;
    APageIndex = -1;
    {
        TCableWireDialog Form(nullptr, true);
        Form.Fill(AName, ADrawing, AWires);
        if (RunForm(&Form, QStringLiteral("TCableWireDialog"))) {
            QWidget* Tab = Form.PageControl->currentWidget();
            if (Tab == Form.Used)
                AObject = ItemConnection(Form.UsedBox);
            else if (Tab == Form.Unknown)
                AObject = ItemConnection(Form.UnknownBox);
        }
    }
    ProcessMessagesGuarded();
    // The connection counts only if a page holds it; otherwise the outputs are null and -1, as
    // they are after Cancel.
    APageIndex = ConnectionPage(ADrawing, AObject);
    if (APageIndex < 0)
        AObject = nullptr;
    return AObject != nullptr;
}
