/*
 * Builds a document window that runs without user or main window and lets a test drive it through
 * command functions. The host answers file requests from preset fields and keeps the last paste
 * data, while the dialog answerer logs each text and caption and replies from two queues. A test
 * fills those fields and queues before it sends a command, then checks the selection, the page
 * print or the undo count. Host and answerer are installed before the window is created and
 * removed after it is destroyed.
 */
#pragma once

// A document window on the area command with a main window that hands out picture files and
// keeps paste data, and a dialog answerer that records every question and answers from a queue.

#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "editing/MainUndoList.h"
#include "editing/WindowUndo.h"
#include "foundation/Language.h"
#include "main/docwindow/tests/DocWindowTestHost.h"
#include "main/editing/tests/UndoTestPages.h"
#include "main/model/tests/ModelTestSupport.h"
#include "selection/SelectStatus.h"
#include "symbols/SelectArea.h"
#include "uicore/Dialogs.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace handlertest {

class THost : public doctest::TSpyHost {
public:
    bool GetPictureFileName(String& AFileName, bool, bool& ALinked) override
    {
        ++PictureDialogs;
        // An empty name stands for a cancelled dialog; the request has been counted by then.
        if (PictureFile.isEmpty())
            return false;
        AFileName = PictureFile;
        ALinked = Linked;
        return true;
    }
    bool GetSubDrawingFileName(String& AFileName, const String& AFolder) override
    {
        SubDrawingFolder = AFolder;
        AFileName = SubDrawingFile;
        return !SubDrawingFile.isEmpty();
    }
    void SetPasteObject(TDocWindow& ASource, const TMainObject& AObject, bool AContactRefOn,
                        bool ACut, const TDocPage*, Byte ACommand) override
    {
        PasteKind = ACommand;
        // The host owns a copy, so later changes to the source object do not reach the paste data.
        Paste.reset(AObject.Copy());
        PasteSource = &ASource;
        PasteContactRef = AContactRefOn;
        PasteCut = ACut;
    }
    TPasteView PasteObject() const override
    {
        TPasteView V;
        // The view only borrows the copy, which lasts until the next SetPasteObject or the end of
        // the host.
        V.Object = Paste.get();
        V.Source = PasteSource;
        V.ContactRefOn = PasteContactRef;
        return V;
    }
    String PictureFile;
    bool Linked = false;
    int PictureDialogs = 0;
    String SubDrawingFile;
    String SubDrawingFolder;
    std::unique_ptr<TMainObject> Paste;
    TDocWindow* PasteSource = nullptr;
    bool PasteContactRef = false;
    bool PasteCut = false;
    Byte PasteKind = 0;
};

class HandlerTest : public ::testing::Test {
protected:
    HandlerTest()
    {
        modeltest::StrokeFont();
        SetDocWindowHost(&Host);
        SetDialogAnswerer([this](TDialogRequest& R) {
            Asked.push_back(R.Text);
            Captions.push_back(R.Caption);
            // Typed texts serve text questions first. With none left, a text question also draws
            // on Answers; if that is empty too, it gets 0, while other kinds get 1.
            if (R.Kind == TDialogKind::TextInput && !Typed.empty()) {
                R.Value = Typed.front();
                Typed.pop_front();
                R.Result = 1;
                return;
            }
            R.Result =
                Answers.empty() ? (R.Kind == TDialogKind::TextInput ? 0 : 1) : Answers.front();
            if (!Answers.empty())
                Answers.pop_front();
        });
        W = std::make_unique<TDocWindow>();
        W->resize(800, 600);
        W->ChangeCommand(c_Area, true);
    }
    ~HandlerTest() override
    {
        // The window goes first, while the host and the answerer it may still call are in place.
        W.reset();
        SetDialogAnswerer({});
        SetDocWindowHost(nullptr);
    }
    void Area(TCommFunc AFunc, const T3DLongPoint& APoint = {}, TMouseButton AButton = mbLeft)
    {
        CallCommandHandler(hk_Area, *W, APoint, AFunc, AButton);
    }
    void Select(const T3DLongPoint& ALow, const T3DLongPoint& AHigh)
    {
        Area(cf_Point, ALow);
        Area(cf_Point, AHigh);
    }
    TSelectStatus& Sel() { return *W->SelectStatus(); }
    TDocPage& Page() { return *W->CurPage(); }
    std::string Print() { return undotest::PageFingerprint(Page()); }
    int Steps() { return W->MainUndoList()->Count(); }
    // Undo, then redo, twice: the page must print as before and after each time.
    void ExpectRoundTrip(const std::string& ABefore, const char* AName)
    {
        const std::string After = Print();
        for (int K = 0; K < 2; ++K) {
            WindowUndo(*W, 1);
            ASSERT_EQ(Print(), ABefore) << AName << " undo " << K;
            WindowRedo(*W);
            ASSERT_EQ(Print(), After) << AName << " redo " << K;
        }
    }

    // Members are built before the constructor body runs, so settings and texts are ready when the
    // window is created there.
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    THost Host;
    std::unique_ptr<TDocWindow> W;
    QStringList Asked;
    QStringList Captions;
    std::deque<String> Typed;
    std::deque<int> Answers;
};

} // namespace handlertest
