/*
 * Loads print layouts into one global record, finds through forms.ini which file to load, and
 * rewrites older record versions in place. Opening a letter, label or agency layout points
 * NomArchFormsINI at the default folder, looks up the name there and loads the file; the globals
 * keep the outcome for later callers. The questions about variables therefore answer for the
 * layout loaded last. Conversion goes one version at a time, from V1 to V2 and from V2 to V21,
 * while loading accepts V21 only.
 */
#include "printing/kzforms.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzini.h"
#include "foundation/kzstring.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/memoconsultas.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tablacasos.h"
#include "platform/db/query.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <any>
#include <functional>

TRFormularioFrm FormularioFrm;
QString NomArchFormsINI = QStringLiteral("Forms.ini");
bool FormularioCargado = false;
quint16 RenglonesFormulario = 0;
QString ArchivoFormulario;

namespace {

const QString MsjAcceso = QStringLiteral("ERROR: Imposible acceder al Formulario de Impresión ");
const QString MsjCorrupto = QStringLiteral("ERROR Archivo corrupto: Imposible acceder al archivo ");
const QString MsjGuardar = QStringLiteral("ERROR: Imposible guardar el archivo ");

// Keeps a file that cannot be opened apart from one with too few bytes for the record: convertir
// reports the first and passes over the second in silence.
enum class Lectura { Ok, NoAbre, Corto };

// Reads at most tamanio bytes, so a longer file is accepted and its tail ignored. A folder path
// counts as NoAbre, which is how an empty layout name ends up being reported.
Lectura leerArchivo(const QString &archivo, qint64 tamanio, QByteArray &bytes)
{
    QFile f(archivo);
    if (archivo.isEmpty() || QFileInfo(archivo).isDir() || !f.open(QIODevice::ReadOnly))
        return Lectura::NoAbre;
    bytes = f.read(tamanio);
    return bytes.size() < tamanio ? Lectura::Corto : Lectura::Ok;
}

// A file with another version label gives false without a message, so a folder run can try this on
// every layout. Only failures to open or to save are reported.
bool convertir(const QString &archivo, TVersionFrm desde, TVersionFrm hasta)
{
    if (archivo.isEmpty())
        return false;
    const QString ruta = UbicarArchivoSinMayusculas(archivo);
    QByteArray bytes;
    switch (leerArchivo(ruta, TamanioRegistroFrm(desde), bytes)) {
    case Lectura::NoAbre:
        MsjError(MsjAcceso + archivo);
        return false;
    case Lectura::Corto:
        return false;
    case Lectura::Ok:
        break;
    }
    TRFormularioFrm r;
    if (LeerVersionFrm(bytes) != EtiquetaVersionFrm(desde) || !LeerRegistroFrm(bytes, desde, r))
        return false;
    // The record has to carry its new label before it is written: a V1 file saved as V2 is then
    // recognised by the next conversion step.
    r.Version = EtiquetaVersionFrm(hasta);
    if (desde == TVersionFrm::V1) {
        r.LargoDescripcion = 120;
        r.SinLimiteRenglones = 0;
    }
    // Every figure gets the same white fill in the step to V21, replacing whatever the read left
    // in that field.
    if (hasta == TVersionFrm::V21)
        for (TRFiguraFrm &f : r.Figuras)
            f.FillColor = 0x00FFFFFF;
    // QSaveFile writes to a temporary file and commit comes last. If opening or writing fails, the
    // object is destroyed without a commit and the layout on disk stays as it was.
    QSaveFile salida(ruta);
    if (!salida.open(QIODevice::WriteOnly)
        || salida.write(EscribirRegistroFrm(r, hasta)) != TamanioRegistroFrm(hasta)
        || !salida.commit()) {
        MsjError(MsjGuardar + archivo);
        return false;
    }
    return true;
}

// A forms.ini value as a layout file name: bare names only, so that a layout folder never
// reaches files outside itself.
QString nombreFrm(const QString &valor)
{
    // The value is expected without its extension: "Factura" gives "factura.frm". The colon is
    // refused as well, which keeps out drive prefixes such as "C:x".
    const QString v = valor.trimmed();
    if (v.isEmpty() || v.contains(QLatin1Char('/')) || v.contains(QLatin1Char('\\'))
        || v.contains(QLatin1String("..")) || v.contains(QLatin1Char(':')))
        return {};
    return (v + QStringLiteral(".frm")).toLower();
}

// The ini path is part of the memo key, so the same entry in two folders keeps separate answers;
// NomArchFormsINI must be set before the call. The name is filled in even when the result is
// false, and abrirEnCarpetaDefecto relies on that.
bool leerFormsIni(const QString &seccion, const QString &clave, QString &archivo)
{
    // A setting: a batch of vouchers reads each entry once.
    archivo = MemoConsulta(QStringLiteral("FormsIni|%1|%2|%3").arg(NomArchFormsINI, seccion, clave),
        [&] { return nombreFrm(LeerTextoIniArchivo(NomArchFormsINI, seccion, clave)); });
    return !archivo.isEmpty() && QFileInfo::exists(archivo);
}

QString carpetaDefecto()
{
    return AgregarBarraFinal(GetDefaultFormsPath());
}

bool abrirEnCarpetaDefecto(const std::function<void(QString &)> &leerNombre)
{
    FormularioCargado = false;
    const QString carpeta = carpetaDefecto();
    NomArchFormsINI = carpeta + QStringLiteral("forms.ini");
    QString nombre;
    // The look-up reads NomArchFormsINI, so it must follow the assignment above. If the entry is
    // absent or refused, the name stays empty, the path is the bare folder and the load below
    // fails with the access message.
    leerNombre(nombre);
    ArchivoFormulario = carpeta + nombre;
    FormularioCargado = CargarFormularioFrm(ArchivoFormulario);
    return FormularioCargado;
}

} // namespace

