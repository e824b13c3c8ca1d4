/*
 * Turns a stored voucher into a PDF and mails it to its company. EnviarComprobantesPorMail first
 * settles the account, the permission for the kind and the recipient, then prints, loads the
 * account, fills in the "@" variables, asks the user unless told not to, and sends. tipoEnvio
 * links the voucher type to the columns of the account's settings row, which supply the flags and
 * the template. The account record holds a password, so once loaded it is cleared on every way
 * out.
 */
#include "integrations/correo/mailcomprobante.h"

#include "companies/dtmodempresas.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/frmmemodlg.h"
#include "foundation/kzini.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "integrations/correo/cuentascorreo.h"
#include "integrations/correo/enviomail.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "printing/impresioncomprobante.h"
#include "vouchers/consultascomprobantes.h"
#include "vouchers/navegadorcomprobantes.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/otrostributos.h"
#include "vouchers/tiposcomprobantes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

// The kind of a voucher: its settings columns ("Envia" + Columna, Auto, Vendedor, "Mensaje" +
// Columna); an empty copy column: the kind has none.
struct TTipoEnvio
{
    // With "Recibos" the flag is EnviaRecibos and the template MensajeRecibos; Auto and Vendedor
    // are complete column names.
    const char *Columna;
    const char *Auto;
    const char *Vendedor;
};

// The entries are static, so the returned pointer stays valid after the call. The first matching
// test decides, and null means a type without settings of its own.
const TTipoEnvio *tipoEnvio(quint8 tipo)
{
    static const TTipoEnvio facturas { "Facturas", "EnviaFacturasAuto", "EnviaFacturasAVendedor" };
    static const TTipoEnvio debitos { "NotasDeDebito", "EnviaNotasDeDeditoAuto",
        "EnviaNotasDeDeditoAVendedor" };
    static const TTipoEnvio creditos { "NotasDeCredito", "EnviaNotasDeCreditoAuto",
        "EnviaNotasDeCreditoAVendedor" };
    static const TTipoEnvio remitos { "Remitos", "EnviaRemitosAuto", "EnviaRemitosAVendedor" };
    static const TTipoEnvio pedidos { "Pedidos", "EnviaPedidosAuto", "EnviaPedidosAVendedor" };
    static const TTipoEnvio presupuestos { "Presupuestos", "EnviaPresupuestosAuto",
        "EnviaPresupuestosAVendedor" };
    static const TTipoEnvio recibos { "Recibos", "EnviaRecibosAuto", "EnviaRecibosAVendedor" };
    static const TTipoEnvio ordenesPago { "OrdenDePago", "EnviaOrdenDePagoAuto", "" };
    static const TTipoEnvio retenciones { "Retenciones", "EnviaRetencionesAuto", "" };
    static const TTipoEnvio ordenesCompra { "OrdenDeCompra", "EnviaOrdenDeCompraAuto", "" };
    if (TiposFacturas.contiene(tipo))
        return &facturas;
    if (TiposNotasDebito.contiene(tipo))
        return &debitos;
    if (TiposNotasCredito.contiene(tipo))
        return &creditos;
    if (TiposRemitos.contiene(tipo))
        return &remitos;
    if (tipo == TipoCmp::NotaPedido)
        return &pedidos;
    if (tipo == TipoCmp::Presupuesto)
        return &presupuestos;
    if (TiposRecibos.contiene(tipo))
        return &recibos;
    if (tipo == TipoCmp::OrdenPago)
        return &ordenesPago;
    if (TiposRetenciones.contiene(tipo))
        return &retenciones;
    if (tipo == TipoCmp::OrdenCompra)
        return &ordenesCompra;
    return nullptr;
}

// Two decimals and ",", without thousands separators.
QString importeComa(const TImporte &i)
{
    // An amount of 1234.5 becomes "1234,50"; an exact half rounds away from zero.
    return i.toString(2, TModoRedondeo::MitadAlejandoseDeCero).replace(u'.', u',');
}

// Gives an empty string for a null, closed or empty table or a missing field, so a variable
// without a source is replaced by nothing.
QString actual(platform::Dataset *tabla, const char *campo)
{
    if (!tabla || !tabla->isActive() || tabla->isEmpty())
        return {};
    platform::Field *f = tabla->findField(QLatin1String(campo));
    return f ? f->asString().trimmed() : QString();
}

QString tituloComprobante(const TRComprobante &comp)
{
    return GetNombreComprobante(comp.TipoComprobante) + u' '
        + FormatearNroLegal(comp.NroPtoVta, comp.NroComprobante);
}

// The settings row of the account, or none.
std::unique_ptr<platform::Query> ajustesCuenta(qint64 idCuenta)
{
    // If an account has several rows the one with the lowest id counts; an account without any
    // gives a query with no records.
    auto q = LeerDtMod({ QStringLiteral("SELECT * FROM CuentasMailComprobantes"),
                           QStringLiteral("WHERE (Id_CuentaMail = :cuenta)"),
                           QStringLiteral("ORDER BY Id_CuentaMailComps LIMIT 1") },
        QStringLiteral("cuenta"), idCuenta);
    return q;
}

} // namespace

