// One-time loads from the older system that the product replaced, kept for migrations.

#include "foundation/dtmod.h"
#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "foundation/mensajes.h"
#include "platform/process.h"
#include "platform/textfile.h"
#include "session/basesytablas.h"
#include "session/basesytablas_detalle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

using namespace basesytablas;

namespace {

// LOAD DATA takes a single ENCLOSED BY character for both ends of a field, so a value in these
// files reads {text{ and may hold a comma. Line end and escape character are not given, so the
// server's defaults apply: newline and backslash.
const QString kOpciones = QStringLiteral("FIELDS ENCLOSED BY '{' TERMINATED BY ','");

// Table and file of the full load, in load order.
const QList<QPair<QString, QString>> &CargaCompleta()
{
    // Pairs in a list and not a map, because the full load walks them in exactly this order and
    // stops at the first table that fails. The list is built on the first call and shared
    // afterwards.
    static const QList<QPair<QString, QString>> tablas {
        { QStringLiteral("ESTADO"), QStringLiteral("ASCIIEST.TXT") },
        { QStringLiteral("ARTICULOS"), QStringLiteral("ASCIIART.TXT") },
        { QStringLiteral("STOCK_Vur"), QStringLiteral("ASCIISTK.TXT") },
        { QStringLiteral("INSUMOS"), QStringLiteral("ASCIIINS.TXT") },
        { QStringLiteral("EMPRESAS"), QStringLiteral("ASCIIEMP.TXT") },
        { QStringLiteral("CCEMPRE"), QStringLiteral("ASCIICCE.TXT") },
        { QStringLiteral("FACTURAS"), QStringLiteral("ASCIICOM.TXT") },
        { QStringLiteral("VENTAS"), QStringLiteral("ASCIIREN.TXT") },
        { QStringLiteral("CHEQUES"), QStringLiteral("ASCIICHQ.TXT") },
        { QStringLiteral("CAJA"), QStringLiteral("ASCIICJA.TXT") },
        { QStringLiteral("CAJADET"), QStringLiteral("ASCIICDT.TXT") },
        { QStringLiteral("CAJARUB"), QStringLiteral("ASCIIRUB.TXT") },
        { QStringLiteral("CAJAGAS"), QStringLiteral("ASCIIGAS.TXT") },
        { QStringLiteral("DIVISAS_HISTORICO"), QStringLiteral("DIVISAS_HISTORICO.TXT") },
    };
    return tablas;
}

// Looked up in the current folder by BorrarArchivosSistemaAnterior. DIVISAS_HISTORICO.TXT, which
// the full load reads too, is not in this list and stays on disk.
const QStringList kArchivosBorrar { QStringLiteral("ASCIIEST.TXT"), QStringLiteral("ASCIIART.TXT"),
    QStringLiteral("ASCIIINS.TXT"), QStringLiteral("ASCIISTK.TXT"), QStringLiteral("ASCIIEMP.TXT"),
    QStringLiteral("ASCIICCE.TXT"), QStringLiteral("ASCIICOM.TXT"), QStringLiteral("ASCIIREN.TXT"),
    QStringLiteral("ASCIICJA.TXT"), QStringLiteral("ASCIIGAS.TXT"), QStringLiteral("ASCIICDT.TXT"),
    QStringLiteral("ASCIIRUB.TXT"), QStringLiteral("ASCIICHQ.TXT") };

// A code read from the database becomes part of a file name: one that could leave the folder
// is skipped.
bool CodigoSeguro(const QString &codigo)
{
    // An empty code, a slash or backslash anywhere and a leading dot are refused: "00012345"
    // passes, "12/4" and "..5" do not.
    return !codigo.isEmpty() && !codigo.contains(QLatin1Char('/'))
        && !codigo.contains(QLatin1Char('\\')) && !codigo.startsWith(QLatin1Char('.'));
}

} // namespace

// Runs the converter program named in the ini file. The exit code starts as kProcessNotStarted, so
// a missing ini key and a program that cannot be launched end in the same failure branch and
// differ only in the message.
bool TBasesYTablas::ExportarSistemaAnterior()
{
    Avanzar(QStringLiteral("Iniciando Exportación Vur"));
    const QString programa = LeerIniString(IniSeccion, QStringLiteral("ConversorSistemaAnterior"));
    QString error;
    int codigo = platform::kProcessNotStarted;
    if (!programa.isEmpty()) {
        // The converter reads where to export from its environment.
        const QByteArray anterior = qgetenv("VARENT");
        // qgetenv returns an empty array both for a missing variable and for an empty one; this
        // flag tells them apart, so that the restore below leaves the environment exactly as it
        // was.
        const bool habia = qEnvironmentVariableIsSet("VARENT");
        // The converter inherits the environment of this process, so the variable is changed here
        // for the whole program. It is put back right after the run, or programs started later
        // would inherit it too.
        qputenv("VARENT", "MySQL");
        platform::RunOptions op;
        codigo = platform::runProgram(programa, { QStringLiteral("/baja=all") }, op, &error);
        if (habia)
            qputenv("VARENT", anterior);
        else
            qunsetenv("VARENT");
    }
    if (codigo == platform::kProcessNotStarted) {
        Avanzar(QStringLiteral("Ha fallado la Exportación de los Vur"));
        MsjError(programa.isEmpty()
                ? QStringLiteral("No está configurado el conversor del sistema anterior "
                                 "(clave ConversorSistemaAnterior del archivo ini).")
                : QStringLiteral("Ha fallado la Exportación de los Vur. ") + error);
        return false;
    }
    Avanzar(QStringLiteral("Finalizada la Exportación de los Vur"));
    return true;
}

