#include "database/library/gui/DBMenuBrowser.h"

#include "database/library/core/DBLanguage.h"
#include "database/library/core/DBLibrary.h"
#include "database/library/core/DataBaseSetup.h"
#include "database/library/gui/DBTreeViewMenu.h"
#include "database/library/gui/DlgPlacement.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {

TDlgPlacement BrowserPlacement;

} // namespace

String DBFormIniFileName()
{
    TDataBaseSetup* Setup = DBLibrary().Setup();
    return Setup ? Setup->FormIniFileName() : String();
}

TDBMenuBrowser::TDBMenuBrowser(QWidget* AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("DBMenuBrowser"));
    resize(579, 339);
    auto* Layout = new QHBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    DBTreeViewMenu1 = new TDBTreeViewMenu(this);
    DBTreeViewMenu1->setObjectName(QStringLiteral("DBTreeViewMenu1"));
    DBTreeViewMenu1->setIndentation(19);
    DBTreeViewMenu1->ShowLink = true;
    Layout->addWidget(DBTreeViewMenu1, 1);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedWidth(95);
    Layout->addWidget(Panel1);
    OKBtn = new QPushButton(GetDBLanguageText(12), Panel1);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(6, 12, 80, 24);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(GetDBLanguageText(4), Panel1);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(6, 42, 80, 24);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    LoadDlgFormBounds(this, BrowserPlacement, DBFormIniFileName());
}

TDBMenuBrowser::~TDBMenuBrowser()
{
    SaveDlgFormBounds(this, BrowserPlacement, DBFormIniFileName());
}

void TDBMenuBrowser::OpenMenuOf(TDBTreeViewMenu* AMenuTree)
{
    setWindowTitle(DBLanguageFormat(269, {AMenuTree->DBLinkName()}));
    DBTreeViewMenu1->SetSharedDBCOnnection(true);
    DBTreeViewMenu1->OpenMenuTable(AMenuTree->MenuTableName(), AMenuTree->DBConnection());
    DBTreeViewMenu1->LoadMenu(true);
}

String BrowseDBMenuLink(const String& ACurrentCode, TDBTreeViewMenu* AMenuTree, bool AWithText)
{
    TDBMenuBrowser Browser;
    Browser.OpenMenuOf(AMenuTree);
    Browser.DBTreeViewMenu1->SelectMenuByLink(ACurrentCode);
    if (Browser.exec() != QDialog::Accepted)
        return ACurrentCode;
    const String Code = Browser.DBTreeViewMenu1->GetDBLinkCode();
    return AWithText ? Code + u'=' + Browser.DBTreeViewMenu1->MenuText() : Code;
}

String LookupDBMenuLinkText(const String& ACode, TDBTreeViewMenu* AMenuTree)
{
    TDBMenuBrowser Browser;
    Browser.OpenMenuOf(AMenuTree);
    return Browser.DBTreeViewMenu1->GetMenuLinkText(ACode);
}
