#include "datadialogs/NameInputDialog.h"

#include "database/library/client/KvnDBDlg.h"
#include "datadialogs/DataDialogLayout.h"
#include "document/Drawing.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/UiHelpers.h"
#include "uikit/MrlEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace datadlg;

namespace {

TFormPos& NameInputPos()
{
    static TFormPos P;
    return P;
}

} // namespace

TNameInputDialog::TNameInputDialog(QWidget* AOwner) : TMrlDialog(AOwner)
{
    setObjectName(QStringLiteral("NameInputDialog"));
    resize(330, 96);
    NameLbl = Make<QLabel>(this, 8, 14, 60, 17);
    NameBox = Make<TMrlEdit>(this, 70, 10, 196, 23);
    SummaBtn = Make<QToolButton>(this, 270, 10, 24, 23);
    AvailBtn = Make<QToolButton>(this, 298, 10, 24, 23);
    SummaBtn->setText(QStringLiteral("="));
    AvailBtn->setText(QStringLiteral("\u2248"));
    OKBtn = Make<QPushButton>(this, 154, 60, 80, 25);
    CancelBtn = Make<QPushButton>(this, 242, 60, 80, 25);
    OKBtn->setDefault(true);
    NameLbl->setText(GetLanguageText(63));
    OKBtn->setText(GetLanguageText(119));
    CancelBtn->setText(GetLanguageText(56));
    if (!(Defs() && Defs()->StandardEdit()))
        NameBox->SetBehaviour(TBhModes(1));
    NameBox->SetHiLine(QChar(171));
    NameBox->SetLowLine(QChar(187));
    const QChar Key = UsedKey();
    SummaBtn->setToolTip(GetLanguageText(862) + QStringLiteral(" (Alt+") + Key + u')');
    AvailBtn->setToolTip(GetLanguageText(1857) + QStringLiteral(" (Ctrl+") + Key + u')');
    connect(SummaBtn, &QToolButton::clicked, this, [this] { SummaBtnClick(); });
    connect(AvailBtn, &QToolButton::clicked, this, [this] { AvailBtnClick(); });
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    LoadFormPos(this, NameInputPos(), objectName());
}

TNameInputDialog::~TNameInputDialog()
{
    SaveFormPos(this, NameInputPos(), objectName());
}

void TNameInputDialog::NameFromList(TGetNameMode AMode, const TObjectTypeSet& ATypes)
{
    if (!Drawing)
        return;
    // The names list's answer is taken as it is, an empty one (closed without a choice) too.
    NameBox->SetText(Drawing->GetNewName(ATypes, TSymbolTypeSet(), AMode, false, false, true,
                                         String(), NameBox->Text(), String(), ns10, 1, st_Normal));
}

void TNameInputDialog::SummaBtnClick()
{
    TObjectTypeSet Types{ObjectType};
    if (ObjectType == ot_Symbol)
        Types.Include(ot_Cable);
    NameFromList(gs_Used, Types);
}

void TNameInputDialog::AvailBtnClick()
{
    // The database's data reloaded and cached for the names list, uncached again after it.
    THourglass Busy;
    kvndbdlg::RefreshData();
    kvndbdlg::EnableDBCache();
    struct TUncache {
        ~TUncache() { kvndbdlg::DisableDBCache(); }
    } Uncache;
    TObjectTypeSet Types{ot_Signal};
    if (ObjectType != ot_Signal)
        Types = TObjectTypeSet{ot_Symbol, ot_Cable};
    NameFromList(gs_Avail, Types);
}

void TNameInputDialog::keyPressEvent(QKeyEvent* AEvent)
{
    const int K = AEvent->key();
    if (K == Qt::Key_Shift || K == Qt::Key_Control || K == Qt::Key_Alt)
        return;
    if (!AEvent->text().isEmpty() || (K >= Qt::Key_A && K <= Qt::Key_Z)) {
        const QChar C = K >= Qt::Key_A && K <= Qt::Key_Z ? QChar(u'A' + (K - Qt::Key_A))
                                                         : AEvent->text().at(0).toUpper();
        const auto M = AEvent->modifiers();
        if (C == UsedKey() && ((M & Qt::AltModifier) || IsAltDown())) {
            SummaBtnClick();
            return;
        }
        if (C == UsedKey() && ((M & Qt::ControlModifier) || IsCtrlDown()) &&
            !AvailBtn->isHidden()) {
            AvailBtnClick();
            return;
        }
    }
    TMrlDialog::keyPressEvent(AEvent);
}

bool ShowNameInputDialog(const String& ACaption, TDrawing* ADrawing, String& AName,
                         TObjectType AObjectType, bool AShowAvailable)
{
    TNameInputDialog Form(QApplication::activeWindow());
    Form.setWindowTitle(ACaption);
    Form.Drawing = ADrawing;
    Form.ObjectType = AObjectType;
    Form.NameBox->SetText(AName);
    Form.AvailBtn->setVisible(AShowAvailable);
    const QWidget* End = AShowAvailable ? Form.AvailBtn : Form.SummaBtn;
    if (!AShowAvailable)
        Form.SummaBtn->move(Form.AvailBtn->pos());
    Form.NameBox->resize(End->x() - (AShowAvailable ? Form.SummaBtn->width() + 4 : 0) -
                             Form.NameBox->x() - 4,
                         Form.NameBox->height());
    Form.NameBox->setFocus();
    if (!RunForm(&Form, QStringLiteral("TNameInputDialog")))
        return false;
    AName = Form.NameBox->Text();
    return true;
}
