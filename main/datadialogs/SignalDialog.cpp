/*
 * Lets the user name a signal or a join, pick its symbol and set its references, then writes the
 * answers into the caller's record. ShowSignalDialog sets the form's input fields, calls Fill,
 * runs the form modally and calls Transfer only when it ends with OK. Between these, ViewSymbol
 * holds the state of the preview: SymbolChange reloads it, the turn and mirror buttons alter it,
 * and the panel paints from it by reference. A change of the name starts a short timer, after
 * which SettleName selects the symbol file that signals of this name mostly use in the drawing.
 * SettingData keeps the change handlers quiet while Fill loads the controls.
 */
#include "datadialogs/SignalDialog.h"

#include "cadfile/ProjectFileIo.h"
#include "datadialogs/DialogParts.h"
#include "datadialogs/SignalIDFrame.h"
#include "designations/RefIDStrings.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/Paths.h"
#include "foundation/ProgramState.h"
#include "foundation/SymbolLibraryFile.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/UiHelpers.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"
#include "uikit/DesignationFrame.h"
#include "uikit/KvnComboBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

TSignalPreviewPainter& PreviewPainter()
{
    // A local static is made at the first call, so a painter can be registered at any moment, even
    // during program start. The caller gets a reference, which is how SetSignalPreviewPainter
    // replaces the stored painter.
    static TSignalPreviewPainter Painter;
    return Painter;
}

// The letters of the used-name and location short-cuts the main window takes from text 210.
QChar ShortcutLetter(int AIndex, QChar ADefault)
{
    // The index counts from 0 and a text too short for it yields the default: index 10 needs at
    // least 11 characters. Upper case matters, because FormShortCut compares the letter with Qt
    // key codes, which stand for capitals.
    const String T = GetLanguageText(210);
    return T.size() > AIndex ? T[AIndex].toUpper() : ADefault;
}

// A symbol file as the box shows it: without folder and extension.
String ShownName(const String& AFile)
{
    // Backslashes are turned first, so that the folder is split off on every platform. Only the
    // last extension goes: LIB\A.B.SYM is shown as A.B.
    return QFileInfo(QString(AFile).replace(u'\\', u'/')).completeBaseName();
}

QStringList ListStrings(const TStringList* AList)
{
    // A null list gives an empty result, so callers can pass on a list that may not exist.
    QStringList Strings;
    for (int I = 0; AList && I < AList->Count(); ++I)
        Strings << AList->Strings(I);
    return Strings;
}

// The name without folder change and without extension, as the project's types carry it.
String WithoutExtension(const String& AFile)
{
    // A dot counts only behind the last folder separator: LIB.1\POT stays whole, while
    // LIB.1\POT.SYM becomes LIB.1\POT. Without dot and separator both positions are -1 and the
    // name comes back unchanged.
    const qsizetype Dot = AFile.lastIndexOf(u'.');
    const qsizetype Sep = std::max(AFile.lastIndexOf(u'\\'), AFile.lastIndexOf(u'/'));
    return Dot > Sep ? AFile.left(Dot) : AFile;
}

// The preview panel: the symbol through the registered painter, the name below it.
class TPreviewPanel : public QFrame {
public:
    // The panel keeps a reference to the preview record, not a copy. Whoever changes the record
    // needs only to call update() on the panel to have the new state painted.
    TPreviewPanel(QWidget* AParent, const TSignalPreview& APreview)
        : QFrame(AParent), FPreview(APreview)
    {
        setFrameShape(QFrame::StyledPanel);
        setMinimumSize(160, 110);
    }

protected:
    void paintEvent(QPaintEvent* AEvent) override
    {
        QFrame::paintEvent(AEvent);
        QPainter P(this);
        const QRect R = rect().adjusted(5, 5, -5, -5);
        // Without a registered painter the name alone is drawn. Without a found symbol the panel
        // shows just its frame, even if a name is typed.
        if (FPreview.Found && PreviewPainter())
            PreviewPainter()(P, R, FPreview);
        if (FPreview.Found)
            P.drawText(R, Qt::AlignHCenter | Qt::AlignBottom, FPreview.Name);
    }

private:
    const TSignalPreview& FPreview;
};

} // namespace

void SetSignalPreviewPainter(TSignalPreviewPainter APainter)
{
    // The panel asks for the painter at each paint, so an open dialog uses a new one from its next
    // repaint on.
    PreviewPainter() = std::move(APainter);
}

