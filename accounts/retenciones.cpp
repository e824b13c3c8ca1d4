/*
 * Computes the tax withholdings of a collection or payment and keeps their rows in work tables.
 * CalcularRetencionesAutomaticas drives a payment: it empties four tables, walks the entity's
 * registrations, and for gross income and income tax builds a row, calculates it from the model's
 * VTTOT and stores it. The calculations therefore need NetoGrabado to be current, which
 * AjustarBaseNotasCredito or CalcularNetoGravado provides beforehand. Income tax works on the
 * month's accumulated sums, the others on the present payment alone. Refusals come back as
 * messages, and RetencionesPendientes in the model tells whether the last run reached its end.
 */
#include "accounts/retenciones.h"

#include "accounts/conformacioncobro.h"
#include "companies/dtmodempresas.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/importesreglas.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "vouchers/busquedascomprobantes.h"
#include "vouchers/otrostributos.h"
#include "vouchers/puntosdeventa.h"
#include "vouchers/tiposcomprobantes.h"

#include <QDate>
#include <QStringList>

namespace {

using namespace TablasConformacion;

// Compares the text and not the pointer, so a table name held in another buffer still matches.
bool esTabla(const char *tabla, const char *nombre)
{
    return qstrcmp(tabla, nombre) == 0;
}

// The columns each withholding table has besides its key.
QStringList columnas(const char *tabla)
{
    // This list drives the SQL text, the binding in enlazar and the choices in leer, so a column
    // added here also needs a branch in enlazar, or its parameter stays unset, and one in leer to
    // be read back.
    if (esTabla(tabla, RetIB))
        return { "Fecha", "TipoComprobante", "TipoStr", "Id_PtoVta", "NroPtoVta", "NroComprobante",
            "Id_Tributo", "Id_GrupoAFIP", "Id_AgentePercRet", "Id_Provincia", "Provincia",
            "Id_TasaIVA", "PorcAlicuotaIVA", "Porc", "BaseImp", "Minimo", "Importe" };
    if (esTabla(tabla, RetOtraRet))
        return { "Fecha", "TipoComprobante", "TipoStr", "Id_PtoVta", "NroPtoVta", "NroComprobante",
            "Concepto", "Porc", "BaseImp", "Importe" };
    // Income tax, VAT and social security share this layout, and a name that matches neither test
    // above also gets it.
    return { "Fecha", "TipoComprobante", "TipoStr", "Id_PtoVta", "NroPtoVta", "NroComprobante",
        "Id_Tributo", "Id_GrupoAFIP", "Id_AgentePercRet", "EsInscripto", "CodigoRegimen",
        "Concepto", "Id_TasaIVA", "PorcAlicuotaIVA", "Porc", "BaseImp", "Importe" };
}

// Binds one column of the row to the parameter of the same name. Texts are cut to a fixed length
// from the left, so a NroComprobante of 12 characters is stored as its first 10. A name without a
// branch binds nothing.
void enlazar(platform::Query &q, const QString &c, const TFilaRetencion &f)
{
    platform::Param &p = q.paramByName(c);
    if (c == u"Fecha")
        FechaParam(p, f.Fecha);
    else if (c == u"TipoComprobante")
        p.setAsInteger(f.TipoComprobante);
    else if (c == u"TipoStr")
        p.setAsString(f.TipoStr.left(5));
    else if (c == u"Id_PtoVta")
        EnteroParam(p, f.IdPtoVta);
    else if (c == u"NroPtoVta")
        p.setAsString(f.NroPtoVta.left(4));
    else if (c == u"NroComprobante")
        p.setAsString(f.NroComprobante.left(10));
    else if (c == u"Id_Tributo")
        EnteroParam(p, f.IdTributo);
    else if (c == u"Id_GrupoAFIP")
        EnteroParam(p, f.IdGrupoAFIP);
    else if (c == u"Id_AgentePercRet")
        EnteroParam(p, f.IdAgentePercRet);
    else if (c == u"EsInscripto")
        p.setAsInteger(f.EsInscripto ? 1 : 0);
    else if (c == u"CodigoRegimen")
        p.setAsString(f.CodigoRegimen.left(20));
    else if (c == u"Concepto")
        p.setAsString(f.Concepto.left(50));
    else if (c == u"Id_TasaIVA")
        p.setAsInteger(f.IdTasaIVA);
    else if (c == u"PorcAlicuotaIVA")
        ImporteParam(p, f.PorcAlicuotaIVA);
    else if (c == u"Porc")
        ImporteParam(p, f.Porc);
    else if (c == u"BaseImp")
        ImporteParam(p, f.BaseImp);
    else if (c == u"Importe")
        ImporteParam(p, f.Importe);
    else if (c == u"Id_Provincia")
        p.setAsInteger(f.IdProvincia);
    else if (c == u"Provincia")
        p.setAsString(f.Provincia.left(40));
    else if (c == u"Minimo")
        ImporteParam(p, f.Minimo);
}

// Fills the row from the current record, asking only for columns the table has. Fields of absent
// columns keep the defaults of TFilaRetencion, so a row of RetOtraRet still shows rate id 5 and 21
// per cent.
void leer(const platform::Query &q, const QStringList &cols, TFilaRetencion &f)
{
    f.IdFila = EnteroCampo(q, "Id_Fila");
    f.Fecha = FechaCampo(q, "Fecha");
    f.TipoComprobante = quint8(EnteroCampo(q, "TipoComprobante"));
    f.TipoStr = TextoCampo(q, "TipoStr");
    f.IdPtoVta = qint32(EnteroCampo(q, "Id_PtoVta"));
    f.NroPtoVta = TextoCampo(q, "NroPtoVta");
    f.NroComprobante = TextoCampo(q, "NroComprobante");
    f.Porc = ImporteCampo(q, "Porc");
    f.BaseImp = ImporteCampo(q, "BaseImp");
    f.Importe = ImporteCampo(q, "Importe");
    if (cols.contains(QStringLiteral("Concepto")))
        f.Concepto = TextoCampo(q, "Concepto");
    // Id_Tributo is absent only from the RetOtraRet layout, whose columns have all been read by
    // now.
    if (!cols.contains(QStringLiteral("Id_Tributo")))
        return;
    f.IdTributo = quint8(EnteroCampo(q, "Id_Tributo"));
    f.IdGrupoAFIP = quint8(EnteroCampo(q, "Id_GrupoAFIP"));
    f.IdAgentePercRet = qint32(EnteroCampo(q, "Id_AgentePercRet"));
    f.IdTasaIVA = quint8(EnteroCampo(q, "Id_TasaIVA"));
    f.PorcAlicuotaIVA = ImporteCampo(q, "PorcAlicuotaIVA");
    // Id_Provincia tells the gross-income layout from the shared one: the first has province and
    // minimum, the second has registration and regime, and neither has the other's columns.
    if (cols.contains(QStringLiteral("Id_Provincia"))) {
        f.IdProvincia = qint32(EnteroCampo(q, "Id_Provincia"));
        f.Provincia = TextoCampo(q, "Provincia");
        f.Minimo = ImporteCampo(q, "Minimo");
    } else {
        f.EsInscripto = EnteroCampo(q, "EsInscripto") != 0;
        f.CodigoRegimen = TextoCampo(q, "CodigoRegimen");
    }
}

const QString kNoSeGuardo = QStringLiteral("No se pudo guardar la retención.");

void borrarTabla(const char *tabla)
{
    EjecutarDtModOLanzar(
        { QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabla)) }, {}, kNoSeGuardo);
}

