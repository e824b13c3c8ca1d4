/*
 * Selects the gross-income rows of a period for six kinds of file and formats each row as a
 * fixed-width line. AbrirOperacionesIBB builds a query whose columns depend on the kind, and
 * LineaIBB later reads those columns by alias, so both must be given the same kind and a new field
 * in a line needs its column in the SELECT. LineaIBB hands the row to one of three builders, which
 * take amounts, letters and codes from camposibb. An amount too long for its field throws and
 * stops the file, while a rate is cut to fit.
 */
#include "taxbooks/ingresosbrutos/operacionesibb.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/kzstring.h"
#include "foundation/parametrossql.h"
#include "foundation/tablacasos.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "taxbooks/archivofiscal.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/tiposcomprobantes.h"

#include <array>
#include <limits>

using namespace archivofiscal;

namespace {

constexpr TFiltroSistema kFiltro = 97; // annulled and deleted rows out, current entity
constexpr int kCiudad = 1;

QString lista(const SetOfTipoComprobante &tipos, std::initializer_list<int> mas = {})
{
    SetOfTipoComprobante s = tipos;
    for (int t : mas)
        s.incluir(t);
    // An empty set becomes NULL because "IN ()" is not valid SQL, while "IN (NULL)" is accepted
    // and matches no row.
    const QString t = ConjuntoATexto(s);
    return t.isEmpty() ? QStringLiteral("NULL") : t;
}

// The city's gross income rows whose advance type and certificate voucher type pass these tests.
QString condicionAgip(const QString &anticipo, const QString &certificado)
{
    // Both tests arrive with their operator, such as "= 1" or "IN (1, 2)". The two-argument arg()
    // replaces them in a single pass, so neither text is searched for markers.
    return QStringLiteral("(OT.Id_Tributo = 2) AND (OT.Id_Provincia = %1) AND "
                          "(OT.Id_TipoAnticipoTributo %2) AND "
                          "(OT.TipoCompCertificado %3)")
        .arg(kCiudad)
        .arg(anticipo, certificado);
}

QString enLista(const QString &lista)
{
    return QStringLiteral("IN (") + lista + u')';
}

QString fechaFila(const TFilaDatos &f)
{
    return Fecha(f.Fecha("Fecha"), QStringLiteral("dd/MM/yyyy"));
}

QString jurisdiccion(const TFilaDatos &f)
{
    // The code is the province id plus 900: id 1, the City, gives "901".
    return Ceros(QString::number(f.Entero("Id_Provincia") + 900), 3);
}

QString cuit(const QString &texto)
{
    // Thirteen characters are a CUIT's eleven digits and its two hyphens. The cut keeps a longer
    // text from shifting the columns after it.
    return Izquierda(FormatearCUIT(texto), 13);
}

// A line written field by field into one text: no field makes a text of its own. The builders
// follow the field rules of camposibb.
class TRenglon
{
public:
    explicit TRenglon(qsizetype largo) { m_t.reserve(largo); }
    void Literal(const char *texto) { m_t += QLatin1StringView(texto); }
    void Texto(const QString &texto) { m_t += texto; }
    void Blancos(int ancho) { m_t.resize(m_t.size() + ancho, QLatin1Char(' ')); }
    // The text's digits zero-padded on the left (a longer run keeps its first digits).
    void Digitos(const QString &texto, int ancho)
    {
        // The first pass counts digits to know the padding and the second copies them.
        // "0001-00001234" has 12 digits, so a width of 16 gives four zeros and then 000100001234.
        qsizetype n = 0;
        for (QChar c : texto)
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                ++n;
        if (n < ancho)
            m_t.resize(m_t.size() + ancho - n, QLatin1Char('0'));
        // The counter advances on digits alone, because the && stops before it for other
        // characters; separators do not use up width.
        int puestos = 0;
        for (QChar c : texto)
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && puestos++ < ancho)
                m_t += c;
    }
    void Ceros(const QString &texto, int ancho) { m_t += archivofiscal::Ceros(texto, ancho); }
    // dd/mm/yyyy.
    void Fecha(const QDate &d)
    {
        // The fixed buffer below takes four-digit years, so an invalid date or a year outside 0 to
        // 9999 goes through the general formatter.
        if (!d.isValid() || d.year() < 0 || d.year() > 9999) {
            m_t += archivofiscal::Fecha(d, QStringLiteral("dd/MM/yyyy"));
            return;
        }
        char b[10];
        auto dos = [](char *p, int n) {
            p[0] = char('0' + n / 10);
            p[1] = char('0' + n % 10);
        };
        dos(b, d.day());
        b[2] = '/';
        dos(b + 3, d.month());
        b[5] = '/';
        // The year is written as two pairs of digits: 2026 is 20 and then 26.
        dos(b + 6, d.year() / 100);
        dos(b + 8, d.year() % 100);
        m_t += QLatin1StringView(b, 10);
    }
    void Importe(const TImporte &x, int ancho, QStringView campo)
    {
        // Throws when the amount is longer than the field; campo is the name the user then reads
        // in the message.
        camposibb::AgregarImporte(m_t, x, ancho, campo);
    }
    // A rate passes cortar, so it loses its last characters where an amount would stop the file.
    void Tasa(const TImporte &x) { camposibb::AgregarImporte(m_t, x, 5, {}, true); }
    // Moves the text out, which leaves the builder spent: call it once, after the last field.
    QString Tomar() { return std::move(m_t); }

private:
    QString m_t;
};

