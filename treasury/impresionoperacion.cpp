/*
 * Prints a voucher together with the vouchers it was applied to and the means it was paid with,
 * through a layout loaded beforehand. ImprimirComprobanteOperacion clears the shared form
 * variables, fills the issuer, the header and the two lists, and only then prints, since the
 * layout reads its data from those variables. The lists use the sets RValorGenA and RValorGenB,
 * ten columns each with one slot per row. Rows beyond CantidadValoresVariable are counted but not
 * loaded.
 */
#include "treasury/impresionoperacion.h"

#include "accounts/saldosempresas.h"
#include "companies/dtmodempresas.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/importesreglas.h"
#include "foundation/kzini.h"
#include "foundation/kznumeros.h"
#include "foundation/kzstring.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/db/query.h"
#include "printing/dtmodcomprobantesimpgral.h"
#include "printing/impresioncomprobante.h"
#include "printing/kzforms.h"
#include "printing/llenadocomprobante.h"
#include "printing/variablesformulario.h"
#include "treasury/cheques.h"
#include "vouchers/busquedascomprobantes.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/otrostributos.h"
#include "vouchers/tiposcomprobantes.h"

#include <memory>

namespace {

// Sets a single variable, at index 0; setRenglon is its counterpart for the rows of a list.
void set(const char *nombre, const QVariant &valor)
{
    SetVariableFormulario(QString::fromLatin1(nombre), 0, valor, 2);
}

// The column number becomes part of the name and the row is the index: root RValorGenA with n 3
// and r 2 sets slot 2 of RValorGenA3. The row must fit in eight bits, so callers stop at
// CantidadValoresVariable.
void setRenglon(const QString &raiz, int n, int r, const QString &valor)
{
    SetVariableFormulario(raiz + QString::number(n), quint8(r), valor, 2);
}

// Rounded to four decimals while still exact, and only then turned into a double for the mask.
// Halves move away from zero: 2.00005 becomes 2.0001 and -2.00005 becomes -2.0001.
QString mascara(const TImporte &v, const QString &m = QStringLiteral("#,##0.00"))
{
    return FormatearNumero(
        m, v.Redondear(4, TModoRedondeo::MitadAlejandoseDeCero).ADoubleAproximado());
}

// Padded on the left to 20 characters so that the amounts of a column end at the same place.
QString a20(const TImporte &v)
{
    return RellenarIzquierda(mascara(v), 20);
}

// 7 gives "07" and 12 gives "12".
QString dosDigitos(int n)
{
    return RellenarIzquierda(QString::number(n), 2, QLatin1Char('0'));
}

// A voucher without a currency letter (char 0) is read as 'P'.
QString nombreDivisa(char divisa)
{
    auto q = ConsultaDtMod({ QStringLiteral("SELECT GetNombreDivisa(:d) AS Result") });
    q->paramByName(QStringLiteral("d")).setAsString(QString(QLatin1Char(divisa ? divisa : 'P')));
    q->open();
    return q->isEmpty() ? QString() : q->field(0).asString();
}

// Name, address, tax number and VAT condition come from the voucher itself, while telephone,
// postal code, trade name and contact data come from the company's record as it is now. A reprint
// therefore keeps the first group as the voucher stored it, even when the company has changed
// since.
void llenarCabecera(const TRComprobante &comp)
{
    TREmpresa e;
    CargarEmpresa(EmpOrdXId, comp.IdEmpresa, e);
    // A type without a letter gives 0, which must become an empty text rather than a null
    // character.
    const char letra = GetLetraTipoComprobanteDef(comp.TipoComprobante, 0);
    set("ModeloComprobante", letra ? QString(QLatin1Char(letra)) : QString());
    set("TipoComprobante", GetNombreComprobante(comp.TipoComprobante));
    const quint8 cond = comp.CodCondIva;
    set("CodigoCliente", comp.CodigoEmpresa);
    set("NombreCliente", NombreClienteImpreso(comp.NombreEmpresa, cond));
    set("NombreFantasiaCliente", e.NombreFantasia);
    set("CodYNomCliente", CodYNomClienteImpreso(comp.NombreEmpresa, comp.CodigoEmpresa, cond));
    set("DireccionCliente", ArmarDomicilioCompleto(comp.DireccionEmpresa, {}, {}, {}, e.CodPostal));
    set("LocalidadCliente", comp.LocalidadEmpresa);
    set("ProvinciaCliente", comp.ProvinciaEmpresa);
    set("LocalidadProvinciaCliente",
        ArmarDomicilioCompleto({}, comp.LocalidadEmpresa, comp.ProvinciaEmpresa, {}, e.CodPostal));
    set("DomicilioCompletoCliente",
        ArmarDomicilioCompleto(comp.DireccionEmpresa, comp.LocalidadEmpresa, comp.ProvinciaEmpresa,
            GetNombrePais(e.IdPais), e.CodPostal));
    set("TelefonoCliente", e.Telefono);
    set("FaxCliente", e.FAX);
    set("CodPostalCliente", e.CodPostal);
    set("NroCUITCliente", comp.NroCUIT);
    set("CondIVACliente", GetNombreCondicionIVA(cond));
    set("CodCondIVACliente", QString::number(cond));
    // At most one of the four boxes gets its X: condition 7 marks only CondIVACliMonoX, and a
    // condition outside 1, 2, 4 and 7 marks none.
    const auto marca = [cond](quint8 c) { return cond == c ? QStringLiteral("X") : QString(); };
    set("CondIVACliCFinalX", marca(1));
    set("CondIVACliRespInscX", marca(2));
    set("CondIVACliMonoX", marca(7));
    set("CondIVACliExentoX", marca(4));
    set("ExpresoCliente", e.Expreso);
    set("CodProveedorCliente", e.CodigoParaElCliente);
    set("ContactoCliente", e.Contacto);
    set("EMailCliente", e.EMail);
    set("WebCliente", e.PaginaWeb);
    const QDate f = FechaAQDate(comp.Fecha);
    // With an invalid date the four date variables stay as the initial clearing left them.
    if (f.isValid()) {
        set("FechaComprobante", f);
        set("FechaComprobanteDia", dosDigitos(f.day()));
        set("FechaComprobanteMes", dosDigitos(f.month()));
        set("FechaComprobanteAno", QString::number(f.year()));
    }
    const QString nombre = GetNombreComprobante(comp.TipoComprobante);
    const QString nroLegal = FormatearNroLegal(comp.NroPtoVta, comp.NroComprobante);
    set("NombreComprobante", nombre);
    set("NroCompYNroPtoVta", nroLegal);
    set("ConceptoComprobante", comp.Concepto);
    set("ValorGen1", FechaAQTime(comp.Hora).toString(QStringLiteral("HH:mm:ss")));
    SetImporteVariable(QStringLiteral("SubtotalComprobante"), 0, comp.SubTotal, 2);
    set("PorcentajeIVA2", QStringLiteral("21"));
    SetImporteVariable(QStringLiteral("ImporteIVA2"), 0, comp.IVA, 2);
    SetImporteVariable(QStringLiteral("TotalComprobante"), 0, comp.Total, 2);
    QString letras1, letras2;
    // The total is cut, not rounded, to cents before it is spelled, and the words come back in two
    // parts for two separate variables.
    NumeroALetras(importes::TruncarDecimales(2, comp.Total).ADoubleAproximado(), letras1, letras2);
    set("ImporteEnLetras1", letras1);
    set("ImporteEnLetras2", letras2);
    set("NombreYNroCompleto", nombre + QLatin1Char(' ') + nroLegal);
    set("NombreDivisaFacturacion", QStringLiteral("Son ") + nombreDivisa(comp.Divisa));
    QString leyenda = QStringLiteral("Saldo de Cta.Cte :");
    // The caption carries the sign, so the amount below is printed without one: a balance of -150
    // prints "Saldo a su favor : " with 150, and a balance of 0 keeps the neutral caption.
    if (comp.SaldoCtaCte.EsNegativo())
        leyenda = QStringLiteral("Saldo a su favor : ");
    else if (!comp.SaldoCtaCte.EsCero())
        leyenda = QStringLiteral("Saldo a nuestro favor : ");
    set("LeyendaSaldoCtaCteCliente", leyenda);
    SetImporteVariable(QStringLiteral("SaldoCtaCteCliente"), 0, comp.SaldoCtaCte.Abs(), 2);
    // The note is read from the print module's query rather than from the voucher record; without
    // the module, or without an open row in it, the note is empty.
    const platform::Dataset *calc
        = DtModComprobantesImpGral ? DtModComprobantesImpGral->MyQCompCalc.get() : nullptr;
    SetLineasVariable(QStringLiteral("NotaComprobante"),
        calc && calc->isActive() && !calc->isEmpty() ? TextoCampo(*calc, "Nota") : QString());
}

} // namespace

