#pragma once
// Journal entries: the records through which an entry travels, loading a stored one, and the
// stores of a new entry, of changes to one and of its links to vouchers. Every store is one unit
// of work (joining the caller's when there is one): the settings row is locked, the entry number
// taken and advanced there, and a failure leaves nothing and takes no number.

#include "foundation/importe.h"
#include "foundation/kzfechas.h"

#include <QString>
#include <QtGlobal>
#include <array>

struct TRAsiento
{
    qint64 IdAsiento = 0;
    qint64 IdEntidad = 0;
    qint32 IdEjercicio = 0;
    TDateTime Fecha = 0;
    qint64 NroAsiento = 0;
    QString Concepto;
    QChar Divisa = u'P';
    TImporte CotizacionDivisa = TImporte(1);
    quint8 Estado = 0;
};

struct TRAsientoDetalle
{
    qint64 IdAsientoDet = 0;
    qint64 IdEntidad = 0;
    qint32 IdEjercicio = 0;
    TDateTime Fecha = 0;
    qint64 IdAsiento = 0;
    qint64 IdCuentaContab = 0; // 0: a free slot
    TImporte ValorDebe;
    TImporte ValorHaber;
    quint8 Estado = 0;
};

// An entry with its lines: the used lines are the slots before the first free one.
struct TAsientoConDetalle
{
    static constexpr int MaxRenglones = 255;

    TRAsiento A;
    std::array<TRAsientoDetalle, MaxRenglones> AAD {};

    int Renglones() const;
    // Appends a line in the first free slot; false when the entry is full.
    bool Agregar(qint64 idCuenta, const TImporte &debe, const TImporte &haber);
    TImporte TotalDebe() const;
    TImporte TotalHaber() const;
    // Debit minus credit, cut to two decimals, is zero and there is a line.
    bool Balanceado() const;
};

// "Un asiento no puede tener más de 255 renglones."
QString MensajeAsientoCompleto();

// Loads a stored entry and its live lines. False for an entry that does not exist, or (with a
// message in motivo) for one with more lines than an entry holds.
bool CargarAsiento(qint64 idAsiento, TAsientoConDetalle &asiento, QString *motivo = nullptr);
qint64 GetNroAsiento(qint64 idAsiento);

// The outcome of a store.
struct TResultadoAsiento
{
    bool Ok = false;
    qint64 IdAsiento = 0;
    qint64 NroAsiento = 0;
    QString Mensaje; // why it was not stored, for the user
};

// Stores a new entry of the current entity and active fiscal year with its lines and its links
// to the vouchers of idsComp (digits and commas; empty: none), numbered from the settings row
// locked for the unit. A voucher already booked, a list that is not of ids, an entry without
// lines or beyond 255 are refused with the reason and nothing stored. Inside a caller's unit a
// server error throws (platform::DatabaseError) so that the caller's unit rolls back; alone it
// is a refusal with the server's text.
TResultadoAsiento GrabarAsientoNuevo(const TAsientoConDetalle &asiento, const QString &idsComp);
// Rewrites a stored entry's header (date, concept, currency) and replaces its lines by the
// given ones (the old lines to 22, new lines at the entry's date), in one unit.
TResultadoAsiento GrabarCambiosAsiento(const TAsientoConDetalle &asiento);
namespace platform {
class Connection;
}
namespace detail {
// What a store needs of the workstation: its entity, settings row and active fiscal year.
struct TContextoAsiento
{
    qint64 IdEntidad = 0;
    qint64 IdContabDato = 0;
    qint32 IdEjercicio = 0;
};
// GrabarAsientoNuevo on a connection of its own (a workstation of the concurrency tests and
// measurements).
TResultadoAsiento GrabarAsientoNuevo(platform::Connection *conexion, const TContextoAsiento &ctx,
    const TAsientoConDetalle &asiento, const QString &idsComp);
// The context of this workstation's shared connection; false, with the reason in r, when the
// entity's settings cannot be opened.
bool ContextoAsientoDelPuesto(TContextoAsiento &ctx, TResultadoAsiento &r);
} // namespace detail

// Links the vouchers of an id list to an entry, inside the caller's unit (each checked not to be
// booked by another live entry); throws EKzError naming a voucher already booked.
void RelacionarAsientoComprobantes(qint64 idAsiento, const QString &idsComp);
