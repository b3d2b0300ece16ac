#pragma once

// The file container: a whole text file in memory, in one of several encodings, optionally the
// only entry of a zip archive. Operations answer a result code instead of raising.

#include "platform/rtl/Exceptions.h"

// Result codes of the container's operations.
constexpr int kfOK = 0;
constexpr int kfNotOpen = 20002;
constexpr int kfReadError = 20003;
constexpr int kfWriteError = 20004;
constexpr int kfFlushError = 20005;
constexpr int kfCreateError = 20006;
constexpr int kfOpenError = 20007;
constexpr int kfUnzipError = 20008;
constexpr int kfZipError = 20009;
constexpr int kfSaveError = 20010;
constexpr int kfCrcError = 20011;
constexpr int kfZipOpenError = 20012;
constexpr int kfBadPassword = 20013;
constexpr int kfZipCreateError = 20014;
constexpr int kfAborted = 20099;

class EKvnFileError : public Exception {
public:
    EKvnFileError(int AErrorCode, const String& AMsg);
    int ErrorCode() const { return FErrorCode; }

private:
    int FErrorCode;
};
