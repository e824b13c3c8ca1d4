#include "taxbooks/ingresosbrutos/operacionesibb.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/kzstring.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "taxbooks/archivofiscal.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/tiposcomprobantes.h"

using namespace archivofiscal;

namespace {

constexpr TFiltroSistema kFiltro = 97; // annulled and deleted rows out, current entity
constexpr int kCiudad = 1;

QString lista(const SetOfTipoComprobante &tipos, std::initializer_list<int> mas = {})
{
    SetOfTipoComprobante s = tipos;
    for (int t : mas)
        s.incluir(t);
    const QString t = ConjuntoATexto(s);
    return t.isEmpty() ? QStringLiteral("NULL") : t;
}

QString fecha(const TFilaDatos &f)
{
    return Fecha(f.Fecha("Fecha"), QStringLiteral("dd/MM/yyyy"));
}

QString numero(const QString &texto, int ancho)
{
    return Ceros(SoloDigitos(texto), ancho);
}

QString jurisdiccion(const TFilaDatos &f)
{
    return Ceros(QString::number(f.Entero("Id_Provincia") + 900), 3);
}

QString cuit(const QString &texto)
{
    return Izquierda(FormatearCUIT(texto), 13);
}

TImporte suma5(const TFilaDatos &f)
{
    return f.Importe("CompPercepciones");
}

// The City's line of a withholding or perception made (21 fields), or on a credit note (13).
QString lineaPracticada(TArchivoIBB archivo, const TEntidadIBB &e, const TFilaDatos &f)
{
    using namespace camposibb;
    const int certificado = int(f.Entero("TipoCompCertificado"));
    const QString fechaFila = fecha(f);
    const QString nro = numero(f.Texto("CompNro"), 16);
    const QString letra = LetraClase(e, int(f.Entero("EmpCondIVA")));
    const TImporte total = f.Importe("CompTotal");
    const TImporte iva = f.Importe("CompIVA");
    const TImporte base = f.Importe("BaseImp");
    const TImporte importe = f.Importe("Importe");
    const QString blancos(16, QLatin1Char(' '));
    if (archivo == TArchivoIBB::AgipNotasCredito) {
        QString l = QStringLiteral("2") + nro + fechaFila;
        l += Importe(total, 16, QStringLiteral("Monto de la nota de crédito"));
        l += blancos + QStringLiteral("09") + letra + nro;
        l += numero(f.Texto("CertCuit"), 11);
        l += QStringLiteral("014") + fechaFila;
        l += Importe(importe, 16, QStringLiteral("Percepción"));
        l += Tasa(f.Importe("Porc"));
        return l;
    }
    const bool retencion = certificado == TipoCmp::RetencionIBPagos;
    if (!retencion && !TiposFacturas.contiene(certificado))
        return {};
    const TImporte otros = retencion ? f.Importe("CompOtros") : suma5(f);
    const TImporte imponible = MontoImponible(total, otros, iva, base);
    const TImporte practicado = importe.Redondear(2, TModoRedondeo::MitadAlejandoseDeCero);
    QString l = retencion ? QStringLiteral("1") : QStringLiteral("2");
    l += QStringLiteral("029") + fechaFila;
    l += retencion ? QStringLiteral("03 ") : QStringLiteral("01") + letra;
    l += nro + fechaFila;
    l += Importe(retencion ? otros + iva + imponible : total, 16,
        QStringLiteral("Monto del comprobante de origen"));
    l += blancos;
    l += TipoDocumento(int(f.Entero("EmpTipoDoc")));
    l += numero(retencion ? f.Texto("CertCuit") : f.Texto("EmpCuit"), 11);
    l += Ceros(QString::number(f.Entero("CondicionIBB")), 1);
    l += NroIngBrutos(f.Texto("NroIngBrutos"), f.Texto("CertCuit"));
    l += CondicionIVA(int(f.Entero("EmpCondIVA")));
    l += camposibb::Nombre(f.Texto("EmpNombre"), 30);
    l += Importe(retencion ? otros : otros - importe, 16, QStringLiteral("Otros conceptos"));
    l += Importe(retencion ? iva : TImporte(), 16, QStringLiteral("IVA"));
    l += Importe(imponible, 16, QStringLiteral("Monto imponible"));
    l += Tasa(f.Importe("Porc"));
    const QString monto = Importe(practicado, 16, QStringLiteral("Importe"));
    return l + monto + monto;
}

// The City's line of a perception (51) or withholding (79) suffered.
QString lineaSufridaAgip(TArchivoIBB archivo, const TEntidadIBB &e, const TFilaDatos &f)
{
    using namespace camposibb;
    QString l = jurisdiccion(f) + cuit(f.Texto("CompCuit")) + fecha(f);
    l += numero(f.Texto("CompPtoVta"), 4);
    const QString monto = Importe(f.Importe("CompTotal"), 11, QStringLiteral("Total"));
    if (archivo == TArchivoIBB::AgipPercepcionesSufridas)
        return l + numero(f.Texto("CompNro"), 8) + QStringLiteral("F")
            + LetraClase(e, int(f.Entero("EmpCondIVA"))) + monto;
    return l + numero(f.Texto("CompNro"), 16) + QStringLiteral("OA")
        + numero(f.Texto("CompNro"), 20) + monto;
}

// The multilateral line of a withholding (79) or perception (51) suffered.
QString lineaSifere(TArchivoIBB archivo, const TFilaDatos &f)
{
    using namespace camposibb;
    const QString monto = Importe(f.Importe("Importe"), 11, QStringLiteral("Importe"));
    if (archivo == TArchivoIBB::SiferePercepciones) {
        const int tipo = int(f.Entero("CompTipo"));
        const char letra = GetLetraTipoComprobante(quint8(tipo));
        if (letra == '\0')
            throw ERenglonIBB(
                QStringLiteral("el tipo de comprobante %1 no tiene letra para el archivo.")
                    .arg(tipo));
        return jurisdiccion(f) + cuit(f.Texto("CompCuit")) + fecha(f)
            + numero(f.Texto("CompPtoVta"), 4) + numero(f.Texto("CompNro"), 8) + QStringLiteral("F")
            + QLatin1Char(letra) + monto;
    }
    const int tipoRef = int(f.Entero("RefTipo"));
    const char letraRef = GetLetraTipoComprobante(quint8(tipoRef));
    const QString letra = TiposFacturasCompra.contiene(tipoRef) && letraRef != '\0'
        ? QString(QLatin1Char(letraRef))
        : QStringLiteral("A");
    const QString pto = f.Texto("RefPtoVta");
    const QString nro = f.Texto("RefNro");
    return jurisdiccion(f) + cuit(f.Texto("CertCuit")) + fecha(f) + numero(pto, 4) + numero(nro, 16)
        + QStringLiteral("F") + letra + numero(pto, 12) + numero(nro, 8) + monto;
}

} // namespace

