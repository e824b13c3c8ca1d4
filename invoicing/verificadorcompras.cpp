#include "invoicing/verificadorcompras.h"

#include "foundation/dtmodescalares.h"
#include "foundation/importesreglas.h"
#include "foundation/parametrossql.h"
#include "foundation/transaccion.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "vouchers/pantalla/editimporte.h"

namespace {

constexpr quint8 kTributoIB = 2;
constexpr quint8 kTributoOtro = 7;
constexpr int kDecimales = 2;

TImporte T2(const TImporte &x)
{
    return importes::TruncarDecimales(kDecimales, x);
}

QString Col(const char *base, int n)
{
    return QString::fromLatin1(base) + QString::number(n);
}

// The slots that carry a rate of their own, in the order the derivation visits them.
constexpr int kSlotsDerivados[] = { 3, 4, 5, 6, 9, 8 };

} // namespace

TVerificadorCompras::TVerificadorCompras(
    platform::Query &cab, platform::Query &ot, platform::Query *expImp, qint64 idTmp)
    : m_cab(cab)
    , m_ot(ot)
    , m_expImp(expImp)
    , m_idTmp(idTmp)
{ }

bool TieneFilaImportacion(const platform::Query *expImp)
{
    // A row appended on opening is read before it is posted.
    return expImp && expImp->isActive() && (!expImp->isEmpty() || expImp->isEditing());
}

TImporte TVerificadorCompras::Importe(const QString &columna) const
{
    return ImporteCampo(m_cab.fieldByName(columna));
}

void TVerificadorCompras::editar()
{
    if (!m_cab.isEditing())
        m_cab.edit();
}

void TVerificadorCompras::Fijar(const QString &columna, const TImporte &valor)
{
    editar();
    FijarImporteCampo(m_cab.fieldByName(columna), valor);
}

bool TVerificadorCompras::VariasAlicuotas() const
{
    int conIVA = 0;
    for (int n = 3; n <= 6; ++n)
        if (!Importe(Col("ImporteIVA", n)).EsCero())
            ++conIVA;
    return conIVA > 1;
}

void TVerificadorCompras::SumarOtrosTributos(TImporte &ng, TImporte &o) const
{
    m_ot.refresh();
    for (m_ot.first(); !m_ot.eof(); m_ot.next()) {
        const TImporte imp = ImporteCampo(m_ot.fieldByName(QStringLiteral("Importe")));
        if (imp.EsCero())
            continue;
        const bool conceptoNG
            = m_ot.fieldByName(QStringLiteral("Id_Tributo")).asInteger() == kTributoOtro
            && m_ot.fieldByName(QStringLiteral("EsCptoNoGravado")).asBoolean();
        (conceptoNG ? ng : o) += T2(imp);
    }
}

TImporte TVerificadorCompras::ConceptosNoGravados() const
{
    TImporte ng, o;
    SumarOtrosTributos(ng, o);
    return ng;
}

void TVerificadorCompras::RecalcularTotales()
{
    if (!CalcAuto)
        return;
    editar();
    if (Importacion && TieneFilaImportacion(m_expImp)) {
        TImporte sub;
        for (const char *c :
            { "FOB", "Flete", "Seguro", "DerechosDeImportacion", "TasaEstadistica" })
            sub += T2(ImporteCampo(m_expImp->fieldByName(QString::fromLatin1(c))));
        Fijar(QStringLiteral("TotalSinIVAIncluidoFinal"), sub);
    }
    TImporte iva;
    for (int n = 2; n <= 9; ++n)
        iva += T2(Importe(Col("ImporteIVA", n)));
    Fijar(QStringLiteral("ImporteIVAFinal"), iva);
    TImporte ng = TtlNoGravadoOri, o;
    SumarOtrosTributos(ng, o);
    Fijar(QStringLiteral("NetoNoGravadoFinal"), ng);
    Fijar(QStringLiteral("TotalFinal"),
        T2(Importe(QStringLiteral("NetoGravadoFinal"))) + T2(ng) + T2(iva) + T2(o));
}

