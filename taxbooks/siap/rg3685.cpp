/*
 * Builds the monthly purchase or sales records of RG 3685, from the database to the text files and
 * the printed report. ArmarCompsTMP leaves the month's vouchers in CompsTMP, a temporary table of
 * the connection, and LeerEntradaRG3685 must read it on that same connection to load vouchers,
 * rates and optionally the companies' master data into memory. From there the record builders use
 * only that memory: each voucher is either rejected with a message or turned into fixed-width
 * lines, and its id goes to IdsOK or IdsError. EscribirArchivosRG3685 saves the lines, while
 * SumasRG3685 goes back to the database with the two id lists for the totals that
 * ArmarInformeRG3685 prints. BorrarCompsTMP removes the tables when the work is over.
 */
#include "taxbooks/siap/rg3685.h"

#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/kznumeros.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "taxbooks/archivofiscal.h"
#include "taxbooks/datoslibroiva.h"
#include "taxbooks/siap/regimenessiap.h"
#include "treasury/divisas.h"
#include "vouchers/listadocolumnas.h"
#include "vouchers/tiposcomprobantes.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QProgressDialog>

using namespace archivofiscal;

namespace {

constexpr auto kTruncar = TModoRedondeo::Truncar;
// Values of CodCondIva, whether it comes from the voucher or from the company's master row. The
// first relaxes the document check in sales; the second leaves a purchase without rate lines and
// with a rate count of 0.
constexpr int kConsumidorFinal = 1;
constexpr int kExento = 4;

// All money fields of the records go through here, so they share one width, 15, and are truncated
// instead of rounded. The field name travels along to identify the amount if it does not fit.
QString importeRegistro(const TImporte &x, const char *campo)
{
    return ImporteCentavos(x, 15, kTruncar, TSigno::MenosDelante, 0, QString::fromLatin1(campo));
}

// Fills an amount field for which the voucher carries no figure. Its 15 zeros must match the width
// used by importeRegistro, or every later field of the line would shift.
QString cero15()
{
    return QString(15, QLatin1Char('0'));
}

// True when the text holds a digit from 1 to 9. Empty text, "0000" and "-" all give false, "0003"
// gives true, so a number made only of zeros counts as no number.
bool tieneDigitoSignificativo(const QString &texto)
{
    for (QChar c : texto)
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9'))
            return true;
    return false;
}

// Only the first character of the stored currency is looked up, and an empty one is taken as 'P'.
// The empty case must be tested first because at(0) needs at least one character.
QString moneda(const QString &divisa)
{
    return Izquierda(GetCodigoAFIPDivisa(divisa.isEmpty() ? QChar(u'P') : divisa.at(0)), 3);
}

// Unlike the amounts, which are truncated, the exchange rate is rounded half away from zero.
QString cotizacion(const TImporte &x)
{
    return DecimalDigitos(
        x, 6, 10, TModoRedondeo::MitadAlejandoseDeCero, QStringLiteral("Cotización"));
}

// Gives the VAT condition, document type and CUIT that the record is checked with. The master row
// wins when it was asked for and the company is in it; otherwise the data stored in the voucher is
// used, so a company without a master row still gets an identity. The three values are filled by
// position.
TIdentidadRG3685 identidad(const TEntradaRG3685 &e, const TComprobanteRG3685 &c)
{
    if (e.DesdeMaestro) {
        const auto it = e.Maestro.constFind(c.IdEmpresa);
        if (it != e.Maestro.constEnd())
            return *it;
    }
    return { c.CodCondIva, c.TipoDocEmpresa, c.NroCUIT };
}

// Starts the report row as accepted, with "OK" as its message; rechazar overwrites that later if
// needed. The amounts and the CUIT are the voucher's own, even when the record was checked with
// the master's identity.
TResultadoRG3685 resultado(const TComprobanteRG3685 &c, TRegistroRG3685 r)
{
    TResultadoRG3685 x;
    x.Id = c.Id;
    x.Fecha = c.Fecha;
    x.ComprobanteCompleto = c.ComprobanteCompleto;
    x.CodigoEmpresa = c.CodigoEmpresa;
    x.NombreEmpresa = c.NombreEmpresa;
    x.NroCUIT = c.NroCUIT;
    x.SubTotal = c.SubTotal;
    x.IVA = c.IVA;
    x.Total = c.Total;
    x.Monotributo = c.Monotributo;
    x.NetoGravado = c.NetoGravado;
    x.NetoNoGravado = c.NetoNoGravado;
    x.TRegistro
        = r == TRegistroRG3685::Ventas ? QStringLiteral("Ventas") : QStringLiteral("Compras");
    x.Msj = QStringLiteral("OK");
    return x;
}

// Keeps a rejected voucher in the results, so the report shows it with its reason, and puts its id
// in IdsError. The id is read before x is moved into the list; after the move x must not be used.
void rechazar(TSalidaRG3685 &s, TResultadoRG3685 x, const char *mensaje)
{
    x.Msj = QString::fromUtf8(mensaje);
    x.EsError = true;
    s.IdsError << x.Id;
    s.Resultados.push_back(std::move(x));
}

// Rates of a voucher, or an empty list when it has none. The empty vector is static because a
// reference is returned and must outlive the call; constFind is used so that asking does not add
// an entry to the hash.
const std::vector<TTasaRG3685> &tasasDe(const TEntradaRG3685 &e, qint64 id)
{
    static const std::vector<TTasaRG3685> kNinguna;
    const auto it = e.Tasas.constFind(id);
    return it == e.Tasas.constEnd() ? kNinguna : *it;
}

// Cuts to cents toward zero: 10.129 becomes 10.12 and -10.129 becomes -10.12.
TImporte trunc2(const TImporte &x)
{
    return x.Redondear(2, kTruncar);
}

// Asks whether to go on at vouchers 0, 256, 512 and so on, because the callback repaints a window
// and calling it for each voucher would slow the walk. Without a callback the walk cannot be
// cancelled.
bool avanzar(const std::function<bool(int)> &seguir, size_t i)
{
    return !seguir || (i & 255) != 0 || seguir(int(i));
}

// Walks the vouchers in order: armar writes the lines of one and returns nullptr, or returns
// why it is rejected before writing any. A field that overflows rejects the whole file, naming
// the voucher.
template <typename Armar>
bool recorrer(const TEntradaRG3685 &e, TSalidaRG3685 &s, TRegistroRG3685 registro,
    const std::function<bool(int)> &seguir, Armar armar)
{
    // Clears what an earlier run left. On cancel or overflow the output keeps the vouchers done up
    // to then, so callers may use it only after a true return.
    s = {};
    for (size_t i = 0; i < e.Comprobantes.size(); ++i) {
        if (!avanzar(seguir, i))
            return false;
        const TComprobanteRG3685 &c = e.Comprobantes[i];
        try {
            TResultadoRG3685 r = resultado(c, registro);
            // The non-null pointer is the rejection text. All of armar's checks therefore have to
            // come before its first line is added, since nothing removes lines already written for
            // a rejected voucher.
            if (const char *error = armar(c, identidad(e, c))) {
                rechazar(s, std::move(r), error);
                continue;
            }
            s.IdsOK << c.Id;
            s.Resultados.push_back(std::move(r));
        } catch (const EDesbordeCampo &x) {
            // The field error knows only which field overflowed; here it gains the voucher and the
            // company name so the user can find it. The exception leaves the loop, unlike a
            // rejection, which goes on with the next voucher.
            throw EDesbordeRG3685(
                c.ComprobanteCompleto + QStringLiteral(" de ") + c.NombreEmpresa, x.Detalle);
        }
    }
    return true;
}

} // namespace

