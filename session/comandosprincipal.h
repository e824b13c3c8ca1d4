#pragma once
// The commands of the main window that the session carries out itself (the rest are routines of
// higher subsystems, see comandosmenu.h).

#include <QString>
#include <QUrl>
#include <functional>

class TFrmPrincipal;

namespace ComandosPrincipal {

void DatosEntidades(TFrmPrincipal &w);
void DatosSucursales(TFrmPrincipal &w);
void CondicionesGenerales(TFrmPrincipal &w);
void CondicionesFacturacion(TFrmPrincipal &w);
void TasasIVA(TFrmPrincipal &w);
void CambiarEntidadSucursal(TFrmPrincipal &w);
void Usuarios(TFrmPrincipal &w);
void CambiarConexion(TFrmPrincipal &w);
void BasesYTablas(TFrmPrincipal &w);
void BorrarTemporales(TFrmPrincipal &w);
void ExportarConfiguracionPuesto(TFrmPrincipal &w);
void BackupFormularios(TFrmPrincipal &w);
void ManualSistema(TFrmPrincipal &w);
void InfoSoporte(TFrmPrincipal &w);
void AsistenciaRemota(TFrmPrincipal &w);
void Dashboard(TFrmPrincipal &w);
void EjecutarScriptSQL(TFrmPrincipal &w);
void ModoUpdate(TFrmPrincipal &w);

} // namespace ComandosPrincipal

// What opens a web page (the desktop's browser by default); tests install a stand-in. Returns
// the function it replaces; an empty function restores the default.
std::function<bool(const QUrl &)> FijarAbridorPaginasWeb(std::function<bool(const QUrl &)> abrir);
// Opens the page (or a local page file) with that opener; false when it could not.
bool AbrirPaginaWeb(const QUrl &url);
// The file of the user manual: "Manual_" + application title + "_v" + version + ".pdf" in the
// program's folder.
QString ArchivoManualSistema();
