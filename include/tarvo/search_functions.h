// The SQL entry points of the single-byte search, count and replace functions.
// Declared once here: the sources that define them include this header, so the compiler holds
// every definition to its declaration, and tests, fuzzers and benchmarks call them through it.
#pragma once

#include "tarvo/frame.h"

extern "C" {
int* strpos(const char*, const char*);
int* strsub(const char*, const char*);
int* strsubnull(const char*, const char*);
int* substr(const char*, const char*);
int* substrnull(const char*, const char*);
int* stringcount(const char*, const char*);
int* r_stringcount(const char*, const char*);
int* equalstring(const char*, const char*);
int* r_strcmp(const char*, const char*);
char* strrm(const char*, const int*);
char* strstuff(const char*, const int*, const int*, const char*);
char* replace(const char*, const char*, const char*);
char* replacestring(const char*, const char*, const char*, const int*, const int*);
char* convertsymbols(const char*, const char*, const char*);
char* excelstring(const char*);
}
