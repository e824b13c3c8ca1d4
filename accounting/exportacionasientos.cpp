/*
 * Turns stored journal entries into fixed-width lines and appends them to a pair of files. Two
 * tables describe the fields of the header and detail lines, and one routine walks either table to
 * build a line. The whole export is first gathered in memory, entry by entry, so a failed load, an
 * oversized amount or a cancel ends it with the disk untouched; only then are both files written.
 * The settings have to be read and accepted beforehand, because the line builder cuts an over-long
 * value without a word.
 */
#include "accounting/exportacionasientos.h"

#include "accounting/cuentascontables.h"
#include "foundation/kzini.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "platform/textfile.h"
#include "vouchers/dtmodcomprobantes.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// These two repeat the widths of the customer and user fields in the tables below; a change in one
// place needs the other.
constexpr int kAnchoCliente = 4;
constexpr int kAnchoUsuario = 17;
// Start of the last field plus its width, less one: 126 + 8 - 1 = 133 for the header and 291 + 4 -
// 1 = 294 for the detail.
constexpr int kLargoCabecera = 133;
constexpr int kLargoDetalle = 294;

// What the fields of a line are made of.
struct TDatosLinea
{
    // Everything is already text. The first five hold for a whole entry; renglon, cuenta, signo
    // and importe are refilled for each detail line and are still empty when the header is built.
    QString cliente, usuario, nro, fecha, concepto, renglon, cuenta, signo, importe;
};

// All three cut from the right end, Derecha included, so a number wider than its field would lose
// its last digits. Whoever fills such a field checks the length first.
enum class TFormato {
    Texto, // padded on the right or cut, ASCII letters upper-cased
    Literal, // padded on the right or cut, as it is
    Derecha, // padded on the left
};

// Fields follow one another without gaps: each position is the previous one plus its width (5 + 25
// = 30). A blank stretch needs a field of its own with an empty value, like the 44 columns at 74.
struct TCampoLinea
{
    int posicion; // from 1
    int ancho;
    TFormato formato;
    // A plain function pointer, so the lambdas in the tables cannot capture: a field sees nothing
    // but the TDatosLinea.
    QString (*valor)(const TDatosLinea &);
};

// Accented letters and ñ stay as they are, so "Año" gives "AñO"; QString::toUpper would change
// them too.
QString mayusculasAscii(QString t)
{
    for (QChar &c : t)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 'a' + 'A');
    return t;
}

// clang-format off
const TCampoLinea kCabecera[] = {
    { 1, 4, TFormato::Literal, [](const TDatosLinea &d) { return d.cliente; } },
    { 5, 25, TFormato::Texto, [](const TDatosLinea &d) { return QStringLiteral("INT") + d.nro; } },
    { 30, 10, TFormato::Literal, [](const TDatosLinea &d) { return d.fecha; } },
    { 40, 52, TFormato::Texto, [](const TDatosLinea &d) { return d.concepto; } },
    { 92, 17, TFormato::Literal, [](const TDatosLinea &) { return QStringLiteral("2001 40"); } },
    { 109, 17, TFormato::Literal, [](const TDatosLinea &d) { return d.usuario; } },
    { 126, 8, TFormato::Literal, [](const TDatosLinea &) { return QStringLiteral("0"); } },
};

QString cero(const TDatosLinea &) { return QStringLiteral("0"); }

// The entry number has 19 columns here against 25 in the header, with the same INT prefix. The
// entry date goes out twice, and the only amount that varies is the one at 228.
const TCampoLinea kDetalle[] = {
    { 1, 4, TFormato::Literal, [](const TDatosLinea &d) { return d.cliente; } },
    { 5, 19, TFormato::Texto, [](const TDatosLinea &d) { return QStringLiteral("INT") + d.nro; } },
    { 24, 12, TFormato::Texto, [](const TDatosLinea &d) { return d.renglon; } },
    { 36, 18, TFormato::Texto, [](const TDatosLinea &d) { return QStringLiteral("PDC") + d.cuenta; } },
    { 54, 10, TFormato::Literal, [](const TDatosLinea &d) { return d.fecha; } },
    { 64, 10, TFormato::Literal, [](const TDatosLinea &d) { return d.fecha; } },
    { 74, 44, TFormato::Literal, [](const TDatosLinea &) { return QString(); } },
    { 118, 2, TFormato::Derecha, [](const TDatosLinea &d) { return d.signo; } },
    { 120, 24, TFormato::Derecha, cero },
    { 144, 21, TFormato::Derecha, cero },
    { 165, 21, TFormato::Derecha, cero },
    { 186, 21, TFormato::Derecha, cero },
    { 207, 21, TFormato::Derecha, cero },
    { 228, 21, TFormato::Derecha, [](const TDatosLinea &d) { return d.importe; } },
    { 249, 21, TFormato::Derecha, cero },
    { 270, 21, TFormato::Derecha, cero },
    { 291, 4, TFormato::Literal, [](const TDatosLinea &) { return QString(); } },
};
// clang-format on

