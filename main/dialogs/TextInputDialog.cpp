#include "dialogs/TextInputDialog.h"

#include "datadialogs/DataDlgSupport.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/IniHelpers.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/TextUtils.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/UiHelpers.h"
#include "uikit/EditMenus.h"
#include "uikit/MrlEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

TTextInputServices& Services()
{
    static TTextInputServices S;
    return S;
}

const String LastUsed = QStringLiteral("LastUsed");
const String ExpandMemoKey = QStringLiteral("InputDialogExpandMemo");

String UserIni()
{
    return Defs() ? Defs()->UserFileName() : String();
}

} // namespace

void SetTextInputServices(TTextInputServices AServices)
{
    Services() = std::move(AServices);
}

const TTextInputServices& TextInputServices()
{
    return Services();
}

String JoinMemoLines(const String& AText)
{
    String S = AText;
    S.replace(QStringLiteral("\r\n"), QStringLiteral("^"));
    S.replace(u'\n', u'^');
    while (S.endsWith(u'^'))
        S.chop(1);
    S.replace(u'\r', u'^');
    return S;
}

String DataListFileName(const String& ATitle)
{
    if (IsBlank(ATitle))
        return String();
    return FindDataDlgFile(EncodeFileNameChars(ATitle) + QStringLiteral(".PGD"));
}

TTextInputDialog::TTextInputDialog(QWidget* AOwner) : TMrlDialog(AOwner)
{
    setObjectName(QStringLiteral("TextInputDialog"));
    auto* Column = new QVBoxLayout(this);
    PromptLbl = new QLabel(this);
    Column->addWidget(PromptLbl);

    auto* Line = new QHBoxLayout;
    auto* EditPlace = new QWidget(this);
    auto* Stack = new QStackedLayout(EditPlace);
    Edit = new TMrlEdit(EditPlace);
    DataListBox = new QComboBox(EditPlace);
    Stack->addWidget(Edit);
    Stack->addWidget(DataListBox);
    Line->addWidget(EditPlace, 1);
    MemoOpenBtn = new QToolButton(this);
    MemoOpenBtn->setText(QStringLiteral("&>>>"));
    Line->addWidget(MemoOpenBtn);
    Column->addLayout(Line);
    Memo = new QPlainTextEdit(this);
    Memo->setMinimumHeight(80);
    Column->addWidget(Memo, 1);

    CountPanel = new QWidget(this);
    auto* Count = new QHBoxLayout(CountPanel);
    Count->setContentsMargins(0, 0, 0, 0);
    IncTextBtn = new QToolButton(CountPanel);
    IncTextBtn->setText(QStringLiteral("+"));
    IncTextBtn->setCheckable(true);
    DecTextBtn = new QToolButton(CountPanel);
    DecTextBtn->setText(QStringLiteral("-"));
    DecTextBtn->setCheckable(true);
    TextCountIncBtn = new QSpinBox(CountPanel);
    TextCountIncBtn->setRange(1, 99);
    TextCountIncBtn->setWrapping(true);
    TextNoSysBox = new QComboBox(CountPanel);
    TextNoSysBox->addItems({QStringLiteral("bin"), QStringLiteral("Oct"), QStringLiteral("dec"),
                            QStringLiteral("hex"), QStringLiteral("ALFA"), QStringLiteral("alfa")});
    GlobalGetNameModeLbl = new QLabel(CountPanel);
    GlobalGetNameModeLbl->setMinimumWidth(12);
    for (QWidget* W : std::initializer_list<QWidget*>{IncTextBtn, DecTextBtn, TextCountIncBtn,
                                                      TextNoSysBox, GlobalGetNameModeLbl})
        Count->addWidget(W);
    Count->addStretch();
    Column->addWidget(CountPanel);

    CheckBox = new QCheckBox(this);
    Column->addWidget(CheckBox);

    auto* Buttons = new QHBoxLayout;
    SpeedButtonFontOptions = new QToolButton(this);
    SpeedButtonFontOptions->setText(QStringLiteral("A"));
    Buttons->addWidget(SpeedButtonFontOptions);
    AddButton = new QPushButton(this);
    Buttons->addWidget(AddButton);
    Buttons->addStretch();
    OKBtn = new QPushButton(GetLanguageText(119), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(GetLanguageText(56), this);
    Buttons->addWidget(OKBtn);
    Buttons->addWidget(CancelBtn);
    Column->addLayout(Buttons);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(MemoOpenBtn, &QToolButton::clicked, this,
            [this] { MemoShown() ? CloseMemo() : OpenMemo(); });
    connect(Edit, &QLineEdit::textChanged, this, [this] { EditChanged(); });
    connect(DataListBox, &QComboBox::activated, this,
            [this](int AIndex) { Edit->SetText(DataListBox->itemText(AIndex)); });
    connect(AddButton, &QPushButton::clicked, this, [this] { AddButtonClick(); });
    connect(SpeedButtonFontOptions, &QToolButton::clicked, this, [this] { FontOptionsClick(); });
    connect(IncTextBtn, &QToolButton::clicked, this, [this] {
        IncTextBtn->setChecked(FTextCountRec && FTextCountRec->TextIncMode == gs_CountUp);
        if (IsCtrlDown())
            SetCountMode(FTextCountRec && FTextCountRec->TextIncMode == gs_CountUp ? gs_Same
                                                                                   : gs_CountUp);
        else
            StepText(true);
    });
    connect(DecTextBtn, &QToolButton::clicked, this, [this] {
        DecTextBtn->setChecked(FTextCountRec && FTextCountRec->TextIncMode == gs_CountDown);
        if (IsCtrlDown())
            SetCountMode(FTextCountRec && FTextCountRec->TextIncMode == gs_CountDown
                             ? gs_Same
                             : gs_CountDown);
        else
            StepText(false);
    });
    connect(TextCountIncBtn, &QSpinBox::valueChanged, this, [this](int AValue) {
        if (FTextCountRec)
            FTextCountRec->TextCountInc = AValue;
    });
    connect(TextNoSysBox, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
        if (FTextCountRec && AIndex >= 0)
            FTextCountRec->TextNoSys = TNoSys(AIndex);
    });
    Edit->installEventFilter(this);
    AttachEditBoxPopupMenu(Memo, TGenPopupOptions());
    static TFormPos Pos;
    RememberFormPos(this, Pos);
    setMinimumWidth(360);
}

