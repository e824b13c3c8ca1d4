// The commands of the main window that the session carries out itself.

#include "session/comandosprincipal.h"

#include "foundation/backupfrms.h"
#include "foundation/dtmod.h"
#include "foundation/frmmemodlg.h"
#include "foundation/kzini.h"
#include "foundation/kzresource.h"
#include "foundation/kzstring.h"
#include "foundation/kzwindows.h"
#include "foundation/mensajes.h"
#include "platform/db/databaseerror.h"
#include "session/comandosmenu.h"
#include "session/frmbasesytablas.h"
#include "session/frmcondicionesfacturacion.h"
#include "session/frmcondicionesgenerales.h"
#include "session/frmprincipal.h"
#include "session/frmtasasiva.h"
#include "session/frmusuarios.h"
#include "session/permisos.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>

namespace {

std::function<bool(const QUrl &)> &abridorPaginas()
{
    static std::function<bool(const QUrl &)> f;
    return f;
}

bool abrirPagina(const QUrl &url)
{
    if (abridorPaginas())
        return abridorPaginas()(url);
    return QDesktopServices::openUrl(url);
}

} // namespace

std::function<bool(const QUrl &)> FijarAbridorPaginasWeb(std::function<bool(const QUrl &)> abrir)
{
    return std::exchange(abridorPaginas(), std::move(abrir));
}

bool AbrirPaginaWeb(const QUrl &url)
{
    return abrirPagina(url);
}

QString ArchivoManualSistema()
{
    return DirectorioAplicacion() + QStringLiteral("Manual_") + QApplication::applicationName()
        + QStringLiteral("_v") + GetVersionPrograma() + QStringLiteral(".pdf");
}

namespace ComandosPrincipal {

void DatosEntidades(TFrmPrincipal &w)
{
    w.ActDatosEntidadesExecute();
}

void DatosSucursales(TFrmPrincipal &w)
{
    w.ActDatosSucursalesExecute();
}

void CondicionesGenerales(TFrmPrincipal &w)
{
    if (MostrarCondicionesGenerales() == QMessageBox::Ok)
        w.AplicarSkin();
}

void CondicionesFacturacion(TFrmPrincipal &)
{
    MostrarCondicionesFacturacion();
}

void TasasIVA(TFrmPrincipal &)
{
    MostrarTasasIVA();
}

void CambiarEntidadSucursal(TFrmPrincipal &w)
{
    w.ActDatosCambiarEntidadSucursalExecute();
}

void Usuarios(TFrmPrincipal &w)
{
    if (!TienePerfil(SetOfByte { 1 }, true) || !TienePermiso(24, true))
        return;
    qint32 idUsuario = 0;
    // Grants or profiles may have changed, the current user's too.
    if (MostrarUsuariosABM(true, idUsuario) == QMessageBox::Ok)
        w.Inicializar();
}

void CambiarConexion(TFrmPrincipal &w)
{
    w.ActVariosCambiarConexionExecute();
}

void BasesYTablas(TFrmPrincipal &)
{
    // The item is the supervisor's; the tool refuses anybody else without a word.
    if (!PuedeUsarBasesYTablas()) {
        MsjError(
            QStringLiteral("Sólo el supervisor puede administrar las Bases de Datos y Tablas."));
        return;
    }
    MostrarBasesYTablas();
}

void BorrarTemporales(TFrmPrincipal &)
{
    LimpiarTablasTemporales();
}

void ExportarConfiguracionPuesto(TFrmPrincipal &w)
{
    w.ActTAdminExportaConfigPuestoExecute();
}

void BackupFormularios(TFrmPrincipal &)
{
    // The routine tells each failure itself; on demand the user hears of the success too.
    if (::BackupFormularios(true))
        MsjInformacion(QStringLiteral("Se ha realizado el backup de los formularios."));
}

void ManualSistema(TFrmPrincipal &w)
{
    const QString archivo = ArchivoManualSistema();
    if (!QFile::exists(archivo)) {
        try {
            ExtraerRecursoAArchivo(QStringLiteral("ManualTVQ"), archivo);
        } catch (const std::exception &) {
            // A build without the manual, or a folder that cannot be written.
        }
        if (!QFile::exists(archivo)) {
            MsjError(QStringLiteral("No se encuentra el Manual del Sistema: ") + archivo);
            return;
        }
    }
    AbrirArchivo(&w, archivo);
}

void InfoSoporte(TFrmPrincipal &)
{
    const QString direccion = IniSeccion.isEmpty()
        ? QString()
        : LeerIniTexto(IniSeccion, QStringLiteral("PaginaSoporte")).trimmed();
    const QUrl url(direccion, QUrl::StrictMode);
    // Only a web address: a setting must not open local files or start programs.
    if (direccion.isEmpty() || !url.isValid()
        || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        MsjError(QStringLiteral("No hay una página de soporte configurada (valor \"PaginaSoporte\" "
                                "del archivo de configuración, una dirección http o https)."));
        return;
    }
    if (!abrirPagina(url))
        MsjError(QStringLiteral("No se pudo abrir la página de soporte: ") + direccion);
}

void AsistenciaRemota(TFrmPrincipal &w)
{
    w.ActAsistenciaVNCExecute();
}

void Dashboard(TFrmPrincipal &w)
{
    w.ActUsaDashboardExecute();
}

void EjecutarScriptSQL(TFrmPrincipal &)
{
    // The item is hidden for others, but the tool must hold even if it is reached anyway.
    if (!EsSupervisor()) {
        MsjError(QStringLiteral("Sólo el supervisor puede ejecutar scripts SQL."));
        return;
    }
    // The editor first; nothing runs on Cancel or an empty text.
    QString texto;
    if (PedirNota(QStringLiteral("Ejecute Script SQL"), false, texto) != QMessageBox::Ok
        || texto.trimmed().isEmpty())
        return;
    try {
        ::EjecutarScriptSQL(texto, false, 0);
    } catch (const platform::DatabaseError &e) {
        MsjError(
            QStringLiteral("El script no se ejecutó por completo: ") + QString::fromUtf8(e.what()));
    }
}

void ModoUpdate(TFrmPrincipal &w)
{
    w.dxBarBtnModoUpdateClick();
}

} // namespace ComandosPrincipal
