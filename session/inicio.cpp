#include "session/inicio.h"

#include "foundation/appmsg.h"
#include "foundation/backupfrms.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/frmmemodlg.h"
#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "foundation/kzresource.h"
#include "foundation/kzstring.h"
#include "foundation/kzwindows.h"
#include "foundation/kzwinreg.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/mensajes.h"
#include "foundation/servicioscomprobantes.h"
#include "platform/db/idletimeout.h"
#include "session/actualizacionesquema.h"
#include "session/basesytablas.h"
#include "session/conexiones.h"
#include "session/conexionservidor.h"
#include "session/creacionbase.h"
#include "session/cuentaconexion.h"
#include "session/frmacercade.h"
#include "session/frmbasesytablas.h"
#include "session/frmconexion.h"
#include "session/frmprincipal.h"
#include "session/frmsplash.h"
#include "session/servicios.h"
#include "session/serviciosprincipal.h"
#include "session/usuarios.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QSqlQuery>
#include <QTimer>
#include <algorithm>

namespace {

const QString kTitulo = QStringLiteral("Corvanta");
const QString kOpcionSalir = QStringLiteral("--quit-after");
constexpr int kIntentosLogin = 3;

int LeerMilisegundos(const QString &texto)
{
    bool ok = false;
    const int n = texto.toInt(&ok);
    return ok && n >= 0 ? n : -1;
}

bool ExisteCuentaConexion(const QSqlDatabase &db, const QString &base)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM mysql.user WHERE User = ?"));
    q.addBindValue(CuentaConexion(base));
    return q.exec() && q.next() && q.value(0).toInt() > 0;
}

// Whether the server holds databases of this installation other than base: their accounts were
// made with the key the installation has now.
bool HayOtrasBasesInstalacion(const QSqlDatabase &db, const QString &base)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE "
                             "LOWER(SCHEMA_NAME) LIKE CONCAT(?, '%') AND LOWER(SCHEMA_NAME) <> ?"));
    QString prefijo = ArmaPrefijoDB();
    prefijo.replace(QLatin1Char('_'), QLatin1String("\\_"));
    q.addBindValue(prefijo);
    q.addBindValue(base.toLower());
    return !q.exec() || !q.next() || q.value(0).toInt() > 0;
}

// A start that creates the first database of an installation gives the installation a random
// key of its own for the connection accounts. nueva tells that the key was made just now.
bool PrepararClaveInstalacion(
    const QSqlDatabase &db, const TResultadoCreacion &creacion, bool &nueva)
{
    nueva = false;
    if (!creacion.CreoBase || HayClaveInstalacion() || HayOtrasBasesInstalacion(db, creacion.Base))
        return true;
    QString error;
    if (!GenerarClaveInstalacion(&error)) {
        DetenerInicio(error);
        return false;
    }
    nueva = true;
    RegistrarLog(QStringLiteral("Se generó la clave de la instalación (%1 del archivo ini).")
                     .arg(ClaveIniCuentaConexion));
    AplicarClaveTextos();
    return true;
}

// Ordinary users reach the database only through its connection account. An account left from
// before a new installation key is made again with it.
bool CrearCuentaConexionSiFalta(const QSqlDatabase &db, const QString &base, bool claveNueva)
{
    if (!claveNueva && ExisteCuentaConexion(db, base))
        return true;
    QString error;
    if (!TBasesYTablas::EjecutarScriptUsuarioConexion(db, base, {}, error)) {
        DetenerInicio(error);
        return false;
    }
    return true;
}

// A database made by an earlier build is brought up to date while the administrator's account
// is at hand; when nothing changed this is one query.
bool ActualizarSiHaceFalta(const QSqlDatabase &db, const QString &base)
{
    if (EsquemaAlDia(db, base))
        return true;
    const TResultadoActualizacion r = ActualizarEsquema(db, base);
    if (!r.Ok)
        DetenerInicio(r.Mensaje);
    return r.Ok;
}

// Ordinary users connect without the rights the update needs: they are told who can do it.
void AvisarEsquemaDesactualizado()
{
    const QString base = DtMod->MyConnection->database();
    if (EsquemaAlDia(DtMod->MyConnection->sqlDatabase(), base))
        return;
    RegistrarLog(QStringLiteral("La base de datos %1 no está al día con los scripts del programa.")
                     .arg(base));
    MsjInformacion(QStringLiteral("La base de datos %1 fue creada por una versión anterior del "
                                  "programa: sus rutinas, tablas y catálogos no están al día. El "
                                  "supervisor debe actualizarla con \"Actualizar Base de Datos\" "
                                  "en \"Bases de Datos y Tablas\".")
                       .arg(base));
}

