/*
 * Reads and writes settings through a SettingsStore held by reference, which must outlive the
 * object. The product's own settings go through small helpers that open or create the root key on
 * each access; when that fails, reads give empty or zero results and writes are dropped without an
 * error. GetRegistryData and SetRegistryData instead take any root and key, and throw EKzError on
 * failure. Server and port are encrypted on writing and decrypted on reading, and
 * VerificaDefServerPort turns to the registered dialog when either is unset.
 */
#include "foundation/kzwinreg.h"

#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "foundation/tablacasos.h"
#include "platform/textfile.h"

#include <QGuiApplication>
#include <utility>

// Empty until assigned, so code that may run early must test it, as RegistrarFuente does.
std::unique_ptr<TKZWinReg> KZWinReg;

namespace {

using Kind = platform::SettingsStore::Kind;

// The system's messages for the errors the registry calls report.
const QString kMsjNoEncontrado
    = QStringLiteral("El sistema no puede encontrar el archivo especificado.");
const QString kMsjAccesoDenegado = QStringLiteral("Acceso denegado.");
const QString kMsjNoSePuedeLeer
    = QStringLiteral("No se puede leer la clave del Registro de configuración."); // 1012
const QString kMsjNoSePuedeEscribir
    = QStringLiteral("No se puede escribir la clave del Registro de configuración."); // 1013

// Given to the store without a root prefix, as the product's root key is.
const QString kRun = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");

// While empty, VerificaDefServerPort behaves as if the user had cancelled.
std::function<bool()> &pedirServidorPuerto()
{
    static std::function<bool()> f;
    return f;
}

QString nombreSlot(const char *prefijo, quint8 slot)
{
    return QLatin1String(prefijo) + QString::number(slot);
}

} // namespace

QString RutaRegistro(TRaizRegistro raiz, const QString &clave)
{
    // The cast below relies on both enumerations having the same order. Comparing the last members
    // catches an entry added to one side only, but not two that were swapped.
    static_assert(int(TRaizRegistro::CurrentConfig) == int(platform::RegistryRoot::CurrentConfig));
    return platform::registryPath(platform::RegistryRoot(int(raiz)), clave);
}

std::function<bool()> FijarPedirServidorPuerto(std::function<bool()> pedir)
{
    return std::exchange(pedirServidorPuerto(), std::move(pedir));
}

TKZWinReg::TKZWinReg(platform::SettingsStore &store)
    : LocalRegKeyStr(
        QStringLiteral("Software\\Brindlecast\\") + QStringLiteral("Corvanta") + QLatin1Char('\\'))
    , m_store(store)
{
    // The object is still built when the key cannot be opened; later calls try again.
    if (!abrirRaiz())
        return;
    for (quint8 n = 1; n <= 9; ++n) {
        const QString nombre = nombreSlot("PrnIndex", n);
        // Only missing slots are written, so the printers already chosen survive each start.
        if (!m_store.valueExists(rootPath(), nombre))
            escribirEntero(nombre, 0);
    }
}

QString TKZWinReg::rootPath() const
{
    // Worked out on each call from the public LocalRegKeyStr, so changing that string redirects
    // every later access to the root key.
    return platform::SettingsStore::normalizePath(LocalRegKeyStr);
}

bool TKZWinReg::abrirRaiz()
{
    return m_store.createKey(rootPath());
}

// Reports through existe whether the value is there, which an empty result alone cannot tell.
// Reading also creates the root key if it is missing.
QString TKZWinReg::leerTexto(const QString &nombre, bool *existe)
{
    const bool hay = abrirRaiz() && m_store.valueExists(rootPath(), nombre);
    if (existe)
        *existe = hay;
    if (!hay)
        return {};
    const QVariant v = m_store.value(rootPath(), nombre);
    // Values stored as binary hold Windows-1252 bytes and need decoding; the others convert
    // directly.
    if (v.typeId() == QMetaType::QByteArray)
        return platform::fromWindows1252(v.toByteArray());
    return v.toString();
}

void TKZWinReg::escribirTexto(const QString &nombre, const QString &texto)
{
    if (abrirRaiz())
        m_store.setValue(rootPath(), nombre, texto, Kind::String);
}

void TKZWinReg::escribirEntero(const QString &nombre, quint32 n)
{
    if (abrirRaiz())
        m_store.setValue(rootPath(), nombre, n, Kind::DWord);
}

QVariant TKZWinReg::GetRegistryData(TRaizRegistro raiz, const QString &clave, const QString &valor)
{
    const QString ruta = RutaRegistro(raiz, clave);
    if (!m_store.keyExists(ruta))
        throw EKzError(kMsjNoEncontrado);
    // The kind is read first because it decides the type of the returned QVariant; a value that is
    // not there has kind None.
    switch (m_store.valueKind(ruta, valor)) {
    case Kind::None:
        throw EKzError(kMsjNoEncontrado);
    case Kind::String:
    case Kind::ExpandString:
        return m_store.value(ruta, valor).toString();
    case Kind::DWord:
        return m_store.value(ruta, valor);
    case Kind::Binary:
        return m_store.value(ruta, valor).toByteArray();
    }
    // Reached only by a kind not listed above. Without a default label, compilers can warn when
    // the enumeration grows.
    throw EKzError(kMsjNoSePuedeLeer);
}

