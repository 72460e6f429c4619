// The query module of the dot floor (dot_floor.h).
#include "dot_floor.h"

Floor_Query::~Floor_Query() = default;

bool Floor_Query::cancelled() const
{
    return false;
}

Floor_Query* make_floor_query()
{
    return new Floor_Query;
}