TTextInputDialog::~TTextInputDialog() = default;

void TTextInputDialog::Setup(const TTextInputDialogArgs& AArgs)
{
    const TTextInputServices& S = TextInputServices();
    SpeedButtonFontOptions->setVisible(AArgs.FontOptions && bool(S.TextDataCommand));
    // With a value list the add button opens the list editor: without one it is hidden.
    AddButton->setVisible(AArgs.AddButton &&
                          (IsBlank(AArgs.DataListTitle) || bool(S.EditDataListFile)));
    AddButton->setText(AArgs.AddCaption);
    FRemEnableMemo = AArgs.MemoMode;
    bool Enabled = false;
    if (AArgs.MemoMode == 0)
        Enabled = ReadIniBool(UserIni(), LastUsed, ExpandMemoKey, false);
    else
        Enabled = AArgs.MemoMode == 1;
    MemoOpenBtn->setVisible(AArgs.MemoMode != 3);
    setWindowTitle(AArgs.Caption);
    PromptLbl->setText(AArgs.Prompt);
    Edit->SetHiLine(QChar(171));
    Edit->SetLowLine(QChar(187));
    Edit->AllowLinebreaks = true;
    if (AArgs.UpperCase)
        connect(Edit, &QLineEdit::textEdited, this, [this](const QString& AText) {
            if (AText != AText.toUpper()) {
                const int At = Edit->cursorPosition();
                Edit->setText(AText.toUpper());
                Edit->setCursorPosition(At);
            }
        });
    Edit->SetBehaviour(SettingBool(kk_StandardEdit) ? bhNormal : bhHiLow);
    Edit->SetAutoCom(AArgs.AutoComplete);
    Edit->SetForceAutoCom(true);
    Edit->SetText(AArgs.Value);
    if (AArgs.SelectAll)
        Edit->selectAll();
    else
        Edit->setCursorPosition(int(Edit->text().size()));
    FDataListTitle = AArgs.DataListTitle;
    DataListBox->hide();
    if (!IsBlank(FDataListTitle))
        ShowDataList();
    CheckBox->setVisible(!AArgs.CheckText.isEmpty());
    CheckBox->setText(AArgs.CheckText);
    CheckBox->setChecked(AArgs.Checked);
    FTextCountRec = static_cast<TTextCountRec*>(AArgs.CountRec);
    CountPanel->setVisible(FTextCountRec != nullptr);
    if (FTextCountRec) {
        IncTextBtn->setToolTip(GetLanguageText(858));
        DecTextBtn->setToolTip(GetLanguageText(859));
        TextCountIncBtn->setToolTip(GetLanguageText(815));
        TextNoSysBox->setToolTip(GetLanguageText(816));
        TextCountIncBtn->setValue(std::clamp(int(FTextCountRec->TextCountInc), 1, 99));
        TextNoSysBox->setCurrentIndex(std::clamp(int(FTextCountRec->TextNoSys), 0, 5));
        ShowModeLabel();
    }
    if (Enabled) {
        OpenMemo();
        Memo->setFocus();
    } else {
        Memo->hide();
        Edit->setFocus();
    }
    adjustSize();
}