void TKZWinReg::SetRegistryData(
    TRaizRegistro raiz, const QString &clave, const QVariant &dato, int tipo, const QString &valor)
{
    const QString ruta = RutaRegistro(raiz, clave);
    if (!m_store.createKey(ruta))
        throw EKzError(kMsjAccesoDenegado);
    static constexpr std::pair<int, Kind> kClases[] = {
        { RegTipoTexto, Kind::String },
        { RegTipoTextoExpandible, Kind::ExpandString },
        { RegTipoEntero, Kind::DWord },
        { RegTipoBinario, Kind::Binary },
    };
    // Keeping the existing kind works only for a value that already exists. A missing value and an
    // unknown tipo, such as 9, both end as None and are refused below.
    const Kind kind = tipo == RegTipoExistente ? m_store.valueKind(ruta, valor)
                                               : SegunTabla(tipo, kClases, Kind::None);
    if (kind == Kind::None)
        throw EKzError(kMsjNoSePuedeEscribir);
    QVariant v = dato;
    // Text meant for a binary value is stored in the encoding that leerTexto expects when it reads
    // bytes back.
    if (kind == Kind::Binary && dato.typeId() != QMetaType::QByteArray)
        v = platform::toWindows1252(dato.toString());
    if (!m_store.setValue(ruta, valor, v, kind))
        throw EKzError(kMsjNoSePuedeEscribir);
}

// A value kept encrypted: false, and an empty value written, while there is none yet.
bool TKZWinReg::leerCifrado(const QString &nombre, QString &texto)
{
    bool existe = false;
    const QString guardado = leerTexto(nombre, &existe);
    if (!existe) {
        // Writing the empty value means that later calls find it, so false is returned just the
        // first time, provided the write succeeds.
        escribirTexto(nombre, QString());
        texto.clear();
        return false;
    }
    texto = DesencriptarTexto(guardado);
    return true;
}

QString TKZWinReg::WRegGetDefServer()
{
    QString servidor;
    leerCifrado(QStringLiteral("DefServer"), servidor);
    return servidor;
}

void TKZWinReg::WRegSetDefServer(const QString &servidor)
{
    escribirTexto(QStringLiteral("DefServer"), EncriptarTexto(servidor));
}

QString TKZWinReg::WRegGetDefPort()
{
    QString puerto;
    if (!leerCifrado(QStringLiteral("DefPort"), puerto))
        return {};
    // A stored port that decrypts to nothing reads as 0, while one that was never stored reads
    // empty. Callers must treat both as unset.
    return puerto.isEmpty() ? QStringLiteral("0") : puerto;
}

void TKZWinReg::WRegSetDefPort(int puerto)
{
    escribirTexto(QStringLiteral("DefPort"), EncriptarTexto(QString::number(puerto)));
}

void TKZWinReg::WRegSetLstConection(const QString &perfil)
{
    escribirTexto(QStringLiteral("LstConection"), perfil);
}

QString TKZWinReg::WRegGetLstConection()
{
    return leerTexto(QStringLiteral("LstConection"));
}

void TKZWinReg::WRegSetLstUsuario(const QString &usuario)
{
    escribirTexto(QStringLiteral("LstUser"), usuario);
}

QString TKZWinReg::WRegGetLstUsuario()
{
    return leerTexto(QStringLiteral("LstUser"));
}

bool TKZWinReg::VerificaDefServerPort()
{
    // The port is read only once a server is known, since both are needed.
    if (!WRegGetDefServer().isEmpty()) {
        // A port that was never written reads empty: as unset as "0".
        const QString puerto = WRegGetDefPort();
        if (!puerto.isEmpty() && puerto != QLatin1String("0"))
            return true;
    }
    // A true answer is accepted as it is; the settings are not read again.
    const bool ok = pedirServidorPuerto() ? pedirServidorPuerto()() : false;
    if (!ok) {
        TerminarPrograma(0);
        // Tells the caller not to go on, should TerminarPrograma return.
        return false;
    }
    return true;
}

void TKZWinReg::WRegSetAutoEnInicioWin(bool poner)
{
    if (!m_store.createKey(kRun)) {
        MsjError(QStringLiteral("Error Grave #78. Comuniquese con el Servicio Técnico."));
        return;
    }
    // The title is the name of the stored value. Turning the option off must find the same title,
    // or the earlier entry stays in place.
    QString titulo
        = QCoreApplication::instance() ? QGuiApplication::applicationDisplayName() : QString();
    if (titulo.isEmpty())
        titulo = QStringLiteral("Corvanta");
    // Quoted: an unquoted path with blanks could start another program.
    const QString dato
        = poner ? QLatin1Char('"') + RutaPrograma() + QStringLiteral("\" /AUTO") : QString();
    m_store.setValue(kRun, titulo, dato, Kind::String);
}

// A byte kept per printer slot; `faltante` when the slot has none (0 when the root key cannot
// open).
quint8 TKZWinReg::leerByteSlot(const char *prefijo, quint8 slot, quint8 faltante)
{
    if (!abrirRaiz())
        return 0;
    const QVariant v = m_store.value(rootPath(), nombreSlot(prefijo, slot));
    // Only the low byte is kept, so a stored 258 reads as 2.
    return v.isValid() ? quint8(v.toUInt() & 0xFF) : faltante;
}

quint8 TKZWinReg::WRegGetPrinterIndex(quint8 slot)
{
    return leerByteSlot("PrnIndex", slot, 0);
}

void TKZWinReg::WRegSetPrinterIndex(quint8 slot, quint8 indice)
{
    escribirEntero(nombreSlot("PrnIndex", slot), indice);
}

quint8 TKZWinReg::WRegGetPrinterCopies(quint8 slot)
{
    // The constructor fills in PrnIndex but not PrnCopies, so a slot never set up relies on this
    // default of one copy.
    return leerByteSlot("PrnCopies", slot, 1);
}

void TKZWinReg::WRegSetPrinterCopies(quint8 slot, quint8 copias)
{
    escribirEntero(nombreSlot("PrnCopies", slot), copias);
}
