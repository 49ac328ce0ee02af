/* Emscripten's libm reduces a huge argument of sin or cos with a table of the digits of 2/pi long enough for wasm's
 * 128-bit long double: 690 entries, 2.5 KB of the module, of which float and double read no more than the first 66.
 * This is the library's own function, compiled with the table a 64-bit long double needs; linked before the
 * library, it keeps the library's copy out of the module. Every result is the same. */
#include "libm.h"
#undef LDBL_MAX_EXP
#define LDBL_MAX_EXP 1024
#include "__rem_pio2_large.c"
