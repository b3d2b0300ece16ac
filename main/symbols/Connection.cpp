#include "symbols/Connection.h"

TConnection::TConnection(const T3DLongPoint& APoint, Byte ALay) : TJoinPoint(APoint, 0), FLay(ALay)
{}

TConnection* TConnection::Copy() const
{
    auto* result = new TConnection(Position(), FLay);
    result->LStatus = LStatus;
    result->SetOldJointTo(JointTo());
    return result;
}

int TConnection::SizeIs() const
{
    return sizeof(TConnection);
}
