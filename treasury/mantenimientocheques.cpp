/*
 * Maintains single cheques: the deposit deadline legend, changes of the deposit date, new own
 * cheques, deletion and the image file. An own cheque also has a movement in its bank's account,
 * so a date change must touch both tables in one unit. The lookup and the update of that movement
 * share one WHERE clause and one binding helper. Inside a unit a failure is raised as EKzError;
 * elsewhere it is a message and a false or empty result.
 */
#include "treasury/mantenimientocheques.h"

#include "foundation/dtmod.h"
#include "foundation/kzstring.h"
#include "foundation/kzwindows.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/unidadleida.h"
#include "platform/db/query.h"
#include "treasury/chequeras.h"
#include "treasury/cheques.h"

#include <QDir>
#include <QSaveFile>
#include <QTemporaryDir>

namespace {

constexpr quint8 kRechazado = 44;
constexpr int kDiasMaxDeposito = 28;
const QString kImposible = QStringLiteral("Imposible completar la operación.");

} // namespace

// Rejection is tested first, so it shows even when the cheque has left the portfolio. Dates are
// compared as whole days, so a later hour today is not the future. Ten days after the deposit date
// 18 remain, at 28 days 0 remain, and at 31 the cheque is 3 days overdue.
TLeyendaDeposito LeyendaDeposito(
    quint8 estado, bool enCartera, TDateTime fechaDeposito, TDateTime hoy)
{
    if (estado == kRechazado)
        return { QStringLiteral("Rechazado"), TColorLeyenda::Rojo };
    if (!enCartera || EsFechaVacia(fechaDeposito))
        return {};
    const int n = DiasEntreFechas(fechaDeposito, hoy);
    if (int(fechaDeposito) > int(hoy))
        return { QStringLiteral("Faltan %1 dias para Fecha Cobro").arg(n) };
    if (n <= kDiasMaxDeposito)
        return {
            QStringLiteral("Restan %1 dias para Fecha Max. Depósito").arg(kDiasMaxDeposito - n),
            TColorLeyenda::Azul
        };
    return { QStringLiteral("Cheque VENCIDO por %1 dias de Fecha Max. Depósito")
                 .arg(n - kDiasMaxDeposito),
        TColorLeyenda::Rojo };
}

namespace {

// Any statement that appends this needs both :id and :banco from bindMovimiento. IFNULL matters
// because a NULL state would make NOT IN unknown and hide the movement.
const QStringList kMovimientoBanco = { QStringLiteral("WHERE (Id_SubComprobante = :id) AND "
                                                      "(TipoComprobante = 96) AND "
                                                      "(Id_Empresa = :banco) AND "
                                                      "(IFNULL(Estado, 0) NOT IN (3, 22))") };

void bindMovimiento(platform::Query &q, const TRCheque &ch)
{
    q.paramByName(QStringLiteral("id")).setAsInteger(ch.IdCheque);
    q.paramByName(QStringLiteral("banco")).setAsInteger(ch.IdBancoPropio);
}

} // namespace

bool TieneMovimientoBancoCheque(const TRCheque &ch)
{
    auto q = ConsultaDtMod(QStringList { QStringLiteral("SELECT COUNT(*) AS Result FROM CCEmpre") }
        + kMovimientoBanco);
    bindMovimiento(*q, ch);
    q->open();
    return EnteroCampo(*q, "Result") > 0;
}

bool CambiarFechaDepositoCheque(const TRCheque &ch, TDateTime fecha)
{
    const bool banco = ch.EsPropio && ch.IdBancoPropio != 0;
    return EjecutarEnUnidadLeida([&] {
        EjecutarEnUnidad({ QStringLiteral("UPDATE Cheques SET FechaDeposito = :fecha "
                                          "WHERE Id_Cheque = :id") },
            [&](platform::Query &q) {
                FechaParam(q.paramByName(QStringLiteral("fecha")), fecha);
                q.paramByName(QStringLiteral("id")).setAsInteger(ch.IdCheque);
            });
        // Leaves only the lambda: other cheques have no bank movement to keep in step.
        if (!banco)
            return;
        const int filas = EjecutarEnUnidad(
            QStringList { QStringLiteral("UPDATE CCEmpre SET Fecha = :fecha") } + kMovimientoBanco,
            [&](platform::Query &q) {
                FechaParam(q.paramByName(QStringLiteral("fecha")), fecha);
                bindMovimiento(q, ch);
            });
        // Zero rows is not yet an error, since MySQL can report only rows really changed and the
        // movement may already have this date. Only when the movement does not exist does it
        // throw, so the unit does not end normally with just the cheque changed.
        if (filas == 0 && !TieneMovimientoBancoCheque(ch))
            throw EKzError(kImposible);
    });
}

