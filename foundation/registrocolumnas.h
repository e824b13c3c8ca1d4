#pragma once
// A record spelled once, as a table of its members: the columns of its table (how each is read
// and bound), and from the same members the fixed-record files (foundation/registrofijo.h) and
// the controls of its form (foundation/enlacecampos.h). Loading, insert, update, file and form
// walk the one list, so that a member is never read one way and written another.
//
// A table entry reaches its member through an accessor (MIEMBRO_REGISTRO), which also reaches the
// elements of a member array.

#include "foundation/importe.h"
#include "foundation/kzfechas.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <span>
#include <variant>

namespace platform {
class Dataset;
class Field;
class Param;
class Query;
} // namespace platform

// A member of a record as the tables reach it. Dates are TDateTime day numbers (0: none).
using TRefCampo = std::variant<QString *, QChar *, bool *, quint8 *, quint16 *, qint32 *, qint64 *,
    TImporte *, TDateTime *>;

template <class R> using TAccesoCampo = TRefCampo (*)(R &);

// The accessor of `miembro` (a member or an element of a member array) of a record of type R.
#define MIEMBRO_REGISTRO(R, miembro) (+[](R &r) -> TRefCampo { return &r.miembro; })

// The form a column's value takes in SQL.
enum class TFormaColumna : quint8 {
    Entero, // 0 is NULL
    EnteroCero, // 0 stays 0
    Texto, // trimmed, repaired, cut; empty is NULL
    Caracter, // one character; none is NULL
    Fecha, // a date; the empty date is NULL
    Hora, // a time of day (TIME); none and midnight are NULL
    Importe, // exact decimal; NULL reads as 0
    Logico, // NULL reads as false
};

// Which statements write a column.
enum TEscrituraColumna : quint8 {
    NoSeEscribe = 0,
    SeEscribeEnAlta = 1,
    SeEscribeEnCambio = 2,
    SeEscribeSiempre = 3,
};

template <class R> struct TColumnaRegistro
{
    const char *columna;
    TFormaColumna forma;
    TAccesoCampo<R> campo;
    int largo = 0; // texts: the member's width, where loading cuts
    quint8 escritura = SeEscribeSiempre;
    int largoColumna = 0; // texts: where writing cuts, when the column is wider than the member
};

namespace registrocolumnas {
// The column's value into the member (NULL gives 0, false, the empty text or date).
void Leer(TFormaColumna forma, int largo, const platform::Field &f, const TRefCampo &campo);
// The member bound as the column's SQL form.
void Enlazar(TFormaColumna forma, int largo, const TRefCampo &campo, platform::Param &p);
} // namespace registrocolumnas

// Every column of the table that the dataset has, from its current row, into the record; the
// members without a column keep their value.
template <class R>
void LeerRegistro(std::span<const TColumnaRegistro<R>> columnas, const platform::Dataset &ds, R &r);
// The columns a statement writes, as "a, b", ":a, :b" or "a = :a, b = :b".
template <class R>
QString ListaColumnasRegistro(std::span<const TColumnaRegistro<R>> columnas, quint8 escritura);
template <class R>
QString ListaValoresRegistro(std::span<const TColumnaRegistro<R>> columnas, quint8 escritura);
template <class R>
QString ListaAsignacionesRegistro(std::span<const TColumnaRegistro<R>> columnas, quint8 escritura);
// Binds every column the statement writes to the query's parameter of the column's name.
template <class R>
void EnlazarRegistro(std::span<const TColumnaRegistro<R>> columnas, const R &r, platform::Query &q,
    quint8 escritura);
// The entry of the column, nullptr when the table has none of that name.
template <class R>
const TColumnaRegistro<R> *BuscarColumna(
    std::span<const TColumnaRegistro<R>> columnas, const char *columna);

// ---- Definitions -------------------------------------------------------------------------

namespace registrocolumnas {
const platform::Field *CampoDe(const platform::Dataset &ds, const char *columna);
platform::Param &ParamDe(platform::Query &q, const char *columna);
bool MismoNombre(const char *a, const char *b);
} // namespace registrocolumnas

template <class R>
void LeerRegistro(std::span<const TColumnaRegistro<R>> columnas, const platform::Dataset &ds, R &r)
{
    for (const TColumnaRegistro<R> &c : columnas)
        if (const platform::Field *f = registrocolumnas::CampoDe(ds, c.columna))
            registrocolumnas::Leer(c.forma, c.largo, *f, c.campo(r));
}

template <class R, class F>
QString UnirColumnasRegistro(
    std::span<const TColumnaRegistro<R>> columnas, quint8 escritura, F formato)
{
    QStringList partes;
    for (const TColumnaRegistro<R> &c : columnas)
        if (c.escritura & escritura)
            partes << formato(QLatin1String(c.columna));
    return partes.join(QStringLiteral(", "));
}

template <class R>
QString ListaColumnasRegistro(std::span<const TColumnaRegistro<R>> columnas, quint8 escritura)
{
    return UnirColumnasRegistro(columnas, escritura, [](const QString &n) { return n; });
}

template <class R>
QString ListaValoresRegistro(std::span<const TColumnaRegistro<R>> columnas, quint8 escritura)
{
    return UnirColumnasRegistro(
        columnas, escritura, [](const QString &n) { return QLatin1Char(':') + n; });
}

template <class R>
QString ListaAsignacionesRegistro(std::span<const TColumnaRegistro<R>> columnas, quint8 escritura)
{
    return UnirColumnasRegistro(
        columnas, escritura, [](const QString &n) { return n + QStringLiteral(" = :") + n; });
}

template <class R>
void EnlazarRegistro(
    std::span<const TColumnaRegistro<R>> columnas, const R &r, platform::Query &q, quint8 escritura)
{
    // The accessors only hand out the member's address; nothing is written through it here.
    R &registro = const_cast<R &>(r);
    for (const TColumnaRegistro<R> &c : columnas)
        if (c.escritura & escritura)
            registrocolumnas::Enlazar(c.forma, c.largoColumna > 0 ? c.largoColumna : c.largo,
                c.campo(registro), registrocolumnas::ParamDe(q, c.columna));
}

template <class R>
const TColumnaRegistro<R> *BuscarColumna(
    std::span<const TColumnaRegistro<R>> columnas, const char *columna)
{
    for (const TColumnaRegistro<R> &c : columnas)
        if (registrocolumnas::MismoNombre(c.columna, columna))
            return &c;
    return nullptr;
}

namespace registrocolumnas {
// The value of an integer member (of any width) as a 64-bit number; 0 for other members.
qint64 Entero(const TRefCampo &campo);
// Stores the number into an integer member, cut to its width as a cast does.
void FijarEntero(const TRefCampo &campo, qint64 valor);
} // namespace registrocolumnas
