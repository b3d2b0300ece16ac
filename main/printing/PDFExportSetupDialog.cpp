/*
 * Lets the user review the settings of a PDF export and writes them back once they are confirmed.
 * The constructor builds the controls and connects them, Fill copies the export object and the
 * file name into them, and OKBtnClick checks the input before it copies anything back and stores
 * it. Fill has to come before the dialog is shown, because it sets the export pointer that the OK
 * and folder handlers work on. The path edit is the shared state: the folder box, the browse
 * button and the OK step all rewrite it, and its change handler decides whether an overwrite
 * question is due.
 */
#include "printing/PDFExportSetupDialog.h"

#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "platform/rtl/Classes.h"
#include "printing/PDFExport.h"
#include "printing/PrintingServices.h"
#include "uicore/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QVBoxLayout>

namespace {

String T(int ANumber)
{
    return GetLanguageText(Word(ANumber));
}

// The paper list: its entries and the paper each stands for (-1 the automatic size).
const std::pair<int, const char*> PaperEntries[] = {
    {-1, nullptr}, {40, nullptr}, {7, "A3"},      {8, "A4"},      {10, "A5"},     {11, "B4"},
    {12, "B5"},    {0, "Letter"}, {22, "CSheet"}, {23, "DSheet"}, {24, "ESheet"},
};

const char* Resolutions[] = {"96", "150", "300", "600", "1200"};

} // namespace

