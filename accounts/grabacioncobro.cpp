/*
 * Saves a collection, payment, bank deposit or cheque sale, with every row it brings along, in one
 * database unit. GrabarCobroPago settles the voucher type first, since that may ask the user, then
 * opens the unit, reads the composition's work tables, and hands them to escribir, which inserts
 * the header and then the rows that need its id. Helpers report a refusal by throwing EKzError,
 * which abandons the unit, so no helper undoes anything itself. The operation's own number is
 * normally drawn near the end, and printing waits until the unit has succeeded. The two functions
 * at the end record relations or move balances in units of their own.
 */
#include "accounts/grabacioncobro.h"

#include "accounts/comisiones.h"
#include "accounts/conformacioncobro.h"
#include "accounts/ctacte.h"
#include "accounts/dialogoscobros.h"
#include "accounts/impresioncobro.h"
#include "accounts/retenciones.h"
#include "accounts/serviciostesoreriacobro.h"
#include "companies/dtmodempresas.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzini.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tablacasos.h"
#include "foundation/tiposcomprobantenombres.h"
#include "foundation/unidadleida.h"
#include "platform/db/connection.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "session/usuarios.h"
#include "vouchers/afectaciones.h"
#include "vouchers/altacomprobantes.h"
#include "vouchers/busquedascomprobantes.h"
#include "vouchers/divisasfijas.h"
#include "vouchers/divisassucursal.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/numeracion/numeracionnucleo.h"
#include "vouchers/otrostributos.h"
#include "vouchers/tiposcomprobantes.h"

#include <iterator>
#include <memory>
#include <vector>

namespace {

// The text GrabarCobroPago hands to its unit for a failed save; it can promise that nothing was
// kept because all the rows and numbers of the operation belong to that one unit.
const QString &textoFalla()
{
    static const QString t = QStringLiteral(
        "La operación no se guardó: no se grabó ningún comprobante ni se usó ningún número.");
    return t;
}

// An operation outside the table counts as a collection. The result is final for payments,
// deposits and cheque sales; for a collection it is only the base type, which TipoComprobanteCobro
// may turn into a receipt.
quint8 tipoOperacion(TOperCobranza op)
{
    static constexpr std::pair<TOperCobranza, quint8> kTipos[] = {
        { TOCPago, TipoCmp::OrdenPago },
        { TOCDepBco, TipoCmp::BancoDeposito },
        { TOCVtaChq, TipoCmp::VentaCheques },
    };
    return SegunTabla(op, kTipos, TipoCmp::Cobro);
}

// The letter escribir passes for the operation's own cash detail row. The default branch serves
// collections; the means of payment use other letters, "T" for a transfer and the one in
// kRetenciones for a withholding.
QString letraCaja(TOperCobranza op)
{
    switch (op) {
    case TOCPago:
        return QStringLiteral("E");
    case TOCDepBco:
        return QStringLiteral("D");
    case TOCVtaChq:
        return QStringLiteral("L");
    default:
        return QStringLiteral("J");
    }
}

// A value of zero becomes a rate of 1, so a voucher never carries a rate of 0 and its amount then
// counts one for one.
TImporte cotizacion(QChar divisa)
{
    const TImporte v = GetValorDivisa(divisa);
    return v.EsCero() ? TImporte(1) : v;
}

// A means without a voucher of its own (cash, the company's balance) for the payment detail.
TRComprobante medio(const TImporte &importe, QChar divisa)
{
    TRComprobante m;
    m.Total = importe;
    // A null currency is stored as 'P', the code leerConformacion looks up as the local currency.
    m.Divisa = divisa.isNull() ? 'P' : char(divisa.toLatin1());
    m.CotizacionDivisa = cotizacion(divisa);
    m.Estado = Estados::Activo;
    return m;
}

// Turns a refused insert into an exception, so that the unit is abandoned instead of going on with
// an operation whose detail does not add up to its total.
void detalle(const TRComprobante &comp, const TRComprobante &m, quint8 modo)
{
    if (!InsertarFormaPagoDetalle(comp, m, modo))
        throw EKzError(QStringLiteral("No se pudo grabar el detalle de la operación."));
}

// A typed number: its numerator row taken, the number checked free under that lock.
void comprobarNumeroTipeado(const TRComprobante &comp)
{
    // The value read is not used; the query is there for its FOR UPDATE. Two workstations typing
    // the same number queue on this row, and the second one searches Facturas only after the first
    // unit has ended, when the first voucher can be found.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT ProximoNro FROM NumeradoresComprobantes"),
        QStringLiteral("WHERE (Id_PtoVta = :p) AND (Tipo = :t) FOR UPDATE") });
    q->paramByName(QStringLiteral("p")).setAsInteger(comp.IdPtoVta);
    q->paramByName(QStringLiteral("t")).setAsInteger(comp.TipoComprobante);
    q->open();
    // The number counts as taken within the same type, point of sale and entity. Vouchers in state
    // 3 or 22 do not hold on to their number, so it can be typed again.
    auto e = ConsultaDtMod({ QStringLiteral("SELECT 1 FROM Facturas"),
        QStringLiteral("WHERE (TipoComprobante = :t) AND (Id_PtoVta = :p) AND "
                       "(NroComprobante = :n) AND (Id_Entidad = :e) AND NOT (Estado IN (3, 22)) "
                       "LIMIT 1") });
    e->paramByName(QStringLiteral("t")).setAsInteger(comp.TipoComprobante);
    e->paramByName(QStringLiteral("p")).setAsInteger(comp.IdPtoVta);
    e->paramByName(QStringLiteral("n")).setAsString(comp.NroComprobante);
    e->paramByName(QStringLiteral("e")).setAsInteger(GetIdEntidad());
    e->open();
    if (!e->isEmpty())
        throw EKzError(QStringLiteral("El número ") + comp.NroComprobante
            + QStringLiteral(" ya fue usado por otro comprobante de ese tipo mientras tanto."));
}

// Names a voucher in the messages of saldar, by abbreviated type and formatted number, so the user
// can tell which entry of the list stopped the save.
QString nombreComprobante(const TRComprobante &c)
{
    return GetNombreAbrevComprobante(c.TipoComprobante).trimmed() + QLatin1Char(' ')
        + FormatearNroLegal(c.NroPtoVta, c.NroComprobante);
}

