/*
 * Runs the translation wizard: a start page to choose two languages, a loading page, and a page
 * with the translation grid. One button drives it: the first click has the project saved if
 * necessary, reopens it and loads its texts, and a click on the last page writes the translated
 * copy. Every way of closing passes through done, where unsaved work is asked about. Language
 * choices live in the shared translation configuration, while the window's position is also
 * remembered between wizards in memory. A single progress helper is pointed at a different bar for
 * each phase, so the bar must be switched before a new progress manager is requested.
 */
#include "plugins/translation/gui/MainForm.h"

#include "plugins/base/ToolLanguage.h"
#include "plugins/translation/core/DicFileImport.h"
#include "plugins/translation/core/Dictionaries.h"
#include "plugins/translation/core/TranslateConfig.h"
#include "plugins/translation/core/TranslationRuns.h"
#include "plugins/translation/core/TranslationServices.h"
#include "plugins/translation/gui/DictionariesWindow.h"
#include "plugins/translation/gui/FormRectSaver.h"
#include "plugins/translation/gui/OptionsDlg.h"
#include "plugins/translation/gui/ProgressHelper.h"
#include "plugins/translation/gui/RichTextTools.h"
#include "plugins/translation/gui/TranslationFrame.h"
#include "plugins/translation/gui/TranslationGrid.h"
#include "plugins/translation/gui/VerlantoObj.h"

#include "libraries/automation/abi/AllSafe.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QThread>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace translation {

namespace S = kvn::safe;