// Makes the controls, their layout and their connections only. Everything that depends on the
// mode, the drawing or the record waits for Fill, because those fields are set after construction.
TSignalDialog::TSignalDialog(QWidget* AParent) : TMrlDialog(AParent)
{
    setObjectName(QStringLiteral("SignalDialog"));
    const auto Tool = [this](QWidget* AOwner, const String& AText) {
        auto* B = new QToolButton(AOwner);
        B->setText(AText);
        B->setAutoRaise(Defs() && Defs()->GetBool(kk_FlatButtons));
        return B;
    };
    auto* NameGrp = new QGroupBox(GetLanguageText(662), this);
    auto* NameRow = new QGridLayout(NameGrp);
    SignalNameBox = new TKvnComboBox(NameGrp);
    GlobalGetNameModeLbl = new QLabel(NameGrp);
    GlobalGetNameModeLbl->setFixedWidth(12);
    NameBtnCountUp = Tool(NameGrp, QStringLiteral("+"));
    NameBtnCountDown = Tool(NameGrp, QStringLiteral("-"));
    NameBtnNextFree = Tool(NameGrp, QStringLiteral("?"));
    NameBtnUsed = Tool(NameGrp, QStringLiteral("U"));
    NameBtnUsedRelated = Tool(NameGrp, QStringLiteral("R"));
    ConnFuncBtn = Tool(NameGrp, String());
    TnameBtn = Tool(NameGrp, String());
    NameRow->addWidget(SignalNameBox, 0, 0, 1, 6);
    NameRow->addWidget(GlobalGetNameModeLbl, 0, 6);
    int Column = 0;
    for (QToolButton* B :
         {NameBtnCountUp, NameBtnCountDown, NameBtnNextFree, NameBtnUsed, NameBtnUsedRelated})
        NameRow->addWidget(B, 1, Column++);
    NameRow->addWidget(ConnFuncBtn, 2, 0, 1, 3);
    NameRow->addWidget(TnameBtn, 2, 3, 1, 3);
    // FormShortCut takes the same letter with the same index and default. Change both together, or
    // the tool tips name a key that does nothing.
    const String UsedKey = ShortcutLetter(10, u'E');
    NameBtnCountUp->setToolTip(GetLanguageText(858));
    NameBtnCountDown->setToolTip(GetLanguageText(859));
    NameBtnNextFree->setToolTip(GetLanguageText(860));
    NameBtnUsed->setToolTip(GetLanguageText(861) + QStringLiteral(" (Alt+") + UsedKey + u')');
    NameBtnUsedRelated->setToolTip(GetLanguageText(1950) + QStringLiteral(" (Ctrl+") + UsedKey +
                                   u')');

    auto* SymbolGrp = new QGroupBox(GetLanguageText(663), this);
    auto* SymbolCol = new QGridLayout(SymbolGrp);
    SymbolNameBox = new QComboBox(SymbolGrp);
    SymbolNameBox->setObjectName(QStringLiteral("SymbolNameBox"));
    SymbolUpBtn = Tool(SymbolGrp, QStringLiteral("\u25B2"));
    SymbolDownBtn = Tool(SymbolGrp, QStringLiteral("\u25BC"));
    SignalPanel = new TPreviewPanel(SymbolGrp, ViewSymbol);
    RotateBtn = Tool(SymbolGrp, QStringLiteral("\u21BB"));
    MirrorBtn = Tool(SymbolGrp, QStringLiteral("\u21C4"));
    SymbolCol->addWidget(SymbolNameBox, 0, 0, 1, 2);
    SymbolCol->addWidget(SymbolUpBtn, 0, 2);
    SymbolCol->addWidget(SymbolDownBtn, 0, 3);
    SymbolCol->addWidget(SignalPanel, 1, 0, 2, 2);
    SymbolCol->addWidget(RotateBtn, 1, 2);
    SymbolCol->addWidget(MirrorBtn, 2, 2);

    ActionGrp = new QGroupBox(GetLanguageText(659), this);
    auto* Actions = new QVBoxLayout(ActionGrp);
    SignalBtn = new QRadioButton(GetLanguageText(660), ActionGrp);
    ParkBtn = new QRadioButton(GetLanguageText(661), ActionGrp);
    SignalBtn->setObjectName(QStringLiteral("SignalBtn"));
    ParkBtn->setObjectName(QStringLiteral("ParkBtn"));
    // Parking is the safe default: Return alone must not join a stray wire end to a net.
    ParkBtn->setChecked(true);
    Actions->addWidget(SignalBtn);
    Actions->addWidget(ParkBtn);
    // Title and captions stay empty here, because Fill words them by the number of joins and their
    // direction.
    CountGrp = new QGroupBox(this);
    auto* Counts = new QVBoxLayout(CountGrp);
    CountUpCheck = new QCheckBox(CountGrp);
    CountDownCheck = new QCheckBox(CountGrp);
    Counts->addWidget(CountUpCheck);
    Counts->addWidget(CountDownCheck);
    PointPosCheck = new QCheckBox(GetLanguageText(848), this);
    AlongLineChk = new QCheckBox(GetLanguageText(2048), this);
    OnLineChk = new QCheckBox(GetLanguageText(2049), this);

    ReferenceGrp = new QGroupBox(GetLanguageText(1185), this);
    auto* Refs = new QGridLayout(ReferenceGrp);
    ReferenceCheck = new QCheckBox(GetLanguageText(1186), ReferenceGrp);
    ReferenceLbl = new QLabel(GetLanguageText(1187), ReferenceGrp);
    ReferenceBox = new QLineEdit(ReferenceGrp);
    ReferenceLbl->setBuddy(ReferenceBox);
    FromToRadioBtn = new QRadioButton(GetLanguageText(1216), ReferenceGrp);
    AllRadioBtn = new QRadioButton(GetLanguageText(1217), ReferenceGrp);
    InColumnChk = new QCheckBox(GetLanguageText(2210), ReferenceGrp);
    ColumnLinesLbl = new QLabel(GetLanguageText(2127), ReferenceGrp);
    ColumnLinesBox = new QLineEdit(ReferenceGrp);
    ColumnLinesBox->setMaxLength(5);
    ColumnLinesLbl->setBuddy(ColumnLinesBox);
    Refs->addWidget(ReferenceCheck, 0, 0, 1, 2);
    Refs->addWidget(ReferenceLbl, 1, 0);
    Refs->addWidget(ReferenceBox, 1, 1);
    Refs->addWidget(FromToRadioBtn, 2, 0);
    Refs->addWidget(AllRadioBtn, 2, 1);
    Refs->addWidget(InColumnChk, 3, 0);
    Refs->addWidget(ColumnLinesLbl, 4, 0);
    Refs->addWidget(ColumnLinesBox, 4, 1);

    // The group must exist before the connections below, which use RefIDBtn and FrameSelectAspect.
    RefIDGrp = MakeSignalIDGroup(this, FrameSelectAspect, RefIDBtn, DispAllRefChk);

    OkBtn = new QPushButton(GetLanguageText(119), this);
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(GetLanguageText(56), this);
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch();
    Buttons->addWidget(OkBtn);
    Buttons->addWidget(CancelBtn);

    auto* Left = new QVBoxLayout;
    Left->addWidget(NameGrp);
    Left->addWidget(ActionGrp);
    Left->addWidget(CountGrp);
    Left->addWidget(PointPosCheck);
    Left->addWidget(AlongLineChk);
    Left->addWidget(OnLineChk);
    Left->addStretch();
    auto* Right = new QVBoxLayout;
    Right->addWidget(SymbolGrp);
    Right->addWidget(ReferenceGrp);
    Right->addWidget(RefIDGrp);
    auto* Columns = new QHBoxLayout;
    Columns->addLayout(Left);
    Columns->addLayout(Right);
    auto* Form = new QVBoxLayout(this);
    Form->addLayout(Columns);
    Form->addLayout(Buttons);

    // QDialog::accept is virtual, so the click ends in this class's accept, which can refuse to
    // close the form.
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    SignalNameBox->AnEdit->OnChangeEvent = [this](TKvnEdit*) { SignalNameBoxChange(); };
    // Each change of the name restarts the 150 ms, so letters typed 50 ms apart cause one search
    // after the last of them instead of one each.
    NameSettle.setSingleShot(true);
    NameSettle.setInterval(150);
    connect(&NameSettle, &QTimer::timeout, this, &TSignalDialog::SettleName);
    // The item's data is the full file name, the visible text only its short form, hence the tool
    // tip. It is set even during Fill, when SymbolChange returns at once.
    connect(SymbolNameBox, &QComboBox::currentIndexChanged, this, [this] {
        SymbolNameBox->setToolTip(SymbolNameBox->currentData().toString());
        SymbolChange();
    });
    // A step past either end is ignored; the list does not wrap around. The click handlers hold
    // copies of this lambda, since the local one ends with the constructor.
    const auto Step = [this](int ADelta) {
        const int I = SymbolNameBox->currentIndex() + ADelta;
        if (I >= 0 && I < SymbolNameBox->count())
            SymbolNameBox->setCurrentIndex(I);
    };
    connect(SymbolUpBtn, &QToolButton::clicked, this, [Step] { Step(-1); });
    connect(SymbolDownBtn, &QToolButton::clicked, this, [Step] { Step(1); });
    connect(RotateBtn, &QToolButton::clicked, this, [this] {
        // A quarter turn is 900, and the remainder keeps the value below a full turn: 2700 + 900 =
        // 3600 becomes 0. The record itself takes the new direction only in Transfer.
        ViewSymbol.Direction = (ViewSymbol.Direction + 900) % 3600;
        SignalPanel->update();
    });
    connect(MirrorBtn, &QToolButton::clicked, this, [this] {
        ViewSymbol.Mirror = !ViewSymbol.Mirror;
        SignalPanel->update();
    });
    // The two boxes exclude each other like radio buttons, but both may be off, which means no
    // counting. Clearing the other box raises its own toggled signal with false, which does
    // nothing, so the two cannot call each other endlessly.
    for (QCheckBox* Box : {CountUpCheck, CountDownCheck})
        connect(Box, &QCheckBox::toggled, this, [this, Box](bool AOn) {
            if (AOn)
                (Box == CountUpCheck ? CountDownCheck : CountUpCheck)->setChecked(false);
        });
    for (QAbstractButton* B : std::initializer_list<QAbstractButton*>{
             ReferenceCheck, FromToRadioBtn, AllRadioBtn, InColumnChk})
        connect(B, &QAbstractButton::toggled, this, [this] { UpdateReferenceControls(); });
    connect(AlongLineChk, &QCheckBox::toggled, OnLineChk, &QWidget::setEnabled);
    // The mode is copied into the handler under a name of its own, because the loop variable is
    // gone when the click comes. Ctrl is read at the click, not here.
    for (auto [Button, Mode] :
         {std::pair{NameBtnCountUp, gs_CountUp}, std::pair{NameBtnCountDown, gs_CountDown},
          std::pair{NameBtnNextFree, gs_NextFree}})
        connect(Button, &QToolButton::clicked, this,
                [this, M = Mode] { NameModeClick(M, IsCtrlDown()); });
    // These two go straight to NewName and ignore Ctrl, since a used or related name is picked
    // once and cannot become the standing mode.
    connect(NameBtnUsed, &QToolButton::clicked, this, [this] { NewName(gs_Used); });
    connect(NameBtnUsedRelated, &QToolButton::clicked, this, [this] { NewName(gs_Related); });
    // The button's caption is itself the name it enters, so Fill has only to set the text. An
    // equal name is left alone.
    for (QToolButton* B : {ConnFuncBtn, TnameBtn})
        connect(B, &QToolButton::clicked, this, [this, B] {
            if (SignalNameBox->Text() != B->text())
                SignalNameBox->SetText(B->text());
        });
    connect(RefIDBtn, &QPushButton::clicked, this, [this] {
        // The frame exists only after Fill found reference designations in use. After its dialog
        // the set of used aspects is read again, as it may have changed.
        if (!IDFrame)
            return;
        IDFrame->RefIDBtnClick();
        if (Drawing && Drawing->ReferenceIDs())
            FrameSelectAspect->SetVisibleAspects(Drawing->ReferenceIDs()->UsedAspects());
    });
    FitDropDownCountToScreen(SymbolNameBox);
    datadlg::RememberDialogPos(this, QStringLiteral("SignalDialog"));
}