// The voucher moves by the amount applied, under its row lock, never below zero (settled
// meanwhile elsewhere: refused naming it); its state and payment date follow the new balance.
// The entry takes the balance left and the state; the balance found is returned.
TImporte saldar(TRComprobanteImpago &e, TDateTime fecha)
{
    // The balance is read again here because the one in the list dates from when the list was
    // loaded. The lock keeps another unit from moving it between this read and the updates below.
    auto q = LeerDtMod({ QStringLiteral("SELECT Saldo FROM Facturas"),
                           QStringLiteral("WHERE Id_Comprobante = :id FOR UPDATE") },
        QStringLiteral("id"), e.C.IdComprobante);
    if (q->isEmpty())
        throw EKzError(QStringLiteral("El comprobante ") + nombreComprobante(e.C)
            + QStringLiteral(" ya no existe."));
    const TImporte antes = ImporteCampo(*q, "Saldo");
    // With a balance of 1000, applying 400 leaves 600 and the voucher unpaid; applying 1000 leaves
    // 0 and marks it paid; applying 1200 would give -200 and is refused.
    const TImporte despues = antes - e.ImporteAImputar;
    if (despues.EsNegativo())
        throw EKzError(QStringLiteral("El comprobante ") + nombreComprobante(e.C)
            + QStringLiteral(" tiene un saldo de ") + antes.toString(2)
            + QStringLiteral(", menor que lo aplicado (") + e.ImporteAImputar.toString(2)
            + QStringLiteral("): fue cobrado o pagado en otro puesto."));
    const quint8 estado = despues.EsCero() ? Estados::Pago : Estados::Impago;
    // Shared by both updates, so the two tables cannot receive different figures. The date is
    // bound apart because only the first statement has that parameter.
    const auto params = [&](platform::Query &u) {
        ImporteParam(u.paramByName(QStringLiteral("saldo")), despues);
        EnteroParam(u.paramByName(QStringLiteral("estado")), estado);
        EnteroParam(u.paramByName(QStringLiteral("id")), e.C.IdComprobante);
    };
    // FechaPago changes only when the state being written is 1; a partial payment leaves the date
    // already stored.
    EjecutarEnUnidad({ QStringLiteral("UPDATE Facturas SET Saldo = :saldo, Estado = :estado,"),
                         QStringLiteral("FechaPago = IF(:estado = 1, :fecha, FechaPago)"),
                         QStringLiteral("WHERE Id_Comprobante = :id") },
        [&](platform::Query &u) {
            params(u);
            FechaParam(u.paramByName(QStringLiteral("fecha")), fecha);
        });
    // ComprobantesINX holds the balance and state of the voucher a second time, keyed by Id_Comp.
    // It has to move in the same unit as Facturas or the two would disagree.
    EjecutarEnUnidad({ QStringLiteral("UPDATE ComprobantesINX SET Saldo = :saldo, "
                                      "Estado = :estado WHERE Id_Comp = :id") },
        params);
    // relacionar reads these two fields, so they must be filled before the relation is written.
    // The entry's own C.Saldo is left as it was loaded.
    e.SaldoRestante = despues;
    e.EstadoPos = estado;
    return antes;
}

// Writes the link from the operation to a settled voucher, with the balance before, the amount
// applied, the balance after and the resulting state. The last two come from the entry, so the
// caller must have them filled in; the balance before is passed apart because the entry may hold
// an outdated one.
void relacionar(const TRComprobante &comp, const TRComprobanteImpago &e, const TImporte &antes)
{
    if (!InsertarComprobanteAfectado(comp.IdComprobante, 0, e.C.IdComprobante, antes,
            e.ImporteAImputar, e.SaldoRestante, e.EstadoPos))
        throw EKzError(
            QStringLiteral("Error al Guardar Realación Comprobante Pago/Comprobantes afectados"));
}

// The settled vouchers moved and related with the balances found under their lock.
void relacionarYSaldar(const TRComprobante &comp, TAComprobantesImpagos &lista)
{
    // saldar is an argument of relacionar, so it runs first, and relacionar, which takes the entry
    // by reference, already sees the new balance and state. Entries without a voucher are skipped.
    for (TRComprobanteImpago &e : lista)
        if (ComprobanteTieneDatos(e.C))
            relacionar(comp, e, saldar(e, comp.Fecha));
}

// The composition's work tables, read once at the start of the unit: they belong to this
// connection and do not change during the save.
struct TConformacionLeida
{
    // A null pointer means that the table had no row to store; the writers return at once on it.
    std::unique_ptr<platform::Query> notas, cheques, transferencias, tarjetas;
    // One list per row of kRetenciones, under the same index. A sixth family would need this size
    // raised as well.
    std::vector<TFilaRetencion> retenciones[5];
    // Sum of the absolute amounts of the credit notes; escribir takes it off the operation's
    // total.
    TImporte totalNotas;
    // What the voucher's preparation asks the server, read with the rest: its time, the local
    // currency's value and the number of the operation's point of sale.
    TValoresServidor servidor;
    QString nroPtoVta;
};

std::unique_ptr<platform::Query> leerTabla(const QString &sql)
{
    auto q = LeerDtMod({ sql });
    return q;
}

// Here the direction is the reverse of relacionar: the note is the voucher that applies and the
// operation the one it applies to, so the operation's header must already be stored.
void notasCredito(const TRComprobante &comp, platform::Query *q)
{
    if (!q)
        return;
    for (q->first(); !q->eof(); q->next()) {
        TRComprobante nc;
        if (!CargarComprobante(qint32(EnteroCampo(*q, "IdCompNC")), nc))
            throw EKzError(QStringLiteral("No se encontró una nota de crédito de la operación."));
        if (!InsertarComprobanteAfectado(nc.IdComprobante, 0, comp.IdComprobante, TImporte(),
                nc.Total, TImporte(), Estados::Activo))
            throw EKzError(QStringLiteral("No se pudo relacionar la nota de crédito."));
        // The detail works on a copy, so the amount taken from the work table replaces the total
        // there without touching the loaded note.
        TRComprobante m = nc;
        m.Total = ImporteCampo(*q, "Importe");
        detalle(comp, m, ModosPago::NotaCredito);
    }
}

