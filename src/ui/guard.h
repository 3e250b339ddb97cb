#pragma once
// The one guard of the module's event handlers. Qt delivers signals and
// events from its own loop, where an escaping exception ends the host
// process; so every handler of a module window runs inside `guarded`:
// a std::exception (a database error carries the engine's text) reaches the
// standard error box, a lock held by someone else is told in Italian, the
// data layer's quiet refusals pass without a word,
// anything else is shown as an internal error. The window stays usable.
//
// Module code connects its handlers only through ui::connect, which wraps
// the slot in the guard; a test keeps raw connects out of the module
// folders.
#include <QObject>
#include <QString>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace ui {

// What the user reads when another user or session holds the data a
// handler wanted to change: nothing was changed, and trying again later
// will do.
inline const QString kMessaggioBlocco = QStringLiteral(
    "I dati sono in uso da parte di un altro utente o di un'altra sessione di lavoro: "
    "l'operazione non è stata eseguita. Riprovare più tardi.");

// Runs `handler`; true when it returned normally.
bool guarded(const std::function<void()>& handler) noexcept;

namespace detail {

template <typename F, typename Tuple, std::size_t... I>
constexpr bool invocablePrefix(std::index_sequence<I...>)
{
    return std::is_invocable_v<F&, std::tuple_element_t<I, Tuple>...>;
}

// Calls f with the first N arguments of the signal that it accepts, as Qt
// does for a slot that takes fewer arguments than its signal.
template <typename F, typename Tuple, std::size_t N>
void invokePrefix(F& f, Tuple& args)
{
    if constexpr (invocablePrefix<F, Tuple>(std::make_index_sequence<N>{})) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            std::invoke(f, std::get<I>(args)...);
        }(std::make_index_sequence<N>{});
    } else {
        static_assert(N > 0, "the slot accepts none of the signal's arguments");
        if constexpr (N > 0)
            invokePrefix<F, Tuple, N - 1>(f, args);
    }
}

template <typename F>
struct Guarded {
    F slot;
    template <typename... Args>
    void operator()(Args&&... args)
    {
        std::tuple<Args&...> tuple(args...);
        guarded([&] { invokePrefix<F, std::tuple<Args&...>, sizeof...(Args)>(slot, tuple); });
    }
};

template <typename Receiver, typename Method>
struct MemberSlot {
    Receiver* receiver;
    Method method;
    template <typename... Args>
    auto operator()(Args&&... args) -> decltype(std::invoke(method, receiver, std::forward<Args>(args)...))
    {
        return std::invoke(method, receiver, std::forward<Args>(args)...);
    }
};

} // namespace detail

// connect(sender, &Sender::signal, context, functor): the functor runs in
// the guard, and the connection ends with the context object.
template <typename Sender, typename Signal, typename Slot>
    requires(!std::is_member_function_pointer_v<std::decay_t<Slot>>)
QMetaObject::Connection connect(const Sender* sender, Signal signal, const QObject* context, Slot&& slot,
                                Qt::ConnectionType type = Qt::AutoConnection)
{
    return QObject::connect(sender, signal, context, detail::Guarded<std::decay_t<Slot>>{std::forward<Slot>(slot)}, type);
}

// connect(sender, &Sender::signal, receiver, &Receiver::method).
template <typename Sender, typename Signal, typename Receiver, typename Method>
    requires std::is_member_function_pointer_v<Method>
QMetaObject::Connection connect(const Sender* sender, Signal signal, Receiver* receiver, Method method,
                                Qt::ConnectionType type = Qt::AutoConnection)
{
    return QObject::connect(sender, signal, receiver,
                            detail::Guarded<detail::MemberSlot<Receiver, Method>>{{receiver, method}}, type);
}

} // namespace ui