QString montoMensaje(const TImporte &importe)
{
    return QStringLiteral("$ ") + importe.toStringSistema(2);
}

// Cuts and does not round: 12.349 becomes 12.34.
TImporte corte2(const TImporte &x)
{
    return importes::TruncarDecimales(2, x);
}

// A Monotributo supplier is exempt unless the user decides otherwise.
QString preguntaMonotributo(const QString &final)
{
    return QStringLiteral("      Sujeto adherido al Monotributo es exento de Retención.\n"
                          "Recuerde que para cumplir esta condición, el beneficiario deberá \n"
                          "entregar copia del comprobante de acreditación de inscripción vigente.\n"
                          "                                ")
        + final;
}

// VAT condition codes, compared with the company's CodCondIVA and, for the class-M case, with the
// entity's own condition.
constexpr quint8 CondMonotributo = 7;
constexpr quint8 CondConsumidorFinal = 1;
constexpr quint8 CondResponsableInscripto = 2;

// Sums one column of the income-tax records of a company and regime over the whole calendar month
// of the date, so a payment on the 10th also counts records dated later that month. The column and
// the condition enter the statement as text and must come from code, never from typed data; the
// other values are bound. The condition brings its own parentheses because it is joined with AND.
TImporte sumaMes(const char *columna, const QString &condicion, qint32 idEmpresa,
    const QString &codigo, TDateTime fecha)
{
    auto q = ConsultaDtMod({ QStringLiteral("SELECT SUM(O.%1) AS T FROM "
                                            "ComprobantesFacturasOtrosTributos O")
                                 .arg(QLatin1String(columna)),
        QStringLiteral("WHERE (O.Id_Entidad = :entidad)AND(O.Id_Empresa = :empresa)"),
        QStringLiteral("  AND(O.Fecha BETWEEN :desde AND :hasta)AND(O.Estado NOT IN (3, 22))"),
        QStringLiteral("  AND(O.Id_GrupoAFIP = 1)AND(O.Id_Tributo = 4)"),
        QStringLiteral("  AND(O.CodigoRegimen = :codigo)AND ") + condicion });
    q->paramByName(QStringLiteral("entidad")).setAsInteger(GetIdEntidad());
    q->paramByName(QStringLiteral("empresa")).setAsInteger(idEmpresa);
    FechaParam(q->paramByName(QStringLiteral("desde")), PrimerDiaDelMes(fecha));
    FechaParam(q->paramByName(QStringLiteral("hasta")), UltimoDiaDelMes(fecha));
    q->paramByName(QStringLiteral("codigo")).setAsString(codigo);
    q->open();
    return q->isEmpty() ? TImporte() : ImporteCampo(*q, "T");
}

} // namespace