// Every cheque row of the composition, and its detail row carried by the cheque.
void cheques(const TConformacionCobro &m, const TRComprobante &comp, platform::Query *q)
{
    if (!q)
        return;
    // The rewind is needed: GrabarCobroPago has already walked this result to its end to read the
    // currencies, and without first() the loop would find nothing to store.
    for (q->first(); !q->eof(); q->next()) {
        TChequeConformacion f;
        f.IdCheque = EnteroCampo(*q, "Id_Cheque");
        f.FechaDeposito = FechaCampo(*q, "FechaDeposito");
        f.IdEntidadBancaria = EnteroCampo(*q, "Id_EntidadBancaria");
        f.IdBanco = EnteroCampo(*q, "Id_Banco");
        f.IdChequera = qint32(EnteroCampo(*q, "Id_Chequera"));
        f.NroCheque = TextoCampo(*q, "NroCheque");
        const QString divisa = TextoCampo(*q, "Divisa");
        // An empty currency is read as 'P', the same default GrabarCobroPago uses when it reads
        // the currency values ahead of the writing.
        f.Divisa = divisa.isEmpty() ? QChar(QLatin1Char('P')) : divisa.at(0);
        f.Importe = ImporteCampo(*q, "Importe");
        f.Clase = quint8(EnteroCampo(*q, "Clase"));
        f.EsPropio = EnteroCampo(*q, "EsPropio") != 0;
        f.EsNoALaOrden = EnteroCampo(*q, "EsNoALaOrden") != 0;
        f.FirmanteNombre = TextoCampo(*q, "FirmanteNombre");
        f.FirmanteCuit = TextoCampo(*q, "FirmanteCuit");
        f.ImagenFrente = Campo(*q, "ImagenFrente").asBytes();
        f.ImagenDorso = Campo(*q, "ImagenDorso").asBytes();
        quint8 modo = 0;
        // The treasury service stores the cheque and sets in modo the payment mode under which the
        // detail row goes; an id of 0 means refusal. The internal numbers of new cheques are not
        // settled here but in numerarAlFinal.
        const qint64 id = ServiciosTesoreriaCobro().GrabarChequeCobro(m.TOper, comp, m.E, f, modo);
        if (id == 0)
            throw EKzError(QStringLiteral("No se pudo grabar el cheque Nº ") + f.NroCheque);
        TRComprobante medioCheque = medio(f.Importe, f.Divisa);
        // With the cheque's id and type on it, the detail row points to the cheque instead of
        // standing for a means without a voucher.
        medioCheque.IdComprobante = qint32(id);
        medioCheque.TipoComprobante = TipoCmp::Cheque;
        detalle(comp, medioCheque, modo);
    }
}

// The ledger row of a bank or card issuer for a means of the operation: the operation as voucher,
// the means' voucher as sub-voucher, with the means' type, number and date (the type gives the
// side).
void cuentaCorrienteDe(const TRComprobante &comp, const TRComprobante &medio, const TREmpresa &de,
    const QString &concepto)
{
    // Starts as a copy of the means, which keeps its type, number, date and amount, and then has
    // its ids exchanged: the operation becomes the voucher and the means the sub-voucher. The
    // account is that of the bank or card issuer, not of the operation's company.
    TRComprobante cc = medio;
    cc.IdComprobante = comp.IdComprobante;
    cc.IdSubComprobante = medio.IdComprobante;
    cc.IdEmpresa = de.IdEmpresa;
    cc.CodigoEmpresa = de.Codigo;
    cc.NombreEmpresa = de.Nombre;
    cc.Concepto = concepto.left(80);
    if (!InsertarCtaCte(cc))
        throw EKzError(QStringLiteral("No se pudo asentar la operación en la cuenta de ")
            + de.Nombre + QLatin1Char('.'));
}

// A means voucher of the operation: in its currency and rate, its amount as total, inserted in
// the unit and related to the operation.
void insertarMedio(const TRComprobante &comp, TRComprobante &medio, const TImporte &importe)
{
    // The caller's record is changed on purpose: after the call it holds the operation's currency
    // and rate, the amount and the new id, which the ledger, detail and cash rows then use. The
    // operation must already have its own id, because the relation refers to it.
    medio.Divisa = comp.Divisa;
    medio.CotizacionDivisa = comp.CotizacionDivisa;
    medio.SubTotal = importe;
    medio.Total = importe;
    medio.IdComprobante = detail::InsertarCabeceraEnUnidad(DtMod->MyConnection, medio);
    if (medio.IdComprobante == 0)
        throw EKzError(QStringLiteral("Error al Guardar Comprobante"));
    if (!InsertarComprobanteAfectado(medio.IdComprobante, 0, comp.IdComprobante, TImporte(),
            importe, TImporte(), Estados::Activo))
        throw EKzError(QStringLiteral("No se pudo relacionar ")
            + GetNombreComprobante(medio.TipoComprobante) + QStringLiteral(" con la operación."));
}

// Writes the cash detail row of a means voucher, which must have been through insertarMedio so
// that it has an id. The letter is a plain Latin-1 literal.
void cajaDe(const TRComprobante &medio, const char *letra)
{
    if (!ServiciosTesoreriaCobro().GrabarCajaDetComprobante(medio, QLatin1String(letra)))
        throw EKzError(QStringLiteral("No se pudo grabar el detalle de caja de la operación."));
}

// Loads a company that the operation cannot do without. An id of 0 is refused without asking the
// server, and the caller gives the message, so the user reads which bank or card was not chosen.
TREmpresa empresaDe(qint64 id, const QString &falta)
{
    TREmpresa e;
    if (id == 0 || !CargarEmpresa(EmpOrdXId, id, e))
        throw EKzError(falta);
    return e;
}

// Every transfer: a transfer voucher (the bank's number when typed, else the next one) with the
// bank's ledger row, the bank's last operation date, the relation, the detail and the cash row.
void transferencias(const TConformacionCobro &m, const TRComprobante &comp, platform::Query *q)
{
    if (!q || q->isEmpty())
        return;
    // Checked only once there are rows, so a cheque sale without transfers passes through this
    // function unhindered.
    if (m.TOper == TOCVtaChq)
        throw EKzError(QStringLiteral("Una venta de cheques no admite transferencias."));
    // Collections use one transfer type; payments and deposits, the other operations that get this
    // far, share the second.
    const quint8 tipo
        = m.TOper == TOCCobro ? TipoCmp::TransferenciaBanco : TipoCmp::TransferenciaBancoPagos;
    for (q->first(); !q->eof(); q->next()) {
        const TREmpresa banco = empresaDe(EnteroCampo(*q, "Id_Banco"),
            QStringLiteral("Debe especificar un Banco para la transferencia."));
        const TImporte importe = ImporteCampo(*q, "Importe");
        TRComprobante t;
        t.IdPtoVta = qint32(EnteroCampo(*q, "Id_PtoVta"));
        // A row that names no point of sale takes the one of the composition.
        if (t.IdPtoVta == 0)
            t.IdPtoVta = m.IdPtoVtaConformacion;
        t.NroPtoVta = TextoCampo(*q, "NroPtoVta");
        // Trimming makes a number of only spaces count as not typed, so the transfer then draws
        // one from its numerator.
        t.NroComprobante = TextoCampo(*q, "NroTrfBco").trimmed();
        t.Fecha = FechaCampo(*q, "FechaRecibido");
        if (EsFechaVacia(t.Fecha))
            t.Fecha = comp.Fecha;
        t.FechaRecibido = t.Fecha;
        // An empty number is drawn from the type's numerator at this moment, inside the unit. A
        // typed one is the bank's, so the voucher is only prepared around it and no numerator is
        // used.
        if (t.NroComprobante.isEmpty()) {
            if (!ObtenerProximoNumero(m.E, tipo, t))
                throw EKzError(QStringLiteral("No se pudo numerar la transferencia."));
        } else {
            PrepararComprobanteNuevo(m.E, tipo, t);
        }
        // The direction of the money decides the parties: in a collection the company issues and
        // the bank receives, in a payment or deposit the bank issues and the company of the
        // operation receives.
        const TREmpresa &emisor = m.TOper == TOCCobro ? m.E : banco;
        const TREmpresa &entrega = m.TOper == TOCCobro ? banco : m.E;
        t.IdEmisor = emisor.IdEmpresa;
        t.CodigoEmisor = emisor.Codigo;
        t.IdCodigoRecibido = emisor.IdEmpresa;
        t.CodigoRecibido = emisor.Codigo;
        t.NombreRecibido = emisor.Nombre.left(40);
        t.IdCodigoEntregado = entrega.IdEmpresa;
        t.CodigoEntregado = entrega.Codigo;
        t.NombreEntregado = entrega.Nombre.left(40);
        // For company 120 and bank 7, a collection reads "de Empresa ( 120 ) hacia Banco ( 7 )", a
        // payment "de Banco ( 7 ) hacia Empresa ( 120 )" and a deposit "de Banco ( 7 ) hacia Banco
        // ( 120 )", since in a deposit the operation's company is itself a bank.
        t.Concepto = m.TOper == TOCCobro ? QStringLiteral("de Empresa ( ") + m.E.Codigo
                + QStringLiteral(" ) hacia Banco ( ") + banco.Codigo + QStringLiteral(" )")
                                         : QStringLiteral("de Banco ( ") + banco.Codigo
                + (m.TOper == TOCDepBco ? QStringLiteral(" ) hacia Banco ( ")
                                        : QStringLiteral(" ) hacia Empresa ( "))
                + m.E.Codigo + QStringLiteral(" )");
        // Comes before the ledger, detail and cash rows because it gives the transfer the id they
        // carry.
        insertarMedio(comp, t, importe);
        // Spaces are dropped from the number in the ledger concept only: "12 345" gives
        // "TfBco-12345", while the voucher keeps its number as it was.
        QString nro = t.NroComprobante;
        nro.remove(QLatin1Char(' '));
        cuentaCorrienteDe(comp, t, banco,
            QStringLiteral("TfBco-") + nro
                + (m.TOper == TOCDepBco ? QStringLiteral(" a ") : QStringLiteral(" de "))
                + m.E.Codigo + QStringLiteral(" - ") + m.E.Nombre);
        ActualizarFechaUltimaOperEmpresa(banco.IdEmpresa, comp.Fecha);
        detalle(comp, t, ModosPago::Transferencia);
        cajaDe(t, "T");
    }
}

