/*
 * Reads and saves how each voucher type is printed at a point of sale. Printer, preview and
 * folders are settings available without a database connection; next number, copies and note live
 * in the type's row of NumeradoresComprobantes. LeerConfigImpresion gathers both into one record,
 * and the setters check their input before they write one value each. Writes to the table share
 * escribirNumerador, which refuses a row that does not exist.
 */
#include "vouchers/configimpresionptovta.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/kzini.h"
#include "foundation/kzstring.h"
#include "foundation/kzwinreg.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/lecturaparametros.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/valoresenteros.h"
#include "platform/db/query.h"
#include "platform/textfile.h"
#include "vouchers/tiposcomprobantes.h"

#include <QDir>
#include <QFileInfo>
#include <QPair>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <optional>

namespace {

std::function<QStringList()> &fuenteImpresoras()
{
    // An empty function means the system's own printer list; ImpresorasDisponibles makes that
    // choice on each call.
    static std::function<QStringList()> fuente;
    return fuente;
}

// The column name is joined into the SQL text, so it must be a fixed name from the code. Only the
// value is bound, through a callback that lets each setter choose its parameter type or NULL.
bool escribirNumerador(qint32 idPtoVta, quint8 tipo, const QString &columna,
    const std::function<void(platform::Param &)> &valor)
{
    // An UPDATE that matches no row is not an error to the server, so the row is looked for first;
    // otherwise a missing one would look like a successful save.
    if (!DtModConectado() || !ExisteNumerador(idPtoVta, tipo))
        return false;
    return EjecutarDtMod(
        { QStringLiteral("UPDATE NumeradoresComprobantes"),
            QStringLiteral("SET ") + columna + QStringLiteral(" = :valor"),
            QStringLiteral("WHERE (Id_PtoVta = :id)AND(Tipo = :tipo)") },
        [&](platform::Query &q) {
            valor(q.paramByName(QStringLiteral("valor")));
            q.paramByName(QStringLiteral("id")).setAsInteger(idPtoVta);
            q.paramByName(QStringLiteral("tipo")).setAsInteger(tipo);
        },
        QStringLiteral("No se pudo grabar el numerador"));
}

// A folder that exists and takes a new file.
bool carpetaEscribible(const QString &carpeta)
{
    const QFileInfo info(carpeta);
    if (!info.isDir())
        return false;
    // Creating a real file is the test, as it also meets permissions and read-only media.
    // QTemporaryFile replaces the X's with a unique name and removes the file when it goes out of
    // scope.
    QTemporaryFile prueba(QDir(carpeta).filePath(QStringLiteral("corvanta_XXXXXX.tmp")));
    return prueba.open();
}

} // namespace

TConfigImpresionComprobante LeerConfigImpresion(qint32 idPtoVta, quint8 tipo)
{
    TConfigImpresionComprobante c;
    c.IdPtoVta = idPtoVta;
    c.Tipo = tipo;
    // This read can also write: when neither the saved name nor the slot fits the present
    // printers, ImpresoraTipoCmp resets the slot to 0.
    c.Impresora = ImpresoraTipoCmp(idPtoVta, tipo);
    c.Previsualizar = GetPrnTipoCmpPrev(idPtoVta, tipo);
    c.GenerarPDF = GetPrnTipoCmpPDF(idPtoVta, tipo);
    c.CarpetaPDF = GetPDFPath(idPtoVta);
    // An empty folder stays empty, so that "not set" does not turn into a path made of a lone
    // separator.
    if (!c.CarpetaPDF.isEmpty())
        c.CarpetaPDF = AgregarBarraFinal(c.CarpetaPDF);
    c.CarpetaFormularios = GetFormsPath(idPtoVta);
    // Without a connection the record goes back with the settings read so far and the defaults in
    // the rest.
    if (!DtModConectado())
        return c;
    c.TipoPapel = GetTipoPapelPtoVta(idPtoVta);
    auto q = LeerDtMod(
        { QStringLiteral("SELECT ProximoNro, Copias, Nota"),
            QStringLiteral("FROM NumeradoresComprobantes"),
            QStringLiteral("WHERE (Id_PtoVta = :id)AND(Tipo = :tipo)"), QStringLiteral("LIMIT 1") },
        ValoresEnteros({ { "id", idPtoVta }, { "tipo", tipo } }));
    // With no row TieneNumerador keeps its default, as do the number, copies and note.
    if (q->isEmpty())
        return c;
    c.TieneNumerador = true;
    c.ProximoNro = q->fieldByName(QStringLiteral("ProximoNro")).asInteger();
    c.Copias = int(q->fieldByName(QStringLiteral("Copias")).asInteger());
    c.Nota = GetNotaNumerador(idPtoVta, tipo);
    return c;
}

