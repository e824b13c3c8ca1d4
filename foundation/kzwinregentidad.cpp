/*
 * Keeps a tree of settings in the store that KZWinReg gives access to. The public functions pass a
 * value name to a few local helpers, which build the key path, check that the key exists and read
 * or write one value. Only the tree maintenance functions at the end create keys, so a setter has
 * no effect until the key of its branch or point of sale is there. At start-up
 * InicializarRegistroPtosVta moves older keys, fills in missing defaults and then walks the points
 * of sale of the database. The remaining functions migrate or export whole sub-trees.
 */
#include "foundation/kzwinregentidad.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "foundation/kzwinreg.h"
#include "foundation/mensajes.h"
#include "foundation/servicioscomprobantes.h"
#include "platform/db/query.h"

#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace {

using Kind = platform::SettingsStore::Kind;

// The maker's and the product's names before the current ones.
const QString kRaizAnterior = QStringLiteral("Software\\Kzsoft\\KzGestion\\");

// Null while KZWinReg is not set. A non-empty key from claveExistente proves that there is a
// store, so its callers need no further test.
platform::SettingsStore *almacen()
{
    return KZWinReg ? &KZWinReg->store() : nullptr;
}

QString raiz()
{
    // LocalRegKeyStr carries a final separator, as ExportarRegEntidad relies on; the normalized
    // path is used without one, so the helpers below put a backslash before each part.
    return KZWinReg ? platform::SettingsStore::normalizePath(KZWinReg->LocalRegKeyStr) : QString();
}

QString claveEntidad(qint64 idEntidad)
{
    return raiz() + QStringLiteral("\\Ent_") + QString::number(idEntidad);
}

QString claveSucursal(qint64 idSucursal, qint64 idEntidad)
{
    return claveEntidad(idEntidad) + QStringLiteral("\\Suc_") + QString::number(idSucursal);
}

QString clavePtoVta(qint64 idPtoVta, qint64 idEntidad)
{
    return claveEntidad(idEntidad) + QStringLiteral("\\PtoVta_") + QString::number(idPtoVta);
}

// The key when it is there; empty otherwise (the getters and setters never create one).
QString claveExistente(const QString &clave)
{
    platform::SettingsStore *s = almacen();
    return s && s->keyExists(clave) ? clave : QString();
}

QString carpetaPrograma()
{
    return QFileInfo(RutaPrograma()).absolutePath();
}

QString carpetaProgramaConBarra()
{
    return AgregarBarraFinal(carpetaPrograma());
}

// A 32-bit integer value; `defecto` when the value is missing or is not a number.
qint64 leerEntero(const QString &clave, const QString &nombre, qint64 defecto)
{
    // Used without a null test: the key must come from claveExistente, or the caller must have
    // checked the store. The other read and write helpers need the same.
    platform::SettingsStore *s = almacen();
    if (!s->valueExists(clave, nombre))
        return defecto;
    bool ok = false;
    // Read as unsigned and then widened, so 4294967295 stays positive instead of turning into -1.
    const quint32 v = s->value(clave, nombre).toUInt(&ok);
    return ok ? qint64(v) : defecto;
}

void escribirEntero(const QString &clave, const QString &nombre, quint32 valor)
{
    almacen()->setValue(clave, nombre, valor, Kind::DWord);
}

void escribirTexto(const QString &clave, const QString &nombre, const QString &texto)
{
    almacen()->setValue(clave, nombre, texto, Kind::String);
}

QString leerTexto(const QString &clave, const QString &nombre)
{
    const QVariant v = almacen()->value(clave, nombre);
    // Binary data reads as empty text instead of having its bytes taken for characters, which
    // sends the path getters to their fallback folder.
    return v.typeId() == QMetaType::QByteArray ? QString() : v.toString();
}

// Writes the value only when it is missing.
void completarEntero(const QString &clave, const QString &nombre, quint32 defecto)
{
    // A stored 0 counts as present, so repeating the start-up keeps earlier choices and only fills
    // gaps.
    if (!almacen()->valueExists(clave, nombre))
        escribirEntero(clave, nombre, defecto);
}