namespace {

// The values are the indexes in PageControl1, so they must follow the order in which the
// constructor adds the pages.
enum TPage {
    pgStart = 0,
    pgLoading = 1,
    pgTranslation = 2
};

// Asked afresh each time instead of being kept, since the reload replaces the document. The result
// is empty without an application and may be empty without an open project; callers test it.
kvn::KvnPtr<kvn::IKvnDocument> ActiveDocument()
{
    const kvn::KvnPtr<kvn::IKvnApplication> Application = SharedKvnApplication();
    if (!Application)
        return {};
    return S::IKvnApplication(Application).Get_ActiveDocument();
}

// The language number held as item data decides what counts as a duplicate, not the name. Several
// dictionaries with the same source language thus give one entry.
void AddUnique(QComboBox* ACombo, const String& AName, TLangID ALang)
{
    if (ACombo->findData(int(ALang)) < 0)
        ACombo->addItem(AName, int(ALang));
}

// 0 stands for "nothing selected".
TLangID SelectedLanguage(const QComboBox* ACombo)
{
    const QVariant Data = ACombo->currentData();
    return Data.isValid() ? TLangID(Data.toInt()) : TLangID(0);
}

// A language that is not in the list gives index -1, which clears the selection.
// UpdateEnabledState relies on that to keep the button disabled.
void SelectLanguage(QComboBox* ACombo, TLangID ALang)
{
    ACombo->setCurrentIndex(ACombo->findData(int(ALang)));
}

// A text that may be missing from the library: empty then.
String OptionalToolText(Word AId)
{
    // Any standard exception counts as a missing text, so this suits only texts the wizard can do
    // without.
    try {
        return TlGetLanguageText(AId);
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

// Builds all three pages at once, then loads the configuration and fills the lists from it. The
// order at the end matters: the lists need FAllLanguages and the configuration, and the position
// check needs the final size.
TFormMainForm::TFormMainForm(QWidget* AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("FormMainForm"));
    setWindowTitle(TlGetLanguageText(45089));
    String LanguageNames;
    for (Word Id = 45165; Id <= 45169; ++Id) {
        String Part = OptionalToolText(Id);
        // A missing piece is skipped entirely; a present one is closed with a semicolon so that
        // names of neighbouring pieces stay apart.
        if (!Part.isEmpty() && !Part.endsWith(QLatin1Char(';')))
            Part += QLatin1Char(';');
        LanguageNames += Part;
    }
    SetLanguageNameList(LanguageNames);

    PageControl1 = new QStackedWidget(this);
    TabStart = new QWidget;
    TabLoadingProjectTexts = new QWidget;
    TabTranslation = new QWidget;
    PageControl1->addWidget(TabStart);
    PageControl1->addWidget(TabLoadingProjectTexts);
    PageControl1->addWidget(TabTranslation);

    LabelFromLanguage = new QLabel(TlGetLanguageText(45084));
    LabelToLanguage = new QLabel(TlGetLanguageText(45085));
    // Lets eventFilter see the double click that swaps the languages, since a QLabel has no signal
    // for it.
    LabelToLanguage->installEventFilter(this);
    CmbLanguageFrom = new QComboBox;
    CmbLanguageTo = new QComboBox;
    CmbLanguageFrom->setObjectName(QStringLiteral("CmbLanguageFrom"));
    CmbLanguageTo->setObjectName(QStringLiteral("CmbLanguageTo"));
    // Keys typed in either list are caught by eventFilter before the combo box handles them
    // itself.
    CmbLanguageFrom->installEventFilter(this);
    CmbLanguageTo->installEventFilter(this);
    ChkShowOnlyLanguagesWithDictionary = new QCheckBox(TlGetLanguageText(45221));
    BtnOptions = new QPushButton(TlGetLanguageText(17));
    auto* Start = new QGridLayout(TabStart);
    Start->addWidget(LabelFromLanguage, 0, 0);
    Start->addWidget(CmbLanguageFrom, 0, 1);
    Start->addWidget(LabelToLanguage, 1, 0);
    Start->addWidget(CmbLanguageTo, 1, 1);
    Start->addWidget(ChkShowOnlyLanguagesWithDictionary, 2, 0, 1, 2);
    Start->addWidget(BtnOptions, 3, 0);
    Start->setRowStretch(4, 1);

    LabelLoading = new QLabel(TlGetLanguageText(45088));
    ProgressBarLoadingProjectTexts = new QProgressBar;
    String Opening = OptionalToolText(45233);
    // The text made for this label is optional; text 9014 is the substitute and is itself
    // required.
    if (Opening.isEmpty())
        Opening = TlGetLanguageText(9014);
    LabelOpeningDictionary = new QLabel(Opening + QStringLiteral("..."));
    LabelOpeningDictionary->hide();
    ProgressBarOpeningDictionary = new QProgressBar;
    auto* Loading = new QVBoxLayout(TabLoadingProjectTexts);
    Loading->addWidget(LabelLoading);
    Loading->addWidget(ProgressBarLoadingProjectTexts);
    Loading->addWidget(LabelOpeningDictionary);
    Loading->addWidget(ProgressBarOpeningDictionary);
    Loading->addStretch();

    LabelTop = new QLabel;
    LabelTop->setWordWrap(true);
    FTranslationFrame = new TFrameTranslation(TabTranslation);
    auto* Translation = new QVBoxLayout(TabTranslation);
    Translation->addWidget(LabelTop);
    Translation->addWidget(FTranslationFrame, 1);

    ProgressBar = new QProgressBar;
    ProgressBar->setMaximum(100);
    ProgressBar->hide();
    BtnCancel = new QPushButton(TlGetLanguageText(2));
    BtnOk = new QPushButton(TlGetLanguageText(1));
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    // Keeps Enter from pressing this button by Qt's automatic choice of a default button in
    // dialogs.
    BtnOk->setAutoDefault(false);
    // A child of the bar, not part of a layout: it lies over the bar at a fixed place and has to
    // be shown and hidden along with it.
    ProgressBarLabel = new QLabel(ProgressBar);
    ProgressBarLabel->setObjectName(QStringLiteral("ProgressBarLabel"));
    ProgressBarLabel->move(4, 2);
    ProgressBarLabel->setAttribute(Qt::WA_TranslucentBackground);
    ProgressBarLabel->hide();
    ActionAbort = new QAction(this);
    ActionAbort->setObjectName(QStringLiteral("ActionAbort"));
    ActionAbort->setToolTip(OptionalToolText(45223));
    ActionAbort->setIcon(style()->standardIcon(QStyle::SP_BrowserStop));
    connect(ActionAbort, &QAction::triggered, this, [this] { BtnStopClick(); });
    BtnStop = new QToolButton;
    BtnStop->setObjectName(QStringLiteral("BtnStop"));
    // The button takes its icon, tooltip and enabled state from the action, so later code changes
    // the action. Its visibility is set separately.
    BtnStop->setDefaultAction(ActionAbort);
    BtnStop->setFixedSize(19, 21);
    BtnStop->hide();
    auto* Bottom = new QHBoxLayout;
    Bottom->addWidget(BtnStop);
    Bottom->addWidget(ProgressBar, 1);
    Bottom->addStretch();
    Bottom->addWidget(BtnCancel);
    Bottom->addWidget(BtnOk);
    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(PageControl1, 1);
    Layout->addLayout(Bottom);

    FProgressHelper = new TProgressHelper(
        this,
        [this](const String& ACaption) {
            // Events are processed only when the caption really changes, which lets the new text
            // be painted during long work without doing so on every report.
            if (ProgressBarLabel->text() != ACaption) {
                ProgressBarLabel->setText(ACaption);
                QApplication::processEvents();
            }
        },
        true);
    FProgressHelper->SetAbortable(true);
    FProgressHelper->SetProgressBar(ProgressBar);
    // Gives the frame a manager that also shows the bar and the stop button for as long as it
    // exists. The loading page asks the helper directly, as it has bars of its own.
    FTranslationFrame->OnGetProgressManager = [this](const String& ACaption, bool AAbortable) {
        return std::make_shared<TMainProgressManager>(this, ACaption, AAbortable);
    };
    // Only a change in the target language's column can alter the number of missing translations,
    // so other columns do not trigger a recount.
    FTranslationFrame->GridFrame()->OnCellModified = [this](int ACol, int, const String&) {
        TLangID Lang = 0;
        if (FTranslationFrame->GridFrame()->ColumnToLanguage(ACol, Lang) && Lang == ToLanguage())
            UpdateSummary();
    };

    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnNextClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnOptions, &QPushButton::clicked, this, [this] { ShowOptions(); });
    // The signal activated comes from a choice by the user, not from setCurrentIndex. The target
    // list depends on the chosen source when only languages with a dictionary are shown, so both
    // lists are rebuilt.
    connect(CmbLanguageFrom, &QComboBox::activated, this, [this] {
        FillLanguageLists(ChkShowOnlyLanguagesWithDictionary->isChecked(), FromLanguage(),
                          ToLanguage());
    });
    connect(CmbLanguageTo, &QComboBox::currentIndexChanged, this, [this] { UpdateEnabledState(); });
    connect(ChkShowOnlyLanguagesWithDictionary, &QCheckBox::clicked, this, [this] {
        FillLanguageLists(ChkShowOnlyLanguagesWithDictionary->isChecked(), FromLanguage(),
                          ToLanguage());
    });

    // Has to come before the first use of GetTranslateConfig below, which reads the remembered
    // languages.
    LoadTranslateConfig();
    FLangObjects = std::make_unique<TLanguageObjects>();
    FAllLanguages = FLangObjects->GetSortedList();
    const TMisc& Misc = GetTranslateConfig().App().Misc();
    bool OnlyWithDictionary = Misc.ShowOnlyLanguagesWithDictionary;
    // A remembered pair the dictionaries do not offer is shown from all languages.
    if (OnlyWithDictionary &&
        !ActiveDictionaries().FindDictionary(Misc.LastSrcLanguage, Misc.LastDstLanguage))
        OnlyWithDictionary = false;
    ChkShowOnlyLanguagesWithDictionary->setChecked(OnlyWithDictionary);
    // Passes the adjusted flag, not the stored one, so that the list agrees with the check box set
    // just before.
    FillLanguageLists(OnlyWithDictionary, Misc.LastSrcLanguage, Misc.LastDstLanguage);

    // Named as the form's controls, for scripts and tests that see the window through Qt only.
    const std::pair<QWidget*, const char*> Names[] = {
        {PageControl1, "PageControl1"},
        {TabStart, "TabStart"},
        {TabLoadingProjectTexts, "TabLoadingProjectTexts"},
        {TabTranslation, "TabTranslation"},
        {LabelFromLanguage, "LabelFromLanguage"},
        {LabelToLanguage, "LabelToLanguage"},
        {ChkShowOnlyLanguagesWithDictionary, "ChkShowOnlyLanguagesWithDictionary"},
        {BtnOptions, "BtnOptions"},
        {LabelLoading, "LabelLoading"},
        {LabelOpeningDictionary, "LabelOpeningDictionary"},
        {LabelTop, "LabelTop"},
        {BtnCancel, "BtnCancel"},
    };
    for (const auto& [Control, Name] : Names)
        Control->setObjectName(QString::fromLatin1(Name));

    PageControl1->setCurrentIndex(pgStart);
    resize(380, 300);
    // Replaces the general caption given at creation. SetupTranslationPage changes it again for
    // the last step.
    BtnOk->setText(TlGetLanguageText(45210) + QStringLiteral("..."));
    UpdateEnabledState();
    RestorePosition();
}

TFormMainForm::~TFormMainForm()
{
    StorePosition();
}

namespace {

// The wizard's place, remembered for as long as the library is loaded.
std::optional<QPoint>& RememberedPosition()
{
    // An empty value means that nothing has been read or stored yet, which is different from a
    // position of 0, 0.
    static std::optional<QPoint> Position;
    return Position;
}

const QString PositionSection = QStringLiteral("FormMainForm");

} // namespace

// Judges each axis on its own. On a desktop of 1920 × 1080 with a window 380 wide, a stored x of
// 1915 exceeds 1919 - 10 and falls back to the current x, and so does -375, where only 5 pixels
// would show. Vertically the top edge itself is tested, so a y of -5 is kept and -20 is not. A
// stored place equal to the current one is returned without any test.
QPoint TFormMainForm::CheckedPosition(const QPoint& AStored, const QPoint& ACurrent,
                                      const QSize& ASize, const QRect& ADesktop)
{
    if (AStored == ACurrent)
        return AStored;
    // At least 10 pixels of the window stay on the desktop, axis by axis.
    QPoint Result = AStored;
    if (AStored.x() > ADesktop.right() - 10 || AStored.x() + ASize.width() < ADesktop.left() + 10)
        Result.setX(ACurrent.x());
    if (AStored.y() > ADesktop.bottom() - 10 || AStored.y() < ADesktop.top() - 10)
        Result.setY(ACurrent.y());
    return Result;
}

// Reads the settings only for the first wizard, or after ForgetPosition; later ones use the place
// in memory. What is remembered is the unchecked place, and the check is made anew each time
// against the monitors then present.
void TFormMainForm::RestorePosition()
{
    const QPoint Current = pos();
    if (!RememberedPosition()) {
        QPoint Stored = Current;
        const String File = TranslateConfigFileName();
        if (QFileInfo::exists(File)) {
            TMemIniFile Ini(File);
            // Each coordinate has the current one as its default, so a missing entry leaves that
            // axis where it is.
            Stored = QPoint(Ini.ReadInteger(PositionSection, QStringLiteral("Left"), Current.x()),
                            Ini.ReadInteger(PositionSection, QStringLiteral("Top"), Current.y()));
        }
        RememberedPosition() = Stored;
    }
    // The bounding rectangle of all monitors. It starts out null, and uniting a null rectangle
    // with the first screen yields just that screen.
    QRect Desktop;
    for (QScreen* Screen : QGuiApplication::screens())
        Desktop |= Screen->geometry();
    move(CheckedPosition(*RememberedPosition(), Current, size(), Desktop));
}

// Writes only when the window has moved since the last restore or store. An empty memory never
// equals a position, so after ForgetPosition the place is always written.
void TFormMainForm::StorePosition()
{
    const QPoint Position = pos();
    if (RememberedPosition() == Position)
        return;
    // Set before the write is tried, so the next wizard opens at this place even if the settings
    // cannot be written.
    RememberedPosition() = Position;
    try {
        TMemIniFile Ini(TranslateConfigFileName());
        Ini.WriteInteger(PositionSection, QStringLiteral("Left"), Position.x());
        Ini.WriteInteger(PositionSection, QStringLiteral("Top"), Position.y());
        // TMemIniFile keeps changes in memory until this call; without it nothing reaches the
        // disk.
        Ini.UpdateFile();
    } catch (const std::exception&) {
        // A place that cannot be written is not worth a message.
    }
}

// Makes the next wizard read the stored place again.
void TFormMainForm::ForgetPosition()
{
    RememberedPosition().reset();
}

TLangID TFormMainForm::FromLanguage() const
{
    return SelectedLanguage(CmbLanguageFrom);
}

TLangID TFormMainForm::ToLanguage() const
{
    return SelectedLanguage(CmbLanguageTo);
}

void TFormMainForm::SetFromLanguage(TLangID AValue)
{
    SelectLanguage(CmbLanguageFrom, AValue);
}

void TFormMainForm::SetToLanguage(TLangID AValue)
{
    SelectLanguage(CmbLanguageTo, AValue);
}

int TFormMainForm::CurrentPage() const
{
    return PageControl1->currentIndex();
}

// Rebuilds both lists and then selects the given pair again. The languages are passed by value
// because clearing the lists loses the selection. With dictionaries English to Danish and German
// to French and English as source, the first list gets English and German, the second only Danish.
// A language no longer offered ends up unselected.
void TFormMainForm::FillLanguageLists(bool AOnlyWithDictionary, TLangID ASource, TLangID ATarget)
{
    // Silences both lists during the rebuild, which would otherwise report every intermediate
    // index. UpdateEnabledState is therefore called by hand at the end.
    const QSignalBlocker BlockFrom(CmbLanguageFrom);
    const QSignalBlocker BlockTo(CmbLanguageTo);
    CmbLanguageFrom->clear();
    CmbLanguageTo->clear();
    if (!AOnlyWithDictionary) {
        for (int I = 0; I < FAllLanguages->Count(); ++I) {
            const TLangID Lang = FAllLanguages->GetObject(I)->LangID();
            const String Name = LangIDToName(Lang, 3);
            AddUnique(CmbLanguageFrom, Name, Lang);
            AddUnique(CmbLanguageTo, Name, Lang);
        }
    } else {
        // Leaves out languages of a dictionary that are not in the list of all languages.
        const auto Known = [this](TLangID ALang) {
            return FAllLanguages->IndexOfLocaleID(ALang) >= 0;
        };
        const TActiveDictionaries& List = ActiveDictionaries();
        for (int I = 0; I < List.Count(); ++I) {
            const TActiveDictionary* Entry = List.GetItem(I);
            if (!Known(Entry->SourceLang))
                continue;
            AddUnique(CmbLanguageFrom, LangIDToName(Entry->SourceLang, 3), Entry->SourceLang);
            // Checked only after the source has been added: every source must be offered, but
            // targets count only for the chosen one.
            if (Entry->SourceLang != ASource)
                continue;
            for (const TLangID Target : Entry->DestLanguages)
                if (Known(Target))
                    AddUnique(CmbLanguageTo, LangIDToName(Target, 3), Target);
        }
    }
    SetFromLanguage(ASource);
    SetToLanguage(ATarget);
    UpdateEnabledState();
}

// The start page can be used only with an active project. The main button is touched on that page
// alone, because on the later ones SetupLoadingPage decides when it may be pressed.
void TFormMainForm::UpdateEnabledState()
{
    const bool HasDocument = bool(ActiveDocument());
    for (QWidget* Control :
         {static_cast<QWidget*>(CmbLanguageFrom), static_cast<QWidget*>(CmbLanguageTo),
          static_cast<QWidget*>(LabelFromLanguage), static_cast<QWidget*>(LabelToLanguage),
          static_cast<QWidget*>(ChkShowOnlyLanguagesWithDictionary)})
        Control->setEnabled(HasDocument);
    if (CurrentPage() == pgStart)
        BtnOk->setEnabled(HasDocument && CmbLanguageFrom->currentIndex() >= 0 &&
                          CmbLanguageTo->currentIndex() >= 0);
}

void TFormMainForm::SwapLanguages()
{
    // Both languages are in both lists only when all are shown; a missing one selects nothing.
    const TLangID From = FromLanguage();
    const TLangID To = ToLanguage();
    // Both values were read beforehand, as the first assignment already overwrites one of them.
    // Neither list is refilled, because selecting from code does not send activated.
    SetFromLanguage(To);
    SetToLanguage(From);
    UpdateEnabledState();
}

// Collects typed characters into a name and selects the entry that TypedLanguageIndex finds for
// it. It returns true when the key has been used up, also when no entry matches, so the combo box
// does not start a search of its own. Keys without a printable character or with Ctrl, Alt or Meta
// are left to the combo box.
bool TFormMainForm::TypeIntoLanguageList(QComboBox* ACombo, const QKeyEvent& AKey)
{
    const String Text = AKey.text();
    if (Text.isEmpty() || !Text.at(0).isPrint() ||
        (AKey.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    // A pause on a loaded machine does not cut a name that still goes on as the entry shown.
    const bool Continued = FTypedIn == ACombo && FTypedAt.isValid() &&
                           (FTypedAt.elapsed() <= QApplication::keyboardInputInterval() ||
                            ACombo->currentText().startsWith(FTyped + Text, Qt::CaseInsensitive));
    // A blank that starts nothing opens the list, as ever.
    if (Text == QStringLiteral(" ") && !Continued)
        return false;
    // Typing "d" and then "a" in time searches for "da"; after a pause, "a" starts afresh unless
    // the entry shown begins with "da". Changing to the other list also starts a new name.
    FTyped = Continued ? FTyped + Text : Text;
    FTypedIn = ACombo;
    FTypedAt.start();
    QStringList Names;
    std::vector<TLangID> Langs;
    for (int I = 0; I < ACombo->count(); ++I) {
        Names << ACombo->itemText(I);
        // Built in step with the names, so that one index serves both lists and the combo box.
        Langs.push_back(TLangID(ACombo->itemData(I).toInt()));
    }
    const int Index = TypedLanguageIndex(Names, Langs, FTyped);
    if (Index >= 0 && Index != ACombo->currentIndex()) {
        ACombo->setCurrentIndex(Index);
        // setCurrentIndex does not send activated, but the refill of the target list depends on
        // it. Sending it by hand makes typing act like a choice with the mouse.
        emit ACombo->activated(Index);
    }
    return true;
}

// A key that TypeIntoLanguageList does not want falls through to the default handling. The swap
// works only while the label is enabled, that is, while there is an active project.
bool TFormMainForm::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if ((AObject == CmbLanguageFrom || AObject == CmbLanguageTo) &&
        AEvent->type() == QEvent::KeyPress &&
        TypeIntoLanguageList(static_cast<QComboBox*>(AObject), *static_cast<QKeyEvent*>(AEvent)))
        return true;
    if (AObject == LabelToLanguage && AEvent->type() == QEvent::MouseButtonDblClick &&
        LabelToLanguage->isEnabled()) {
        SwapLanguages();
        return true;
    }
    return QDialog::eventFilter(AObject, AEvent);
}

void TFormMainForm::keyPressEvent(QKeyEvent* AEvent)
{
    // The developer's error key: only in a test run of the host.
    const Qt::KeyboardModifiers Mods = Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier;
    if (AEvent->key() == Qt::Key_F12 && (AEvent->modifiers() & Mods) == Mods &&
        ErrorKeyEnabled(QCoreApplication::arguments()))
        throw Exception(QStringLiteral("User activated error"));
    // On the translation page Escape belongs to the grid's editing, not to closing.
    if (AEvent->key() == Qt::Key_Escape && CurrentPage() == pgTranslation)
        return;
    QDialog::keyPressEvent(AEvent);
}

// The argument may be written in any case, but must be exactly this word: "/test" counts,
// "/TEST=1" does not.
bool TFormMainForm::ErrorKeyEnabled(const QStringList& AArguments)
{
    return AArguments.contains(QStringLiteral("/TEST"), Qt::CaseInsensitive);
}

// The grid is asked first, then the user if translations are modified. The earlier answer is
// joined in after the message box, so the question does appear, yet a Yes cannot overrule the
// grid's refusal.
bool TFormMainForm::CloseQuery()
{
    TCustomTranslationGrid* Grid = FTranslationFrame->GridFrame();
    bool CanClose = Grid->FormCloseQueryHandler();
    // Asked even when the grid refused, as the refusal alone does not say why.
    if (Grid->ModifiedTranslations())
        CanClose = QMessageBox::warning(this, windowTitle(), TlGetLanguageText(45192),
                                        QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes &&
                   CanClose;
    return CanClose;
}

// accept, reject and the window's close button all lead here in a QDialog, which makes it the one
// place for the question. Returning early leaves the dialog open.
void TFormMainForm::done(int AResult)
{
    if (!CloseQuery())
        return;
    if (CurrentPage() == pgTranslation) {
        // The size is stored only from the translation page, the only page for which it is loaded;
        // the small start page would otherwise overwrite it.
        TFormRectSaver::SaveFormRect(this);
        StoreSettings();
    }
    QDialog::done(AResult);
}

// One button for two steps. On the translation page it creates the copy; otherwise it checks the
// document, reopens it and loads the texts, all within this call.
void TFormMainForm::BtnNextClick()
{
    if (CurrentPage() == pgTranslation) {
        Execute();
        return;
    }
    const kvn::KvnPtr<kvn::IKvnDocument> Document = ActiveDocument();
    if (!Document)
        return;
    const S::IKvnDocument Doc(Document);
    // The project is about to be closed and opened again from disk, so it must have a file that
    // holds its present state.
    if (!Doc.Get_Saved() || Doc.Get_IsNewFile()) {
        // The wizard is modal, so the program's own Save cannot be reached while it shows.
        if (QMessageBox::question(this, windowTitle(),
                                  TlGetLanguageText(45074) + QStringLiteral("\n\n") +
                                      TlGetLanguageText(65100),
                                  QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        Doc.Save();
        // Tested again because a save need not have taken place; the wizard then stays on the
        // start page.
        if (!Doc.Get_Saved() || Doc.Get_IsNewFile())
            return;
    }
    ReloadActiveProject();
    PageControl1->setCurrentIndex(pgLoading);
    SetupLoadingPage();
}

// Closes the project and opens it again from its file. The checks repeat those of BtnNextClick,
// here as exceptions, because unsaved changes would not be in the file that is opened.
void TFormMainForm::ReloadActiveProject()
{
    const kvn::KvnPtr<kvn::IKvnDocument> Document = ActiveDocument();
    if (!Document)
        throw Exception(QStringLiteral("(ReloadActiveProject) No active document"));
    const S::IKvnDocument Doc(Document);
    if (!Doc.Get_Saved() || Doc.Get_IsNewFile())
        throw Exception(QStringLiteral("(ReloadActiveProject) Active document not saved"));
    // Has to be read before the document is closed, since it is needed to open it again.
    const String FileName = Doc.Get_FileName();
    Doc.Close(false, String());
    S::IKvnDocuments(S::IKvnApplication(SharedKvnApplication()).Get_Documents()).Open(FileName);
}

// Does all the loading in one go: code page check, project texts, dictionary, then the change to
// the translation page and a first automatic translation. Both buttons stay disabled meanwhile.
// Every way out must call Restore exactly once, as the override cursor is a stack.
void TFormMainForm::SetupLoadingPage()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    BtnOk->setEnabled(false);
    BtnCancel->setEnabled(false);
    const auto Restore = [this] {
        QApplication::restoreOverrideCursor();
        BtnOk->setEnabled(true);
        BtnCancel->setEnabled(true);
    };
    try {
        const TLangID From = FromLanguage();
        TLangIDList Targets;
        Targets.Add(ToLanguage());
        TLangIDArray Pair{From, ToLanguage()};
        // Starts as true so that a negative result of the check without any question to the user
        // does not stop the loading. Only an answer other than Ignore makes it false.
        bool Ignored = true;
        const bool Installed = CheckLanguageCodepages(
            Pair,
            [this, &Ignored](void*, TLangID ALang, int ACodePage, bool& ACancel) {
                const String Text = Format(TlGetLanguageText(45066),
                                           {LangIDToName(ALang, 3), String::number(ACodePage)}) +
                                    QStringLiteral("\n\n") + TlGetLanguageText(45067) +
                                    QStringLiteral("\n") + TlGetLanguageText(45068);
                // The wait cursor is taken off for the message and put back afterwards, which
                // keeps the cursor stack at the depth Restore expects.
                QApplication::restoreOverrideCursor();
                const auto Answer = QMessageBox::warning(this, TlGetLanguageText(31), Text,
                                                         QMessageBox::Cancel | QMessageBox::Ignore);
                QApplication::setOverrideCursor(Qt::WaitCursor);
                ACancel = Answer != QMessageBox::Ignore;
                Ignored = !ACancel;
            },
            nullptr);
        if (!Installed && !Ignored) {
            PageControl1->setCurrentIndex(pgStart);
            Restore();
            return;
        }
        FProgressHelper->SetProgressBar(ProgressBarLoadingProjectTexts);
        // Stands in until UpdateSummary can count the texts.
        LabelTop->setText(QStringLiteral("..."));
        {
            // The block ends this manager's life before the helper is given the next bar.
            const std::shared_ptr<IProgressManager> Loading =
                FProgressHelper->GetProgressManager(String(), String());
            FTranslationFrame->InitFrame(From, Targets, Loading.get());
        }
        // Fills the bar, whatever fraction was reported last.
        ProgressBarLoadingProjectTexts->setValue(ProgressBarLoadingProjectTexts->maximum());
        LabelOpeningDictionary->show();
        FProgressHelper->SetProgressBar(ProgressBarOpeningDictionary);
        // InitFrame may already have left a dictionary active; then there is nothing to open.
        if (!FTranslationFrame->ActiveDictionary()) {
            const std::shared_ptr<IProgressManager> Opening =
                FProgressHelper->GetProgressManager(String(), String());
            FTranslationFrame->LoadActiveDictionary(Opening.get());
        }
        // Back to the bar at the bottom, which TMainProgressManager shows and which Execute uses
        // later on.
        FProgressHelper->SetProgressBar(ProgressBar);
        PageControl1->setCurrentIndex(pgTranslation);
        // Comes before the columns are sized, so that they are fitted to the window's new width.
        SetupTranslationPage();
        TCustomTranslationGrid* Grid = FTranslationFrame->GridFrame();
        Grid->AutosizeGridColumnsStart();
        // With a dictionary the missing texts are looked up at once; without one the user is only
        // told so, under the caption of the action that would do it.
        if (FTranslationFrame->ActiveDictionary()) {
            FTranslationFrame->TranslateUsingDictionary();
        } else {
            QAction* Action = Grid->Action(QStringLiteral("ActionTranslateUsingDictionary"));
            QMessageBox::information(
                this, Action ? Action->text() : windowTitle(),
                Format(TlGetLanguageText(45077),
                       {LangIDToName(From, 3), LangIDToName(ToLanguage(), 3)}));
        }
        // After the lookup, so that texts it has filled in no longer count as missing.
        UpdateSummary();
        Grid->GotoEmpty(Grid->LanguageToColumn(ToLanguage()));
        if (Grid->StringGrid->focusPolicy() != Qt::NoFocus)
            Grid->StringGrid->setFocus();
        Grid->SetEditMode(true);
        Restore();
    } catch (...) {
        // Cursor and buttons are put right before the dialog is closed, and the error then goes on
        // to the caller.
        Restore();
        reject();
        throw;
    }
}

void TFormMainForm::SetupTranslationPage()
{
    setWindowTitle(TlGetLanguageText(45213));
    // Stored as soon as the texts are loaded, so the chosen pair is remembered even if the wizard
    // is cancelled from here on.
    StoreSettings();
    setMinimumWidth(500);
    // Enter belongs to the grid from now on and must not press Cancel.
    BtnCancel->setAutoDefault(false);
    // Wide enough for the grid's tool bar, so no button goes to its overflow menu.
    const int BarWidth = TCustomTranslationGrid::ToolBarFullWidth(
        FTranslationFrame->GridFrame()->ToolBarTranslations);
    // The third and fourth values are width and height, not edges. A tool bar of 640 gives a
    // default width of 672, while one of 500 gives 532 and is raised to 600.
    TFormRectSaver::LoadFormRect(this, TRect{x(), y(), std::max(600, BarWidth + 32), 400});
    BtnOk->setText(TlGetLanguageText(45211));
}

void TFormMainForm::StoreSettings()
{
    // A reference into the shared configuration, so the assignments change it directly and the
    // save at the end writes them out.
    TMisc& Misc = GetTranslateConfig().App().Misc();
    Misc.ShowOnlyLanguagesWithDictionary = ChkShowOnlyLanguagesWithDictionary->isChecked();
    Misc.LastSrcLanguage = FromLanguage();
    Misc.LastDstLanguage = ToLanguage();
    SaveTranslateConfig();
}

// Recounts from the translation each time. The texts are joined before formatting, so the total
// and the number missing fill the placeholders in the order they appear across both.
void TFormMainForm::UpdateSummary()
{
    const TTranslation& Translation = FTranslationFrame->Translation();
    const int Count = Translation.TextCount();
    const int Missing = Translation.DoCount(TTextFilter::tfWithMissingTranslations);
    LabelTop->setText(
        Format(TlGetLanguageText(45075) + QStringLiteral(". ") + TlGetLanguageText(45209),
               {Count, Missing}) +
        QStringLiteral("\n") + TlGetLanguageText(45076));
}

// Creates the translated project after up to two questions. Each way back before the run leaves
// the wizard open with the work intact; only a finished run closes it.
void TFormMainForm::Execute()
{
    TCustomTranslationGrid* Grid = FTranslationFrame->GridFrame();
    TTranslation& Translation = FTranslationFrame->Translation();
    // Becomes true only if the user agrees to go on with missing translations.
    bool KeepSource = false;
    if (Translation.DoCount(TTextFilter::tfWithMissingTranslations) > 0) {
        Grid->GotoEmpty(Grid->LanguageToColumn(ToLanguage()));
        // Names and codes often stay as they are: the source text may stand for them.
        if (QMessageBox::question(this, TlGetLanguageText(45079),
                                  TlGetLanguageText(45078) + QStringLiteral("\n\n") +
                                      TlGetLanguageText(65101),
                                  QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
            // Back to editing, in the cell GotoEmpty has just gone to.
            Grid->StringGrid->setFocus();
            Grid->SetEditMode(true);
            return;
        }
        // Text still being typed in a cell is taken over first; if that is refused, the run does
        // not start.
        if (!Grid->SaveModifiedCell())
            return;
        // Only the copy gets them: a kept source text is no translation, so it stays out of
        // the dictionary and the next run still finds it missing.
        KeepSource = true;
    }
    // Texts changed since they went into the dictionary are offered to it (or to a new one).
    if (FTranslationFrame->HasTextsNotAddedToDictionary()) {
        const bool WithDictionary = FTranslationFrame->ActiveDictionary() != nullptr;
        const String Question =
            WithDictionary ? TlGetLanguageText(45212)
                           : Format(TlGetLanguageText(45214), {LangIDToName(FromLanguage(), 3),
                                                               LangIDToName(ToLanguage(), 3)});
        const auto Answer =
            QMessageBox::question(this, TlGetLanguageText(45079), Question,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (Answer == QMessageBox::Cancel)
            return;
        // No goes on without touching the dictionary. Yes goes on only if the texts were really
        // added, or the new dictionary made.
        if (Answer == QMessageBox::Yes &&
            !(WithDictionary ? FTranslationFrame->AddTextsToDictionary()
                             : FTranslationFrame->CreateDictionaryFromTexts()))
            return;
    }
    const std::shared_ptr<IProgressManager> Progress = FProgressHelper->GetProgressManager(
        TlGetLanguageText(54097) + QStringLiteral("..."), String());
    const std::unique_ptr<TCreateTranslatedProject> Run =
        CreateTranslatedProject(Translation, Progress.get(), KeepSource);
    // The run is awaited here, and anything but 0 becomes an exception carrying the run's own
    // message. The flags below are then not cleared, so the translations still count as modified.
    if (TFrameTranslation::WaitForRun(*Run) != 0)
        throw Exception(QStringLiteral("Unexpected error: ") + Run->LastErrorMsg());
    // Must come before accept, which goes through done and CloseQuery and would otherwise ask
    // about translations that are already in the copy.
    Grid->SetModified(false);
    Grid->SetModifiedTranslations(false);
    hide();
    const String Closing = OptionalToolText(61958);
    // The copy is the project just made and now active; the source keeps its own name.
    const kvn::KvnPtr<kvn::IKvnDocument> Made = Run->Result().Copy;
    // Without a copy in the result, the name of the source project is used.
    const String MadeName =
        Made ? S::IKvnDocument(Made).Get_FileName() : Translation.ProjectFilename();
    // The closing message is optional. It has no parent, since the wizard is hidden by now.
    // completeBaseName drops only the last extension, so "plan.v2.ext" is shown as "plan.v2".
    if (!Closing.isEmpty())
        QMessageBox::information(nullptr, windowTitle(),
                                 Format(Closing, {QFileInfo(MadeName).completeBaseName()}));
    accept();
}

// The inner block destroys the options dialog before events are processed and the lists rebuilt.
// The rebuild takes in the active dictionaries as they are afterwards and keeps the chosen pair
// where it is still offered.
void TFormMainForm::ShowOptions()
{
    const TNormalizeTopMost Normal(this);
    {
        TFormOptions Options(this);
        Options.exec();
    }
    QApplication::processEvents();
    FillLanguageLists(ChkShowOnlyLanguagesWithDictionary->isChecked(), FromLanguage(),
                      ToLanguage());
}

// Visibility follows the running task, while the enabled state and icon follow the grid's
// permission. A task can thus show a stop button that is disabled for the moment.
void TFormMainForm::ActionAbortUpdate()
{
    const bool Allowed = FTranslationFrame->GridFrame()->AbortAllowed();
    ActionAbort->setVisible(FAbortableTaskInProgress);
    ActionAbort->setEnabled(Allowed);
    BtnStop->setVisible(FAbortableTaskInProgress);
    ActionAbort->setIcon(
        style()->standardIcon(Allowed ? QStyle::SP_BrowserStop : QStyle::SP_DialogApplyButton));
}

void TFormMainForm::BtnStopClick()
{
    // Pressed by hand and painted at once through processEvents, so the click is seen before the
    // abort is carried out.
    BtnStop->setDown(true);
    QApplication::processEvents();
    FProgressHelper->Abort();
    BtnStop->setDown(false);
}

namespace {

// Throws instead of returning a result, because it is used inside a constructor's initialiser,
// where there is no other way to stop.
void RequireMainThread()
{
    if (QThread::currentThread() != qApp->thread())
        throw Exception(QStringLiteral("Only allowed in mainthread"));
}

} // namespace

// The comma expression makes the thread check run before the owner's helper is touched or the base
// class built. If it throws, the object never existed and its destructor does not run.
TMainProgressManager::TMainProgressManager(TFormMainForm* AOwner, const String& ACaption,
                                           bool AAbortable)
    : THlpProgressManager((RequireMainThread(), &AOwner->ProgressHelper()), ACaption, String()),
      FOwner(AOwner)
{
    AOwner->ProgressBar->setValue(0);
    AOwner->ProgressBar->show();
    AOwner->ProgressBarLabel->show();
    AOwner->SetAbortableTaskInProgress(AAbortable);
    AOwner->ActionAbortUpdate();
    // ActionAbortUpdate may have chosen the other icon if the grid does not allow an abort yet; a
    // new task starts with the stop sign all the same.
    AOwner->ActionAbort->setIcon(AOwner->style()->standardIcon(QStyle::SP_BrowserStop));
    AOwner->update();
}

// Undoes what the constructor showed, so the bar is visible exactly as long as the task holds its
// manager. Nothing is done if the form has already gone.
TMainProgressManager::~TMainProgressManager()
{
    // A destructor must not throw: away from the main thread the bar is left to the form.
    if (QThread::currentThread() != qApp->thread() || !FOwner)
        return;
    FOwner->ProgressBar->hide();
    FOwner->ProgressBarLabel->hide();
    FOwner->SetAbortableTaskInProgress(false);
    FOwner->ActionAbortUpdate();
    FOwner->update();
}

// May be called from a worker thread: the widgets are touched only in the function sent to the
// main thread. That function holds a guarded pointer and a flag, not this object, because a queued
// call can run after the manager or the form has been destroyed.
void TMainProgressManager::Progress(double AFraction)
{
    THlpProgressManager::Progress(AFraction);
    FFractionFinished = AFraction;
    QPointer<TFormMainForm> Owner = FOwner;
    // From 99 percent on the work counts as done: 0.5 leaves the icon to ActionAbortUpdate, 0.995
    // sets the tick.
    const bool Finished = AFraction >= 0.99;
    QMetaObject::invokeMethod(
        qApp,
        [Owner, Finished] {
            if (!Owner)
                return;
            Owner->ActionAbortUpdate();
            if (Finished)
                Owner->ActionAbort->setIcon(
                    Owner->style()->standardIcon(QStyle::SP_DialogApplyButton));
        },
        QThread::currentThread() == qApp->thread() ? Qt::DirectConnection : Qt::QueuedConnection);
}

// Finds a free name beside the old dictionary: "Words.dic" becomes "Words.DIC.BAK", then
// "Words.DIC.BAK~1" and so on. After 100 tries the last name is returned even if it is taken, so
// the caller has to expect a failing rename.
String TFormMainForm::DicBackupName(const String& AFilename)
{
    const String Base = QFileInfo(AFilename).dir().filePath(
        QFileInfo(AFilename).completeBaseName() + QStringLiteral(".DIC.BAK"));
    String Result = Base;
    for (int N = 1; N <= 100 && QFileInfo::exists(Result); ++N)
        Result = Base + QStringLiteral("~") + String::number(N);
    return Result;
}

// Offers to convert old dictionary files and makes the new ones active. Each converted file is
// renamed at once, so that it is not offered again next time. Nothing is shown if there are no
// such files.
void TFormMainForm::CheckUpdateDICfile(QWidget* AOwner)
{
    QStringList Files;
    if (!TDicFileImport::FindDicFiles(Files))
        return;
    QStringList Names;
    for (const String& File : Files)
        Names << QFileInfo(File).fileName();
    const String Question = TlGetLanguageText(45080) + QStringLiteral("\n") +
                            TlGetLanguageText(45081) + QStringLiteral("\n(") +
                            Names.join(QStringLiteral(", ")) + QStringLiteral(")\n\n") +
                            TlGetLanguageText(45082) + QStringLiteral("\n");
    if (QMessageBox::information(AOwner, TlGetLanguageText(45083), Question,
                                 QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    bool Added = false;
    for (const String& File : Files) {
        QStringList Created;
        bool Cancelled = false;
        ConvertDicFile(AOwner, File, Created, Cancelled);
        // Leaves before the rename, so a cancelled file keeps its name and is offered again. Files
        // finished earlier stay converted and active.
        if (Cancelled)
            break;
        // AddFromFile stands first in the condition so that it is called for every new file; the
        // other way round, the first success would skip the rest.
        for (const String& New : Created)
            Added = ActiveDictionaries().AddFromFile(New) != nullptr || Added;
        const String Backup = DicBackupName(File);
        // QFile::rename does not overwrite, so an existing backup is never lost; the message tells
        // that case from other failures.
        if (!QFile::rename(File, Backup))
            throw EInOutError(QStringLiteral("Cannot rename \"%1\" to \"%2\": %3")
                                  .arg(File, Backup,
                                       QFileInfo::exists(Backup)
                                           ? QStringLiteral("the file already exists")
                                           : QStringLiteral("access denied")));
    }
    // Reached after a cancel too, so dictionaries added before it are still shown.
    if (Added)
        ShowActiveDictionariesWindow(AOwner);
}

void RegisterMainForm()
{
    // Only the factory is registered here; the wizard is built when it is called. An exception
    // from the conversion goes to the caller before any wizard exists.
    SetMainFormFactory([](QWidget* AParent) -> QDialog* {
        // Old dictionary files are offered for conversion before the wizard shows.
        TFormMainForm::CheckUpdateDICfile(AParent);
        return new TFormMainForm(AParent);
    });
}

} // namespace translation
