#pragma once

#include "orva/dataset.h"

typedef struct st_mysql_res MYSQL_RES;
typedef char **MYSQL_ROW;

namespace orva::host {

// The columns of a result set, with the type hints the dataset keeps.
std::vector<Dataset::Column> ResultColumns(MYSQL_RES *result);

// One row of a result set as dataset cells (null stays null, BIT columns become their number).
// lengths are the row's cell lengths (mysql_fetch_lengths).
Dataset::Row ResultRow(MYSQL_RES *result, MYSQL_ROW row, const unsigned long *lengths);

// Every row of a result set as a dataset, positioned on its first row.
Dataset ToDataset(MYSQL_RES *result);

} // namespace orva::host
