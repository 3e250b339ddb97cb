#pragma once
// The module's objects as this library reaches them. The library carries
// its own copy of the platform layers (the report engine and what it
// needs), so it never calls the module's classes directly: that would run
// this copy, with its own number formats and test seams, on the module's
// objects. It calls, through Qt's meta-object system, the methods the
// module declares invokable for it (db/dataset.h, environment/tabx_form.h);
// they run the module's own code. Every name called is in module_objects.cpp.
//
// A call the object does not offer throws PrintFailure naming it, so a
// module built without these methods is reported instead of crashing.
#include "print_failure.h"

#include <QString>
#include <QVariant>

class QObject;

namespace printlib {

enum class FieldKind { Integer, Float, Date, Time, DateTime, Boolean, Text, Memo, Blob };

// A data set of the module. Fields are by position in the data set's order.
class ModuleDataSet {
public:
    // Throws PrintFailure when object is null.
    explicit ModuleDataSet(QObject* object);

    bool isOpen() const;
    int fieldCount() const;
    QString fieldName(int index) const;
    QString fieldLabel(int index) const;
    bool fieldVisible(int index) const;
    int fieldWidth(int index) const; // characters
    FieldKind fieldKind(int index) const;
    // Of the current record.
    QString text(int index) const;
    QVariant value(int index) const;

    // Navigation and fetching throw PrintFailure with the module's reason.
    void fetchAll();
    int rowCount() const;
    void first();
    void next();
    bool eof() const;
    int rowNumber() const;
    void toRowNumber(int number);
    void freezeControls();
    void thawControls();

private:
    QObject* object_;
};

// The module's working environment: its in-memory settings.
class ModuleEnvironment {
public:
    // Throws PrintFailure when object is null.
    explicit ModuleEnvironment(QObject* object);
    // The setting's text; empty when there is no such setting.
    QString setting(const QString& name) const;

private:
    QObject* object_;
};

} // namespace printlib
