// The commands of the main window that replace or end the session, the entity and branch
// commands, the workstation export and the supervisor's items.

#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "foundation/kzwindows.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/servicioscomprobantes.h"
#include "foundation/temporizador.h"
#include "session/frmconexion.h"
#include "session/frmprincipal.h"
#include "session/servicios.h"
#include "session/serviciosprincipal.h"
#include "session/usuarios.h"

#include "platform/process.h"

#include <QApplication>
#include <QCloseEvent>
#include <QRegularExpression>

namespace {

void desconectar()
{
    if (DtMod)
        DtMod->MyConnection->close();
}

// The log-in check of what the dialog left in UsuarioActual. ValidarLoginUsuario writes
// UsuarioActual, so it reads a copy.
bool validarTipeado()
{
    const TRUsuario credenciales = UsuarioActual;
    if (!ValidarLoginUsuario(credenciales, true))
        return false;
    RecordarUsuarioAceptado(credenciales.Usuario);
    return true;
}

struct TConexionRecordada
{
    QString Servidor, Usuario, Clave, Base;
    int Puerto = 0;
    qint64 IdEntidad = 0;
    int IdSucursal = 0;
    TRUsuario Usuario_;
};

TConexionRecordada recordarConexion()
{
    TConexionRecordada r;
    platform::Connection *c = DtMod->MyConnection;
    r.Servidor = c->server();
    r.Usuario = c->username();
    r.Clave = c->sqlDatabase().password();
    r.Base = c->database();
    r.Puerto = c->port();
    r.IdEntidad = GetIdEntidad();
    r.IdSucursal = GetIdSucursal();
    r.Usuario_ = UsuarioActual;
    return r;
}

// Back to the connection and user the session had; false when the old server refuses.
bool restaurarConexion(const TConexionRecordada &r)
{
    platform::Connection *c = DtMod->MyConnection;
    c->close();
    c->setServer(r.Servidor);
    c->setPort(r.Puerto);
    c->setUsername(r.Usuario);
    c->setPassword(r.Clave);
    // The database too: the dialog pointed the connection at the new one.
    c->setDatabase(r.Base);
    if (!c->open()) {
        MsjError(QStringLiteral("No se pudo volver a la conexión anterior: ") + c->lastErrorText());
        return false;
    }
    UsuarioActual = r.Usuario_;
    RefrescarTablasSistema();
    PosicionarEntidad(r.IdEntidad);
    PosicionarSucursal(r.IdSucursal);
    return true;
}

} // namespace

void TFrmPrincipal::CerrarSinPreguntar()
{
    m_preguntarAlCerrar = false;
    close();
}

// The session cannot go on: no connection, no question, the window closes and the program ends.
void TFrmPrincipal::TerminarSesion()
{
    desconectar();
    CerrarSinPreguntar();
}

void TFrmPrincipal::closeEvent(QCloseEvent *ev)
{
    if (!m_preguntarAlCerrar) {
        detenerTemporizadores();
        ev->accept();
        return;
    }
    if (!MsjConfirmacionDefectoNo(QStringLiteral("Desea salir del Sistema?."))) {
        ev->ignore();
        return;
    }
    if (ServiciosPrincipal().FacturadorAbierto())
        ServiciosPrincipal().CerrarFacturador();
    desconectar();
    detenerTemporizadores();
    ev->accept();
}

// A closed window asks nothing more of the server: a tick may still be queued behind the close.
void TFrmPrincipal::detenerTemporizadores()
{
    TmResfreshConnection->Detener();
    TmChkVerUpdate->Detener();
    TmHalt->Detener();
}

void TFrmPrincipal::cxBtnSalirClick()
{
    close();
}

void TFrmPrincipal::dxBarBtnSalirClick()
{
    TerminarSesion();
}

void TFrmPrincipal::cxBtnLogOutClick()
{
    if (!MsjConfirmacionDefectoNo(QStringLiteral("Desea cerrar la actual sesión de ")
            + UsuarioActual.Usuario + QStringLiteral(" ?.")))
        return;
    if (MostrarConexion(MCCambiarUsr, UsuarioActual) && DtModConectado()) {
        CrearUsuarioAdminInicial(UsuarioActual);
        if (validarTipeado() && ServiciosEntidades().ElegirEntidadSucursalActiva()) {
            m_agendaPendiente = true;
            Inicializar();
            abrirAgendaAlActivar();
            return;
        }
    }
    // Cancelled, refused, without entity, or left without a connection: the session is over.
    if (UltimoCierreConexion() == TCierreConexion::Vencido)
        AvisarCierrePorTiempoConexion();
    TerminarSesion();
}