void completarTexto(const QString &clave, const QString &nombre, const QString &defecto)
{
    if (!almacen()->valueExists(clave, nombre))
        escribirTexto(clave, nombre, defecto);
}

// ---- Branch values

const char *const kValoresPtoVtaSucursal[] = { "DefaultIdPtoVta", "DefaultIdPtoVtaFacturacionGral",
    "DefaultIdPtoVtaFacturacionGralServicios", "DefaultIdPtoVtaFacturacionFE",
    "DefaultIdPtoVtaFacturacionFEx", "DefaultIdPtoVtaRemitos", "DefaultIdPtoVtaRecibosX",
    "DefaultIdPtoVtaProyectos" };

// Gives 0 when the branch key is missing but 1 when only the value is. defaultPtoVta depends on
// the difference: it looks for another point of sale after a 0 and takes the 1 as the choice.
qint64 getSucursal(const char *nombre, qint64 idSucursal, qint64 idEntidad)
{
    const QString clave = claveExistente(claveSucursal(idSucursal, idEntidad));
    if (clave.isEmpty())
        return 0;
    // A value removed by hand reads as the default the start-up would have written.
    return leerEntero(clave, QLatin1String(nombre), 1);
}

void setSucursal(const char *nombre, qint64 idSucursal, qint64 idPtoVta, qint64 idEntidad)
{
    const QString clave = claveExistente(claveSucursal(idSucursal, idEntidad));
    // The value is stored in 32 unsigned bits, so ids outside 0 to 4294967295 are dropped instead
    // of being cut to a different id. A 0 passes and clears the choice.
    if (clave.isEmpty() || idPtoVta < 0 || idPtoVta > 0xFFFFFFFFLL)
        return;
    escribirEntero(clave, QLatin1String(nombre), quint32(idPtoVta));
}

// The workstation's choice, or the entity's first live point of sale when none is chosen.
qint64 defaultPtoVta(qint64 (*getReg)(qint64, qint64))
{
    // A stored 7 gives 7; a stored 0 or a missing branch key gives the result of
    // GetMinIdPtoVtaActivo.
    const qint64 idEntidad = GetIdEntidad();
    const qint64 id = getReg(GetIdSucursal(), idEntidad);
    return id != 0 ? id : GetMinIdPtoVtaActivo(idEntidad);
}

// ---- Point-of-sale values

QString nombreTipo(const char *prefijo, int tipo)
{
    // One value per voucher type: "PrnTipoCmp_" and type 6 give "PrnTipoCmp_6".
    return QLatin1String(prefijo) + QString::number(tipo);
}

// The entity is not a parameter: the point-of-sale getters and setters work on the current entity,
// and get an empty path when it has no key for the id.
QString clavePtoVtaActual(qint64 idPtoVta)
{
    return claveExistente(clavePtoVta(idPtoVta, GetIdEntidad()));
}

// A value of the voucher type, written with its default at the first read.
quint32 getTipoCmp(const char *prefijo, qint64 idPtoVta, int tipo, quint32 defecto)
{
    const QString clave = clavePtoVtaActual(idPtoVta);
    // Without the key the result is 0 whatever the default: GetPrnTipoCmpPrev then gives false,
    // although a missing value under an existing key gives true.
    if (clave.isEmpty())
        return 0;
    const QString nombre = nombreTipo(prefijo, tipo);
    // Tested here as well as in leerEntero because the default also has to be stored. A value that
    // is present but not a number gives the default and stays as it is.
    if (!almacen()->valueExists(clave, nombre)) {
        escribirEntero(clave, nombre, defecto);
        return defecto;
    }
    return quint32(leerEntero(clave, nombre, defecto));
}

void setTipoCmp(const char *prefijo, qint64 idPtoVta, int tipo, quint32 valor)
{
    const QString clave = clavePtoVtaActual(idPtoVta);
    // Creating the key here would make MoverRegPtosVtaAEntidad skip the older one, since it leaves
    // alone a point of sale that already has a key.
    if (!clave.isEmpty())
        escribirEntero(clave, nombreTipo(prefijo, tipo), valor);
}

