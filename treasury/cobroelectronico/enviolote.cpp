/*
 * Sends one collection batch to its outside entity. EnviarLote loads the batch, its means and its
 * vouchers, then picks the path by the means' entity. The direct-debit path builds two texts,
 * writes them to disk and uploads them if the user agrees; the coupon path renders one PDF per
 * voucher. The form variables are shared state, so each coupon clears them before it sets its own
 * values.
 */
#include "treasury/cobroelectronico/enviolote.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzlog.h"
#include "foundation/kznumeros.h"
#include "foundation/kzstring.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/progresotrabajo.h"
#include "platform/db/query.h"
#include "printing/frmrptforms.h"
#include "printing/variablesformulario.h"
#include "treasury/cobroelectronico/serviciosftpcobro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The services live in one function-local static, built at the first call. The reference is not
// const, so a change made through it holds for each later send.
TServiciosFtpCobro &ServiciosFtpCobro()
{
    static TServiciosFtpCobro s;
    return s;
}

bool EnviarDebitoDirecto(const TRLoteCobro &lote, const TRMedioCobroElect &m,
    const QList<TComprobanteLote> &comps, TProgresoTrabajo *progreso)
{
    const QString archivo = ArchivoDebitoDirecto(m);
    if (archivo.isEmpty()) {
        MsjError(QStringLiteral("El Nro.Asignado \"%1\" del medio de cobro sólo puede tener "
                                "letras y dígitos.")
                     .arg(m.IdAsignado.trimmed()));
        return false;
    }
    const QString remito = ArchivoRemito(m);
    TProgresoElegido avance(progreso);
    avance->Iniciar(QStringLiteral("Lote ") + QString::number(lote.NroLote), 3, false);
    avance->Paso(1, QStringLiteral("Armando el archivo de débito..."));
    QString debito, error;
    QStringList lineas;
    const bool armado = ArmarDebitoDirecto(m, comps, DatosFirmaActual(), debito, lineas, error);
    avance->Paso(2, QStringLiteral("Grabando los archivos..."));
    // The writer is skipped when the build failed, so error still holds the builder's reason and
    // the single message below serves both failures.
    const bool escrito = armado && EscribirArchivosDebito(archivo, debito, remito, lineas, error);
    // The progress ends before any message box opens, on success and on failure alike.
    avance->Terminar();
    if (!escrito) {
        MsjError(error);
        return false;
    }
    // Answering no still counts as success: the files are already written and stay in the folder.
    if (!MsjConfirmacion(QStringLiteral("Concetar a FTP : ") + m.Ftp.Server + QStringLiteral(" ?")))
        return true;
    const TServiciosFtpCobro &ftp = ServiciosFtpCobro();
    if (!ftp.ConectarFtp(m.Ftp, error)) {
        MsjError(QStringLiteral("No se pudo conectar al servidor Ftp : ") + m.Ftp.Server
            + QStringLiteral("\n") + error + QStringLiteral("\nLos archivos quedan en ")
            + QDir::toNativeSeparators(QFileInfo(archivo).absolutePath()));
        return false;
    }
    // The debit file goes first. If the summary then fails, the debit file has already been
    // uploaded, and both local files are still there because the removal comes after the loop.
    for (const QString &a : { archivo, remito }) {
        if (!ftp.SubirArchivoFtp(m.Ftp, a, error)) {
            MsjError(QStringLiteral("Imposible Subir Archivo al servidor Ftp :") + m.Ftp.Server
                + QStringLiteral("\n") + QFileInfo(a).fileName() + QStringLiteral(": ") + error);
            return false;
        }
    }
    // The two texts go in together in one arg call, so a "%3" inside the description is not taken
    // for the server's placeholder.
    MsjInformacion(QStringLiteral("Lote %1 - %2 subido con exito al servidor ftp :%3")
                       .arg(lote.NroLote)
                       .arg(lote.Descripcion.trimmed(), m.Ftp.Server));
    QFile::remove(archivo);
    QFile::remove(remito);
    return true;
}

// Month and year come from alta, which ImprimirCupones fills with the batch's creation date, not
// from the voucher's own date. The upper-casing covers the extension but not the folder, whose
// case can matter: company "Perez" in March 2025 gives "PEREZ_MARZO2025.PDF".
QString ArchivoCupon(const TRMedioCobroElect &m, const TComprobanteLote &c, TDateTime alta)
{
    const QString nombre = LimpiarNombreArchivo(c.NombreEmpresa + u'_' + NombreMes(alta)
        + QString::number(AnioDeFecha(alta)) + QStringLiteral(".pdf"));
    return QDir(m.PathPDfsOUT.trimmed()).filePath(nombre.toUpper());
}