QStringList ImpresorasDisponibles()
{
    const auto &fuente = fuenteImpresoras();
    return fuente ? fuente() : QPrinterInfo::availablePrinterNames();
}

std::function<QStringList()> FijarImpresorasDisponibles(std::function<QStringList()> fuente)
{
    // After the swap the parameter holds the previous source, which is returned so that the caller
    // can put it back later. Passing an empty function restores the system's list.
    std::swap(fuenteImpresoras(), fuente);
    return fuente;
}

QString ImpresoraTipoCmp(qint32 idPtoVta, quint8 tipo)
{
    const QStringList lista = ImpresorasDisponibles();
    // The name is tried before the slot because a position in the list shifts when printers are
    // added or removed.
    const QString nombre = GetPrnTipoCmpNombre(idPtoVta, tipo);
    if (!nombre.isEmpty() && lista.contains(nombre))
        return nombre;
    const int slot = GetPrnTipoCmp(idPtoVta, tipo);
    // With slot 3 and two printers the test fails: slot 0 is saved and the first printer returned.
    // With no printers at all the result is an empty string.
    if (slot < lista.size())
        return lista.at(slot);
    SetPrnTipoCmp(idPtoVta, tipo, 0);
    return lista.isEmpty() ? QString() : lista.first();
}

bool SetImpresoraTipoCmp(qint32 idPtoVta, quint8 tipo, const QString &nombre)
{
    // A printer that is not in the list gives -1 and is refused before either value is written.
    const qsizetype slot = ImpresorasDisponibles().indexOf(nombre);
    if (nombre.isEmpty() || slot < 0)
        return false;
    // The slot is a byte in the stored format; the name covers printers past it.
    SetPrnTipoCmp(idPtoVta, tipo, quint8(qMin<qsizetype>(slot, 255)));
    // A printer at position 300 has 255 as its slot, so only this name can find it again.
    SetPrnTipoCmpNombre(idPtoVta, tipo, nombre);
    return true;
}

bool SetImpresoraTodosLosTipos(qint32 idPtoVta, const QString &nombre)
{
    if (nombre.isEmpty() || !ImpresorasDisponibles().contains(nombre))
        return false;
    // Hundreds of values: one save of the settings instead of one per value.
    std::optional<platform::SettingsStore::Batch> lote;
    // The batch stays open until lote is destroyed on return, so it covers the whole loop. It is
    // optional because KZWinReg may be null, and then the loop runs without one.
    if (KZWinReg)
        lote.emplace(KZWinReg->store());
    // The counter is an int because a quint8 would wrap from 255 to 0 and the loop would never
    // end.
    for (int tipo = 1; tipo <= 255; ++tipo)
        if (TiposImprimibles.contiene(tipo))
            SetImpresoraTipoCmp(idPtoVta, quint8(tipo), nombre);
    return true;
}