QString getRuta(const char *nombre, qint64 idPtoVta)
{
    const QString clave = clavePtoVtaActual(idPtoVta);
    // An empty result means there is no key; an empty text under an existing key is replaced
    // below.
    if (clave.isEmpty())
        return {};
    const QString texto = leerTexto(clave, QLatin1String(nombre));
    return texto.isEmpty() ? carpetaProgramaConBarra() : texto;
}

void setRuta(const char *nombre, qint64 idPtoVta, const QString &texto)
{
    const QString clave = clavePtoVtaActual(idPtoVta);
    if (!clave.isEmpty())
        escribirTexto(clave, QLatin1String(nombre), texto);
}

// ---- Copies of sub-trees

void copiarClave(platform::SettingsStore &s, const QString &desde, const QString &hasta)
{
    // The target is created first so that keys without values are copied too. Values already in
    // the target stay unless the source has the same name, and the source is left for the caller
    // to delete.
    s.createKey(hasta);
    for (const QString &nombre : s.valueNames(desde))
        s.setValue(hasta, nombre, s.value(desde, nombre), s.valueKind(desde, nombre));
    for (const QString &sub : s.subKeys(desde))
        copiarClave(s, desde + QLatin1Char('\\') + sub, hasta + QLatin1Char('\\') + sub);
}

// ---- Registry export file

QString textoReg(const QString &texto)
{
    QString r = texto;
    // Backslashes go first: done after the quotes, this would double the ones just added before
    // them. The text C:\x "y" becomes C:\\x \"y\".
    r.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    r.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return r;
}

QString bytesReg(const QByteArray &bytes)
{
    QStringList partes;
    // The cast keeps bytes from 0x80 up from being taken as negative numbers; 0x0A and 0xFF give
    // "0a,ff".
    for (const char b : bytes)
        partes << QStringLiteral("%1").arg(quint8(b), 2, 16, QLatin1Char('0'));
    return partes.join(QLatin1Char(','));
}

// The two paths advance together through the recursion: clave finds the key in the store, while
// nombreReg is the name printed in the file.
void exportarClave(
    platform::SettingsStore &s, const QString &clave, const QString &nombreReg, QString &salida)
{
    salida += QStringLiteral("[HKEY_CURRENT_USER\\") + nombreReg + QStringLiteral("]\r\n");
    for (const QString &nombre : s.valueNames(clave)) {
        const QVariant v = s.value(clave, nombre);
        QString dato;
        switch (s.valueKind(clave, nombre)) {
        case Kind::String:
            dato = QLatin1Char('"') + textoReg(v.toString()) + QLatin1Char('"');
            break;
        case Kind::DWord:
            // Eight hexadecimal digits padded with zeros: 100 becomes dword:00000064.
            dato = QStringLiteral("dword:%1").arg(v.toUInt(), 8, 16, QLatin1Char('0'));
            break;
        case Kind::ExpandString: {
            // The terminating zero belongs to the data in this format, so it is added before
            // taking the bytes: "A" gives 41,00,00,00. The variable t must stay alive while its
            // utf16 pointer is read.
            const QString t = v.toString() + QChar(0);
            dato = QStringLiteral("hex(2):")
                + bytesReg(QByteArray(reinterpret_cast<const char *>(t.utf16()),
                    t.size() * qsizetype(sizeof(char16_t))));
            break;
        }
        case Kind::Binary:
            dato = QStringLiteral("hex:") + bytesReg(v.toByteArray());
            break;
        case Kind::None:
            // Acts on the loop over the values, not on the switch, so a value of this kind writes
            // no line.
            continue;
        }
        salida += QLatin1Char('"') + textoReg(nombre) + QStringLiteral("\"=") + dato
            + QStringLiteral("\r\n");
    }
    salida += QStringLiteral("\r\n");
    // Sub-keys wait until the values are written, because a value line belongs to the last header
    // above it.
    for (const QString &sub : s.subKeys(clave))
        exportarClave(
            s, clave + QLatin1Char('\\') + sub, nombreReg + QLatin1Char('\\') + sub, salida);
}

} // namespace

// ---- Branch values ------------------------------------------------------------------------

void SetRegDefaultIdPtoVta(qint64 idSucursal, qint64 idPtoVta, qint64 idEntidad)
{
    // The name must match the one its getter reads and the entry in kValoresPtoVtaSucursal that
    // gives it a start-up default; the same goes for the pairs below.
    setSucursal("DefaultIdPtoVta", idSucursal, idPtoVta, idEntidad);
}