bool TTextInputDialog::MemoShown() const
{
    return !Memo->isHidden();
}

void TTextInputDialog::OpenMemo()
{
    MemoOpenBtn->setText(QStringLiteral("&<<<"));
    Memo->setPlainText(Edit->text().split(u'^').join(u'\n'));
    Memo->show();
    Edit->setEnabled(false);
    setMaximumHeight(QWIDGETSIZE_MAX);
    adjustSize();
}

void TTextInputDialog::CloseMemo()
{
    MemoOpenBtn->setText(QStringLiteral("&>>>"));
    Edit->setEnabled(true);
    Edit->SetText(JoinMemoLines(Memo->toPlainText()));
    Memo->hide();
    adjustSize();
    Edit->setFocus();
}

String TTextInputDialog::Value() const
{
    if (MemoShown())
        return JoinMemoLines(Memo->toPlainText());
    return ReplaceLineBreaks(Edit->Text(), QStringLiteral("^"));
}

void TTextInputDialog::EditChanged()
{
    if (FInEditChange)
        return;
    const String Text = Edit->text();
    const String Clean = CleanEditText(Text);
    if (Clean == Text)
        return;
    FInEditChange = true;
    const int At = Edit->cursorPosition();
    Edit->setText(Clean);
    Edit->setCursorPosition(std::min(At, int(Clean.size())));
    FInEditChange = false;
}

void TTextInputDialog::ShowModeLabel()
{
    if (!FTextCountRec)
        return;
    const TGetNameMode Mode = FTextCountRec->TextIncMode;
    IncTextBtn->setChecked(Mode == gs_CountUp);
    DecTextBtn->setChecked(Mode == gs_CountDown);
    GlobalGetNameModeLbl->setText(Mode == gs_CountUp     ? QStringLiteral("+")
                                  : Mode == gs_CountDown ? QStringLiteral("-")
                                                         : String());
}

void TTextInputDialog::SetCountMode(TGetNameMode AMode)
{
    if (!FTextCountRec)
        return;
    FTextCountRec->TextIncMode = AMode;
    ShowModeLabel();
}

void TTextInputDialog::StepText(bool AUp)
{
    if (!FTextCountRec)
        return;
    // A standing count mode is the caller's; only a plain press steps this text.
    if (FTextCountRec->TextIncMode != gs_Same) {
        SetCountMode(gs_Same);
        return;
    }
    ShowModeLabel();
    const String Text = MemoShown() ? JoinMemoLines(Memo->toPlainText()) : Edit->Text();
    const String Stepped = IncrementCounterText(Text, AUp, FTextCountRec->TextNoSys,
                                                FTextCountRec->TextCountInc, false);
    Edit->SetText(Stepped);
    if (MemoShown()) {
        Memo->setPlainText(Stepped);
        Memo->setFocus();
    }
}