TSignalDialog::~TSignalDialog()
{
    // The preview may own a library type that no list holds, so it has to be released with the
    // form.
    UnloadPreview();
}

void TSignalDialog::UnloadPreview()
{
    // Only a type that was loaded for the preview alone is deleted; one listed in the drawing
    // belongs to the drawing and is merely forgotten. Resetting both fields lets this be called
    // repeatedly.
    if (FOwnsLibType)
        delete ViewSymbol.LibType;
    ViewSymbol.LibType = nullptr;
    FOwnsLibType = false;
}

int TSignalDialog::FindSymbolItem(const String& AFile) const
{
    // The search compares the stored file names, not the shown ones, and ignores case. Two files
    // of the same short name in different folders therefore stay distinct.
    for (int I = 0; I < SymbolNameBox->count(); ++I)
        if (SymbolNameBox->itemData(I).toString().compare(AFile, Qt::CaseInsensitive) == 0)
            return I;
    return -1;
}

QStringList ProgramSignalSymbols()
{
    // Only files that exist in the symbol library are offered. The list carries their bare names,
    // while the path found serves just as the proof.
    QStringList Found;
    for (const char* File : {"IEC_POT.SYM", "IEC_POT_V.SYM"}) {
        String Path;
        if (FindFileNoCase(SymbolLibraryFile(QString::fromLatin1(File)), Path))
            Found << QString::fromLatin1(File);
    }
    return Found;
}

