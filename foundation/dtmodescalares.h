#pragma once
// Single values the whole program asks of the database through the main data module's one-column
// queries (their column is always "Result"): the server clock, the version and update mode of the
// database, points of sale, branches and entities, catalogue names, the display masks of the
// current branch, the field formatting of any dataset, the preparation of numerators, VAT rates
// and calendar settings, the mail-account record and the action tests.
//
// Every routine gives its empty value (0, empty text, false) when the main data module does not
// exist or when the query finds no row. Server errors are thrown (platform::DatabaseError) for the
// application handler, except where a routine says otherwise.
//
// The number of a new point of sale (GetProximoNroPtoVta) belongs to the voucher subsystem.

#include "foundation/kzfechas.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

class QAction;
class QObject;
class TImporte;

namespace platform {
class Dataset;
class Query;
} // namespace platform

// ---- Server clock and database state ------------------------------------------------------

// The server's date and time; 0 without the module.
TDateTime GetFechaHoraServidor();
// The database's version against the program's: an empty DBInfo gets the program's version and
// passes; an equal version passes (blanks ignored); a different one is reported and only the
// supervisor goes on.
bool VerificarVersionDB();
bool GetModoUpdate();
// Nothing when DBInfo has no live row.
void SetModoUpdate(bool modo);

// ---- Points of sale -----------------------------------------------------------------------

QString GetNroPtoVta(qint64 idPtoVta);
// 1 pre-printed, 2 fiscal printer, 3 pre-printed export, 4 electronic, 5 electronic export,
// 6 ticket printer; 0 when none.
int GetClasePtoVta(qint64 idPtoVta);
int GetTipoPapelPtoVta(qint64 idPtoVta);
// Invoices, debit and credit notes share one number series.
bool GetMismoNroFactNDebNCre(qint64 idPtoVta);
// Delivery notes also serve as transport guides.
bool GetRemitoEmiteGuiaT(qint64 idPtoVta);
// The note of a voucher type's numerator at a point of sale.
QString GetNotaNumerador(qint64 idPtoVta, int tipo);
// The lowest point of sale of the entity that is neither annulled nor deleted; 0 when none.
qint64 GetMinIdPtoVtaActivo(qint64 idEntidad);
// The current entity has a live electronic point of sale (classes 4 and 5).
bool TienePtosVtaElectronicos();

// ---- Branches and entities ----------------------------------------------------------------

qint64 GetMaxIdSucursal(qint64 idEntidad);
bool TieneSucursales(qint64 idEntidad);
// The branch's code, when the branch is not deleted.
QString GetCodSucursal(qint64 idSucursal);
bool GetEmiteReciboX(qint64 idSucursal);
bool GetEmiteRecibosLegales(qint64 idSucursal);
int GetCondIVAEntidad(qint64 idEntidad);
// The entity's CUIT as stored, when the entity is not deleted.
QString GetCUITEntidad(qint64 idEntidad);
// The entity's first live activity code.
qint64 GetCodActividadEntidad(qint64 idEntidad);

// ---- Catalogues ---------------------------------------------------------------------------

double GetPorcentajeIVA(quint8 idTasaIVA);
// The tax agency's code of one of the system's voucher types.
int GetTipoAFIPComprobante(int tipo);
// Empty for type 0.
QString GetNombreTipoPrecio(quint8 tipo);
QString GetNombreTipoTributo(int idTipoTributo);
QString GetNombreProvincia(int idProvincia);
// Empty for 0.
QString GetNombrePais(int idPais);
// The system's province id of a tax-agency province code; 0 for an unknown code.
int GetIdProvinciaDeCodAFIP(int codAFIP);
// False for the empty date.
bool EsFeriado(TDateTime fecha);

// ---- Perception and retention agents ------------------------------------------------------

// The current entity acts as perception (or retention) agent of that tax; province 0 means any.
bool EsAgentePercRet(bool percepcion, int idTipoTributo, quint8 idProvincia);
bool EsAgenteRetencion();
// As EsAgentePercRet, also giving the registration's id and concept (empty and 0 when false).
bool GetAgentePercRet(bool percepcion, int idTipoTributo, quint8 idProvincia, QString &concepto,
    qint64 &idAgentePercRet);