TPDFExportSetupDialog::TPDFExportSetupDialog(TDocWindow* ADocWindow, QWidget* AParent)
    : QDialog(AParent), Docwindow(ADocWindow)
{
    setObjectName(QStringLiteral("TPDFExportSetupDialog"));
    setWindowTitle(T(2747));
    if (ADocWindow && ADocWindow->DrawControl())
        LayControl = ADocWindow->DrawControl()->LayControl;
    else
        LayControl.LaysModes.fill(3);
    auto* Main = new QVBoxLayout(this);
    auto* Form = new QFormLayout;
    Main->addLayout(Form);
    auto* FileRow = new QHBoxLayout;
    FilenameEdit = new QLineEdit;
    // Named for the scripts that read the dialog back.
    FilenameEdit->setObjectName(QStringLiteral("FilenameEdit"));
    SpeedButton1 = new QPushButton(QStringLiteral("..."));
    FileRow->addWidget(FilenameEdit);
    FileRow->addWidget(SpeedButton1);
    Form->addRow(T(2757), FileRow);
    PaperSizeBox = new QComboBox;
    // The paper number travels as item data, so other code reads currentData and not the position:
    // "A4" is the fourth entry but carries 8.
    for (const auto& [Paper, Name] : PaperEntries)
        PaperSizeBox->addItem(Paper == -1   ? T(2755)
                              : Paper == 40 ? T(2756)
                                            : QString::fromLatin1(Name),
                              Paper);
    Form->addRow(T(2765), PaperSizeBox);
    CustomPaperSizePanel = new QWidget;
    auto* Custom = new QHBoxLayout(CustomPaperSizePanel);
    PaperWidthEdit = new QLineEdit;
    PaperHeightEdit = new QLineEdit;
    // The validator only limits what can be typed. An empty text or a lone comma passes it, so
    // OKBtnClick still has to parse the numbers.
    const auto* Digits = new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*[.,]?[0-9]*")), this);
    PaperWidthEdit->setValidator(Digits);
    PaperHeightEdit->setValidator(Digits);
    Custom->addWidget(PaperWidthEdit);
    Custom->addWidget(new QLabel(QStringLiteral("x")));
    Custom->addWidget(PaperHeightEdit);
    Custom->addWidget(new QLabel(QStringLiteral("mm")));
    Form->addRow(QString(), CustomPaperSizePanel);
    cbResolution = new QComboBox;
    for (const char* R : Resolutions)
        cbResolution->addItem(QString::fromLatin1(R));
    auto* ResRow = new QHBoxLayout;
    ResRow->addWidget(cbResolution);
    ResRow->addWidget(new QLabel(T(2764)));
    Form->addRow(T(2762), ResRow);
    cbAlternativeKvnFont = new QComboBox;
    // The combo index equals the font's index in TextFonts. Entry 0 is kept and only shown under
    // another text, because dropping it would shift all later fonts by one.
    if (TDefsObject* D = Defs())
        if (TStringList* Fonts = D->TextFonts())
            for (int i = 0; i < Fonts->Count(); ++i)
                cbAlternativeKvnFont->addItem(i == 0 ? T(2922) : Fonts->Strings(i));
    // Without a font list, index 0 still has to exist, since Fill falls back to it.
    if (cbAlternativeKvnFont->count() == 0)
        cbAlternativeKvnFont->addItem(T(2922));
    Form->addRow(Format(T(2760), {String()}), cbAlternativeKvnFont);
    FontHint = new QLabel(QStringLiteral("TrueType fonts are always embedded as subsets."));
    Form->addRow(QString(), FontHint);
    // Takes the member pointer by reference, so each call creates the box, stores it in its field
    // and appends a row; the order of calls is the order on screen.
    auto Check = [&](QCheckBox*& ABox, int ANumber) {
        ABox = new QCheckBox(T(ANumber));
        Form->addRow(QString(), ABox);
    };
    Check(ChkInsertLinks, 2758);
    Check(chkInsertInfoHints, 2759);
    Check(chkInsertLineInfoHints, 4743);
    Check(chkBlackColors, 2761);
    Check(chkOpenPDFFile, 2763);
    Check(chkUsePDFOutputFolder, 4227);
    Check(LayersDimmed, 2489);
    auto* Buttons = new QHBoxLayout;
    Showlayers = new QPushButton(T(525));
    UpdateListsBtn = new QPushButton(T(412));
    OKBtn = new QPushButton(GetLanguageTextNoHotkey(119));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(GetLanguageTextNoHotkey(56));
    Buttons->addWidget(Showlayers);
    Buttons->addWidget(UpdateListsBtn);
    Buttons->addStretch();
    Buttons->addWidget(OKBtn);
    Buttons->addWidget(CancelBtn);
    Main->addLayout(Buttons);
    // Both buttons depend on functions installed in PrintingServices when the dialog is built.
    // OKBtnClick later reads the enabled state of UpdateListsBtn to know whether offering an
    // update makes sense.
    Showlayers->setEnabled(bool(PrintingServices().ShowLayers));
    UpdateListsBtn->setEnabled(bool(PrintingServices().UpdateAllLists));
    // The screen's resolution when the list has it.
    const int Screen = QGuiApplication::primaryScreen()
                           ? qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch())
                           : 96;
    cbResolution->setCurrentIndex(cbResolution->findText(QString::number(Screen)));

    connect(PaperSizeBox, &QComboBox::currentIndexChanged, this, [this] { PaperSizeBoxChange(); });
    // The dialog closes only when OKBtnClick returns true; a refused check leaves it open with the
    // input intact.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        if (OKBtnClick())
            accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Uses clicked and not toggled, so only the user's own click moves the path. The setChecked
    // calls in Fill and in the browse handler leave the path alone.
    connect(chkUsePDFOutputFolder, &QCheckBox::clicked, this, [this](bool AOn) {
        if (!FPdfExport)
            return;
        if (AOn)
            MoveIntoFolder(FPdfExport->PDFOutputFolder);
        else if (Docwindow && Docwindow->Drawing())
            MoveIntoFolder(QFileInfo(Docwindow->Drawing()->FileName).path());
    });
    // Runs on every change of the text, including those made by code. A path other than the given
    // one, ignoring case, calls for the overwrite question; typing the given name back cancels it.
    connect(FilenameEdit, &QLineEdit::textChanged, this, [this](const QString& AText) {
        doFileExistsCheck = AText.compare(FGivenName, Qt::CaseInsensitive) != 0;
    });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] {
        const String Chosen = QFileDialog::getSaveFileName(this, T(2747), FilenameEdit->text(),
                                                           QStringLiteral("PDF (*.pdf)"));
        if (Chosen.isEmpty())
            return;
        // A file picked outside the output folder switches the folder option off, otherwise
        // OKBtnClick would move the path back into that folder.
        if (chkUsePDFOutputFolder->isChecked() && FPdfExport &&
            QFileInfo(Chosen).path().compare(FPdfExport->PDFOutputFolder, Qt::CaseInsensitive))
            chkUsePDFOutputFolder->setChecked(false);
        FilenameEdit->setText(Chosen);
        // Must follow setText, whose change handler may just have set the flag. The save dialog
        // has already asked about overwriting.
        doFileExistsCheck = false;
    });
    connect(Showlayers, &QPushButton::clicked, this, [this] {
        if (Docwindow && Docwindow->Drawing() && PrintingServices().ShowLayers)
            PrintingServices().ShowLayers(LayControl, *Docwindow->Drawing(), false);
    });
    connect(UpdateListsBtn, &QPushButton::clicked, this, [this] {
        if (Docwindow && PrintingServices().UpdateAllLists) {
            PrintingServices().UpdateAllLists(*Docwindow);
            ListHasBeenUpdatet = true;
        }
    });
    PaperSizeBoxChange();
}

