#include "lists/gui/WireNoFileDialog.h"

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "foundation/DefsObject.h"
#include "foundation/Language.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/UiHelpers.h"
#include "lists/ExcelIO.h"
#include "lists/WireNoFile.h"
#include "lists/gui/DataFieldOptions.h"
#include "lists/gui/FormButtons.h"
#include "model/WireNoData.h"
#include "selection/SelectStatus.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

TFormPos& FormPos()
{
    static TFormPos Pos;
    return Pos;
}

// The hour-glass while the file is written.
struct TBusyCursor {
    TBusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

TDocPage* PageOfSymbol(const TGdrSymbol* ASymbol)
{
    return dynamic_cast<TDocPage*>(ASymbol->Page());
}

} // namespace

TWireNoFileDialog::TWireNoFileDialog(QWidget* AParent) : TMrlDialog(AParent)
{
    setObjectName(QStringLiteral("WireNoFileDialog"));
    auto* Main = new QVBoxLayout(this);
    auto* FileNameGrp = new QGroupBox(this);
    FileNameGrp->setObjectName(QStringLiteral("FileNameGrp"));
    auto* FL = new QGridLayout(FileNameGrp);
    FileNameBox = new QLineEdit(FileNameGrp);
    FileNameBox->setObjectName(QStringLiteral("FileNameBox"));
    BrowseBtn = new QPushButton(FileNameGrp);
    StartAppChk = new QCheckBox(FileNameGrp);
    FL->addWidget(FileNameBox, 0, 0);
    FL->addWidget(BrowseBtn, 0, 1);
    FL->addWidget(StartAppChk, 1, 0);
    Main->addWidget(FileNameGrp);
    auto* Middle = new QHBoxLayout;
    ModeRadioGrp = new TOptionRadioGroup(this);
    CountRadioGrp = new TOptionRadioGroup(this);
    Middle->addWidget(ModeRadioGrp);
    Middle->addWidget(CountRadioGrp);
    Main->addLayout(Middle);
    auto* Checks = new QGridLayout;
    ColorSortChk = new QCheckBox(this);
    WidthSortChk = new QCheckBox(this);
    WithFunctionAspect = new QCheckBox(this);
    WithLocationAspect = new QCheckBox(this);
    WithProductAspect = new QCheckBox(this);
    ChkIncludeJumperLinks = new QCheckBox(this);
    Checks->addWidget(ColorSortChk, 0, 0);
    Checks->addWidget(WidthSortChk, 1, 0);
    Checks->addWidget(ChkIncludeJumperLinks, 2, 0);
    Checks->addWidget(WithFunctionAspect, 0, 1);
    Checks->addWidget(WithLocationAspect, 1, 1);
    Checks->addWidget(WithProductAspect, 2, 1);
    Main->addLayout(Checks);
    AddOkCancelRow(this, Main, OKBtn, CancelBtn);
    connect(BrowseBtn, &QPushButton::clicked, this, [this] { BrowseBtnClick(); });
    LoadFormPos(this, FormPos());
}

TWireNoFileDialog::~TWireNoFileDialog()
{
    SaveFormPos(this, FormPos());
}

void TWireNoFileDialog::SetCaptions()
{
    const auto T = [](Word N) { return GetLanguageText(N); };
    SetCaptionText(1275);
    findChild<QGroupBox*>(QStringLiteral("FileNameGrp"))->setTitle(T(1276));
    StartAppChk->setText(T(1930));
    ModeRadioGrp->setTitle(T(1277));
    ModeRadioGrp->SetItems({T(1278), T(1279)});
    ModeRadioGrp->LayOutItems();
    CountRadioGrp->setTitle(T(2199));
    CountRadioGrp->SetItems({T(2200), T(1280), T(2201)});
    CountRadioGrp->LayOutItems();
    ColorSortChk->setText(T(1974));
    WidthSortChk->setText(T(1975));
    BrowseBtn->setText(T(1073));
    OKBtn->setText(T(119));
    CancelBtn->setText(T(56));
    WithFunctionAspect->setText(T(751));
    WithLocationAspect->setText(T(752));
    WithProductAspect->setText(T(4533));
    ChkIncludeJumperLinks->setText(T(516));
}

