// Certificate resolution, endpoints, the working data module and the storing of an
// authorisation, shared by the domestic and export routines.

#include "fiscal/detallefe.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/lecturadtmod.h"
#include "foundation/lecturaparametros.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/valoresenteros.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"
#include "vouchers/cambioscomprobante.h"

#include <QFileInfo>
#include <cmath>

namespace {

// Certificate, key and mode found by the last VerificarCertificadoFE. LoginFE reads them through
// EstadoFE, so that check must come before a log-in.
TEstadoFE g_estado;
// Holds the rows of one voucher at a time. Each CargarComprobanteWsFE replaces the queries inside,
// so a pointer or reference to one of them must not be kept across a load or LiberarDtModWsFE.
std::unique_ptr<detallefe::TDtModWsFE> g_dtmod;

const QString kSeccion = QStringLiteral("FacturaElectronica");

// A directory does not count as a file, and the empty path is ruled out first.
bool EsArchivo(const QString &ruta)
{
    return !ruta.isEmpty() && QFileInfo(ruta).isFile();
}

// The key beside a certificate: ".Key" first, then ".key" (names are case-sensitive here).
QString ClaveDe(const QString &certificado)
{
    const QString mayuscula = CambiarExtension(certificado, QStringLiteral(".Key"));
    if (EsArchivo(mayuscula))
        return mayuscula;
    const QString minuscula = CambiarExtension(certificado, QStringLiteral(".key"));
    // With neither file present the ".Key" path is returned rather than an empty one, so the error
    // box of VerificarCertificadoFE can name the file it expected.
    return EsArchivo(minuscula) ? minuscula : mayuscula;
}

// Table and column names are pasted into the SQL text, since only values can be bound; they must
// stay literals of this code, as in CargarComprobanteWsFE. With sinBorrados the condition becomes
// (Id_Comp = :id)AND NOT(Estado = 22), which leaves out rows in state 22.
std::unique_ptr<platform::Query> Abrir(
    const QString &tabla, const QString &columna, qint32 id, bool sinBorrados)
{
    auto q
        = LeerDtMod({ QStringLiteral("SELECT *"), QStringLiteral("FROM ") + tabla,
                        QStringLiteral("WHERE (") + columna + QStringLiteral(" = :id)")
                            + (sinBorrados ? QStringLiteral("AND NOT(Estado = 22)") : QString()) },
            QStringLiteral("id"), id);
    return q;
}

} // namespace

// Returns a reference to the shared state, not a copy: what a caller holds changes with the next
// VerificarCertificadoFE or LimpiarEstadoFE.
const TEstadoFE &EstadoFE()
{
    return g_estado;
}

void LimpiarEstadoFE()
{
    g_estado = {};
}

QString URLServicioFE(TServicioFE servicio, bool homologacion)
{
    struct Defecto
    {
        const char *clave;
        const char *produccion;
        const char *homologacion;
    };
    // Indexed directly by the value of TServicioFE, so the rows must keep the order of that
    // enumeration, and a new service needs its row here.
    static const Defecto defectos[] = {
        { "URLWsaa", "https://wsaa.afip.gov.ar/ws/services/LoginCms",
            "https://wsaahomo.afip.gov.ar/ws/services/LoginCms" },
        { "URLWsfev1", "https://servicios1.afip.gov.ar/wsfev1/service.asmx",
            "https://wswhomo.afip.gov.ar/wsfev1/service.asmx" },
        { "URLWsfexv1", "https://servicios1.afip.gov.ar/wsfexv1/service.asmx",
            "https://wswhomo.afip.gov.ar/wsfexv1/service.asmx" },
        { "URLWscdc", "https://servicios1.afip.gov.ar/wscdc/service.asmx",
            "https://wswhomo.afip.gov.ar/wscdc/service.asmx" },
    };
    const Defecto &d = defectos[int(servicio)];
    // The ini value wins over the built-in address, and each mode has its own key: URLWsfev1 for
    // production, URLWsfev1Homologacion for testing. Overriding one leaves the other on its
    // default.
    const QString clave = QString::fromLatin1(d.clave)
        + (homologacion ? QStringLiteral("Homologacion") : QString());
    const QString valor = LeerIniTexto(kSeccion, clave);
    if (!valor.isEmpty())
        return valor;
    return QString::fromLatin1(homologacion ? d.homologacion : d.produccion);
}