// Every card coupon: its detail row; in a payment first a card voucher for the supplier with
// the issuer's ledger row, which then carries the detail.
void tarjetas(const TConformacionCobro &m, const TRComprobante &comp, platform::Query *q)
{
    if (!q)
        return;
    for (q->first(); !q->eof(); q->next()) {
        const TImporte importe = ImporteCampo(*q, "ImporteTotal");
        // Outside a payment the coupon has no voucher of its own and this plain means is what the
        // detail carries.
        TRComprobante carga = medio(importe, m.DivisaOperacion);
        // Only a payment requires the card issuer to exist, because only there is something posted
        // to the issuer's account.
        if (m.TOper == TOCPago) {
            const TREmpresa emisor = empresaDe(EnteroCampo(*q, "Id_Tarjeta"),
                QStringLiteral("Falta la tarjeta de un cupón de la operación."));
            const QString cupon = TextoCampo(*q, "NroCupon").trimmed();
            TRComprobante c;
            c.IdPtoVta = m.IdPtoVtaConformacion;
            c.NroComprobante = cupon;
            c.Fecha = FechaCampo(*q, "FechaDeposito");
            if (EsFechaVacia(c.Fecha))
                c.Fecha = comp.Fecha;
            PrepararComprobanteNuevo(m.E, TipoCmp::Tarjeta, c);
            c.Estado = Estados::Activo;
            insertarMedio(comp, c, importe);
            cuentaCorrienteDe(comp, c, emisor,
                QStringLiteral("Pago con Cupon ") + cupon + QStringLiteral(" a ") + m.E.Codigo
                    + QStringLiteral(" - ") + m.E.Nombre);
            ActualizarFechaUltimaOperEmpresa(emisor.IdEmpresa, comp.Fecha);
            // Taken after insertarMedio, so the detail gets the voucher's id together with its
            // amount and currency.
            carga = c;
        }
        detalle(comp, carga, ModosPago::Tarjeta);
    }
}

// Describes one kind of withholding: the work table it is read from, the voucher type for a
// collection and for a payment, the tax code, and the mode and letter of its detail and cash rows.
// The code branches on tributo: 4 for income tax, 2 for the one kept by province, 0 for those that
// bring their own concept.
struct TFamiliaRetencion
{
    const char *tabla;
    quint8 tipoCobro, tipoPago, tributo;
    const char *concepto; // without agent registration
    quint8 modo;
    const char *letra;
};

// clang-format off
const TFamiliaRetencion kRetenciones[] = {
    { TablasConformacion::RetGan, 92, 100, 4, "Ret.Ganancias", 9, "G" },
    { TablasConformacion::RetIva, 52, 116, 3, "Ret.IVA", 8, "V" },
    { TablasConformacion::RetIB, 91, 105, 2, "Ret.Ingresos Brutos - ", 10, "I" },
    { TablasConformacion::RetSUSS, 103, 115, 5, "Ret.SUSS", 11, "P" },
    { TablasConformacion::RetOtraRet, 120, 120, 0, "", 12, "Z" },
};
// clang-format on

// The other-tax row of a withholding, on the operation (and its certificate, when there is one).
void otroTributo(const TConformacionCobro &m, const TRComprobante &comp, const TRComprobante *cert,
    const TFamiliaRetencion &fam, const TFilaRetencion &f)
{
    TROtrosTributos ot;
    ot.IdEntidad = comp.IdEntidad;
    ot.IdSucursal = comp.IdSucursal;
    ot.IdPtoVta = comp.IdPtoVta;
    ot.IdComp = comp.IdComprobante;
    // Without a certificate both fields stay 0; the row then counts as a base for the tax but
    // points to no voucher.
    ot.IdCompCertif = cert ? cert->IdComprobante : 0;
    ot.TipoCompCertif = cert ? cert->TipoComprobante : 0;
    ot.IdEmpresa = m.E.IdEmpresa;
    ot.Fecha = comp.Fecha;
    ot.IdTributo = fam.tributo;
    // Tax 2 goes to group 2, tax 0 to group 4 and the others in the table (3, 4 and 5) to group 1.
    // The province is filled only for tax 2 and stays 0 otherwise.
    ot.IdGrupoAFIP = fam.tributo == 2 ? 2 : (fam.tributo == 0 ? 4 : 1);
    ot.IdProv = fam.tributo == 2 ? quint8(f.IdProvincia) : 0;
    QString concepto;
    qint64 agente = 0;
    // When the entity is registered as an agent for the tax, the concept and agent id come from
    // that registration. Otherwise tax 2 uses the table's text followed by the province name, tax
    // 0 the concept typed in the row, and the rest the table's text alone. Tax 0 is never looked
    // up.
    if (fam.tributo != 0 && GetAgentePercRet(false, fam.tributo, ot.IdProv, concepto, agente))
        ot.IdAgentePercRet = quint16(agente);
    else if (fam.tributo == 2)
        concepto = QLatin1String(fam.concepto) + GetNombreProvincia(f.IdProvincia);
    else if (fam.tributo == 0)
        concepto = f.Concepto;
    else
        concepto = QLatin1String(fam.concepto);
    ot.Concepto = concepto.left(50);
    ot.EsInscripto = f.EsInscripto;
    ot.CodigoRegimen = f.CodigoRegimen;
    ot.IdTasaIVA = f.IdTasaIVA;
    ot.PorcAlicuotaIVA = f.PorcAlicuotaIVA;
    ot.Porc = f.Porc;
    ot.BaseImp = f.BaseImp;
    ot.Importe = f.Importe;
    // Goes through the same connection as the header, so the row belongs to the unit and
    // disappears with it.
    detail::InsertarOtroTributoEnTabla(
        DtMod->MyConnection, QStringLiteral("ComprobantesFacturasOtrosTributos"), ot);
}