void TVerificadorCompras::SalirNeto(bool noGravado)
{
    if (!CalcAuto)
        return;
    const TImporte sub = Importe(QStringLiteral("TotalSinIVAIncluidoFinal"));
    if (noGravado)
        Fijar(QStringLiteral("NetoGravadoFinal"),
            sub - Importe(QStringLiteral("NetoNoGravadoFinal")));
    else
        Fijar(QStringLiteral("NetoNoGravadoFinal"),
            sub - Importe(QStringLiteral("NetoGravadoFinal")));
    int dejado = 0;
    if (!VariasAlicuotas()) {
        for (int n : { 3, 4, 5, 6, 7, 8, 9 }) {
            if (Importe(Col("ImporteIVA", n)).EsCero())
                continue;
            Fijar(Col("BaseImpIVA", n), Importe(QStringLiteral("NetoGravadoFinal")));
            Fijar(Col("NoGrabadoIVA", n), Importe(QStringLiteral("NetoNoGravadoFinal")));
            dejado = n == 7 ? 0 : n; // slot 7 has no field of its own
            break;
        }
    }
    if (dejado == 0) {
        SalirSlot(0, TCampoSlot::NoGravado);
        return;
    }
    SalirSlot(dejado, TCampoSlot::NoGravado);
}

void TVerificadorCompras::SalirSlot(int dejado, TCampoSlot campo)
{
    if (!CalcAuto)
        return;
    if (campo == TCampoSlot::Importe) {
        RecalcularTotales();
        return;
    }
    const bool varias = VariasAlicuotas();
    const TImporte sub = Importe(QStringLiteral("TotalSinIVAIncluidoFinal"));
    for (int n : kSlotsDerivados) {
        if (Importe(Col("ImporteIVA", n)).EsCero())
            continue;
        if (!varias && n == dejado) {
            if (campo == TCampoSlot::NoGravado)
                Fijar(Col("BaseImpIVA", n), sub - Importe(Col("NoGrabadoIVA", n)));
            else
                Fijar(Col("NoGrabadoIVA", n), sub - Importe(Col("BaseImpIVA", n)));
        }
        // The 0% slot keeps the VAT typed for it.
        if (n != 3)
            Fijar(Col("ImporteIVA", n),
                T2(Importe(Col("BaseImpIVA", n))
                        .Porcentaje(Importe(Col("PorcIVA", n)), TModoRedondeo::Truncar)));
    }
    RecalcularTotales();
}