void TSignalDialog::FillSymbolBox(const TStringList* AList, const String& ACurrent,
                                  const QStringList& AStandard)
{
    // The order is the project's list, then the standard files it lacks. With A.SYM in the project
    // and a.sym and B.SYM as standards, the box holds A and B. Clearing and filling move the
    // current index, which is why Fill calls this with SettingData set.
    SymbolNameBox->clear();
    for (int I = 0; AList && I < AList->Count(); ++I)
        SymbolNameBox->addItem(ShownName(AList->Strings(I)), AList->Strings(I));
    // A project lists the standard files it uses too: each is offered once.
    for (const String& File : AStandard)
        if (FindSymbolItem(File) < 0)
            SymbolNameBox->addItem(ShownName(File), File);
    // With no file asked for, the first entry is chosen; an empty box gets index -1, and its data
    // then reads as an empty file name.
    if (ACurrent.trimmed().isEmpty()) {
        SymbolNameBox->setCurrentIndex(SymbolNameBox->count() > 0 ? 0 : -1);
        return;
    }
    // The exact name is tried first, then the name without its extension, so POT.SYM also finds an
    // entry stored as POT.
    int Index = FindSymbolItem(ACurrent);
    if (Index < 0 && ACurrent.contains(u'.'))
        Index = FindSymbolItem(WithoutExtension(ACurrent));
    // A file in neither list is added on top rather than replaced by another one. Otherwise OK
    // without any change would write a different symbol into the record.
    if (Index < 0) {
        SymbolNameBox->insertItem(0, ShownName(ACurrent), ACurrent);
        Index = 0;
    }
    SymbolNameBox->setCurrentIndex(Index);
}

