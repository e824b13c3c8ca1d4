/*
 * Creates a company from a short form: it proposes defaults for a class, checks the code and
 * stores the record. DefectosAltaRapida prepares the record, the caller completes it, and
 * GrabarAltaRapidaEmpresa validates and inserts it before touching numbering, ledger account or
 * log. Those later steps depend on the insert, because they use the new id or must not happen for
 * a company that was not stored. The numbering goes through a services object shared by the whole
 * program.
 */
#include "companies/altarapidaempresa.h"

#include "companies/dtmodempresas.h"
#include "companies/serviciosexternosempresas.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/serviciosimputacioncontab.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "session/usuarios.h"

// Built at the first call and returned by reference, so a change made through it is seen by every
// later caller.
TServiciosExternosEmpresas &ServiciosExternosEmpresas()
{
    static TServiciosExternosEmpresas servicios;
    return servicios;
}

// False also covers a blank code and a missing connection, so it does not prove that the code is
// free.
bool CodigoEmpresaExistente(const QString &codigo, bool mostrar)
{
    if (codigo.trimmed().isEmpty())
        return false;
    if (!DtModConectado())
        return false;
    // Codes are unique within the entity: its live companies count, whatever the user sees.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Id_Empresa FROM ") + TablaEmpresas(),
        QStringLiteral("WHERE (Codigo = :codigo)AND") + ArmaFiltroSistema(0x21),
        QStringLiteral("LIMIT 1") });
    TextoParam(q->paramByName(QStringLiteral("codigo")), codigo.trimmed(), 10);
    q->open();
    if (q->isEmpty())
        return false;
    if (mostrar)
        MsjError(
            QStringLiteral("La Empresa \"") + codigo.trimmed() + QStringLiteral("\" ya existe"));
    return true;
}

// The whole record is cleared first: values the caller wants to keep have to be set after this
// call.
void DefectosAltaRapida(QChar clase, TREmpresa &e)
{
    LimpiarRegistroEmpresa(e);
    e.FechaCreacion = GetFechaHoraServidor();
    e.CodCondIVA = 2;
    e.TipoDocumento = 80;
    e.Clase = clase;
    e.Divisa = QLatin1Char('P');
    e.TipoPrecio = 2;
    e.CodigoProvincia = 1;
    e.Provincia = GetNombreProvincia(1);
    e.CuentaCC = true;
    e.IdPais = 200;
    e.Pais = GetNombrePais(200);
    e.IdCategoria = qint32(GetIdCategoriaEmpresaDefecto());
    // A user without a seller leaves the seller fields as the clearing left them.
    if (UsuarioActual.IdEmpVendedor != 0) {
        e.Id_Vendedor = qint32(UsuarioActual.IdEmpVendedor);
        e.CodigoVendedor = GetCodigoEmpresa(UsuarioActual.IdEmpVendedor);
    }
}

namespace {

// Ledger imputation type and object kind of the classes that get an account.
bool imputacionClase(QChar clase, int &tipoImputacion, int &tipoObjeto)
{
    // Class C, for example, gives type 20 and object 2. Other classes return false with both
    // outputs untouched, and the caller then skips the ledger step.
    switch (clase.unicode()) {
    case u'B':
        tipoImputacion = 31;
        tipoObjeto = 3;
        return true;
    case u'C':
        tipoImputacion = 20;
        tipoObjeto = 2;
        return true;
    case u'P':
        tipoImputacion = 21;
        tipoObjeto = 2;
        return true;
    default:
        return false;
    }
}

} // namespace

TResultadoAltaRapida GrabarAltaRapidaEmpresa(TREmpresa &e, bool codigoSugerido)
{
    // Trimmed in the record itself, so the check, the stored row and the ledger step all use the
    // same code.
    e.Codigo = e.Codigo.trimmed();
    if (e.Codigo.isEmpty()) {
        MsjError(QStringLiteral("Debe asignar un Código"));
        return TResultadoAltaRapida::Rechazada;
    }
    if (e.Nombre.trimmed().isEmpty()) {
        MsjError(QStringLiteral("Debe asignar un Nombre"));
        return TResultadoAltaRapida::Rechazada;
    }
    if (OpcionSucursal("VerificaCUITRepetido")
        && VerificarCUITExistente(e.CUIT, ClasesEmpresa(QString(e.Clase)), true))
        return TResultadoAltaRapida::Rechazada;
    if (CodigoEmpresaExistente(e.Codigo, true))
        return TResultadoAltaRapida::Rechazada;
    // Set here whatever the record held, so a company is always created active and in the
    // session's entity and branch.
    e.IdEntidad = GetIdEntidad();
    e.IdSucursal = quint8(GetIdSucursal());
    e.Estado = EstadoEmpresaActiva;
    if (!InsertarEmpresa(e))
        return TResultadoAltaRapida::Fallida;
    // Only after a successful insert, so a failed one does not use up the proposed code; a code
    // typed by the user leaves the numbering where it was.
    if (codigoSugerido)
        ServiciosExternosEmpresas().AvanzarProximoCodigoClaseEmpresa(e.Clase);
    int tipoImputacion = 0;
    int tipoObjeto = 0;
    // Needs the id of the inserted row. Its outcome is not consulted: the company is already
    // stored and the result stays Guardada.
    if (imputacionClase(e.Clase, tipoImputacion, tipoObjeto))
        ImputarCuentaObjetoNuevo(tipoObjeto, tipoImputacion, e.IdEmpresa,
            QStringLiteral("Imputar Cuenta a ") + e.Nombre, e.Nombre, e.Codigo);
    RegistrarLogUsuario(QStringLiteral("Alta Empresa"), QStringLiteral("EMPRESAS"), e.IdEmpresa,
        EstadoEmpresaActiva);
    return TResultadoAltaRapida::Guardada;
}