void TVerificadorCompras::GrabarOtroTributo(const TFilaOtroTributo &fila, const QString &concepto,
    const TImporte &importe, const TImporte &porcTecleado)
{
    const TImporte porc = fila.ConPorcentaje
        ? porcTecleado.Redondear(2, TModoRedondeo::MitadAlejandoseDeCero)
        : TImporte();
    TImporte base = Importe(QStringLiteral("NetoGravadoFinal"));
    if (fila.IdTributo == kTributoOtro && fila.EsCptoNoGravado)
        base = TImporte();
    if (importe.EsCero() && porc.EsCero())
        base = TImporte();
    const auto comunes = [&](platform::Query &q) {
        q.paramByName(QStringLiteral("tmp")).setAsInteger(m_idTmp);
        q.paramByName(QStringLiteral("trib")).setAsInteger(fila.IdTributo);
        q.paramByName(QStringLiteral("concepto")).setAsString(concepto.left(50));
        q.paramByName(QStringLiteral("ng")).setAsBoolean(fila.EsCptoNoGravado);
        ImporteParam(q.paramByName(QStringLiteral("base")), base);
        ImporteParam(q.paramByName(QStringLiteral("importe")), importe);
        ImporteParam(q.paramByName(QStringLiteral("porc")), porc);
    };
    auto existe
        = ConsultaDtMod({ QStringLiteral("SELECT COUNT(*) AS Result FROM TMP_CompOtrosTributos"),
            QStringLiteral(
                "WHERE (Id_TmpComp = :tmp) AND (Id_Tributo = :trib) AND (Concepto = :concepto)") });
    existe->paramByName(QStringLiteral("tmp")).setAsInteger(m_idTmp);
    existe->paramByName(QStringLiteral("trib")).setAsInteger(fila.IdTributo);
    existe->paramByName(QStringLiteral("concepto")).setAsString(concepto.left(50));
    existe->open();
    const QString queHacia
        = QStringLiteral("No se pudo grabar el tributo \"%1\" del comprobante").arg(concepto);
    if (existe->fieldByName(QStringLiteral("Result")).asInteger() > 0) {
        EjecutarDtMod(
            { QStringLiteral("UPDATE TMP_CompOtrosTributos"),
                QStringLiteral("  SET BaseImp = :base, Importe = :importe, Porc = :porc,"),
                QStringLiteral("      Concepto = :concepto, EsCptoNoGravado = :ng"),
                QStringLiteral("WHERE (Id_TmpComp = :tmp) AND (Id_Tributo = :trib) AND (Concepto = "
                               ":concepto)"),
                QStringLiteral("LIMIT 1") },
            comunes, queHacia);
    } else {
        EjecutarDtMod(
            { QStringLiteral("INSERT INTO TMP_CompOtrosTributos (Id_TmpComp, Id_Tributo,"),
                QStringLiteral("  Id_AgentePercRet, Id_GrupoAFIP, Concepto, EsCptoNoGravado, "
                               "BaseImp, Importe, Porc)"),
                QStringLiteral(
                    "VALUES (:tmp, :trib, 0, :grupo, :concepto, :ng, :base, :importe, :porc)") },
            [&](platform::Query &q) {
                comunes(q);
                q.paramByName(QStringLiteral("grupo")).setAsInteger(fila.IdGrupoAFIP);
            },
            queHacia);
    }
    m_ot.refresh();
    RecalcularTotales();
}

void TVerificadorCompras::CargarEntradasIB(TAROtrosTributos &entradas) const
{
    entradas = TAROtrosTributos {};
    m_ot.refresh();
    int k = 0;
    for (m_ot.first(); !m_ot.eof() && k < int(entradas.size()); m_ot.next(), ++k) {
        if (EnteroCampo(m_ot, "Id_Tributo") != kTributoIB)
            continue;
        TROtrosTributos &e = entradas[size_t(k)];
        e.IdEntidad = m_cab.fieldByName(QStringLiteral("Id_Entidad")).asInteger();
        e.IdSucursal = quint8(m_cab.fieldByName(QStringLiteral("Id_Sucursal")).asInteger());
        e.IdPtoVta = qint32(m_cab.fieldByName(QStringLiteral("Id_PtoVta")).asInteger());
        e.IdEmpresa = qint32(m_cab.fieldByName(QStringLiteral("Id_Empresa")).asInteger());
        e.IdComp = qint32(EnteroCampo(m_ot, "Id_TmpComp"));
        e.IdTipoAnticipoTributo = 1;
        e.IdTributo = kTributoIB;
        e.IdAgentePercRet = quint16(EnteroCampo(m_ot, "Id_AgentePercRet"));
        e.IdGrupoAFIP = quint16(EnteroCampo(m_ot, "Id_GrupoAFIP"));
        e.IdProv = quint8(EnteroCampo(m_ot, "Id_Provincia"));
        AsignarTexto(e.Concepto, TextoCampo(m_ot, "Concepto"), 50);
        e.Porc = ImporteCampo(m_ot, "Porc");
        e.BaseImp = ImporteCampo(m_ot, "BaseImp");
        e.Importe = ImporteCampo(m_ot, "Importe");
    }
}