void TSignalDialog::Fill()
{
    // Must be set before the first control is touched. Otherwise the name's timer would start and
    // later exchange the record's symbol, and each move of the symbol box would load a preview.
    SettingData = true;
    TWindowSignalData& S = *SignalData;
    // Kept apart because the buttons turn the preview and Transfer writes that turn back. The
    // counting captions below and the modes Transfer derives from them must rest on the same
    // incoming direction.
    FInDirection = S.Direction;
    IDRef.Clear();
    const bool Electrical = ProgramType() == 2 || ProgramType() == 3;
    const bool RefIDs = Drawing && Drawing->ReferenceIDs() && Drawing->ReferenceIDs()->InUse();
    SetCaptionText(658);
    // Name box: markers of over- and under-lines unless the standard edit is asked for.
    const bool Standard = Defs() && Defs()->GetBool(kk_StandardEdit);
    SignalNameBox->SetHiLine(Standard ? QChar() : QChar(171));
    SignalNameBox->SetLowLine(Standard ? QChar() : QChar(187));
    SignalNameBox->AnEdit->SetHiLine(Standard ? QChar() : QChar(171));
    SignalNameBox->AnEdit->SetLowLine(Standard ? QChar() : QChar(187));
    if (Drawing && Drawing->UpperCaseTexts[tt_SymbolName])
        SignalNameBox->AnEdit->SetCharCase(kcUpperCase);
    // Names given in the record take precedence over the drawing's; with neither, the box has no
    // items.
    TStringList* Names = S.SignalNames ? S.SignalNames : Drawing ? Drawing->SignalNames() : nullptr;
    QStringList Items;
    for (int I = 0; Names && I < Names->Count(); ++I)
        Items << Names->Strings(I);
    SignalNameBox->SetItems(Items);
    if (S.SignalName.trimmed().isEmpty()) {
        // No net name was found: the name is the user's to give, not the first one listed.
        SignalNameBox->SetText(String());
    } else {
        // A name missing from the list is put on top, so that it can be selected by index like the
        // others.
        int At = int(Items.indexOf(S.SignalName));
        if (At < 0) {
            Items.prepend(S.SignalName);
            SignalNameBox->SetItems(Items);
            At = 0;
        }
        SignalNameBox->SetItemIndex(At);
        // The list holds names without variants, so the joined form is set as text. Transfer
        // splits it again at the separator.
        if (!S.SignalVariant.trimmed().isEmpty())
            SignalNameBox->SetText(S.SignalName + VariantSeparator() + S.SignalVariant);
    }
    ConnFuncBtn->setText(S.ConnFunction);
    ConnFuncBtn->setVisible(!S.ConnFunction.trimmed().isEmpty());
    ConnFuncBtn->setToolTip(
        Format(QStringLiteral("%s: %s (Alt+s)"), {GetLanguageText(662), S.ConnFunction}));
    // The part behind the first colon is offered as a name of its own: X1:3 gives a second button
    // with 3. Without a colon that button is hidden.
    const qsizetype Colon = S.ConnFunction.indexOf(u':');
    TnameBtn->setText(Colon >= 0 ? S.ConnFunction.mid(Colon + 1) : String());
    TnameBtn->setVisible(Colon >= 0);
    TnameBtn->setToolTip(
        Format(QStringLiteral("%s: %s"), {GetLanguageText(662), TnameBtn->text()}));

    ActionGrp->setVisible(!JoinMode);
    RotateBtn->setVisible(!JoinMode);
    MirrorBtn->setVisible(!JoinMode);
    CountGrp->setVisible(JoinMode);
    PointPosCheck->setVisible(JoinMode);
    const bool References = !JoinMode && Electrical;
    ReferenceGrp->setVisible(References);
    AlongLineChk->setVisible(References);
    OnLineChk->setVisible(References);
    RefIDGrp->setVisible(RefIDs && Electrical);
    if (JoinMode) {
        if (SeveralJoins) {
            CountGrp->setTitle(GetLanguageText(849));
            // A nonzero direction offers the left and right modes, zero the up and down modes. A
            // stored mode of the other kind matches neither box: direction 0 with cm_LeftRight
            // leaves both unchecked, and the mode becomes cm_None.
            const bool Across = S.Direction != 0;
            CountUpCheck->setText(GetLanguageText(Across ? 852 : 851));
            CountDownCheck->setText(GetLanguageText(Across ? 855 : 854));
            CountUpCheck->setChecked(S.CountMode == (Across ? cm_LeftRight : cm_UpDown));
            CountDownCheck->setChecked(S.CountMode == (Across ? cm_RightLeft : cm_DownUp));
            if (!CountUpCheck->isChecked() && !CountDownCheck->isChecked())
                S.CountMode = cm_None;
        } else {
            CountGrp->setTitle(GetLanguageText(850));
            CountUpCheck->setText(GetLanguageText(853));
            CountDownCheck->setText(GetLanguageText(856));
            CountUpCheck->setChecked(S.CountMode == cm_Up);
            CountDownCheck->setChecked(S.CountMode == cm_Down);
            if (S.CountMode != cm_Up && S.CountMode != cm_Down)
                S.CountMode = cm_None;
        }
        // As with the names, the record's own list comes before the drawing's. The standard types
        // from the settings are added to either.
        TStringList* Own = S.JoinSymbols ? S.JoinSymbols
                           : Drawing     ? Drawing->JoinSymbols()
                                         : nullptr;
        FillSymbolBox(Own, S.JoinSymbol, ListStrings(Defs() ? Defs()->JoinTypes() : nullptr));
        PointPosCheck->setChecked(S.PointPos);
    } else {
        TStringList* Own = S.SignalSymbols ? S.SignalSymbols
                           : Drawing       ? Drawing->SignalSymbols()
                                           : nullptr;
        // Settings that name no signal symbols (a first start) offer the program's own: a new
        // project lists none of its own yet.
        QStringList Standards = ListStrings(Defs() ? Defs()->SigTypes() : nullptr);
        if (Standards.isEmpty())
            Standards = ProgramSignalSymbols();
        FillSymbolBox(Own, S.SignalSymbol, Standards);
        ShowNameMode();
    }
    ReferenceCheck->setChecked(S.WithRef);
    ReferenceBox->setText(S.RefText);
    FromToRadioBtn->setChecked(!S.ShowAllRef);
    AllRadioBtn->setChecked(S.ShowAllRef);
    // The column layout applies only when all references are shown, so the stored flag counts only
    // together with ShowAllRef. Transfer applies the same rule on the way back.
    InColumnChk->setChecked(S.InColumn && S.ShowAllRef);
    // Zero lines appear as an empty box, and Transfer reads an empty box back as zero.
    ColumnLinesBox->setText(S.ColumnLines > 0 ? QString::number(S.ColumnLines) : String());
    // Called directly, because a box set to the state it already has emits no toggled signal and
    // the controls would keep their constructor visibility.
    UpdateReferenceControls();
    // A child of a form not yet shown reports itself as invisible even after setVisible(true). The
    // second condition is what lets the frame be made before the form appears.
    if (RefIDGrp->isVisible() || (RefIDs && Electrical)) {
        // The frame gets pointers into the caller's record and to IDRef, so both must stay in
        // place as long as the frame lives.
        IDFrame = std::make_unique<TSignalIDFrame>(FrameSelectAspect, Drawing, &S.RefID, &IDRef);
        IDFrame->Fill(S.RefOnSignals);
        DispAllRefChk->setChecked(S.DispAllRef);
        FrameSelectAspect->SetVisibleAspects(Drawing->ReferenceIDs()->UsedAspects());
        IDFrame->UpdateButtons();
    }
    // Released before SymbolChange, which would otherwise return at once. In this way the preview
    // is loaded once, for the final choice.
    SettingData = false;
    SymbolChange();
    adjustSize();
    // Keys typed as the dialog appears go into the name.
    SignalNameBox->AnEdit->setFocus();
    // The index of the project's signals is made at the first idle moment of the shown form,
    // before typing can settle; a settling before that makes it itself.
    QTimer::singleShot(0, this, [this] { BuildNameIndex(); });
}

void TSignalDialog::accept()
{
    // Parking and joining need no name, so only the signal action is checked. The part before the
    // variant separator counts: a text that begins with the separator is refused as unnamed.
    if (!JoinMode && SignalBtn->isChecked() &&
        SignalNameBox->Text().section(VariantSeparator(), 0, 0).trimmed().isEmpty()) {
        MessageDlgOk(ProgramTitle(), GetLanguageText(65455), mtWarning);
        SignalNameBox->AnEdit->setFocus();
        return;
    }
    // Without a symbol file the placing would place nothing and say nothing.
    if (!JoinMode && SignalBtn->isChecked() &&
        SymbolNameBox->currentData().toString().trimmed().isEmpty()) {
        MessageDlgOk(ProgramTitle(), GetLanguageText(65456), mtWarning);
        SymbolNameBox->setFocus();
        return;
    }
    // Reached only with usable input, so Transfer does not check the name and the symbol again.
    TMrlDialog::accept();
}

void TSignalDialog::UpdateReferenceControls()
{
    // The controls depend on each other in steps: the reference box shows the choice, showing all
    // offers the column box, and that one shows the line count. Hidden boxes keep their check
    // marks, so whoever reads them must test the whole chain as Transfer does.
    const bool On = ReferenceCheck->isChecked();
    for (QWidget* W :
         std::initializer_list<QWidget*>{ReferenceLbl, ReferenceBox, FromToRadioBtn, AllRadioBtn})
        W->setVisible(On);
    InColumnChk->setVisible(On && AllRadioBtn->isChecked());
    const bool Lines = On && AllRadioBtn->isChecked() && InColumnChk->isChecked();
    ColumnLinesBox->setVisible(Lines);
    ColumnLinesLbl->setVisible(Lines);
}

