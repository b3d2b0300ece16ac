/*
 * Sets up a drawing, the program folder and the callback through which preview loading obtains
 * that drawing, and undoes them after each test.
 */
#pragma once

// A project to load previews into, with the shipped symbols in the program folder.

#include "cadfile/RegisterCadFile.h"
#include "document/Drawing.h"
#include "foundation/ProgramState.h"
#include "library/gui/PreviewItems.h"
#include "model/tests/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

class TPreviewFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        modeltest::StrokeFont();
        // Kept because the folder is global state that later tests would otherwise inherit.
        FOldFolder = ProgramFolder();
        SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR") + u'/');
        TStringList none;
        Drawing = std::make_unique<TDrawing>(&none, &none, nullptr, nullptr, false, nullptr);
        SetPreviewLoadContextProc([this] {
            TPreviewLoadContext context;
            context.Drawing = Drawing.get();
            return context;
        });
    }
    void TearDown() override
    {
        // The callback captures this and hands out a raw pointer to Drawing, so it is removed
        // before the drawing is destroyed.
        SetPreviewLoadContextProc(nullptr);
        Drawing.reset();
        FreeProgramCadFile();
        SetProgramFolder(FOldFolder);
    }

    std::unique_ptr<TDrawing> Drawing;

private:
    QString FOldFolder;
};
