// A library with a function taking an integer: it keeps the values it was
// called with, for the test that holds the library loaded to read them.
#include <cstdint>

#define EXPORT __attribute__((visibility("default")))

extern "C" {

EXPORT std::int32_t funzxUltimoValore = 0;
EXPORT int funzxChiamate = 0;

EXPORT void Registra(std::int32_t valore)
{
    funzxUltimoValore = valore;
    ++funzxChiamate;
}

} // extern "C"