bool TVerificadorCompras::GrabarPercepcionesIB(const TAROtrosTributos &entradas)
{
    TTransaccion unidad;
    bool ok = EjecutarDtMod(
        { QStringLiteral("DELETE FROM TMP_CompOtrosTributos"),
            QStringLiteral("WHERE (Id_TmpComp = :tmp) AND (Id_Tributo = 2)") },
        [&](platform::Query &q) { q.paramByName(QStringLiteral("tmp")).setAsInteger(m_idTmp); },
        QStringLiteral("No se pudieron grabar las percepciones de Ingresos Brutos"));
    for (const TROtrosTributos &e : entradas) {
        if (!ok)
            break;
        if (e.IdTributo != kTributoIB || e.IdProv == 0 || e.Importe.EsCero())
            continue;
        ok = EjecutarDtMod(
            { QStringLiteral(
                  "INSERT INTO TMP_CompOtrosTributos (Id_TmpComp, Id_TipoAnticipoTributo,"),
                QStringLiteral(
                    "  Id_Tributo, Id_AgentePercRet, Id_GrupoAFIP, Id_Provincia, Concepto,"),
                QStringLiteral("  BaseImp, Importe, Porc)"),
                QStringLiteral(
                    "VALUES (:tmp, 1, 2, 0, 2, :prov, :concepto, :base, :importe, :porc)") },
            [&](platform::Query &q) {
                q.paramByName(QStringLiteral("tmp")).setAsInteger(m_idTmp);
                q.paramByName(QStringLiteral("prov")).setAsInteger(e.IdProv);
                q.paramByName(QStringLiteral("concepto"))
                    .setAsString((GetNombreTipoTributo(kTributoIB) + QLatin1Char(' ')
                        + GetNombreProvincia(e.IdProv))
                                     .left(50));
                ImporteParam(q.paramByName(QStringLiteral("base")), T2(e.BaseImp));
                ImporteParam(q.paramByName(QStringLiteral("importe")), T2(e.Importe));
                ImporteParam(q.paramByName(QStringLiteral("porc")), T2(e.Porc));
            },
            QStringLiteral("No se pudieron grabar las percepciones de Ingresos Brutos"));
    }
    ok = ok && unidad.confirmar();
    m_ot.refresh();
    return ok;
}

TImporte TVerificadorCompras::TotalIBFilas() const
{
    TImporte d;
    m_ot.refresh();
    for (m_ot.first(); !m_ot.eof(); m_ot.next())
        if (m_ot.fieldByName(QStringLiteral("Id_Tributo")).asInteger() == kTributoIB)
            d = T2(d + ImporteCampo(m_ot.fieldByName(QStringLiteral("Importe"))));
    return d;
}

QString TVerificadorCompras::VerificarTotales(const TImporte &totalIB)
{
    editar();
    platform::Field &cotiz = m_cab.fieldByName(QStringLiteral("CotizacionDivisaComprobante"));
    const QVariant cotizacion = cotiz.value();
    RedondearCamposReales(&m_cab, kDecimales);
    cotiz.setValue(cotizacion);

    QString texto;
    const auto comparar
        = [&texto](const TImporte &detalle, const TImporte &total, const char *mensaje) {
              if (T2(detalle) == T2(total))
                  return;
              texto += QString::fromUtf8(mensaje) + QStringLiteral("\r        Dif: ")
                  + TEditImporte::TextoAgrupado(total - T2(detalle)) + QStringLiteral("\r");
          };
    TImporte gravado, iva;
    for (int n = 2; n <= 9; ++n) {
        gravado += Importe(Col("BaseImpIVA", n));
        iva += Importe(Col("ImporteIVA", n));
    }
    comparar(gravado, Importe(QStringLiteral("NetoGravadoFinal")),
        "No Coincide el Importe NetoGravado, con su detalle.");
    comparar(iva, Importe(QStringLiteral("ImporteIVAFinal")),
        "No Coincide el Importe I.V.A. , con su detalle.");
    comparar(TotalIBFilas(), T2(totalIB), "No Coincide el Importe Perc.IB. , con su detalle.");
    // What the recalculation counts beside the non-taxed net, read from the same rows.
    TImporte ng, o;
    SumarOtrosTributos(ng, o);
    comparar(T2(Importe(QStringLiteral("NetoGravadoFinal")))
            + T2(Importe(QStringLiteral("NetoNoGravadoFinal")))
            + T2(Importe(QStringLiteral("ImporteIVAFinal"))) + o,
        Importe(QStringLiteral("TotalFinal")), "No Coincide el Importe Total, con su detalle.");
    return texto;
}