// ---- Rows -----------------------------------------------------------------------------------

void GuardarFilaRetencion(const char *tabla, TFilaRetencion &f)
{
    // The same list builds the statement and binds it, so the two cannot drift apart. IdFila
    // decides between them: 0 inserts, anything else updates that row.
    const QStringList cols = columnas(tabla);
    const auto params = [&](platform::Query &q) {
        for (const QString &c : cols)
            enlazar(q, c, f);
        // The parameter exists only in the UPDATE text, hence the same test as the one that picks
        // the statement.
        if (f.IdFila != 0)
            q.paramByName(QStringLiteral("fila")).setAsInteger(f.IdFila);
    };
    if (f.IdFila != 0) {
        QStringList asignaciones;
        for (const QString &c : cols)
            asignaciones << c + QStringLiteral(" = :") + c;
        EjecutarDtModOLanzar({ QStringLiteral("UPDATE %1 SET ").arg(QLatin1String(tabla))
                                     + asignaciones.join(QStringLiteral(", ")),
                                 QStringLiteral("WHERE Id_Fila = :fila") },
            params, kNoSeGuardo);
        return;
    }
    // The colon before %3 serves the first column and the separator supplies the rest: Fecha and
    // Porc give "VALUES (:Fecha, :Porc)".
    EjecutarDtModOLanzar({ QStringLiteral("INSERT INTO %1 (%2) VALUES (:%3)")
                                 .arg(QLatin1String(tabla), cols.join(QStringLiteral(", ")),
                                     cols.join(QStringLiteral(", :"))) },
        params, kNoSeGuardo);
    // Must directly follow the INSERT, since another insert in between would change the last id.
    // With the id set, saving the same row again updates it instead of adding a second one.
    f.IdFila = UltimoIdDtMod();
}

void EliminarFilaRetencion(const char *tabla, qint64 idFila)
{
    EjecutarDtModOLanzar(
        { QStringLiteral("DELETE FROM %1 WHERE Id_Fila = :fila").arg(QLatin1String(tabla)) },
        [&](platform::Query &q) { q.paramByName(QStringLiteral("fila")).setAsInteger(idFila); },
        kNoSeGuardo);
}

// Rows come in the order of Id_Fila, and each carries its id, so it can be changed and passed back
// to GuardarFilaRetencion.
std::vector<TFilaRetencion> FilasRetencion(const char *tabla)
{
    const QStringList cols = columnas(tabla);
    auto q = LeerDtMod(
        { QStringLiteral("SELECT * FROM %1 ORDER BY Id_Fila").arg(QLatin1String(tabla)) });
    std::vector<TFilaRetencion> filas;
    for (; !q->eof(); q->next()) {
        TFilaRetencion f;
        leer(*q, cols, f);
        filas.push_back(f);
    }
    return filas;
}

// ---- RG 830 ---------------------------------------------------------------------------------

TCalculoRG830 CalcularRG830(const TConceptoRG830 &c, const std::vector<TTramoRG830> &escala,
    bool inscripto, const TImporte &baseMes, const TImporte &retenidoMes,
    const TImporte &pagoActual)
{
    // Works on the month as a whole and takes off what was already withheld. With a rate of 2,
    // 1000 not subject, 6000 paid before, 100 withheld and 3000 paid now, the base is 8000, the
    // tax 160 and the result 60, below 90, so nothing is withheld. If 2000 more is paid later, the
    // base is 10000 and the result 200 - 100 = 100, which is withheld.
    TCalculoRG830 r;
    r.BaseMes = baseMes;
    r.RetenidoMes = retenidoMes;
    r.Porc = inscripto ? c.PorcInscriptos : c.PorcNoInscriptos;
    // Only registered payees have an amount not subject; for the others the base counts from the
    // first peso.
    r.NoSujeto = inscripto ? c.ImporteMinimo : TImporte();
    const TImporte base = baseMes + pagoActual - r.NoSujeto;
    TImporte importe;
    // A zero rate means the scale applies. With a zero rate and an empty scale the amount stays at
    // zero and falls under the minimum.
    if (!r.Porc.EsCero()) {
        importe = base.Porcentaje(r.Porc, importes::ModoCalculo) - retenidoMes;
    } else if (!escala.empty()) {
        // The first row that holds the base; above every bound the last (open) row, and a base
        // under the first row's start (negative) the first row, which gives a negative amount.
        const TTramoRG830 *tramo = &escala.back();
        if (base < escala.front().Desde)
            tramo = &escala.front();
        // Both bounds are inclusive, so a base equal to a bound shared by two rows takes the
        // earlier one. An open row has Hasta 0, which no positive base satisfies, so it is reached
        // through the default set above and has to be the last of the vector.
        for (const TTramoRG830 &t : escala)
            if (t.Desde <= base && base <= t.Hasta) {
                tramo = &t;
                break;
            }
        // The row's rate falls only on the part above Excedente: with Fijo 250, Porc 9 and
        // Excedente 5000, a base of 6000 gives 250 + 90 = 340 before the month's withholdings are
        // taken off.
        importe = tramo->Fijo
            + (base - tramo->Excedente).Porcentaje(tramo->Porc, importes::ModoCalculo)
            - retenidoMes;
    }
    r.Importe = corte2(importe);
    // The minimum itself is enough: a registered payee with exactly 90.00 is withheld, one with
    // 89.99 is not. The amount is cut first, so 89.999 does not reach it.
    r.Retener = r.Importe >= (inscripto ? MinimoRG830Inscripto : MinimoRG830NoInscripto);
    if (!r.Retener)
        r.Mensaje = QStringLiteral("El resultado del cálculo ") + montoMensaje(r.Importe)
            + QStringLiteral(" no supera el monto mínimo de retención. No debe Retener.");
    return r;
}