void SetRegDefaultIdPtoVtaFacturacionGral(qint64 idSucursal, qint64 idPtoVta, qint64 idEntidad)
{
    setSucursal("DefaultIdPtoVtaFacturacionGral", idSucursal, idPtoVta, idEntidad);
}

void SetRegDefaultIdPtoVtaFacturacionGralServicios(
    qint64 idSucursal, qint64 idPtoVta, qint64 idEntidad)
{
    setSucursal("DefaultIdPtoVtaFacturacionGralServicios", idSucursal, idPtoVta, idEntidad);
}

void SetRegDefaultIdPtoVtaFacturacionFEx(qint64 idSucursal, qint64 idPtoVta, qint64 idEntidad)
{
    setSucursal("DefaultIdPtoVtaFacturacionFEx", idSucursal, idPtoVta, idEntidad);
}

void SetRegDefaultIdPtoVtaRemitos(qint64 idSucursal, qint64 idPtoVta, qint64 idEntidad)
{
    setSucursal("DefaultIdPtoVtaRemitos", idSucursal, idPtoVta, idEntidad);
}

void SetRegDefaultIdPtoVtaRecibosX(qint64 idSucursal, qint64 idPtoVta, qint64 idEntidad)
{
    setSucursal("DefaultIdPtoVtaRecibosX", idSucursal, idPtoVta, idEntidad);
}

void SetRegDefaultIdPtoVtaProyectos(qint64 idSucursal, qint64 idPtoVta, qint64 idEntidad)
{
    setSucursal("DefaultIdPtoVtaProyectos", idSucursal, idPtoVta, idEntidad);
}

qint64 GetRegDefaultIdPtoVta(qint64 idSucursal, qint64 idEntidad)
{
    return getSucursal("DefaultIdPtoVta", idSucursal, idEntidad);
}

qint64 GetRegDefaultIdPtoVtaFacturacionGral(qint64 idSucursal, qint64 idEntidad)
{
    return getSucursal("DefaultIdPtoVtaFacturacionGral", idSucursal, idEntidad);
}

qint64 GetRegDefaultIdPtoVtaFacturacionGralServicios(qint64 idSucursal, qint64 idEntidad)
{
    return getSucursal("DefaultIdPtoVtaFacturacionGralServicios", idSucursal, idEntidad);
}

qint64 GetRegDefaultIdPtoVtaFacturacionFEx(qint64 idSucursal, qint64 idEntidad)
{
    return getSucursal("DefaultIdPtoVtaFacturacionFEx", idSucursal, idEntidad);
}

qint64 GetRegDefaultIdPtoVtaRemitos(qint64 idSucursal, qint64 idEntidad)
{
    return getSucursal("DefaultIdPtoVtaRemitos", idSucursal, idEntidad);
}

qint64 GetRegDefaultIdPtoVtaRecibosX(qint64 idSucursal, qint64 idEntidad)
{
    return getSucursal("DefaultIdPtoVtaRecibosX", idSucursal, idEntidad);
}

qint64 GetRegDefaultIdPtoVtaProyectos(qint64 idSucursal, qint64 idEntidad)
{
    return getSucursal("DefaultIdPtoVtaProyectos", idSucursal, idEntidad);
}

QString GetDefaultFormsPath()
{
    const QString clave = claveExistente(claveSucursal(GetIdSucursal(), GetIdEntidad()));
    if (clave.isEmpty())
        return {};
    const QString texto = leerTexto(clave, QStringLiteral("DefaultFormsPath"));
    return texto.isEmpty() ? carpetaProgramaConBarra() : texto;
}

void SetDefaultFormsPath(const QString &carpeta)
{
    const QString clave = claveExistente(claveSucursal(GetIdSucursal(), GetIdEntidad()));
    // The separator is added when writing, so GetDefaultFormsPath can return the stored text as it
    // is.
    if (!clave.isEmpty())
        escribirTexto(clave, QStringLiteral("DefaultFormsPath"), AgregarBarraFinal(carpeta));
}

