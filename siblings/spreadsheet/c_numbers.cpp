#include "c_numbers.h"

namespace zerkel {

CNumbers::CNumbers()
{
    // The thread's current locale with only its numbers switched: texts
    // keep their character set.
    const locale_t current = duplocale(uselocale(nullptr));
    if (!current)
        return;
    numbers_ = newlocale(LC_NUMERIC_MASK, "C", current);
    if (!numbers_) {
        freelocale(current);
        return;
    }
    previous_ = uselocale(numbers_);
}

CNumbers::~CNumbers()
{
    if (!numbers_)
        return;
    uselocale(previous_);
    freelocale(numbers_);
}

} // namespace zerkel