// The City's line of a withholding or perception made (21 fields), or on a credit note (13).
QString lineaPracticada(TArchivoIBB archivo, const TEntidadIBB &e, const TFilaDatos &f)
{
    using namespace camposibb;
    const int certificado = int(f.Entero("TipoCompCertificado"));
    const bool notaCredito = archivo == TArchivoIBB::AgipNotasCredito;
    const bool retencion = certificado == TipoCmp::RetencionIBPagos;
    // The null text makes the writer skip the row. AbrirOperacionesIBB already limits this kind to
    // the same voucher types, so the test matters for rows that come from another query.
    if (!notaCredito && !retencion && !TiposFacturas.contiene(certificado))
        return {};
    const QDate dia = f.Fecha("Fecha");
    const QString nro = f.Texto("CompNro");
    const QString letra = LetraClase(e, int(f.Entero("EmpCondIVA")));
    const TImporte total = f.Importe("CompTotal");
    const TImporte importe = f.Importe("Importe");
    // Room for either layout without growing: the credit note line adds up to 123 characters and
    // the other one to 215.
    TRenglon l(256);
    // The credit note's line is complete in this branch and returns before the VAT and other taxes
    // are read. The row's number and date are each written twice.
    if (notaCredito) {
        l.Literal("2");
        l.Digitos(nro, 16);
        l.Fecha(dia);
        l.Importe(total, 16, u"Monto de la nota de crédito");
        l.Blancos(16);
        l.Literal("09");
        l.Texto(letra);
        l.Digitos(nro, 16);
        l.Digitos(f.Texto("CertCuit"), 11);
        l.Literal("014");
        l.Fecha(dia);
        l.Importe(importe, 16, u"Percepción");
        l.Tasa(f.Importe("Porc"));
        return l.Tomar();
    }
    const TImporte iva = f.Importe("CompIVA");
    // The voucher's other taxes: its total of them for a withholding, the sum of its five
    // perceptions for a perception.
    const TImporte otros = f.Importe("CompOtros");
    // The row's own base is preferred when it agrees with the computed one to the cent, so this
    // value may differ by 0.01 from the total less taxes.
    const TImporte imponible = MontoImponible(total, otros, iva, f.Importe("BaseImp"));
    const QString certCuit = f.Texto("CertCuit");
    l.Literal(retencion ? "1029" : "2029");
    l.Fecha(dia);
    // The blank after "03" stands where a perception has its class letter. Both forms take three
    // characters, which keeps the following columns in place.
    if (retencion)
        l.Literal("03 ");
    else {
        l.Literal("01");
        l.Texto(letra);
    }
    l.Digitos(nro, 16);
    l.Fecha(dia);
    // A withholding's amount is added up again from its parts, so it equals the sum of the three
    // fields written further on. With a total of 121.00, VAT of 21.00 and a row base of 99.99, the
    // line says 120,99. A perception writes the voucher's total as it is.
    l.Importe(retencion ? otros + iva + imponible : total, 16, u"Monto del comprobante de origen");
    l.Blancos(16);
    l.Texto(TipoDocumento(int(f.Entero("EmpTipoDoc"))));
    // A withholding takes the CUIT from its certificate, a perception from the company's record.
    l.Digitos(retencion ? certCuit : f.Texto("EmpCuit"), 11);
    l.Ceros(QString::number(f.Entero("CondicionIBB")), 1);
    l.Texto(NroIngBrutos(f.Texto("NroIngBrutos"), certCuit));
    l.Texto(CondicionIVA(int(f.Entero("EmpCondIVA"))));
    l.Texto(camposibb::Nombre(f.Texto("NomEmp"), 30));
    // For a perception, otros includes the perception this row reports, so it is taken out: 150.00
    // in all with 30.00 here leaves 120.00.
    l.Importe(retencion ? otros : otros - importe, 16, u"Otros conceptos");
    // A perception writes zero here, which still fills the field: "0000000000000,00".
    l.Importe(retencion ? iva : TImporte(), 16, u"IVA");
    l.Importe(imponible, 16, u"Monto imponible");
    l.Tasa(f.Importe("Porc"));
    // Writing an amount cuts its decimals, so this one is rounded beforehand: 10.005 goes out as
    // 10,01 and not 10,00. Both closing fields carry the same figure.
    const TImporte practicado = importe.Redondear(2, TModoRedondeo::MitadAlejandoseDeCero);
    l.Importe(practicado, 16, u"Importe");
    l.Importe(practicado, 16, u"Importe");
    return l.Tomar();
}