// The withholding certificates, family by family: in a payment numbered now by the certificate
// type's numerator (the numbers on the pages were proposals), in a collection with the number
// the customer gave; each with its other-tax row, relation, detail and cash row.
void retenciones(const TConformacionCobro &m, const TRComprobante &comp,
    const TConformacionLeida &leida, std::vector<TCertificadoEmitido> &emitidos)
{
    const bool pago = m.TOper == TOCPago;
    // The index serves both the family table and the lists read by leerConformacion, which were
    // filled in the same order.
    for (size_t i = 0; i < std::size(kRetenciones); ++i) {
        const TFamiliaRetencion &fam = kRetenciones[i];
        for (const TFilaRetencion &f : leida.retenciones[i]) {
            // A row of zero or less produces no certificate, number, detail or cash row. The one
            // thing that may be stored for it is the tax row without a certificate, for tax 4 in a
            // payment by an agent.
            if (f.Importe <= TImporte()) {
                // A payment below the income-tax minimum still counts in the month's base.
                if (pago && fam.tributo == 4 && EsAgentePercRet(false, 4, 0))
                    otroTributo(m, comp, nullptr, fam, f);
                continue;
            }
            TRComprobante cert;
            cert.IdPtoVta = f.IdPtoVta != 0 ? f.IdPtoVta : m.IdPtoVtaConformacion;
            cert.Fecha = EsFechaVacia(f.Fecha) ? comp.Fecha : f.Fecha;
            cert.FechaLibroIVA = cert.Fecha;
            const quint8 tipo = pago ? fam.tipoPago : fam.tipoCobro;
            // In a payment the entity issues the certificate and must use its own next number. In
            // a collection the customer issued it, so the number is copied from the row and the
            // customer is set as issuer.
            if (pago) {
                if (!ObtenerProximoNumero(m.E, tipo, cert))
                    throw EKzError(QStringLiteral("No se pudo numerar ")
                        + GetNombreComprobante(tipo) + QLatin1Char('.'));
            } else {
                cert.NroPtoVta = f.NroPtoVta;
                cert.NroComprobante = f.NroComprobante;
                PrepararComprobanteNuevo(m.E, tipo, cert);
                cert.IdEmisor = m.E.IdEmpresa;
                cert.CodigoEmisor = m.E.Codigo;
            }
            cert.FechaPago = cert.Fecha;
            // Income-tax certificates are left active, while those of the other families are
            // stored as already paid.
            cert.Estado = fam.tributo == 4 ? Estados::Activo : Estados::Pago;
            insertarMedio(comp, cert, f.Importe);
            otroTributo(m, comp, &cert, fam, f);
            detalle(comp, cert, fam.modo);
            cajaDe(cert, fam.letra);
            // Only certificates issued in a payment are kept for printing after the unit; those of
            // a collection came from the customer.
            if (pago)
                emitidos.push_back({ cert, quint8(f.IdProvincia) });
        }
    }
}

// Called once for the local and once for the foreign cash. An amount of zero or less writes
// nothing, so an unused currency leaves neither a detail nor a cash row.
void efectivo(const TRComprobante &comp, QChar divisa, const TImporte &importe)
{
    if (importe <= TImporte())
        return;
    const TRComprobante m = medio(importe, divisa);
    detalle(comp, m, ModosPago::Efectivo);
    // Uses the rate already placed in the detail, so both rows value the same cash alike.
    if (!ServiciosTesoreriaCobro().GrabarCajaContado(comp, divisa, importe, m.CotizacionDivisa))
        throw EKzError(QStringLiteral("No se pudo grabar la caja de la operación."));
}

TConformacionLeida leerConformacion(qint32 idPtoVta)
{
    // Which work tables hold rows to store, the notes' total and the server's values, in one
    // read: only those tables are read.
    QStringList partes {
        QStringLiteral("(SELECT COUNT(*) FROM CobroConfNotasCredito WHERE Importe > 0) AS NC"),
        QStringLiteral("(SELECT COUNT(*) FROM CobroConfCheques WHERE Importe > 0) AS Chq"),
        QStringLiteral("(SELECT COUNT(*) FROM CobroConfTrfBco WHERE Importe > 0) AS Trf"),
        QStringLiteral("(SELECT COUNT(*) FROM CobroConfTarjetas WHERE ImporteTotal > 0) AS Tarj"),
        QStringLiteral("(SELECT SUM(ABS(Importe)) FROM CobroConfNotasCredito) AS T"),
        QStringLiteral("SYSDATE() AS Hora"),
        QStringLiteral("(SELECT Valor FROM Divisas WHERE (Codigo = 'P')AND(Estado <> 22) LIMIT 1) "
                       "AS Cotizacion"),
        QStringLiteral("(SELECT NroPtoVta FROM PuntosDeVentas WHERE Id_PtoVta = %1 LIMIT 1) AS "
                       "NroPtoVta")
            .arg(idPtoVta)
    };
    // Adds one count per withholding table, named Ret0 to Ret4 after its position in kRetenciones;
    // the loop that fills the lists below asks for the same names.
    for (size_t i = 0; i < std::size(kRetenciones); ++i)
        partes << QStringLiteral("(SELECT COUNT(*) FROM %1) AS Ret%2")
                      .arg(QLatin1String(kRetenciones[i].tabla))
                      .arg(i);
    const auto filas = leerTabla(QStringLiteral("SELECT ") + partes.join(QStringLiteral(", ")));
    // Reads a table only when its count is above zero and otherwise gives a null pointer, which
    // spares a query for each means the operation does not use.
    const auto si
        = [&](const char *cuenta, const QString &sql) -> std::unique_ptr<platform::Query> {
        return EnteroCampo(*filas, cuenta) > 0 ? leerTabla(sql) : nullptr;
    };
    TConformacionLeida l;
    l.notas = si("NC",
        QStringLiteral("SELECT IdCompNC, Importe FROM CobroConfNotasCredito WHERE Importe > 0"));
    l.cheques = si("Chq", QStringLiteral("SELECT * FROM CobroConfCheques WHERE Importe > 0"));
    // The order by row matters: transfers without a typed number draw theirs one after another, so
    // the numbers follow the order in which the rows were entered.
    l.transferencias = si(
        "Trf", QStringLiteral("SELECT * FROM CobroConfTrfBco WHERE Importe > 0 ORDER BY Id_Fila"));
    l.tarjetas = si("Tarj",
        QStringLiteral("SELECT * FROM CobroConfTarjetas WHERE ImporteTotal > 0 ORDER BY Id_Fila"));
    for (size_t i = 0; i < std::size(kRetenciones); ++i)
        if (EnteroCampo(*filas, QStringLiteral("Ret%1").arg(i)) > 0)
            l.retenciones[i] = FilasRetencion(kRetenciones[i].tabla);
    l.totalNotas = ImporteCampo(*filas, "T");
    l.servidor.hora = QDateTimeAFecha(Campo(*filas, "Hora").asDateTime());
    l.servidor.cotizacionLocal = ImporteCampo(*filas, "Cotizacion");
    l.nroPtoVta = TextoCampo(*filas, "NroPtoVta");
    return l;
}

