#pragma once
// Designations shown as the name after a "-", as a project of the default format shows them, for
// tests without a program to format them.

#include "plugins/base/RefDes.h"

namespace plantest {

struct TPlainRefDes {
    TPlainRefDes()
    {
        ResetRefDesDisplay();
        SetRefDesFormatter([](const TRefDesFormatRequest& R) {
            return R.CName.startsWith(u'-') ? R.CName : QStringLiteral("-") + R.CName;
        });
    }
    ~TPlainRefDes()
    {
        SetRefDesFormatter({});
        ResetRefDesDisplay();
    }
    TPlainRefDes(const TPlainRefDes&) = delete;
    TPlainRefDes& operator=(const TPlainRefDes&) = delete;
};

} // namespace plantest