// While the installation's secrets follow from the program alone, whoever can move it to a key
// of its own is told so at every log-in.
void AvisarClaveDeFabrica()
{
    if (!UsaClaveDeFabrica() || !PuedeUsarBasesYTablas())
        return;
    RegistrarLog(QStringLiteral("La instalación usa la clave de fábrica."));
    MsjInformacion(QStringLiteral(
        "Esta instalación usa la clave de fábrica: con el programa se puede obtener la contraseña "
        "de las cuentas de conexión y leer los textos encriptados (servidores de los perfiles, "
        "contraseñas remotas). Genere la clave propia de la instalación con \"Generar Clave de la "
        "Instalación\" en \"Bases de Datos y Tablas\"."));
}

// A workstation whose profile file is empty gets one profile for the database just prepared.
void CrearPrimeraConexion(const QString &base)
{
    TArchivoConexiones archivo;
    if (!archivo.Abrir()) {
        RegistrarLog(archivo.Error());
        return;
    }
    if (!archivo.Conexiones(false).isEmpty())
        return;
    TRConexion c;
    const QString prefijo = ArmaPrefijoDB();
    c.DB = base.startsWith(prefijo) ? base.mid(prefijo.size()) : base;
    c.Conexion = c.DB.left(1).toUpper() + c.DB.mid(1);
    if (archivo.Insertar(c) > 0)
        RegistrarLog(QStringLiteral("Se creó la conexión %1 de la base %2.").arg(c.Conexion, base));
}

// Ends the process from anywhere (update mode, a lost connection): the session's last lines
// are written first, as a normal end would write them.
void TerminarProcesoOrdenado(int codigo)
{
    EsperarVersionesEsquema();
    if (DtMod)
        DtMod->MyConnection->close();
    FinalizarIni();
    FinalizarLog();
    std::exit(codigo);
}

// The program stops by itself: the user is told why, and the log says it.
void AvisarFinInicio(const QString &motivo)
{
    RegistrarLog(QStringLiteral("Fin del inicio: ") + motivo);
    MsjInformacion(motivo + QStringLiteral(" El sistema se cerrará."));
}

} // namespace

bool LeerOpcionesInicio(const QStringList &argumentos, TOpcionesInicio &opciones, QString *error)
{
    for (int i = 1; i < argumentos.size(); ++i) {
        const QString &a = argumentos.at(i);
        QString valor;
        if (a == kOpcionSalir) {
            valor = i + 1 < argumentos.size() ? argumentos.at(++i) : QString();
        } else if (a.startsWith(kOpcionSalir + QLatin1Char('='))) {
            valor = a.mid(kOpcionSalir.size() + 1);
        } else {
            continue;
        }
        opciones.SalirDespuesMs = LeerMilisegundos(valor);
        if (opciones.SalirDespuesMs < 0) {
            if (error)
                *error = QStringLiteral("La opción %1 necesita un tiempo en milisegundos "
                                        "(un número entero positivo), no \"%2\".")
                             .arg(kOpcionSalir, valor);
            return false;
        }
    }
    return true;
}

void RegistrarServiciosSesion()
{
    RegistrarFuentePrefijoDB();
    RegistrarServiciosUsuario();
    RegistrarDialogoConexion();
    RegistrarFormulariosAcercaDe();
    InstalarSonidosMensajes();
    // Faults of the ini file are shown like any other error.
    FijarAvisoError([](const QString &texto, bool terminar) { MsjError(texto, terminar); });
    // ValidarCUIT(x, true) puts an invalid number to the user.
    FijarConfirmacionCUIT([](const QString &pregunta) { return MsjConfirmacion(pregunta); });
    // Scripts run in the data module's note mode are typed in the multi-line note dialog.
    FijarPedirNotaScript([](const QString &titulo, QString &texto) {
        return PedirNota(titulo, false, texto) == QMessageBox::Ok;
    });
    // The layout backup reads the session's entity and the workstation's layout folders.
    TFuentesBackupFrms fuentes;
    fuentes.idEntidad = [] { return GetIdEntidad(); };
    fuentes.carpetaFormulariosDefecto = [] { return GetDefaultFormsPath(); };
    fuentes.carpetaFormulariosPtoVta = [](qint64 idPtoVta) { return GetFormsPath(idPtoVta); };
    FijarFuentesBackupFrms(fuentes);
}

