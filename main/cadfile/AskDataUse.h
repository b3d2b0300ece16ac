#pragma once

// Whether a project or page question is asked on some page: one of a page's two page headers
// has a data field of the question's kind (10 project, 20 page) whose text is the question.

#include "platform/rtl/Types.h"

class TDocPages;

bool IsProjectAskDataUsed(const TDocPages* APages, const String& AText);
bool IsLocalAskDataUsed(const TDocPages* APages, const String& AText);