// ---- Point-of-sale values -----------------------------------------------------------------

quint8 GetPrnTipoCmp(qint64 idPtoVta, int tipo)
{
    // The store holds 32 bits and the slot is one byte: only the low byte counts, so a stored 258
    // reads as 2. SetPrnTipoCmp takes a quint8 and cannot write more.
    return quint8(getTipoCmp("PrnTipoCmp_", idPtoVta, tipo, 0) & 0xFF);
}

bool GetPrnTipoCmpPrev(qint64 idPtoVta, int tipo)
{
    return getTipoCmp("PrnTipoCmpPrev_", idPtoVta, tipo, 1) != 0;
}

bool GetPrnTipoCmpPDF(qint64 idPtoVta, int tipo)
{
    return getTipoCmp("PrnTipoCmpPDF_", idPtoVta, tipo, 0) != 0;
}

void SetPrnTipoCmp(qint64 idPtoVta, int tipo, quint8 slot)
{
    setTipoCmp("PrnTipoCmp_", idPtoVta, tipo, slot);
}

void SetPrnTipoCmpPrev(qint64 idPtoVta, int tipo, bool previsualizar)
{
    setTipoCmp("PrnTipoCmpPrev_", idPtoVta, tipo, previsualizar ? 1 : 0);
}

void SetPrnTipoCmpPDF(qint64 idPtoVta, int tipo, bool pdf)
{
    setTipoCmp("PrnTipoCmpPDF_", idPtoVta, tipo, pdf ? 1 : 0);
}

QString GetPrnTipoCmpNombre(qint64 idPtoVta, int tipo)
{
    const QString clave = clavePtoVtaActual(idPtoVta);
    // Unlike the slot, a missing name is not written at the first read.
    return clave.isEmpty() ? QString() : leerTexto(clave, nombreTipo("PrnTipoCmpNombre_", tipo));
}

void SetPrnTipoCmpNombre(qint64 idPtoVta, int tipo, const QString &nombre)
{
    const QString clave = clavePtoVtaActual(idPtoVta);
    if (!clave.isEmpty())
        escribirTexto(clave, nombreTipo("PrnTipoCmpNombre_", tipo), nombre);
}

QString GetFormsPath(qint64 idPtoVta)
{
    return getRuta("FormsPath", idPtoVta);
}

QString GetCrtFE(qint64 idPtoVta)
{
    return getRuta("CrtFE", idPtoVta);
}

QString GetPDFPath(qint64 idPtoVta)
{
    return getRuta("PDFPath", idPtoVta);
}

void SetFormsPath(qint64 idPtoVta, const QString &carpeta)
{
    setRuta("FormsPath", idPtoVta, carpeta);
}

void SetCrtFE(qint64 idPtoVta, const QString &archivo)
{
    setRuta("CrtFE", idPtoVta, archivo);
}

void SetPDFPath(qint64 idPtoVta, const QString &carpeta)
{
    setRuta("PDFPath", idPtoVta, carpeta);
}

bool GetTestFE(qint64 idPtoVta)
{
    const QString clave = clavePtoVtaActual(idPtoVta);
    // A value removed by hand means production: the safe side for real vouchers.
    return !clave.isEmpty() && leerEntero(clave, QStringLiteral("TestFE"), 0) != 0;
}

void SetTestFE(qint64 idPtoVta, bool prueba)
{
    const QString clave = clavePtoVtaActual(idPtoVta);
    if (!clave.isEmpty())
        escribirEntero(clave, QStringLiteral("TestFE"), prueba ? 1 : 0);
}

quint8 GetZoomReportsComprobantes()
{
    const QString clave = claveExistente(raiz());
    if (clave.isEmpty())
        return 0;
    const QString nombre = QStringLiteral("ZoomReportsComprobantes");
    // Writes 100 when the value is missing; the default passed again below serves when the stored
    // value is not a number. A stored 300 comes back as 255.
    completarEntero(clave, nombre, 100);
    // A byte: a larger stored zoom is held at the largest one rather than wrapped around.
    return quint8(std::clamp<qint64>(leerEntero(clave, nombre, 100), 0, 255));
}

// ---- Defaults of the workstation ----------------------------------------------------------

