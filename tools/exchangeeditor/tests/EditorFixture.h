#pragma once
// The editor's window over real exchange files in a private home folder; its questions are
// answered from a script and recorded.

#include "tools/exchangeeditor/FormExchangeFile.h"

#include "plugins/translation/core/tests/TranslationFixtures.h"
#include "plugins/translation/gui/TranslationGrid.h"

#include <QDir>
#include <QFileInfo>

#include <deque>
#include <memory>

namespace exchangeeditortest {

using namespace translationtest;
using exchangeeditor::TFormExchangeFile;

struct TAsked {
    String Text;
    String Caption;
    TToolDialogType Type;
    QMessageBox::StandardButtons Buttons;
};

class EditorTest : public TConfiguredTranslationTest {
protected:
    void TearDown() override
    {
        if (Form) {
            Answers.clear();
            Answers.push_back(QMessageBox::No);
            Form.reset();
        }
        TConfiguredTranslationTest::TearDown();
    }

    String Home() const { return Dir.Path() + u'/'; }

    // A window on the home folder whose questions take the next scripted answer (Cancel when the
    // script is done) and whose file dialogs give the names set here.
    TFormExchangeFile& MakeForm()
    {
        Form = std::make_unique<TFormExchangeFile>(Home());
        Form->Ask = [this](const String& AText, const String& ACaption, TToolDialogType AType,
                           QMessageBox::StandardButtons AButtons) {
            Asked.push_back({AText, ACaption, AType, AButtons});
            if (Answers.empty())
                return QMessageBox::Cancel;
            const QMessageBox::StandardButton Answer = Answers.front();
            Answers.pop_front();
            return Answer;
        };
        Form->AskOpenFileName = [this] { return OpenName; };
        Form->AskSaveFileName = [this] { return SaveName; };
        return *Form;
    }

    // An exchange file of source English with German and French, three texts, two of them
    // equal; "Motor" has its German translation.
    String WriteExchangeFile(const QString& AName, TLangIDArray ALanguages = {1031, 1036},
                             TLangID ASource = 1033)
    {
        TTranslation Translation;
        Translation.SetLanguage(ASource);
        for (TLangID Lang : ALanguages)
            Translation.AddLanguages(Lang);
        Translation.SetProjectFilename(QStringLiteral("/projects/Plant 7.pro"));
        const char* const Values[] = {"Motor", "Pump", "Pump"};
        for (int I = 0; I < 3; ++I) {
            TProjectText* Text = AddProjectText(Translation, QLatin1String(Values[I]));
            // Free texts of the first page.
            TTextOrigin& Origin = Text->Origin();
            Origin.SetPage(QStringLiteral("1"), 0, false);
            Origin.OriginTextType = TOriginTextType::ottNormal;
            Origin.KvnTextType = 1;
            Origin.KvnTextTypeContainer = TTextTypeContainer::tcTexts;
            Origin.CollectionIndex = I;
        }
        Translation.GetText(0)->Translations().SetItem(ALanguages.front(),
                                                       QStringLiteral("Motor de"));
        const String File = Dir.File(AName);
        QDir().mkpath(QFileInfo(File).absolutePath());
        Translation.SaveToFile(File, nullptr);
        return File;
    }

    // The grid's model row of the (first) text of that source value; -1 when none shows it.
    int RowOf(const String& AValue) const
    {
        const translation::TCustomTranslationGrid& Grid = *Form->Grid();
        for (int Row = 1; Row < Grid.Model().rowCount(); ++Row)
            if (const TText* Text = Grid.GetTextFromRow(Row); Text && Text->Value() == AValue)
                return Row;
        return -1;
    }

    // Types a value into the cell of the text's row and language as a user does.
    void EditCell(int ARow, TLangID ALang, const String& AValue)
    {
        translation::TCustomTranslationGrid& Grid = *Form->Grid();
        const int Col = Grid.LanguageToColumn(ALang);
        Grid.StringGrid->setCurrentIndex(Grid.StringGrid->model()->index(ARow - 1, Col));
        Grid.EditTextChanged(Col, ARow, AValue);
        Grid.SaveModifiedCell();
    }

    std::unique_ptr<TFormExchangeFile> Form;
    std::deque<QMessageBox::StandardButton> Answers;
    std::vector<TAsked> Asked;
    String OpenName;
    String SaveName;
    mrltest::ScopedEnv Config{"XDG_CONFIG_HOME", Dir.File(QStringLiteral("config"))};
};

} // namespace exchangeeditortest