void TTextInputDialog::ShowDataList()
{
    const String File = DataListFileName(FDataListTitle);
    if (File.isEmpty())
        return;
    QStringList Lines;
    String Error;
    if (!LoadValueList(File, Lines, Error)) {
        LogMessage(Error);
        return;
    }
    Lines.removeAll(String());
    if (Lines.isEmpty())
        return;
    DataListBox->clear();
    DataListBox->addItems(Lines);
    DataListBox->setEditable(true);
    DataListBox->setEditText(Edit->text());
    DataListBox->show();
    static_cast<QStackedLayout*>(DataListBox->parentWidget()->layout())
        ->setCurrentWidget(DataListBox);
    connect(DataListBox, &QComboBox::editTextChanged, Edit, &QLineEdit::setText,
            Qt::UniqueConnection);
}

void TTextInputDialog::AddButtonClick()
{
    FAddButtonActivated = true;
    if (IsBlank(FDataListTitle)) {
        accept();
        return;
    }
    if (const auto& EditList = TextInputServices().EditDataListFile) {
        EditList(FDataListTitle);
        ShowDataList();
    }
}

void TTextInputDialog::FontOptionsClick()
{
    if (const auto& Command = TextInputServices().TextDataCommand)
        FNeedToUpdateTextFont = Command(2) || FNeedToUpdateTextFont;
}

void TTextInputDialog::keyPressEvent(QKeyEvent* AEvent)
{
    const int Key = AEvent->key();
    const Qt::KeyboardModifiers Mods = AEvent->modifiers();
    if (FTextCountRec && !CountPanel->isHidden() && (Key == Qt::Key_Plus || Key == Qt::Key_Minus) &&
        (Mods & (Qt::ControlModifier | Qt::AltModifier))) {
        const bool Up = Key == Qt::Key_Plus;
        if (Mods & Qt::ControlModifier) {
            const TGetNameMode Mode = Up ? gs_CountUp : gs_CountDown;
            SetCountMode(FTextCountRec->TextIncMode == Mode ? gs_Same : Mode);
        } else {
            StepText(Up);
        }
        return;
    }
    if (Key == Qt::Key_Escape && Memo->hasFocus()) {
        reject();
        return;
    }
    TMrlDialog::keyPressEvent(AEvent);
}

bool TTextInputDialog::eventFilter(QObject* AObject, QEvent* AEvent)
{
    // The line edit would turn pasted line breaks into blanks; the dialog keeps them as "^".
    if (AObject == Edit && AEvent->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(AEvent)->matches(QKeySequence::Paste)) {
        const String Text = QGuiApplication::clipboard()->text();
        if (Text.contains(u'\n') || Text.contains(u'\r')) {
            Edit->insert(ReplaceLineBreaks(Text, QStringLiteral("^")));
            return true;
        }
    }
    return TMrlDialog::eventFilter(AObject, AEvent);
}

void TTextInputDialog::done(int AResult)
{
    FClosed = true;
    if (AResult == QDialog::Accepted && FNeedToUpdateTextFont)
        if (const auto& Command = TextInputServices().TextDataCommand)
            Command(1);
    if (FRemEnableMemo == 0 && QFileInfo::exists(UserIni()))
        WriteIniBool(UserIni(), LastUsed, ExpandMemoKey, MemoShown());
    TMrlDialog::done(AResult);
}

bool ShowTextInputForm(TTextInputDialogArgs& AArgs)
{
    // A run without widgets (a headless program or test) has no form to show.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        LogMessage(
            QStringLiteral("Text input \"%1\" not asked: no user interface").arg(AArgs.Caption));
        return false;
    }
    TTextInputDialog Form;
    Form.Setup(AArgs);
    const bool Ok = RunForm(&Form, QStringLiteral("TTextInputDialog"));
    // Answered without a window, the form has not closed yet.
    if (!Form.Closed())
        Form.done(Ok ? QDialog::Accepted : QDialog::Rejected);
    if (Ok) {
        AArgs.Value = Form.Value();
        if (!AArgs.CheckText.isEmpty())
            AArgs.Checked = Form.CheckBox->isChecked();
        AArgs.AddButton = Form.AddButtonActivated();
    }
    ProcessMessagesGuarded();
    return Ok;
}
