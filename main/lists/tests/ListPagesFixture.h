#pragma once

// A document window with the program's evaluator and page operations, list pages of data fields
// in rows, and symbols to list; the questions are answered from a script.

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ListMaster.h"
#include "docwindow/DocWindow.h"
#include "docwindow/commands/PageCommands.h"
#include "foundation/DataBaseFieldTypes.h"
#include "foundation/GlobalSettings.h"
#include "library/DatabaseData.h"
#include "lists/DataLink.h"
#include "lists/ListErrors.h"
#include "lists/RegisterLists.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "main/docwindow/tests/DocWindowTestHost.h"
#include "main/model/tests/ModelTestSettings.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "uicore/Dialogs.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

namespace liststest {

class ListPagesTest : public ::testing::Test {
protected:
    ListPagesTest()
    {
        RegisterLists();
        RegisterPageCommands();
        SetDatabaseDataFactory([](TObject* ADrawing) -> std::unique_ptr<TObject> {
            return std::make_unique<TDatabaseData>(dynamic_cast<TDrawing*>(ADrawing));
        });
        SetDocWindowHost(&Host);
        SetDialogAnswerer([this](TDialogRequest& R) {
            Asked.push_back(R.Text);
            R.Result = Answers.empty() ? 4 : Answers.front();
            if (!Answers.empty())
                Answers.pop_front();
        });
        Window = std::make_unique<TDocWindow>();
        Window->ChangePage(1, false, false);
    }
    ~ListPagesTest() override
    {
        Window.reset();
        SetDatabaseDataFactory(nullptr);
        SettingsProcessState().MainWindowExists = false;
        SettingsProcessState().DatabaseOnFlag = false;
        SetDialogAnswerer({});
        SetDocWindowHost(nullptr);
    }
    TDrawing& D() const { return *Window->Drawing(); }
    TDocPages& Pages() const { return *D().Pages(); }
    TDataLink& Link() const { return *dynamic_cast<TDataLink*>(Window->DataLink()); }

    template <class TOwner>
    static TDataField* AddField(TOwner& AOwner, Integer ACode, Integer AX, Integer AY, bool ANext,
                                const String& AText = String())
    {
        if (!AOwner.DataFieldList())
            AOwner.SetDataFields(new TDataFields);
        auto* F = new TDataField(AText, 0, 250, 0, to_LB, 0, T3DLongPoint{AX, AY, 0});
        F->SetDataNo(ACode);
        F->SetNextData(ANext);
        AOwner.DataFieldList()->FieldTexts().InsertText(F);
        return F;
    }
    // A page of AKind with ARows rows of ACodes (the first of a row starts it), 500 apart from
    // the top; a master page gets the master of its kind. Appended, or inserted at AIndex.
    TDocPage* AddListPage(TPageFunction AKind, int ARows, const std::vector<Integer>& ACodes,
                          bool AMaster = true, int AIndex = -1)
    {
        TDocPage* P = doctest::NewPage(QString::number(Pages().Count() + 1), AKind);
        for (int R = 0; R < ARows; ++R)
            for (size_t C = 0; C < ACodes.size(); ++C)
                AddField(*P, ACodes[C], Integer(C) * 3000, 20000 - R * 500, C == 0);
        if (AMaster) {
            P->SetMasterPage(true);
            P->CreateMasterData();
        }
        if (AIndex < 0)
            D().AddPage(P);
        else
            D().InsertPage(AIndex, P);
        Link().LinkPageDataFields(P);
        return P;
    }
    // A schematic page with symbols of these names and articles.
    TDocPage* AddPartsPage(const QStringList& ANames, const QStringList& AArticles,
                           TPageFunction AFunction = pf_Normal, TDocPageType AType = pt_Schematic)
    {
        TDocPage* P = doctest::AddNamedPage(D(), ANames, AFunction, AType);
        for (int I = 0; I < AArticles.size(); ++I)
            P->Symbols()->Symbol(I)->SymbolTexts()->SetArticle(AArticles[I]);
        return P;
    }
    // The values of the fields numbered ACode on APage, in reading order.
    static QStringList Column(const TDocPage* APage, Integer ACode)
    {
        std::vector<TDataField*> Fields;
        if (const TDataFields* L = APage->DataFields())
            for (int I = 0; I < L->Count(); ++I)
                if (L->GetItem(I)->DataNo() == ACode)
                    Fields.push_back(L->GetItem(I));
        std::stable_sort(Fields.begin(), Fields.end(), [](TDataField* A, TDataField* B) {
            return A->Position().Y > B->Position().Y ||
                   (A->Position().Y == B->Position().Y && A->Position().X < B->Position().X);
        });
        QStringList R;
        for (TDataField* F : Fields)
            R << F->DataStr();
        return R;
    }
    int PageOf(const TDocPage* P) const { return Pages().IndexOf(P); }
    // The project's own table with these columns (the first the article) and rows, switched on.
    TDatabaseData& ProjectTable(const String& AColumns, const QStringList& ARows)
    {
        auto* Db = dynamic_cast<TDatabaseData*>(D().DatabaseData());
        Db->SetColumnsText(AColumns);
        Db->SetAssignedFieldsText(QString::number(dfArt + 1));
        for (const QString& R : ARows)
            Db->AddRowData(R);
        SettingsProcessState().MainWindowExists = true;
        SettingsProcessState().DatabaseOnFlag = true;
        return *Db;
    }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    doctest::TPasteHost Host;
    std::unique_ptr<TDocWindow> Window;
    std::deque<int> Answers;
    std::vector<String> Asked;
    TListErrors Errors;
};

} // namespace liststest
