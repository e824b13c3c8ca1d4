/*
 * Runs the income-tax menu actions as chains of modal questions, where a refused or empty answer
 * ends the routine before anything is stored or printed. The two recording routines fill one
 * TRetencionGanancias answer by answer and hand it to grabarEImprimir, which prints only what was
 * saved. The company comes first because the voucher lists that follow are limited to its id. The
 * form 799 routine works the other way round: it asks for a date and a period, totals stored
 * withholdings through RenglonesF799 and passes the rows to the form service.
 */
#include "taxbooks/ganancias/formulariosganancias.h"

#include "companies/frmempresascodigo.h"
#include "foundation/decimaltexto.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/frmdlgfecha.h"
#include "foundation/frmdlgperiodo.h"
#include "foundation/frmfloatdlg.h"
#include "foundation/frmlinea.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "session/permisos.h"
#include "taxbooks/ganancias/pantalla/frmdlgrg830.h"
#include "taxbooks/ganancias/retencionesganancias.h"
#include "vouchers/pantalla/frmcomprobantesmuestra.h"
#include "vouchers/tiposcomprobantes.h"

namespace {

// Starts on the amount given (the picked credit note's net amount, or zero).
bool pedirImporte(const QString &titulo, TImporte &importe)
{
    // The dialog edits a double, so the amount makes a round trip and comes back through a
    // two-decimal text, which drops binary noise. On cancel importe keeps the value it came with.
    double valor = importe.ADoubleAproximado();
    if (PedirValor(titulo, false, valor) != QMessageBox::Ok)
        return false;
    importe = TImporte::DesdeTexto(DecimalDeReal(valor, 2));
    return true;
}

bool pedirFecha(const QString &titulo, TDateTime &fecha)
{
    // Overwrites whatever the caller had in fecha with the server's date as the proposal. An OK
    // with an empty date counts as a refusal.
    fecha = GetFechaHoraServidor();
    return PedirFecha(titulo, fecha) == QMessageBox::Ok && !EsFechaVacia(fecha);
}

bool pedirEmpresa(const QString &caption, const QString &clase, TREmpresa &e)
{
    return IngresarCodigoEmpresa(caption, e, false, ClasesEmpresa(clase)) == QMessageBox::Ok
        && e.IdEmpresa != 0;
}

// The save fills comp with the stored voucher, which is what gets printed; r itself is not needed
// after that.
void grabarEImprimir(const TRetencionGanancias &r)
{
    TRComprobante comp;
    if (GrabarRetencionGanancias(r, comp))
        ImprimirRetencionGanancias(comp);
}

} // namespace

TRenglonesForm799 RenglonesF799(QDate desde, QDate hasta)
{
    QString filtro = ArmaFiltroSistema(97, QStringLiteral("F"));
    const QString denegados = FiltroPtosVtaDenegados(0x08, QStringLiteral("F")).trimmed();
    // The denied points of sale may give no condition at all. Joining an empty one would leave an
    // AND with nothing after it and break the statement.
    if (!denegados.isEmpty())
        filtro += QStringLiteral(" AND ") + denegados;
    // Grouping by type gives at most two rows, and none when the period has no withholdings.
    // Totals are summed with their sign, so a refund stored as -200 against a withholding of 1000
    // leaves 800. The filters above use the alias F and depend on it staying the same here.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT F.TipoComprobante, SUM(F.Total) AS Total"),
        QStringLiteral("FROM Facturas AS F"),
        QStringLiteral("WHERE (F.TipoComprobante IN (:ganancias, :iva))"),
        QStringLiteral("  AND (F.Fecha BETWEEN :desde AND :hasta) AND ") + filtro,
        QStringLiteral("GROUP BY F.TipoComprobante ORDER BY F.TipoComprobante") });
    q->paramByName(QStringLiteral("ganancias")).setAsInteger(TipoCmp::RetencionGananciaPagos);
    q->paramByName(QStringLiteral("iva")).setAsInteger(TipoCmp::RetencionIVAPagos);
    FechaParam(q->paramByName(QStringLiteral("desde")), desde);
    FechaParam(q->paramByName(QStringLiteral("hasta")), hasta);
    q->open();
    TRenglonesForm799 renglones;
    for (q->first(); !q->eof(); q->next()) {
        // The IN list lets through two types only, so a row that is not income tax is VAT. A third
        // type added to the list would be printed as 767 unless this choice grows with it.
        const bool ganancias
            = EnteroCampo(*q, "TipoComprobante") == TipoCmp::RetencionGananciaPagos;
        renglones.append({ ganancias ? QStringLiteral("217") : QStringLiteral("767"),
            ganancias ? QStringLiteral("Impuesto a las Ganancias")
                      : QStringLiteral("Impuesto al Valor Agregado"),
            ImporteCampo(*q, "Total") });
    }
    return renglones;
}