// Widths count the bytes of the file: a character outside the code page takes one byte there
// whatever its length in memory, so each field is encoded before it is cut or padded.
template <size_t N> QByteArray armarLinea(const TCampoLinea (&campos)[N], const TDatosLinea &d)
{
    QByteArray linea;
    for (const TCampoLinea &c : campos) {
        // Checks the table rather than the data: each field adds exactly its width in bytes, so a
        // mismatch means that a position or a width was edited alone.
        Q_ASSERT(linea.size() == c.posicion - 1);
        const QString v = c.valor(d);
        const QByteArray b
            = platform::toWindows1252(c.formato == TFormato::Texto ? mayusculasAscii(v) : v)
                  .left(c.ancho);
        // A "0" in a field of 24 becomes 23 spaces and the digit.
        linea += c.formato == TFormato::Derecha ? b.rightJustified(c.ancho, ' ')
                                                : b.leftJustified(c.ancho, ' ');
    }
    return linea;
}

} // namespace

// The user may be empty and leaves its field blank. The customer code may not: it starts each line
// and also names the detail file.
bool LeerConfigExportacionAsientos(TConfigExportacionAsientos &c, QString &motivo)
{
    c.CodigoCliente = LeerIniTexto(kSeccionIniContabilidad, kIniCodigoCliente);
    c.Usuario = LeerIniTexto(kSeccionIniContabilidad, kIniUsuario);
    auto clave = [](const QString &k) {
        return QStringLiteral("\"%1\" de la sección [%2] del archivo de configuración")
            .arg(k, kSeccionIniContabilidad);
    };
    if (c.CodigoCliente.isEmpty()) {
        motivo = QStringLiteral("Falta el código de cliente del sistema contable: indíquelo en ")
            + clave(kIniCodigoCliente) + QLatin1Char('.');
        return false;
    }
    // Characters can be counted here although the fields are measured in bytes, since each one
    // takes a single byte in Windows-1252. When both values are too wide, the message names the
    // customer code.
    if (c.CodigoCliente.size() > kAnchoCliente || c.Usuario.size() > kAnchoUsuario) {
        const bool cliente = c.CodigoCliente.size() > kAnchoCliente;
        motivo = QStringLiteral("%1 no puede tener más de %2 caracteres.")
                     .arg(clave(cliente ? kIniCodigoCliente : kIniUsuario))
                     .arg(cliente ? kAnchoCliente : kAnchoUsuario);
        motivo[0] = motivo[0].toUpper();
        return false;
    }
    return true;
}

// Both outputs are replaced, so a caller can reuse them from one entry to the next. After a false
// they may hold part of the entry and must be dropped.
bool LineasExportacionAsiento(const TConfigExportacionAsientos &c, const TAsientoConDetalle &a,
    QByteArray &cabecera, QList<QByteArray> &detalle, QString &motivo)
{
    TDatosLinea d;
    d.cliente = c.CodigoCliente;
    d.usuario = c.Usuario;
    d.nro = QString::number(a.A.NroAsiento);
    d.fecha = FechaAQDate(a.A.Fecha).toString(QStringLiteral("dd/MM/yyyy"));
    d.concepto = a.A.Concepto;
    cabecera = armarLinea(kCabecera, d);
    Q_ASSERT(cabecera.size() == kLargoCabecera);
    detalle.clear();
    // An empty slot is skipped without ending the loop, and the line number comes from the slot:
    // with slots 0 and 2 in use, the lines are numbered 1 and 3.
    for (int i = 0; i < TAsientoConDetalle::MaxRenglones; ++i) {
        const TRAsientoDetalle &r = a.AAD[size_t(i)];
        if (r.IdAsientoDet == 0)
            continue;
        // Debit needs a debit amount and no credit amount; any other line goes out with sign -1
        // and its credit value.
        const bool debe = r.ValorDebe != TImporte() && r.ValorHaber == TImporte();
        d.renglon = QString::number(i + 1);
        d.cuenta = GetCodigoCuenta(r.IdCuentaContab);
        d.signo = debe ? QStringLiteral(" 1") : QStringLiteral("-1");
        // The exact stored value, never a rounded one; one that does not fit is refused.
        d.importe = (debe ? r.ValorDebe : r.ValorHaber).toString();
        // 21 is the width of the amount field at 228 and has to follow it. Without this test the
        // cut in armarLinea would drop the last digits and leave a different amount.
        if (d.importe.size() > 21) {
            motivo = QStringLiteral("El importe %1 del renglón %2 del Asiento %3 no entra en los "
                                    "21 caracteres de su campo: no se exportó nada.")
                         .arg(d.importe, d.renglon, d.nro);
            return false;
        }
        detalle << armarLinea(kDetalle, d);
        Q_ASSERT(detalle.back().size() == kLargoDetalle);
    }
    return true;
}

