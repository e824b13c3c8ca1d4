#pragma once
// Subscriptions: a set of services billed every period to a group of customers. The record, its
// general items, the associated companies with their own items, and the billed periods; every
// removal sets the row's state to 22. Texts are bound, and the id lists that reach SQL IN lists
// (the company picker's, a period's vouchers) are accepted only as digits and commas.

#include "foundation/importe.h"
#include "foundation/kzfechas.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

struct TRCompDetalle;

namespace abonos {
inline const QString kMensual = QStringLiteral("Mensual");
inline const QString kQuincenal = QStringLiteral("Quincenal");
inline const QString kAdelantado = QStringLiteral("Adelantado");
inline const QString kVencido = QStringLiteral("Vencido");
} // namespace abonos

struct TRAbono
{
    qint32 IdAbono = 0;
    qint64 IdEntidad = 0;
    quint16 IdPtoVtaFact = 0;
    TDateTime FechaHoraAlta = 0;
    QString Nombre; // 80
    TDateTime FPrimerAbono = 0;
    QString Frecuencia; // 9
    QString TipoFacturacion; // 10
    quint16 TipoPrecio = 0;
    TImporte Descuento;
    TImporte Recargo;
    QString Observacion;
    QString Usuario; // 20
    quint8 Estado = 0;
};

// The subscription of the current entity, not deleted; false (record cleared) otherwise.
bool CargarAbono(qint32 idAbono, TRAbono &a);
// A new subscription of that name with the defaults of a new one (the workstation's invoicing
// point of sale, monthly, billed after the period, first period today, price type 2); its id as
// its own insert returned it, 0 when the name is empty or the server refused the row.
qint32 NuevoAbono(const QString &nombre);
// The general data the editor changes (name, point of sale, first period, frequency, method,
// price type, discount, surcharge, observation).
bool GrabarDatosAbono(const TRAbono &a);
// The subscription leaves the lists; its items, companies and periods stay as they are.
bool EliminarAbono(qint32 idAbono);

// General items: article, description and quantity of the line.
bool AgregarItemAbono(qint32 idAbono, const TRCompDetalle &renglon);
bool EliminarItemAbono(qint64 idAbonoDet);

// Associates the companies of the comma list that have a current account and are not already
// associated, with the subscription's price type, discount and surcharge, to be billed. The
// number of companies associated; -1 when the list is not digits and commas.
int AsociarEmpresasAbono(const TRAbono &a, const QString &idsEmpresas);
bool EliminarEmpresaAbono(qint64 idAbonoEmp);
bool EliminarEmpresasAbono(qint32 idAbono);
bool FijarFacturarEmpresaAbono(qint64 idAbonoEmp, bool facturar);

// A company's own items ("Tarifas Puntuales"): article, description, quantity and unit price.
bool AgregarItemEmpresaAbono(qint32 idAbono, qint64 idAbonoEmp, const TRCompDetalle &renglon);
bool EditarItemEmpresaAbono(qint64 idAbonoEmpDet, const TRCompDetalle &renglon);
bool EliminarItemEmpresaAbono(qint64 idAbonoEmpDet);
// Any company item of the subscription, in any state.
bool HayTarifasPuntuales(qint32 idAbono);

// Some voucher of the list is not deleted (annulled ones count): the period cannot be removed.
bool PeriodoConFacturasActivas(const QString &idCompIN);
bool EliminarPeriodoAbono(qint64 idAbonoPer);
// The periods of the subscription that are listed (not deleted).
int CantidadPeriodosAbono(qint32 idAbono);

// The start a monthly billing proposes: the first period plus one month per listed period, each
// month added to the day before (31 January, 29 February, 29 March).
TDateTime InicioPeriodoAbono(TDateTime primerPeriodo, int periodos);

// The editor's lists (bound :abono, :emp), without deleted rows.
QStringList SQLItemsAbono();
QStringList SQLEmpresasAbono();
QStringList SQLItemsEmpresaAbono();
QStringList SQLPeriodosAbono();
