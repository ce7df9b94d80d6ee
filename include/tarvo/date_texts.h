// The SQL entry points of the week texts, date texts, period texts and clock-time parsing.
// Declared once here: the sources that define them include this header, so the compiler holds
// every definition to its declaration, and tests, fuzzers and benchmarks call them through it.
#pragma once

#include "tarvo/frame.h"

extern "C" {
int* kalenderwoche(const ISC_TIMESTAMP*);
char* woyiso(const ISC_TIMESTAMP*);
char* woy(const ISC_TIMESTAMP*);
char* datetostr(const ISC_TIMESTAMP*, const char*);
char* datetostrlang(const ISC_TIMESTAMP*, const char*, const char*);
char* gformatd(const char*, const ISC_TIMESTAMP*);
char* seconds2period(const int*);
int* period2seconds(const char*);
char* addperiod(const char*, const char*);
char* subperiod(const char*, const char*);
ISC_TIME* strtotime(const char*);
}