// The City's line of a perception (51) or withholding (79) suffered.
QString lineaSufridaAgip(TArchivoIBB archivo, const TEntidadIBB &e, const TFilaDatos &f)
{
    using namespace camposibb;
    // Both suffered kinds share this head and the point of sale that follows; they part at the
    // voucher number.
    QString l = jurisdiccion(f) + cuit(f.Texto("CompCuit")) + fechaFila(f);
    l += CerosDigitos(f.Texto("CompPtoVta"), 4);
    // Eleven characters hold up to 99999999,99. A larger total throws, and the message calls the
    // field "Total".
    const QString monto = Importe(f.Importe("CompTotal"), 11, QStringLiteral("Total"));
    if (archivo == TArchivoIBB::AgipPercepcionesSufridas)
        return l + CerosDigitos(f.Texto("CompNro"), 8) + QStringLiteral("F")
            + LetraClase(e, int(f.Entero("EmpCondIVA"))) + monto;
    // A withholding writes its number twice, in 16 digits and again in 20 after "OA", where a
    // perception writes it once in 8.
    return l + CerosDigitos(f.Texto("CompNro"), 16) + QStringLiteral("OA")
        + CerosDigitos(f.Texto("CompNro"), 20) + monto;
}

// The multilateral line of a withholding (79) or perception (51) suffered.
QString lineaSifere(TArchivoIBB archivo, const TFilaDatos &f)
{
    using namespace camposibb;
    // Formatted before the kinds part, so an amount beyond 99999999,99 refuses the row in either
    // of them.
    const QString monto = Importe(f.Importe("Importe"), 11, QStringLiteral("Importe"));
    if (archivo == TArchivoIBB::SiferePercepciones) {
        const int tipo = int(f.Entero("CompTipo"));
        const char letra = GetLetraTipoComprobante(quint8(tipo));
        // A type without a letter refuses the row instead of writing a null character into the
        // line. EscribirArchivoIBB catches the exception and puts the voucher's name before this
        // text.
        if (letra == '\0')
            throw ERenglonIBB(
                QStringLiteral("el tipo de comprobante %1 no tiene letra para el archivo.")
                    .arg(tipo));
        return jurisdiccion(f) + cuit(f.Texto("CompCuit")) + fechaFila(f)
            + CerosDigitos(f.Texto("CompPtoVta"), 4) + CerosDigitos(f.Texto("CompNro"), 8)
            + QStringLiteral("F") + QLatin1Char(letra) + monto;
    }
    const int tipoRef = int(f.Entero("RefTipo"));
    const char letraRef = GetLetraTipoComprobante(quint8(tipoRef));
    // The reference is whatever voucher the query's R join found. Only a purchase invoice type
    // that has a letter gives its own; any other type goes as "A".
    const QString letra = TiposFacturasCompra.contiene(tipoRef) && letraRef != '\0'
        ? QString(QLatin1Char(letraRef))
        : QStringLiteral("A");
    const QString pto = f.Texto("RefPtoVta");
    const QString nro = f.Texto("RefNro");
    // The reference number appears twice with different widths. Point of sale 3 and number 1234
    // give "0003" and "0000000000001234" first, then "000000000003" and "00001234" after the
    // letter.
    return jurisdiccion(f) + cuit(f.Texto("CertCuit")) + fechaFila(f) + CerosDigitos(pto, 4)
        + CerosDigitos(nro, 16) + QStringLiteral("F") + letra + CerosDigitos(pto, 12)
        + CerosDigitos(nro, 8) + monto;
}

} // namespace

