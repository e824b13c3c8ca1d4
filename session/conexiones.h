#pragma once
// The workstation's connection profiles: a small local SQLite file with the tables Conexiones
// (one named database and server per profile) and ConexionesUsuarios (the user names that logged
// in through each profile). The prefix, server and port are stored scrambled; every list holds
// only the profiles of this installation's database-name prefix.

#include "foundation/kzfechas.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlQuery;

// File name of the profile file.
extern const QString NombreArchivoConexiones; // "Conexiones.db"

// Where the file lives: beside the program when that folder can be written (or the file already
// there can), otherwise in the user's configuration folder.
QString ArchivoConexiones();
// Another path for the file (tests); empty puts the default back. Returns the one before.
QString FijarArchivoConexiones(const QString &ruta);

// One profile with its values in clear.
struct TRConexion
{
    qint32 IdConexion = 0;
    QString Conexion; // name shown to the user
    QString DB; // database name without the prefix, as typed
    QString Server; // empty: the workstation's default server
    QString Port; // empty: the workstation's default port
    TDateTime FechaUltConexion = 0;
};

// The full database name of a profile: prefix followed by DB, lower case.
QString NombreBaseConexion(const QString &prefijo, const QString &db);

// An open profile file. Opening writes the empty tables when the file is missing; several
// program instances may use the file at once.
class TArchivoConexiones
{
public:
    TArchivoConexiones();
    ~TArchivoConexiones();
    TArchivoConexiones(const TArchivoConexiones &) = delete;
    TArchivoConexiones &operator=(const TArchivoConexiones &) = delete;

    // Opens ArchivoConexiones() (or `ruta`), creating it from the built-in template. False with
    // the reason (Spanish) when it cannot be created or read.
    bool Abrir(const QString &ruta = QString());
    void Cerrar();
    bool Abierto() const;
    QString Error() const { return m_error; }
    QString Ruta() const { return m_ruta; }

    // The profiles of the installation's prefix (ArmaPrefijoDB()), by name or in file order.
    QList<TRConexion> Conexiones(bool ordenadasPorNombre) const;
    bool Leer(qint32 idConexion, TRConexion &conexion) const;
    // A new profile of the installation's prefix; its id, 0 on failure.
    qint32 Insertar(const TRConexion &conexion);
    // Name, database, server and port of an existing profile of the prefix.
    bool Modificar(const TRConexion &conexion);
    // Deletes the profile; its remembered users stay in the file, unreachable.
    bool Eliminar(qint32 idConexion);
    // The profile of the prefix whose database, server and port are these (compared scrambled);
    // 0 when there is none.
    qint32 BuscarConexion(const QString &db, const QString &server, const QString &port) const;

    // Remembered user names of a profile, in the order they were remembered.
    QStringList UsuariosConexion(qint32 idConexion) const;
    // Stamps the profile's last log-in and remembers the user once (the first date stays).
    bool RecordarUsuarioConexion(qint32 idConexion, const QString &usuario);
    // Every profile of the file (of any installation prefix) whose scrambled prefix, server or
    // port only the earlier key opens is written again with the current key; the number of
    // profiles changed, -1 when the file could not be written.
    int Recifrar(const QString &claveAnterior);
    bool OlvidarUsuarioConexion(qint32 idConexion, const QString &usuario);

    // Scrambled prefix of this installation, the filter of every list.
    static QString PrefijoEncriptado();

private:
    void fallo(const QString &texto) const;
    // Prepares `sql` on `q` (of the file's connection), binds the values and runs it; a failure
    // is reported through fallo unless `informar` is false. False when it failed.
    bool ejecutarEnArchivo(
        QSqlQuery &q, const QString &sql, const QVariantMap &valores, bool informar = true) const;

    QString m_nombre;
    QString m_ruta;
    mutable QString m_error;
};
