#pragma once

// The next prepared form is a T: AFill drives it as the user would, and AResult closes it.

#include "main/uicore/tests/UikitCoreTestSupport.h"

#include <gtest/gtest.h>

namespace dlgtest {

template <class T, class F> void AnswerForm(TScriptedAnswerer& AAnswerer, int AResult, F AFill)
{
    AAnswerer.Then(TDialogKind::Form, AResult, [AFill](TDialogRequest& R) {
        auto* Form = qobject_cast<T*>(R.Form);
        ASSERT_NE(Form, nullptr);
        AFill(*Form);
    });
}

} // namespace dlgtest