const TNombresIBB &NombresIBB(TArchivoIBB archivo)
{
    static const TNombresIBB kNombres[] = {
        { QStringLiteral("ARCIBA Retenciones y Percepciones - "),
            QStringLiteral("Retenciones Capital Federal - "),
            QStringLiteral("ARCIBA Retenciones - ") },
        { QStringLiteral("ARCIBA Percepciones Notas de Credito - "),
            QStringLiteral("Percepciones Notas de Credito Capital Federal - "),
            QStringLiteral("ARCIBA Percepciones Notas de Credito - ") },
        { QStringLiteral("ARCIBA Percepciones Sufridas - "),
            QStringLiteral("Percepciones Sufridas Capital Federal - "),
            QStringLiteral("ARCIBA Percepciones Sufridas - ") },
        { QStringLiteral("ARCIBA Retenciones Sufridas - "),
            QStringLiteral("Retenciones Sufridas Capital Federal - "),
            QStringLiteral("ARCIBA Retenciones Sufridas - ") },
        { QStringLiteral("SIFERE Retenciones - "), QStringLiteral("Retenciones Sufridas IBB - "),
            QStringLiteral("Sifere - ") },
        { QStringLiteral("SIFERE Percepciones - "), QStringLiteral("Percepciones Sufridas IBB - "),
            QStringLiteral("Sifere - ") },
    };
    return kNombres[int(archivo)];
}