int ImprimirCupones(
    const TRLoteCobro &lote, const TRMedioCobroElect &m, const QList<TComprobanteLote> &comps)
{
    if (m.FrmCupon.trimmed().isEmpty())
        return 0;
    const QString frm = QDir(GetDefaultFormsPath()).filePath(m.FrmCupon.trimmed());
    QString razonSocial, direccion, telefono;
    {
        // The issuer's data is the same for the whole batch, so it is read once. Without a row for
        // the branch the three texts stay empty and the coupons are still rendered.
        auto q = LeerDtMod(
            { QStringLiteral("SELECT E.RazonSocial, S.Direccion, S.Telefono"),
                QStringLiteral(
                    "FROM Sucursales S JOIN Entidades E ON (E.Id_Entidad = S.Id_Entidad)"),
                QStringLiteral("WHERE (S.Id_Sucursal = :suc)") },
            QStringLiteral("suc"), GetIdSucursal());
        if (!q->isEmpty()) {
            razonSocial = TextoCampo(*q, "RazonSocial").trimmed();
            direccion = TextoCampo(*q, "Direccion").trimmed();
            telefono = TextoCampo(*q, "Telefono").trimmed();
        }
    }
    QDir().mkpath(m.PathPDfsOUT.trimmed());
    const auto dma
        = [](TDateTime f) { return FechaAQDate(f).toString(QStringLiteral("dd/MM/yy")); };
    int hechos = 0;
    for (const TComprobanteLote &c : comps) {
        QString error;
        // Empty digits mean a refusal. The loop ends there, but the PDFs already rendered stay and
        // are counted in the result.
        const QString digitos = DigitosCupon(m, c, &error);
        if (digitos.isEmpty()) {
            MsjError(error);
            break;
        }
        LimpiarVariablesFormulario();
        SetVariableFormulario(QStringLiteral("NombreEmisor"), 1, razonSocial);
        SetVariableFormulario(QStringLiteral("DireccionEmisor"), 1, direccion);
        SetVariableFormulario(QStringLiteral("TelefonoEmisor"), 1, telefono);
        // Keeps the last five characters and pads them to seven with zeros: "123456" gives
        // "0023456" and "42" gives "0000042".
        const QString codigo = c.CodigoEmpresa.right(5).rightJustified(7, u'0');
        SetVariableFormulario(QStringLiteral("NombreCliente"), 1, c.NombreEmpresa);
        SetVariableFormulario(QStringLiteral("CodigoCliente"), 1, codigo);
        SetVariableFormulario(
            QStringLiteral("CodYNomCliente"), 1, codigo + QStringLiteral(" - ") + c.NombreEmpresa);
        SetVariableFormulario(QStringLiteral("ConceptoComprobante"), 1, c.Concepto);
        // The first range runs from the first of the voucher's month to Vence: dated 10/03/25 and
        // due 15/03/25, it reads "01/03/25 al 15/03/25". The second range below starts at that
        // same Vence and ends at Vence2.
        SetVariableFormulario(QStringLiteral("NotaComprobante1"), 1,
            QStringLiteral("1er. vto. del (") + dma(PrimerDiaDelMes(c.Fecha))
                + QStringLiteral(" al ") + dma(c.Vence) + u')');
        // Amount fields: the layout formats the number itself (a "$ " before it would read as
        // no number at all and print 0,00).
        SetVariableFormulario(QStringLiteral("TotalComprobante"), 1, c.Total.toString());
        SetVariableFormulario(QStringLiteral("NotaComprobante2"), 1,
            QStringLiteral("2do. vto. del (") + dma(c.Vence) + QStringLiteral(" al ")
                + dma(c.Vence2) + u')');
        SetVariableFormulario(QStringLiteral("TotalComprobanteVto1"), 1, c.TotalVto.toString());
        // The bar text can carry one digit more than digitos, added when their count is odd.
        // ValorGen1 gets the digits without that addition.
        const QString barras = TextoBarrasCupon(digitos);
        SetVariableFormulario(QStringLiteral("CodBarrasAFIP"), 1, barras);
        SetVariableFormulario(QStringLiteral("CodBarrasAFIPwFont"), 1, barras);
        SetVariableFormulario(QStringLiteral("ValorGen1"), 1, digitos);
        // To its PDF only: no copy goes to the printer.
        if (!ImprimirFormulario(lote.Descripcion, frm, ArchivoCupon(m, c, lote.FechaHoraAlta),
                false, false, true, 0, 1))
            break;
        ++hechos;
    }
    return hechos;
}

bool EnviarLote(qint64 idLote)
{
    TRLoteCobro lote;
    TRMedioCobroElect m;
    if (!CargarLoteCobro(idLote, lote) || !CargarMedioCobroElect(lote.IdMedio, m))
        return false;
    // CargarLoteCobro does not look at the state, so an annulled batch gets this far. It stops
    // here because its voucher rows are in state 3 and the list comes back empty.
    const QList<TComprobanteLote> comps = ComprobantesDeLote(idLote);
    if (comps.isEmpty())
        return false;
    if (m.IdMcElectEntidad == kEntidadCredicoop)
        return EnviarDebitoDirecto(lote, m, comps);
    // One rendered coupon is enough for true, even if a later one stopped the loop.
    if (m.IdMcElectEntidad == kEntidadRapipago)
        return ImprimirCupones(lote, m, comps) > 0;
    return false;
}
