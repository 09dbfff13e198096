#pragma once

#include "connectionparams.h"

typedef struct st_mysql MYSQL;

namespace orva::host {

// Sets what every connection to the shop database needs before mysql_real_connect: utf8mb4,
// the connect, read and write time-outs, no LOAD DATA LOCAL, and TLS with the server's certificate and name
// verified whenever RequiresTls(params) (the CA file of the parameters, else the system's).
// Turning TLS off for another machine is written to stderr as a warning at every connect.
void ApplyConnectionOptions(MYSQL *mysql, const ConnectionParams &params);

} // namespace orva::host
