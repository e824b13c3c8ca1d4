/*
 * Turns one booked appointment into a stored invoice. Control passes the early refusals and the
 * point of sale dialog, then the live concept rows are copied into a fixed line array and handed
 * with the voucher header to FacturarComprobanteDirecto. A callback passed along with them
 * rechecks the appointment's state and marks it as invoiced. After that call returns, the flag set
 * by the callback tells a refusal over the state from other failures.
 */
#include "operations/turnos/facturacionturno.h"

#include "foundation/dtmodfiltro.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "invoicing/pantalla/entradasfacturador.h"
#include "operations/turnos/agendaturnos.h"
#include "operations/turnos/dialogosturnos.h"
#include "operations/turnos/dtmodmed.h"
#include "platform/db/query.h"
#include "session/usuarios.h"

namespace {

// The limit is taken from the array type itself, so it follows that type if its size changes.
constexpr int kMaxRenglones = int(std::tuple_size_v<TARCompDetalle>);

} // namespace

qint32 FacturarTurno(const TRFilaAgenda &turno)
{
    // Without an id there is no stored appointment to invoice, so 0 is returned with no message.
    if (turno.IdTurno == 0)
        return 0;
    const auto yaNoReservadoMsj = [&turno] {
        MsjError(QStringLiteral("El Turno de ") + turno.Paciente
            + QStringLiteral(" ya fue facturado o eliminado en otro puesto."));
    };
    // A row shown before another workstation invoiced or deleted it is refused before anything
    // is asked; the check inside the invoice's unit still decides a race.
    TRFilaAgenda almacenado;
    if (!LeerTurno(turno.IdTurno, almacenado) || almacenado.Estado != EstadosTurno::Reservado) {
        yaNoReservadoMsj();
        return 0;
    }
    quint16 idPtoVta = quint16(GetDefaultIdPtoVtaFacturacion());
    if (!DialogosTurnos().ElegirPuntoDeVenta(idPtoVta))
        return 0;
    TRComprobante comp;
    comp.IdEntidad = GetIdEntidad();
    comp.IdPtoVta = idPtoVta;
    comp.Fecha = QDateTimeAFecha(turno.FechaHora);
    // The patient is the company invoiced; each line below repeats the same id.
    comp.IdEmpresa = qint32(turno.IdPaciente);

    // An edit in the appointment form does not delete concept rows: it marks them 22 and inserts
    // new ones. Without the state filter the replaced lines would be invoiced too. The LEFT JOIN
    // keeps a concept whose article row is gone.
    auto q = LeerDtMod(
        { QStringLiteral("SELECT C.Id_Articulo, C.Cantidad, C.Precio,"),
            QStringLiteral("       A.Codigo, A.Descripcion"),
            QStringLiteral("FROM MedTurnosConceptos AS C"),
            QStringLiteral("  LEFT JOIN Articulos AS A ON (A.Id_Articulo = C.Id_Articulo)"),
            QStringLiteral("WHERE (C.Id_Turno = :id)AND NOT(C.Estado = 22)"),
            QStringLiteral("ORDER BY C.Id_TurnoCpto") },
        QStringLiteral("id"), turno.IdTurno);
    if (q->isEmpty()) {
        MsjError(QStringLiteral("El Truno de ") + turno.Paciente
            + QStringLiteral(", no posee conceptos."));
        return 0;
    }
    // Every service reaches the invoice or none does.
    if (q->recordCount() > kMaxRenglones) {
        MsjError(QStringLiteral("El Turno de %1 tiene más de %2 conceptos: no es posible "
                                "facturarlo.")
                     .arg(turno.Paciente)
                     .arg(kMaxRenglones));
        return 0;
    }
    TARCompDetalle renglones {};
    size_t i = 0;
    for (q->first(); !q->eof(); q->next(), ++i) {
        // The count check above keeps i inside the array; elements past the last concept stay
        // value-initialized.
        TRCompDetalle &r = renglones[i];
        r.IdArticulo = qint32(EnteroCampo(*q, "Id_Articulo"));
        r.IdEmpresa = comp.IdEmpresa;
        r.CodigoArticulo = TextoCampo(*q, "Codigo").left(20);
        r.DescripcionArticulo = TextoCampo(*q, "Descripcion").left(120);
        r.Cantidad = ImporteCampo(*q, "Cantidad");
        r.Precio = ImporteCampo(*q, "Precio");
    }

    // The appointment becomes invoiced with the invoice, only while it is still booked: two
    // workstations invoicing it at once store one invoice.
    bool yaNoReservado = false;
    const qint64 id = turno.IdTurno;
    const auto marcar = [&yaNoReservado, id](const TRComprobante &) {
        if (EstadoTurnoTomado(id) != EstadosTurno::Reservado) {
            yaNoReservado = true;
            return false;
        }
        // The 7 is EstadosTurno::Facturado. It is written after the state test, since afterwards
        // the row would no longer read as booked.
        EjecutarEnUnidad({ QStringLiteral("UPDATE MedTurnos"),
                             QStringLiteral("SET Estado:= 7, Id_Usuario = :usuario"),
                             QStringLiteral("WHERE (Id_Turno = :id)") },
            [id](platform::Query &u) {
                u.paramByName(QStringLiteral("id")).setAsInteger(id);
                u.paramByName(QStringLiteral("usuario")).setAsInteger(UsuarioActual.IdUsuario);
            });
        return true;
    };
    qint32 idComp = 0;
    const bool guardado = FacturarComprobanteDirecto(TFacturador::TFFactConcepto, comp, renglones,
        idComp, {}, true, marcar, QStringLiteral("MedTurnos WRITE"));
    if (!guardado) {
        // Only the state refusal is explained here.
        if (yaNoReservado)
            yaNoReservadoMsj();
        return 0;
    }
    return idComp;
}