// Lets the lower-case names built by nombreFrm find a file such as "Factura.FRM" where the file
// system tells case apart. An exact match wins at once; otherwise the first match in the folder's
// listing is taken.
QString UbicarArchivoSinMayusculas(const QString &archivo)
{
    const QFileInfo info(archivo);
    if (archivo.isEmpty() || info.exists())
        return archivo;
    const QDir dir = info.dir();
    const QString nombre = info.fileName();
    const QStringList entradas = dir.entryList(QDir::Files);
    for (const QString &e : entradas)
        if (e.compare(nombre, Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    return archivo;
}

bool CargarFormularioFrm(const QString &archivo)
{
    const QString ruta = UbicarArchivoSinMayusculas(archivo);
    // A layout is a setting: a batch of vouchers reads and decodes each file once.
    const QString clave = QStringLiteral("FormularioFrm|") + ruta;
    // A hit copies the decoded record without touching the file, so a layout changed on disk is
    // not seen while the memo holds it.
    if (detail::MemoActivo())
        if (const std::any *leido = detail::MemoBuscar(clave))
            if (const auto *f = std::any_cast<TRFormularioFrm>(leido)) {
                FormularioFrm = *f;
                return true;
            }
    FormularioFrm = TRFormularioFrm();
    QByteArray bytes;
    const Lectura lectura = leerArchivo(ruta, TamanioRegistroFrm(TVersionFrm::V21), bytes);
    if (lectura == Lectura::NoAbre) {
        MsjError(MsjAcceso + archivo);
        return false;
    }
    if (lectura == Lectura::Corto || LeerVersionFrm(bytes) != EtiquetaVersionFrm(TVersionFrm::V21)
        || !LeerRegistroFrm(bytes, TVersionFrm::V21, FormularioFrm)) {
        // Decoding may have filled part of the record before it failed, hence the second reset.
        FormularioFrm = TRFormularioFrm();
        MsjError(MsjCorrupto + archivo);
        // The conversion checks the label itself and leaves a file that is not V1 alone. Even when
        // it succeeds, this load still gives false.
        ConvertirFrmV1aV2(ruta);
        return false;
    }
    // Only a good load is remembered; a failing file is read and reported again on each call.
    if (detail::MemoActivo())
        detail::MemoGuardar(clave, FormularioFrm);
    return true;
}

// The name is turned into the layout's byte form once and compared byte for byte, so case and
// spaces count.
bool FormularioUsaVariable(const QString &nombre)
{
    const QByteArray buscado = BytesFrm(nombre);
    for (const TRCampoFrm &c : FormularioFrm.Campos)
        if (c.Texto == buscado)
            return true;
    return false;
}

// Looks for the numbered names that SetLineasVariable produces, from NotaComprobante1 to
// NotaComprobante255; the name without a number does not count.
bool FormularioUsaNotaComprobante()
{
    for (int n = 1; n <= 255; ++n)
        if (FormularioUsaVariable(QStringLiteral("NotaComprobante") + QString::number(n)))
            return true;
    return false;
}

bool FormularioUsaFechaVto()
{
    return FormularioUsaVariable(QStringLiteral("FechaVtoComprobante"));
}

// Gives the ini value as it stands, without the lower case, extension and refusals of nombreFrm,
// and leaves NomArchFormsINI alone.
int GetFormularioNumerado(const QString &carpeta, QString &nombre, int n)
{
    nombre = LeerTextoIniArchivo(AgregarBarraFinal(carpeta) + QStringLiteral("forms.ini"),
        QStringLiteral("Formularios"), QStringLiteral("Frm") + QString::number(n));
    return n;
}

// The paper type chooses the section and the voucher type's name is the key: paper 2 reads [Frm2].
bool GetFormINI(int tipoPapel, const QString &nombreTipoComprobante, QString &archivo)
{
    return leerFormsIni(
        QStringLiteral("Frm") + QString::number(tipoPapel), nombreTipoComprobante, archivo);
}

bool GetFormCarta(int n, QString &archivo)
{
    return leerFormsIni(
        QStringLiteral("Cartas"), QStringLiteral("Car") + QString::number(n), archivo);
}

bool GetFormEtiqueta(int n, QString &archivo)
{
    return leerFormsIni(
        QStringLiteral("Etiquetas"), QStringLiteral("Eti") + QString::number(n), archivo);
}

bool GetFormAFIP(const QString &clave, QString &archivo)
{
    return leerFormsIni(QStringLiteral("AFIPForms"), clave, archivo);
}

bool AbrirFormularioCarta(int n)
{
    return abrirEnCarpetaDefecto([n](QString &nombre) { GetFormCarta(n, nombre); });
}

bool AbrirFormularioEtiqueta(int n)
{
    return abrirEnCarpetaDefecto([n](QString &nombre) { GetFormEtiqueta(n, nombre); });
}

// A code outside the table gives an empty key, so no look-up is made and the opening fails just as
// it does for a missing entry.
bool AbrirFormularioAFIP(int codigoFormulario)
{
    const QString clave = TextoSegunTabla(codigoFormulario,
        { { 780, "AFIPForm799s" }, { 781, "AFIPCHKCAE" }, { 900, "ARBACOTForm" } }, "");
    return abrirEnCarpetaDefecto([&clave](QString &nombre) {
        if (!clave.isEmpty())
            GetFormAFIP(clave, nombre);
    });
}

bool ConvertirFrmV1aV2(const QString &archivo)
{
    return convertir(archivo, TVersionFrm::V1, TVersionFrm::V2);
}

bool ConvertirFrmV2aV21(const QString &archivo)
{
    return convertir(archivo, TVersionFrm::V2, TVersionFrm::V21);
}

int ConvertirFormulariosCarpeta(const QString &carpeta)
{
    if (carpeta.isEmpty())
        return 0;
    const QDir dir(carpeta);
    int convertidos = 0;
    for (const QString &a : dir.entryList(QDir::Files)) {
        if (!a.endsWith(QStringLiteral(".frm"), Qt::CaseInsensitive))
            continue;
        const QString ruta = dir.filePath(a);
        // The order matters: a V1 file becomes V2 here and V21 on the next line, in a single pass,
        // and still counts as one. A file already in V21 fails both label checks and adds nothing.
        const bool v2 = ConvertirFrmV1aV2(ruta);
        const bool v21 = ConvertirFrmV2aV21(ruta);
        convertidos += (v2 || v21) ? 1 : 0;
    }
    return convertidos;
}

int ConvertirFormulariosFrm()
{
    // The default folder needs no database, so it is converted even without a connection; the
    // folders of the points of sale are added only when there is one.
    int convertidos = ConvertirFormulariosCarpeta(carpetaDefecto());
    if (!DtModConectado())
        return convertidos;
    platform::Query q(DtMod->MyConnection);
    q.setSql({ QStringLiteral("SELECT Id_PtoVta, NroPtoVta FROM PuntosDeVentas"),
        QStringLiteral("WHERE (Id_Entidad = :idEntidad) AND (Estado <> 22)"),
        QStringLiteral("ORDER BY NroPtoVta") });
    q.paramByName(QStringLiteral("idEntidad")).setAsInteger(GetIdEntidad());
    q.open();
    QStringList carpetas;
    for (q.first(); !q.eof(); q.next())
        carpetas << AgregarBarraFinal(
            GetFormsPath(q.fieldByName(QStringLiteral("Id_PtoVta")).asInteger()));
    carpetas.removeDuplicates(); // points of sale may share the default folder
    // The default folder was already done above. Both sides of the comparison have passed through
    // AgregarBarraFinal, so a missing final separator does not make them differ.
    for (const QString &c : carpetas)
        if (c != carpetaDefecto())
            convertidos += ConvertirFormulariosCarpeta(c);
    return convertidos;
}