qint64 GetDefaultIdPtoVta()
{
    // The getters passed here and below must take the branch first and the entity second: both are
    // qint64, so a swap would still compile.
    return defaultPtoVta(&GetRegDefaultIdPtoVta);
}

qint64 GetDefaultIdPtoVtaFacturacion()
{
    return defaultPtoVta(&GetRegDefaultIdPtoVtaFacturacionGral);
}

qint64 GetDefaultIdPtoVtaFacturacionServicios()
{
    return defaultPtoVta(&GetRegDefaultIdPtoVtaFacturacionGralServicios);
}

qint64 GetDefaultIdPtoVtaFEx()
{
    return defaultPtoVta(&GetRegDefaultIdPtoVtaFacturacionFEx);
}

qint64 GetDefaultIdPtoVtaRemitos()
{
    return defaultPtoVta(&GetRegDefaultIdPtoVtaRemitos);
}

qint64 GetDefaultIdPtoVtaRecibosX()
{
    return defaultPtoVta(&GetRegDefaultIdPtoVtaRecibosX);
}

qint64 GetDefaultIdPtoVtaProyectos()
{
    return defaultPtoVta(&GetRegDefaultIdPtoVtaProyectos);
}

// ---- Tree maintenance ---------------------------------------------------------------------

void CrearRegEntidad(qint64 idEntidad)
{
    if (platform::SettingsStore *s = almacen())
        s->createKey(claveEntidad(idEntidad));
}

void InicializarRegSucursal(qint64 idSucursal, qint64 idEntidad)
{
    platform::SettingsStore *s = almacen();
    if (!s)
        return;
    const QString clave = claveSucursal(idSucursal, idEntidad);
    if (!s->createKey(clave))
        return;
    // The 1 counts as a choice, so defaultPtoVta does not look for another point of sale until a 0
    // is stored.
    for (const char *nombre : kValoresPtoVtaSucursal)
        completarEntero(clave, QLatin1String(nombre), 1);
    completarEntero(clave, QStringLiteral("DefaultIdDepositoIN"), 0);
    completarEntero(clave, QStringLiteral("DefaultIdDepositoOUT"), 0);
    completarTexto(clave, QStringLiteral("DefaultFormsPath"), carpetaProgramaConBarra());
}

void InicializarRegPtoVta(qint64 idPtoVta, qint64 idEntidad)
{
    platform::SettingsStore *s = almacen();
    if (!s)
        return;
    TArregloTiposComprobantes tipos;
    // The types are read before anything is created, so a failed reading does not leave a
    // half-prepared key.
    if (!ServiciosComprobantes().GetTiposComprobantesArray(tipos))
        return;
    // Hundreds of values for a new point of sale: one save instead of one per value.
    const platform::SettingsStore::Batch lote(*s);
    // The batch object lives until the function returns, so every write from here on falls within
    // it.
    const QString clave = clavePtoVta(idPtoVta, idEntidad);
    if (!s->createKey(clave))
        return;
    completarTexto(clave, QStringLiteral("FormsPath"), carpetaPrograma());
    completarTexto(clave, QStringLiteral("CrtFE"),
        carpetaProgramaConBarra() + QStringLiteral("CertificadoFE.crt"));
    completarEntero(clave, QStringLiteral("TestFE"), 0);
    completarTexto(clave, QStringLiteral("PDFPath"), carpetaProgramaConBarra());
    for (const quint8 tipo : tipos) {
        if (tipo == 0)
            continue;
        completarEntero(clave, nombreTipo("PrnTipoCmp_", tipo), 0);
        // The defaults 0, 1 and 0 must agree with those that GetPrnTipoCmp, GetPrnTipoCmpPrev and
        // GetPrnTipoCmpPDF write for a missing value.
        completarEntero(clave, nombreTipo("PrnTipoCmpPrev_", tipo), 1);
        completarEntero(clave, nombreTipo("PrnTipoCmpPDF_", tipo), 0);
    }
}