// Turns an id of the rate table into the code written in a purchase rate line: 1 and 2 become 3, 7
// becomes 8, and the rest, such as 5, pass unchanged.
int CodigoAlicuotaRG3685(int idTasaIVA)
{
    if (idTasaIVA == 1 || idTasaIVA == 2)
        return 3;
    if (idTasaIVA == 7)
        return 8;
    return idTasaIVA;
}

// Runs the sales checks in a fixed order, and the first that fails gives the message, so a voucher
// with several problems shows one. A voucher that passes adds one line to Comprobantes and one to
// Alicuotas for each of its rates.
bool ArmarRegistrosVentasRG3685(
    const TEntradaRG3685 &e, TSalidaRG3685 &s, const std::function<bool(int)> &seguir)
{
    return recorrer(e, s, TRegistroRG3685::Ventas, seguir,
        [&](const TComprobanteRG3685 &c, const TIdentidadRG3685 &id) -> const char * {
            const QString documento = SoloDigitos(id.Cuit);
            const std::vector<TTasaRG3685> &tasas = tasasDe(e, c.Id);
            // A final consumer may go without a document below 1000: a sale of 999.99 passes, one
            // of 1000.00 with no digits in the document is refused. The other VAT conditions need
            // a valid CUIT whatever the amount.
            if (id.CodCondIva == kConsumidorFinal && c.Total >= TImporte(1000)
                && documento.isEmpty()) {
                return "ERROR : debe especificar nro. DNI para esta operación";
            }
            if (id.CodCondIva != kConsumidorFinal && !ValidarCUIT(id.Cuit, false)) {
                return "ERROR : Nro. CUIT Invalido";
            }
            // Only letter C types may come without VAT rates; such a voucher writes a count of 0
            // and no rate lines.
            if (tasas.empty() && !TiposLetraC.contiene(c.Tipo)) {
                return "ERROR : El Comprobante no posee Alicuotas de IVA";
            }
            // A number that is empty or all zeros marks a voucher still without its number, and it
            // is left out of the file.
            if (!tieneDigitoSignificativo(c.NroComprobante)) {
                return "ERROR : El Comprobante no posee nro. o Sin Autorizar";
            }
            // Credit notes are written without sign: -121.00 goes out as 121.00. In other types a
            // negative amount keeps its minus, except NetoNoGravado, which is written without sign
            // for all of them.
            const bool credito = TiposNotasCredito.contiene(c.Tipo);
            auto abs = [credito](const TImporte &x) { return credito ? x.Abs() : x; };
            const QString pto = CerosDigitos(c.NroPtoVta, 5);
            const QString nro = CerosDigitos(c.NroComprobante, 20);
            const QString fecha = Fecha(c.Fecha, QStringLiteral("yyyyMMdd"));
            QString l;
            l += fecha;
            l += Ceros(QString::number(c.TipoAFIP), 3);
            // The number goes in twice because the record has room for a range, from and to, and
            // each voucher here is a range of one.
            l += pto + nro + nro;
            // A document with no digit other than zero is written as type 99, whatever type is
            // stored, followed by 20 zeros.
            l += tieneDigitoSignificativo(documento) ? Ceros(QString::number(id.TipoDoc), 2)
                                                     : QStringLiteral("99");
            l += Ceros(documento, 20);
            l += Nombre(c.NombreEmpresa, 30, true);
            l += importeRegistro(abs(c.Total), "Total");
            l += importeRegistro(c.NetoNoGravado.Abs(), "NetoNoGravado");
            l += cero15() + cero15() + cero15();
            l += importeRegistro(abs(c.ImpRetPercIngBrutos), "ImpRetPercIngBrutos");
            l += cero15();
            l += importeRegistro(abs(c.ImpRetPercImpInternos), "ImpRetPercImpInternos");
            l += moneda(c.Divisa);
            l += cotizacion(c.CotizacionDivisa);
            // Capped at 9 because the count has a single position; two digits would move the rest
            // of the line.
            l += QString::number(qMin<size_t>(tasas.size(), 9));
            l += c.IVA.EsCero() && TiposNotasDebito.contiene(c.Tipo) ? QStringLiteral("E")
                                                                     : QStringLiteral("C");
            l += cero15();
            l += fecha;
            s.Comprobantes << l;
            // The rate lines have no voucher id: they refer to their voucher by type code, point
            // of sale and number, here with the code of the base type.
            const QString tipoBase = Ceros(QString::number(c.TipoAFIPBase), 3);
            for (const TTasaRG3685 &t : tasas)
                s.Alicuotas << tipoBase + pto + nro
                        + importeRegistro(abs(t.NetoGravado), "NetoGravado")
                        + Ceros(QString::number(t.IdTasaIVA), 4)
                        + importeRegistro(abs(t.ImporteIVA), "IVA");
            return nullptr;
        });
}

