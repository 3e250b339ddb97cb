#include "ui/guard.h"

#include "db/error.h"
#include "db/silent_abort.h"
#include "ui/message_box.h"
#include "ui/nested_loop.h"

namespace ui {

bool guarded(const std::function<void()>& handler) noexcept
{
    const detail::GuardedScope scope;
    try {
        try {
            handler();
            return true;
        } catch (const db::SilentAbort&) {
            // Refused on purpose; whoever refused has said why.
        } catch (const WindowClosed&) {
            // The handler's window closed while it waited: it just stops.
        } catch (const db::Error& error) {
            if (error.isLockConflict())
                messageBox(kMessaggioBlocco, MessageKind::Warning);
            else
                showException(error);
        } catch (const std::exception& error) {
            showException(error);
        } catch (...) {
            showError(QStringLiteral("Errore interno"));
        }
    } catch (...) {
        // The error box itself failed (no display left): nothing more to do.
    }
    return false;
}

} // namespace ui