bool CargarConceptoRG830(const QString &codigo, TConceptoRG830 &c)
{
    // Cleared before the query, so an unknown code returns false with an empty concept and not
    // with the values of an earlier call.
    c = TConceptoRG830();
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Codigo, Conceptos, PorcInscriptos, "
                                            "PorcNoInscriptos, ImporteMinimo"),
        QStringLiteral(
            "FROM kztables.Afip_RetGanRG830 WHERE (Codigo = :c)AND(Estado = 20) LIMIT 1") });
    q->paramByName(QStringLiteral("c")).setAsString(codigo.trimmed());
    q->open();
    if (q->isEmpty())
        return false;
    c.Codigo = TextoCampo(*q, "Codigo").trimmed();
    c.Descripcion = TextoCampo(*q, "Conceptos");
    c.PorcInscriptos = ImporteCampo(*q, "PorcInscriptos");
    c.PorcNoInscriptos = ImporteCampo(*q, "PorcNoInscriptos");
    c.ImporteMinimo = ImporteCampo(*q, "ImporteMinimo");
    return true;
}

// CalcularRG830 takes the first row as the lowest and the last as the open one, so the id order
// has to follow the bounds.
std::vector<TTramoRG830> EscalaRG830()
{
    auto q = LeerDtMod({ QStringLiteral("SELECT * FROM kztables.Afip_RetGanRG830_Escala "
                                        "WHERE Estado = 20 ORDER BY Id_RG830Escala") });
    std::vector<TTramoRG830> escala;
    for (; !q->eof(); q->next())
        escala.push_back({ ImporteCampo(*q, "ImportesDesde"), ImporteCampo(*q, "ImportesHasta"),
            ImporteCampo(*q, "Fijo"), ImporteCampo(*q, "Porc"), ImporteCampo(*q, "Excedente") });
    return escala;
}

// What was paid: the taxable bases of records that belong to payment orders. RetenidoMesRG830
// selects by the certificate's type instead, and sums the amounts withheld.
TImporte BaseMesRG830(qint32 idEmpresa, const QString &codigo, TDateTime fecha)
{
    return sumaMes("BaseImp",
        QStringLiteral("(GetTipoComprobante(O.Id_Comprobante) = %1)").arg(TipoCmp::OrdenPago),
        idEmpresa, codigo, fecha);
}

TImporte RetenidoMesRG830(qint32 idEmpresa, const QString &codigo, TDateTime fecha)
{
    return sumaMes("Importe",
        QStringLiteral("(O.TipoCompCertificado = %1)").arg(TipoCertificado::RetGanPago), idEmpresa,
        codigo, fecha);
}

TCalculoRG830 CalcularRetGananciasRG830(
    const TConformacionCobro &m, const QString &codigo, bool inscripto, const TImporte &pagoActual)
{
    TConceptoRG830 c;
    CargarConceptoRG830(codigo, c);
    return CalcularRG830(c, EscalaRG830(), inscripto, BaseMesRG830(m.E.IdEmpresa, codigo, m.Fecha),
        RetenidoMesRG830(m.E.IdEmpresa, codigo, m.Fecha), pagoActual);
}

// ---- Gross income and social security --------------------------------------------------------

