/*
 * Builds the ARBA text lines for perceptions and withholdings and packs the finished file. A
 * TPeriodoArba gives both the date range for the queries and the letter in the file name; the
 * Abrir routines load the rows, and the Linea routines turn each row into one line of fixed width.
 * AplicarHashArba runs last, on a text file already written, and replaces it with a zip whose name
 * carries the zip's own digest.
 */
#include "taxbooks/ingresosbrutos/arba.h"

#include "foundation/dtmodfiltro.h"
#include "foundation/kzcompress.h"
#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "foundation/kzwindows.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tablacasos.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/db/query.h"
#include "session/permisos.h"
#include "taxbooks/archivofiscal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <unistd.h>

using namespace archivofiscal;

namespace {

constexpr TFiltroSistema kFiltro = 97; // annulled and deleted rows out, current entity
constexpr int kProvinciaBuenosAires = 2;
// Halves go away from zero on both sides: at two decimals 0.125 gives 0.13 and -0.125 gives -0.13.
// An amount and its reversal therefore keep the same digits.
constexpr auto kRedondeo = TModoRedondeo::MitadAlejandoseDeCero;

// Both queries must name their limits :desde and :hasta for this to bind them.
void fechas(platform::Query &q, const TPeriodoIB &p)
{
    FechaParam(q.paramByName(QStringLiteral("desde")), p.Desde);
    FechaParam(q.paramByName(QStringLiteral("hasta")), p.Hasta);
}

// Ten characters, counted in the fixed width of the lines.
QString fechaArba(const QDate &d)
{
    return Fecha(d, QStringLiteral("dd/MM/yyyy"));
}

// Eleven digits and two hyphens fill the 13 characters; the cut keeps a longer text from pushing
// the later columns.
QString cuitArba(const QString &cuit)
{
    return Izquierda(FormatearCUIT(cuit), 13);
}

// A type outside the table gives a null QChar, which CodigoTipoArba reads as having no code. Types
// 24, 29, 30, 45 and 46 have a kind letter below but no class here.
QChar letraClase(int tipo)
{
    return SegunTabla<int, QChar>(tipo,
        { { 12, u'A' }, { 86, u'A' }, { 15, u'A' }, { 18, u'A' }, { 13, u'B' }, { 87, u'B' },
            { 16, u'B' }, { 19, u'B' }, { 14, u'C' }, { 17, u'C' }, { 20, u'C' } },
        QChar());
}

QChar letraTipo(int tipo)
{
    return SegunTabla<int, QChar>(tipo,
        { { 12, u'F' }, { 13, u'F' }, { 14, u'F' }, { 86, u'F' }, { 87, u'F' }, { 24, u'R' },
            { 29, u'R' }, { 30, u'R' }, { 15, u'D' }, { 16, u'D' }, { 17, u'D' }, { 45, u'D' },
            { 18, u'C' }, { 19, u'C' }, { 20, u'C' }, { 46, u'C' } },
        QChar());
}

// Returns the empty path that stands for failure, so a caller can show the message and leave in
// one statement.
QString fallaHash(const QString &texto)
{
    MsjError(texto);
    return {};
}

} // namespace

TPeriodoIB TPeriodoArba::Fechas() const
{
    // The two flags choose the halves of the month, and both together mean the whole of it. A
    // Quincena other than 1 counts as the second half: February 2024 then runs from the 16th to
    // the 29th.
    if (Metodo == TMetodoArba::Mensual)
        return PeriodoIB(Anio, Mes, true, true);
    return PeriodoIB(Anio, Mes, Quincena == 1, Quincena != 1);
}

QChar TPeriodoArba::Letra() const
{
    if (Metodo == TMetodoArba::Mensual)
        return u'0';
    // Splits the values of Quincena just as Fechas does, so the name of a file matches the days
    // inside it.
    return Quincena == 1 ? u'1' : u'2';
}

QString NombreArchivoArba(
    const QString &cuitEntidad, const TPeriodoArba &periodo, bool percepciones, int lote)
{
    // Perceptions of the first fortnight of March 2024 in lot 1 end in "-2024031-7-LOTE1.txt":
    // year, month padded to two digits, then the letter. The monthly file of the same month has
    // 2024030.
    return QStringLiteral("AR-") + SoloDigitos(cuitEntidad) + QLatin1Char('-')
        + QString::number(periodo.Anio) + Ceros(QString::number(periodo.Mes), 2) + periodo.Letra()
        + (percepciones ? QStringLiteral("-7-") : QStringLiteral("-6-")) + QStringLiteral("LOTE")
        + QString::number(lote) + QStringLiteral(".txt");
}

QString CodigoTipoArba(int tipo)
{
    // Looked up first because types 24 and 29 have no class letter and would come out empty from
    // the letters alone.
    const QString propio = TextoSegunTabla(tipo,
        { { 12, "FA" }, { 13, "FB" }, { 15, "DA" }, { 16, "DB" }, { 18, "CA" }, { 19, "CB" },
            { 24, "RA" }, { 29, "RB" } },
        "");
    if (!propio.isEmpty())
        return propio;
    // Covers the types outside the first table: 86 gives F and A, so "FA", and 17 gives "DC". Type
    // 30 has the kind R but no class, so the result is empty.
    const QChar tipoLetra = letraTipo(tipo);
    const QChar clase = letraClase(tipo);
    if (tipoLetra.isNull() || clase.isNull())
        return {};
    return QString(tipoLetra) + clase;
}

