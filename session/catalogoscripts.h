#pragma once
// The schema scripts that the program carries, in the order in which they create a database.
// A script's family follows from the prefix of its name: the shared schema KzTables, the system
// tables and routines of a company database, and its data tables. Running a system or data script
// consumes its text, so that within one catalogue each of them runs at most once; the shared
// schema scripts keep theirs.
//
// A script may take the text of another file of the schema folder with a comment line
// "-- #incluir <ruta>" (for instance "-- #incluir triggers/TrgAfterInsertStock.sql"); the line is
// replaced by that text when the script is read. Only relative paths inside the folder are
// accepted: a script with any other include cannot run.

#include "platform/db/scriptrunner.h"

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

enum class TFamiliaScript { Desconocida, KzTables, Sistema, Datos };

class TCatalogoScripts
{
public:
    static const QString PrefijoKzTables; // "MySctCrearTablaKzTables_"
    static const QString PrefijoSistema; // "MySctCrearTablaSisTvq_"
    static const QString PrefijoDatos; // "MySctCrearTabla_"
    static const QString EsquemaKzTables; // "KzTables"
    static const QString TodasLasTablas; // "Todas"

    // The catalogue built into the program (":/schema/catalogo.txt" and its scripts).
    TCatalogoScripts();
    // A catalogue of the given scripts (name and text), in this order; a null text stands for
    // a script that the program does not carry.
    explicit TCatalogoScripts(const QList<QPair<QString, QString>> &scripts);

    // Family by name prefix, compared without regard to case.
    static TFamiliaScript FamiliaScript(const QString &nombre);
    // The name less its family prefix ("MySctCrearTabla_Empresas" -> "Empresas").
    static QString NombreSinPrefijo(const QString &nombre);
    // A company database name may hold only lower-case letters, digits and "_" (at most 64).
    static bool EsNombreBaseValido(const QString &base);
    // The USE line put before a script: "USE KzTables;" for the shared schema (or the given
    // schema), "USE `<base>`;" for the others; empty when the name is not valid.
    static QString LineaUse(TFamiliaScript familia, const QString &base);
    // The text with every include line replaced by the file it names (read from the schema
    // folder built into the program). A null text with the reason in error when an include
    // names a path outside the folder or a file that the program does not carry.
    static QString ExpandirInclusiones(const QString &texto, QString *error = nullptr);
    // A file of the schema folder ("datos/MySctCrearTabla_Stock.sql") with its includes
    // expanded; null when missing or when an include is refused (reason in error).
    static QString LeerArchivoEsquema(const QString &ruta, QString *error = nullptr);

    QStringList Nombres() const;
    QStringList Nombres(TFamiliaScript familia) const;
    bool Contiene(const QString &nombre) const;
    // The script's current text; empty once consumed or when the program does not carry it.
    QString Texto(const QString &nombre) const;
    // The text to run: the USE line followed by the script; empty when there is nothing to run
    // or the database name is not valid.
    QString TextoConUse(const QString &nombre, const QString &base = QString()) const;
    // Clears the text of a system or data script (the shared schema keeps its scripts).
    void Limpiar(const QString &nombre);

    // Runs one script against base (for the shared schema: KzTables, or base when given).
    // System and data scripts are consumed whatever the outcome; one already consumed runs
    // nothing and succeeds, one that the program does not carry fails. The connection's current
    // database is restored afterwards.
    bool EjecutarScript(
        const QSqlDatabase &db, const QString &nombre, const QString &base = QString());
    // CREATE DATABASE IF NOT EXISTS of the shared schema, then each of its scripts in order.
    // esquema builds the same tables elsewhere (empty: KzTables).
    bool CrearTablasKzTables(const QSqlDatabase &db, const QString &esquema = QString());
    // Every system script in order, into base; stops at the first failure.
    bool CrearTablasSistema(const QSqlDatabase &db, const QString &base);
    // Every data script whose name less the prefix equals tabla (any case), or all of them when
    // tabla is "Todas"; stops at the first failure.
    bool CrearTablasDatos(const QSqlDatabase &db, const QString &base, const QString &tabla);

    // Status texts while a family runs ("Creando KzTables", ...).
    void SetAlAvanzar(std::function<void(const QString &)> alAvanzar)
    {
        m_alAvanzar = std::move(alAvanzar);
    }

    // After a failure: the script and the server's error, and a message for the user. The
    // error's statement index counts the USE line in front as statement 0.
    const QString &UltimoScript() const { return m_ultimoScript; }
    const platform::ScriptError &UltimoError() const { return m_ultimoError; }
    const QString &UltimoMensaje() const { return m_ultimoMensaje; }
    // Scripts that actually ran since the catalogue was made.
    int ScriptsEjecutados() const { return m_ejecutados; }

private:
    struct TScript
    {
        QString nombre;
        QString recurso; // resource path, read on first use; empty for given texts
        QString texto;
        bool leido = false;
        bool faltante = false; // the program does not carry its text
        bool consumido = false;
        QString errorInclusion; // why its includes could not be expanded
    };

    int Indice(const QString &nombre) const;
    QString TextoDe(int indice) const;
    bool EjecutarFamilia(const QSqlDatabase &db, TFamiliaScript familia, const QString &base,
        const std::function<bool(const QString &)> &incluir);
    bool Fallar(const QString &mensaje);
    void Avanzar(const QString &texto) const;

    mutable QList<TScript> m_scripts;
    std::function<void(const QString &)> m_alAvanzar;
    QString m_ultimoScript;
    platform::ScriptError m_ultimoError;
    QString m_ultimoMensaje;
    int m_ejecutados = 0;
};