// Both paths read their files from carpeta and end in CargarArchivoLocal, which empties a table
// before loading it. That is why the checks and the confirmation come first.
bool TBasesYTablas::ImportarDatosSistemaAnterior(
    const QString &base, const QString &item, const QString &carpeta)
{
    if (!ValidarBase(base))
        return false;
    if (item.isEmpty() || item == Ninguna) {
        MsjError(QStringLiteral("Debe elegir la tabla a importar."));
        return false;
    }
    Avanzar(QStringLiteral("Iniciando Importación Vur"));
    if (item.compare(QLatin1String("TODAS"), Qt::CaseInsensitive) == 0) {
        if (!MsjConfirmacion(QStringLiteral("Se reemplazarán los datos de todas las tablas de %1 "
                                            "por los del sistema anterior. Desea continuar ?")
                                 .arg(base)))
            return false;
        for (const auto &[tabla, archivo] : CargaCompleta()) {
            if (!CargarArchivoLocal(base, tabla, QDir(carpeta).filePath(archivo), kOpciones))
                return false;
        }
        const QStringList args = QCoreApplication::arguments();
        // compare returns zero when the texts are equal, so the closing text is left out only when
        // the first argument is /ACTUALIZA, in upper or lower case. The size test protects at(1).
        if (args.size() < 2 || args.at(1).compare(QLatin1String("/ACTUALIZA"), Qt::CaseInsensitive))
            Avanzar(QStringLiteral("Se ha Finalizado la Importación Vur"));
        return true;
    }
    const QString archivo = ArchivoSistemaAnterior(item);
    const QString ruta = QDir(carpeta).filePath(archivo);
    // For an item without a file, archivo is empty and ruta is just the folder, which may well
    // exist; the existence test alone would let it through.
    if (archivo.isEmpty() || !QFileInfo::exists(ruta)) {
        MsjError(QStringLiteral("No existe el Archivo ") + QDir::toNativeSeparators(ruta));
        return false;
    }
    if (!MsjConfirmacion(QStringLiteral("Se reemplazarán los datos de la tabla %1 de %2. Desea "
                                        "continuar ?")
                             .arg(item, base)))
        return false;
    if (!CargarArchivoLocal(base, item, ruta, kOpciones))
        return false;
    MsjInformacion(QStringLiteral("Se ha  Finalizado la Importación"));
    return true;
}

bool TBasesYTablas::BorrarArchivosSistemaAnterior()
{
    int borrados = 0;
    for (const QString &a : kArchivosBorrar) {
        const QString ruta = QDir::current().filePath(a);
        // A file that is missing or cannot be removed is simply not counted, and the loop goes on.
        if (QFileInfo::exists(ruta) && QFile::remove(ruta))
            ++borrados;
    }
    Avanzar(QStringLiteral("Archivos borrados: %1").arg(borrados));
    return true;
}

// Takes each code of the connected database, looks for its message file in the current folder and
// stores the whole text as one new row. Nothing is replaced: importing the same files again adds
// the rows again.
bool TBasesYTablas::ImportarMensajesSistemaAnterior(
    bool empresas, const std::function<void(const QString &, const QString &)> &mostrar)
{
    if (!ValidarBase(BaseConectada()))
        return false;
    QSqlQuery q(Db());
    if (!q.exec(empresas ? QStringLiteral("SELECT E.Codigo\nFROM EMPRESAS AS E")
                         : QStringLiteral("SELECT A.Codigo\nFROM Articulos AS A"))) {
        MsjError(TextoError(q));
        return false;
    }
    QStringList codigos;
    while (q.next())
        codigos << q.value(0).toString().trimmed();
    const QString usuario = DtMod ? DtMod->MyConnection->username() : QString();
    for (const QString &codigo : codigos) {
        if (!CodigoSeguro(codigo))
            continue;
        // The first eight characters are the file's name and the next two follow the "~" or "@" of
        // its extension: company "ABCDEFGHIJ" gives "ABCDEFGH.~IJ", article "1234" gives "1234.@".
        const QString nombre = codigo.left(8)
            + (empresas ? QStringLiteral(".~") : QStringLiteral(".@")) + codigo.mid(8, 2);
        const QString ruta = QDir::current().filePath(nombre);
        if (!QFileInfo::exists(ruta))
            continue;
        bool ok = false;
        // The lines are joined again with CR LF, whatever line end the file had. An unreadable
        // file is passed over, while a failed insert further down ends the whole import.
        const QString texto = platform::readTextLines(ruta, &ok).join(QStringLiteral("\r\n"));
        if (!ok)
            continue;
        if (mostrar)
            mostrar(codigo, texto);
        QSqlQuery ins(Db());
        if (empresas) {
            ins.prepare(QStringLiteral("INSERT INTO EMPRESAS_mensajes (CodEmpresa, FechaAlta, "
                                       "Mensaje, Usuario, Activo) VALUES (?, NULL, ?, ?, 1)"));
            ins.addBindValue(codigo);
            ins.addBindValue(texto);
            ins.addBindValue(usuario.left(10));
        } else {
            ins.prepare(QStringLiteral("INSERT INTO Articulos_Mensajes (CodArticulo, Fecha, "
                                       "Mensaje, Estado) VALUES (?, NULL, ?, 20)"));
            ins.addBindValue(codigo);
            ins.addBindValue(texto);
        }
        if (!ins.exec()) {
            MsjError(TextoError(ins));
            return false;
        }
    }
    return true;
}