void AbrirPercepcionesArba(
    platform::Query &q, const TPeriodoIB &periodo, const QList<qint64> &ptosVta)
{
    // The query may still be open from an earlier period. The period is matched against the tax
    // row's date, while the line uses the voucher's own date, selected as FechaComprobante. The
    // empty LineaAExportar is cast to 80 characters to give the preview room for the longest line,
    // 71.
    q.close();
    // clang-format off
    q.setSql({
        QStringLiteral("SELECT COT.Id_OtroTributo, COT.Id_Comprobante, COT.Fecha,"),
        QStringLiteral("  ") + SqlNombreAbrevYNroLegal(QStringLiteral("F"), QStringLiteral("T")) + QStringLiteral(" AS Comprobante,"),
        QStringLiteral("  F.CodigoEmpresa, F.NombreEmpresa, F.NroCUIT AS NroCuit, COT.Porc, COT.BaseImp, COT.Importe,"),
        QStringLiteral("  F.Fecha AS FechaComprobante, F.TipoComprobante, F.NroPtoVta, F.NroComprobante,"),
        QStringLiteral("  CAST('' AS CHAR(80)) AS LineaAExportar, 0 AS CrtExp"),
        QStringLiteral("FROM ComprobantesFacturasOtrosTributos AS COT"),
        QStringLiteral("JOIN Facturas AS F ON F.Id_Comprobante = COT.Id_Comprobante"),
        QStringLiteral("LEFT JOIN TiposComprobantes AS T ON T.Tipo = F.TipoComprobante"),
        QStringLiteral("WHERE EsComprobanteDeVenta(COT.TipoCompCertificado)"),
        QStringLiteral("  AND (COT.Id_Tributo = 2) AND (COT.Id_GrupoAFIP = 2) AND (COT.Id_Provincia = :provincia)"),
        QStringLiteral("  AND (COT.Fecha BETWEEN :desde AND :hasta)"),
        QStringLiteral("  AND NOT (F.Estado IN (3, 22))"),
        QStringLiteral("  AND ") + ArmaFiltroSistema(kFiltro, QStringLiteral("COT"))
            + CondicionPtosVta(QStringLiteral("COT"), ptosVta),
        QStringLiteral("ORDER BY COT.Fecha, COT.Id_OtroTributo"),
    });
    // clang-format on
    q.paramByName(QStringLiteral("provincia")).setAsInteger(kProvinciaBuenosAires);
    fechas(q, periodo);
    q.open();
}

void AbrirRetencionesArba(platform::Query &q, const TPeriodoIB &periodo)
{
    QString filtro = ArmaFiltroSistema(kFiltro, QStringLiteral("F"));
    const QString denegados = FiltroPtosVtaDenegados(0x08, QStringLiteral("F")).trimmed();
    // Added only when there is a condition, as an empty one would leave a dangling AND.
    if (!denegados.isEmpty())
        filtro += QStringLiteral(" AND ") + denegados;
    // The tax rows are tested with EXISTS and not joined, so a voucher with several rows for the
    // province still gives one line with its total counted once. The preview column has 60
    // characters for a line of 47.
    q.close();
    // clang-format off
    q.setSql({
        QStringLiteral("SELECT F.Id_Comprobante, F.Fecha,"),
        QStringLiteral("  ") + SqlNombreAbrevYNroLegal(QStringLiteral("F"), QStringLiteral("T")) + QStringLiteral(" AS Comprobante,"),
        QStringLiteral("  F.CodigoEmpresa, F.NombreEmpresa, F.NroCUIT AS NroCuit, F.NroPtoVta, F.NroComprobante, F.Total,"),
        QStringLiteral("  CAST('' AS CHAR(60)) AS LineaAExportar, 0 AS CrtExp"),
        QStringLiteral("FROM Facturas AS F"),
        QStringLiteral("LEFT JOIN TiposComprobantes AS T ON T.Tipo = F.TipoComprobante"),
        QStringLiteral("WHERE (F.TipoComprobante = :tipo) AND NOT (F.Total = 0)"),
        QStringLiteral("  AND (F.Fecha BETWEEN :desde AND :hasta)"),
        QStringLiteral("  AND EXISTS (SELECT 1 FROM ComprobantesFacturasOtrosTributos AS O"),
        QStringLiteral("              WHERE O.Id_CompCertificado = F.Id_Comprobante AND O.Id_Provincia = :provincia"),
        QStringLiteral("                AND NOT (O.Estado = 22))"),
        QStringLiteral("  AND ") + filtro,
        QStringLiteral("ORDER BY F.Fecha, F.Id_Comprobante"),
    });
    // clang-format on
    q.paramByName(QStringLiteral("tipo")).setAsInteger(TipoCmp::RetencionIBPagos);
    q.paramByName(QStringLiteral("provincia")).setAsInteger(kProvinciaBuenosAires);
    fechas(q, periodo);
    q.open();
}

