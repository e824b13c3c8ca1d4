#include "vouchers/herramientasfiscales.h"

#include "foundation/dtmodescalares.h"
#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "platform/db/databaseerror.h"
#include "vouchers/altacomprobantes.h"
#include "vouchers/tiposcomprobantes.h"

#include <QDate>
#include <QDateTime>

#include <map>

namespace {

std::map<qint32, TRComprobante> &pendientes()
{
    static std::map<qint32, TRComprobante> p;
    return p;
}

QString numeroCierre(const TRComprobante &comp)
{
    return GetNombreComprobante(comp.TipoComprobante) + QStringLiteral(" : ")
        + GetNroPtoVta(comp.IdPtoVta) + QLatin1Char('-')
        + RellenarIzquierda(comp.NroComprobante, 8, QLatin1Char('0'));
}

bool iniciar(qint32 idPtoVta)
{
    if (ServiciosFiscalPtoVta().InicializarImpFiscal(idPtoVta))
        return true;
    MsjError(QStringLiteral("No se pudo Inicializar el Controlador Fiscal."));
    return false;
}

// Stores the closing voucher; on failure keeps it and logs its figures.
bool guardarCierre(qint32 idPtoVta, TRComprobante comp)
{
    QString causa;
    bool guardado = false;
    try {
        guardado = InsertarComprobante(comp);
    } catch (const platform::DatabaseError &e) {
        causa = e.message();
    }
    if (guardado) {
        pendientes().erase(idPtoVta);
        MsjInformacion(QStringLiteral("Se ha realizado el ") + numeroCierre(comp));
        return true;
    }
    pendientes()[idPtoVta] = comp;
    RegistrarLog(QStringLiteral("Cierre fiscal sin guardar: %1; Fecha %2; Total %3; IVA %4; "
                                "Neto %5; %6")
                     .arg(numeroCierre(comp), FechaAQDate(comp.Fecha).toString(QStringLiteral("dd/MM/yyyy")),
                         comp.Total.toString(), comp.IVA.toString(), comp.NetoGravado.toString(),
                         causa));
    MsjError(QStringLiteral("Error al Guardar el Comprobante ") + numeroCierre(comp)
        + QStringLiteral("\rEl cierre quedó hecho en la impresora fiscal; sus importes se "
                         "conservan: presione nuevamente \"Cierre-Z\" para guardarlo."));
    return false;
}

void herramienta(qint32 idPtoVta, const std::function<bool()> &accion, const QString &exito,
    const QString &error)
{
    if (!iniciar(idPtoVta))
        return;
    if (accion()) {
        if (!exito.isEmpty())
            MsjInformacion(exito);
    } else {
        MsjError(error);
    }
}

} // namespace

TServiciosFiscalPtoVta &ServiciosFiscalPtoVta()
{
    static TServiciosFiscalPtoVta s;
    return s;
}

bool HayCierreZPendiente(qint32 idPtoVta)
{
    return pendientes().count(idPtoVta) > 0;
}

void OlvidarCierresZPendientes()
{
    pendientes().clear();
}

bool RealizarCierreZ(qint32 idPtoVta)
{
    const auto kept = pendientes().find(idPtoVta);
    if (kept != pendientes().end()) {
        if (!MsjConfirmacion(QStringLiteral("El ") + numeroCierre(kept->second)
                + QStringLiteral(" no se pudo guardar. Desea guardarlo ahora ?")))
            return false;
        return guardarCierre(idPtoVta, kept->second);
    }
    if (!iniciar(idPtoVta))
        return false;
    TRComprobante comp;
    if (!ServiciosFiscalPtoVta().RealizaCierreFiscal(idPtoVta, TipoCierreZ, comp)) {
        MsjError(QStringLiteral("No se pudo Realizar el Cierre-Z"));
        return false;
    }
    return guardarCierre(idPtoVta, comp);
}

void RealizarCierreX(qint32 idPtoVta)
{
    herramienta(idPtoVta,
        [idPtoVta] {
            TRComprobante comp;
            return ServiciosFiscalPtoVta().RealizaCierreFiscal(idPtoVta, TipoCierreX, comp);
        },
        {}, QStringLiteral("No se pudo Realizar el Cierre-X"));
}

void CancelarDocumentoFiscal(qint32 idPtoVta)
{
    herramienta(idPtoVta, [idPtoVta] { return ServiciosFiscalPtoVta().CancelarComprobanteFiscal(idPtoVta); },
        QStringLiteral("Se ha cancelado el Documento Fiscal."),
        QStringLiteral("No se pudo Cancelar el Documento Fiscal"));
}

void VerificarFechaHoraFiscal(qint32 idPtoVta)
{
    TDateTime fecha = 0;
    herramienta(idPtoVta,
        [&] { return ServiciosFiscalPtoVta().GetFechaHoraFiscal(idPtoVta, fecha); }, {},
        QStringLiteral("No se ha podido Obtener la Fecha y Hora del Controlador Fiscal"));
    if (fecha != 0)
        MsjInformacion(QStringLiteral("Fecha :")
            + FechaAQDateTime(fecha).toString(QStringLiteral("dd/MM/yyyy  HH:mm:ss")));
}

void EstablecerReImpresionPorCorte(qint32 idPtoVta)
{
    herramienta(idPtoVta, [idPtoVta] { return ServiciosFiscalPtoVta().SetREImpresionXCancelacion(idPtoVta); },
        QStringLiteral("Se ha SetREImpresionXCancelacion."),
        QStringLiteral("No se pudo SetREImpresionXCancelacion"));
}

void EstablecerImporteMaximoFiscal(qint32 idPtoVta)
{
    herramienta(idPtoVta, [idPtoVta] { return ServiciosFiscalPtoVta().SetLimiteConsFinal(idPtoVta, 500000); },
        QStringLiteral("Se ha Limit1."), QStringLiteral("No se pudo Limit1"));
}
