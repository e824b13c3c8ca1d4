/*
 * Builds the texts for electronic collection: the direct debit file with its summary, and the
 * digits and bar code of a payment coupon. ArmarDebitoDirecto validates each account, asks
 * RegistroDebitoDirecto for a record per voucher and groups the totals by due date, all in memory;
 * EscribirArchivosDebito then puts both texts on disk. DigitosCupon assembles the coupon number
 * and closes it with DigitoVerificadorCupon. Both formats are positional, so a value that does not
 * fit its field is refused instead of cut.
 */
#include "treasury/cobroelectronico/archivoscobro.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzini.h"
#include "foundation/kznumeros.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "platform/textfile.h"
#include "printing/codigobarras.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <map>

namespace {

// One weight per digit position, read from the left; its length is also the longest number that
// can get a check digit.
const char kPesos[] = "1357935793579357935793579357935793579357935";

QString soloDigitos(const QString &t)
{
    QString r;
    for (QChar c : t)
        if (c.isDigit())
            r += c;
    return r;
}

// Left as a fixed field: cut to the width or padded on the right.
QString campoFijo(const QString &t, int ancho)
{
    return t.left(ancho).leftJustified(ancho, u' ');
}

// The amount in cents, left-padded with zeros; empty when wider than the field.
QString centavos(const TImporte &x, int ancho)
{
    // Dropping all but the digits removes the decimal separator, so 1234.50 in a field of 10
    // becomes 0000123450. It drops a minus sign too, so callers that can get a negative amount
    // must test for it.
    const QString d = soloDigitos(x.toString(2));
    return d.size() > ancho ? QString() : d.rightJustified(ancho, u'0');
}

QString codigoCliente(const QString &codigo)
{
    // Keeps the last five characters and fills up to seven with zeros: 123456 becomes 0023456.
    return codigo.trimmed().right(5).rightJustified(7, u'0');
}

// "yyMMdd" without the locale-aware formatter: it runs once per record.
QString fechaAAMMDD(TDateTime f)
{
    const QDate d = FechaAQDate(f);
    if (!d.isValid())
        return {};
    // 5 March 2024 gives 240000 + 300 + 5 = 240305; the padding restores the leading zero of years
    // such as 05.
    const int n = (d.year() % 100) * 10000 + d.month() * 100 + d.day();
    return QString::number(n).rightJustified(6, u'0');
}

} // namespace

TDatosFirma DatosFirmaActual()
{
    TDatosFirma f;
    auto q = LeerDtMod({ QStringLiteral("SELECT RazonSocial, NroCUIT FROM Entidades"),
                           QStringLiteral("WHERE (Id_Entidad = :ent)") },
        QStringLiteral("ent"), GetIdEntidad());
    if (!q->isEmpty()) {
        f.RazonSocial = TextoCampo(*q, "RazonSocial").trimmed();
        f.Cuit = TextoCampo(*q, "NroCUIT").trimmed();
    }
    for (const char *clave :
        { "ContactoPersona", "ContactoHorario", "ContactoTelefono", "ContactoEMail" })
        f.Contacto << LeerIniTexto(QStringLiteral("CobroElectronico"), QLatin1String(clave));
    return f;
}

QString RegistroDebitoDirecto(const TRMedioCobroElect &m, const TComprobanteLote &c,
    const QString &cuitFirma, const QString &periodo, bool ultimo, QString *error)
{
    const QString importe = centavos(c.Total, 10);
    if (importe.isEmpty()) {
        if (error)
            *error = QStringLiteral("El importe del comprobante %1 de %2 no entra en el archivo de "
                                    "débito (10 dígitos).")
                         .arg(c.NroComprobante, c.NombreEmpresa);
        return {};
    }
    // Fields follow one another without separators, so order and widths are the format. IdAsignado
    // goes in at its own length, and a longer or shorter one shifts everything after it. The last
    // record alone pads the period to 15 and adds 40 blanks.
    return c.Cbu.left(3) + QStringLiteral("51") + fechaAAMMDD(c.Vence) + m.IdAsignado.trimmed()
        + campoFijo(codigoCliente(c.CodigoEmpresa), 22) + u'P' + campoFijo(c.Cbu, 22) + importe
        + campoFijo(soloDigitos(cuitFirma), 11) + campoFijo(QStringLiteral("CUOTAS"), 10)
        + (ultimo ? campoFijo(periodo, 15) + QString(40, u' ') : periodo);
}

