/*
 * Keeps one master and one util interface for the whole process, each fetched on first use through
 * a function-local static. It also turns a Firebird status into a single line of text.
 */
#include "firebird_api.h"

#include <algorithm>
#include <cstring>

namespace zerkel {

Firebird::IMaster* fbMaster()
{
    static Firebird::IMaster* const master = Firebird::fb_get_master_interface();
    return master;
}

Firebird::IUtil* fbUtil()
{
    static Firebird::IUtil* const util = fbMaster()->getUtilInterface();
    return util;
}

std::string fbErrorText(Firebird::IStatus* status)
{
    char buffer[2048];
    const unsigned length = fbUtil()->formatStatus(buffer, sizeof buffer, status);
    // The length formatStatus reports is capped at the buffer size, and the text is also cut at
    // its first zero byte, whichever comes first.
    const std::size_t size = strnlen(buffer, std::min<std::size_t>(length, sizeof buffer));
    std::string line;
    for (std::size_t i = 0; i < size; ++i) {
        if (buffer[i] != '\n') {
            line += buffer[i];
        } else if (i + 1 < size && buffer[i + 1] == '-') {
            line += " - ";
            ++i;
        } else {
            line += ' ';
        }
    }
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

} // namespace zerkel