// Balances and applied amount come from the application row, so they show the situation when it
// was applied; dates, total and state come from the affected voucher, loaded again for each row.
// Column 10 holds the running total or, with the ini flag on, a sentence that replaces it.
void LlenarVariablesAplicados(const TRComprobante &comp)
{
    // The order by id matters because column 10 accumulates from row to row.
    auto q = LeerDtMod(
        { QStringLiteral("SELECT * FROM ComprobantesAfectadosSaldos"),
            QStringLiteral("WHERE (Id_Comprobante = :id) AND (Id_SubComprobante IS NULL)"),
            QStringLiteral("      AND NOT (Estado IN (3, 22))"),
            QStringLiteral("ORDER BY Id_CompAfectadosSaldos") },
        QStringLiteral("id"), comp.IdComprobante);
    const QString raiz = QStringLiteral("RValorGenA");
    const bool quarvel = LeerIniFlag(IniSeccion, QStringLiteral("EsQuarvel"));
    TImporte suma;
    int r = 0;
    for (q->first(); !q->eof(); q->next()) {
        // Continues instead of leaving the loop so that r ends as the full number of rows, which
        // the notice at the end needs.
        if (++r > CantidadValoresVariable)
            continue;
        TRComprobante a;
        CargarComprobante(qint32(EnteroCampo(*q, "Id_ComprobanteAfectado")), a);
        const TImporte saldoAnt = ImporteCampo(*q, "SaldoAnt");
        const TImporte aplicado = ImporteCampo(*q, "ImporteAplicado");
        const TImporte saldoPos = ImporteCampo(*q, "SaldoPos");
        // Added before the row is written, so the running total includes the row itself: applied
        // amounts of 100 and 50 print 100 and 150.
        suma += aplicado;
        setRenglon(raiz, 1, r, FechaATexto(true, a.Fecha));
        setRenglon(raiz, 2, r, GetNombreAbrevYNroComprobante(a.IdComprobante));
        setRenglon(raiz, 3, r, FechaATexto(true, a.Vence));
        setRenglon(raiz, 4, r, a20(a.Total));
        setRenglon(raiz, 5, r, a20(saldoAnt));
        setRenglon(raiz, 6, r, a20(aplicado));
        setRenglon(raiz, 7, r, a20(saldoPos));
        setRenglon(raiz, 8, r, a.Estado == 1 ? QStringLiteral("Total") : QStringLiteral("Parcial"));
        setRenglon(raiz, 9, r, GetNombreEstado(a.Estado));
        setRenglon(raiz, 10, r, a20(suma));
        // Without the flag the row is complete here. What follows only rewrites column 10.
        if (!quarvel)
            continue;
        // For an interest row of a company where the count is above 0, the running total written
        // above is blanked and no sentence takes its place.
        if (EnteroCampo(*q, "TipoAfectado") == TipoCmp::Interes
            && ContarComprobantesEmpresa(comp.IdEmpresa, { 40 }, { 1, 2 }, 0, 0) > 0) {
            setRenglon(raiz, 10, r, QString());
            continue;
        }
        QString t = a.TipoComprobante == TipoCmp::Interes
            ? QStringLiteral("Pago Intereses punitorios")
            : QStringLiteral("Pago ") + a.Concepto;
        // With a total of 1000, going from 1000 to 700 adds " ( A Cuenta )", or " ( Saldo )" for a
        // financing voucher. Going from 400 to 0 adds " ( Saldo )", because an earlier payment had
        // already lowered the balance. Going from 1000 to 0 in one payment adds nothing.
        if (!saldoPos.EsCero())
            t += a.TipoComprobante == TipoCmp::Financiacion ? QStringLiteral(" ( Saldo )")
                                                            : QStringLiteral(" ( A Cuenta )");
        else if (saldoAnt != a.Total)
            t += QStringLiteral(" ( Saldo )");
        // Filled with dots to 60 characters so that the amounts after the colon line up.
        t = RellenarDerecha(t, 60, QLatin1Char('.')) + QStringLiteral(": $ ");
        if (a.TipoComprobante == TipoCmp::Financiacion) {
            // the financing closes the list with the company's balance
            setRenglon(raiz, 10, r, t + mascara(GetSaldoEmpresa(comp.IdEmpresa)));
            return;
        }
        setRenglon(raiz, 10, r, t + mascara(aplicado));
    }
    // Here r counts the rows read, including those past the limit that were skipped.
    if (r > CantidadValoresVariable)
        AvisarRenglonesOmitidos(r);
}