// ---- Features switched on for the whole database -------------------------------------------

// True when at least one user holds the feature's special action list; false on any error.
bool UsaContabilidad();
bool UsaArticulosConComponentes();
bool UsaVehiculos();
bool UsaListasPreciosEspeciales();

// ---- Display masks of the current branch --------------------------------------------------

int GetDecimalesImporte();
QString GetMascaraImporte();
// An amount with the amount mask ("1.234,50"), as screens and reports show it.
QString ImporteConMascara(const TImporte &importe);
int GetDecimalesPrecios();
QString GetMascaraPrecio();
int GetDecimalesUnidades();
QString GetMascaraUnidades();
int GetDecimalesPiezas();
QString GetMascaraInsumos();
int GetDecimalesCotizacion();
QString GetMascaraCotizacion();

// ---- Field formatting of any dataset ------------------------------------------------------

// Floating-point fields: right-aligned, amount mask.
void FormatearCamposReales(platform::Dataset *dataset);
// Date fields: centred, the given format.
void FormatearCamposFecha(const QString &formato, platform::Dataset *dataset);
// Date, time and date-time fields: centred, the given format.
void FormatearCamposFechaHora(const QString &formato, platform::Dataset *dataset);
// Cuts (not rounds) every floating-point field of the current record to that many decimals.
void RedondearCamposReales(platform::Dataset *dataset, int decimales);

// ---- Preparation of rows ------------------------------------------------------------------

// Creates the point of sale's numerators when it has none, and records the logged-in user on
// the point of sale.
void InicializarNumeradoresPtoVta(qint64 idPtoVta);
// Creates the entity's VAT rates when it has none.
void InicializarTasasIVA(qint64 idEntidad);
// Creates the calendar settings row of the branch when missing.
void VerificarCalendarioConf(qint64 idSucursal, qint64 idEntidad);

// ---- Mail account -------------------------------------------------------------------------

struct TRCuentaMail
{
    quint8 TipoCuenta = 0;
    QString SMTP; // up to 100
    qint32 SMTPPort = 0;
    QString Usr; // up to 100
    QString PassW; // up to 40, clear
    bool ConAutenticacion = false;
    bool SSL = false; // the connection test asks for TLS; not stored
    // The account may send in the clear to a server without STARTTLS (never its credentials).
    bool PermiteSinCifrado = false;
    bool SystemOwnerSign = false;
    QString CuentaMail; // up to 100
    QString Organizacion; // up to 100
    QString UrlLogo; // up to 200
    QString Asunto; // up to 200
    QString Para; // up to 100
    QString CuentaCC; // up to 100
    QString CuentaCCO; // up to 100
    QStringList Mensaje;
    QStringList PieMensaje;
    QStringList Adjuntos;
};

// The current entity's default account; 0 when none.
qint64 GetIdCuentaMailDefault();
// Loads a live account of the current entity and branch; false (and an empty record) when there
// is none or without the module.
bool CargarCuentaMail(qint64 idCuentaMail, TRCuentaMail &cuenta);

// ---- Actions ------------------------------------------------------------------------------

// True when the action exists, is enabled and is visible: how code tests a feature switch.
bool AccionHabilitada(const QAction *accion);
// An action (or any other widget) is enabled and visible only for the supervisor.
void AplicarPermisoSupervisor(QObject *componente);
// Applies the logged-in user's grants to every action the form or data module owns. The rules
// belong to the session, which registers them with FijarAplicarPermisos; without them nothing
// changes.
void AplicarPermisos(QObject *componente);
std::function<void(QObject *)> FijarAplicarPermisos(std::function<void(QObject *)> aplicar);

// ---- Hooks for what higher parts provide (each returns the hook it replaces) ----------------

// The logged-in user's name, registered by the session; without it empty.
std::function<QString()> FijarNombreUsuarioActual(std::function<QString()> nombre);
QString NombreUsuarioActual();
