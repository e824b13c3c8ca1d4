#pragma once
// A column of a dataset: its metadata, its display settings, and typed access to the value of the
// dataset's current record (the edit buffer while editing).

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace platform {

class Dataset;

enum class FieldKind {
    Unknown,
    String,
    Integer, // up to 32 bits
    LargeInt, // 64 bits
    Float,
    Decimal, // exact: held as decimal text
    Boolean, // TINYINT(1)
    Date,
    Time,
    DateTime,
    Blob,
};

class Field
{
public:
    Field(Dataset *dataset, int index, const QString &name);

    Dataset *dataset() const { return m_dataset; }
    int index() const { return m_index; }
    const QString &name() const { return m_name; }
    FieldKind kind() const { return m_kind; }
    bool isNumeric() const;
    bool isFloating() const { return m_kind == FieldKind::Float || m_kind == FieldKind::Decimal; }
    // Characters for text, digits for numbers.
    int size() const { return m_size; }
    int scale() const { return m_scale; }
    bool isRequired() const { return m_required; }
    bool isAutoIncrement() const { return m_autoIncrement; }
    // Table (or alias) the column comes from; empty for computed columns.
    const QString &origin() const { return m_origin; }

    // Value of the current record.
    QVariant value() const;
    bool isNull() const;
    QString asString() const;
    qint64 asInteger() const;
    double asFloat() const;
    // Exact decimal text ("1234.50"); numbers of other kinds in their shortest text; "0" when null.
    QString asDecimal() const;
    bool asBoolean() const;
    QDate asDate() const;
    QDateTime asDateTime() const;
    QTime asTime() const;
    QByteArray asBytes() const;
    QVariant oldValue() const; // before the current edit

    // Assignment needs the dataset in edit or insert mode; throws DatabaseError otherwise or when
    // the value does not convert to the field's kind.
    void setValue(const QVariant &value);
    void setNull() { setValue(QVariant()); }
    void setAsString(const QString &v) { setValue(v); }
    void setAsInteger(qint64 v) { setValue(v); }
    void setAsFloat(double v) { setValue(v); }
    void setAsDecimal(const QString &decimalText) { setValue(decimalText); }
    void setAsBoolean(bool v) { setValue(v); }
    void setAsDate(const QDate &v) { setValue(v); }
    void setAsDateTime(const QDateTime &v) { setValue(v); }

    // Display settings (kept across reopening of the dataset).
    QString displayLabel() const { return m_displayLabel.isEmpty() ? m_name : m_displayLabel; }
    void setDisplayLabel(const QString &label) { m_displayLabel = label; }
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &mask) { m_displayFormat = mask; }
    Qt::Alignment alignment() const;
    void setAlignment(Qt::Alignment a) { m_alignment = a; }
    // Texts shown for true and false in a Boolean field.
    void setDisplayValues(const QString &trueText, const QString &falseText);
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    // Text shown in grids for the current record, or for any value of this field.
    QString displayText() const { return displayText(value()); }
    QString displayText(const QVariant &value) const;

    // Converts a value to what this field stores; false when it does not convert.
    bool convert(const QVariant &in, QVariant *out) const;

private:
    friend class Dataset;
    void setMetadata(FieldKind kind, int size, int scale, bool required, bool autoIncrement,
        const QString &origin);

    Dataset *m_dataset;
    int m_index;
    QString m_name;
    FieldKind m_kind = FieldKind::Unknown;
    int m_size = 0;
    int m_scale = 0;
    bool m_required = false;
    bool m_autoIncrement = false;
    QString m_origin;
    QString m_displayLabel;
    QString m_displayFormat;
    Qt::Alignment m_alignment;
    QString m_trueText;
    QString m_falseText;
    bool m_hasDisplayValues = false;
    bool m_visible = true;
    bool m_readOnly = false;
};

} // namespace platform