// The numbers the operation draws last, in one call once every row is written: its own (when
// numerar) and its new cheques' internal numbers, each under its numerator row's lock until the
// unit ends (a rollback gives them back), written into every row that carries them. A number
// found taken, or a numerator missing, undoes the unit with the reason.
void numerarAlFinal(TRComprobante &comp, bool numerar)
{
    platform::Query q(DtMod->MyConnection);
    q.setSql({ QStringLiteral("CALL NumerarCobroAlFinal(:id, :entidad, :sucursal, :ptovta, :tipo, "
                              ":numerar, :controlar)") });
    EnteroParam(q.paramByName(QStringLiteral("id")), comp.IdComprobante);
    EnteroParam(q.paramByName(QStringLiteral("entidad")), comp.IdEntidad);
    EnteroParam(q.paramByName(QStringLiteral("sucursal")), comp.IdSucursal);
    EnteroParam(q.paramByName(QStringLiteral("ptovta")), comp.IdPtoVta);
    EnteroParam(q.paramByName(QStringLiteral("tipo")), comp.TipoComprobante);
    // The procedure is called even when the operation already has its number, because the cheques
    // stored in this unit may still need theirs.
    q.paramByName(QStringLiteral("numerar")).setAsBoolean(numerar);
    // Types listed in TiposSinControlNumero may repeat a number, so the check for a number already
    // used is turned off for them.
    q.paramByName(QStringLiteral("controlar"))
        .setAsBoolean(!TiposSinControlNumero.contiene(comp.TipoComprobante));
    q.open();
    if (q.isEmpty())
        throw EKzError(QStringLiteral("El servidor no devolvió el número de la operación."));
    const QString nro = TextoCampo(q, "Nro");
    // The meaning of Nro depends on the result: with 0 it is the operation's number, with 2 the
    // rejected number, with 3 the point of sale that lacks a cheque numerator, and with any other
    // value the cheque number that already exists. Result 1 is the lack of a numerator for the
    // operation's own type. Every result but 0 throws.
    switch (EnteroCampo(q, "Resultado")) {
    case 0:
        // A number that was typed or drawn earlier stays as it is in the record.
        if (numerar)
            comp.NroComprobante = nro;
        return;
    case 1:
        throw EKzError(QStringLiteral("El punto de venta %1 no tiene el numerador de %2: "
                                      "configúrelo en Datos, Númeradores.")
                           .arg(comp.NroPtoVta.trimmed(),
                               GetNombreComprobante(comp.TipoComprobante).trimmed()));
    case 2:
        throw EKzError(detail::TextoNumeroRechazado(
            { detail::TChequeoNumero::XNro, comp.TipoComprobante, comp.NroPtoVta, nro }));
    case 3:
        throw EKzError(
            QStringLiteral("No se puede numerar el cheque: el punto de venta %1 no tiene "
                           "numerador de Cheques. Revise los numeradores del punto de "
                           "venta.")
                .arg(nro));
    default:
        throw EKzError(QStringLiteral("Ya existe el Cheque ") + nro);
    }
}

// What the unit leaves for after the commit; whether to book is asked before it opens.
struct TSalidaGrabacion
{
    // Set once before the unit. The two fields below are filled by escribir and emptied at the
    // start of each attempt, so an attempt that was rolled back leaves no certificate to print and
    // no message to show.
    bool asientos = false;
    std::vector<TCertificadoEmitido> certificados;
    TTrasConfirmar trasAsiento;
};