bool ArmarDebitoDirecto(const TRMedioCobroElect &m, const QList<TComprobanteLote> &comps,
    const TDatosFirma &firma, QString &debito, QStringList &remito, QString &error)
{
    debito.clear();
    remito.clear();
    if (comps.isEmpty()) {
        error = QStringLiteral("El Lote no contiene ningun comprobante.");
        return false;
    }
    // The batch's own period: its instalments are all of one month.
    const QString periodo
        = (NombreMes(comps.first().Fecha) + QString::number(AnioDeFecha(comps.first().Fecha)))
              .toUpper();
    QStringList registros;
    struct TVencimiento
    {
        TDateTime fecha = 0;
        int cantidad = 0;
        TImporte total;
    };
    // Keyed by day number, so the summary comes out in date order with one line per due date: two
    // debits of 100 and 250 due the same day give a count of 2 and a total of 350.
    std::map<int, TVencimiento> porVencimiento;
    // A batch repeats few accounts: each is checked once.
    QHash<QString, bool> cbuValido;
    for (int i = 0; i < comps.size(); ++i) {
        const TComprobanteLote &c = comps[i];
        auto valido = cbuValido.constFind(c.Cbu);
        if (valido == cbuValido.constEnd())
            valido = cbuValido.insert(c.Cbu, ValidarCBU(c.Cbu));
        if (!*valido) {
            error = QStringLiteral("La empresa \"%1 - %2\", posee un CBU inválido.")
                        .arg(c.CodigoEmpresa, c.NombreEmpresa);
            return false;
        }
        const QString r
            = RegistroDebitoDirecto(m, c, firma.Cuit, periodo, i == comps.size() - 1, &error);
        if (r.isEmpty())
            return false;
        registros << r;
        TVencimiento &g = porVencimiento[NumeroDeDia(c.Vence)];
        g.fecha = c.Vence;
        ++g.cantidad;
        g.total += c.Total;
    }
    // Assigned once every voucher has passed; a failure in the loop returns with debito and remito
    // still empty.
    debito = registros.join(u'\r');
    remito << QStringLiteral("Nro. Empresa: ") + m.IdAsignado.trimmed()
            + QStringLiteral("     Nombre: ") + firma.RazonSocial
           << QStringLiteral("Fecha de Vto.   Cantidad Débitos        Importe Total");
    for (const auto &[dia, g] : porVencimiento)
        remito << FechaConFormato(g.fecha, QStringLiteral("dd/MM/yy")) + QString(20, u' ')
                + QString::number(g.cantidad).leftJustified(16) + QStringLiteral("$ ")
                + FormatearNumero(QStringLiteral("0.00"), g.total);
    remito << firma.Contacto;
    return true;
}

namespace {

// The output folder as the means names it; the file goes inside it.
QString enCarpeta(const TRMedioCobroElect &m, const QString &archivo)
{
    return QDir(m.PathPDfsOUT.trimmed()).filePath(archivo);
}

bool asignadoValido(const TRMedioCobroElect &m)
{
    static const QRegularExpression alfanumerico(QStringLiteral("^[A-Za-z0-9]+$"));
    return alfanumerico.match(m.IdAsignado.trimmed()).hasMatch();
}

} // namespace

QString ArchivoDebitoDirecto(const TRMedioCobroElect &m)
{
    // The identifier becomes part of a file name, so anything but letters and digits gives an
    // empty path, which the caller has to check. With 12345 the name is MAIN123.txt.
    if (!asignadoValido(m))
        return {};
    return enCarpeta(
        m, QStringLiteral("MAIN") + m.IdAsignado.trimmed().left(3) + QStringLiteral(".txt"));
}

