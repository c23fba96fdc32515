#pragma once
// The splash picture's resource number.

#define IDB_SPLASH 253