bool CalcularRetIIBB(const TConformacionCobro &m, TFilaRetencion &f, QString &mensaje)
{
    // Fills the row only when the withholding applies. The provinces read the minimum differently:
    // 1 compares it with the computed tax, 2 with the amount being paid. For a net of 1000, a rate
    // of 3, a minimum of 50 and 1210 paid, province 1 refuses because 30 is under 50, while
    // province 2 withholds 30. A minimum that is exactly met passes in both. Any other province
    // returns false with no message.
    mensaje.clear();
    const TImporte neto = m.VTTOT.NetoGrabado;
    // Sets the message and returns false, so a case can leave with it in one statement.
    const auto minimo = [&] {
        mensaje = QStringLiteral("El cálculo no supera el monto mínimo(") + montoMensaje(f.Minimo)
            + QStringLiteral(")de retención. No debe Retener.");
        return false;
    };
    switch (f.IdProvincia) {
    case 1: {
        const TImporte importe = corte2(neto.Porcentaje(f.Porc, importes::ModoCalculo));
        if (f.Minimo > importe)
            return minimo();
        f.BaseImp = neto;
        f.Importe = importe;
        return true;
    }
    case 2:
        // Set before the minimum is tested, so the row has the payment's VAT rate even when the
        // result is false.
        f.IdTasaIVA = m.VTTOT.IdTasaIVA;
        f.PorcAlicuotaIVA = m.VTTOT.PorcIVA;
        if (f.Minimo > m.ImpAImputar)
            return minimo();
        f.BaseImp = neto;
        f.Importe = corte2(neto.Porcentaje(f.Porc, importes::ModoCalculo));
        return true;
    default:
        return false;
    }
}

bool CalcularRetSUSS(const TConformacionCobro &m, TFilaRetencion &f, QString &mensaje)
{
    mensaje.clear();
    if (m.E.CodCondIVA == CondMonotributo) {
        mensaje = QStringLiteral("Sujeto adherido al Monotributo es exento de Retención.");
        return false;
    }
    f.IdTasaIVA = m.VTTOT.IdTasaIVA;
    f.PorcAlicuotaIVA = m.VTTOT.PorcIVA;
    const TImporte importe = corte2(m.VTTOT.NetoGrabado.Porcentaje(f.Porc, importes::ModoCalculo));
    // Strictly greater, unlike the other minimums: a result of exactly 40.00 is not withheld.
    if (importe > MinimoRetSUSS) {
        f.BaseImp = m.VTTOT.NetoGrabado;
        f.Importe = importe;
        return true;
    }
    // Reset because the row may hold an amount from an earlier calculation; BaseImp keeps its
    // former value.
    f.Importe = TImporte();
    // The text has the amount of MinimoRetSUSS written out, so a change of the constant has to be
    // made here too.
    mensaje = QStringLiteral(
        "El cálculo no supera el monto mínimo($ 40.00)de retención. No debe Retener.");
    return false;
}

// ---- New rows of a payment -------------------------------------------------------------------

namespace {

// A certificate row of a payment: dated on the operation, at its point of sale.
TFilaRetencion filaPago(const TConformacionCobro &m, quint8 tipo, quint8 tributo, quint8 grupo)
{
    TFilaRetencion f;
    f.Fecha = m.Fecha;
    f.TipoComprobante = tipo;
    f.TipoStr = GetNombreAbrevComprobante(tipo).trimmed();
    f.IdPtoVta = m.IdPtoVtaConformacion;
    // A filler for the certificate's prefix; the income-tax row replaces it with the year.
    f.NroPtoVta = QStringLiteral("0000");
    f.IdTributo = tributo;
    f.IdGrupoAFIP = grupo;
    return f;
}

} // namespace

TFilaRetencion NuevaRetGananciasPago(const TConformacionCobro &m)
{
    TFilaRetencion f = filaPago(m, TipoCertificado::RetGanPago, Tributo::Ganancias, 1);
    // The prefix is the year of the operation and not a point of sale: a payment of 2021 gets
    // "2021".
    f.NroPtoVta = QString::number(AnioDeFecha(m.Fecha)).rightJustified(4, QLatin1Char('0'));
    // The number is looked up by the point of sale and type that filaPago has set, so this has to
    // come after it.
    f.NroComprobante = GetProxNroTipoComprobante(f.IdPtoVta, f.TipoComprobante);
    f.EsInscripto = true;
    f.CodigoRegimen = GetUltCodigoRegimen(m.E.IdEmpresa, f.TipoComprobante);
    if (f.CodigoRegimen.isEmpty())
        f.CodigoRegimen = QStringLiteral("78");
    return f;
}

// Recalculates a row in place from its regime and registration, so both have to be set first.
// BaseImp takes only the present payment, although the calculation also counted the month's
// earlier ones, and the rate is kept even when the amount is 0.
TCalculoRG830 CalcularFilaRetGanancias(
    const TConformacionCobro &m, TFilaRetencion &f, const TImporte &pagoActual)
{
    const TCalculoRG830 r
        = CalcularRetGananciasRG830(m, f.CodigoRegimen, f.EsInscripto, pagoActual);
    f.Porc = r.Porc;
    f.BaseImp = pagoActual;
    f.Importe = r.Retener ? r.Importe : TImporte();
    return r;
}