bool SetCarpetaPDFPtoVta(qint32 idPtoVta, const QString &carpeta)
{
    if (carpeta.trimmed().isEmpty() || !QFileInfo(carpeta).isDir()) {
        MsjError(QStringLiteral("La carpeta de documentos PDF no existe: ") + carpeta);
        return false;
    }
    // Runs after the existence check so that the user learns which of the two problems the folder
    // has.
    if (!carpetaEscribible(carpeta)) {
        MsjError(
            QStringLiteral("No se puede escribir en la carpeta de documentos PDF: ") + carpeta);
        return false;
    }
    // Saved with native separators and a closing one, so a file name can be appended directly.
    SetPDFPath(idPtoVta, AgregarBarraFinal(QDir::toNativeSeparators(carpeta)));
    return true;
}

bool SetCarpetaFormulariosPtoVta(qint32 idPtoVta, const QString &carpeta)
{
    // The folder only has to exist; unlike the PDF folder it gets no write test and is saved
    // exactly as given.
    if (carpeta.trimmed().isEmpty() || !QFileInfo(carpeta).isDir()) {
        MsjError(QStringLiteral("La carpeta de formularios no existe: ") + carpeta);
        return false;
    }
    SetFormsPath(idPtoVta, carpeta);
    return true;
}

QList<QPair<int, QString>> TiposPapelCarpeta(const QString &carpeta)
{
    QList<QPair<int, QString>> r;
    const QString ini = AgregarBarraFinal(carpeta) + QStringLiteral("forms.ini");
    // The test looks at carpeta because ini is never empty once the file name has been added.
    if (carpeta.isEmpty() || !QFileInfo::exists(ini))
        return r;
    // Gaps in the numbering are allowed, so each name travels with its number: a file with only
    // Frm0 and Frm4 gives the pairs 0 and 4, not positions 0 and 1.
    for (int n = 0; n <= 255; ++n) {
        const QString nombre = LeerTextoIniArchivo(
            ini, QStringLiteral("Formularios"), QStringLiteral("Frm") + QString::number(n));
        if (!nombre.isEmpty())
            r.append({ n, nombre });
    }
    return r;
}

bool ExisteNumerador(qint32 idPtoVta, quint8 tipo)
{
    if (!DtModConectado())
        return false;
    auto q = LeerDtMod({ QStringLiteral("SELECT COUNT(*) AS Result"),
                           QStringLiteral("FROM NumeradoresComprobantes"),
                           QStringLiteral("WHERE (Id_PtoVta = :id)AND(Tipo = :tipo)") },
        ValoresEnteros({ { "id", idPtoVta }, { "tipo", tipo } }));
    // COUNT(*) without grouping returns one row even when nothing matches, so the field can be
    // read without testing for an empty result.
    return q->fieldByName(QStringLiteral("Result")).asInteger() > 0;
}

bool SetProximoNroNumerador(qint32 idPtoVta, quint8 tipo, qint64 proximoNro)
{
    return escribirNumerador(idPtoVta, tipo, QStringLiteral("ProximoNro"),
        [&](platform::Param &p) { p.setAsInteger(proximoNro); });
}

bool SetCopiasNumerador(qint32 idPtoVta, quint8 tipo, int copias)
{
    // Copies are held between 0 and 8: -1 is saved as 0 and 12 as 8, without telling the caller.
    return escribirNumerador(idPtoVta, tipo, QStringLiteral("Copias"),
        [&](platform::Param &p) { p.setAsInteger(qBound(0, copias, 8)); });
}

bool SetNotaNumerador(qint32 idPtoVta, quint8 tipo, const QString &nota)
{
    // Single-byte text in the system's code page, as the voucher prints read it; the column
    // holds 255 bytes.
    return escribirNumerador(idPtoVta, tipo, QStringLiteral("Nota"), [&](platform::Param &p) {
        // An empty note is stored as NULL. Otherwise the cut comes after the conversion, so that
        // 255 counts bytes of the single-byte text, where an accented letter takes one.
        if (nota.isEmpty())
            p.setNull();
        else
            p.setValue(platform::toWindows1252(nota).left(255));
    });
}
