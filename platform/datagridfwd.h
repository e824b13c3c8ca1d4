#pragma once
// The data grid and the query it shows, declared for the many form headers that only hold
// pointers to them.

namespace platform {
class DataGrid;
class Query;
} // namespace platform