TFilaRetencion NuevaRetIBPago(const TConformacionCobro &m)
{
    TFilaRetencion f = filaPago(m, TipoCertificado::RetIBPago, Tributo::IngresosBrutos, 2);
    // Starting values for province 1. The automatic run overwrites the province, and
    // CalcularRetIIBB the VAT rate when the province is 2.
    f.IdTasaIVA = 5;
    f.PorcAlicuotaIVA = TImporte(21);
    f.IdProvincia = 1;
    f.Provincia = GetNombreProvincia(1);
    return f;
}

TFilaRetencion NuevaRetSUSSPago(const TConformacionCobro &m)
{
    TFilaRetencion f = filaPago(m, TipoCertificado::RetSUSSPago, Tributo::SUSS, 1);
    // The rows already in the work table are added so that several new certificates get different
    // numbers: with 120 as the next number and two rows waiting, the proposal is 122.
    f.NroComprobante = QString::number(GetProxNroTipoComprobanteInt(f.IdPtoVta, f.TipoComprobante)
        + qint64(FilasRetencion(RetSUSS).size()));
    f.CodigoRegimen = QStringLiteral("1556/03");
    return f;
}

bool PreguntarRetencionMonotributo(const QString &pregunta)
{
    return MsjConfirmacion(preguntaMonotributo(pregunta));
}

// ---- VAT base of a payment -------------------------------------------------------------------

void SumarIVAConformacion(TConformacionCobro &m)
{
    // Adds from zero and replaces ImporteIVA, so a repeated call does not accumulate. Rows with
    // rate id 0 are left out, as in TextoBotonIVA.
    TImporte iva;
    for (const TRCompIVA &r : m.ACIVA)
        if (r.IdTasaIVA != 0)
            iva += r.ImporteIVA;
    m.VTTOT.ImporteIVA = iva;
}

void CalcularNetoGravado(TConformacionCobro &m)
{
    // Uses ImporteOT, ImporteIVA and TotNCs as they stand, so they must be brought up to date
    // before the call. The cut applies to the amount less taxes, before the credit notes come off.
    m.VTTOT.NetoGrabado = corte2(m.ImpAImputar - m.VTTOT.ImporteOT - m.VTTOT.ImporteIVA) - m.TotNCs;
}

QString TextoBotonIVA(const TARCompIVA &iva)
{
    int filas = 0;
    // Points into the caller's list at the last row counted, and is read only when there is
    // exactly one.
    const TRCompIVA *una = nullptr;
    for (const TRCompIVA &r : iva)
        if (r.IdTasaIVA != 0) {
            ++filas;
            una = &r;
        }
    if (filas == 0)
        return QStringLiteral("Sin IVA");
    if (filas == 1)
        return QStringLiteral("IVA %") + una->PorcIVA.toString(2, importes::ModoCalculo);
    return QStringLiteral("Tasas IVA(%1)").arg(filas);
}

void AjustarBaseNotasCredito(TConformacionCobro &m)
{
    auto q = LeerDtMod({ QStringLiteral(
        "SELECT SUM(Importe) AS T, GROUP_CONCAT(IdCompNC) AS Ids FROM CobroConfNotasCredito") });
    // TotNCs is the full total of the notes, taxes included. For 1210 to pay with 210 of VAT and a
    // note of 121 with 21 of VAT, the VAT drops to 189 and the net is 1210 - 189 - 121 = 900, the
    // same as 1000 less the note's net of 100.
    m.TotNCs = q->isEmpty() ? TImporte() : ImporteCampo(*q, "T");
    const QString ids = q->isEmpty() ? QString() : TextoCampo(*q, "Ids");
    TImporte base, ivaNotas, baseOT, otrosNotas;
    // Without notes the lookups are skipped and the four sums stay at zero, which leaves the
    // invoices' own taxes.
    if (!ids.isEmpty()) {
        GetTotalesIVAComprobantes(ids, 0, base, ivaNotas);
        GetTotalesOtrosTributosComprobantes(ids, baseOT, otrosNotas);
    }
    // Has to come before the subtraction: it restores the full VAT from ACIVA, so running this
    // function twice does not take the notes off twice. ImporteOT is likewise rebuilt from
    // TotalOTFacturas.
    SumarIVAConformacion(m);
    // Abs makes the notes lower the taxes whether their totals come with a negative sign or a
    // positive one.
    m.VTTOT.ImporteIVA -= ivaNotas.Abs();
    m.VTTOT.ImporteOT = m.TotalOTFacturas - otrosNotas.Abs();
    CalcularNetoGravado(m);
}

// ---- The automatic run -----------------------------------------------------------------------

