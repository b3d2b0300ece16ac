/*
 * Provides the dialogs for importing dictionary files and hooks them into the import code. One
 * dialog assigns a language to each column name of a file, another lets the user tick the
 * dictionaries to create, and a file question insists on a name that is not yet taken.
 * RegisterDictionaryDialogs hands these over as callbacks, together with a progress window and a
 * message box, so the import code can ask its questions without knowing the dialogs. It has to run
 * before an import that is meant to ask.
 */
#include "plugins/translation/gui/DicImportDialogs.h"

#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"
#include "plugins/translation/core/DictionaryDB.h"
#include "plugins/translation/core/TextUtils.h"
#include "tools/toolkit/FormExecution.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>

namespace translation {

namespace {

// Drops the first folder of a folder part; "\" alone becomes empty.
String DropFirstFolder(String AFolder, QChar ASep)
{
    if (AFolder == String(ASep))
        return {};
    // The leading separator is taken off for the search and put back at the end; otherwise it
    // would be found as the end of an empty first folder.
    const bool Lead = AFolder.startsWith(ASep);
    if (Lead)
        AFolder.remove(0, 1);
    // Dots left by an earlier call are removed first, so they never pile up: "\...\b\c\" becomes
    // "\...\c\".
    if (AFolder.startsWith(QStringLiteral("...") + ASep))
        AFolder.remove(0, 4);
    const qsizetype Next = AFolder.indexOf(ASep);
    // "\a\b\" becomes "\...\b\". When no separator is left there is no folder to drop, and the
    // part becomes empty.
    AFolder = Next < 0 ? String() : QStringLiteral("...") + ASep + AFolder.mid(Next + 1);
    if (Lead)
        AFolder.prepend(ASep);
    return AFolder;
}

String CapitalFirst(String AText)
{
    // Only a to z are raised; an empty text or another first character comes back unchanged.
    if (!AText.isEmpty() && AText[0] >= u'a' && AText[0] <= u'z')
        AText[0] = AText[0].toUpper();
    return AText;
}

} // namespace

// Shortens a path from the left until it fits, keeping the file name whole. Measured in
// characters, "C:\data\dic\a.mdb" goes through "C:\...\dic\a.mdb" (16), "C:\...\a.mdb" (12) and
// "...\a.mdb" (9) to "a.mdb"; a width of 12 stops at the second step. The measuring function is
// passed in, so the steps do not depend on a font.
String ShortenPathToWidth(const String& APath, const std::function<int(const String&)>& AWidthOf,
                          int AWidth)
{
    // One backslash anywhere makes it the separator; a path without any is split at slashes.
    const QChar Sep = APath.contains(u'\\') ? QChar(u'\\') : QChar(u'/');
    String Drive;
    String Rest = APath;
    if (APath.size() >= 2 && APath[1] == u':') {
        Drive = APath.left(2);
        Rest = APath.mid(2);
    }
    const qsizetype Last = Rest.lastIndexOf(Sep);
    // The folder part keeps its closing separator, so that drive, folder and name can simply be
    // joined again.
    String Folder = Last < 0 ? String() : Rest.left(Last + 1);
    const String Name = Last < 0 ? Rest : Rest.mid(Last + 1);
    const String Ellipsis = String(Sep) + QStringLiteral("...") + Sep;
    // Ends when the text fits or only the name is left. The name is never cut, so the result can
    // still be wider than AWidth.
    while ((!Folder.isEmpty() || !Drive.isEmpty()) && AWidthOf(Drive + Folder + Name) > AWidth) {
        // With only the dots left between drive and name, the drive goes next, along with the
        // separator in front of the dots. A further round then empties the folder, since
        // DropFirstFolder finds nothing behind the dots.
        if (Folder == Ellipsis) {
            Drive.clear();
            Folder = QStringLiteral("...") + Sep;
        } else if (!Folder.isEmpty()) {
            Folder = DropFirstFolder(Folder, Sep);
        } else {
            // Reached when the folder part is empty but a drive remains, as in "C:a.mdb".
            Drive.clear();
        }
    }
    return Drive + Folder + Name;
}

String ShortenPathToWidth(const String& APath, const QFontMetrics& AMetrics, int AWidth)
{
    return ShortenPathToWidth(
        APath, [&AMetrics](const String& AText) { return AMetrics.horizontalAdvance(AText); },
        AWidth);
}

TFormDicFileLanguageImport::TFormDicFileLanguageImport(QWidget* AOwner) : QDialog(AOwner)
{
    setObjectName(QStringLiteral("FormDicFileLanguageImport"));
    setWindowTitle(GetToolString(45115));
    SPleaseSelectAnItem = GetToolString(5029);
    SDictionary = GetToolString(45122) + QStringLiteral(": ");
    auto* Layout = new QVBoxLayout(this);
    LabelDictionary = new QLabel(this);
    QFont Bold = LabelDictionary->font();
    Bold.setBold(true);
    LabelDictionary->setFont(Bold);
    LabelDictionary->setMinimumWidth(440);
    LabelPleaseSelectLanguage = new QLabel(GetToolString(45205), this);
    LabelPleaseSelectLanguage->setWordWrap(true);
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setWidgetResizable(true);
    auto* Inner = new QWidget(ScrollBox1);
    FRows = new QVBoxLayout(Inner);
    // The stretch stays the last item and pushes the rows to the top; SetLangStrings inserts in
    // front of it.
    FRows->addStretch();
    ScrollBox1->setWidget(Inner);
    Layout->addWidget(LabelDictionary);
    Layout->addWidget(LabelPleaseSelectLanguage);
    Layout->addWidget(ScrollBox1, 1);
    AddOkCancelRow(this, Layout, BtnOk, BtnCancel);
    // AddOkCancelRow has connected OK straight to accept. That connection must go before the next
    // line adds the checking one, or the dialog would close with languages still not chosen.
    disconnect(BtnOk, nullptr, this, nullptr);
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    const TLanguageObjects Objects;
    for (int I = 0; I < Objects.Count(); ++I) {
        // Both lists are filled together and stay parallel: the same index gives a language's
        // code, its name and its place in each combo box.
        FInstalledLangCodes.push_back(Objects.GetItem(I)->LangID());
        FLangNames.append(Objects.GetItem(I)->Name());
    }
    resize(520, 360);
}

void TFormDicFileLanguageImport::SetDictionaryFilename(const String& AFilename)
{
    const QFontMetrics Metrics(LabelDictionary->font());
    // The space left for the path is the label's minimum width less the text in front of it,
    // measured in the label's own bold font.
    const int Width = LabelDictionary->minimumWidth() - Metrics.horizontalAdvance(SDictionary);
    LabelDictionary->setText(SDictionary + ShortenPathToWidth(AFilename, Metrics, Width));
}

// Returns the language whose name is most like AName, or 0 if nothing scores above zero. There is
// no lower limit, so even a weak likeness gives a guess, which the user can change in the combo
// box. The result may come from the fixed names and need not be installed, so the caller has to
// look it up.
TLangID TFormDicFileLanguageImport::GuessLanguage(const String& AName) const
{
    static const std::pair<const char*, TLangID> OldNames[] = {{"engelsk", 0x0409},
                                                               {"tysk", 0x0407},
                                                               {"spansk", 0x040A},
                                                               {"svensk", 0x041D},
                                                               {"fransk", 0x040C}};
    double Best = 0;
    TLangID Guess = 0;
    const auto Consider = [&](const String& ACandidate, TLangID ALang) {
        const double Score = RatcliffSimilarity(AName, ACandidate, false);
        // Only a better score replaces the guess; on a tie the earlier candidate stays, which
        // favours the fixed names tried first.
        if (Score > Best) {
            Best = Score;
            Guess = ALang;
        }
    };
    for (const auto& [Name, Lang] : OldNames)
        Consider(QString::fromLatin1(Name), Lang);
    // A score of 100 ends the search. It is tested between languages, so all the names of one
    // language are still compared.
    for (std::size_t I = 0; I < FInstalledLangCodes.size() && Best < 100; ++I) {
        const TLangID Lang = FInstalledLangCodes[I];
        Consider(FLangNames[int(I)], Lang);
        Consider(LanguageName(Lang, 3), Lang);
        Consider(GetLocaleString(Lang, LOCALE_SNATIVELANGNAME), Lang);
        Consider(GetLocaleString(Lang, LOCALE_SENGLANGUAGE), Lang);
        Consider(GetLocaleString(Lang, LOCALE_SLANGUAGE), Lang);
    }
    return Guess;
}

void TFormDicFileLanguageImport::SetLangStrings(const QStringList& ALines)
{
    for (int I = 0; I < ALines.size(); ++I) {
        auto* Row = new QWidget;
        auto* RowLayout = new QHBoxLayout(Row);
        RowLayout->setContentsMargins(0, 0, 0, 0);
        auto* Label = new QLabel(ALines[I], Row);
        Label->setMinimumWidth(160);
        auto* Combo = new QComboBox(Row);
        Combo->addItems(FLangNames);
        // Nothing is selected unless the guess below is found, and BtnOkClick does not let an
        // empty row pass.
        Combo->setCurrentIndex(-1);
        const TLangID Guess = GuessLanguage(ALines[I]);
        // The position in the code list is also the position in the combo box. A guess that is not
        // installed leaves the row empty.
        const auto It = std::find(FInstalledLangCodes.begin(), FInstalledLangCodes.end(), Guess);
        if (Guess != 0 && It != FInstalledLangCodes.end())
            Combo->setCurrentIndex(int(It - FInstalledLangCodes.begin()));
        RowLayout->addWidget(Label);
        RowLayout->addWidget(Combo, 1);
        // Goes in just before the closing stretch, so the rows keep the order of ALines. The
        // layout also gives the row its parent, which it was created without.
        FRows->insertWidget(FRows->count() - 1, Row);
        FEdits.push_back(Label);
        FCmbs.push_back(Combo);
    }
}

// One entry per row, in the order of the lines given to SetLangStrings, so the caller can match
// them by index. A row without a choice gives 0; after OK there is none, because BtnOkClick checks
// every row first.
TLangIDArray TFormDicFileLanguageImport::Languages() const
{
    TLangIDArray Result;
    for (QComboBox* Combo : FCmbs)
        Result.push_back(Combo->currentIndex() < 0
                             ? TLangID(0)
                             : FInstalledLangCodes[std::size_t(Combo->currentIndex())]);
    return Result;
}

void TFormDicFileLanguageImport::BtnOkClick()
{
    // Stops at the first row without a language, reports it and puts the focus there, so the user
    // is led through the gaps one at a time. The dialog stays open until every row has a choice.
    for (QComboBox* Combo : FCmbs)
        if (Combo->currentIndex() < 0) {
            ToolMessageDlg(SPleaseSelectAnItem, windowTitle(), TToolDialogType::Error, 0,
                           QMessageBox::Ok, QMessageBox::Ok);
            Combo->setFocus();
            return;
        }
    accept();
}

TFormSelectDictionariesToCreateConvert::TFormSelectDictionariesToCreateConvert(
    QWidget* AOwner, const String& AOldFilename, const TLangIDArray& ALanguages)
    : QDialog(AOwner), FLangs(ALanguages), FOldFilename(AOldFilename)
{
    setObjectName(QStringLiteral("FormSelectDictionariesToCreateConvert"));
    setWindowTitle(GetToolString(45115));
    auto* Layout = new QVBoxLayout(this);
    MemoSelectDictionariesToCreate = new QPlainTextEdit(GetToolString(45207), this);
    MemoSelectDictionariesToCreate->setReadOnly(true);
    MemoSelectDictionariesToCreate->setMaximumHeight(90);
    ChkListbox = new QListWidget(this);
    const String To = GetToolString(45085).toLower();
    // The first language of a combination is the one translated from, and the rest are listed
    // behind it as the targets.
    for (const TLangIDArray& Combination : TDicFileImport::GetLanguageCombinations(FLangs)) {
        QStringList Others;
        for (std::size_t I = 1; I < Combination.size(); ++I)
            Others.append(LanguageName(Combination[I], 3));
        auto* Item = new QListWidgetItem(CapitalFirst(LanguageName(Combination.front(), 3)) + u' ' +
                                             To + u' ' + Others.join(QStringLiteral(", ")),
                                         ChkListbox);
        Item->setFlags(Item->flags() | Qt::ItemIsUserCheckable);
        Item->setCheckState(Qt::Unchecked);
    }
    Layout->addWidget(MemoSelectDictionariesToCreate);
    Layout->addWidget(ChkListbox, 1);
    AddOkCancelRow(this, Layout, BtnOk, BtnCancel);
    // Nothing is ticked at first, and an empty selection must not be accepted; TicksChanged
    // enables the button with the first tick.
    BtnOk->setEnabled(false);
    // Connected only after the list is filled: setting the check states above would otherwise call
    // TicksChanged before BtnOk exists.
    connect(ChkListbox, &QListWidget::itemChanged, this, [this] { TicksChanged(); });
    resize(480, 320);
}

void TFormSelectDictionariesToCreateConvert::TicksChanged()
{
    // The list is rebuilt from all ticks on every change, so removing a tick needs no handling of
    // its own and the order follows the rows.
    FDictionariesToCreate.clear();
    for (int I = 0; I < ChkListbox->count(); ++I)
        if (ChkListbox->item(I)->checkState() == Qt::Checked)
            FDictionariesToCreate.push_back(FLangs[std::size_t(I)]);
    BtnOk->setEnabled(!FDictionariesToCreate.empty());
}

// The buttons come back through the reference parameters, so a dialog can disable OK or replace
// its connection afterwards. ADialog becomes their parent and owns them.
void AddOkCancelRow(QDialog* ADialog, QVBoxLayout* ALayout, QPushButton*& AOk,
                    QPushButton*& ACancel)
{
    auto* Buttons = new QHBoxLayout;
    AOk = new QPushButton(GetToolString(1), ADialog);
    AOk->setDefault(true);
    ACancel = new QPushButton(GetToolString(2), ADialog);
    Buttons->addStretch();
    Buttons->addWidget(AOk);
    Buttons->addWidget(ACancel);
    ALayout->addLayout(Buttons);
    QObject::connect(AOk, &QPushButton::clicked, ADialog, &QDialog::accept);
    QObject::connect(ACancel, &QPushButton::clicked, ADialog, &QDialog::reject);
}

// The pattern is given in both cases because file names can be case sensitive on the platform.
String DictionaryFileFilter()
{
    return String(GetToolString(45095))
               .replace(QStringLiteral("%s"),
                        ProgIDUserTypeName(QStringLiteral("ACCESS.DATABASE"))) +
           QStringLiteral(" (*.MDB *.mdb)");
}

// Asks again until the user names a file that does not exist or cancels, which returns an empty
// string. AFolder may be null; otherwise it gets the folder of each accepted choice, even one that
// is then refused because the file exists.
String AskNewDictionaryFile(QWidget* AOwner, const String& ACaption, const String& AProposed,
                            const String& AFilter, const String& AExists,
                            const String& AExistsCaption, String* AFolder)
{
    String Proposed = AProposed;
    for (;;) {
        QApplication::processEvents();
        QFileDialog Dialog(AOwner, ACaption, Proposed, AFilter);
        Dialog.setAcceptMode(QFileDialog::AcceptSave);
        Dialog.setDefaultSuffix(QStringLiteral("MDB"));
        // Existing files are refused below, so a question from the dialog about overwriting would
        // offer something that is not going to happen.
        Dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
            return {};
        const String Chosen = Dialog.selectedFiles().first();
        if (AFolder)
            *AFolder = Dialog.directory().absolutePath();
        if (!QFileInfo::exists(Chosen))
            return Chosen;
        ToolMessageDlg(String(AExists).replace(QStringLiteral("%s"), Chosen), AExistsCaption,
                       TToolDialogType::Error, 0, QMessageBox::Ok, QMessageBox::Ok);
        // The next round opens at the refused name, so the user only has to alter it.
        Proposed = Chosen;
    }
}

TLangIDArray AskDicFileLanguages(const String& AFilename, const QStringList& AHeader)
{
    TFormDicFileLanguageImport Dialog(QApplication::activeWindow());
    Dialog.SetDictionaryFilename(AFilename);
    Dialog.SetLangStrings(AHeader);
    // Cancelling gives an empty array, which is how the caller can tell it from a choice for a
    // file with columns.
    return Dialog.exec() == QDialog::Accepted ? Dialog.Languages() : TLangIDArray();
}

TLangIDArray SelectDictionariesToCreate(QWidget* AOwner, const String& AFilename,
                                        const TLangIDArray& ALanguages, bool& ACancelled)
{
    TFormSelectDictionariesToCreateConvert Dialog(AOwner, AFilename, ALanguages);
    if (Dialog.exec() == QDialog::Accepted)
        return Dialog.DictionariesToCreate();
    // The flag is only ever set here, never cleared, so the caller must pass it in as false.
    ACancelled = true;
    return {};
}

namespace {

String AskConvertedFile(QWidget* AOwner, const String& AProposed)
{
    const TDictionaryFiler Texts;
    return AskNewDictionaryFile(AOwner, Texts.SSelectLocation, AProposed, DictionaryFileFilter(),
                                Texts.SFileExists, Texts.SConvert);
}

} // namespace

void RegisterDictionaryDialogs()
{
    TDicImportQuestions Questions;
    Questions.AskLanguages = [](QWidget*, const String& AFilename, const QStringList& AHeader) {
        return AskDicFileLanguages(AFilename, AHeader);
    };
    Questions.SelectDictionaries = &SelectDictionariesToCreate;
    Questions.AskTargetFile = &AskConvertedFile;
    Questions.ShowWriting = [](QWidget* AOwner, int ACount) -> std::function<void(int)> {
        const TDictionaryFiler Texts;
        // The window is shared with the returned function, which holds it after this lambda ends.
        // It lives until the last copy of that function is gone.
        std::shared_ptr<TFormExecUnabortable> Window =
            ShowWaitWindow(AOwner, Texts.SPleaseWait, Texts.SPleaseWait);
        Window->SetProgressBarEnabled(true);
        // Qt shows a range of 0 to 0 as a busy bar without an end, so a count of 0 is raised to 1.
        Window->ProgressBar->setRange(0, std::max(ACount, 1));
        return [Window](int AIndex) {
            // AIndex counts from 0: with 250 entries the last call passes 249 and fills the bar at
            // 250.
            Window->ProgressBar->setValue(AIndex + 1);
            // Events are handled at 0, 100, 200 and so on, which keeps the window painted without
            // slowing down every entry.
            if (AIndex % 100 == 0) {
                Window->raise();
                QApplication::processEvents();
            }
        };
    };
    SetDicImportQuestions(std::move(Questions));
    TDictionaryStorage::SetMessageHandler([](const String& AText) {
        ToolMessageDlg(AText, String(), TToolDialogType::Information, 0, QMessageBox::Ok,
                       QMessageBox::Ok);
    });
    SetOldDictionaryImporter(
        [](QWidget* AOwner, const String& AFilename, bool& ACancelled, IProgressManager*) {
            // Passes the request on to the import into one new file. The progress manager is not
            // used on this way.
            return TDicFileImport::LoadFromDICFileOneNewFile(AOwner, AFilename, ACancelled);
        });
}

} // namespace translation
