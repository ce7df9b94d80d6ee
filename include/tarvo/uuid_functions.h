// The SQL entry points that make, convert and inspect UUID texts.
// Declared once here: the source that defines them includes this header, so the compiler holds
// every definition to its declaration, and tests, fuzzers and benchmarks call them through it.
#pragma once

#include "tarvo/frame.h"

extern "C" {
char* uuid1mac();
char* uuid1rand();
char* uuid4();
char* uuid1maccompr();
char* uuid1randcompr();
char* uuid4compr();
char* compressuuid(const char*);
char* expanduuidcompr(const char*);
char* uuidversion(const char*);
char* uuid1macmac(const char*);
char* uuid1maccomprmac(const char*);
ISC_TIMESTAMP* uuid1timestamp(const char*);
ISC_TIMESTAMP* uuid1comprtimestamp(const char*);
}