void TSignalDialog::ShowNameMode()
{
    // The standing mode lives in the record, not in the form. Without a record it counts as
    // gs_Same, which shows no sign.
    const TGetNameMode Mode = SignalData ? SignalData->GetNameMode : gs_Same;
    GlobalGetNameModeLbl->setText(Mode == gs_CountUp     ? QStringLiteral("+")
                                  : Mode == gs_CountDown ? QStringLiteral("-")
                                  : Mode == gs_NextFree  ? QStringLiteral("?")
                                                         : String());
}

void TSignalDialog::NameModeClick(TGetNameMode AMode, bool ACtrl)
{
    // Ctrl on the mode that already stands switches back to gs_Same; on another mode it replaces
    // the old one. No name is fetched in this case. The keyboard passes false here, so short-cuts
    // always fetch a name.
    if (ACtrl && SignalData) {
        // Ctrl toggles the standing mode; the record keeps it even on Cancel.
        SignalData->GetNameMode = SignalData->GetNameMode == AMode ? gs_Same : AMode;
        ShowNameMode();
        return;
    }
    NewName(AMode);
    ShowNameMode();
}

void TSignalDialog::NewName(TGetNameMode AMode)
{
    // New names come from the drawing's stock of signals, so without a drawing the text stays as
    // it is.
    if (!Drawing)
        return;
    const bool InUse = Drawing->ReferenceIDs() && Drawing->ReferenceIDs()->InUse();
    String Prefix;
    // Only the related search is narrowed, by the strings of the chosen aspects joined in the
    // order function, location, product. An empty selection leaves it open.
    if (AMode == gs_Related && !FrameSelectAspect->IsEmpty())
        for (TAspectKind A : {asFunction, asLocation, asProduct})
            Prefix += FrameSelectAspect->StringID(A);
    const bool WithSub = AMode == gs_Used || AMode == gs_Related;
    const String Current = SignalNameBox->Text();
    String Name =
        Drawing->GetNewName(TObjectTypeSet{ot_Signal}, TSymbolTypeSet(), AMode, WithSub, false,
                            InUse, Prefix, Current, String(), NoSys, CountInc, st_Normal);
    // An empty or equal answer changes nothing, so the chosen aspects stay too.
    if (Name == Current || Name.isEmpty())
        return;
    if (WithSub) {
        // Looked up with the whole text, before it is taken apart. It tells a signal that really
        // bears this name without any designation from a text in which no aspect was recognised.
        const TGdrSymbol* Found = Drawing->PASTextFindSymbolType(st_Signal, tt_SymbolName, Name);
        if (InUse) {
            TAspectArray<String> Aspects;
            String Bare;
            TRefIDUtils::UnpackString(Name, true, Aspects, Bare, true);
            const bool AnyAspect = std::any_of(Aspects.begin(), Aspects.end(),
                                               [](const String& A) { return !A.isEmpty(); });
            // For a known signal without aspects the loop below clears all three, so the choice
            // matches that signal. For an unknown text without aspects the user's choice stays
            // untouched.
            if (Found || AnyAspect) {
                // Has to come before the loop, which may put text in front of the name and so hide
                // a leading semicolon.
                if (Bare.startsWith(u';'))
                    Bare.remove(0, 1);
                for (TAspectKind A : {asFunction, asLocation, asProduct}) {
                    TReferenceID* Ref = nullptr;
                    if (!Aspects[A].isEmpty()) {
                        const TReferenceIDList* L = Drawing->ReferenceIDs()->List(A);
                        Ref = L ? L->TextFindReferenceID(Aspects[A]) : nullptr;
                        // An aspect that the drawing's list does not know cannot be selected, so
                        // its text stays part of the name instead of being lost.
                        if (!Ref)
                            Bare = Aspects[A] + Bare;
                    }
                    // IDRef is what Transfer hands to the record and the frame is what the user
                    // sees, so both are set together.
                    IDRef.SetAspect(A, Ref);
                    FrameSelectAspect->SetStringID(A, Ref ? Ref->StringID() : String());
                }
                Name = Bare;
                if (IDFrame)
                    IDFrame->UpdateButtons();
            }
        }
    }
    if (SignalNameBox->Text() != Name)
        SignalNameBox->SetText(Name);
}

void TSignalDialog::SignalNameBoxChange()
{
    if (SettingData)
        return;
    // The name under the preview follows at once, since this is just a repaint. The search for a
    // fitting symbol waits for the timer.
    if (ViewSymbol.Found) {
        ViewSymbol.Name = SignalNameBox->Text();
        SignalPanel->update();
    }
    NameSettle.start();
}

void TSignalDialog::BuildNameIndex()
{
    // An existing index counts as complete even if it is empty, so the pages are walked at most
    // once per dialog.
    if (FNameIndex)
        return;
    // Per name the library types of its signals with their counts: types, not file names, so
    // that building it touches no text but the names.
    FNameIndex = std::make_unique<TNameIndex>();
    for (int P = 0; Drawing && Drawing->Pages() && P < Drawing->Pages()->Count(); ++P) {
        const TSymbols* Symbols = Drawing->Pages()->Page(P)->Symbols();
        for (int I = 0; Symbols && I < Symbols->Count(); ++I) {
            const TGdrSymbol* S = Symbols->Symbol(I);
            // Symbols without texts or library type are left out, because both are needed for the
            // entry.
            if (S->SymbolType1() != st_Signal || !S->SymbolTexts() || !S->LibType())
                continue;
            auto& Types = (*FNameIndex)[S->SymbolTexts()->StringName()];
            // A search in a plain list keeps the types in the order they were met, on which
            // SettleName relies for equal counts. Three signals L1, two with type A and one with
            // B, give L1 the pairs A 2 and B 1.
            auto It = std::find_if(Types.begin(), Types.end(),
                                   [S](const auto& E) { return E.first == S->LibType(); });
            if (It == Types.end())
                Types.emplace_back(S->LibType(), 1);
            else
                ++It->second;
        }
    }
}

