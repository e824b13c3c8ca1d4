/*
 * Moves single values between dataset fields, record members and query parameters, choosing the
 * conversion by the column's form. Leer and Enlazar are the two directions; the header's templates
 * walk a column table and call them for each entry, finding the field or parameter through CampoDe
 * and ParamDe. A column's form must match its member's type, because std::get throws
 * std::bad_variant_access on a mismatch. The integer forms instead use Entero and FijarEntero,
 * which accept several widths.
 */
#include "foundation/registrocolumnas.h"

#include "foundation/parametrossql.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

#include <QTime>
#include <cstring>

namespace registrocolumnas {

qint64 Entero(const TRefCampo &campo)
{
    return std::visit(
        [](auto *p) -> qint64 {
            using T = std::remove_pointer_t<decltype(p)>;
            // bool counts as integral in C++, hence its explicit exclusion.
            if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>)
                return qint64(*p);
            else
                return 0;
        },
        campo);
}

void FijarEntero(const TRefCampo &campo, qint64 valor)
{
    std::visit(
        [valor](auto *p) {
            using T = std::remove_pointer_t<decltype(p)>;
            // The cast keeps the low bits: 300 stored in a quint8 member becomes 44. A member of a
            // non-integer type is left unchanged.
            if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>)
                *p = T(valor);
        },
        campo);
}

void Leer(TFormaColumna forma, int largo, const platform::Field &f, const TRefCampo &campo)
{
    switch (forma) {
    case TFormaColumna::Entero:
    // Both integer forms load alike; they differ only in Enlazar, where a 0 is bound as NULL or as
    // 0.
    case TFormaColumna::EnteroCero:
        FijarEntero(campo, f.asInteger());
        break;
    case TFormaColumna::Texto: {
        // A largo of 0 means no limit, so the text is loaded whole.
        const QString t = f.asString();
        *std::get<QString *>(campo) = largo > 0 ? t.left(largo) : t;
        break;
    }
    case TFormaColumna::Caracter: {
        const QString t = f.asString();
        *std::get<QChar *>(campo) = t.isEmpty() ? QChar() : t.at(0);
        break;
    }
    case TFormaColumna::Fecha: {
        TDateTime &d = *std::get<TDateTime *>(campo);
        if (f.isNull())
            d = 0;
        else if (f.kind() == platform::FieldKind::DateTime)
            d = QDateTimeAFecha(f.asDateTime());
        else
            d = QDateAFecha(f.asDate());
        break;
    }
    case TFormaColumna::Hora:
        *std::get<TDateTime *>(campo) = f.isNull() ? 0 : QTimeAFecha(f.asTime());
        break;
    case TFormaColumna::Importe:
        *std::get<TImporte *>(campo) = ImporteCampo(f);
        break;
    case TFormaColumna::Logico:
        *std::get<bool *>(campo) = !f.isNull() && f.asBoolean();
        break;
    }
}

void Enlazar(TFormaColumna forma, int largo, const TRefCampo &campo, platform::Param &p)
{
    switch (forma) {
    case TFormaColumna::Entero:
        EnteroParam(p, Entero(campo));
        break;
    case TFormaColumna::EnteroCero:
        p.setAsInteger(Entero(campo));
        break;
    case TFormaColumna::Texto:
        TextoParam(p, *std::get<QString *>(campo), largo);
        break;
    case TFormaColumna::Caracter: {
        const QChar c = *std::get<QChar *>(campo);
        // Tested apart because a QString made from a null QChar has one character and is not
        // empty. A blank still ends as NULL, through the trimming in TextoParam.
        if (c.isNull())
            p.setNull();
        else
            TextoParam(p, QString(c), 1);
        break;
    }
    case TFormaColumna::Fecha: {
        const TDateTime d = *std::get<TDateTime *>(campo);
        if (EsFechaVacia(d))
            p.setNull();
        else
            p.setAsDate(FechaAQDate(d));
        break;
    }
    case TFormaColumna::Hora: {
        const QTime t = FechaAQTime(*std::get<TDateTime *>(campo));
        // A time of 0 stands for both none and midnight, so the two cannot be told apart and both
        // become NULL, which Leer turns back into 0.
        if (!t.isValid() || t == QTime(0, 0))
            p.setNull();
        else
            p.setAsString(t.toString(QStringLiteral("HH:mm:ss")));
        break;
    }
    case TFormaColumna::Importe:
        ImporteParam(p, *std::get<TImporte *>(campo));
        break;
    case TFormaColumna::Logico:
        // A bool has no value for none, so a NULL loaded as false is written back as false.
        p.setAsBoolean(*std::get<bool *>(campo));
        break;
    }
}

const platform::Field *CampoDe(const platform::Dataset &ds, const char *columna)
{
    // A nullptr result is how LeerRegistro knows to skip a column the dataset lacks, leaving the
    // member as it was.
    return ds.findField(QLatin1String(columna));
}

platform::Param &ParamDe(platform::Query &q, const char *columna)
{
    return q.paramByName(QLatin1String(columna));
}

bool MismoNombre(const char *a, const char *b)
{
    // Compares the characters, not the addresses, since equal names may be separate literals. Case
    // counts: "Id" and "ID" differ.
    return std::strcmp(a, b) == 0;
}

} // namespace registrocolumnas