namespace {

// One withholding registration of the entity. registracionesRetencion fills it by position, so the
// order of the fields must match the list there.
struct TRegistracion
{
    qint32 Id = 0;
    int Tributo = 0;
    int Provincia = 0;
    QString Concepto;
    bool UsaPadron = false;
    TImporte PorcDefault;
    TImporte ImporteMinimo;
};

// The order by concept is also the order of the run, and so decides which registrations are left
// without rows when an out-of-date registry stops it.
std::vector<TRegistracion> registracionesRetencion()
{
    auto q = ConsultaDtMod({ QStringLiteral("SELECT * FROM Entidades_AgentePercRet"),
        QStringLiteral("WHERE ") + ArmaFiltroSistema(0x21)
            + QStringLiteral(" AND(TipoAgente = :tipo)"),
        QStringLiteral("ORDER BY TipoAgente, Concepto") });
    q->paramByName(QStringLiteral("tipo")).setAsString(QStringLiteral("Retención"));
    q->open();
    std::vector<TRegistracion> r;
    for (; !q->eof(); q->next())
        r.push_back({ qint32(EnteroCampo(*q, "Id_AgentePercRet")),
            int(EnteroCampo(*q, "Id_TipoTributo")), int(EnteroCampo(*q, "Id_Provincia")),
            TextoCampo(*q, "Concepto"), EnteroCampo(*q, "UsaPadron") != 0,
            ImporteCampo(*q, "PorcDefault"), ImporteCampo(*q, "ImporteMinimo") });
    return r;
}

// An exemption in force skips the registration; an expired one is announced.
bool exento(const TConformacionCobro &m, const TRegistracion &r)
{
    TDateTime hasta = 0;
    if (!GetFechaHastaExencionEmpresa(m.E.IdEmpresa, r.Id, hasta))
        return false;
    // An exemption without an end date stays in force.
    if (EsFechaVacia(hasta)
        || GetFechaHoraServidor()
            <= CodificarFecha(AnioDeFecha(hasta), MesDeFecha(hasta), DiaDeFecha(hasta))) {
        MsjInformacion(QStringLiteral("La empresa ") + m.E.Nombre
            + QStringLiteral(" posee exención de ") + r.Concepto
            + QStringLiteral(", \nno se practicarán Retenciónes de este tipo."));
        return true;
    }
    MsjInformacion(QStringLiteral("La empresa ") + m.E.Nombre
        + QStringLiteral(" posee una exención de ") + r.Concepto + QStringLiteral(" expirada en ")
        + FechaAQDate(hasta).toString(QStringLiteral("dd/MM/yyyy"))
        + QStringLiteral(".\nSe practicarán las Percepciónes correspondientes."));
    return false;
}

// Seguir covers both a stored row and a registration that does not apply; Detener ends the whole
// run.
enum class TPaso { Seguir, Detener };

// The gross-income row of one registration.
TPaso ingresosBrutos(TConformacionCobro &m, const TRegistracion &r)
{
    if (m.E.CodCondIVA == CondConsumidorFinal)
        return TPaso::Seguir;
    if (r.Provincia != 1 && r.Provincia != 2)
        return TPaso::Seguir;
    if (r.Provincia == 2 && m.E.CodCondIVA == CondMonotributo
        && !PreguntarRetencionMonotributo(QStringLiteral("Aplicar Retención de IBB?")))
        return TPaso::Seguir;
    const QString padron = r.Provincia == 1 ? QStringLiteral("AGIP") : QStringLiteral("ARBA");
    TImporte porc;
    TREmpresaPercRet fila;
    // A registry row wins even with a rate of 0, which then means no withholding. The default rate
    // is used only without such a row, and only for a company of the registration's own province.
    if (r.UsaPadron && CargarPercRetEmpresa(m.E.IdEmpresa, 2, r.Provincia, fila)) {
        porc = fila.Retencion;
        // An end date of today gives a reminder and goes on, an earlier one stops the run, and an
        // empty one is not checked. Both sides are plain dates, so the time of day plays no part.
        // The check precedes the zero-rate test, so an expired row stops the run whatever its
        // rate.
        if (!EsFechaVacia(fila.FHasta)) {
            const QDate hasta = FechaAQDate(fila.FHasta);
            const QDate hoy = FechaAQDate(Hoy());
            if (hasta == hoy)
                MsjInformacion(
                    QStringLiteral("Recuerde actualizar padrón ") + padron + QStringLiteral("."));
            else if (hasta < hoy) {
                MsjError(QStringLiteral("Para proseguir con la operación deberá\nactualizar el "
                                        "padrón de %RetIBB ")
                    + padron + QStringLiteral(" de sus Empresas."));
                return TPaso::Detener;
            }
        }
    } else if (m.E.CodigoProvincia == r.Provincia) {
        porc = r.PorcDefault;
    }
    if (porc.EsCero())
        return TPaso::Seguir;
    TFilaRetencion f = NuevaRetIBPago(m);
    f.IdAgentePercRet = r.Id;
    f.IdProvincia = r.Provincia;
    f.Provincia = GetNombreProvincia(r.Provincia);
    f.Porc = porc;
    f.Minimo = r.ImporteMinimo;
    QString mensaje;
    if (CalcularRetIIBB(m, f, mensaje))
        GuardarFilaRetencion(RetIB, f);
    else
        m.MensajeRetIB = mensaje;
    return TPaso::Seguir;
}

// The row is stored even when nothing is withheld, with amount 0 and the reason in MensajeRetGan,
// whereas a refused gross-income row is not stored. An empty regime keeps the one proposed by
// NuevaRetGananciasPago.
TFilaRetencion ganancias(TConformacionCobro &m, qint32 idAgente, const QString &regimen)
{
    TFilaRetencion f = NuevaRetGananciasPago(m);
    f.IdAgentePercRet = idAgente;
    if (!regimen.isEmpty())
        f.CodigoRegimen = regimen;
    const TCalculoRG830 r = CalcularFilaRetGanancias(m, f, m.VTTOT.NetoGrabado);
    m.MensajeRetGan = r.Mensaje;
    GuardarFilaRetencion(RetGan, f);
    return f;
}

} // namespace