void TPDFExportSetupDialog::PaperSizeBoxChange()
{
    CustomPaperSizePanel->setVisible(PaperSizeBox->currentData().toInt() == 40);
}

// Swaps the directory and keeps the file name: "/work/plan.pdf" with the folder "/out" becomes
// "/out/plan.pdf". An empty folder leaves the path unchanged.
void TPDFExportSetupDialog::MoveIntoFolder(const String& AFolder)
{
    if (AFolder.isEmpty())
        return;
    FilenameEdit->setText(QDir(AFolder).filePath(QFileInfo(FilenameEdit->text()).fileName()));
}

void TPDFExportSetupDialog::Fill(TPDFExport& AExport, const String& AFileName)
{
    // Only the pointer is kept, so AExport must outlive the use of the dialog.
    FPdfExport = &AExport;
    // FGivenName has to be set before the edit is filled, because the change handler compares
    // against it.
    FGivenName = fFileName = AFileName;
    FilenameEdit->setText(AFileName);
    doFileExistsCheck = false;
    chkInsertInfoHints->setChecked(AExport.InsertInfo);
    chkInsertLineInfoHints->setChecked(AExport.InsertLineInfo);
    ChkInsertLinks->setChecked(AExport.InsertLinks);
    chkBlackColors->setChecked(AExport.UseBlackColors);
    chkOpenPDFFile->setChecked(AExport.OpenPDFFile);
    chkUsePDFOutputFolder->setChecked(AExport.UsePDFOutputFolder);
    chkUsePDFOutputFolder->setToolTip(AExport.PDFOutputFolder);
    LayersDimmed->setChecked(AExport.NonActiveLayerDimmed);
    cbAlternativeKvnFont->setCurrentIndex(AExport.AltKvnFont >= 1 &&
                                                  AExport.AltKvnFont < cbAlternativeKvnFont->count()
                                              ? AExport.AltKvnFont
                                              : 0);
    // A resolution that is not in the list gives -1 and so an empty selection, which OKBtnClick
    // turns into 300.
    cbResolution->setCurrentIndex(cbResolution->findText(QString::number(AExport.InputRes())));
    const QLocale L;
    // Sizes are held in thousandths of a millimetre and shown in millimetres in the user's number
    // format: 297000 appears as 297.
    PaperWidthEdit->setText(L.toString(AExport.CustomPaperWidth / 1000.0));
    PaperHeightEdit->setText(L.toString(AExport.CustomPaperHeight / 1000.0));
    int Entry = 0;
    const String Stored = Defs() ? Defs()->PdfPaperSizeName() : AExport.PaperSizeName();
    const int Paper = PdfPaperIndex(Stored);
    // "Automatic" is 41 and an unknown name -1, so both miss this range and keep entry 0, the
    // automatic size. A table paper the list does not offer, such as 39, ends there too, while
    // "A4" gives 8 and selects entry 3.
    if (Paper >= 0 && Paper <= PdfPaperCustom)
        if (const int I = PaperSizeBox->findData(Paper); I >= 0)
            Entry = I;
    PaperSizeBox->setCurrentIndex(Entry);
    // These two settings have no control here; they are held from Fill until OKBtnClick writes
    // them back.
    FKeptEmbedding = AExport.PDFFontEmbeding;
    FKeptEmfToBmp = Defs() ? Defs()->pdfEmfToBmp() : AExport.ConvertEmfToBmp;
    PaperSizeBoxChange();
}