QString ArchivoRemito(const TRMedioCobroElect &m)
{
    return enCarpeta(m, QStringLiteral("Remito.txt"));
}

bool EscribirArchivosDebito(const QString &archivoDebito, const QString &debito,
    const QString &archivoRemito, const QStringList &remito, QString &error)
{
    QDir().mkpath(QFileInfo(archivoDebito).absolutePath());
    if (!platform::writeTextFile(archivoDebito, { debito }, &error))
        return false;
    // Every summary line ends with a carriage return; the writer's CR LF follows the last one.
    if (!platform::writeTextFile(archivoRemito, { remito.join(u'\r') + u'\r' }, &error)) {
        // The two files go together: without its summary the debit file is removed.
        QFile::remove(archivoDebito);
        return false;
    }
    return true;
}

QString TextoBarrasCupon(const QString &digitos)
{
    // Interleaved 2 of 5 encodes digits in pairs, so the encoder is told when the count is odd.
    return CodificarI2de5(digitos, digitos.size() % 2 == 1);
}

int DigitoVerificadorCupon(const QString &digitos)
{
    if (digitos.size() > int(sizeof(kPesos) - 1))
        return -1;
    int suma = 0;
    for (int i = 0; i < digitos.size(); ++i) {
        if (!digitos[i].isDigit())
            return -1;
        suma += digitos[i].digitValue() * (kPesos[i] - '0');
    }
    // The weighted sum is halved, dropping any remainder, and its last digit is the result. For
    // 123 the sum is 1*1 + 2*3 + 3*5 = 22, half is 11 and the check digit is 1.
    return (suma / 2) % 10;
}

QString DigitosCupon(const TRMedioCobroElect &m, const TComprobanteLote &c, QString *error)
{
    const QString total = centavos(c.Total, 8);
    const QString recargo = centavos(c.TotalVto - c.Total, 6);
    const QDate vence = FechaAQDate(c.Vence);
    const int dias = DiasEntreFechas(c.Vence, c.Vence2);
    // The comparison of totals is needed because centavos loses the sign: a surcharge of -5.00
    // would pass as 000500. More than 99 days would overflow the two-digit field.
    if (total.isEmpty() || recargo.isEmpty() || c.TotalVto < c.Total || dias > 99) {
        if (error)
            *error = QStringLiteral("Los importes o vencimientos del comprobante %1 de %2 no "
                                    "entran en el código de barras.")
                         .arg(c.NroComprobante, c.NombreEmpresa);
        return {};
    }
    // The due date is written as year and day of the year, so 1 February 2024 becomes 24032.
    // Without IdAsignado the fields take 38 digits when the voucher number has at most 10, and the
    // rest of the weights' length is what IdAsignado may use.
    const QString digitos = m.IdAsignado.trimmed() + codigoCliente(c.CodigoEmpresa)
        + c.NroComprobante.trimmed().rightJustified(10, u'0') + total
        + vence.toString(QStringLiteral("yy"))
        + QString::number(vence.dayOfYear()).rightJustified(3, u'0') + recargo
        + QString::number(dias).rightJustified(2, u'0');
    const int dv = DigitoVerificadorCupon(digitos);
    // A negative count of days also ends here, since its minus sign is not a digit. The length
    // tells which of the two messages applies.
    if (dv < 0) {
        if (error)
            *error = digitos.size() > int(sizeof(kPesos) - 1)
                ? QStringLiteral("El Nro.Asignado \"%1\" es demasiado largo para el código de "
                                 "barras del cupón.")
                      .arg(m.IdAsignado.trimmed())
                : QStringLiteral("Valor incorrecto al intentar compilar Codigo de barras : \"%1\"")
                      .arg(digitos);
        return {};
    }
    return digitos + QString::number(dv);
}