// Builds the purchase records. Checks come first (CUIT, then the total of letter A vouchers, then
// the rates against the voucher), and the amounts they work out, noGravado, total and creditoIva,
// are the ones written afterwards.
bool ArmarRegistrosComprasRG3685(
    const TEntradaRG3685 &e, TSalidaRG3685 &s, const std::function<bool(int)> &seguir)
{
    return recorrer(e, s, TRegistroRG3685::Compras, seguir,
        [&](const TComprobanteRG3685 &c, const TIdentidadRG3685 &id) -> const char * {
            const QString cuit = SoloDigitos(id.Cuit);
            // An empty CUIT gives a null character, which matches none of the comparisons below
            // and avoids reading position 0 of an empty text.
            const QChar primero = cuit.isEmpty() ? QChar() : cuit.at(0);
            // Besides the validity check, a first digit of 1 or of 4 to 9 is refused: a CUIT
            // starting with 20 or 30 gets past this test, one starting with 50 does not.
            if (!ValidarCUIT(id.Cuit, false) || primero == QLatin1Char('1')
                || (primero >= QLatin1Char('4') && primero <= QLatin1Char('9'))) {
                return "ERROR : Nro. CUIT Invalido";
            }
            const bool letraA = TiposLetraA.contiene(c.Tipo);
            const bool letraB = TiposLetraB.contiene(c.Tipo);
            const bool letraC = TiposLetraC.contiene(c.Tipo);
            // The untaxed amount depends on the letter. For A it is the voucher's own without sign
            // or, when that is zero, the untaxed concepts found among its perceptions; for B and C
            // it is zero; for other types it stays as stored, sign included.
            TImporte noGravado = c.NetoNoGravado;
            if (letraA) {
                noGravado = c.NetoNoGravado.Abs();
                if (noGravado.EsCero())
                    noGravado = c.ConceptosNoGravados;
            }
            if (letraB || letraC)
                noGravado = TImporte();
            // Rebuilds the total from its parts. Each part loses its sign first, but the income
            // tax and VAT perceptions are added together before that, so opposite signs between
            // those two cancel out. The cut to cents is made once, on the whole sum.
            const TImporte calculado = trunc2(noGravado.Abs() + c.NetoGravado.Abs() + c.IVA.Abs()
                + (c.ImpRetPercGanancias + c.ImpRetPercIVA).Abs() + c.ImpRetPercIngBrutos.Abs())
                                           .Abs();
            TImporte total = trunc2(c.Total.Abs());
            int tipoDoc = id.TipoDoc;
            if (letraA) {
                // Only letter A is compared, with a tolerance of exactly 1. Net 1000, VAT 210 and
                // gross income 30 give 1240; a stored total of 1240.90 passes and the file gets
                // 1240, so that the record adds up, while 1241.01 is rejected.
                if ((calculado - total).Abs() > TImporte(1)) {
                    return "ERROR : La suma de Importes del Comprobante no coincide con el total "
                           "de la Operación";
                }
                total = calculado;
                // Letter A records go out with document type 80, whatever type the identity holds.
                tipoDoc = 80;
            }
            const std::vector<TTasaRG3685> &tasas = tasasDe(e, c.Id);
            TImporte sumaBase, sumaIva, creditoIva;
            bool exenta = false;
            // Two sums are kept apart: creditoIva takes every rate row, while sumaBase and
            // sumaIva, used for the check below, skip the annulled ones. A single row with rate id
            // 1, 2 or 3 is enough to mark the whole voucher as exempt.
            for (const TTasaRG3685 &t : tasas) {
                creditoIva += t.ImporteIVA;
                if (t.IdTasaIVA >= 1 && t.IdTasaIVA <= 3)
                    exenta = true;
                if (!t.Anulada) {
                    sumaBase += t.NetoGravado;
                    sumaIva += t.ImporteIVA;
                }
            }
            // Signs are ignored here, so a credit note stored in negative agrees with positive
            // rates. A voucher without rates has sums of zero, so it passes only if its own net
            // and VAT are zero too; one with net 100 and no rates is rejected.
            if (trunc2(c.IVA).Abs() != trunc2(sumaIva).Abs()
                || trunc2(c.NetoGravado).Abs() != trunc2(sumaBase).Abs()) {
                return "ERROR : La suma de Importes de IVA del Comprobante no coincide con sus "
                       "Tasas";
            }
            // An import clearance is identified by its 16-digit number in a field of its own, so
            // its point of sale and voucher number are filled with zeros. Other types do the
            // opposite and leave those 16 positions blank.
            const bool despacho = c.Tipo == TipoCmp::DespachoAPlaza;
            const QString tipo = Ceros(QString::number(c.TipoAFIPBase), 3);
            const QString pto
                = despacho ? QString(5, QLatin1Char('0')) : CerosDigitos(c.NroPtoVta, 5);
            const QString nro
                = despacho ? QString(20, QLatin1Char('0')) : CerosDigitos(c.NroComprobante, 20);
            const QString nroDespacho = CerosDigitos(c.NroComprobante, 16);
            // The count stays 0 for letter B and for exempt companies. Otherwise it is the number
            // of rates, capped at 9 to keep one digit; with no rates it is 0 for letter C and 1
            // for the rest.
            int cantidad = 0;
            if (!letraB && id.CodCondIva != kExento)
                cantidad = tasas.empty() ? (letraC ? 0 : 1) : int(qMin<size_t>(tasas.size(), 9));
            QString l;
            l += Fecha(c.FechaLibroIVA, QStringLiteral("yyyyMMdd"));
            l += tipo + pto + nro;
            l += despacho ? nroDespacho : QString(16, QLatin1Char(' '));
            l += Ceros(QString::number(tipoDoc), 2);
            l += Ceros(cuit, 20);
            l += Nombre(c.NombreEmpresa, 30, true);
            l += importeRegistro(total, "Total");
            l += importeRegistro(noGravado, "NetoNoGravado");
            l += cero15();
            l += importeRegistro(c.ImpRetPercIVA.Abs(), "ImpRetPercIVA");
            l += importeRegistro(c.ImpRetPercGanancias.Abs(), "ImpRetPercGanancias");
            l += importeRegistro(c.ImpRetPercIngBrutos.Abs(), "ImpRetPercIngBrutos");
            l += cero15() + cero15();
            l += moneda(c.Divisa);
            l += cotizacion(c.CotizacionDivisa);
            l += QString::number(cantidad);
            // The order of the cases matters: a clearance with no VAT credit, or with an exempt
            // rate, gets E and not X. X is left for clearances with credit, and 0 for the other
            // vouchers.
            l += creditoIva.EsCero() || exenta ? QStringLiteral("E")
                : despacho                     ? QStringLiteral("X")
                                               : QStringLiteral("0");
            // Written with its own sign, unlike the perceptions above, which lose theirs.
            l += importeRegistro(creditoIva, "Crédito fiscal");
            l += importeRegistro(c.TotalOtrosTributos, "TotalOtrosTributos");
            // The closing fields carry no data of the voucher, but they must be filled (11 zeros,
            // 30 blanks, 15 zeros) to give the line its full length.
            l += QString(11, QLatin1Char('0')) + QString(30, QLatin1Char(' ')) + cero15();
            s.Comprobantes << l;
            // Letter B vouchers and those of exempt or Monotributo companies have a voucher line
            // but no rate lines.
            if (id.CodCondIva != kExento && id.CodCondIva != CondIVAMonotributo && !letraB) {
                const QString cabecera = tipo + pto + nro
                    + Ceros(QString::number(c.TipoDocEmpresa), 2) + CerosDigitos(c.NroCUIT, 20);
                // Stands in for the missing rates: one line with the whole total as its net, rate
                // 0003 and VAT zero. The check above has already made sure that such a voucher has
                // no net or VAT of its own.
                if (tasas.empty())
                    s.Alicuotas << cabecera + importeRegistro(total, "Total")
                            + QStringLiteral("0003") + importeRegistro(TImporte(), "IVA");
                for (const TTasaRG3685 &t : tasas) {
                    const QString valores = importeRegistro(t.NetoGravado.Abs(), "NetoGravado")
                        + Ceros(QString::number(CodigoAlicuotaRG3685(t.IdTasaIVA)), 4)
                        + importeRegistro(t.ImporteIVA.Abs(), "IVA");
                    // Clearance rates go to a separate list, and so to a separate file, whose
                    // lines begin with the clearance number instead of the type, number and
                    // supplier.
                    if (despacho)
                        s.Importacion << nroDespacho + valores;
                    else
                        s.Alicuotas << cabecera + valores;
                }
            }
            return nullptr;
        });
}

