#pragma once
// The workbook formats write numbers with a decimal point. libxlsxwriter
// prints them with the C library's printf, which follows LC_NUMERIC: on a
// machine set to Italian it would write "0,7", a file no reader accepts.
// While this object lives, the calling thread formats numbers the C way;
// the process's locale and other threads are left alone.
#include <locale.h>

namespace zerkel {

class CNumbers {
public:
    CNumbers();
    ~CNumbers();
    CNumbers(const CNumbers&) = delete;
    CNumbers& operator=(const CNumbers&) = delete;

private:
    locale_t numbers_ = nullptr;
    locale_t previous_ = nullptr;
};

} // namespace zerkel
