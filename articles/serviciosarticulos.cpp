#include "articles/serviciosarticulos.h"

#include "articles/codificacion.h"
#include "articles/frmcodificacionabm.h"
#include "companies/serviciosexternosempresas.h"
#include "session/comandosmenu.h"

void RegistrarServiciosArticulos()
{
    FijarComandoMenu(QStringLiteral("ActTAdminABMCodificacion"), [] { MostrarCodificacion(); });

    // The automatic codes of the company classes, for the quick company creation.
    TServiciosExternosEmpresas &e = ServiciosExternosEmpresas();
    e.ProximoCodigoClaseEmpresa.provide([](QChar clase, QString &codigo) {
        return ProximoCodigo(ObjetoCodificacionClaseEmpresa(clase), 0, codigo);
    });
    e.AvanzarProximoCodigoClaseEmpresa.provide(
        [](QChar clase) { AvanzarProximoCodigo(ObjetoCodificacionClaseEmpresa(clase), 0); });
}
