#pragma once
// The main data module: the program's single server connection (MyConnection), the shared
// datasets every form binds to, the typed scalar queries, the script component, and the services
// that act on the server as a whole (table locks, scripts, existence tests, the shared drafts).

#include "platform/db/connection.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/query.h"
#include "platform/db/sqlscript.h"
#include "platform/db/table.h"
#include "platform/db/unitofwork.h"

#include <QIcon>
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

class TDtMod : public QObject
{
    Q_OBJECT
public:
    explicit TDtMod(QObject *parent = nullptr);
    ~TDtMod() override;

    platform::Connection *MyConnection;
    platform::SqlScript *MySptTMP;

    // Shared datasets of the routines: each use holds a TUsoConsulta lease, and a second use
    // while one is held is refused. Routines read through a query of their own instead
    // (ConsultaDtMod); forms create theirs with CrearConsultaDtMod.
    platform::Query *MyQGetDateTime;
    platform::Query *MyQInt;
    platform::Query *MyQReal;
    platform::Query *MyQString;
    platform::Query *MyQBool;
    platform::Query *MyQTinyBlob;
    platform::Query *MyQGen;

    platform::Table *MyTEntidades;
    platform::Table *MyTSucursales;
    platform::Query *MyQPtosVtas;
    platform::Query *MyQPtosVtasSis;
    platform::Query *MyQTipPrecios;
    platform::Query *MyQArticulosRubros;
    platform::Query *MyQComisionesMaestro;
    platform::Query *MyQDescuentosMaestro;
    platform::Query *MyQSis_Periodos;

    platform::Query *MyQActionsLists;
    platform::Query *MyQAListsUsuarios;
    platform::Query *MyQActionsListsEspeciales;
    platform::Query *MyQAListsEspecialesUsuarios;
    platform::Query *MyQCMail;

    // Data sources the forms bind their grids and controls to.
    platform::DatasetModel *DSEntidades;
    platform::DatasetModel *DSTSucursales;
    platform::DatasetModel *DSPtosVtas;
    platform::DatasetModel *DSPtosVtasSis;
    platform::DatasetModel *DSTipPrecios;
    platform::DatasetModel *DSArticulosRubros;
    platform::DatasetModel *DSMyQComisionesMaestro;
    platform::DatasetModel *DSMyQDescuentosMaestro;
    platform::DatasetModel *DSSis_Periodos;

    // Icons of actions and buttons in three sizes, filled at start-up by the user interface.
    std::vector<QIcon> ImgList16;
    std::vector<QIcon> ImgList24;
    std::vector<QIcon> ImgList32;

private:
    friend void LockTables(const QString &tablas);
    friend void UnlockTables();
    void AntesDeDesconectar();

    // The blocks opened by LockTables and not yet closed by UnlockTables, innermost last.
    std::vector<std::unique_ptr<platform::UnitOfWork>> m_bloqueos;
};

// The use of one of the shared datasets: TUsoConsulta uso(*DtMod->MyQGen); closed at the end.
using TUsoConsulta = platform::DatasetLease;

// The one instance; nullptr before CrearDtMod and after LiberarDtMod.
extern TDtMod *DtMod;

// Creates DtMod, not connected. Throws EKzError "ERROR : Conector no inicializado." when the
// MySQL driver is missing.
TDtMod *CrearDtMod();
// Disconnects (writing the end of the session when it was connected) and frees DtMod.
void LiberarDtMod();

// Opens or closes the shared datasets; the entity and branch tables always end open, on the
// same rows as before.
void ActivarTablasSistema(bool activo);
void RefrescarTablasSistema();
// Closes and reopens the query and returns to the same record number.
void RefrescarQuery(platform::Dataset *query);
// Deletes every row of an open query.
void BorrarRegistrosQuery(platform::Dataset *query);

// Table locks of MyConnection: the block between them is a unit of work (platform::UnitOfWork).
// UnlockTables ends it: committed, or rolled back when anything failed in between, or when
// UnlockTables runs while an exception propagates or is being handled (try/catch "finally"
// shapes). Blocks nest: an inner LockTables joins the outer block (the outer one must hold its
// tables) and only the outermost UnlockTables commits. A lock that cannot be taken throws
// platform::DatabaseError, and inside a block fails the whole block.
void LockTables(const QString &tablas);
void UnlockTables();

// The scoped form of LockTables/UnlockTables: the block ends on every path.
class TBloqueoTablas
{
public:
    explicit TBloqueoTablas(const QString &tablas) { LockTables(tablas); }
    ~TBloqueoTablas() { UnlockTables(); }
    TBloqueoTablas(const TBloqueoTablas &) = delete;
    TBloqueoTablas &operator=(const TBloqueoTablas &) = delete;
};

// Runs a script through MySptTMP. Modo 1 first lets the user edit the text in the note dialog
// ("Ejecute Script SQL"). Server errors are thrown (platform::DatabaseError).
void EjecutarScriptSQL(const QString &texto, bool debug, quint8 modo);

bool EsSupervisor();
bool ExisteUsuarioMySQL(const QString &usuario, const QString &host);
bool ExisteTabla(const QString &tabla);
// Asks, then empties the shared draft tables of every workstation.
void LimpiarTablasTemporales();

// ---- Hooks for what higher parts provide ----------------------------------------------------

// Written before every disconnection of MyConnection: the user log's "Fin de sesion".
// Returns the hook it replaces.
std::function<void()> FijarRegistroFinDeSesion(std::function<void()> registrar);
// The multi-line note dialog: (title, text in/out) -> true on OK. Without it, mode 1 runs nothing.
std::function<bool(const QString &, QString &)> FijarPedirNotaScript(
    std::function<bool(const QString &titulo, QString &texto)> pedir);
// Replaces the supervisor test of EsSupervisor, for tests that need either kind of user without
// a server account of that name. The program never sets it.
std::function<bool()> FijarEsSupervisor(std::function<bool()> esSupervisor);
