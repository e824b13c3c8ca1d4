#pragma once
// The operations of the database administration tool: creating a company database with its
// connection account, the schema scripts one family or one table at a time, and the
// maintenance of an existing database (backup and restore, empty or drop, optimise, voucher
// next numbers, the action catalogue, the tax agency's CUIT register, the older system's loads).
// They ask and tell through the message routines, work on the shared connection MyConnection
// and report progress through a status callback; the form only calls them.

#include "session/catalogoscripts.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

// The system codes of the product family whose databases the tool lists: the ini key
// "CodigosSistema" of the main section (comma separated), or the code that starts the
// installation's prefix.
QStringList CodigosSistemaFamilia();

// The items of the "Tabla Datos" combo and the older system's file of each.
QStringList ItemsTablaDatos();
QString ArchivoSistemaAnterior(const QString &item); // empty for items without a file

class TBasesYTablas
{
public:
    static const QString Ninguna; // "-- NINGUNA --"

    TBasesYTablas();

    TCatalogoScripts &Catalogo() { return m_catalogo; }
    // Progress texts for the status bar.
    void SetAlAvanzar(std::function<void(const QString &)> alAvanzar);
    // The shared schema (kztables); tests build one of their own.
    void SetEsquemaKz(const QString &esquema) { m_esquemaKz = esquema; }
    const QString &EsquemaKz() const { return m_esquemaKz; }

    // ---- Lists and the database in use ------------------------------------------------------

    // Schemas that begin with one of the system codes, in lower case and order.
    QStringList ListarBases() const;
    // Schemas that begin with "kz".
    QStringList ListarBasesKz() const;
    // The database MyConnection works on now (lower case).
    QString BaseConectada() const;
    // Reconnects MyConnection to the database ("mysql" when empty). Shows
    // "Error de Conexion... Proceso Abortado" on failure.
    bool UsarBase(const QString &base);

    // ---- Creation -----------------------------------------------------------------------------

    // The whole creation of a company database, asking as it goes; false when it stopped.
    bool CrearBaseDeDatos(const QString &nombre, bool noCreaKzTables);
    bool CrearTablasKzTables();
    bool CrearTablasSistema(const QString &base);
    // Only the system script Procedures or Functions ("Procedures", "Functions").
    bool CrearRutinasSistema(const QString &base, const QString &script);
    // The table scripts drop their tables: on a database that already has tables the user is
    // asked first. True when there is nothing to lose or the user agreed.
    bool ConfirmarScriptsSobreBase(const QString &base);
    // One data table by item name, or all of them with "Todas"/"TODAS".
    bool CrearTablasDatos(const QString &base, const QString &tabla);

    // ---- The connection account ------------------------------------------------------------

    // Tables the account may read but never write: users, their passwords and grants (written
    // by the users' routines) and the schema version.
    static const QStringList TablasSinEscritura;
    // The tables of the database that the account may insert into and update: every one but
    // those above and the work tables the account script makes on its own.
    static QStringList TablasConEscritura(const QSqlDatabase &db, const QString &base);
    // Appends the statements that (re)create the account of the database with its grants;
    // tablas: the tables it may write (TablasConEscritura).
    static void ArmarScriptUsuarioConexion(
        const QString &base, QStringList &script, const QStringList &tablas = {});
    // The grants alone.
    static void ArmarGrantsCuentaConexion(
        const QString &base, const QStringList &tablas, QStringList &script);
    // The account of the database, when it exists, loses every grant and gets those of this
    // build (after an update added tables, or on an account of an earlier build that could
    // write users). Its password is not touched. False with the server's reason in error.
    static bool ReotorgarCuentaConexion(
        const QSqlDatabase &db, const QString &base, QString *error = nullptr);
    // Runs `cabecera` and the statements of ArmarScriptUsuarioConexion for the database on db and
    // logs the new account. False with the message for the user in error: the account and the
    // server's reason, never the statement (it holds the account's password).
    static bool EjecutarScriptUsuarioConexion(
        const QSqlDatabase &db, const QString &base, const QStringList &cabecera, QString &error);
    bool ExisteUsuarioConexion(const QString &base) const;
    // "Crear Usuario de Conexión": asks, builds and runs the script for the database.
    bool CrearUsuarioConexion(const QString &base);
    // "Crear Script de creacion de Uuario Conexión": asks, then writes "CnxUsr_<base>.sql" in
    // the current folder, readable by its owner only.
    bool GuardarScriptUsuarioConexion(const QString &base);
    // The same for every listed database, into "CnxUsr_AllServer.sql".
    bool GuardarScriptUsuariosServidor();
    bool EliminarUsuarioConexion(const QString &base);
    // "Generar Clave de la Instalación": after asking, gives an installation on the built-in key
    // a random key of its own (ini "ClaveCuentaConexion"), changes the password of the
    // connection accounts of the installation's databases to the one derived from it (all or
    // none), scrambles again under it the texts stored with the built-in key (this
    // workstation's profiles and settings, the databases' mail passwords) and tells which
    // workstations need the new ini value. With a key already, only moves what remains.
    bool MigrarClaveInstalacion();

    // ---- Maintenance ---------------------------------------------------------------------------

    // Both ask before anything is destroyed.
    bool BorrarBase(const QString &base);
    // "Actualizar Base de Datos": after asking, brings the database and the shared schema up to
    // the program's scripts (ActualizarEsquema) and tells what it changed.
    bool ActualizarBase(const QString &base);
    bool VaciarTablas(const QString &base);
    // A dump of the database into <carpeta>/<base>/<base>.sql, and back.
    bool Backup(const QString &carpeta, const QString &base);
    bool Restore(const QString &carpeta, const QString &base);
    bool OptimizarTablas();
    bool RegenerarActionsLists();
    bool CalcularProximosNumeros();
    bool CompletarCheques();
    bool CompletarChequesMySql();
    // Writes the scripts out as files in the current folder; kz: the shared schema's.
    bool BajarTablas(const QString &base, bool kz);
    // Loads the register file into KZAFIP.
    bool ImportarPadronCUIT(const QString &archivo);

    // ---- The older system ----------------------------------------------------------------------

    bool ExportarSistemaAnterior();
    // "TODAS" loads every table from the root folder; any other item its one file of carpeta.
    bool ImportarDatosSistemaAnterior(
        const QString &base, const QString &item, const QString &carpeta);
    bool BorrarArchivosSistemaAnterior();
    // The message files of companies or articles in the current folder; mostrar sees each code
    // and its text as it is loaded.
    bool ImportarMensajesSistemaAnterior(
        bool empresas, const std::function<void(const QString &, const QString &)> &mostrar);

private:
    void Avanzar(const QString &texto) const;
    bool EjecutarTexto(const QString &texto);
    bool ErrorScript();
    bool GuardarScript(const QString &archivo, const QStringList &lineas);
    bool CargarArchivoLocal(
        const QString &base, const QString &tabla, const QString &archivo, const QString &opciones);

    TCatalogoScripts m_catalogo;
    std::function<void(const QString &)> m_alAvanzar;
    QString m_esquemaKz = QStringLiteral("kztables");
};

// The file name written for a statement or script: the text with anything but letters, digits,
// "_" and "-" left out.
QString NombreArchivoScript(const QString &nombre);
