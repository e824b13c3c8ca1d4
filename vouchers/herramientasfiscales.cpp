/*
 * Runs the printer tools of a point of sale through the hooks of ServiciosFiscalPtoVta and talks
 * to the user through message boxes. Simple tools go through herramienta, which starts the driver,
 * runs one action and shows a text. Cierre-Z has its own path: the printer closes, guardarCierre
 * stores the voucher, and one that could not be stored stays in pendientes, where the next
 * RealizarCierreZ looks first. Header and footer lines pass conLineas, which starts the driver and
 * checks the model.
 */
#include "vouchers/herramientasfiscales.h"

#include "foundation/dtmodescalares.h"
#include "foundation/frmdlgfechahora.h"
#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/db/databaseerror.h"
#include "vouchers/altacomprobantes.h"
#include "vouchers/tiposcomprobantes.h"

#include <QDate>
#include <QDateTime>

#include <map>

namespace {

// At most one voucher is kept for each point of sale, and in memory only: after the program ends,
// its figures remain just in the log line of guardarCierre.
std::map<qint32, TRComprobante> &pendientes()
{
    static std::map<qint32, TRComprobante> p;
    return p;
}

// Text shared by the messages and the log; the number is filled to eight places, so "123" ends as
// "-00000123".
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
    // comp has to be a copy: a retry passes the entry held in pendientes, and the erase below
    // would destroy it before numeroCierre(comp) reads it.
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
    // Also runs after a failed retry, where the same figures go back under the same key and can be
    // tried again.
    pendientes()[idPtoVta] = comp;
    RegistrarLog(
        QStringLiteral("Cierre fiscal sin guardar: %1; Fecha %2; Total %3; IVA %4; "
                       "Neto %5; %6")
            .arg(numeroCierre(comp), FechaAQDate(comp.Fecha).toString(QStringLiteral("dd/MM/yyyy")),
                comp.Total.toString(), comp.IVA.toString(), comp.NetoGravado.toString(), causa));
    MsjError(QStringLiteral("Error al Guardar el Comprobante ") + numeroCierre(comp)
        + QStringLiteral("\rEl cierre quedó hecho en la impresora fiscal; sus importes se "
                         "conservan: presione nuevamente \"Cierre-Z\" para guardarlo."));
    return false;
}

// accion runs at most once and before herramienta returns, so lambdas may capture the caller's
// locals by reference. An empty exito makes success silent.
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
    // The kept voucher is looked up before the driver is started, since storing it needs no
    // printer. Answering no returns false and keeps it, so no new Z closing runs for this point of
    // sale while one waits.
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
    if (!ServiciosFiscalPtoVta().RealizaCierreFiscal(idPtoVta, TipoCmp::CierreZ, comp)) {
        MsjError(QStringLiteral("No se pudo Realizar el Cierre-Z"));
        return false;
    }
    return guardarCierre(idPtoVta, comp);
}

void RealizarCierreX(qint32 idPtoVta)
{
    herramienta(
        idPtoVta,
        [idPtoVta] {
            // The hook needs a voucher to fill, but an X closing stores nothing, so comp is
            // dropped here.
            TRComprobante comp;
            return ServiciosFiscalPtoVta().RealizaCierreFiscal(idPtoVta, TipoCmp::CierreX, comp);
        },
        {}, QStringLiteral("No se pudo Realizar el Cierre-X"));
}

void CancelarDocumentoFiscal(qint32 idPtoVta)
{
    herramienta(
        idPtoVta,
        [idPtoVta] { return ServiciosFiscalPtoVta().CancelarComprobanteFiscal(idPtoVta); },
        QStringLiteral("Se ha cancelado el Documento Fiscal."),
        QStringLiteral("No se pudo Cancelar el Documento Fiscal"));
}

void VerificarFechaHoraFiscal(qint32 idPtoVta)
{
    // A fecha still 0 after herramienta means nothing was read; the date message is then skipped
    // and the user sees the error alone.
    TDateTime fecha = 0;
    herramienta(
        idPtoVta, [&] { return ServiciosFiscalPtoVta().GetFechaHoraFiscal(idPtoVta, fecha); }, {},
        QStringLiteral("No se ha podido Obtener la Fecha y Hora del Controlador Fiscal"));
    if (fecha != 0)
        MsjInformacion(QStringLiteral("Fecha :")
            + FechaAQDateTime(fecha).toString(QStringLiteral("dd/MM/yyyy  HH:mm:ss")));
}