// The duplicate check comes before numbering, so a repeated cheque takes no internal number. The
// numbering fills a separate record and only its five fields are copied, leaving what the user
// entered intact. The caller's record is modified, even if the insert then fails.
bool GrabarChequePropioNuevo(TRCheque &datos)
{
    return EjecutarEnUnidadLeida([&] {
        if (ExisteNroChequePropio(
                datos.IdBancoPropio, datos.IdChequera, datos.NroCheque, DtMod->MyConnection))
            throw EKzError(QStringLiteral("El Cheque ") + NroChequeSinCeros(datos.NroCheque)
                + QStringLiteral(" ya existe."));
        TRCheque numerado;
        if (!BloquearTablasCheques(numerado))
            throw EKzError(QStringLiteral("No se pudo numerar el cheque."));
        datos.NroInterno = numerado.NroInterno;
        datos.IdPtoVta = numerado.IdPtoVta;
        datos.NroPtoVta = numerado.NroPtoVta;
        datos.ResponsableIngreso = numerado.ResponsableIngreso;
        datos.Estado = numerado.Estado;
        datos.EnCartera = true;
        if (!InsertarCheque(datos))
            throw EKzError(QStringLiteral("No se pudo guardar el cheque."));
    });
}

bool EliminarChequeMantenimiento(const TRCheque &ch)
{
    // Either voucher blocks the deletion, since the cheque is part of it. The ids are those in the
    // record received, so the caller should pass a freshly loaded one.
    if (ch.IdComprobanteIngreso != 0 || ch.IdComprobanteEgreso != 0) {
        MsjInformacion(QStringLiteral("El Cheque : ") + ch.NroInterno.trimmed()
            + QStringLiteral(", se encuentra afectado por otro/s comprobante/s, \n"
                             "              anule/elimine estos, e intentelo nuevamente."));
        return false;
    }
    return AnularCheque(ch.IdCheque, false, true, 22);
}

bool EliminarImagenCheque(qint64 idImagen)
{
    return MarcarEliminadoDtMod("Cheques_Imagenes", "Id_ChqImagenes", idImagen,
        QStringLiteral("No se pudo eliminar la imagen"));
}

QString NombreArchivoImagenCheque(const TRCheque &ch)
{
    // The name of the giver is free text, so the whole base name is cleaned before the extension
    // is added.
    return LimpiarNombreArchivo(QStringLiteral("Cheque NroInt ") + ch.NroInterno.trimmed()
               + QStringLiteral("_Nro") + ch.NroCheque.trimmed() + QStringLiteral(" de ")
               + ch.RecibidoDe.trimmed())
        + QStringLiteral(".jpg");
}

QString ArchivoTemporalImagenCheque(const TRCheque &ch, const QByteArray &imagen)
{
    if (!EsImagenJpegOPng(imagen)) {
        MsjError(QStringLiteral("La imagen del cheque debe ser una imagen JPEG o PNG."));
        return {};
    }
    // A folder of our own (owner only), so that no other user reads or replaces the file.
    QTemporaryDir carpeta(QDir(GetDirTemp()).filePath(QStringLiteral("corvanta-chq-XXXXXX")));
    if (!carpeta.isValid()) {
        MsjError(QStringLiteral("No se pudo crear la carpeta temporal de la imagen."));
        return {};
    }
    // Otherwise the destructor would remove the folder on return and the path handed back would
    // point to nothing. The file thus outlives this call.
    carpeta.setAutoRemove(false);
    QSaveFile f(carpeta.filePath(NombreArchivoImagenCheque(ch)));
    // A short write counts as a failure too. QSaveFile puts the file under its final name only on
    // commit, so a partial image never appears there.
    if (!f.open(QIODevice::WriteOnly) || f.write(imagen) != imagen.size() || !f.commit()) {
        MsjError(QStringLiteral("No se pudo escribir la imagen del cheque."));
        return {};
    }
    // Has to follow the commit, when the file exists under its final name.
    QFile::setPermissions(f.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return f.fileName();
}