// Runs the builder behind a progress window. False means the user cancelled, and then the output
// is incomplete; an overflow leaves as EDesbordeRG3685.
bool ArmarRegistrosRG3685(
    TRegistroRG3685 registro, const TEntradaRG3685 &e, TSalidaRG3685 &s, QWidget *padre)
{
    // The maximum is at least 1 because Qt shows a range of 0 to 0 as a busy indicator with no
    // end, which is what an empty month would give.
    QProgressDialog progreso(QStringLiteral("Armando los registros..."), QStringLiteral("Cancelar"),
        0, qMax(1, int(e.Comprobantes.size())), padre);
    progreso.setWindowModality(Qt::ApplicationModal);
    progreso.setMinimumDuration(500);
    auto seguir = [&progreso](int hechos) {
        progreso.setValue(hechos);
        // The work runs in the interface thread, so without this call the click on Cancelar would
        // not be handled. The window is modal for the application, which keeps the user out of the
        // other windows meanwhile.
        QApplication::processEvents();
        return !progreso.wasCanceled();
    };
    const bool armado = registro == TRegistroRG3685::Compras
        ? ArmarRegistrosComprasRG3685(e, s, seguir)
        : ArmarRegistrosVentasRG3685(e, s, seguir);
    progreso.setValue(progreso.maximum());
    return armado;
}

// ---- The month's data --------------------------------------------------------------------------

TPeriodoRG3685 PeriodoRG3685(int anio, int mes)
{
    // First and last day of the month, both included. For February 2024, 29 - 1 = 28 days are
    // added to the 1st, giving the 29th.
    const QDate d(anio, mes, 1);
    return { d, d.addDays(d.daysInMonth() - 1) };
}

QDate MesPropuestoRG3685(const QDate &hoy)
{
    // The month before today's, as its first day: 15 January 2024 gives 1 December 2023.
    return QDate(hoy.year(), hoy.month(), 1).addMonths(-1);
}

namespace {

// The VAT-rate columns of the selection: suffix and rate id (the rate table's and the agency's
// code alike: 9 is 2.5 %).
struct TTasaCompsTMP
{
    // The suffix ends the visible column names (GrabadoIVA105, IVA105) and the id picks the
    // pivoted columns they come from (R.B4, R.I4).
    const char *Sufijo;
    int Id;
};
constexpr TTasaCompsTMP kTasasCompsTMP[]
    = { { "0", 3 }, { "025", 9 }, { "105", 4 }, { "21", 5 }, { "27", 6 } };

// Lists all the bases first and then all the VAT amounts. The entry { "105", 4 } gives
// "TRUNCATE(R.B4, 2) AS GrabadoIVA105" and, further on, "TRUNCATE(R.I4, 2) AS IVA105".
QString columnasTasas()
{
    QStringList c;
    for (const TTasaCompsTMP &t : kTasasCompsTMP)
        c << QStringLiteral("TRUNCATE(R.B%1, 2) AS GrabadoIVA%2")
                 .arg(t.Id)
                 .arg(QLatin1String(t.Sufijo));
    for (const TTasaCompsTMP &t : kTasasCompsTMP)
        c << QStringLiteral("TRUNCATE(R.I%1, 2) AS IVA%2").arg(t.Id).arg(QLatin1String(t.Sufijo));
    return c.join(QStringLiteral(", "));
}

// Names the pivoted perception columns by position: the first name goes with P.P1, the second with
// P.P2. The order of ColumnasPercepcionProvincias must therefore agree with the numbering in
// SelectPercepcionesProvincias.
QString columnasPercepcion()
{
    QStringList c;
    const QStringList provincias = ColumnasPercepcionProvincias();
    for (int n = 0; n < provincias.size(); ++n)
        c << QStringLiteral("TRUNCATE(P.P%1, 2) AS %2").arg(n + 1).arg(provincias[n]);
    return c.join(QStringLiteral(", "));
}

} // namespace

