#pragma once
// The company data module: loading a company, a delivery place or a perception/withholding
// registration; one-value getters; the class and company lists of the pickers; CUIT and state
// checks; navigation by code; the insert of a new company and the few targeted updates.
//
// Every routine works on the main data module's connection and gives its empty value (false, 0,
// empty text) when the connection is not there. Values typed by users are bound as parameters.
// Server errors are thrown (platform::DatabaseError) for the application handler, except where a
// routine says otherwise.

#include "companies/empresa.h"

#include <QObject>
#include <QVariant>

namespace platform {
class Connection;
class DatasetModel;
class Query;
} // namespace platform

class TDtModEmpresas : public QObject
{
    Q_OBJECT
public:
    explicit TDtModEmpresas(QObject *parent);

    // The list of company classes the class picker shows (ClasesEmpTMP), and its data source.
    platform::Query *MyQEmpClasesSis;
    platform::DatasetModel *DSEmpClasesSis;
    // The company list that AbrirEmpresasXClase opens.
    platform::Query *MyQEmpresasXClase;
};

// The module of the main data module's connection, created with it on first use; nullptr without
// a main data module.
TDtModEmpresas *DtModEmpresas();

// The table the loaders, getters and the insert act on: "Empresas", or the import's temporary
// copy while an import runs.
QString TablaEmpresas();
// Scoped change of TablaEmpresas; the previous name comes back on every path.
class TTablaEmpresasTemporal
{
public:
    explicit TTablaEmpresasTemporal(const QString &tabla);
    ~TTablaEmpresasTemporal();
    TTablaEmpresasTemporal(const TTablaEmpresasTemporal &) = delete;
    TTablaEmpresasTemporal &operator=(const TTablaEmpresasTemporal &) = delete;

private:
    QString m_anterior;
};

// ---- Loading -----------------------------------------------------------------------------

// Clears the record, then loads the first company of the key: by id any company of any entity
// and state; by code, name or CUIT (digits only) the live ones the user may see of the current
// entity and branch; without a key the first of those. False, with the record cleared, when none.
bool CargarEmpresa(TEmpresasOrdenadasX clave, const QVariant &valor, TREmpresa &e);
bool CargarLugarEntrega(qint32 idEmpLugEntrega, TRLugarEntrega &l);
// The newest live registration of the company for the tax and province.
bool CargarPercRetEmpresa(
    qint32 idEmpresa, int idTipoTributo, int idProvincia, TREmpresaPercRet &r);

// ---- One value by id ---------------------------------------------------------------------

bool EmpresaTieneCtaCte(qint64 idEmpresa);
bool EmpresaTieneMensajes(qint64 idEmpresa);
// 'P' when the company has no currency or there is none.
QChar GetDivisaEmpresaXId(qint64 idEmpresa);
QString GetCodigoEmpresa(qint64 idEmpresa);
QString GetNombreEmpresa(qint64 idEmpresa);
QString GetCodigoNombreEmpresa(qint64 idEmpresa);
QString GetEmailEmpresa(qint64 idEmpresa);
QString GetCUITEmpresa(qint64 idEmpresa);
QString GetComisionCobradorEmpresa(qint64 idEmpresa);
// State 45; with mostrar the user is told "Empresa bloqueada ...".
bool VerificarEmpresaBloqueada(qint64 idEmpresa, bool mostrar);
bool EsEmpresaSupervisada(qint64 idEmpresa);
QString GetNombreZona(qint64 idZona);
QString GetCodigoZona(qint64 idZona);
QString GetNombreCategoriaEmpresa(quint16 idCategoria);
// "Todas" for the empty set, else the (plural) name of its lowest class in the current entity.
QString GetNombreClaseEmpresa(const SetOfClasesEmpresas &clases);
QString GetNombrePluralClaseEmpresa(const SetOfClasesEmpresas &clases);
// Codigo + " - " + Nombre.
QString ArmarCodNomEmpresa(const TREmpresa &e);
// A column of EmpresasAux as text; only the table's own column names are accepted.
QString GetCampoEmpresaAux(qint64 idEmpresa, const QString &columna);
// The newest exemption of the company for the own agent registration; false (date 0) when none.
bool GetFechaHastaExencionEmpresa(qint64 idEmpresa, qint64 idAgentePercRet, TDateTime &fecha);

// ---- Lists and checks ----------------------------------------------------------------------

// Opens DtModEmpresas()->MyQEmpresasXClase on the companies of the classes ("*" alone or empty:
// all) that the user may see, ordered by code or name; true when it has rows.
bool AbrirEmpresasXClase(TEmpresasOrdenadasX orden, const SetOfClasesEmpresas &clases);
// Every active class of the current entity, the pseudo-classes "*" and "A" only when the set asks
// for them (an empty set stands for ClasesEmpresaDefecto), into ClasesEmpTMP and MyQEmpClasesSis.
void CargarClasesEmpresaSistema(const SetOfClasesEmpresas &clases);
// Another visible company of the classes (empty: any) has the same document digits; with mostrar
// the user is told which one.
bool VerificarCUITExistente(const QString &cuit, const SetOfClasesEmpresas &clases, bool mostrar);
// Navigation in code order among the companies the user may see; true when a company was found.
bool PrimeraEmpresa(qint64 &id);
bool UltimaEmpresa(qint64 &id);
bool SiguienteEmpresa(const QString &codigo, qint64 &id);
bool AnteriorEmpresa(const QString &codigo, qint64 &id);
bool GetIdEmpresaXCodigo(const QString &codigo, qint64 &id);
// Live companies of the current entity.
qint64 CantidadEmpresas();

// ---- Writes ------------------------------------------------------------------------------

// Stores the record as a new company of TablaEmpresas (country 0 becomes 200; numbers 0 and empty
// texts are stored as NULL) and reloads it, so that the record holds
// the stored row with its new id. The id is the one this insert produced.
bool InsertarEmpresa(TREmpresa &e);
// Stores every column the master form edits (not the entity, branch, creation or last-operation
// date) of the record's company.
bool ActualizarEmpresa(const TREmpresa &e);
// Moves FechaUltimaOper forward only.
void ActualizarFechaUltimaOperEmpresa(qint64 idEmpresa, TDateTime fecha);
void ActualizarFechaCambioDatosEmpresa(qint64 idEmpresa, TDateTime fecha);
void ActualizarCategoriaEmpresa(qint64 idEmpresa, qint64 idCategoria);
// The delivery place "DF" "Domicilio Fiscal" with the company's own address; false on a server
// error, which is not passed on.
bool CrearLugarEntregaDomicilioFiscal(qint64 idEmpresa);
// "Sin Categoría" for the current entity when the user sees no category.
void CrearCategoriaEmpresaInicial();
// The lowest category id of the table, creating the default one first when there is none.
qint64 GetIdCategoriaEmpresaDefecto();

namespace detail {
// The insert itself on any connection: the id the server gave the new row of `tabla`.
qint64 InsertarFilaEmpresa(platform::Connection *c, const QString &tabla, const TREmpresa &e);
} // namespace detail