// AFileName is not changed; after an accepted run the chosen path is in fFileName.
bool TPDFExportSetupDialog::Execute(TPDFExport& AExport, const String& AFileName)
{
    Fill(AExport, AFileName);
    return exec() == QDialog::Accepted;
}

bool TPDFExportSetupDialog::OKBtnClick()
{
    if (!FPdfExport)
        return false;
    TPDFExport& E = *FPdfExport;
    // Asks only while the lists have not been updated from this dialog, the drawing wants the
    // reminder and an update function was installed.
    if (!ListHasBeenUpdatet && Docwindow && Docwindow->Drawing() && UpdateListsBtn->isEnabled() &&
        Docwindow->Drawing()->GetUpdateListsReminder()) {
        const Word A = AskYesNoCancel(T(2747), T(4634), mtConfirmation, 2);
        // Answers 3 and 0 return to the dialog, 1 updates the lists first, and any other answer
        // goes on with the lists as they are.
        if (A == 3 || A == 0)
            return false;
        if (A == 1 && PrintingServices().UpdateAllLists) {
            PrintingServices().UpdateAllLists(*Docwindow);
            ListHasBeenUpdatet = true;
        }
    }
    // Comes before the existence check, so that the check sees the final path. If the move changes
    // the text, the change handler also refreshes doFileExistsCheck.
    if (chkUsePDFOutputFolder->isChecked())
        MoveIntoFolder(E.PDFOutputFolder);
    if (doFileExistsCheck && QFileInfo::exists(FilenameEdit->text()) &&
        AskYesNo(T(2766), Format(T(2767), {FilenameEdit->text()}), mtConfirmation, false) != 1)
        return false;
    const int Paper = PaperSizeBox->currentIndex() < 0 ? -1 : PaperSizeBox->currentData().toInt();
    // The size is parsed into locals, so a refused entry returns before any field of E has
    // changed.
    Integer W = E.CustomPaperWidth, H = E.CustomPaperHeight;
    if (Paper == 40) {
        bool OkW = false, OkH = false;
        const QLocale L;
        const double Wmm = L.toDouble(PaperWidthEdit->text(), &OkW);
        const double Hmm = L.toDouble(PaperHeightEdit->text(), &OkH);
        if (!OkW || !OkH || Wmm <= 0 || Hmm <= 0) {
            MessageDlgOk(T(2747),
                         Format(T(2746), {!OkW ? PaperWidthEdit->text() : PaperHeightEdit->text(),
                                          String()}),
                         mtError);
            return false;
        }
        // Back to thousandths of a millimetre: 210.5 becomes 210500.
        W = Integer(Wmm * 1000);
        H = Integer(Hmm * 1000);
    }
    fFileName = FilenameEdit->text();
    E.InsertLinks = ChkInsertLinks->isChecked();
    E.InsertInfo = chkInsertInfoHints->isChecked();
    E.InsertLineInfo = chkInsertLineInfoHints->isChecked();
    E.UseBlackColors = chkBlackColors->isChecked();
    E.NonActiveLayerDimmed = LayersDimmed->isChecked();
    E.OpenPDFFile = chkOpenPDFFile->isChecked();
    E.AltKvnFont = std::max(0, cbAlternativeKvnFont->currentIndex());
    if (Paper == -1) {
        E.SetAutoPaperSize(true);
    } else {
        // The automatic flag is cleared along with setting a fixed paper. The custom width and
        // height are replaced only for paper 40, so choosing "A4" keeps the earlier custom size.
        E.SetAutoPaperSize(false);
        E.SetPaperSize(Paper);
        if (Paper == 40) {
            E.CustomPaperWidth = W;
            E.CustomPaperHeight = H;
        }
    }
    E.SetInputRes(cbResolution->currentIndex() < 0 ? 300 : cbResolution->currentText().toInt());
    E.PDFFontEmbeding = FKeptEmbedding;
    E.ConvertEmfToBmp = FKeptEmfToBmp;
    E.UsePDFOutputFolder = chkUsePDFOutputFolder->isChecked();
    // Runs after all fields are set, since it stores the values that differ from the stored ones.
    E.SaveSetup();
    return true;
}