const TNombresIBB &NombresIBB(TArchivoIBB archivo)
{
    // The entries are found by the enum's numeric value, so they must stay in the order of
    // TArchivoIBB. A kind inserted there without its entry here would give the later kinds the
    // wrong names. The table is static, so the returned reference stays valid.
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
    // Without the data module, or with no entity row open, the defaults stand: condition 0 and no
    // M invoices.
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
        // Advance type 1 goes with perceptions and 2 with withholdings, as the cases below show.
        // This file takes both, so its voucher types join invoices and the payment withholding
        // certificate.
        condicion = condicionAgip(QStringLiteral("IN (1, 2)"),
            enLista(lista(TiposFacturas, { TipoCmp::RetencionIBPagos })));
        break;
    case TArchivoIBB::AgipNotasCredito:
        condicion = condicionAgip(QStringLiteral("= 1"), enLista(lista(TiposNotasCredito)));
        break;
    case TArchivoIBB::AgipPercepcionesSufridas:
        condicion = condicionAgip(QStringLiteral("= 1"), enLista(lista(TiposFacturasCompra)));
        break;
    case TArchivoIBB::AgipRetencionesSufridas:
        condicion = condicionAgip(
            QStringLiteral("= 2"), QStringLiteral("= ") + QString::number(TipoCmp::RetencionIB));
        break;
    case TArchivoIBB::SifereRetenciones:
        // The two multilateral kinds have no province test: rows of every jurisdiction come in,
        // and each row's Id_Provincia becomes its code in the line.
        condicion = QStringLiteral("(OT.TipoCompCertificado = %1)").arg(TipoCmp::RetencionIB);
        break;
    case TArchivoIBB::SiferePercepciones:
        condicion = QStringLiteral("(OT.Id_Tributo = 2) AND (OT.Id_TipoAnticipoTributo = 1) AND "
                                   "(OT.TipoCompCertificado IN (%1))")
                        .arg(lista(TiposFacturasCompra));
        break;
    }
    // These flags steer the columns and the joins alike. A column of C, TC or R without its join
    // makes the query fail, so change both places together.
    const bool practicada
        = archivo == TArchivoIBB::AgipPracticadas || archivo == TArchivoIBB::AgipNotasCredito;
    const bool sifere
        = archivo == TArchivoIBB::SifereRetenciones || archivo == TArchivoIBB::SiferePercepciones;
    const bool referencia = archivo == TArchivoIBB::SifereRetenciones;
    // Each kind reads only what its lines, its grid and its messages take: a 100,000-row month
    // pays for every column on every row.
    QStringList sql { QStringLiteral("SELECT OT.Id_OtroTributo, OT.Fecha, OT.Importe,"),
        QStringLiteral("  E.Codigo AS CodEmp, E.Nombre AS NomEmp,"),
        QStringLiteral("  ") + SqlNombreAbrevYNroLegal(QStringLiteral("F"), QStringLiteral("TF"))
            + QStringLiteral(" AS NroCompletoComprobante,") };
    // Each piece must end in a comma while another follows. The certificate's columns, added last,
    // end without one.
    const auto columnas = [&sql](const QString &texto) { sql << QStringLiteral("  ") + texto; };
    if (practicada) {
        columnas(QStringLiteral("OT.TipoCompCertificado, OT.Porc, OT.BaseImp,"));
        columnas(QStringLiteral("E.TIngBrutos AS CondicionIBB, E.NroIngBrutos, "
                                "E.CodCondIVA AS EmpCondIVA, E.TipoDocumento AS EmpTipoDoc, "
                                "E.CUIT AS EmpCuit,"));
        columnas(QStringLiteral("F.NroComprobante AS CompNro, F.Total AS CompTotal, "
                                "F.IVA AS CompIVA,"));
        // The voucher's other taxes as the City's line takes them: its total of them under a
        // withholding certificate, the sum of its five perceptions under an invoice.
        columnas(QStringLiteral("IF(OT.TipoCompCertificado = %1, F.TotalOtrosTributos, "
                                "F.ImpRetPercImpInternos + F.ImpRetPercunitaria + "
                                "F.ImpRetPercIngBrutos + F.ImpRetPercGanancias + "
                                "F.ImpRetPercIVA) AS CompOtros,")
                     .arg(TipoCmp::RetencionIBPagos));
    } else {
        // The made kinds do not read the province, since their condition already fixes it to the
        // City.
        columnas(QStringLiteral("OT.Id_Provincia,"));
        if (sifere)
            columnas(QStringLiteral("OT.Concepto, OT.Porc,"));
        // The reference's fields take the place of the voucher's here, which is why lineaSifere
        // reads Ref names for withholdings and Comp names for perceptions.
        if (referencia)
            columnas(QStringLiteral("R.TipoComprobante AS RefTipo, R.NroPtoVta AS RefPtoVta, "
                                    "R.NroComprobante AS RefNro,"));
        else
            columnas(QStringLiteral("F.TipoComprobante AS CompTipo, F.NroCUIT AS CompCuit, "
                                    "F.NroPtoVta AS CompPtoVta, F.NroComprobante AS CompNro,"));
        if (!sifere)
            columnas(QStringLiteral("F.Total AS CompTotal, E.CodCondIVA AS EmpCondIVA,"));
    }
    // The certificate: its CUIT for the made and the multilateral withholdings, its name for the
    // City's grids.
    const bool certificado = !sifere || referencia;
    // The + binds tighter than the ?:, so the certificate's name belongs to the City's branch
    // alone. SiferePercepciones is the one kind without a certificate; its list ends at a column
    // with a comma, which must be removed before FROM.
    if (certificado)
        columnas(sifere ? QStringLiteral("C.NroCUIT AS CertCuit")
                        : QStringLiteral("C.NroCUIT AS CertCuit, ")
                    + SqlNombreAbrevYNroLegal(QStringLiteral("C"), QStringLiteral("TC"))
                    + QStringLiteral(" AS NroCompletoComprobanteRet"));
    else
        sql.last().chop(1); // the last column's comma
    // clang-format off
    sql << QStringLiteral("FROM ComprobantesFacturasOtrosTributos AS OT")
        << QStringLiteral("JOIN Facturas AS F ON F.Id_Comprobante = OT.Id_Comprobante")
        << QStringLiteral("LEFT JOIN TiposComprobantes AS TF ON TF.Tipo = F.TipoComprobante");
    // A left join keeps a row whose certificate does not exist, with null certificate fields. The
    // join to F above is an inner one, so a row without its voucher drops out.
    if (certificado)
        sql << QStringLiteral("LEFT JOIN Facturas AS C ON C.Id_Comprobante = OT.Id_CompCertificado");
    if (certificado && !sifere)
        sql << QStringLiteral("LEFT JOIN TiposComprobantes AS TC ON TC.Tipo = C.TipoComprobante");
    sql << QStringLiteral("LEFT JOIN Empresas AS E ON E.Id_Empresa = OT.Id_Empresa");
    // Finds one reference voucher for each withholding: the first one its voucher settles, leaving
    // out settlements in state 3 or 22, or else the certificate itself. LIMIT 1 matters for the
    // totals, since a collection that settles three invoices would otherwise list the same
    // withholding three times.
    if (referencia)
        sql << QStringLiteral("LEFT JOIN Facturas AS R ON R.Id_Comprobante = IFNULL((SELECT CS.Id_ComprobanteAfectado"
                              " FROM ComprobantesAfectadosSaldos AS CS WHERE CS.Id_Comprobante = OT.Id_Comprobante"
                              " AND NOT (CS.Estado IN (3, 22)) ORDER BY CS.Id_CompAfectadosSaldos LIMIT 1),"
                              " OT.Id_CompCertificado)");
    // Both ends of the period are included. The id after the date in the ORDER BY fixes the order
    // of rows of the same day, so the file comes out the same on each run.
    sql << QStringLiteral("WHERE ") + condicion
        << QStringLiteral("  AND (OT.Fecha >= :desde) AND (OT.Fecha <= :hasta)")
        << QStringLiteral("  AND NOT (F.Estado IN (3, 22))")
        << QStringLiteral("  AND ") + ArmaFiltroSistema(kFiltro, QStringLiteral("OT"))
            + (practicada ? CondicionPtosVta(QStringLiteral("OT"), ptosVta) : QString())
        << QStringLiteral("ORDER BY OT.Fecha, OT.Id_OtroTributo");
    // clang-format on
    q.close();
    // The text goes in before the parameters are looked up by name, because the names :desde and
    // :hasta come from it.
    q.setSql(sql);
    FechaParam(q.paramByName(QStringLiteral("desde")), periodo.Desde);
    FechaParam(q.paramByName(QStringLiteral("hasta")), periodo.Hasta);
    // Handed over before the open, so the caller has the text even when the query fails.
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
    // The two SIFERE kinds leave the switch for the last return, which also gives the function a
    // value on every path.
    case TArchivoIBB::SifereRetenciones:
    case TArchivoIBB::SiferePercepciones:
        break;
    }
    return lineaSifere(archivo, f);
}

