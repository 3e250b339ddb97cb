#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

namespace db {

class DataSet;

enum class FieldType {
    Unknown, Smallint, Integer, Largeint, AutoInc, Float, Date, Time, DateTime,
    String, Memo, Blob, Boolean
};

// Definition of a field, used to build memory data and tables.
struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;          // characters for strings, 0 otherwise
    bool required = false;
    int scale = 0;         // decimal places of a scaled number (NUMERIC(15,2): 2)
};

// A column of a data set. Values are read from and written to the data set's
// current record (its edit buffer while editing or inserting). Null is an
// invalid QVariant. Text conversions use os::formatSettings().
class Field {
public:
    Field(DataSet* owner, const FieldDef& def, int fieldNo);

    DataSet* dataSet() const { return owner_; }
    const QString& fieldName() const { return def_.name; }
    FieldType dataType() const { return def_.type; }
    int size() const { return def_.size; }
    bool required() const { return def_.required; }
    int scale() const { return def_.scale; }
    int fieldNo() const { return fieldNo_; } // position in the record buffer, 0-based

    // RELATION.FIELD from the statement's metadata; empty for computed columns.
    const QString& origin() const { return origin_; }
    void setOrigin(const QString& origin) { origin_ = origin; }

    // Position among the fields (movable), 0-based.
    int index() const;
    void setIndex(int index);

    QString displayLabel() const { return displayLabel_.isEmpty() ? def_.name : displayLabel_; }
    void setDisplayLabel(const QString& label) { displayLabel_ = label; }
    int displayWidth() const;
    void setDisplayWidth(int width) { displayWidth_ = width; }
    bool visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    // Float display/edit formats in the "#,##0.00" style; empty = default,
    // which shows a scaled number with the decimals of its scale.
    // A change is announced to the controls showing the data set, so a
    // format set by an after-open handler shows from the first row on.
    const QString& displayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString& format) { setLook(displayFormat_, format); }
    const QString& editFormat() const { return editFormat_; }
    void setEditFormat(const QString& format) { setLook(editFormat_, format); }

    bool isNull() const;
    QVariant value() const;
    QString asString() const;     // "" for null; dates in the short date format
    qint64 asLargeInt() const;    // 0 for null
    int asInteger() const;        // 0 for null
    double asFloat() const;       // 0 for null
    QDateTime asDateTime() const; // invalid for null
    QDate asDate() const;
    bool asBoolean() const;
    QString displayText() const;  // with the display format
    // The display text of a value of this field taken from any row (views
    // show rows without moving the data set).
    QString displayTextFor(const QVariant& value) const;
    QString editText() const;     // with the edit format

    // Setting a value needs the data set in edit or insert state. Text is
    // converted to the field's type; an empty text sets null. Throws Error
    // when the text does not convert.
    void setValue(const QVariant& value);
    void setAsString(const QString& text);
    void setAsInteger(qint64 value) { setValue(QVariant(value)); }
    void setAsFloat(double value) { setValue(QVariant(value)); }
    void setAsDateTime(const QDateTime& value) { setValue(QVariant(value)); }
    void clear() { setValue(QVariant()); }

    // Converts a value of any kind to this field's type; throws Error.
    QVariant convert(const QVariant& value) const;

private:
    // Sets a display or edit format and tells the controls when it changed.
    void setLook(QString& look, const QString& format);

    DataSet* owner_;
    FieldDef def_;
    int fieldNo_;
    QString origin_;
    QString displayLabel_;
    int displayWidth_ = -1;
    bool visible_ = true;
    bool readOnly_ = false;
    QString displayFormat_;
    QString editFormat_;
};

} // namespace db