QHash<QString, QString> VariablesMailComprobante(const TRComprobante &comp, bool conSaldo)
{
    // Without the data module both tables are null, and the issuer's variables come out empty.
    platform::Dataset *ent = DtMod ? DtMod->MyTEntidades : nullptr;
    platform::Dataset *suc = DtMod ? DtMod->MyTSucursales : nullptr;
    QHash<QString, QString> v {
        { QStringLiteral("@FECHAACTUAL"), FechaDDMMAAAA(GetFechaHoraServidor()) },
        { QStringLiteral("@NOMBREEMISOR"), actual(ent, "RazonSocial") },
        { QStringLiteral("@NOMBREFANTASIAEMISOR"), actual(ent, "NombreFantasia") },
        { QStringLiteral("@CUITEMISOR"), actual(ent, "NroCUIT") },
        { QStringLiteral("@DIRECCIONEMISOR"), actual(suc, "Direccion") },
        { QStringLiteral("@TELEFONOEMISOR"), actual(suc, "Telefono") },
        { QStringLiteral("@WEBEMISOR"), actual(ent, "Web") },
        { QStringLiteral("@CODIGOCLIENTE"), comp.CodigoEmpresa },
        { QStringLiteral("@NOMBRECLIENTE"), comp.NombreEmpresa },
        { QStringLiteral("@FECHACOMPROBANTE"), FechaDDMMAAAA(comp.Fecha) },
        { QStringLiteral("@FECHAVTOCOMPROBANTE"), FechaDDMMAAAA(comp.Vence) },
        { QStringLiteral("@COMPROBANTE"), tituloComprobante(comp) },
        { QStringLiteral("@NROCOMPROBANTE"),
            FormatearNroLegal(comp.NroPtoVta, comp.NroComprobante) },
        { QStringLiteral("@CONCEPTOCOMPROBANTE"), comp.Concepto },
        { QStringLiteral("@CONDICIONDEPAGO"), GetDescripcionCondicionPago(comp.IdCondPago) },
        { QStringLiteral("@TOTALCOMPROBANTE"), importeComa(comp.Total) },
    };
    // Without conSaldo the key is absent, so ReemplazarVariablesMail leaves that variable in the
    // text as written.
    if (conSaldo)
        v.insert(QStringLiteral("@SALDOCTACTECLIENTE"),
            importeComa(ServiciosNavegadorComprobantes().GetSaldoEmpresa(comp.IdEmpresa)));
    return v;
}

// Walks the text once and never looks again at what it has inserted, so an "@" name inside a
// customer's name is not expanded. In "Nro @NROCOMPROBANTE." the match at position 4 is 15
// characters long, the scan resumes at 19 and copies the full stop.
QString ReemplazarVariablesMail(
    const QString &texto, const QHash<QString, QString> &valores, bool conTotal)
{
    QString r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size();) {
        if (texto.at(i) == u'@') {
            // The longest variable written here, case-sensitively.
            qsizetype largo = 0;
            const QString *valor = nullptr;
            // A hash has no fixed order, so every key is tried and a longer match replaces a
            // shorter one; the result does not depend on which comes first. With conTotal false
            // the total is passed over and its name stays in the text.
            for (auto it = valores.cbegin(); it != valores.cend(); ++it)
                if (it.key().size() > largo && QStringView(texto).sliced(i).startsWith(it.key())
                    && (conTotal || it.key() != QLatin1String("@TOTALCOMPROBANTE"))) {
                    largo = it.key().size();
                    valor = &it.value();
                }
            if (valor) {
                r += *valor;
                i += largo;
                continue;
            }
        }
        // An "@" that starts no known variable is copied like any other character, so a mail
        // address in a template survives.
        r += texto.at(i++);
    }
    return r;
}