// Fills CompsTMP for the period and returns how many vouchers it holds. Rates and perceptions are
// first reduced to one row per voucher in tables of their own, with the voucher id as primary key,
// so that joining them cannot repeat a voucher. An empty ptosVta means every point of sale.
int ArmarCompsTMP(TRegistroRG3685 registro, const TPeriodoRG3685 &periodo,
    const QList<int> &ptosVta, const std::function<void(const QString &)> &sqlDebug)
{
    const bool compras = registro == TRegistroRG3685::Compras;
    SetOfTipoComprobante tipos = compras
        ? TiposFacturasCompra + TiposNotasDebitoCompra + TiposNotasCreditoCompra
            + SetOfByte { TipoCmp::CierreZ, TipoCmp::DespachoAPlaza, TipoCmp::GastoBancario }
        : TiposFacturas + TiposNotasDebito + TiposNotasCredito;
    QStringList pv;
    for (int p : ptosVta)
        pv << QString::number(p);
    // Temporary tables last as long as the connection, so those of an earlier run, finished or
    // not, have to go before the CREATE statements below.
    EjecutarEnUnidad({ QStringLiteral(
        "DROP TEMPORARY TABLE IF EXISTS CompsTMP, TmpRGIds, TmpRGTasas, TmpRGPerc") });
    // The month's vouchers are chosen once; their rate rows and their perceptions are pivoted
    // per voucher from that choice and joined to them in the one statement that fills CompsTMP.
    QStringList ids {
        QStringLiteral("CREATE TEMPORARY TABLE TmpRGIds (PRIMARY KEY (Id_Comprobante))"),
        QStringLiteral("SELECT F.Id_Comprobante FROM Facturas AS F"),
        QStringLiteral("WHERE (F.FechaLibroIva >= :desde)AND(F.FechaLibroIva <= :hasta)"),
    };
    if (!pv.isEmpty())
        ids << QStringLiteral("  AND (F.Id_PtoVta IN (") + pv.join(u',') + QStringLiteral("))");
    ids << QStringLiteral("  AND(F.TipoComprobante IN(") + ConjuntoATexto(tipos)
            + QStringLiteral("))");
    // Deleted vouchers out, annulled ones in; the current entity only.
    ids << QStringLiteral("  AND ") + ArmaFiltroSistema(0x21, QStringLiteral("F"));
    auto elegir = ConsultaDtMod(ids);
    FechaParam(elegir->paramByName(QStringLiteral("desde")), periodo.Desde);
    FechaParam(elegir->paramByName(QStringLiteral("hasta")), periodo.Hasta);
    const QString tasas
        = QStringLiteral("CREATE TEMPORARY TABLE TmpRGTasas (PRIMARY KEY (Id_Comprobante))\n")
        + SelectTasasIVAComprobantes(QStringLiteral("TmpRGIds"));
    const QString percepciones
        = QStringLiteral("CREATE TEMPORARY TABLE TmpRGPerc (PRIMARY KEY (Id_Comprobante))\n")
        + SelectPercepcionesProvincias(QStringLiteral("TmpRGIds"));
    // clang-format off
    auto q = ConsultaDtMod({
        QStringLiteral("CREATE TEMPORARY TABLE CompsTMP (Orden INT NOT NULL AUTO_INCREMENT PRIMARY KEY, KEY (Id_Comprobante))"),
        QStringLiteral("SELECT F.Id_Comprobante, F.Fecha, F.TipoComprobante, F.NroPtoVta, F.NroComprobante,"),
        QStringLiteral("  ") + SqlNombreAbrevYNroLegal(QStringLiteral("F"), QStringLiteral("T")) + QStringLiteral(" AS ComprobanteCompleto,"),
        QStringLiteral("  F.CodigoVendedor, F.Estado, ES.Nombre AS EstadoNombre, F.Id_Empresa, F.CodigoEmpresa, F.NombreEmpresa,"),
        QStringLiteral("  F.TipoDocumento AS TipoDocEmpresa, F.NroCUIT, F.CodCondIva, CV.NOMBREABREVIADO AS CondIVA,"),
        QStringLiteral("  F.FechaPago, F.FechaLibroIVA, F.Usuario, F.Vence, F.PorNroComprobante, F.CodigoProvincia,"),
        QStringLiteral("  F.CodigoEmisor, T.TipoAFIP, F.Divisa, F.CotizacionDivisa, F.CodigoGarante, F.DireccionEmpresa,"),
        QStringLiteral("  F.LocalidadEmpresa, F.ProvinciaEmpresa, F.NroCompHasta, F.Hora,"),
        QStringLiteral("  TRUNCATE(F.SubTotal, 2) AS SubTotal, TRUNCATE(F.IVA, 2) AS IVA,"),
        QStringLiteral("  ") + columnasTasas() + u',',
        QStringLiteral("  ") + columnasPercepcion() + u',',
        QStringLiteral("  TRUNCATE(F.Total, 2) AS Total, TRUNCATE(F.Saldo, 2) AS Saldo,"),
        QStringLiteral("  TRUNCATE(F.ImporteComisionVendedor, 2) AS ImporteComisionVendedor,"),
        QStringLiteral("  CAST(0 AS DECIMAL(20,9)) AS Monotributo,"),
        QStringLiteral("  TRUNCATE(F.NetoGravado, 2) AS NetoGravado, F.NetoNoGravado,"),
        QStringLiteral("  TRUNCATE(F.ImpRetPercImpInternos, 2) AS ImpRetPercImpInternos,"),
        QStringLiteral("  TRUNCATE(F.ImpRetPercIngBrutos, 2) AS ImpRetPercIngBrutos,"),
        QStringLiteral("  TRUNCATE(F.ImpRetPercGanancias, 2) AS ImpRetPercGanancias,"),
        QStringLiteral("  TRUNCATE(IF(F.TipoComprobante = :retencionIva, F.Total, F.ImpRetPercIVA), 2) AS ImpRetPercIVA,"),
        QStringLiteral("  TRUNCATE(F.TotalOtrosTributos, 2) AS TotalOtrosTributos,"),
        QStringLiteral("  CAST(IFNULL(P.NoGravados, 0) AS DECIMAL(20,9)) AS ConceptosNoGravados"),
        QStringLiteral("FROM Facturas AS F"),
        QStringLiteral("JOIN TmpRGIds AS C ON C.Id_Comprobante = F.Id_Comprobante"),
        QStringLiteral("LEFT JOIN TiposComprobantes AS T ON T.Tipo = F.TipoComprobante"),
        QStringLiteral("LEFT JOIN Estados AS ES ON ES.Id_Estado = F.Estado"),
        QStringLiteral("LEFT JOIN kztables.CondicionesIVAVur AS CV ON CV.Tipo = F.CodCondIva"),
        QStringLiteral("LEFT JOIN TmpRGTasas AS R ON R.Id_Comprobante = F.Id_Comprobante"),
        QStringLiteral("LEFT JOIN TmpRGPerc AS P ON P.Id_Comprobante = F.Id_Comprobante"),
        QStringLiteral("ORDER BY ComprobanteCompleto, F.FechaLibroIva, F.Fecha, F.NroComprobante, F.Id_Comprobante"),
    });
    // clang-format on
    q->paramByName(QStringLiteral("retencionIva")).setAsInteger(TipoCmp::RetencionIVA);
    // Hands over the four statements before running them, so the text is available even when one
    // of them fails.
    if (sqlDebug)
        sqlDebug(QStringList { elegir->expandedSql(), tasas, percepciones, q->expandedSql() }.join(
            QStringLiteral(";\n")));
    // The order is fixed: both pivots read TmpRGIds, and the last statement joins all three
    // tables. Its ORDER BY decides the values of Orden, which LeerEntradaRG3685 follows, and so
    // the order of the lines in the files and in the report.
    elegir->execSql();
    EjecutarEnUnidad({ tasas });
    EjecutarEnUnidad({ percepciones });
    const int filas = q->execSql();
    // Only the work tables are dropped; CompsTMP stays for the reading that follows.
    EjecutarEnUnidad(
        { QStringLiteral("DROP TEMPORARY TABLE IF EXISTS TmpRGIds, TmpRGTasas, TmpRGPerc") });
    return filas;
}

namespace {

// Reads by row and column without moving the cursor; a NULL amount comes out as 0.
TImporte importeEn(const platform::Query &q, int fila, int campo)
{
    return ImporteDelServidor(q.valueAt(fila, campo));
}

} // namespace

