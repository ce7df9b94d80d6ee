// The SQL entry points of the blob functions.
// Declared once here: the sources that define them include this header, so the compiler holds
// every definition to its declaration, and tests, fuzzers and benchmarks call them through it.
#pragma once

#include "tarvo/blob.h"

extern "C" {
char* intern_blobaspchar(const tarvo::Blob*, int);
int* blobsize(const tarvo::Blob*);
int* blobsegmentcount(const tarvo::Blob*);
int* blobmaxsegmentlength(const tarvo::Blob*);
char* blobaspchar(const tarvo::Blob*);
int* b_strpos(const char*, const tarvo::Blob*);
int* b_textpos(const char*, const tarvo::Blob*);
int* blobsubstr(const tarvo::Blob*, const char*);
int* b_strcmp(const tarvo::Blob*, const tarvo::Blob*);
int* blobcompare(const tarvo::Blob*, const tarvo::Blob*);
int* blobwordcount(const tarvo::Blob*);
int* bloblinecount(const tarvo::Blob*);
char* blobline(const tarvo::Blob*, const int*);
char* blobleft(const tarvo::Blob*, const int*);
char* blobright(const tarvo::Blob*, const int*);
char* blobmid(const tarvo::Blob*, const int*, const int*);
char* r_blobmid(const tarvo::Blob*, const int*, const int*);
char* excelblob(const tarvo::Blob*);
tarvo::Blob* strblob(const char*, tarvo::Blob*);
tarvo::Blob* blobcat(const tarvo::Blob*, const tarvo::Blob*, tarvo::Blob*);
tarvo::Blob* blobcatstr(const tarvo::Blob*, const char*, tarvo::Blob*);
tarvo::Blob* blobreplacestring(const tarvo::Blob*, const char*, const char*, const int*, const int*, tarvo::Blob*);
}
