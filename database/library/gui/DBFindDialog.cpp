#include "database/library/gui/DBFindDialog.h"

#include "database/library/core/DBDataset.h"
#include "database/library/core/DBLanguage.h"
#include "database/library/gui/DBControls.h"
#include "database/library/gui/DBMenuBrowser.h"
#include "database/library/gui/DlgPlacement.h"
#include "database/library/gui/RegisterDBLibGui.h"
#include "foundation/gui/UiHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>

namespace {

TDlgPlacement GPlacement;
QPointer<TDBFindDialog> GOpenDialog;

String Text(Word ANumber)
{
    return GetDBLanguageText(ANumber);
}

template <class T>
T* Place(T* AWidget, const char* AName, int ALeft, int ATop, int AWidth = -1, int AHeight = -1)
{
    AWidget->setObjectName(QLatin1String(AName));
    const QSize hint = AWidget->sizeHint();
    AWidget->setGeometry(ALeft, ATop, AWidth < 0 ? hint.width() : AWidth,
                         AHeight < 0 ? hint.height() : AHeight);
    return AWidget;
}

} // namespace

TDBFindDialog::TDBFindDialog(QWidget* AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("DBFindDialog"));
    const int statusHeight = int(19 * GetScreenScale());
    setFixedSize(428, 175 + statusHeight - 19);
    auto* bevel = Place(new QFrame(this), "Bevel1", 4, 4, 333, 149);
    bevel->setFrameShape(QFrame::Panel);
    bevel->setFrameShadow(QFrame::Raised);
    FindLbl = Place(new QLabel(this), "FindLbl", 12, 12);
    FindBox = Place(new QLineEdit(this), "FindBox", 80, 12, 249, 21);
    ReplaceLbl = Place(new QLabel(this), "ReplaceLbl", 12, 44);
    ReplaceBox = Place(new QLineEdit(this), "ReplaceBox", 80, 40, 249, 21);
    FieldsLbl = Place(new QLabel(this), "FieldsLbl", 12, 68);
    FieldsBox = Place(new QComboBox(this), "FieldsBox", 12, 84, 125, 21);
    SearchDirLbl = Place(new QLabel(this), "SearchDirLbl", 12, 108);
    SearchDirBox = Place(new QComboBox(this), "SearchDirBox", 12, 124, 125, 21);
    chkOption = Place(new QCheckBox(this), "chkOption", 148, 80, 185, 17);
    CaseChk = Place(new QCheckBox(this), "CaseChk", 148, 104, 185, 17);
    WholeFieldChk = Place(new QCheckBox(this), "WholeFieldChk", 148, 128, 185, 17);
    FindNextBtn = Place(new QPushButton(this), "FindNextBtn", 344, 4, 80, 24);
    CloseBtn = Place(new QPushButton(this), "CloseBtn", 344, 32, 80, 24);
    ReplaceBtn = Place(new QPushButton(this), "ReplaceBtn", 344, 64, 80, 24);
    ReplaceAllBtn = Place(new QPushButton(this), "ReplaceAllBtn", 344, 92, 80, 24);
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    StatusBar->setGeometry(0, height() - statusHeight, width(), statusHeight);
    chkOption->hide();
    // A label shows its hot key, not an "&", only with a buddy; the key then leads to the box.
    FindLbl->setBuddy(FindBox);
    ReplaceLbl->setBuddy(ReplaceBox);
    FieldsLbl->setBuddy(FieldsBox);
    SearchDirLbl->setBuddy(SearchDirBox);
    FindNextBtn->setDefault(true);
    FindBox->setMaxLength(255);
    ReplaceBox->setMaxLength(255);
    LoadDlgFormPos(this, GPlacement, DBFormIniFileName());

    const auto changed = [this](const std::function<void()>& AApply) {
        return [this, AApply] {
            if (!FRec || !FBound)
                return;
            AApply();
            FRec->First = true;
            FRec->Found = false;
        };
    };
    connect(FindBox, &QLineEdit::textChanged, this,
            changed([this] { FRec->FindText = FindBox->text(); }));
    connect(ReplaceBox, &QLineEdit::textChanged, this,
            changed([this] { FRec->ReplaceText = ReplaceBox->text(); }));
    connect(CaseChk, &QCheckBox::toggled, this,
            changed([this] { FRec->CaseCheck = CaseChk->isChecked(); }));
    connect(WholeFieldChk, &QCheckBox::toggled, this,
            changed([this] { FRec->WholeField = WholeFieldChk->isChecked(); }));
    connect(FieldsBox, &QComboBox::currentIndexChanged, this, [this] { FieldsBoxChange(); });
    connect(SearchDirBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!FRec || !FBound || SearchDirBox->currentIndex() < 0)
            return;
        FRec->SearchDir = TDBSearchDirection(SearchDirBox->currentIndex());
        FRec->First = true;
    });
    connect(chkOption, &QCheckBox::clicked, this, [this] {
        if (OnOptionClick) {
            OnOptionClick(chkOption->isChecked(), this);
            FieldsBoxChange();
        }
    });
    connect(FindNextBtn, &QPushButton::clicked, this, &TDBFindDialog::FindNextBtnClick);
    connect(ReplaceBtn, &QPushButton::clicked, this, &TDBFindDialog::ReplaceBtnClick);
    connect(ReplaceAllBtn, &QPushButton::clicked, this, &TDBFindDialog::ReplaceAllBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TDBFindDialog::~TDBFindDialog()
{
    if (FRec) {
        FRec->OnFindNext = FOldFindNext;
        FRec->OnFound = FOldFound;
        FRec->OnNotFound = FOldNotFound;
    }
    SaveDlgFormPos(this, GPlacement, DBFormIniFileName());
}

void TDBFindDialog::LoadResourceStrings()
{
    setWindowTitle(Text(Replace ? 129 : 128));
    FindLbl->setText(Text(133));
    ReplaceLbl->setText(Text(134));
    FieldsLbl->setText(Text(135));
    SearchDirLbl->setText(Text(136));
    CaseChk->setText(Text(137));
    WholeFieldChk->setText(Text(138));
    FindNextBtn->setText(Text(139));
    CloseBtn->setText(Text(140));
    ReplaceBtn->setText(Text(141));
    ReplaceAllBtn->setText(Text(142));
    const int was = SearchDirBox->currentIndex();
    {
        const QSignalBlocker block(SearchDirBox);
        SearchDirBox->clear();
        SearchDirBox->addItems({Text(130), Text(131), Text(132)});
        SearchDirBox->setCurrentIndex(was < 0 ? 0 : was);
    }
    for (QLabel* l : {FindLbl, ReplaceLbl, FieldsLbl, SearchDirLbl})
        l->adjustSize();
    for (QWidget* w :
         std::initializer_list<QWidget*>{ReplaceLbl, ReplaceBox, ReplaceBtn, ReplaceAllBtn})
        w->setVisible(Replace);
}

void TDBFindDialog::SetLimits()
{
    int limit = 255;
    if (FRec)
        if (const TmrlField* field = FRec->GetSearchField())
            if ((field->DataType() == ftString || field->DataType() == ftWideString) &&
                field->Size() > 0)
                limit = field->Size();
    FindBox->setMaxLength(limit);
    ReplaceBox->setMaxLength(limit);
}

void TDBFindDialog::SetDBSearchRec(TDBSearchReplaceRec* AValue)
{
    FRec = AValue;
    FBound = false;
    if (!FRec)
        return;
    {
        const QSignalBlocker block(FieldsBox);
        FieldsBox->clear();
        if (FRec->Datasource && FRec->Datasource->Active())
            for (int i = 0; i < FRec->Datasource->FieldCount(); ++i)
                FieldsBox->addItem(FRec->Datasource->Fields(i)->FieldName());
        FieldsBox->setCurrentIndex(FRec->FieldIndex());
    }
    SetLimits();
    FBound = true;
    FindBox->setText(FRec->FindText);
    ReplaceBox->setText(FRec->ReplaceText);
    SearchDirBox->setCurrentIndex(int(FRec->SearchDir));
    CaseChk->setChecked(FRec->CaseCheck);
    WholeFieldChk->setChecked(FRec->WholeField);
    FOldFindNext = FRec->OnFindNext;
    FOldFound = FRec->OnFound;
    FOldNotFound = FRec->OnNotFound;
    FRec->OnFindNext = [this](TDBSearchReplaceRec* ASender) {
        StatusBar->showMessage(Text(145));
        if (FOldFindNext)
            FOldFindNext(ASender);
    };
    FRec->OnFound = [this](TDBSearchReplaceRec* ASender) {
        StatusBar->showMessage(DBLanguageFormat(146, {ASender->FieldText()}));
        if (FOldFound)
            FOldFound(ASender);
    };
    FRec->OnNotFound = [this](TDBSearchReplaceRec* ASender, bool& AContinue) {
        StatusBar->showMessage(
            DBLanguageFormat(ASender->WholeField ? 169 : 147, {ASender->FindText}));
        if (FOldNotFound)
            FOldNotFound(ASender, AContinue);
    };
}

void TDBFindDialog::FieldsBoxChange()
{
    if (!FRec || !FBound || !FRec->Datasource)
        return;
    const TmrlField* field = FRec->Datasource->FindField(FieldsBox->currentText());
    FRec->SetFieldIndex(field ? field->Index() : -1);
    FRec->First = true;
    FRec->Found = false;
    SetLimits();
}

void TDBFindDialog::Run(const std::function<void()>& AStep)
{
    if (!FRec)
        return;
    const THourglass wait;
    AStep();
}

void TDBFindDialog::FindNextBtnClick()
{
    Run([this] { FRec->FindNext(); });
}

void TDBFindDialog::ReplaceBtnClick()
{
    Run([this] { FRec->Replace(); });
}

void TDBFindDialog::ReplaceAllBtnClick()
{
    Run([this] { FRec->ReplaceAll(); });
    accept();
}

void TDBFindDialog::keyPressEvent(QKeyEvent* AEvent)
{
    if (AEvent->key() == Qt::Key_F3 && AEvent->modifiers() == Qt::NoModifier) {
        FindNextBtnClick();
        return;
    }
    QDialog::keyPressEvent(AEvent);
}

void TDBFindDialog::MoveOutofRect(const QRect& ARect)
{
    const QRect me = frameGeometry();
    if (!me.intersects(ARect))
        return;
    // Heights are the frame's, caption included; right and bottom are exclusive edges.
    const int caption = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const QSize desk = screen() ? screen()->geometry().size() : QSize(1024, 768);
    const int right = ARect.x() + ARect.width();
    const int bottom = ARect.y() + ARect.height();
    if (bottom - me.height() - caption - 5 >= 0)
        move(me.left(), bottom - me.height() - caption - 5);
    else if (right + me.width() + 5 < desk.width())
        move(right + 5, me.top());
    else if (bottom + me.height() + 5 < desk.height())
        move(me.left(), bottom + 5);
    else if (ARect.left() - me.width() - 5 >= 0)
        move(ARect.left() - me.width() - 5, me.top());
}

TDBFindDialog* OpenDBFindDialog()
{
    return GOpenDialog.data();
}

void ShowFindDialogOption(bool AReplace, TDBSearchReplaceRec* ADBSearchRec,
                          const String& AOptionCaption,
                          TDBFindDialog::TOptionNotifyEvent AOnOptionClick, bool AOptionChecked,
                          const String& ACaption)
{
    TDBFindDialog dialog(QApplication::activeWindow());
    GOpenDialog = &dialog;
    dialog.Replace = AReplace;
    dialog.LoadResourceStrings();
    if (!ACaption.isEmpty())
        dialog.setWindowTitle(ACaption);
    dialog.FindBox->clear();
    dialog.CaseChk->setChecked(false);
    dialog.WholeFieldChk->setChecked(false);
    dialog.SetDBSearchRec(ADBSearchRec);
    dialog.OnOptionClick = AOnOptionClick;
    dialog.chkOption->setChecked(AOptionChecked);
    dialog.chkOption->setText(AOptionCaption);
    dialog.chkOption->setVisible(AOnOptionClick && !AOptionCaption.isEmpty());
    dialog.exec();
    GOpenDialog = nullptr;
}

void ShowFindDialog(bool AReplace, TDBSearchReplaceRec* ADBSearchRec, const String& ACaption)
{
    ShowFindDialogOption(AReplace, ADBSearchRec, String(), nullptr, false, ACaption);
}

void AskSearchFromStart(TDBSearchReplaceRec* ARec, bool& AContinue)
{
    AContinue = false;
    if (ARec->ReplaceFindNext())
        return;
    const TmrlField* field = ARec->GetSearchField();
    const String text =
        ARec->WholeField
            ? Text(168)
            : DBLanguageFormat(143, {field ? field->FieldName() : String(), ARec->FindText});
    if (DBAskButtons(Text(148), text, 3, {2, 3}) == 1) {
        ARec->Datasource->First();
        ARec->First = true;
        AContinue = true;
    }
}
