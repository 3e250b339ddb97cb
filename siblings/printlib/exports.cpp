// The two entry points the module calls by name. The module passes its
// data set (db::DataSet) and its working environment
// (environment::TTabXForm), both classes whose only base is QObject: the
// library sees them as QObjects and reaches them through the meta-object
// system only (module_objects.h). Neither function throws.
#include "data_set_print.h"

#define DOVREL_EXPORT extern "C" __attribute__((visibility("default")))

// For a query of the module.
DOVREL_EXPORT void ShowDovrel11FormD(QObject* dataSet, QObject* ambiente)
{
    printlib::printDataSet(dataSet, ambiente);
}

// For every other data set: tables, memory data, work tables. They read
// the same way, so they print the same way.
DOVREL_EXPORT void ShowDovrel11MemFormD(QObject* dataSet, QObject* ambiente)
{
    printlib::printDataSet(dataSet, ambiente);
}
