#include "files/KvnFiles.h"

EKvnFileError::EKvnFileError(int AErrorCode, const String& AMsg)
    : Exception(AMsg), FErrorCode(AErrorCode)
{}