void PrepararSistema()
{
    if (!KZWinReg)
        KZWinReg = std::make_unique<TKZWinReg>();
    // No display name: the window manager would add it to every title that already names the
    // product ("Corvanta - Casa Central — Corvanta").
    QApplication::setApplicationName(kTitulo);
    // An installation keeps its stored secrets under its own key.
    AplicarClaveTextos();
    platform::Connection::setDefaultLimits(LimitesConexionDelIni());
    // A workstation frozen inside a unit of work: the server ends it after these seconds.
    const int inactiva = LeerIniInteger(IniSeccion, QStringLiteral("TransaccionInactivaBD"));
    if (inactiva > 0)
        platform::setIdleTransactionTimeout(std::min(inactiva, 3600));
    if (!DtMod)
        CrearDtMod();
    DtMod->MyConnection->setLimits(platform::Connection::defaultLimits());
}

// The server the environment names (the run command's private server, whose port changes at
// every start) becomes the workstation's default, so that every mode reaches it.
void AdoptarServidorDelEntorno(const TParametrosServidor &servidor)
{
    if (servidor.Origen == QLatin1String("entorno")
        && (KZWinReg->WRegGetDefServer() != servidor.Servidor
            || KZWinReg->WRegGetDefPort() != QString::number(servidor.Puerto))) {
        // The profiles that leave server and port empty reach the server of the environment.
        KZWinReg->WRegSetDefServer(servidor.Servidor);
        KZWinReg->WRegSetDefPort(servidor.Puerto);
        RegistrarLog(QStringLiteral("Servidor por defecto del puesto: %1:%2.")
                         .arg(servidor.Servidor)
                         .arg(servidor.Puerto));
    }
}

bool PrepararBaseInicial()
{
    QString error;
    TParametrosServidor servidor = ParametrosServidorDelEntorno(KZWinReg.get(), &error);
    if (servidor.Origen.isEmpty()) {
        // Nothing configured: the workstation's default server is asked for.
        if (!KZWinReg->VerificaDefServerPort())
            return false;
        servidor = ParametrosServidorDelEntorno(KZWinReg.get(), &error);
    }
    if (!error.isEmpty()) {
        DetenerInicio(error);
        return false;
    }
    AdoptarServidorDelEntorno(servidor);
    // Creating schemas needs an administrator account, which only the environment gives.
    if (servidor.Usuario.isEmpty())
        return true;
    platform::Connection *c = DtMod->MyConnection;
    if (!ConectarServidor(*c, servidor))
        return false;
    RegistrarLog(
        QStringLiteral("Conectado al servidor %1:%2.").arg(servidor.Servidor).arg(servidor.Puerto));
    const TResultadoCreacion creacion = PrepararBaseEmpresa(c->sqlDatabase(), NombreBaseEmpresa());
    bool ok = creacion.Ok;
    if (!ok)
        DetenerInicio(creacion.Mensaje);
    bool claveNueva = false;
    if (ok)
        ok = PrepararClaveInstalacion(c->sqlDatabase(), creacion, claveNueva)
            && CrearCuentaConexionSiFalta(c->sqlDatabase(), creacion.Base, claveNueva)
            && ActualizarSiHaceFalta(c->sqlDatabase(), creacion.Base);
    c->close();
    c->setUsername(QString());
    c->setPassword(QString());
    if (ok)
        CrearPrimeraConexion(creacion.Base);
    return ok;
}

bool ProcesarParametroCrearDB(const QStringList &argumentos)
{
    if (argumentos.size() < 2 || argumentos.at(1).toUpper() != QLatin1String("/CREARDB"))
        return false;
    RegistrarLog(QStringLiteral("Inició Aplicación. Modo Developer"));
    QString error;
    const TParametrosServidor servidor = ParametrosServidorDelEntorno(KZWinReg.get(), &error);
    if (!error.isEmpty()) {
        DetenerInicio(error);
        return true;
    }
    AdoptarServidorDelEntorno(servidor);
    if (KZWinReg->VerificaDefServerPort() && MostrarConexion(MCConectarMySql, UsuarioActual))
        MostrarBasesYTablas();
    return true;
}