// Each detail row names a means of payment by type and id. The type chooses which record is loaded
// and what columns 2 to 9 show, while column 1 is always the abbreviation and column 10 the
// amount.
void LlenarVariablesFormaPago(const TRComprobante &comp)
{
    auto q = LeerDtMod(
        { QStringLiteral("SELECT D.*, kztables.GetModoPagoNombre(D.ModoPago) AS "
                         "MPNombre, kztables.GetModoPagoAbrev(D.ModoPago) AS "
                         "MPAbrev, GetNombreAbrDivisa(D.Divisa) AS "
                         "DivisaAbreviacion, GetNombreDivisa(D.Divisa) AS "
                         "DivisaNombre"),
            QStringLiteral("FROM ComprobantesFormaPagoDetalle D"),
            QStringLiteral("WHERE (D.Id_Comprobante = :id) AND NOT (D.Estado IN (3, 22))"),
            QStringLiteral("ORDER BY D.Id_ComprobanteModoPago, D.Id_CompFormaPagoDet") },
        QStringLiteral("id"), comp.IdComprobante);
    const QString raiz = QStringLiteral("RValorGenB");
    const bool quarvel = LeerIniFlag(IniSeccion, QStringLiteral("EsQuarvel"));
    const QString blanco = QStringLiteral(" ");
    auto otros = std::make_unique<TAROtrosTributos>();
    int r = 0;
    for (q->first(); !q->eof(); q->next()) {
        if (++r > CantidadValoresVariable)
            continue;
        // The array is allocated once and reused, so it is emptied for each row; otherwise a
        // retention whose taxes did not load could print those of an earlier row.
        otros->fill(TROtrosTributos());
        int k = int(EnteroCampo(*q, "TipoCompModoPago"));
        // Every kind of credit note is folded into 18 so that one case serves them all. The range
        // test has to precede the cast: 274 would wrap round to 18 and pass for a credit note.
        if (k >= 0 && k < 256
            && (TiposNotasCredito.contiene(quint8(k))
                || TiposNotasCreditoCompra.contiene(quint8(k))))
            k = 18;
        // An id of a cheque or of a voucher, depending on the type; the same number must not be
        // loaded as the other kind.
        const auto idMedio = qint32(EnteroCampo(*q, "Id_ComprobanteModoPago"));
        QString b[10]; // RValorGenB1..B9 (index 1..9)
        // Columns start as a single blank, so each case sets only those it has something to show
        // in.
        for (int i = 2; i <= 9; ++i)
            b[i] = blanco;
        b[1] = TextoCampo(*q, "MPAbrev");
        TRComprobante v;
        switch (k) {
        case TipoCmp::NotaCreditoA:
            CargarComprobante(idMedio, v);
            // A credit note is identified by its date and legal number; column 7 is made empty
            // instead of keeping its blank.
            b[4] = FechaATexto(true, v.Fecha);
            b[6] = FormatearNroLegal(v.NroPtoVta, v.NroComprobante);
            b[7].clear();
            break;
        case TipoCmp::RetencionIVA:
        case TipoCmp::RetencionIB:
        case TipoCmp::RetencionGanancia:
        case TipoCmp::RetencionGananciaPagos:
        case TipoCmp::RetencionPatronal:
        case TipoCmp::RetencionIBPagos:
        case TipoCmp::RetencionPatronalPagos:
        case TipoCmp::RetencionIVAPagos: {
            CargarComprobante(idMedio, v);
            CargarOtrosTributos(idMedio, true, *otros);
            // Date, concept, base and percentage come from the first tax entry of the retention,
            // while the number printed with them is the voucher's own.
            const TROtrosTributos &o = (*otros)[0];
            b[2] = FechaATexto(true, o.Fecha);
            b[3] = QStringLiteral("Nro. : ") + v.NroComprobante + QStringLiteral(" - Cpto.: ")
                + o.Concepto + QStringLiteral(" - Base Imp.: ") + mascara(o.BaseImp)
                + QStringLiteral(" - Porc.: %") + mascara(o.Porc);
            break;
        }
        case TipoCmp::Cheque: {
            TRCheque c;
            CargarCheque(c, idMedio);
            // Class 1 is an own cheque; any other class prints as a third party's.
            b[2] = c.Clase == 1 ? QStringLiteral("Propio") : QStringLiteral("De 3ros");
            b[3] = c.CodigoBanco;
            b[4] = FechaATexto(true, c.FechaDeposito);
            b[5] = c.NroInterno;
            b[6] = c.NroCheque;
            b[7] = QLatin1Char('(') + c.CodigoRecibidoDe + QLatin1Char(')') + c.FirmanteNombre1;
            b[8] = c.FirmanteCUIT1;
            b[9] = GetNombreAbrevYNroComprobante(c.IdComprobanteIngreso);
            break;
        }
        case TipoCmp::TransferenciaBanco:
        case TipoCmp::TransferenciaBancoPagos:
            CargarComprobante(idMedio, v);
            // With the flag on, code and name share the column, cut at a word to at most 10
            // characters; otherwise the code stands alone.
            b[3] = quarvel
                ? CortarEnPalabra(v.CodigoEntregado + QLatin1Char('-') + v.NombreEntregado, 10)
                : v.CodigoEntregado;
            b[4] = FechaATexto(true, v.Fecha);
            b[6] = FormatearNroLegal(v.NroPtoVta, v.NroComprobante);
            // Type 107 shows the name of the company in IdEmisor, the other transfer type the name
            // stored in the voucher; both are cut to 30.
            b[7] = CortarEnPalabra(k == 107 ? GetNombreEmpresa(v.IdEmisor) : v.NombreEntregado, 30);
            break;
        // Any type without a case of its own shows just its currency. The rate is added only when
        // it is above 1, so local money at 1 prints no rate and a currency at 1200 does.
        default: {
            const TImporte cotizacion = ImporteCampo(*q, "Cotizacion");
            b[2] = TextoCampo(*q, "DivisaNombre");
            if (cotizacion > TImporte(1))
                b[2] += QStringLiteral(" Cotización : ")
                    + mascara(cotizacion, GetMascaraCotizacion());
        }
        }
        for (int i = 1; i <= 9; ++i)
            setRenglon(raiz, i, r, b[i]);
        // Printed without its sign, whichever way the money moved.
        setRenglon(raiz, 10, r, a20(ImporteCampo(*q, "Importe").Abs()));
    }
    if (r > CantidadValoresVariable)
        AvisarRenglonesOmitidos(r);
}

// The layout must have been chosen and loaded by the caller; this function does not look for one.
void ImprimirComprobanteOperacion(const TRComprobante &comp, bool)
{
    if (!FormularioCargado) {
        MsjError(QStringLiteral("No Determino el formulario previamente"));
        return;
    }
    TRComprobante c;
    // Prints the voucher as it is stored now, not as the caller holds it. Only when it cannot be
    // loaded does the caller's record serve.
    if (!CargarComprobante(comp.IdComprobante, c))
        c = comp;
    // Comes before any filling, because the helpers leave some variables unset and would otherwise
    // let values of the previous print show through.
    LimpiarVariablesFormulario();
    LlenarVariablesEmisor();
    llenarCabecera(c);
    LlenarVariablesAplicados(c);
    LlenarVariablesFormaPago(c);

    // The last argument tells the print whether the loaded form has more than one sheet.
    ImprimirComprobantePropio(c, GetNombreComprobante(c.TipoComprobante), c.TipoComprobante,
        CantidadHojasFormulario() > 1);
}