QString NombreArchivoIBB(TArchivoIBB archivo, int anio, int mes)
{
    return NombresIBB(archivo).Archivo + NombreDelMes(mes) + QString::number(anio)
        + QStringLiteral(".TXT");
}

TEntidadIBB EntidadIBBActual()
{
    TEntidadIBB e;
    if (!DtMod || !DtMod->MyTEntidades->isActive() || DtMod->MyTEntidades->isEmpty())
        return e;
    e.CondIVA = quint8(DtMod->MyTEntidades->fieldByName(QStringLiteral("CodCondIVA")).asInteger());
    e.EmiteFacturaM
        = DtMod->MyTEntidades->fieldByName(QStringLiteral("EmiteFacturaM")).asInteger() != 0;
    return e;
}

void AbrirOperacionesIBB(platform::Query &q, TArchivoIBB archivo, const TPeriodoIB &periodo,
    const QList<qint64> &ptosVta, const std::function<void(const QString &)> &mostrarSql)
{
    QString condicion;
    switch (archivo) {
    case TArchivoIBB::AgipPracticadas:
        condicion = QStringLiteral("(OT.Id_Tributo = 2) AND (OT.Id_Provincia = %1) AND "
                                   "(OT.Id_TipoAnticipoTributo IN (1, 2)) AND "
                                   "(OT.TipoCompCertificado IN (%2))")
                        .arg(kCiudad)
                        .arg(lista(TiposFacturas, { TipoCmp::RetencionIBPagos }));
        break;
    case TArchivoIBB::AgipNotasCredito:
        condicion = QStringLiteral("(OT.Id_Tributo = 2) AND (OT.Id_Provincia = %1) AND "
                                   "(OT.Id_TipoAnticipoTributo = 1) AND "
                                   "(OT.TipoCompCertificado IN (%2))")
                        .arg(kCiudad)
                        .arg(lista(TiposNotasCredito));
        break;
    case TArchivoIBB::AgipPercepcionesSufridas:
        condicion = QStringLiteral("(OT.Id_Tributo = 2) AND (OT.Id_Provincia = %1) AND "
                                   "(OT.Id_TipoAnticipoTributo = 1) AND "
                                   "(OT.TipoCompCertificado IN (%2))")
                        .arg(kCiudad)
                        .arg(lista(TiposFacturasCompra));
        break;
    case TArchivoIBB::AgipRetencionesSufridas:
        condicion = QStringLiteral("(OT.Id_Tributo = 2) AND (OT.Id_Provincia = %1) AND "
                                   "(OT.Id_TipoAnticipoTributo = 2) AND "
                                   "(OT.TipoCompCertificado = %2)")
                        .arg(kCiudad)
                        .arg(TipoCmp::RetencionIB);
        break;
    case TArchivoIBB::SifereRetenciones:
        condicion = QStringLiteral("(OT.TipoCompCertificado = %1)").arg(TipoCmp::RetencionIB);
        break;
    case TArchivoIBB::SiferePercepciones:
        condicion = QStringLiteral("(OT.Id_Tributo = 2) AND (OT.Id_TipoAnticipoTributo = 1) AND "
                                   "(OT.TipoCompCertificado IN (%1))")
                        .arg(lista(TiposFacturasCompra));
        break;
    }
    const bool referencia = archivo == TArchivoIBB::SifereRetenciones;
    const bool practicada
        = archivo == TArchivoIBB::AgipPracticadas || archivo == TArchivoIBB::AgipNotasCredito;
    q.close();
    // clang-format off
    q.setSql({
        QStringLiteral("SELECT OT.Id_OtroTributo, OT.Id_Comprobante, OT.Id_CompCertificado, OT.TipoCompCertificado,"),
        QStringLiteral("  OT.Id_Provincia, OT.Fecha, OT.Concepto, OT.Porc, OT.BaseImp, OT.Importe,"),
        QStringLiteral("  E.TIngBrutos AS CondicionIBB, E.NroIngBrutos, E.Codigo AS CodEmp, E.Nombre AS NomEmp,"),
        QStringLiteral("  E.Nombre AS EmpNombre, E.Nombre AS NombreEmpresa, E.CodCondIVA AS EmpCondIVA,"),
        QStringLiteral("  E.TipoDocumento AS EmpTipoDoc, E.CUIT AS EmpCuit,"),
        QStringLiteral("  ") + SqlNombreAbrevYNroLegal(QStringLiteral("F"), QStringLiteral("TF")) + QStringLiteral(" AS NroCompletoComprobante,"),
        QStringLiteral("  ") + SqlNombreAbrevYNroLegal(QStringLiteral("C"), QStringLiteral("TC")) + QStringLiteral(" AS NroCompletoComprobanteRet,"),
        QStringLiteral("  ") + SqlNombreAbrevYNroLegal(QStringLiteral("F"), QStringLiteral("TF")) + QStringLiteral(" AS Comprobante,"),
        QStringLiteral("  F.TipoComprobante AS CompTipo, F.NroCUIT AS CompCuit, F.NroPtoVta AS CompPtoVta,"),
        QStringLiteral("  F.NroComprobante AS CompNro, F.Total AS CompTotal, F.IVA AS CompIVA, F.TotalOtrosTributos AS CompOtros,"),
        QStringLiteral("  (F.ImpRetPercImpInternos + F.ImpRetPercunitaria + F.ImpRetPercIngBrutos + F.ImpRetPercGanancias"),
        QStringLiteral("   + F.ImpRetPercIVA) AS CompPercepciones,"),
        QStringLiteral("  C.NroCUIT AS CertCuit,"),
        referencia
            ? QStringLiteral("  R.TipoComprobante AS RefTipo, R.NroPtoVta AS RefPtoVta, R.NroComprobante AS RefNro")
            : QStringLiteral("  NULL AS RefTipo, NULL AS RefPtoVta, NULL AS RefNro"),
        QStringLiteral("FROM ComprobantesFacturasOtrosTributos AS OT"),
        QStringLiteral("JOIN Facturas AS F ON F.Id_Comprobante = OT.Id_Comprobante"),
        QStringLiteral("LEFT JOIN TiposComprobantes AS TF ON TF.Tipo = F.TipoComprobante"),
        QStringLiteral("LEFT JOIN Facturas AS C ON C.Id_Comprobante = OT.Id_CompCertificado"),
        QStringLiteral("LEFT JOIN TiposComprobantes AS TC ON TC.Tipo = C.TipoComprobante"),
        QStringLiteral("LEFT JOIN Empresas AS E ON E.Id_Empresa = OT.Id_Empresa"),
        referencia
            ? QStringLiteral("LEFT JOIN Facturas AS R ON R.Id_Comprobante = IFNULL((SELECT CS.Id_ComprobanteAfectado"
                             " FROM ComprobantesAfectadosSaldos AS CS WHERE CS.Id_Comprobante = OT.Id_Comprobante"
                             " AND NOT (CS.Estado IN (3, 22)) ORDER BY CS.Id_CompAfectadosSaldos LIMIT 1),"
                             " OT.Id_CompCertificado)")
            : QString(),
        QStringLiteral("WHERE ") + condicion,
        QStringLiteral("  AND (OT.Fecha >= :desde) AND (OT.Fecha <= :hasta)"),
        QStringLiteral("  AND NOT (F.Estado IN (3, 22))"),
        QStringLiteral("  AND ") + ArmaFiltroSistema(kFiltro, QStringLiteral("OT"))
            + (practicada ? CondicionPtosVta(QStringLiteral("OT"), ptosVta) : QString()),
        QStringLiteral("ORDER BY OT.Fecha, OT.Id_OtroTributo"),
    });
    // clang-format on
    FechaParam(q.paramByName(QStringLiteral("desde")), periodo.Desde);
    FechaParam(q.paramByName(QStringLiteral("hasta")), periodo.Hasta);
    if (mostrarSql)
        mostrarSql(q.sqlText());
    q.open();
}