std::vector<std::pair<String, int>> TSignalDialog::SignalFilesOf(const String& AName)
{
    // Makes the index now if the name settles before the idle call has run.
    BuildNameIndex();
    std::vector<std::pair<String, int>> Files;
    const auto It = FNameIndex->constFind(AName);
    if (It == FNameIndex->constEnd())
        return Files;
    for (const auto& [Type, Count] : *It) {
        // Types whose files differ only in case or extension are added up: POT.SYM with 2 and pot
        // with 1 become POT with 3. Without this a file listed in two spellings could lose to a
        // less used one.
        const String File = WithoutExtension(Type->LibName());
        auto Same = std::find_if(Files.begin(), Files.end(), [&File](const auto& E) {
            return E.first.compare(File, Qt::CaseInsensitive) == 0;
        });
        if (Same == Files.end())
            Files.emplace_back(File, Count);
        else
            Same->second += Count;
    }
    return Files;
}

void TSignalDialog::SettleName()
{
    NameSettle.stop();
    if (SettingData)
        return;
    const std::vector<std::pair<String, int>> Files = SignalFilesOf(SignalNameBox->Text());
    // A name no signal bears yet says nothing about the symbol, so the present choice stays.
    if (Files.empty())
        return;
    // The most used file; of equal counts the first met.
    const auto Most =
        std::max_element(Files.begin(), Files.end(),
                         [](const auto& A, const auto& B) { return A.second < B.second; });
    String File = Most->first;
    int Index = FindSymbolItem(File);
    // The box may name the file another way (with its extension, without the state query); a
    // single signal's file is looked for the same way, or it would never be found.
    if (Index < 0) {
        // The question mark and the one character behind it are cut out, then the extension is
        // tried the other way. POT?1 is thus looked for as POT?1, POT and POT.SYM.
        const qsizetype Query = File.indexOf(u'?');
        if (Query >= 0) {
            File.remove(Query, 2);
            Index = FindSymbolItem(File);
        }
        if (Index < 0)
            Index =
                FindSymbolItem(QFileInfo(File).suffix().isEmpty() ? File + QStringLiteral(".SYM")
                                                                  : WithoutExtension(File));
    }
    // The box's own signal runs SymbolChange, so the preview follows without a further call. A
    // file that is not in the box leaves the choice alone.
    if (Index >= 0 && Index != SymbolNameBox->currentIndex())
        SymbolNameBox->setCurrentIndex(Index);
}

void TSignalDialog::SymbolChange()
{
    if (SettingData || !SignalData)
        return;
    // Goes before the new load, which overwrites the pointer; an owned type would otherwise never
    // be deleted.
    UnloadPreview();
    // With no item selected the data is empty, so the symbol counts as not found and nothing is
    // loaded.
    const String File = SymbolNameBox->currentData().toString();
    ViewSymbol.File = File;
    ViewSymbol.Found = !File.trimmed().isEmpty() && SymbolFileExists(File);
    if (ViewSymbol.Found && Drawing) {
        ViewSymbol.LibType = LoadSymbolAsLibType(File, *Drawing, 0, true, String());
        // A type that the drawing's list holds belongs to the drawing. Any other was loaded for
        // this preview and is deleted by UnloadPreview; deleting a listed one would leave the
        // drawing with a dangling pointer.
        FOwnsLibType = ViewSymbol.LibType && (!Drawing->LibTypes() ||
                                              Drawing->LibTypes()->IndexOf(ViewSymbol.LibType) < 0);
    }
    if (AlongLineChk->isVisible() && Defs()) {
        Defs()->IsSignalAlongLine(File, SignalData->AlongLine, SignalData->OnLine);
        AlongLineChk->setChecked(SignalData->AlongLine);
        OnLineChk->setChecked(SignalData->OnLine);
        OnLineChk->setEnabled(SignalData->AlongLine);
    }
    if (ViewSymbol.Found) {
        ViewSymbol.State = ViewSymbol.LibType && ViewSymbol.LibType->HasStates() ? 1 : 0;
        ViewSymbol.Name = SignalNameBox->Text();
        // The record's turn and mirror: what was done in the dialog is reset.
        ViewSymbol.Mirror = SignalData->Mirror;
        // The integer division cuts the direction down to a quarter turn: 1000 becomes 900. The
        // turn button then steps on from there and reaches 0 again.
        ViewSymbol.Direction = (SignalData->Direction / 900) * 900;
    }
    SignalPanel->update();
}