void TFrmPrincipal::ActVariosCambiarConexionExecute()
{
    if (!DtMod)
        return;
    const TConexionRecordada anterior = recordarConexion();
    bool nueva = false;
    for (int intento = 1; intento <= 3; ++intento) {
        if (!MostrarConexion(MCCambiarConexion, UsuarioActual) || !DtModConectado())
            break;
        CrearUsuarioAdminInicial(UsuarioActual);
        if (validarTipeado()) {
            nueva = true;
            break;
        }
        if (intento == 3) {
            // The user the session had may still be one of the new database.
            UsuarioActual = anterior.Usuario_;
            nueva = ValidarLoginUsuario(anterior.Usuario_, true);
            break;
        }
    }
    // Remembered ids that the new database lacks lead to the entity choice.
    if (nueva && DtModConectado()
        && ServiciosEntidades().RestablecerEntidadSucursal(
            anterior.IdEntidad, anterior.IdSucursal)) {
        ServiciosComprobantes().InicializarTiposComprobantes(GetCondIVAEntidad(GetIdEntidad()));
        AbrirPtosVtasSistema();
        m_agendaPendiente = true;
        Inicializar();
        abrirAgendaAlActivar();
        return;
    }
    // Cancelled on the old connection: nothing changed.
    if (!nueva && DtModConectado() && DtMod->MyConnection->database() == anterior.Base
        && DtMod->MyConnection->server() == anterior.Servidor
        && DtMod->MyConnection->port() == anterior.Puerto
        && DtMod->MyConnection->username() == anterior.Usuario) {
        UsuarioActual = anterior.Usuario_;
        return;
    }
    // Never a new connection with an unchecked user: back to the old one.
    if (!restaurarConexion(anterior)) {
        TerminarSesion();
        return;
    }
    Inicializar();
}

void TFrmPrincipal::ActDatosCambiarEntidadSucursalExecute()
{
    if (!ServiciosEntidades().ElegirEntidadSucursalActiva())
        return;
    ServiciosComprobantes().InicializarTiposComprobantes(GetCondIVAEntidad(GetIdEntidad()));
    AbrirPtosVtasSistema();
    Inicializar();
}

void TFrmPrincipal::ActDatosEntidadesExecute()
{
    qint64 idEntidad = GetIdEntidad();
    ServiciosEntidades().MostrarDatosEntidades(idEntidad);
    // The entity's VAT condition decides which voucher types it issues.
    ServiciosComprobantes().InicializarTiposComprobantes(quint8(GetCondIVAEntidad(GetIdEntidad())));
}

void TFrmPrincipal::ActDatosSucursalesExecute()
{
    qint32 idSucursal = GetIdSucursal();
    if (ServiciosEntidades().MostrarDatosSucursales(idSucursal, GetIdEntidad()) == QMessageBox::Ok)
        Inicializar();
}

void TFrmPrincipal::ActTAdminExportaConfigPuestoExecute()
{
    const QString propuesto = GetNombreComputadora() + QLatin1Char('_') + GetNombreUsuarioWindows()
        + QStringLiteral(".reg");
    const QString archivo
        = MsjGuardarArchivo(QString(), QStringLiteral("Archivos de Registro de Windows (*.reg)"),
            propuesto, QStringLiteral("reg"));
    if (!archivo.isEmpty())
        ExportarRegEntidad(archivo, GetIdEntidad());
}

void TFrmPrincipal::dxBarBtnModoUpdateClick()
{
    // The item is hidden for others, but the switch must hold even if it is reached anyway.
    if (!EsSupervisor()) {
        MsjError(QStringLiteral("Sólo el supervisor puede cambiar el Modo Actualización."));
        return;
    }
    const bool estaba = GetModoUpdate();
    dxBarBtnModoUpdate->setText(
        estaba ? QStringLiteral("Activar Modo Update") : QStringLiteral("Desactivar Modo Update"));
    SetModoUpdate(!estaba);
    if (!estaba)
        TmChkVerUpdate->Iniciar();
    else
        TmChkVerUpdate->Detener();
}

void TFrmPrincipal::dxBarBtnExecScriptSQLClick()
{
    if (!EsSupervisor()) {
        MsjError(QStringLiteral("Sólo el supervisor puede ejecutar scripts SQL."));
        return;
    }
    EjecutarScriptSQL(QString(), false, 1);
}

QString ProgramaAsistenciaRemota()
{
    return IniSeccion.isEmpty() ? QString()
                                : LeerIniTexto(IniSeccion, QStringLiteral("AsistenciaRemota"));
}

void TFrmPrincipal::ActAsistenciaVNCExecute()
{
    const QString programa = ProgramaAsistenciaRemota();
    if (programa.isEmpty()) {
        MsjError(QStringLiteral("No hay un programa de asistencia remota configurado (valor "
                                "\"AsistenciaRemota\" del archivo de configuración)."));
        return;
    }
    const QStringList argumentos
        = LeerIniTexto(IniSeccion, QStringLiteral("AsistenciaRemotaArgumentos"))
              .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    platform::RunOptions opciones;
    opciones.wait = true;
    QString error;
    const int codigo = platform::runProgram(programa, argumentos, opciones, &error);
    if (codigo == platform::kProcessNotStarted) {
        RegistrarLog(error);
        MsjError(error);
    }
}