bool CalcularRetencionesAutomaticas(TConformacionCobro &m)
{
    // Operations other than payments count as done, and their tables stay untouched.
    if (m.TOper != TOCPago)
        return true;
    const QChar clase = m.E.Clase;
    // Classes P and R go on without a question; for others the user is asked only if
    // EsAgenteRetencion() holds. A no returns before anything is deleted.
    if (clase != QLatin1Char('P') && clase != QLatin1Char('R') && EsAgenteRetencion()
        && !MsjConfirmacion(QStringLiteral("La Empresa ") + m.E.Codigo + QStringLiteral(" - ")
            + m.E.Nombre + QStringLiteral(" no es un Proveedor, desea practicar retenciónes?")))
        return true;
    // Rows typed by the user in these four tables are lost as well. RetOtraRet is not among them
    // and keeps its rows.
    for (const char *t : { RetIB, RetGan, RetIva, RetSUSS })
        borrarTabla(t);
    m.MensajeRetIB.clear();
    m.MensajeRetGan.clear();
    // Raised before the loop and lowered only at the end, so a run that leaves early stays marked
    // as pending.
    m.RetencionesPendientes = true;
    for (const TRegistracion &r : registracionesRetencion()) {
        if (exento(m, r))
            continue;
        if (r.Tributo == Tributo::IngresosBrutos) {
            if (ingresosBrutos(m, r) == TPaso::Detener)
                return false;
        } else if (r.Tributo == Tributo::Ganancias) {
            if (m.E.CodCondIVA == CondMonotributo
                && !PreguntarRetencionMonotributo(
                    QStringLiteral("Aplicar Retención de Ganancias?")))
                continue;
            ganancias(m, r.Id, {});
        }
    }
    // Class-M invoices above 1000 replace the income-tax and VAT rows with a fixed pair, whatever
    // the registrations and exemptions gave; exactly 1000 does not qualify. The tables are emptied
    // first so that the loop's income-tax row does not remain beside the new one.
    if (GetCondIVAEntidad(GetIdEntidad()) == CondResponsableInscripto && m.FacturasClaseM
        && m.ImpAImputar > TImporte(1000)) {
        borrarTabla(RetGan);
        borrarTabla(RetIva);
        qint64 idAgente = 0;
        QString concepto;
        GetAgentePercRet(false, Tributo::Ganancias, 0, concepto, idAgente);
        const TFilaRetencion gan = ganancias(m, qint32(idAgente), QStringLiteral("099"));
        TFilaRetencion iva;
        iva.Fecha = m.Fecha;
        iva.TipoComprobante = TipoCertificado::RetIvaPago;
        iva.TipoStr = GetNombreAbrevComprobante(iva.TipoComprobante).trimmed();
        iva.IdPtoVta = m.IdPtoVtaConformacion;
        iva.NroPtoVta = gan.NroPtoVta;
        // Numbered right after the income-tax certificate, with the same prefix: 15 there gives 16
        // here.
        iva.NroComprobante = QString::number(gan.NroComprobante.toLongLong() + 1);
        iva.IdTributo = Tributo::IVA;
        iva.IdGrupoAFIP = 1;
        GetAgentePercRet(false, Tributo::IVA, 0, concepto, idAgente);
        iva.IdAgentePercRet = qint32(idAgente);
        iva.EsInscripto = true;
        iva.CodigoRegimen = QStringLiteral("499");
        iva.Porc = m.VTTOT.PorcIVA;
        iva.BaseImp = m.VTTOT.NetoGrabado;
        // The payment's whole VAT is withheld; Porc is the VAT rate and is not applied again to
        // the base.
        iva.Importe = m.VTTOT.ImporteIVA;
        GuardarFilaRetencion(RetIva, iva);
    }
    m.RetencionesPendientes = false;
    return true;
}

void RecalcularBaseYRetenciones(TConformacionCobro &m)
{
    // The totals are recalculated even when the run stops early, because its tables have already
    // been emptied by then; RetencionesPendientes keeps the record of the unfinished run.
    CalcularRetencionesAutomaticas(m);
    m.RecalcularTotales();
}