// Loads everything the record builders need, so they run without queries. ArmarCompsTMP must have
// run before on this connection, since three of the four selections below read or join CompsTMP.
TEntradaRG3685 LeerEntradaRG3685(bool desdeMaestro)
{
    TEntradaRG3685 e;
    e.DesdeMaestro = desdeMaestro;
    // The agency's code of every own type, for the type and its base type.
    QHash<int, int> afip;
    {
        // Loaded whole, once, because each voucher needs two lookups in it. A type that is not in
        // the table gives code 0.
        auto t = LeerDtMod({ QStringLiteral("SELECT Tipo, TipoAFIP FROM TiposComprobantes") });
        for (int i = 0; i < t->recordCount(); ++i)
            afip.insert(t->valueAt(i, 0).toInt(), t->valueAt(i, 1).toInt());
    }
    // Only what the records read: the selection's other columns are for whoever looks at it.
    auto q = LeerDtMod(
        { QStringLiteral(
              "SELECT Id_Comprobante, Fecha, TipoComprobante, NroPtoVta, NroComprobante, "
              "ComprobanteCompleto, Id_Empresa, CodigoEmpresa, NombreEmpresa, "
              "TipoDocEmpresa, NroCUIT, CodCondIva, FechaLibroIVA, Divisa, "
              "CotizacionDivisa, SubTotal, IVA, Total, Monotributo, NetoGravado, "
              "NetoNoGravado, ImpRetPercImpInternos, ImpRetPercIngBrutos, "
              "ImpRetPercGanancias, ImpRetPercIVA, TotalOtrosTributos, "
              "ConceptosNoGravados"),
            QStringLiteral("FROM CompsTMP ORDER BY Orden") });
    // Columns are looked up by name once, before the loop, and not again for each row. A missing
    // name would give -1, so each name asked for here has to be in the selection above.
    auto col = [&](const char *n) { return IndiceCampo(*q, QLatin1String(n)); };
    const int cId = col("Id_Comprobante"), cFecha = col("Fecha"), cTipo = col("TipoComprobante"),
              cPto = col("NroPtoVta"), cNro = col("NroComprobante"),
              cCompleto = col("ComprobanteCompleto"), cEmp = col("Id_Empresa"),
              cCodEmp = col("CodigoEmpresa"), cNombre = col("NombreEmpresa"),
              cTipoDoc = col("TipoDocEmpresa"), cCuit = col("NroCUIT"), cCond = col("CodCondIva"),
              cLiva = col("FechaLibroIVA"), cDivisa = col("Divisa"),
              cCotiz = col("CotizacionDivisa"), cSub = col("SubTotal"), cIva = col("IVA"),
              cTotal = col("Total"), cMono = col("Monotributo"), cNeto = col("NetoGravado"),
              cNoGrav = col("NetoNoGravado"), cInt = col("ImpRetPercImpInternos"),
              cIB = col("ImpRetPercIngBrutos"), cGan = col("ImpRetPercGanancias"),
              cPIva = col("ImpRetPercIVA"), cOtros = col("TotalOtrosTributos"),
              cConceptos = col("ConceptosNoGravados");
    e.Comprobantes.reserve(size_t(q->recordCount()));
    for (int i = 0; i < q->recordCount(); ++i) {
        TComprobanteRG3685 c;
        c.Id = q->valueAt(i, cId).toLongLong();
        c.Fecha = q->valueAt(i, cFecha).toDate();
        c.FechaLibroIVA = q->valueAt(i, cLiva).toDate();
        c.Tipo = q->valueAt(i, cTipo).toInt();
        c.TipoAFIP = afip.value(c.Tipo);
        // The base type's code is what purchase records and the rate lines of both registers
        // carry; the voucher's own code is used in the sales voucher line.
        c.TipoAFIPBase = afip.value(GetTipoComprobanteBase(quint8(c.Tipo)));
        c.NroPtoVta = q->valueAt(i, cPto).toString();
        c.NroComprobante = q->valueAt(i, cNro).toString();
        c.ComprobanteCompleto = q->valueAt(i, cCompleto).toString();
        c.IdEmpresa = q->valueAt(i, cEmp).toLongLong();
        c.CodigoEmpresa = q->valueAt(i, cCodEmp).toString();
        c.NombreEmpresa = q->valueAt(i, cNombre).toString();
        c.TipoDocEmpresa = q->valueAt(i, cTipoDoc).toInt();
        c.NroCUIT = q->valueAt(i, cCuit).toString();
        c.CodCondIva = q->valueAt(i, cCond).toInt();
        c.Divisa = q->valueAt(i, cDivisa).toString();
        c.CotizacionDivisa = importeEn(*q, i, cCotiz);
        c.SubTotal = importeEn(*q, i, cSub);
        c.IVA = importeEn(*q, i, cIva);
        c.Total = importeEn(*q, i, cTotal);
        c.Monotributo = importeEn(*q, i, cMono);
        c.NetoGravado = importeEn(*q, i, cNeto);
        c.NetoNoGravado = importeEn(*q, i, cNoGrav);
        c.ImpRetPercImpInternos = importeEn(*q, i, cInt);
        c.ImpRetPercIngBrutos = importeEn(*q, i, cIB);
        c.ImpRetPercGanancias = importeEn(*q, i, cGan);
        c.ImpRetPercIVA = importeEn(*q, i, cPIva);
        c.TotalOtrosTributos = importeEn(*q, i, cOtros);
        c.ConceptosNoGravados = importeEn(*q, i, cConceptos);
        e.Comprobantes.push_back(std::move(c));
    }
    // Rate rows in state 22 stay out, and so do those with a NULL state, because NOT (NULL = 22)
    // is not true in SQL. The second ORDER BY column keeps each voucher's rates in a stable order,
    // which is the order of their lines in the file.
    auto t = LeerDtMod(
        { QStringLiteral("SELECT T.Id_Comprobante, T.Id_TasaIVA, TRUNCATE(T.BaseImp, 2) AS "
                         "NetoGravado, TRUNCATE(T.ImporteIVA, 2) AS ImporteIVA, T.Estado"),
            QStringLiteral("FROM ComprobantesTasasIva AS T"),
            QStringLiteral("JOIN CompsTMP AS C ON C.Id_Comprobante = T.Id_Comprobante"),
            QStringLiteral("WHERE NOT (T.Estado = 22)"),
            QStringLiteral("ORDER BY T.Id_Comprobante, T.Id_CompTasasIVA") });
    for (int i = 0; i < t->recordCount(); ++i) {
        TTasaRG3685 r;
        r.IdTasaIVA = t->valueAt(i, 1).toInt();
        r.NetoGravado = importeEn(*t, i, 2);
        r.ImporteIVA = importeEn(*t, i, 3);
        // State 3 is an annulled rate: it is loaded, but marked so that the purchase check can
        // leave it out of its sums.
        r.Anulada = t->valueAt(i, 4).toInt() == 3;
        // The first rate of a voucher creates its list. Vouchers without rates get no entry at
        // all, a case that tasasDe covers.
        e.Tasas[t->valueAt(i, 0).toLongLong()].push_back(r);
    }
    if (desdeMaestro) {
        // DISTINCT brings each company once, however many vouchers it has in the month. Companies
        // not found in Empresas stay out of the map, and identidad then uses the voucher's data.
        auto m = LeerDtMod(
            { QStringLiteral("SELECT E.Id_Empresa, E.CodCondIVA, E.TipoDocumento, E.CUIT"),
                QStringLiteral("FROM Empresas AS E"),
                QStringLiteral("JOIN (SELECT DISTINCT Id_Empresa FROM CompsTMP) AS C ON "
                               "C.Id_Empresa = E.Id_Empresa") });
        for (int i = 0; i < m->recordCount(); ++i)
            e.Maestro.insert(m->valueAt(i, 0).toLongLong(),
                { m->valueAt(i, 1).toInt(), m->valueAt(i, 2).toInt(),
                    m->valueAt(i, 3).toString() });
    }
    return e;
}

