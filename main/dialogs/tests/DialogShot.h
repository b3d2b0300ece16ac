#pragma once

// The next prepared form shown as it opens, answered Cancel, and saved as <prefix><name>.png
// when MRL_SCREENSHOT_DIR is set (the screenshot scripts run these under the real X platform).

#include "main/uicore/tests/UikitCoreTestSupport.h"

#include <QDialog>
#include <QPixmap>

#include <gtest/gtest.h>

#include <functional>

namespace dlgtest {

inline void ShootNextForm(TScriptedAnswerer& AAnswerer, const QString& APrefix, const char* AName,
                          std::function<void(QDialog&)> APrepare = {}, bool AAdjust = true)
{
    AAnswerer.Then(TDialogKind::Form, 0, [APrefix, AName, APrepare, AAdjust](TDialogRequest& R) {
        auto* F = qobject_cast<QDialog*>(R.Form);
        ASSERT_NE(F, nullptr);
        F->show();
        if (APrepare)
            APrepare(*F);
        if (AAdjust)
            F->adjustSize();
        const QPixmap Shot = F->grab();
        EXPECT_FALSE(Shot.isNull());
        const QString Folder = qEnvironmentVariable("MRL_SCREENSHOT_DIR");
        if (!Folder.isEmpty()) {
            EXPECT_TRUE(Shot.save(Folder + u'/' + APrefix + QString::fromLatin1(AName) +
                                  QStringLiteral(".png")));
        }
        F->hide();
    });
}

} // namespace dlgtest