// Looks for the point of sale's own certificate, then for the CrtDefault of the ini file, and
// takes the key from beside whichever was chosen, so the two always form a pair. An id of 0
// returns at once and leaves the earlier state in place.
bool VerificarCertificadoFE(qint64 idPtoVta)
{
    if (idPtoVta == 0)
        return false;
    TEstadoFE e;
    e.testing = GetTestFE(idPtoVta);
    e.certificado = GetCrtFE(idPtoVta);
    if (!EsArchivo(e.certificado)) {
        // Without a default the message names where the point of sale's own was looked for.
        const QString defecto = LeerIniTexto(IniSeccion, QStringLiteral("CrtDefault"));
        if (!defecto.isEmpty())
            e.certificado = defecto;
    }
    e.clave = ClaveDe(e.certificado);
    // Stored before the files are checked: after a false result EstadoFE holds the paths that were
    // tried, so only a true result means they can be used for a log-in.
    g_estado = e;
    if (!EsArchivo(e.certificado)) {
        MsjError(QStringLiteral("No se encuentra el Certificado CRT : ")
            + (e.certificado.isEmpty() ? QStringLiteral("(sin indicar)") : e.certificado)
            + QStringLiteral("\r          Comuníquese con el Depto.Técnico.        "));
        return false;
    }
    if (!EsArchivo(e.clave)) {
        MsjError(QStringLiteral("No se encuentra la clave del Certificado KEY : ") + e.clave
            + QStringLiteral("\r           Comuníquese con el Depto.Técnico.        "));
        return false;
    }
    return true;
}

// Reads the voucher and its companion rows afresh. The result depends only on the ComprobantesCalc
// row; the other queries may be empty. A zero id or a lost connection returns before anything is
// replaced, so rows loaded earlier stay as they were.
bool CargarComprobanteWsFE(qint32 idComprobante)
{
    if (idComprobante == 0 || !DtModConectado())
        return false;
    if (!g_dtmod)
        g_dtmod = std::make_unique<detallefe::TDtModWsFE>();
    auto &m = *g_dtmod;
    m.MyQCompCalc = Abrir(
        QStringLiteral("ComprobantesCalc"), QStringLiteral("Id_Comp"), idComprobante, false);
    m.MyQCompDetCalc
        = Abrir(QStringLiteral("CompDetallesCalc"), QStringLiteral("Id_Comp"), idComprobante, true);
    m.MyQCompCalcOTributos = Abrir(
        QStringLiteral("CompCalcOtrosTributos"), QStringLiteral("Id_Comp"), idComprobante, false);
    m.MyQCompTasasIVA = Abrir(QStringLiteral("ComprobantesTasasIva"),
        QStringLiteral("Id_Comprobante"), idComprobante, true);
    m.MyQCompDatosExpImp
        = Abrir(QStringLiteral("CompCalcExpImp"), QStringLiteral("Id_Comp"), idComprobante, false);
    return !m.MyQCompCalc->isEmpty();
}

void LiberarDtModWsFE()
{
    g_dtmod.reset();
}

// Writes the three authorisation columns in one UPDATE. GuardarAutorizacion calls it inside its
// unit of work and turns a false result into an exception, so the voucher number is not stored
// without the code.
bool GuardarCAE(qint32 idComprobante, bool autorizado, const QString &caie, TDateTime caieVto)
{
    return EjecutarDtMod(
        { QStringLiteral("UPDATE ComprobantesCalc"),
            QStringLiteral("  SET Autorizado = :autorizado,"),
            QStringLiteral("      CAIE       = :caie,"), QStringLiteral("      CAIEVto    = :vto"),
            QStringLiteral("WHERE (Id_Comp = :id)") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("autorizado")).setAsBoolean(autorizado);
            // The code comes from outside: bound exactly, never rewritten.
            q.paramByName(QStringLiteral("caie")).setAsString(caie);
            const QDate vto = FechaAQDate(caieVto);
            // A date that is not valid is stored as NULL, so the column never holds an invented
            // due date.
            if (vto.isValid())
                q.paramByName(QStringLiteral("vto")).setAsDate(vto);
            else
                q.paramByName(QStringLiteral("vto")).setNull();
            q.paramByName(QStringLiteral("id")).setAsInteger(idComprobante);
        });
}