bool IniciarSesion()
{
    for (int intento = 1;; ++intento) {
        if (!MostrarConexion(MCConectar, UsuarioActual)) {
            switch (UltimoCierreConexion()) {
            case TCierreConexion::SinIntentos:
                AvisarFinInicio(QStringLiteral("Se agotaron los intentos de conexión."));
                break;
            case TCierreConexion::Vencido:
                RegistrarLog(QStringLiteral("Fin del inicio: se agotó el tiempo para conectarse."));
                AvisarCierrePorTiempoConexion();
                break;
            default:
                RegistrarLog(QStringLiteral("Fin del inicio: el usuario salió del diálogo de "
                                            "conexión."));
                break;
            }
            return false;
        }
        if (!VerificarVersionDB())
            return false;
        AvisarEsquemaDesactualizado();
        MigrarRaizRegistro();
        CrearUsuarioAdminInicial(UsuarioActual);
        const TRUsuario credenciales = UsuarioActual;
        if (ValidarLoginUsuario(credenciales, true)) {
            RecordarUsuarioAceptado(credenciales.Usuario);
            AvisarClaveDeFabrica();
            break;
        }
        if (intento >= kIntentosLogin) {
            AvisarFinInicio(
                QStringLiteral("Se agotaron los %1 intentos de ingreso.").arg(kIntentosLogin));
            return false;
        }
    }
    if (!ServiciosEntidades().ElegirEntidadSucursalActiva()) {
        AvisarFinInicio(QStringLiteral("No se eligió la Entidad y Sucursal de trabajo."));
        return false;
    }

    RegistrarLog(QStringLiteral("Inició Aplicación. Modo Cloud"));
    RegistrarLogUsuario(QStringLiteral("Inicio de sesion"));
    MostrarPresentacion();
    ServiciosComprobantes().InicializarTiposComprobantes(quint8(GetCondIVAEntidad(GetIdEntidad())));
    AbrirPtosVtasSistema();
    ServiciosPrincipal().CrearConjuntoTodosLosArticulos(GetIdEntidad());
    return CrearFormPrincipal();
}

void FinalizarSistema()
{
    EsperarVersionesEsquema();
    LiberarFormPrincipal();
    LiberarDtMod();
}

QMainWindow *VentanaPrincipal()
{
    return FrmPrincipal.data();
}

QString BaseDeDatosEnUso()
{
    if (!DtMod || !DtMod->MyConnection->isConnected())
        return {};
    return DtMod->MyConnection->database();
}

int IniciarSistema(const QStringList &argumentos, const TOpcionesInicio &opciones)
{
    // A run with --quit-after must end even when it stops on a dialog that nobody is there to
    // close: each period closes the modal window shown at that moment.
    QTimer guardia;
    if (opciones.SalirDespuesMs >= 0) {
        guardia.setInterval(std::max(opciones.SalirDespuesMs, 100));
        QObject::connect(&guardia, &QTimer::timeout, [] {
            if (QWidget *caja = QApplication::activeModalWidget())
                caja->close();
        });
        guardia.start();
    }
    PrepararSistema();
    if (ProcesarParametroCrearDB(argumentos)) {
        FinalizarSistema();
        return 0;
    }
    InstalarFuenteCodigoBarras();
    if (!PrepararBaseInicial()) {
        FinalizarSistema();
        return 1;
    }
    if (!IniciarSesion()) {
        FinalizarSistema();
        return 0;
    }
    if (opciones.SalirDespuesMs >= 0) {
        QPointer<TFrmPrincipal> ventana = FrmPrincipal;
        QTimer::singleShot(opciones.SalirDespuesMs, ventana, [ventana] {
            if (ventana)
                ventana->dxBarBtnSalirClick();
        });
    }
    const int codigo = QApplication::exec();
    FinalizarSistema();
    return codigo;
}

int EjecutarPrograma(const QStringList &argumentos, const QStringList &lineasArranque)
{
    // The check of the database's schema needs them before the log-in: they are worked out
    // meanwhile.
    AdelantarVersionesEsquema();
    QApplication::setApplicationName(kTitulo);
    InicializarLog();
    for (const QString &linea : lineasArranque)
        RegistrarLog(linea);
    int codigo = 1;
    {
        TAppMsg appMsg;
        // A hook set before (a test's) keeps its place.
        const auto terminacionAnterior = FijarTerminacionPrograma(TerminarProcesoOrdenado);
        if (terminacionAnterior)
            FijarTerminacionPrograma(terminacionAnterior);
        TOpcionesInicio opciones;
        QString error;
        if (!LeerOpcionesInicio(argumentos, opciones, &error)) {
            DetenerInicio(error);
        } else if (!appMsg.Proteger([&] {
                       InicializarIni();
                       codigo = IniciarSistema(argumentos, opciones);
                   })) {
            FinalizarSistema();
            codigo = 1;
        }
        FijarTerminacionPrograma(terminacionAnterior);
    }
    FinalizarIni();
    FinalizarLog();
    return codigo;
}