// Everything the operation writes, inside the unit.
void escribir(TConformacionCobro &m, quint8 tipo, const QString &numero, TRComprobante &comp,
    TAComprobantesImpagos &lista, const TConformacionLeida &leida, TSalidaGrabacion &salida)
{
    // Whether the operation was started from the menu. It decides the concept's prefix, an
    // argument of the collector's commission and how the operation is booked.
    const bool menu = m.OrigenImputacion == TOIMenu;
    // The caller's record is reused when the unit runs again, so it is cleared first; otherwise
    // the id and number of the abandoned attempt would remain in it.
    LimpiarComprobante(comp);
    comp.IdPtoVta = m.IdPtoVtaConformacion;
    comp.NroComprobante = numero;
    comp.Fecha = m.Fecha;
    // The number is drawn last, with the rows written (the numerator row is then held only for
    // the final call); a typed number, and the legal-number check of a receipt X under
    // EsQuarvel, take and check it first, as ObtenerProximoNumero does.
    const bool numeroAlFinal = numero.isEmpty()
        && !(tipo == TipoCmp::ReciboX && !IniSeccion.isEmpty()
            && LeerIniFlag(IniSeccion, QStringLiteral("EsQuarvel")));
    if (numeroAlFinal) {
        // A point of sale left to the default is read by the preparation.
        if (comp.IdPtoVta != 0)
            comp.NroPtoVta = leida.nroPtoVta.left(4);
        // Takes the server's time and the currency value already read with the composition, so the
        // preparation need not ask for them again.
        PrepararComprobanteNuevo(m.E, tipo, comp, leida.servidor);
    } else {
        if (!ObtenerProximoNumero(m.E, tipo, comp))
            throw EKzError(QStringLiteral("No se pudo numerar el comprobante."));
        // Only a typed number needs this second check: the dialog looked at it before the unit
        // began, and another workstation may have used it since.
        if (!numero.isEmpty())
            comprobarNumeroTipeado(comp);
    }
    // An operation not started from the menu is marked with "* ", and one that uses account
    // balance gets a suffix: "Pago" becomes "* Pago c/Saldo Cta." when both apply. The text is cut
    // to 80 characters only after that, so a long concept can lose the suffix.
    QString concepto = (menu ? QString() : QStringLiteral("* ")) + m.Concepto;
    if (!m.TotSaldoCtaCte.EsCero())
        concepto += QStringLiteral(" c/Saldo Cta.");
    comp.Concepto = concepto.left(80);
    comp.SubTotal = m.VTTOT.NetoGrabado;
    comp.NetoGravado = m.VTTOT.NetoGrabado;
    comp.IVA = m.VTTOT.ImporteIVA;
    comp.TotalOtrosTributos = m.VTTOT.ImporteOT;
    // Credit notes settle part of the debt without new money. With 1000 to settle and 200 in
    // notes, the voucher is stored for 800.
    comp.Total = m.TotalTotal - leida.totalNotas;
    comp.IdVendedor = 0;
    comp.CodigoVendedor.clear();
    comp.PorcComisionVendedor = TImporte();
    comp.ImporteComisionVendedor = TImporte();
    comp.Divisa = m.DivisaOperacion.isNull() ? 'P' : char(m.DivisaOperacion.toLatin1());
    comp.CotizacionDivisa = cotizacion(m.DivisaOperacion);
    // The header goes in before everything else because the ledger, relation, detail, tax and cash
    // rows all carry its id. The number may still be empty at this point; numerarAlFinal writes it
    // later into the rows that need it.
    comp.IdComprobante = detail::InsertarCabeceraEnUnidad(DtMod->MyConnection, comp);
    if (comp.IdComprobante == 0)
        throw EKzError(QStringLiteral("Error al Guardar Comprobante"));
    RegistrarLogUsuario(QStringLiteral("Alta Comprobante"), QStringLiteral("COMPROBANTES"),
        comp.IdComprobante, comp.Estado);
    // Companies without a current account get no ledger row, and for the same reason no account
    // balance is stored on the voucher further down.
    if (m.E.CuentaCC && !InsertarCtaCte(comp))
        throw EKzError(QStringLiteral("No se pudo asentar la operación en la cuenta corriente."));

    // Must precede the seller's commission, which receives the list with the balances and states
    // just found under the locks.
    relacionarYSaldar(comp, lista);
    if (m.TOper == TOCCobro && !PagarComisionesVendedor(comp, lista))
        throw EKzError(QStringLiteral("Error Pagando Comisiones de vendedor"));

    if (m.TotSaldoCtaCte > TImporte())
        detalle(comp, medio(m.TotSaldoCtaCte, m.E.Divisa), ModosPago::SaldoCtaCte);
    notasCredito(comp, leida.notas.get());
    efectivo(comp, m.DivisaOperacion, m.EfectivoLocal);
    efectivo(comp, m.DivisaExtranjeraEfectivoCaja, m.EfectivoExtranjero);
    cheques(m, comp, leida.cheques.get());
    transferencias(m, comp, leida.transferencias.get());
    tarjetas(m, comp, leida.tarjetas.get());
    retenciones(m, comp, leida, salida.certificados);

    if (!ServiciosTesoreriaCobro().GrabarCajaDetComprobante(comp, letraCaja(m.TOper)))
        throw EKzError(QStringLiteral("No se pudo grabar el detalle de caja de la operación."));

    if (m.E.CuentaCC) {
        // Asked only after the operation's own ledger row has been inserted, and stored with a
        // separate update because the header was written long before. A balance of zero needs no
        // update.
        comp.SaldoCtaCte = GetSaldoEmpresaHastaFecha(m.E.IdEmpresa, comp.Fecha);
        if (!comp.SaldoCtaCte.EsCero())
            EjecutarEnUnidad({ QStringLiteral("UPDATE Facturas SET SaldoCtaCte = :s WHERE "
                                              "Id_Comprobante = :id") },
                [&](platform::Query &u) {
                    ImporteParam(u.paramByName(QStringLiteral("s")), comp.SaldoCtaCte);
                    EnteroParam(u.paramByName(QStringLiteral("id")), comp.IdComprobante);
                });
    }

    // Everything that carries the number or a new cheque must be written by now, because the call
    // fills the number into existing rows. A row added after it has to take the number from comp,
    // as the collector's commission does.
    numerarAlFinal(comp, numeroAlFinal);
    // The collector's commission names the receipt by its number in its concept.
    if (m.TOper == TOCCobro && !PagarComisionCobrador(comp, m.E.Id_Cobrador, !menu))
        throw EKzError(QStringLiteral("No se pudo pagar la comisión del cobrador."));

    // Without automatic booking the work ends here, and trasAsiento stays empty.
    if (!salida.asientos)
        return;
    TServiciosAsientosComprobante &a = ServiciosAsientosComprobante();
    if (menu) {
        // Keeps what the booking wants to say for later, so no message window opens while the unit
        // holds its locks.
        salida.trasAsiento = a.AsentarComprobante(comp);
    } else if (m.TOper == TOCCobro) {
        // From the invoicing screen the sale was booked in its own save: the receipt that
        // settles it joins that entry.
        for (const TRComprobanteImpago &e : lista)
            if (ComprobanteTieneDatos(e.C))
                a.RelacionarReciboConAsientoVenta(comp.IdComprobante, e.C.IdComprobante);
    }
}

} // namespace

// Works only on its arguments, without asking the user or the server. Neither kind of receipt
// gives a plain collection; receipts X alone, or both kinds with X accepted, give a receipt X; in
// the remaining cases the class decides. With both kinds enabled, X turned down and class A, the
// result is a receipt A.
quint8 TipoReciboSegunClase(bool reciboX, bool legales, bool respuestaX, quint8 clase)
{
    if (!reciboX && !legales)
        return TipoCmp::Cobro;
    if (!legales || respuestaX)
        return TipoCmp::ReciboX;
    static constexpr std::pair<quint8, quint8> kRecibos[] = {
        { ClaseSinLetra, TipoCmp::Cobro },
        { ClaseA, TipoCmp::ReciboA },
        { ClaseB, TipoCmp::ReciboB },
        { ClaseC, TipoCmp::ReciboC },
        { ClaseE, TipoCmp::ReciboE },
    };
    // Class M keeps the type: a receipt X when the user turned it down, else a collection.
    return SegunTabla(clase, kRecibos, reciboX ? TipoCmp::ReciboX : TipoCmp::Cobro);
}

