#pragma once

// The component wizard's window on the real component database, its message boxes answered.

#include "cadfile/RegisterCadFile.h"
#include "document/Drawing.h"
#include "foundation/GlobalSettings.h"
#include "foundation/ProgramState.h"
#include "library/gui/PreviewItems.h"
#include "model/tests/ModelTestSupport.h"
#include "platform/rtl/Classes.h"
#include "uicore/Dialogs.h"
#include "wizard/FormWizardComp.h"
#include "wizard/tests/WizardDbFixture.h"

#include <QApplication>
#include <QEvent>

#include <functional>
#include <memory>

// Answers the next window of type T once it is shown (the modal loop runs by then).
template <class T> class TAnswerOnShow : public QObject {
public:
    explicit TAnswerOnShow(std::function<void(T&)> AAnswer) : FAnswer(std::move(AAnswer))
    {
        qApp->installEventFilter(this);
    }
    int Answered = 0;

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::Show)
            if (auto* w = qobject_cast<T*>(AObject); w && w->isModal() && !Answered) {
                ++Answered;
                QMetaObject::invokeMethod(
                    w, [this, w] { FAnswer(*w); }, Qt::QueuedConnection);
            }
        return false;
    }

private:
    std::function<void(T&)> FAnswer;
};

class WizardForm : public TWizardDbFixture {
protected:
    void SetUp() override
    {
        TWizardDbFixture::SetUp();
        OldState = SettingsProcessState();
        OldHome = HomeFolder();
        SettingsProcessState().MainWindowExists = true;
        SettingsProcessState().DatabaseOnFlag = true;
        SetHomeFolder(Dir.Path() + u'/');
        SetDialogAnswerer([this](TDialogRequest& ARequest) {
            Boxes.append(ARequest.Text);
            ARequest.Result = Answer;
        });
    }
    void TearDown() override
    {
        Form.reset();
        SetDialogAnswerer({});
        SetHomeFolder(OldHome);
        SettingsProcessState() = OldState;
        TWizardDbFixture::TearDown();
    }
    TFormWizardComp& Open()
    {
        Form = std::make_unique<TFormWizardComp>(nullptr, nullptr);
        Form->show();
        return *Form;
    }
    template <class T> T* Find(const char* AName)
    {
        T* w = Form->findChild<T*>(QString::fromLatin1(AName));
        EXPECT_TRUE(w) << AName;
        return w;
    }

    std::unique_ptr<TFormWizardComp> Form;
    QStringList Boxes;
    int Answer = 1;
    TSettingsProcessState OldState;
    String OldHome;
};

// The symbols shipped beside the program, their previews drawn on a drawing of their own, and
// the window's pictures saved when MRL_SCREENSHOT_DIR is set (scripts/wizard_screenshots.sh
// runs the tests under the real X platform). Made after the form's fixture, gone before it;
// the fixture holds the test settings.
class TShippedSymbols {
public:
    TShippedSymbols()
    {
        modeltest::StrokeFont();
        OldFolder = ProgramFolder();
        SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR") + u'/');
        TStringList none;
        Drawing = std::make_unique<TDrawing>(&none, &none, nullptr, nullptr, false, nullptr);
        SetPreviewLoadContextProc([this] {
            TPreviewLoadContext context;
            context.Drawing = Drawing.get();
            return context;
        });
    }
    ~TShippedSymbols()
    {
        SetPreviewLoadContextProc(nullptr);
        Drawing.reset();
        FreeProgramCadFile();
        SetProgramFolder(OldFolder);
    }
    String Symbol(const char* AName) const
    {
        return ProgramFolder() + QStringLiteral("Symbols/") + QString::fromLatin1(AName);
    }
    static void Shot(QWidget& AWindow, const char* AName)
    {
        const QString dir = qEnvironmentVariable("MRL_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        QApplication::processEvents();
        EXPECT_TRUE(AWindow.grab().save(dir + QStringLiteral("/wizard_%1.png").arg(AName)));
    }

    std::unique_ptr<TDrawing> Drawing;
    String OldFolder;
};

// With the shipped symbols: previews, the connection grid, and the pages as pictures when
// MRL_SCREENSHOT_DIR is set (scripts/wizard_screenshots.sh runs this under the real X platform).
class WizardFormSymbols : public WizardForm {
protected:
    void SetUp() override
    {
        WizardForm::SetUp();
        Shipped = std::make_unique<TShippedSymbols>();
    }
    void TearDown() override
    {
        Form.reset();
        Shipped.reset();
        WizardForm::TearDown();
    }
    String Symbol(const char* AName) const { return Shipped->Symbol(AName); }
    void Shot(const char* AName) { TShippedSymbols::Shot(*Form, AName); }

    modeltest::TTestSettings Settings;
    std::unique_ptr<TShippedSymbols> Shipped;
};