// After a false, e may already hold the entries before the one that stopped the export, so it must
// not be written.
bool ArmarExportacionAsientos(const TConfigExportacionAsientos &c, const QString &ids,
    TExportacionAsientos &e, QString &motivo, const std::function<bool(int, int)> &avance)
{
    e = TExportacionAsientos();
    motivo.clear();
    if (ids.isEmpty() || !EsListaIdsValida(ids)) {
        motivo = QStringLiteral("La lista de asientos a exportar no es válida.");
        return false;
    }
    // Digits and commas only: the list may be written into the text.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Id_Asiento"),
        QStringLiteral("FROM ContabAsientos"), QStringLiteral("WHERE (Id_Asiento IN(%1))").arg(ids),
        QStringLiteral("ORDER BY Id_Asiento;") });
    // An id repeated in the list comes back once: "7,7,3" exports 3 and then 7.
    q->open();
    const int total = q->recordCount();
    QByteArray cabecera;
    QList<QByteArray> detalle;
    const QByteArray finLinea("\r\n");
    int n = 0;
    for (q->first(); !q->eof(); q->next(), ++n) {
        // Called before each entry with the number already done: three entries give 0, 1 and 2 of
        // 3. motivo was cleared above, and its being empty is how a caller tells a cancel from a
        // failure.
        if (avance && !avance(n, total))
            return false;
        const qint64 id = EnteroCampo(*q, "Id_Asiento");
        // A fresh object for each entry, so no line of the previous one can remain in its slots.
        auto asiento = std::make_unique<TAsientoConDetalle>();
        QString porque;
        if (!CargarAsiento(id, *asiento, &porque)) {
            motivo = QStringLiteral("No se pudo leer el Asiento de id %1%2: no se exportó nada.")
                         .arg(id)
                         .arg(porque.isEmpty() ? QString()
                                               : QStringLiteral(" (") + porque + QLatin1Char(')'));
            return false;
        }
        if (!LineasExportacionAsiento(c, *asiento, cabecera, detalle, motivo))
            return false;
        // Added only once the whole entry has been built, which keeps the header and the detail in
        // step.
        e.Cabecera += cabecera + finLinea;
        for (const QByteArray &l : detalle)
            e.Detalle += l + finLinea;
    }
    return true;
}

// Only the folder of the header file counts, not its name: code AB1 with /exp/cab.exp gives
// "/exp/AB1 Asientos2.exp".
QString ArchivoDetalleExportacion(const QString &archivoCabecera, const QString &codigoCliente)
{
    return QFileInfo(archivoCabecera)
        .dir()
        .filePath(codigoCliente + QStringLiteral(" Asientos2.exp"));
}

namespace {

// The file's content now; false when it exists and cannot be read. A folder in its place holds
// nothing to keep: writing there fails and is told.
bool leerAnterior(const QString &archivo, QByteArray &contenido, bool &existia)
{
    // A missing file is a success with empty content; existia keeps it apart from a file that
    // exists and is empty, which the undo needs to know.
    contenido.clear();
    const QFileInfo info(archivo);
    existia = info.exists() && !info.isDir();
    if (!existia)
        return true;
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    contenido = f.readAll();
    return true;
}

// QSaveFile writes to a temporary file and replaces the target at commit, so a failure at any of
// the three steps leaves the old file whole.
bool escribir(const QString &archivo, const QByteArray &contenido, QString &error)
{
    QSaveFile f(archivo);
    if (f.open(QIODevice::WriteOnly) && f.write(contenido) == contenido.size() && f.commit())
        return true;
    error = f.errorString();
    return false;
}

} // namespace

bool AgregarArchivosExportacion(const QString &archivoCabecera, const QString &archivoDetalle,
    const TExportacionAsientos &e, QString &motivo)
{
    // One file for both would lose the header lines under the detail ones.
    if (QFileInfo(archivoCabecera).absoluteFilePath()
        == QFileInfo(archivoDetalle).absoluteFilePath()) {
        motivo = QStringLiteral("El archivo de cabecera no puede ser el de detalle (%1): elija "
                                "otro nombre. No se exportó nada.")
                     .arg(QFileInfo(archivoDetalle).fileName());
        return false;
    }
    // Both files are read before either is written: an unreadable detail file stops the export
    // with nothing touched, and the old header bytes stay at hand for the undo.
    QByteArray cabecera, detalle;
    bool habiaCabecera = false, habiaDetalle = false;
    if (!leerAnterior(archivoCabecera, cabecera, habiaCabecera)
        || !leerAnterior(archivoDetalle, detalle, habiaDetalle)) {
        motivo = QStringLiteral("No se pueden leer los archivos de exportación existentes: no se "
                                "exportó nada.");
        return false;
    }
    QString error;
    if (!escribir(archivoCabecera, cabecera + e.Cabecera, error)) {
        motivo = QStringLiteral("No se pudo escribir ") + archivoCabecera + QStringLiteral(": ")
            + error + QStringLiteral(". No se exportó nada.");
        return false;
    }
    if (!escribir(archivoDetalle, detalle + e.Detalle, error)) {
        motivo = QStringLiteral("No se pudo escribir ") + archivoDetalle + QStringLiteral(": ")
            + error + QStringLiteral(". No se exportó nada.");
        // The header file goes back to what it was.
        QString otro;
        // A header file that was not there before is removed rather than left behind empty.
        if (habiaCabecera)
            escribir(archivoCabecera, cabecera, otro);
        else
            QFile::remove(archivoCabecera);
        return false;
    }
    return true;
}
