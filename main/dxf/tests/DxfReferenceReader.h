#pragma once

// The reader as it was before its tags stayed in the file's bytes: the reference of the
// reader's results.

#include "dxf/DxfDatabase.h"

#include <QByteArray>

#include <memory>

std::unique_ptr<TDxfDatabase> ReadDxfReference(const QByteArray& Bytes, const String& FileName);
