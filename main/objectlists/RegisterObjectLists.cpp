#include "objectlists/RegisterObjectLists.h"

#include "objectlists/ObjectListerColumns.h"

void RegisterObjectLists()
{
    RegisterObjectListerColumns();
}