QString LineaIBB(TArchivoIBB archivo, const TEntidadIBB &entidad, const TFilaDatos &f)
{
    switch (archivo) {
    case TArchivoIBB::AgipPracticadas:
    case TArchivoIBB::AgipNotasCredito:
        return lineaPracticada(archivo, entidad, f);
    case TArchivoIBB::AgipPercepcionesSufridas:
    case TArchivoIBB::AgipRetencionesSufridas:
        return lineaSufridaAgip(archivo, entidad, f);
    case TArchivoIBB::SifereRetenciones:
    case TArchivoIBB::SiferePercepciones:
        break;
    }
    return lineaSifere(archivo, f);
}

namespace camposibb {

QString Importe(const TImporte &x, int ancho, const QString &campo)
{
    QString t = x.Abs().toString(2, TModoRedondeo::Truncar);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    if (t.size() > ancho)
        throw EDesbordeCampo(campo.isEmpty() ? t : campo + QLatin1Char(' ') + t);
    return archivofiscal::Ceros(t, ancho);
}

QString Tasa(const TImporte &x)
{
    QString t = x.Abs().toString(2, TModoRedondeo::Truncar);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return archivofiscal::Ceros(t, 5);
}

QString LetraClase(const TEntidadIBB &entidad, int condIvaReceptor)
{
    switch (GetClaseComprobanteSegunIVA(
        entidad.CondIVA, quint8(condIvaReceptor), entidad.EmiteFacturaM)) {
    case ClaseA:
        return QStringLiteral("A");
    case ClaseB:
        return QStringLiteral("B");
    case ClaseC:
        return QStringLiteral("C");
    default:
        return QStringLiteral("0");
    }
}

QString TipoDocumento(int tipo)
{
    switch (tipo) {
    case 80:
        return QStringLiteral("3");
    case 86:
        return QStringLiteral("2");
    case 87:
        return QStringLiteral("1");
    default:
        return QStringLiteral("0");
    }
}

QString CondicionIVA(int cond)
{
    switch (cond) {
    case 2:
        return QStringLiteral("1");
    case 4:
        return QStringLiteral("3");
    case 7:
        return QStringLiteral("4");
    default:
        return QStringLiteral("0");
    }
}

QString NroIngBrutos(const QString &nroIngBrutos, const QString &cuit)
{
    const QString d = SoloDigitos(nroIngBrutos);
    return Ceros(d.size() > 11 ? SoloDigitos(cuit) : d, 11);
}

QString Nombre(const QString &nombre, int ancho)
{
    // Accents go with their marks: "Peñaloza" is "PENALOZA".
    QString sin;
    for (QChar c : nombre.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            sin += c;
    return archivofiscal::Nombre(sin, ancho, true);
}

TImporte MontoImponible(
    const TImporte &total, const TImporte &otros, const TImporte &iva, const TImporte &base)
{
    const TImporte calculado = total - (otros + iva);
    return (calculado - base).Abs() <= TImporte::DesdeTexto(QStringLiteral("0.01")) ? base
                                                                                    : calculado;
}

} // namespace camposibb