bool InicializarRegistroPtosVta()
{
    if (!DtMod)
        return false;
    // Runs before any key is created: the move skips a point of sale that already has a key under
    // the entity, so preparing first would strand the older settings.
    MoverRegPtosVtaAEntidad();
    const qint64 idEntidad = GetIdEntidad();
    CrearRegEntidad(idEntidad);
    // Prepared before the filter gets its function, because GetDefaultIdPtoVta reads this branch
    // key.
    InicializarRegSucursal(GetIdSucursal(), idEntidad);
    // From now on the row filter's point of sale is this workstation's default.
    FijarDefaultIdPtoVta([] { return int(GetDefaultIdPtoVta()); });

    // The query belongs to the data module and may hold an earlier statement, so it is closed and
    // its parameters dropped first. It is left open on return.
    platform::Query *q = DtMod->MyQPtosVtas;
    q->close();
    q->clearParams();
    q->setSql({ QStringLiteral("SELECT *"), QStringLiteral("FROM PuntosDeVentas"),
        QStringLiteral("WHERE ") + ArmaFiltroSistema(0x21) });
    q->open();
    if (q->isEmpty())
        return false;
    for (q->first(); !q->eof(); q->next()) {
        const qint64 idPtoVta = q->fieldByName(QStringLiteral("Id_PtoVta")).asInteger();
        // The entity comes from the row, so the key follows the owner recorded in the database.
        InicializarRegPtoVta(idPtoVta, q->fieldByName(QStringLiteral("Id_Entidad")).asInteger());
        InicializarNumeradoresPtoVta(idPtoVta);
    }
    return true;
}

void MoverRegPtosVtaAEntidad()
{
    platform::SettingsStore *s = almacen();
    if (!s)
        return;
    const qint64 idEntidad = GetIdEntidad();
    const QString sucursal = claveSucursal(GetIdSucursal(), idEntidad);
    if (!s->keyExists(sucursal))
        return;
    for (int i = 1; i <= 255; ++i) {
        const QString vieja = sucursal + QStringLiteral("\\PtoVta_") + QString::number(i);
        const QString nueva = clavePtoVta(i, idEntidad);
        // When both keys exist the entity's one wins and the old one stays where it is. A moved
        // key is not found again, so a repeated run skips it.
        if (!s->keyExists(vieja) || s->keyExists(nueva))
            continue;
        copiarClave(*s, vieja, nueva);
        s->deleteKey(vieja);
    }
}

QString RaizRegistroAnterior()
{
    return kRaizAnterior;
}

void MigrarRaizRegistro()
{
    platform::SettingsStore *s = almacen();
    if (!s)
        return;
    const QString anterior = platform::SettingsStore::normalizePath(kRaizAnterior);
    const QString actual = raiz();
    // Registry key names ignore case, so the comparison does too. Were both the same key, the
    // deletion below would destroy the settings before they could be copied.
    if (!s->keyExists(anterior) || anterior.compare(actual, Qt::CaseInsensitive) == 0)
        return;
    // copiarClave only adds and overwrites, so without this deletion values found only in the
    // current tree would survive among the migrated ones.
    s->deleteKey(actual);
    copiarClave(*s, anterior, actual);
    s->deleteKey(anterior);
}

bool ExportarRegEntidad(const QString &archivo, qint64 idEntidad)
{
    if (archivo.isEmpty())
        return true;
    platform::SettingsStore *s = almacen();
    QString texto = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n");
    const QString clave = claveEntidad(idEntidad);
    // An entity without a key still gives a file, holding only the header line, and the result is
    // true.
    if (s && s->keyExists(clave))
        exportarClave(*s, clave,
            KZWinReg->LocalRegKeyStr + QStringLiteral("Ent_") + QString::number(idEntidad), texto);
    // The registry editor's own format: UTF-16 little-endian with its mark. Written whole or
    // not at all, so an earlier export is never left cut.
    QSaveFile f(archivo);
    QByteArray bytes("\xFF\xFE", 2);
    bytes += QByteArray(
        reinterpret_cast<const char *>(texto.utf16()), texto.size() * qsizetype(sizeof(char16_t)));
    // The tests stop at the first failure, so a short write does not reach commit. Without text
    // mode the line ends are written unchanged.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        MsjError(QStringLiteral("No se pudo exportar la configuración del puesto al archivo ")
            + archivo);
        return false;
    }
    return true;
}