QString LineaPercepcionArba(const TFilaDatos &f, TMetodoArba metodo)
{
    const int tipo = int(f.Entero("TipoComprobante"));
    // Resolved before the line is started: a voucher without a code stops with its type in the
    // message, where an empty code would shift every later column by two characters.
    const QString codigo = CodigoTipoArba(tipo);
    if (codigo.isEmpty())
        throw ERenglonIBB(
            QStringLiteral("el tipo de comprobante %1 no tiene código en el archivo de ARBA.")
                .arg(tipo));
    const QString fecha = fechaArba(f.Fecha("FechaComprobante"));
    QString l = cuitArba(f.Texto("NroCuit"));
    l += fecha;
    l += codigo;
    // Point of sale 5 becomes 0005 and number 123 becomes 00000123.
    l += CerosDigitos(f.Texto("NroPtoVta"), 4);
    l += CerosDigitos(f.Texto("NroComprobante"), 8);
    // The base takes 12 characters and the perception 11. An amount that does not fit throws
    // instead of widening the line, and the text passed last names the field.
    l += ImportePunto(f.Importe("BaseImp"), 12, kRedondeo, TSigno::MenosDelante, 0,
        QStringLiteral("Base imponible"));
    l += ImportePunto(
        f.Importe("Importe"), 11, kRedondeo, TSigno::MenosDelante, 0, QStringLiteral("Percepción"));
    // Only the fortnightly layout repeats the date. The widths add up to 13+10+2+4+8+12+11+1 = 61
    // by month, and these ten more make 71.
    if (metodo == TMetodoArba::Quincenal)
        l += fecha;
    l += QLatin1Char('A');
    return l;
}

QString LineaRetencionArba(const TFilaDatos &f)
{
    // The widths are 13+10+4+8+11+1 = 47. No voucher code is written, since the query selects a
    // single type.
    QString l = cuitArba(f.Texto("NroCuit"));
    l += fechaArba(f.Fecha("Fecha"));
    l += Ceros(f.Texto("NroPtoVta").trimmed(), 4);
    l += Ceros(f.Texto("NroComprobante").trimmed(), 8);
    l += ImportePunto(
        f.Importe("Total"), 11, kRedondeo, TSigno::MenosDelante, 0, QStringLiteral("Retención"));
    l += QLatin1Char('A');
    return l;
}

QString AplicarHashArba(const QString &rutaTxt)
{
    const QFileInfo txt(rutaTxt);
    // The zip is built in the text's own folder because the hard link made later works only within
    // one file system. completeBaseName drops just the last suffix, so a name with other dots
    // keeps them.
    const QString base = txt.absolutePath() + QLatin1Char('/') + txt.completeBaseName();
    const QString queda
        = QStringLiteral("No se aplicó el Hash de Seguridad; queda el archivo %1.").arg(rutaTxt);
    // A fresh name: ComprimirArchivo adds to an archive that already exists.
    QString temporal;
    {
        // Used only to obtain a name nobody else has. The inner block ends its life, and the file
        // it holds, before the archive is written under that name.
        QTemporaryFile reserva(base + QStringLiteral(".zip.XXXXXX"));
        if (!reserva.open())
            return fallaHash(queda);
        temporal = reserva.fileName();
    }
    QFile::remove(temporal);
    // Success needs both the result and the file on disk. On failure the partial zip goes and the
    // text stays, as the message says.
    if (!ComprimirArchivo(ZipOperacionAgregar, temporal, rutaTxt, QString())
        || !QFileInfo::exists(temporal)) {
        QFile::remove(temporal);
        return fallaHash(queda);
    }
    QString digest;
    try {
        // Taken from the finished zip, since adding to it or packing again would change the digest
        // its name has to match.
        digest = GetMD5Archivo(temporal);
    } catch (const EKzError &) {
        QFile::remove(temporal);
        return fallaHash(queda);
    }
    const QString final = base + QLatin1Char('_') + digest + QStringLiteral(".zip");
    // Exclusive: an existing archive of that name is never replaced.
    const bool puesto
        = ::link(QFile::encodeName(temporal).constData(), QFile::encodeName(final).constData())
        == 0;
    // After a successful link both names lead to the same file, so this drops only the temporary
    // one. After a failed link it discards the zip, and the text is still there to try again.
    QFile::remove(temporal);
    if (!puesto)
        return fallaHash(queda + QStringLiteral(" No se pudo crear %1.").arg(final));
    // Removed only once the zip is in place, so one of the two exists at every moment. If the
    // removal fails the zip is still valid, hence the path is returned along with the message.
    if (!QFile::remove(rutaTxt)) {
        MsjError(QStringLiteral("Se generó %1, pero no se pudo borrar el archivo %2.")
                     .arg(final, rutaTxt));
        return final;
    }
    MsjInformacion(MensajeArchivoGenerado());
    return final;
}