// GET_LOCK names are shared by the whole MySQL server, so the database name is part of the name:
// point of sale 3, type 6 and database "ventas" give "fe:3:6:ventas". MySQL limits these names to
// 64 characters; the numbers come first so that the cut can only shorten the database name. Every
// workstation must build the same name, or the lock protects nothing.
QString NombreBloqueoAutorizacionFE(qint64 idPtoVta, int tipoAFIP)
{
    const QString base
        = DtModConectado() ? DtMod->MyConnection->sqlDatabase().databaseName() : QString();
    return (QStringLiteral("fe:%1:%2:").arg(idPtoVta).arg(tipoAFIP) + base).left(64);
}

namespace detallefe {

TDtModWsFE *DtModWsFE()
{
    return g_dtmod.get();
}

void MsjNoCargado()
{
    MsjError(QStringLiteral("Error al cargar Tributel.dll"));
}

double CUITEmisorFE()
{
    // Eighteen digits always fit a qint64, so the conversion cannot overflow. The 11 digits of a
    // CUIT are exact in a double: "30-00000000-7" becomes 30000000007.
    return double(SoloNumeros(GetCUITEntidad(GetIdEntidad())).left(18).toLongLong());
}

void MsjErrorLogin(const QString &urlLogin)
{
    MsjError(QStringLiteral("Error al logearse en ") + urlLogin);
}

namespace {

// A failure always says why, also when a damaged answer of the agency brought no reason.
QString MotivoFE(const QString &texto)
{
    if (!texto.trimmed().isEmpty())
        return texto;
    return QStringLiteral("AFIP no aceptó la operación y su respuesta no indica el motivo (llegó "
                          "incompleta o dañada). El comprobante queda pendiente de autorización.");
}

} // namespace

void MsjErrorFE(const QString &texto, bool registrar)
{
    // The error box itself leaves the text in the log.
    Q_UNUSED(registrar);
    MsjError(MotivoFE(texto));
}

void RegistrarConexionFE(const QString &urlLogin, const QString &urlServicio)
{
    RegistrarLog(QStringLiteral("Conectado a WSAA:") + urlLogin);
    RegistrarLog(QStringLiteral("Conectado a WSW :") + urlServicio);
}

QString FechaAAAAMMDD(TDateTime fecha)
{
    const QDate d = FechaAQDate(fecha);
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString();
}

qint32 NumeroPtoVta(const QString &nroPtoVta)
{
    // Nine digits at most keep the value within an int, whose limit is 2147483647. "0003" gives 3,
    // and a text without digits gives 0.
    return SoloNumeros(nroPtoVta).left(9).toInt();
}

QString CodigoAFIPDivisa(const QString &divisa)
{
    // Only the first letter counts, in either case: "dolar" is taken as D and gives "DOL".
    const QString l = divisa.trimmed().left(1).toUpper();
    if (l.isEmpty() || l == QLatin1String("P"))
        return QStringLiteral("PES");
    if (l == QLatin1String("D"))
        return QStringLiteral("DOL");
    if (l == QLatin1String("E"))
        return QStringLiteral("060");
    return {};
}

double Cortado(const TImporte &x)
{
    // Cuts instead of rounding, so 10.999 becomes 10.99. The cut is made on the decimal amount,
    // and the double comes last, only for the library.
    return x.Redondear(2, TModoRedondeo::Truncar).ADoubleAproximado();
}

// Compares whole cents, because doubles rarely hold decimals exactly: 0.29 * 100 gives
// 28.999999999999996, which llround brings to 29. Our amount is cut as in Cortado, so 0.299 also
// gives 29 and the two match.
bool MismoImporte(double agencia, const TImporte &nuestro)
{
    return std::llround(agencia * 100)
        == (nuestro.Redondear(2, TModoRedondeo::Truncar) * 100).AEntero(TModoRedondeo::Truncar);
}

namespace {
// The lock now held, or null. Only a TBloqueoFE that really got its lock sets it, and AvisarFE
// uses it to decide between keeping a message and showing it.
TBloqueoFE *g_bloqueo = nullptr;
}

void AvisarFE(const QString &texto, bool registrar)
{
    if (g_bloqueo) {
        // Logged at once when asked for, since the box itself waits until the lock is released.
        if (registrar)
            RegistrarLog(MotivoFE(texto));
        g_bloqueo->m_avisos.append(MotivoFE(texto));
        return;
    }
    MsjErrorFE(texto, registrar);
}

TBloqueoFE::TBloqueoFE(qint64 idPtoVta, int tipoAFIP)
    : m_nombre(NombreBloqueoAutorizacionFE(idPtoVta, tipoAFIP))
{
    bool ok = false;
    int segundos = LeerIniString(kSeccion, QStringLiteral("EsperaAutorizacionFE")).toInt(&ok);
    // A missing, non-numeric or negative setting means 60 seconds. Zero is accepted and makes
    // GET_LOCK return without waiting.
    if (!ok || segundos < 0)
        segundos = 60;
    try {
        auto q = ConsultaDtMod({ QStringLiteral("SELECT GET_LOCK(:nombre, :segundos) AS Result") });
        q->paramByName(QStringLiteral("nombre")).setAsString(m_nombre);
        q->paramByName(QStringLiteral("segundos")).setAsInteger(segundos);
        q->open();
        // GET_LOCK answers 1 when the lock was taken, 0 when the wait ran out and NULL on an
        // error, so only 1 counts. A database error also leaves m_obtenido false, and the
        // constructor does not throw: callers must ask obtenido(), as ListoParaEnviar does.
        m_obtenido = !q->isEmpty() && q->fieldByName(QStringLiteral("Result")).asInteger() == 1;
        if (m_obtenido)
            g_bloqueo = this;
    } catch (const platform::DatabaseError &e) {
        RegistrarLog(QStringLiteral("Bloqueo de autorización: ") + e.what());
    }
}

TBloqueoFE::~TBloqueoFE()
{
    // Cleared first, so that messages from here on are shown directly and no pointer to a
    // destroyed object remains. The comparison matters when this object never got its lock and
    // another one is current.
    if (g_bloqueo == this)
        g_bloqueo = nullptr;
    if (m_obtenido && DtModConectado()) {
        try {
            auto q = ConsultaDtMod({ QStringLiteral("SELECT RELEASE_LOCK(:nombre) AS Result") });
            q->paramByName(QStringLiteral("nombre")).setAsString(m_nombre);
            q->open();
        } catch (const platform::DatabaseError &) {
            // A lost connection releases the lock on the server anyway.
        }
    }
    // Only now, with the series free, the boxes of what happened under the lock.
    for (const QString &aviso : std::as_const(m_avisos))
        MsjError(aviso);
}

// The order is what protects the voucher: first the lock, then the fresh read, then the test of
// Autorizado. A read made before the lock could show as pending a voucher that another workstation
// was just finishing.
bool ListoParaEnviar(const TBloqueoFE &bloqueo, qint32 idComprobante)
{
    if (!bloqueo.obtenido()) {
        AvisarFE(QStringLiteral("Otro puesto está autorizando comprobantes de este punto de venta "
                                "y tipo. Intente nuevamente en unos instantes."));
        return false;
    }
    // Read again under the lock: another workstation may have authorised it meanwhile.
    if (!CargarComprobanteWsFE(idComprobante))
        return false;
    const platform::Query &calc = *g_dtmod->MyQCompCalc;
    if (calc.fieldByName(QStringLiteral("Autorizado")).asBoolean()) {
        AvisarFE(QStringLiteral("El comprobante ya está autorizado (CAE : %1).")
                     .arg(TextoCampo(calc, "CAIE")));
        return false;
    }
    return true;
}

// Numero is text, so it is trimmed and parsed: " 00000123 " gives 123. Blank, non-numeric, zero or
// negative content, or no voucher loaded, gives 0.
qint64 NroEnviado()
{
    if (!g_dtmod || g_dtmod->MyQCompCalc->isEmpty())
        return 0;
    bool ok = false;
    const qint64 n = g_dtmod->MyQCompCalc->fieldByName(QStringLiteral("Numero"))
                         .asString()
                         .trimmed()
                         .toLongLong(&ok);
    return ok && n > 0 ? n : 0;
}

// Must succeed before the voucher is sent: if the answer is then lost, the stored number is what
// the next attempt can ask the agency about. The condition NOT Autorizado keeps the number of an
// authorised voucher from being overwritten.
bool FijarNroEnviado(qint32 idComprobante, qint64 nro)
{
    const bool ok = EjecutarDtMod({ QStringLiteral("UPDATE ComprobantesCalc SET Numero = :nro"),
                                      QStringLiteral("WHERE (Id_Comp = :id)AND NOT Autorizado") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("nro")).setAsString(QString::number(nro));
            q.paramByName(QStringLiteral("id")).setAsInteger(idComprobante);
        });
    if (!ok)
        AvisarFE(QStringLiteral("No se pudo registrar el número enviado a AFIP; el comprobante no "
                                "se envió."));
    return ok;
}