// Writes the controls into the record and returns the action: 1 places a signal, 2 parks the line
// end, 3 joins. The caller of ShowSignalDialog gets this number, so the values must stay apart
// from 0, which stands for no OK.
int TSignalDialog::Transfer()
{
    TWindowSignalData& S = *SignalData;
    int Result = 0;
    if (JoinMode) {
        Result = 3;
        // Starts from no counting, so that unchecking both boxes also clears a mode the record
        // brought along.
        S.CountMode = cm_None;
        if (SeveralJoins) {
            // The incoming direction is used because Fill worded the two boxes by it.
            const bool Across = FInDirection != 0;
            if (CountUpCheck->isChecked())
                S.CountMode = Across ? cm_LeftRight : cm_UpDown;
            else if (CountDownCheck->isChecked())
                S.CountMode = Across ? cm_RightLeft : cm_DownUp;
        } else if (CountUpCheck->isChecked()) {
            S.CountMode = cm_Up;
        } else if (CountDownCheck->isChecked()) {
            S.CountMode = cm_Down;
        }
        S.PointPos = PointPosCheck->isChecked();
    } else {
        Result = SignalBtn->isChecked() ? 1 : 2;
        S.AlongLine = AlongLineChk->isChecked();
        S.OnLine = OnLineChk->isChecked();
        if (Defs())
            Defs()->SaveSignalAlongLine(SymbolNameBox->currentData().toString(), S.AlongLine,
                                        S.OnLine);
    }
    const String Text = SignalNameBox->Text();
    // Split at the first separator only, so a second one stays in the variant, which is limited to
    // 255 characters. Both parts are trimmed; a text without separator is taken exactly as typed
    // and clears an older variant.
    const qsizetype Sep = Text.indexOf(VariantSeparator());
    if (Sep >= 0) {
        S.SignalName = Text.left(Sep).trimmed();
        S.SignalVariant = Text.mid(Sep + 1).trimmed().left(255);
    } else {
        S.SignalName = Text;
        S.SignalVariant.clear();
    }
    (JoinMode ? S.JoinSymbol : S.SignalSymbol) = SymbolNameBox->currentData().toString();
    // State, mirror and turn come from the preview, the only place where the buttons keep them.
    S.State = ViewSymbol.State;
    S.Mirror = ViewSymbol.Mirror;
    S.Direction = ViewSymbol.Direction;
    S.WithRef = ReferenceCheck->isChecked();
    S.ShowAllRef = AllRadioBtn->isChecked();
    // The box may still be checked while hidden, so showing all references is tested as well.
    S.InColumn = InColumnChk->isChecked() && AllRadioBtn->isChecked();
    bool Number = false;
    const int Lines = ColumnLinesBox->text().trimmed().toInt(&Number);
    // An empty or non-numeric entry counts as 0: 12 gives 12, but 1x gives 0. The number is also
    // dropped when the column layout is off.
    S.ColumnLines = S.InColumn && Number ? Lines : 0;
    S.RefText = ReferenceBox->text();
    if (Defs())
        Defs()->SetSignalRefText(S.RefText);
    S.RefID = IDRef;
    S.DispAllRef = DispAllRefChk->isChecked();
    if (Drawing && Drawing->ReferenceIDs() && Drawing->ReferenceIDs()->InUse())
        Drawing->ReferenceIDs()->UpdateLastUsed(IDRef);
    return Result;
}

// Answers true when the key was used up and false when the form's normal handling shall have it.
// The order of the tests decides between short-cuts that could meet.
bool TSignalDialog::FormShortCut(int AKey, Qt::KeyboardModifiers AModifiers, const String&)
{
    // A modifier pressed alone is never a short-cut; it only starts one.
    if (AKey == Qt::Key_Shift || AKey == Qt::Key_Control || AKey == Qt::Key_Alt)
        return false;
    const bool Ctrl = AModifiers.testFlag(Qt::ControlModifier);
    const bool Alt = AModifiers.testFlag(Qt::AltModifier);
    const bool Shift = AModifiers.testFlag(Qt::ShiftModifier);
    if (Ctrl && RefIDGrp->isVisible()) {
        if (AKey == Qt::Key_F) {
            FrameSelectAspect->PopupLastUsed(asFunction);
            return true;
        }
        // Qt's codes for letter keys equal the capital's character code, so the two can be
        // compared directly. Should the language text give this short-cut and the used-name one
        // the same letter, Ctrl opens the locations while the group is visible.
        if (AKey == ShortcutLetter(11, u'L').unicode()) {
            FrameSelectAspect->PopupLastUsed(asLocation);
            return true;
        }
    }
    // Shift on the plus/equals key (not the pad's plus) asks for the next free name.
    const bool Keypad = AModifiers.testFlag(Qt::KeypadModifier);
    if (Alt && (AKey == Qt::Key_Plus || AKey == Qt::Key_Equal)) {
        NameModeClick(Shift && !Keypad ? gs_NextFree : gs_CountUp, false);
        return true;
    }
    if (Alt && AKey == Qt::Key_Minus) {
        NameModeClick(gs_CountDown, false);
        return true;
    }
    const int Used = ShortcutLetter(10, u'E').unicode();
    if (AKey == Used && (Alt || Ctrl)) {
        // With Alt and Ctrl held together, Alt decides and the used names are asked for.
        NewName(Alt ? gs_Used : gs_Related);
        return true;
    }
    // The letter is fixed, as in the button's tool tip, and works only while there is a connection
    // function to enter.
    if (Alt && AKey == Qt::Key_S && ConnFuncBtn->isVisible()) {
        ConnFuncBtn->click();
        return true;
    }
    return false;
}

void TSignalDialog::keyPressEvent(QKeyEvent* AEvent)
{
    // Qt passes a key on to the form when the focused control did not accept it. Keys that are no
    // short-cuts go to the base class, which handles Return and Escape among others.
    if (FormShortCut(AEvent->key(), AEvent->modifiers(), AEvent->text()))
        return;
    TMrlDialog::keyPressEvent(AEvent);
}

int ShowSignalDialog(TDrawing* ADrawing, TNoSys ANoSys, Integer ACountInc, bool AJoinMode,
                     bool ASeveralJoins, TWindowSignalData& ASignalData)
{
    // Stays 0 when the dialog is left without OK. The caller must then place nothing.
    int Result = 0;
    {
        // The inner block destroys the form before the pending messages are handled below, so none
        // of them can meet a dialog that is already finished.
        TSignalDialog Form;
        Form.Drawing = ADrawing;
        Form.NoSys = ANoSys;
        Form.CountInc = ACountInc;
        Form.JoinMode = AJoinMode;
        Form.SeveralJoins = ASeveralJoins;
        Form.SignalData = &ASignalData;
        // Needs all the fields above, SignalData first of all, which Fill uses without a test for
        // null. The modes must be known too, since they decide which controls are shown.
        Form.Fill();
        if (RunForm(&Form, QStringLiteral("TSignalDialog")))
            Result = Form.Transfer();
    }
    ProcessMessagesGuarded();
    return Result;
}
