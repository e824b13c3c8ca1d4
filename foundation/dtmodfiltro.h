#pragma once
// The standard row filter of the main data module and the "current" entity and branch it reads:
// every list limits its rows to the chosen entity, often to the current branch, and to rows that
// are not deleted or annulled, by asking here for the condition text or for the condition
// spliced into its own SQL.

#include <QString>
#include <QtGlobal>
#include <functional>

class QObject;

namespace platform {
class Query;
class SqlScript;
} // namespace platform

// One byte of flags; each set bit adds one condition.
//   0x80 active rows only (Estado = 20; then 0x40 and 0x20 add nothing)
//   0x40 not annulled (Estado = 3)        0x20 not deleted (Estado = 22)
//   0x10 the logged-in user's seller       0x08 kept for the user-scoped filter
//   0x04 the workstation's point of sale   0x02 the current branch   0x01 the current entity
using TFiltroSistema = quint8;

// The condition text, without "WHERE" (callers write "WHERE " or "      AND" before it). A
// non-empty alias gets a trailing "."; an alias that is not a plain identifier is refused with
// EKzError, never written into the SQL. No condition bits give an empty text.
QString ArmaFiltroSistema(TFiltroSistema flags, const QString &alias = {});

// Splices the condition into the WHERE clause of the component's SQL: after the WHERE lines as
// "  AND..." or as a new "WHERE ..." line after FROM, the GROUP/HAVING/ORDER/LIMIT lines kept
// after it. The text is changed for good: rebuild the base SQL before applying it again. Flags
// without any condition leave the SQL alone. A WHERE whose conditions are joined by a top-level
// OR is put in parentheses first, so that the filter limits every row. A text whose clauses
// cannot be told apart without losing or moving lines throws EKzError and stays unchanged.
void AplicarFiltroSistema(TFiltroSistema flags, const QString &alias, platform::Query *query);
void AplicarFiltroSistema(TFiltroSistema flags, const QString &alias, platform::SqlScript *script);
// Any other kind of component is left alone.
void AplicarFiltroSistema(TFiltroSistema flags, const QString &alias, QObject *componente);

// The current entity and branch: the current rows of MyTEntidades and MyTSucursales. 0 without
// the module or without a current row.
qint64 GetIdEntidad();
int GetIdSucursal();
// A yes/no option of the current branch (a column of MyTSucursales); false without the module,
// without a current branch or without that column.
bool OpcionSucursal(const char *columna);

// Reopen the table (which also refreshes it) and stand on the row of the id; false when it is not
// there, the table then standing on its first row.
bool PosicionarEntidad(qint64 idEntidad);
bool PosicionarSucursal(int idSucursal);

// Default deposits of the current branch for incoming and outgoing stock, read after a refresh
// of MyTSucursales; 0 without the module or without a current branch.
int GetDefaultIdDepositoIN();
int GetDefaultIdDepositoOUT();
// Stores a branch's default deposit and refreshes MyTSucursales; branch 0 changes nothing.
void SetDefaultIdDepositoIN(int idSucursal, int idDeposito);
void SetDefaultIdDepositoOUT(int idSucursal, int idDeposito);

// Reopens MyQPtosVtasSis: every point of sale for the supervisor, otherwise those the
// user-scoped filter leaves (not deleted, the current entity when the user is limited to it),
// with "NroYDesc" for pick lists.
void AbrirPtosVtasSistema();

// ---- Hooks for what higher parts provide (each returns the hook it replaces) ----------------

// The seller linked to the logged-in user; without it 0.
std::function<qint64()> FijarIdVendedorUsuario(std::function<qint64()> idVendedor);
// The workstation's default point of sale; without it 0.
std::function<int()> FijarDefaultIdPtoVta(std::function<int()> idPtoVta);
// The user-scoped row filter (flags, alias) -> condition text. Without it the standard filter
// is used as it stands.
using TFnFiltroUsuario = std::function<QString(TFiltroSistema flags, const QString &alias)>;
TFnFiltroUsuario FijarFiltroPtosVtaDenegados(TFnFiltroUsuario filtro);