bool OtroComprobanteConNumero(qint32 idComprobante, qint64 idPtoVta, int tipo, qint64 nro)
{
    // NroComprobante is text, so numbers are compared by value: "00000123" matches 123. The REGEXP
    // leaves out texts that are not all digits, which CAST could turn into a misleading number.
    // The voucher itself and those in state 22 are not counted.
    auto q = LeerDtMod({ QStringLiteral("SELECT COUNT(*) AS Result FROM Facturas"),
                           QStringLiteral("WHERE (Id_PtoVta = :pto)AND(TipoComprobante = :tipo)"),
                           QStringLiteral("  AND (NroComprobante REGEXP '^[0-9]+$')"),
                           QStringLiteral("  AND (CAST(NroComprobante AS UNSIGNED) = :nro)"),
                           QStringLiteral("  AND (Id_Comprobante <> :id)AND NOT(Estado = 22)") },
        ValoresEnteros(
            { { "pto", idPtoVta }, { "tipo", tipo }, { "nro", nro }, { "id", idComprobante } }));
    return q->fieldByName(QStringLiteral("Result")).asInteger() > 0;
}

// Checks the answer first, then stores code, due date and number in one unit of work, so a reader
// never finds one without the others. On failure the error text is carried out of the block, and
// the log and the message come after the unit of work has ended.
bool GuardarAutorizacion(
    qint32 idComprobante, const QString &cae, const QString &vencimiento, qint64 nro)
{
    // An approval damaged on its way (no code, a due date that is no date) is not stored: the
    // voucher stays pending with the number sent, and the next attempt asks the agency for it.
    const QDate fecha = QDate::fromString(vencimiento.trimmed(), QStringLiteral("yyyyMMdd"));
    if (cae.trimmed().isEmpty() || !fecha.isValid()) {
        RegistrarLog(QStringLiteral("Comprobante %1: respuesta de AFIP sin CAE o vencimiento "
                                    "válidos (número %2, CAE \"%3\", vencimiento \"%4\").")
                         .arg(idComprobante)
                         .arg(nro)
                         .arg(cae, vencimiento));
        AvisarFE(QStringLiteral("La respuesta de AFIP para el comprobante con el número %1 no trae "
                                "un CAE con su vencimiento válidos. El comprobante queda "
                                "pendiente: al volver a autorizarlo se consultará a AFIP si ya "
                                "lo autorizó, sin enviarlo otra vez.")
                     .arg(nro));
        return false;
    }
    const TDateTime vto = QDateAFecha(fecha);
    QString error;
    try {
        platform::UnitOfWork unidad(DtMod->MyConnection->sqlDatabase());
        if (!unidad.isActive())
            error = unidad.errorText();
        else {
            // Throwing leaves the block without reaching commit and takes the same path to the log
            // and the message as any other database error.
            if (!GuardarCAE(idComprobante, true, cae, vto))
                throw platform::DatabaseError(QStringLiteral("No se pudo grabar el CAE"), 0);
            ::detail::FijarNroComprobanteEn(
                DtMod->MyConnection, idComprobante, QString::number(nro));
            if (unidad.commit())
                return true;
            error = unidad.errorText();
        }
    } catch (const platform::DatabaseError &e) {
        error = QString::fromUtf8(e.what());
    }
    // The log entry keeps the number and the code the agency granted, which at this point are not
    // in the database.
    RegistrarLog(QStringLiteral("No se pudo grabar la autorización del comprobante %1 (número %2, "
                                "CAE %3): %4")
                     .arg(idComprobante)
                     .arg(nro)
                     .arg(cae, error));
    AvisarFE(QStringLiteral("AFIP autorizó el comprobante con el número %1 y el CAE %2, pero no se "
                            "pudo grabar la autorización: %3\rVuelva a autorizarlo desde la lista "
                            "de comprobantes pendientes: se recuperará el CAE sin volver a "
                            "enviarlo.")
                 .arg(nro)
                 .arg(cae, error));
    return false;
}

QString CodigoAGuardar(const QString &cae)
{
    // Tested before the mode, so that in testing a voucher without a code does not get the testing
    // text and look authorised.
    if (cae.trimmed().isEmpty())
        return {};
    return EstadoFE().testing ? QStringLiteral("*** Modo Testing ***") : cae;
}

} // namespace detallefe
