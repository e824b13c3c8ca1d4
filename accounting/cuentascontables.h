#pragma once
// The chart of accounts of the current entity: account codes and their arithmetic under the
// accounting settings (levels, their lengths and the display mask), loading an account, the
// imputable accounts and the generation of the model chart.
//
// A code is a string of digits without separators, the concatenation of one part per level,
// each part as long as its level; a part of all zeros means the account does not reach that
// level. A code shorter than the full length reads as padded with zeros on the right.

#include "accounting/dtmodcontab.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>

struct TRCuentaContable
{
    static constexpr int MaxPadres = 14;

    qint64 IdCuentaContab = 0;
    qint64 IdEntidad = 0;
    QString Codigo;
    QString Descripcion;
    bool Imputable = false;
    bool Habilitada = true;
    QChar SaldoHabitual = u'D';
    QString LeyendaDebe;
    QString LeyendaHaber;
    qint64 IdCCPadre[MaxPadres] = {}; // [0] is the ancestor of level 1
    quint8 Estado = 0;
};

using TNivelesCodigo = std::array<qint64, TRContabDatos::MaxNiveles>;

// ---- Arithmetic under given settings (no database) ----------------------------------------

// Number of '#' in the mask.
int LargoCodigoCuenta(const TRContabDatos &d);
// The code through the mask: its literal characters between the digits, '_' for a missing one.
QString FormatearCodigoCuenta(const TRContabDatos &d, const QString &codigo);
// The number of each level (0 beyond the configured levels).
TNivelesCodigo DescomponerCodigoCuenta(const TRContabDatos &d, const QString &codigo);
QString ComponerCodigoCuenta(const TRContabDatos &d, const TNivelesCodigo &niveles);
// The code with the part of level nivel (1 first) increased by one, other parts unchanged; an
// empty code at level 1 gives the first code of a chart. At a level beyond the configured ones,
// or when the part is already all nines, the reason is in motivo and the code comes back empty.
bool IncrementarCodigoNivel(
    const TRContabDatos &d, QString &codigo, int nivel, QString *motivo = nullptr);

// ---- The same on the current settings, telling the user -----------------------------------

// The settings are read again first.
int LargoCodigoCuenta();
QString FormatearCodigoCuenta(const QString &codigo);
// Shows "Se ha alcanzado cantidad máxima de niveles" or "Se ha alcanzado el valor máximo del
// nivel " and the level.
bool IncrementarCodigoNivel(QString &codigo, int nivel);
// A live account of the entity has exactly that code.
bool ExisteCodigoCuenta(const QString &codigo);
// The next code at the level that no live account of the entity has; false (told, nuevo empty)
// when the level is exhausted.
bool ProximoCodigoLibre(const QString &codigo, int nivel, QString &nuevo);

// ---- Accounts ------------------------------------------------------------------------------

// Live accounts that have the account as ancestor at any level; 0 for id 0.
int CantidadSubcuentas(qint64 idCuenta);
// Live entry lines use the account.
bool CuentaConMovimientos(qint64 idCuenta);
enum class TClaveCuenta { Id, Codigo, Descripcion };
// By id (any state), by code (padded, the entity's live accounts) or by description.
bool CargarCuentaContable(TClaveCuenta modo, const QString &clave, TRCuentaContable &cuenta);
bool CargarCuentaContable(qint64 idCuenta, TRCuentaContable &cuenta);
// Code and description through the stored functions; for id 0 a code of zeros and no text.
QString GetCodigoCuenta(qint64 idCuenta);
QString GetDescripcionCuenta(qint64 idCuenta);

// Marks imputable every live account of the entity that has no live sub-account (the others
// are left as they are). False on any error.
bool MarcarCuentasImputables();

// Generates the model chart into the entity's empty chart in one unit: every account with its
// ancestors (the ids its own inserts returned), exactly the leaves imputable and the settings
// set to the model's structure. False, with nothing stored, on any error or when the chart is
// not empty. avance(posicion, total) follows the inserts.
bool GenerarPlanDeCuentasModelo(const std::function<void(int, int)> &avance = {});