void TWireNoFileDialog::Load(const TWireNoData& AData, const String& AFileName)
{
    FileNameBox->setText(AFileName);
    StartAppChk->setChecked(Defs() && Defs()->GetBool(kk_WireNoFileOpenListFile));
    ModeRadioGrp->SetItemIndex(0);
    CountRadioGrp->SetItemIndex(int(AData.WriteCount()));
    ColorSortChk->setChecked(AData.SortColor());
    WidthSortChk->setChecked(AData.SortWidth());
    WithFunctionAspect->setChecked(AData.WithFunctionAspect());
    WithLocationAspect->setChecked(AData.WithLocationAspect());
    WithProductAspect->setChecked(AData.WithProductAspect());
    ChkIncludeJumperLinks->setChecked(AData.IncludeJumperLinks());
}

void TWireNoFileDialog::Store(TWireNoData& AData) const
{
    if (Defs())
        Defs()->SetBool(kk_WireNoFileOpenListFile, StartAppChk->isChecked());
    AData.SetWriteCount(TWireNoWriteCount(std::max(0, CountRadioGrp->ItemIndex())));
    AData.SetSortColor(ColorSortChk->isChecked());
    AData.SetSortWidth(WidthSortChk->isChecked());
    AData.SetWithFunctionAspect(WithFunctionAspect->isChecked());
    AData.SetWithLocationAspect(WithLocationAspect->isChecked());
    AData.SetWithProductAspect(WithProductAspect->isChecked());
    AData.SetIncludeJumperLinks(ChkIncludeJumperLinks->isChecked());
}

void TWireNoFileDialog::BrowseBtnClick()
{
    const QFileInfo Current(FileNameBox->text());
    QStringList Filters;
    for (Word N : {1948, 1945, 1947, 2773, 1946})
        Filters << GetLanguageText(N);
    const String Chosen = QFileDialog::getSaveFileName(
        this, GetLanguageText(1275), Current.filePath(), Filters.join(QStringLiteral(";;")));
    if (Chosen.isEmpty())
        return;
    FileNameBox->setText(QFileInfo(Chosen).suffix().isEmpty() ? Chosen + QStringLiteral(".wno")
                                                              : Chosen);
}

bool TWireNoFileDialog::WriteWireNoFile(TDocWindow& AWindow, TWireNoData& AData,
                                        const String& AFileName)
{
    TDrawing* Project = AWindow.Drawing();
    if (!Project)
        return false;
    TWireNoFileResult R;
    {
        const TBusyCursor Wait;
        R = ::WriteWireNoFile(*Project, AData, WireNoSourceOf(AWindow),
                              ModeRadioGrp->ItemIndex() == 1, AFileName);
    }
    if (!R.Ok) {
        ErrorMessageBox(R.Error);
        return false;
    }
    if (R.Created && StartAppChk->isChecked() && !OpenListFile(AFileName, 0) &&
        WireNoFileKind(AFileName) != wfk_Text)
        ErrorMessageBox(GetLanguageText(1929));
    return R.Created;
}

std::vector<TWireNoSource> WireNoSourceOf(TDocWindow& AWindow)
{
    std::vector<TWireNoSource> R;
    const TSelectStatus* Sel = AWindow.SelectStatus();
    if (Sel && Sel->HiLiArea && Sel->CurArea) {
        if (TSymbols* S = Sel->CurArea->Symbols())
            for (int i = 0; i < S->Count(); ++i)
                R.push_back({S->Symbol(i), PageOfSymbol(S->Symbol(i))});
        return R;
    }
    if (Sel && Sel->CurSymbol) {
        R.push_back({Sel->CurSymbol, PageOfSymbol(Sel->CurSymbol)});
        return R;
    }
    return AWindow.Drawing() ? ProjectWireNoSource(*AWindow.Drawing()) : R;
}

bool ShowWireNoFileDialog(TDocWindow& AWindow, TWireNoData& AData, String& AFileName)
{
    bool Result = false;
    {
        TWireNoFileDialog Form;
        Form.SetCaptions();
        Form.Load(AData, AFileName);
        if (RunForm(&Form, QStringLiteral("TWireNoFileDialog"))) {
            Result = true;
            Form.Store(AData);
            AFileName = Form.FileNameBox->text();
            Form.WriteWireNoFile(AWindow, AData, AFileName);
        }
    }
    ProcessMessagesGuarded();
    return Result;
}