// Decides the voucher type and, if the branch asks for it, the typed number. It must run before
// the unit, because its questions would otherwise keep locks waiting for the user. It returns 0
// when the number dialog is cancelled, and may change the composition's point of sale.
quint8 TipoComprobanteCobro(TConformacionCobro &m, QString &numero)
{
    numero.clear();
    const quint8 base = tipoOperacion(m.TOper);
    // A collection with a total of zero gets no receipt and asks nothing; it keeps the base type
    // like the other operations.
    if (m.TOper != TOCCobro || m.TotalTotal.EsCero())
        return base;
    bool reciboX = GetEmiteReciboX(GetIdSucursal());
    const bool legales = GetEmiteRecibosLegales(GetIdSucursal());
    // With this flag on, the user's answer replaces the branch's setting for receipts X, in either
    // direction.
    if (LeerIniFlag(IniSeccion, QStringLiteral("ParchePreguntaReciboXAlCobrar")))
        reciboX = MsjConfirmacion(QStringLiteral("Generar Recibo X"));
    if (!reciboX && !legales)
        return base;
    // Asked only when both kinds are possible; with just one there is nothing to choose.
    const bool respuestaX
        = reciboX && legales && MsjConfirmacion(QStringLiteral("Imprime Recibo X?."));
    // Stays 0 when no legal receipt is wanted; TipoReciboSegunClase returns before looking at the
    // class in that case.
    quint8 clase = 0;
    if (legales && !respuestaX)
        clase = GetClaseComprobanteSegunIVA(
            quint8(GetCondIVAEntidad(GetIdEntidad())), m.E.CodCondIVA);
    const quint8 tipo = TipoReciboSegunClase(reciboX, legales, respuestaX, clase);
    if (!OpcionSucursal("PreguntaNroRecibo"))
        return tipo;
    const bool quarvel = LeerIniFlag(IniSeccion, QStringLiteral("EsQuarvel"));
    // Repeats until the user gives a free number or cancels. Each round starts again from the
    // composition's point of sale, since a rejected choice is not kept.
    for (;;) {
        qint32 idPtoVta = m.IdPtoVtaConformacion;
        QString nroPtoVta;
        QString nro;
        if (!DialogosCobros().PedirNroRecibo(
                GetNombreComprobante(tipo), true, tipo, idPtoVta, nroPtoVta, nro))
            return 0;
        // EsQuarvel searches by the printed point of sale number, the normal case by the id of the
        // point of sale. No lock is held here, so a number found free can still be taken before
        // the save; comprobarNumeroTipeado covers that.
        const bool tomado = quarvel ? ExisteComprobanteXNroLegal(tipo, nroPtoVta, nro, true)
                                    : ExisteComprobanteXNro(idPtoVta, tipo, nro, true);
        if (tomado)
            continue;
        // The point of sale chosen with the number becomes that of the whole operation, including
        // the transfers, cards and certificates that name none themselves.
        m.IdPtoVtaConformacion = idPtoVta;
        numero = nro;
        return tipo;
    }
}

// Returns false when the user cancels or the unit fails; in both cases idGuardado and the model's
// list of vouchers keep their values. The point of sale is the exception, as it may already have
// been changed by the number dialog.
bool GrabarCobroPago(TConformacionCobro &m, qint32 *idGuardado)
{
    QString numero;
    const quint8 tipo = TipoComprobanteCobro(m, numero);
    if (tipo == 0)
        return false;
    TRComprobante comp;
    TSalidaGrabacion salida;
    // Asked once, ahead of the unit, so every attempt follows the same booking setting and no lock
    // waits for the answer.
    salida.asientos = ServiciosAsientosComprobante().GeneraAsientosAuto();
    // The composition and the values of the currencies it converts are read first in the unit
    // (no row is taken before the final numbering).
    TConformacionLeida leida;
    TDivisasFijas divisas;
    const auto leer = [&] {
        leida = leerConformacion(m.IdPtoVtaConformacion);
        // The results are discarded on purpose: the calls are made for the reading itself, ahead
        // of the first write. They cover the currencies cotizacion will later be asked for in this
        // operation: the local one, the operation's, the foreign cash and the company's.
        for (QChar d :
            { QChar(u'P'), m.DivisaOperacion, m.DivisaExtranjeraEfectivoCaja, m.E.Divisa })
            GetValorDivisa(d);
        // Cheques and transfers can each bring a currency of their own. The loop leaves both
        // results at their end, which is why their writers start with first().
        for (platform::Query *q : { leida.cheques.get(), leida.transferencias.get() }) {
            if (!q)
                continue;
            for (q->first(); !q->eof(); q->next())
                if (const platform::Field *d = q->findField(QStringLiteral("Divisa")))
                    GetValorDivisa(d->asString().isEmpty() ? QChar(u'P') : d->asString().at(0));
        }
    };
    // Run again after a lost deadlock: the list is the model's until the unit commits.
    auto lista = std::make_unique<TAComprobantesImpagos>(*m.CImpagos);
    // The whole body may run more than once, so each attempt starts from the model's untouched
    // list, empties the output and reads the work tables anew.
    const bool ok = EjecutarEnUnidadLeida(
        [&] {
            *lista = *m.CImpagos;
            salida.certificados.clear();
            salida.trasAsiento = nullptr;
            leer();
            escribir(m, tipo, numero, comp, *lista, leida, salida);
        },
        textoFalla());
    if (!ok)
        return false;
    *m.CImpagos = *lista;
    // The id is handed over only after success, and only to a caller that asked for it by passing
    // a pointer.
    if (idGuardado)
        *idGuardado = comp.IdComprobante;
    // What the booking has to tell (a missing account, an entry that does not balance).
    if (salida.trasAsiento)
        salida.trasAsiento();
    // Printing comes last, when the number is final and the rows are stored. Its outcome does not
    // alter the result, because the operation is already saved.
    ImprimirCobroPago(comp, m.Nota, salida.certificados, m.MostrarEstado);
    return true;
}

// Records the relations without moving any balance. The balance before is the one loaded in the
// entry, and the balance after and state must already be in it, as saldar leaves them; since
// saldar does not touch C.Saldo, that field still holds the earlier figure. One refused relation
// undoes them all.
bool GrabarRelacionPagoAfectados(const TRComprobante &comp, const TAComprobantesImpagos &lista)
{
    return EjecutarEnUnidadLeida(
        [&] {
            for (const TRComprobanteImpago &e : lista)
                if (ComprobanteTieneDatos(e.C))
                    relacionar(comp, e, e.C.Saldo);
        },
        QStringLiteral("Error al Guardar Realación Comprobante Pago/Comprobantes afectados"));
}

// The counterpart that moves the balances without writing relations, all of them or none. On
// success each entry holds its remaining balance and new state, ready for
// GrabarRelacionPagoAfectados.
bool ActualizarSaldosAfectados(TAComprobantesImpagos &lista, TDateTime fecha)
{
    const auto original = std::make_unique<TAComprobantesImpagos>(lista);
    return EjecutarEnUnidadLeida(
        [&] {
            // saldar writes into the entries, so a repeated attempt has to begin from the copy
            // taken before the first one.
            lista = *original;
            for (TRComprobanteImpago &e : lista)
                if (ComprobanteTieneDatos(e.C))
                    saldar(e, fecha);
        },
        QStringLiteral("Error al cambiar saldos de comprobantes Afectados"));
}