void BorrarCompsTMP()
{
    // Without a connection there is nothing to drop: the server discards temporary tables when
    // their session ends. The work tables are named too, in case ArmarCompsTMP failed before
    // dropping them.
    if (!DtModConectado())
        return;
    auto q = ConsultaDtMod({ QStringLiteral(
        "DROP TEMPORARY TABLE IF EXISTS CompsTMP, TmpRGIds, TmpRGTasas, TmpRGPerc") });
    q->execSql();
}

// ---- Files and report --------------------------------------------------------------------------

QString NombreArchivoRG3685(TRegistroRG3685 registro, const QDate &mes)
{
    // For March 2024 the purchases give REGINFO_CV_COMPRAS_CBTE202403.TXT.
    return (registro == TRegistroRG3685::Compras ? QStringLiteral("REGINFO_CV_COMPRAS_CBTE")
                                                 : QStringLiteral("REGINFO_CV_VENTAS_CBTE"))
        + mes.toString(QStringLiteral("yyyyMM")) + QStringLiteral(".TXT");
}

// Prepares every file in memory and saves them together in one call, replacing existing ones. Only
// the voucher file takes the name in ruta; the others get fixed names with the month, in the same
// folder.
bool EscribirArchivosRG3685(TRegistroRG3685 registro, const QDate &mes, const QString &ruta,
    const TSalidaRG3685 &s, bool debug)
{
    const QDir carpeta = QFileInfo(ruta).absoluteDir();
    const QString periodo = mes.toString(QStringLiteral("yyyyMM"));
    // Owns the files until the save returns. The list passed to the save holds plain pointers into
    // these objects, so this vector has to outlive that call.
    std::vector<std::unique_ptr<TArchivoFiscal>> archivos;
    auto archivo = [&](const QString &r, const QStringList &lineas) {
        auto a = std::make_unique<TArchivoFiscal>(r);
        for (const QString &l : lineas)
            a->Agregar(l);
        archivos.push_back(std::move(a));
    };
    archivo(ruta, s.Comprobantes);
    // A rate file of the month is written when it has records or when an older one is there (so
    // no stale file of the period remains beside the new voucher file).
    auto alicuotas = [&](const char *nombre, const QStringList &lineas, bool siempre) {
        const QString r
            = carpeta.filePath(QLatin1String(nombre) + periodo + QStringLiteral(".TXT"));
        // An older file of the month is overwritten even when there are no lines for it, which
        // leaves it without the earlier records.
        if (siempre || !lineas.isEmpty() || QFileInfo::exists(r))
            archivo(r, lineas);
    };
    if (registro == TRegistroRG3685::Ventas) {
        // Sales write their rate file in any case, even empty; the two purchase files follow the
        // rule above.
        alicuotas("REGINFO_CV_VENTAS_ALICUOTAS", s.Alicuotas, true);
    } else {
        alicuotas("REGINFO_CV_COMPRAS_ALICUOTAS", s.Alicuotas, false);
        alicuotas("REGINFO_CV_COMPRAS_ALICUOTAS_IMPORTACION", s.Importacion, false);
        // Lists of accepted and rejected voucher ids, one line each, written only for purchases
        // and only on request.
        if (debug) {
            archivo(carpeta.filePath(QStringLiteral("IdsCompOk.TXT")), { ListaIds(s.IdsOK) });
            archivo(carpeta.filePath(QStringLiteral("IdsCompError.TXT")), { ListaIds(s.IdsError) });
        }
    }
    std::vector<const TArchivoFiscal *> todos;
    for (const auto &a : archivos)
        todos.push_back(a.get());
    return GuardarArchivosFiscales(todos, TSiExiste::Reemplazar);
}

// The number selected comes from the caller and the rejections are counted from the results. The
// amounts are summed again in the database from the stored vouchers, so they may differ by cents
// from the file, where amounts are truncated and letter A totals are recalculated.
TSumasRG3685 SumasRG3685(const TSalidaRG3685 &s, int seleccionados)
{
    TSumasRG3685 r;
    r.Seleccionados = seleccionados;
    r.Rechazados = 0;
    for (const TResultadoRG3685 &x : s.Resultados)
        if (x.EsError)
            ++r.Rechazados;
    auto sumas = [](const QList<qint64> &ids, TImporte &total, TImporte &iva) {
        total = iva = TImporte();
        // With no ids both sums stay at the zero just set, and no query is made.
        if (ids.isEmpty())
            return;
        const QString t = ListaIds(ids);
        // Two separate sub-selects instead of a join: a voucher with two rates would appear twice
        // in a join and its total would be counted double. The same id list is bound under two
        // names, one for each.
        auto q
            = ConsultaDtMod({ QStringLiteral("SELECT (SELECT SUM(F.Total) FROM Facturas AS F WHERE "
                                             "FIND_IN_SET(F.Id_Comprobante, :ids)) AS Total,"),
                QStringLiteral("  (SELECT SUM(T.ImporteIVA) FROM ComprobantesTasasIva AS T WHERE "
                               "FIND_IN_SET(T.Id_Comprobante, :ids2)) AS IVA") });
        q->paramByName(QStringLiteral("ids")).setAsString(t);
        q->paramByName(QStringLiteral("ids2")).setAsString(t);
        q->open();
        total = ImporteCampo(*q, "Total");
        iva = ImporteCampo(*q, "IVA");
    };
    sumas(s.IdsOK, r.TotalExportado, r.IvaExportado);
    sumas(s.IdsError, r.TotalRechazado, r.IvaRechazado);
    // The processed figures come from both lists together, accepted plus rejected.
    sumas(s.IdsOK + s.IdsError, r.TotalProcesado, r.IvaProcesado);
    return r;
}

