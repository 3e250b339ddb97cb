/*
 * Gives the library typed access to the module's objects, which it holds only as QObject pointers.
 * Each member of ModuleDataSet and ModuleEnvironment calls one invokable method by name, through
 * call, callVoid or step. A method the object lacks, or a reason returned by a moving or fetching
 * step, becomes a PrintFailure. The only state is the object pointer, checked as non-null when
 * constructed.
 */
#include "module_objects.h"

#include <QMetaObject>
#include <QMetaType>
#include <QObject>

namespace printlib {

namespace {

PrintFailure missing(const QObject* object, const char* method)
{
    // Names both the method and the object's class, so the error box tells which module object
    // lacks which call.
    return PrintFailure(QStringLiteral("il modulo non offre la chiamata %1 su %2")
                            .arg(QLatin1String(method), QLatin1String(object->metaObject()->className())));
}

// A direct call through the meta-object system, so that the object's own
// code (the module's) runs. Arguments and result are matched by type name.
template <typename Result, typename... Args>
Result call(QObject* object, const char* method, const Args&... args)
{
    Result result{};
    // The argument and result type names come from QMetaType: an int index is sent as "int" and a
    // text as "QString". A method whose declared signature differs in those names or in count
    // makes invokeMethod fail, which is reported as missing. With a direct connection the call
    // runs at once in this thread, so result is filled on return.
    if (!QMetaObject::invokeMethod(object, method, Qt::DirectConnection,
                                   QReturnArgument<Result>(QMetaType::fromType<Result>().name(), result),
                                   QArgument<Args>(QMetaType::fromType<Args>().name(), args)...))
        throw missing(object, method);
    return result;
}

void callVoid(QObject* object, const char* method)
{
    if (!QMetaObject::invokeMethod(object, method, Qt::DirectConnection))
        throw missing(object, method);
}

// The data set's calls that move or fetch answer with the reason they
// failed, empty when they did not.
template <typename... Args>
void step(QObject* object, const char* method, const Args&... args)
{
    // An empty answer means the step went through; any other text is the module's reason and ends
    // the print.
    const QString reason = call<QString>(object, method, args...);
    if (!reason.isEmpty())
        throw PrintFailure(reason);
}

// Matching is exact and case-sensitive, so "Integer" or any unlisted name reads as Text.
FieldKind kindOf(const QString& name)
{
    static const struct {
        const char* name;
        FieldKind kind;
    } kinds[] = {{"integer", FieldKind::Integer}, {"float", FieldKind::Float},       {"date", FieldKind::Date},
                 {"time", FieldKind::Time},       {"datetime", FieldKind::DateTime}, {"boolean", FieldKind::Boolean},
                 {"memo", FieldKind::Memo},       {"blob", FieldKind::Blob}};
    for (const auto& kind : kinds) {
        if (name == QLatin1String(kind.name))
            return kind.kind;
    }
    return FieldKind::Text;
}

QObject* required(QObject* object, const QString& what)
{
    // The constructors run this in their initialisers, so neither class ever holds a null object.
    if (!object)
        throw PrintFailure(QStringLiteral("il modulo non ha passato %1").arg(what));
    return object;
}

} // namespace

ModuleDataSet::ModuleDataSet(QObject* object)
    : object_(required(object, QStringLiteral("i dati da stampare")))
{
}

bool ModuleDataSet::isOpen() const { return call<bool>(object_, "isOpen"); }
int ModuleDataSet::fieldCount() const { return call<int>(object_, "countFields"); }
QString ModuleDataSet::fieldName(int index) const { return call<QString>(object_, "fieldNameAt", index); }
QString ModuleDataSet::fieldLabel(int index) const { return call<QString>(object_, "fieldLabelAt", index); }
bool ModuleDataSet::fieldVisible(int index) const { return call<bool>(object_, "fieldVisibleAt", index); }
int ModuleDataSet::fieldWidth(int index) const { return call<int>(object_, "fieldWidthAt", index); }
FieldKind ModuleDataSet::fieldKind(int index) const { return kindOf(call<QString>(object_, "fieldKindAt", index)); }
QString ModuleDataSet::text(int index) const { return call<QString>(object_, "fieldTextAt", index); }
QVariant ModuleDataSet::value(int index) const { return call<QVariant>(object_, "fieldValueAt", index); }
// Only the fetching and moving calls go through step and can fail with the module's reason; the
// freeze and thaw calls return nothing.
void ModuleDataSet::fetchAll() { step(object_, "fetchEveryRow"); }
int ModuleDataSet::rowCount() const { return call<int>(object_, "countRows"); }
void ModuleDataSet::first() { step(object_, "toFirstRow"); }
void ModuleDataSet::next() { step(object_, "toNextRow"); }
bool ModuleDataSet::eof() const { return call<bool>(object_, "pastLastRow"); }
int ModuleDataSet::rowNumber() const { return call<int>(object_, "rowNumber"); }
void ModuleDataSet::toRowNumber(int number) { step(object_, "toRowNumber", number); }
void ModuleDataSet::freezeControls() { callVoid(object_, "freezeControls"); }
void ModuleDataSet::thawControls() { callVoid(object_, "thawControls"); }

ModuleEnvironment::ModuleEnvironment(QObject* object)
    : object_(required(object, QStringLiteral("l'ambiente di lavoro")))
{
}

QString ModuleEnvironment::setting(const QString& name) const
{
    return call<QString>(object_, "GetV", name);
}

} // namespace printlib