void ImprimirF799PagoACuenta()
{
    // Checked before the first question, so the user does not answer dialogs for a form that
    // cannot be opened.
    if (!ServiciosFormulariosAFIP().AbrirFormularioAFIP(FormularioAFIP799))
        return;
    TDateTime fecha = 0;
    if (!pedirFecha(QStringLiteral("Fecha del Formulario"), fecha))
        return;
    QString periodo;
    // The month of the form's date is only the proposed period: 10 March proposes 1 to 31 March.
    // The next dialog can change both limits, while fecha stays as the date of the form.
    TDateTime desde = PrimerDiaDelMes(fecha);
    TDateTime hasta = UltimoDiaDelMes(fecha);
    if (PedirPeriodo(QStringLiteral("Período del Formulario"), periodo, desde, hasta)
        != QMessageBox::Ok)
        return;
    TRenglonesForm799 renglones;
    // A failed query must not be taken for a period without withholdings, so it shows its own
    // message and returns before the empty test.
    try {
        renglones = RenglonesF799(FechaAQDate(desde), FechaAQDate(hasta));
    } catch (const platform::DatabaseError &e) {
        MsjError(e.message());
        return;
    }
    if (renglones.isEmpty()) {
        MsjInformacion(QStringLiteral("No se registran Retenciones de ganancias del período ")
            + periodo + QLatin1Char('.'));
        return;
    }
    QString pdf;
    ServiciosFormulariosAFIP().ImprimirFormularioAFIP(
        FormularioAFIP799, periodo, renglones, fecha, TRComprobante(), pdf);
}

void RegistrarRetGananciasSueldo()
{
    TRetencionGanancias r;
    // The conditions run left to right and stop at the first refusal, so their order is the order
    // of the questions. Devolucion and PorNotaCredito keep their false defaults, which makes the
    // save treat this as a plain withholding with a positive total.
    if (!pedirEmpresa(QStringLiteral("Ganancias Retenciones - Retención por Sueldo"),
            QStringLiteral("E"), r.Empresa)
        || !pedirFecha(QStringLiteral("Fecha de la Retención"), r.Fecha)
        || PedirLinea(QStringLiteral("Número Recibo de Sueldo"), r.Numero, true) != QMessageBox::Ok
        || !pedirImporte(QStringLiteral("Base Imponible de la Retención"), r.BaseImp)
        || !pedirImporte(QStringLiteral("Monto de la Retención"), r.Importe))
        return;
    grabarEImprimir(r);
}

void RegistrarDevolucionRetGanancias()
{
    // The buttons are Yes and No under other captions: Yes is the salary receipt and No the credit
    // note. Closing the dialog gives neither and ends the routine.
    const TModalResult tipo = MsjDialogoBotones(QStringLiteral("Retención de Ganancias"),
        QStringLiteral("Seleccione Tipo de Retención por Devolución"), QMessageBox::Question,
        QMessageBox::Yes | QMessageBox::No,
        { QStringLiteral(" Sueldo "), QStringLiteral(" N.Crédito ") });
    if (tipo != QMessageBox::Yes && tipo != QMessageBox::No)
        return;
    TRetencionGanancias r;
    r.Devolucion = true;
    r.PorNotaCredito = tipo == QMessageBox::No;
    const QString caption = QStringLiteral("Ganancias Retenciones - Devolución");
    // The kind of refund decides the class of company offered, so it has to be known before this
    // question.
    if (!pedirEmpresa(
            caption, r.PorNotaCredito ? QStringLiteral("P") : QStringLiteral("E"), r.Empresa))
        return;
    if (!r.PorNotaCredito) {
        if (PedirLinea(QStringLiteral("Número Recibo de Sueldo-Devolución"), r.Numero, true)
            != QMessageBox::Ok)
            return;
    } else {
        TRComprobante nota;
        // A picked note supplies the number and the base that is proposed later: a net of 1500
        // makes that dialog start on 1500. Without a pick the number is typed by hand and the
        // proposal stays at zero.
        if (MostrarComprobantes(QStringLiteral("Notas de Crédito"), false, true,
                r.Empresa.IdEmpresa, TiposNotasCredito, {}, nota)
                == QMessageBox::Ok
            && nota.IdComprobante != 0) {
            r.Numero = nota.NroComprobante;
            r.BaseImp = nota.NetoGravado;
        } else if (PedirLinea(QStringLiteral("Número de Nota de Crédito"), r.Numero, true)
            != QMessageBox::Ok) {
            return;
        }
        // The regime is asked for, as the agency's form wants it chosen, but not stored.
        qint32 regimen = 0;
        if (SeleccionarRegimenRG830(QStringLiteral("RG830 - Seleccione Código de regimen"), regimen)
                != QMessageBox::Ok
            || regimen == 0)
            return;
    }
    // The original is mandatory, because the save applies the refund to its id, total and balance.
    // The list offers income-tax withholdings of the chosen company only.
    SetOfTipoComprobante retenciones;
    retenciones.incluir(TipoCmp::RetencionGananciaPagos);
    if (MostrarComprobantes(QStringLiteral("Retención Original"), false, true, r.Empresa.IdEmpresa,
            retenciones, {}, r.Original)
            != QMessageBox::Ok
        || r.Original.IdComprobante == 0)
        return;
    if (!pedirFecha(QStringLiteral("Fecha de la Retención por Devolución"), r.Fecha))
        return;
    if (r.PorNotaCredito
        && !pedirImporte(
            QStringLiteral("Monto del Comprobante que origina la Retención"), r.BaseImp))
        return;
    // Typed as a positive amount for a refund too; GrabarRetencionGanancias puts the sign on the
    // voucher.
    if (!pedirImporte(QStringLiteral("Monto de la Retención"), r.Importe))
        return;
    grabarEImprimir(r);
}