QString TituloInformeRG3685(const TEncabezadoRG3685 &h)
{
    return (h.Registro == TRegistroRG3685::Compras
                   ? QStringLiteral("Informe de exportacion - REGIMEN DE INFORMACION RG3685 - "
                                    "COMPRAS - Periodo ")
                   : QStringLiteral("Informe de exportacion - REGIMEN DE INFORMACION RG3685 - "
                                    "VENTAS - Periodo "))
        + h.Mes + QLatin1Char(' ') + QString::number(h.Anio);
}

// Lays out the report in two parts: a column listing with one row per processed voucher, rejected
// ones included, and a summary band with the counts and sums received in sumas.
void ArmarInformeRG3685(const TEncabezadoRG3685 &h, const TSalidaRG3685 &s,
    const TSumasRG3685 &sumas, platform::report::Report &r)
{
    using namespace platform::report;
    const bool compras = h.Registro == TRegistroRG3685::Compras;
    const QString mascara = GetMascaraImporte();
    auto monto = [&](const TImporte &x) { return FormatearNumero(mascara, x); };
    TListadoColumnas l;
    l.titulo = QStringLiteral("REGIMEN DE INFORMACION DE COMPRAS Y VENTAS RG 3685");
    l.lineas = {
        { QStringLiteral("QRLblRegistro"),
            compras ? QStringLiteral("Registro : Comprobantes de Compras")
                    : QStringLiteral("Registro : Comprobantes de Ventas") },
        { QStringLiteral("QRLblPeriodo"),
            QStringLiteral("Período : ") + h.Mes + QLatin1Char(' ') + QString::number(h.Anio) },
        { QStringLiteral("QRLblSecuencia"), QStringLiteral("Secuencia : ") + h.Secuencia },
        { QStringLiteral("QRLblProrrateo"),
            QStringLiteral("Prorrateo Crédito Fiscal  : ") + h.Prorrateo },
        { QStringLiteral("QRLblCuit"), QStringLiteral("CUIT de la Empresa : ") + h.CuitEmpresa },
    };
    // Each column gives its left edge and its width: Fecha takes 0 to 42 and Comprobante starts at
    // 44. Estado runs from 484 to the end of the listing. The rows added below must give their
    // values in this same order.
    l.columnas = { { QStringLiteral("QRDBTxtFecha"), QStringLiteral("Fecha"), 0, 42 },
        { QStringLiteral("QRDBTxtComprobante"), QStringLiteral("Comprobante"), 44, 104 },
        { QStringLiteral("QRDBTxtCodEmp"), QStringLiteral("Cod.Emp"), 150, 40 },
        { QStringLiteral("QRDBTxtRazonSocial"), QStringLiteral("Razón Social"), 192, 96 },
        { QStringLiteral("QRDBTxtCuit"), QStringLiteral("Nro.Cuit"), 290, 78 },
        { QStringLiteral("QRDBTxtIVA"), QStringLiteral("IVA"), 370, 50, Align::Right },
        { QStringLiteral("QRDBTxtTotal"), QStringLiteral("Total"), 422, 58, Align::Right },
        { QStringLiteral("QRDBTxtEstado"), QStringLiteral("Estado"), 484, AnchoListado - 484 } };
    for (const TResultadoRG3685 &x : s.Resultados)
        l.filas.push_back({ x.Fecha.toString(QStringLiteral("dd/MM/yy")), x.ComprobanteCompleto,
            x.CodigoEmpresa, x.NombreEmpresa, x.NroCUIT, monto(x.IVA), monto(x.Total), x.Msj });
    // Must come before the loop over the bands, which looks for labels that this call creates.
    ArmarListadoColumnas(l, r);
    r.title = TituloInformeRG3685(h);
    // The longest refusal fits its column in a smaller type.
    for (const auto &banda : r.bands())
        if (auto *estado = dynamic_cast<Label *>(banda->find(QStringLiteral("QRDBTxtEstado")))) {
            // Automatic sizing is turned off so that the label keeps the width of its column.
            estado->font.setPointSizeF(6);
            estado->autoSize = false;
        }

    const QString w = compras ? QStringLiteral("Compras") : QStringLiteral("Ventas");
    const QString f = compras ? QStringLiteral("Credito Fiscal") : QStringLiteral("Debito Fiscal");
    // The flag marks the headings, printed in bold at the left edge; the other lines are indented
    // by 20. The exported count is a subtraction: 100 selected with 3 rejected gives 97.
    const std::vector<std::pair<QString, bool>> lineas = {
        { QStringLiteral("Comprobantes Procesados :"), true },
        { QStringLiteral("Cantidad Comprobantes Procesados del Período   :")
                + QString::number(sumas.Seleccionados),
            false },
        { QStringLiteral("Importe Total de comprobantes Procesados               : ")
                + monto(sumas.TotalProcesado),
            false },
        { f + QStringLiteral(" Fiscal Procesado     : ") + monto(sumas.IvaProcesado), false },
        { QStringLiteral("Comprobante Exportados"), true },
        { QStringLiteral("Cantidad         :")
                + QString::number(sumas.Seleccionados - sumas.Rechazados),
            false },
        { QStringLiteral("Importe Total de ") + w + QStringLiteral("              : ")
                + monto(sumas.TotalExportado),
            false },
        { f + QStringLiteral(" Fiscal a Exportar     : ") + monto(sumas.IvaExportado), false },
        { QStringLiteral("Comprobante no Exportados con Errores  "), true },
        { QStringLiteral("Cantidad         :") + QString::number(sumas.Rechazados), false },
        { QStringLiteral("Importe Total de ") + w + QStringLiteral("              : ")
                + monto(sumas.TotalRechazado),
            false },
        { f + QStringLiteral(" Fiscal a Exportar     : ") + monto(sumas.IvaRechazado), false },
    };
    // 16 units per line plus 8 of margin: the 12 lines make 200. The last one starts at 6 + 16 *
    // 11 = 182 and ends at 196, inside the band. A line added to the list makes the band grow with
    // it.
    Band &b = r.addBand(BandKind::Summary, 16.0 * double(lineas.size()) + 8);
    for (size_t i = 0; i < lineas.size(); ++i) {
        auto *e = b.add<Label>();
        e->name = QStringLiteral("QRLblResumen%1").arg(i);
        e->text = lineas[i].first;
        e->rect = QRectF(lineas[i].second ? 0 : 20, 6 + 16.0 * double(i), AnchoListado - 20, 14);
        e->autoSize = false;
        QFont fuente(QStringLiteral("Arial"));
        fuente.setPointSizeF(8);
        fuente.setBold(lineas[i].second);
        e->font = fuente;
    }
}