void EstablecerReImpresionPorCorte(qint32 idPtoVta)
{
    herramienta(
        idPtoVta,
        [idPtoVta] { return ServiciosFiscalPtoVta().SetREImpresionXCancelacion(idPtoVta); },
        QStringLiteral("Se ha SetREImpresionXCancelacion."),
        QStringLiteral("No se pudo SetREImpresionXCancelacion"));
}

void EstablecerImporteMaximoFiscal(qint32 idPtoVta)
{
    herramienta(
        idPtoVta,
        [idPtoVta] { return ServiciosFiscalPtoVta().SetLimiteConsFinal(idPtoVta, 500000); },
        QStringLiteral("Se ha Limit1."), QStringLiteral("No se pudo Limit1"));
}

void EstablecerFechaHoraFiscal(qint32 idPtoVta)
{
    if (!iniciar(idPtoVta))
        return;
    TDateTime actual = 0;
    if (!ServiciosFiscalPtoVta().GetFechaHoraFiscal(idPtoVta, actual)) {
        MsjError(
            QStringLiteral("No se ha podido establecer la Fecha y Hora en el Controlador Fiscal"));
        return;
    }
    // Both dialog fields start from the printer's clock and UnirFechaYHora joins them again, so
    // changing the hour alone keeps the day.
    TDateTime fecha = actual;
    TDateTime hora = actual;
    if (PedirFechaHora(QStringLiteral("Nueva Fecha y Hora Fiscal"), fecha, hora) != QMessageBox::Ok)
        return;
    const TDateTime nueva = UnirFechaYHora(fecha, hora);
    if (!MsjConfirmacion(QStringLiteral("Establecer ")
            + FechaAQDateTime(nueva).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
            + QStringLiteral(" como nueva Fecha y Hora del Controlador ?")))
        return;
    if (!ServiciosFiscalPtoVta().SetFechaHoraFiscal(idPtoVta, nueva))
        MsjError(
            QStringLiteral("No se ha podido establecer la Fecha y Hora en el Controlador Fiscal"));
}

void VerEstadoFiscal(qint32 idPtoVta)
{
    if (!iniciar(idPtoVta))
        return;
    const std::pair<const char *, int> modelos[] = { { "Hasar320", 8 }, { "Hasar321", 13 },
        { "Hasar330", 19 }, { "Hasar1120", 35 }, { "HasarP441", 32 }, { "Hasar715", 9 },
        { "Hasar715_201", 25 }, { "Hasar715_302", 29 }, { "Hasar715_403", 30 } };
    QStringList lineas;
    for (const auto &[nombre, codigo] : modelos)
        lineas << QStringLiteral("  ") + QString::fromLatin1(nombre).leftJustified(14)
                + QStringLiteral("= ") + QString::number(codigo);
    MsjMostrar(lineas.join(QLatin1Char('\r')));
    ServiciosFiscalPtoVta().MostrarImpFiscEstado(idPtoVta);
}

namespace {

// The driver started on a Hasar model that keeps header and footer lines.
bool conLineas(qint32 idPtoVta)
{
    // Calls the hook directly instead of iniciar, so a driver that does not start gives false
    // without a message.
    if (!ServiciosFiscalPtoVta().InicializarImpFiscal(idPtoVta))
        return false;
    QString marca;
    int modelo = 0;
    return ServiciosFiscalPtoVta().MarcaModeloFiscal(idPtoVta, marca, modelo)
        && marca == QLatin1String("Hasar") && QList<int> { 8, 13, 19, 35 }.contains(modelo);
}

} // namespace

bool LeerLineasFiscales(qint32 idPtoVta, const QList<int> &lineas, QStringList &textos)
{
    if (!conLineas(idPtoVta))
        return false;
    // Cleared only after the check, so a false result leaves the caller's list as it was;
    // afterwards textos[i] belongs to lineas[i].
    textos.clear();
    for (int linea : lineas)
        textos << ServiciosFiscalPtoVta().GetLineaFiscal(idPtoVta, linea);
    return true;
}

bool GuardarLineasFiscales(qint32 idPtoVta, const QList<int> &lineas, const QStringList &textos)
{
    if (!conLineas(idPtoVta))
        return false;
    // value(i) gives an empty text when textos is shorter than lineas, so the lines left over are
    // sent as empty. The hook returns nothing: true means the model was right and the lines were
    // sent.
    for (int i = 0; i < lineas.size(); ++i)
        ServiciosFiscalPtoVta().SetLineaFiscal(idPtoVta, lineas[i], textos.value(i));
    return true;
}
