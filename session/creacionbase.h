#pragma once
// Creates, without asking anybody, what the program needs on a server that lacks it: the shared
// schema kztables and a company database built from the scripts that the program carries. The
// start of the program uses it on a fresh server and the test fixtures use it for their
// databases. Every creation (and every failed one) is written to the application log.

#include "session/catalogoscripts.h"

#include <QSqlDatabase>
#include <QString>

// Comment that a schema carries while the program builds it; one found at start-up tells of a
// creation that was cut short (the process was killed), and such a schema is built again.
extern const QString MarcaCreacionEnCurso;

// The company name that follows the installation's prefix when the ini file names none.
extern const QString NombreEmpresaPorDefecto; // "empresa"

// ArmaPrefijoDB() followed by the ini key "BaseEmpresa" of the main section (lower case), or by
// NombreEmpresaPorDefecto when the key is missing. Not checked: see EsNombreBaseValido.
QString NombreBaseEmpresa();

// Registers the sources of ArmaPrefijoDB: the ini key "CodigoSistema" of the main section
// (default "cvt") and "DefaultDB".
void RegistrarFuentePrefijoDB();

// A server-wide lock that serialises the creations of every workstation and test process, so
// that two of them starting on an empty server never build the same schema at once.
class TBloqueoCreacion
{
public:
    explicit TBloqueoCreacion(const QSqlDatabase &db, int segundos = 600);
    ~TBloqueoCreacion();
    TBloqueoCreacion(const TBloqueoCreacion &) = delete;
    TBloqueoCreacion &operator=(const TBloqueoCreacion &) = delete;

    bool Obtenido() const { return m_obtenido; }
    const QString &Error() const { return m_error; }

private:
    QSqlDatabase m_db;
    bool m_obtenido = false;
    QString m_error;
};

// Whether the server holds a schema of that name (the server keeps names in lower case).
// False with the reason in error when the server cannot be asked.
bool ExisteBaseDeDatos(const QSqlDatabase &db, const QString &nombre, QString *error = nullptr);

// Builds the shared schema (esquema, or kztables when empty) from the catalogue. When the schema
// did not exist before and a script fails, it is dropped again: a half-built kztables would be
// taken for a good one at the next start. A new schema carries MarcaCreacionEnCurso until its
// last script has run.
bool CrearKzTables(const QSqlDatabase &db, TCatalogoScripts &catalogo, QString *error,
    const QString &esquema = QString());

// CREATE DATABASE of a name that does not exist yet (Latin-1, Spanish collation), then every
// system and every data script into it. A failure drops the new database again; until the last
// script has run it carries MarcaCreacionEnCurso.
bool CrearBaseEmpresa(
    const QSqlDatabase &db, const QString &base, TCatalogoScripts &catalogo, QString *error);

struct TResultadoCreacion
{
    bool Ok = false;
    bool CreoKzTables = false;
    bool CreoBase = false;
    QString Base;
    QString Mensaje; // the reason, for the user, when not Ok
};

// Whether the schema carries MarcaCreacionEnCurso.
bool CreacionInterrumpida(const QSqlDatabase &db, const QString &nombre);

// Under TBloqueoCreacion: the shared schema when missing, then the company database when
// missing; what exists is left as it is, except a schema whose creation was cut short, which is
// dropped and built again (nobody can have used it: the program never finished it).
// esquemaKz replaces kztables (tests build their own).
TResultadoCreacion PrepararBaseEmpresa(
    const QSqlDatabase &db, const QString &base, const QString &esquemaKz = QString());