// The checks that need no printing come first, so a refused voucher costs no PDF. False covers
// both a refusal by the settings or the user and a failure.
bool EnviarComprobantesPorMail(bool automatico, const TRComprobante &comp)
{
    if (comp.IdComprobante == 0)
        return false;
    const QString para = GetEmailEmpresa(comp.IdEmpresa).trimmed();
    // The default account is preferred; another is looked for only when there is none.
    qint64 idCuenta = GetIdCuentaMailDefault();
    if (idCuenta == 0)
        idCuenta = ElegirCuentaMail(SetOfByte { kCuentaMailComprobantes });
    if (idCuenta == 0)
        return false;
    const auto ajustes = ajustesCuenta(idCuenta);
    const bool hayAjustes = !ajustes->isEmpty();
    // A missing settings row or an empty column name counts as a flag that is off.
    const auto marca = [&](const QString &columna) {
        return hayAjustes && !columna.isEmpty() && Campo(*ajustes, columna).asBoolean();
    };
    const TTipoEnvio *tipo = tipoEnvio(comp.TipoComprobante);
    // A known kind needs its flag on, so an account without a settings row sends none of them and
    // no message is shown. A type unknown to tipoEnvio passes, without template or seller's copy.
    if (tipo && !marca(QStringLiteral("Envia") + QLatin1String(tipo->Columna)))
        return false;
    if (para.isEmpty()) {
        MsjError(QStringLiteral("No ha establecido EMail para ") + comp.NombreEmpresa);
        return false;
    }
    // Either the caller or the kind's own flag suppresses the questions, and with them the notice
    // of success; errors are still shown.
    const bool sinPreguntar = automatico || (tipo && marca(QString::fromLatin1(tipo->Auto)));
    const bool copiaVendedor = tipo && marca(QString::fromLatin1(tipo->Vendedor));
    QString mensaje = tipo && hayAjustes
        ? TextoCampo(*ajustes, QStringLiteral("Mensaje") + QLatin1String(tipo->Columna))
        : QString();

    quint8 provincia = 0;
    // Only this kind of withholding needs the province to choose its form; it is taken from the
    // first tax entry, and other types pass 0.
    if (comp.TipoComprobante == TipoCmp::RetencionIBPagos) {
        auto otros = std::make_unique<TAROtrosTributos>();
        if (CargarOtrosTributos(comp.IdComprobante, false, *otros))
            provincia = (*otros)[0].IdProv;
    }
    if (!AbrirFormularioComprobante(EsComprobanteElectronico(comp.IdComprobante),
            EsComprobanteDeConcepto(comp.IdComprobante), comp.IdPtoVta, comp.TipoComprobante,
            provincia))
        return false;
    // The PDF lives in a folder only this user reads, and goes with it on every path.
    QTemporaryDir carpeta(QDir::tempPath() + QStringLiteral("/corvanta-mail-XXXXXX"));
    if (!carpeta.isValid()) {
        MsjError(QStringLiteral("Imposible generar PDF para enviar"));
        return false;
    }
    const QString nombre = LeerIniFlag(QString(), QStringLiteral("EsZuneks"))
        ? QStringLiteral("Pedido_") + comp.NroComprobante
        : DocumentoComprobante(comp);
    QString pdf = carpeta.filePath(LimpiarNombreArchivo(nombre + QStringLiteral(".pdf")));
    ImprimirComprobante(comp, GetOrdenImpresionRenglones(), true, pdf);
    // Both tests are needed: the path may come back empty, and a path alone does not prove that a
    // file was written. EnviarMail would leave out a missing attachment and send the message
    // without it.
    if (pdf.isEmpty() || !QFile::exists(pdf)) {
        MsjError(QStringLiteral("Imposible generar PDF para enviar"));
        return false;
    }

    // The balance is read only when a text asks for it.
    TRCuentaMail cuenta;
    if (!CargarCuentaMail(idCuenta, cuenta)) {
        MsjError(QStringLiteral("No se puede leer la cuenta E-Mail de envio."));
        return false;
    }
    // Ignores case although the replacement does not: "@saldoCtaCteCliente" costs a needless
    // reading of the balance, but no usable variable is missed.
    const bool conSaldo = (mensaje + cuenta.Asunto)
                              .contains(QStringLiteral("@SALDOCTACTECLIENTE"), Qt::CaseInsensitive);
    const QHash<QString, QString> valores = VariablesMailComprobante(comp, conSaldo);
    mensaje = ReemplazarVariablesMail(mensaje, valores);
    // The total is kept out of the subject. The cut to 200 comes after the replacement, because
    // the values can lengthen the text.
    cuenta.Asunto = ReemplazarVariablesMail(cuenta.Asunto, valores, false).left(200);
    cuenta.Para = para.left(100);
    // The variables are already filled in, so the user edits the final text; one typed at this
    // point is sent as it stands.
    if (!sinPreguntar) {
        if (!MsjConfirmacion(QStringLiteral("Desea enviar ") + tituloComprobante(comp)
                + QStringLiteral(" a ") + para + QStringLiteral("?"))
            || PedirNota(QStringLiteral("Mensaje"), false, mensaje) != QMessageBox::Ok) {
            LiberarRegistroMail(cuenta);
            return false;
        }
    }
    cuenta.Mensaje = PartirLineas(mensaje);
    // The seller's address takes the place of the account's own copy address; without a seller or
    // an address the account's stays.
    if (copiaVendedor && comp.IdVendedor != 0)
        if (const QString vendedor = GetEmailEmpresa(comp.IdVendedor).trimmed();
            !vendedor.isEmpty())
            cuenta.CuentaCC = vendedor.left(100);
    cuenta.Adjuntos = QStringList { pdf };
    QString error;
    TFallaMail falla = TFallaMail::Ninguna;
    // The file has to exist until this returns, so it is removed afterwards, whether the sending
    // worked or not.
    const bool enviado = EnviarMail(cuenta, &error, &falla);
    QFile::remove(pdf);
    // Cleared before the messages below, which wait for the user; they need only para, falla and
    // error.
    LiberarRegistroMail(cuenta);
    if (!enviado)
        MsjError(TextoFallaMail(QStringLiteral("Imposible enviar EMail a ") + para, falla, error));
    else if (!sinPreguntar)
        MsjInformacion(QStringLiteral("Se ha enviado EMail a ") + para);
    return enviado;
}