namespace camposibb {

void AgregarImporte(QString &linea, const TImporte &x, int ancho, QStringView campo, bool cortar)
{
    // The cents of the absolute value, cut; written as digits with "," before the last two.
    TImporte::TCrudo m = x.Crudo();
    if (m < 0)
        m = -m;
    // Integer division drops what lies beyond the cents: 12.349 becomes 1234.
    const TImporte::TCrudo centavos = m / (TImporte::Unidad / 100);
    // Enough for the longest unsigned 128-bit number, 39 digits, and the comma.
    char b[48];
    char *const fin = b + sizeof b;
    char *p = fin;
    // Writes backwards from the end of the buffer: 1234 cents puts down 4, 3, the comma, 2 and 1,
    // which reads "12,34". The do loop writes at least one whole digit, so 5 cents is "0,05".
    auto escribir = [&p](auto c) {
        for (int i = 0; i < 2; ++i, c /= 10)
            *--p = char('0' + int(c % 10));
        *--p = ',';
        do {
            *--p = char('0' + int(c % 10));
            c /= 10;
        } while (c != 0);
    };
    // Machine words for every amount a field can hold.
    if (centavos <= TImporte::TCrudo(std::numeric_limits<quint64>::max()))
        escribir(quint64(centavos));
    else
        escribir(static_cast<unsigned __int128>(centavos));
    const int largo = int(fin - p);
    if (largo > ancho) {
        // The exception carries the amount as text, after the field's name when there is one, so
        // the user can see what did not fit.
        if (!cortar)
            throw EDesbordeCampo(campo.isEmpty()
                    ? QString::fromLatin1(p, largo)
                    : campo.toString() + QLatin1Char(' ') + QString::fromLatin1(p, largo));
        // Keeps the leading characters: a rate of 100.00 is "100,00", which in five becomes
        // "100,0".
        linea += QLatin1StringView(p, ancho);
        return;
    }
    // Zeros go in before the digits: 12.34 in a width of 11 is "00000012,34".
    linea.resize(linea.size() + ancho - largo, QLatin1Char('0'));
    linea += QLatin1StringView(p, largo);
}

QString Importe(const TImporte &x, int ancho, const QString &campo)
{
    QString r;
    r.reserve(ancho);
    AgregarImporte(r, x, ancho, campo);
    return r;
}

QString Tasa(const TImporte &x)
{
    QString r;
    r.reserve(5);
    AgregarImporte(r, x, 5, {}, true);
    return r;
}

QString LetraClase(const TEntidadIBB &entidad, int condIvaReceptor)
{
    // A class other than A, B or C gives "0", so the letter keeps its single column.
    return TextoSegunTabla(GetClaseComprobanteSegunIVA(
                               entidad.CondIVA, quint8(condIvaReceptor), entidad.EmiteFacturaM),
        { { ClaseA, "A" }, { ClaseB, "B" }, { ClaseC, "C" } }, "0");
}

QString TipoDocumento(int tipo)
{
    return TextoSegunTabla(tipo, { { 80, "3" }, { 86, "2" }, { 87, "1" } }, "0");
}

QString CondicionIVA(int cond)
{
    return TextoSegunTabla(cond, { { 2, "1" }, { 4, "3" }, { 7, "4" } }, "0");
}

QString NroIngBrutos(const QString &nroIngBrutos, const QString &cuit)
{
    const QString d = SoloDigitos(nroIngBrutos);
    // A number of 12 digits or more is replaced whole by the CUIT, not cut, since its first 11
    // digits would be another number.
    return Ceros(d.size() > 11 ? SoloDigitos(cuit) : d, 11);
}

QString Nombre(const QString &nombre, int ancho)
{
    // Accents go with their marks: "Peñaloza" is "PENALOZA". Each character is decomposed on its
    // own (the letters of the first 256 once for all).
    static const std::array<QString, 256> kLatin1 = [] {
        std::array<QString, 256> r;
        for (int u = 0; u < 256; ++u)
            for (QChar c : QString(QChar(u)).normalized(QString::NormalizationForm_D))
                if (c.category() != QChar::Mark_NonSpacing)
                    r[size_t(u)] += c;
        return r;
    }();
    QString sin;
    sin.reserve(nombre.size());
    for (qsizetype i = 0; i < nombre.size(); ++i) {
        const QChar c = nombre[i];
        if (c.unicode() < 0x80)
            sin += c;
        else if (c.unicode() < 0x100)
            sin += kLatin1[c.unicode()];
        else {
            // Beyond Latin-1 (a surrogate pair stays together).
            const qsizetype n = c.isHighSurrogate() && i + 1 < nombre.size() ? 2 : 1;
            for (QChar d : nombre.mid(i, n).normalized(QString::NormalizationForm_D))
                if (d.category() != QChar::Mark_NonSpacing)
                    sin += d;
            // Skips the second half of a surrogate pair; the loop's own increment covers the
            // first.
            i += n - 1;
        }
    }
    // The width is applied last because removing marks can shorten the text: an "n" followed by a
    // separate tilde is two characters before and one after.
    return archivofiscal::Nombre(sin, ancho, true);
}

TImporte MontoImponible(
    const TImporte &total, const TImporte &otros, const TImporte &iva, const TImporte &base)
{
    constexpr TImporte kCentavo = TImporte::DesdeCrudo(TImporte::Unidad / 100);
    const TImporte calculado = total - (otros + iva);
    // With a total of 121.00 and VAT of 21.00 the computed base is 100.00. A row base of 99.99 is
    // kept, while 99.98 gives way to 100.00.
    return (calculado - base).Abs() <= kCentavo ? base : calculado;
}

} // namespace camposibb
