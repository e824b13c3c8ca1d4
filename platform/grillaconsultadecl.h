#pragma once
// The grid and the query that list forms keep as members, declared for headers that only point
// to them.

namespace platform {
class DataGrid;
class Query;
} // namespace platform
