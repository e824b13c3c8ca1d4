// The connection-profile file and its editor: the template, where the file lives, profiles
// scoped by the installation's prefix, the scrambled columns, the look-up by database, server
// and port, the remembered users, and the editor driven as a user would.

#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "foundation/kzwinreg.h"
#include "foundation/mensajes.h"
#include "platform/settingsstore.h"
#include "session/conexiones.h"
#include "session/frmconexiones.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/support/msjguion.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Both values are captured by copy, so the source keeps answering after the arguments are gone.
// "cvt" with "01" gives the prefix "cvt01_"; calling it again in the middle of a test plays
// another installation on the same workstation.
void fijarPrefijo(const QString &codigo, const QString &defaultDB)
{
    FijarFuentePrefijoDB([codigo] { return codigo; }, [defaultDB] { return defaultDB; });
}

// Replaces three things that belong to the whole process: the path of the profile file, the prefix
// source and KZWinReg. TearDown has to undo them, or the next suite would work on a temporary
// folder that no longer exists.
class ConexionesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_archivo = m_dir.filePath(QStringLiteral("Conexiones.db"));
        FijarArchivoConexiones(m_archivo);
        fijarPrefijo(QStringLiteral("cvt"), QStringLiteral("01"));
        // TKZWinReg is built on a reference to this store, so the store has to be created first
        // and live longer.
        m_store
            = std::make_unique<platform::SettingsStore>(m_dir.filePath(QStringLiteral("reg.json")));
        m_regPrevio = std::move(KZWinReg);
        KZWinReg = std::make_unique<TKZWinReg>(*m_store);
        KZWinReg->WRegSetDefServer(QStringLiteral("srv.local"));
        // Port 3307 differs from the 3306 that insertar() uses, so a test can tell the
        // workstation's default from a value given by hand.
        KZWinReg->WRegSetDefPort(3307);
    }
    void TearDown() override
    {
        // Putting the previous object back destroys the test's own one while m_store is still
        // alive.
        KZWinReg = std::move(m_regPrevio);
        // With an empty path the program chooses the place of the file by itself again.
        FijarArchivoConexiones(QString());
        FijarFuentePrefijoDB(nullptr, nullptr);
    }

    // The file's rows as stored, through a connection of the test's own.
    QList<QStringList> filasCrudas(const QString &sql)
    {
        // Filled inside the block and returned after it, since the connection and the query must
        // be gone before the name is removed. A statement without rows, such as DROP TABLE, gives
        // an empty list.
        QList<QStringList> filas;
        {
            QSqlDatabase db
                = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("crudo"));
            db.setDatabaseName(m_archivo);
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
            while (q.next()) {
                QStringList f;
                // Values are turned into text, so NULL and an empty string look the same to the
                // caller.
                for (int i = 0; i < q.record().count(); ++i)
                    f << q.value(i).toString();
                filas << f;
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("crudo"));
        return filas;
    }

    // Stores a profile under the prefix in force at the time of the call. A failure is only noted,
    // with the file's error, and the 0 goes back to the caller.
    qint32 insertar(TArchivoConexiones &a, const QString &nombre, const QString &db,
        const QString &server = QStringLiteral("10.0.0.1"),
        const QString &port = QStringLiteral("3306"))
    {
        TRConexion c;
        c.Conexion = nombre;
        c.DB = db;
        c.Server = server;
        c.Port = port;
        const qint32 id = a.Insertar(c);
        EXPECT_GT(id, 0) << a.Error().toStdString();
        return id;
    }

    QTemporaryDir m_dir;
    QString m_archivo;
    std::unique_ptr<platform::SettingsStore> m_store;
    std::unique_ptr<TKZWinReg> m_regPrevio;
};

// Keeps the order of the list, so comparing the names also checks the sorting.
QStringList nombres(const QList<TRConexion> &lista)
{
    QStringList r;
    for (const TRConexion &c : lista)
        r << c.Conexion;
    return r;
}

} // namespace

TEST_F(ConexionesTest, ElArchivoSeCreaDesdeLaPlantillaYSeReabre)
{
    ASSERT_FALSE(QFile::exists(m_archivo));
    {
        // The inner block closes this instance, so the rows found afterwards come from the file
        // and not from its memory.
        TArchivoConexiones a;
        ASSERT_TRUE(a.Abrir()) << a.Error().toStdString();
        EXPECT_TRUE(QFile::exists(m_archivo));
        EXPECT_TRUE(a.Conexiones(true).isEmpty());
        insertar(a, QStringLiteral("Central"), QStringLiteral("Demo"));
    }
    // Opened again (and by two instances at once), the rows are there.
    TArchivoConexiones a, b;
    ASSERT_TRUE(a.Abrir());
    ASSERT_TRUE(b.Abrir());
    EXPECT_EQ(nombres(a.Conexiones(true)), QStringList { QStringLiteral("Central") });
    // Written through one instance and counted through the other: a list is read from the file on
    // each call, not kept from the opening.
    insertar(b, QStringLiteral("Norte"), QStringLiteral("Demo2"));
    EXPECT_EQ(a.Conexiones(true).size(), 2);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(m_dir.path()).entryList({ QStringLiteral("*.tmp") }, QDir::Files).size(), 0);
}

TEST_F(ConexionesTest, UnArchivoQueNoEsDePerfilesSeRechaza)
{
    struct Caso
    {
        // Serves both as the trace label and as the file's name, so each case has a file of its
        // own.
        const char *nombre;
        QByteArray contenido;
    };
    // The repeated line has 46 bytes, so 40 of them make 1840, well past the 100-byte header of an
    // SQLite file. The file is refused for its content and not for being too short.
    const Caso casos[] = {
        { "basura", QByteArray("esto no es una base de datos, es texto suelto\n").repeated(40) },
        { "sqlite sin tablas", QByteArray() }, // created below as an empty SQLite database
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString ruta = m_dir.filePath(QString::fromLatin1(c.nombre) + QStringLiteral(".db"));
        // Empty content marks the case that has to be a real database but without the profile
        // tables.
        if (c.contenido.isEmpty()) {
            {
                QSqlDatabase db
                    = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("vacia"));
                db.setDatabaseName(ruta);
                ASSERT_TRUE(db.open());
                // SQLite writes nothing to a new file until something is stored in it. The
                // unrelated table makes this a valid database instead of a file of zero bytes.
                QSqlQuery(db).exec(QStringLiteral("CREATE TABLE Otra (x INTEGER)"));
            }
            QSqlDatabase::removeDatabase(QStringLiteral("vacia"));
        } else {
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.contenido);
        }
        TArchivoConexiones a;
        // A failed opening has to leave the object closed but usable: it carries an error text,
        // and asking for the list gives an empty one.
        EXPECT_FALSE(a.Abrir(ruta));
        EXPECT_TRUE(
            a.Error().startsWith(QStringLiteral("No se pudo abrir el archivo de conexiones")))
            << a.Error().toStdString();
        EXPECT_FALSE(a.Abierto());
        EXPECT_TRUE(a.Conexiones(true).isEmpty());
    }
}

TEST_F(ConexionesTest, UbicacionJuntoAlProgramaOEnLaCarpetaDelUsuario)
{
    // SetUp fixed a path, which would otherwise win over the choice tested here.
    FijarArchivoConexiones(QString());
    // The program's path is shared by the whole process, so it is kept here and put back at the
    // end.
    const QString programaPrevio = RutaPrograma();
    // A writable program folder keeps the file beside the program.
    FijarRutaPrograma(m_dir.filePath(QStringLiteral("corvanta")));
    // What counts is the folder that holds the program. It is the temporary one, which exists and
    // can be written, although no file "corvanta" is in it.
    EXPECT_EQ(ArchivoConexiones(), m_dir.filePath(QStringLiteral("Conexiones.db")));
    // A folder that cannot be written (here: one that does not exist) sends it to the user's
    // configuration folder.
    FijarRutaPrograma(m_dir.filePath(QStringLiteral("no/existe/corvanta")));
    EXPECT_EQ(ArchivoConexiones(),
        QDir(platform::userConfigDir()).filePath(QStringLiteral("Conexiones.db")));
    FijarRutaPrograma(programaPrevio);
}

TEST_F(ConexionesTest, LosPerfilesSeVenSoloConSuPrefijo)
{
    TArchivoConexiones a;
    ASSERT_TRUE(a.Abrir());
    const qint32 central = insertar(a, QStringLiteral("Zona Central"), QStringLiteral("Demo"));
    insertar(a, QStringLiteral("Alfa"), QStringLiteral("Demo"));

    // Another installation (DefaultDB 02) on the same workstation shares the file.
    fijarPrefijo(QStringLiteral("cvt"), QStringLiteral("02"));
    EXPECT_TRUE(a.Conexiones(true).isEmpty());
    // The same database name as in the first installation is accepted here, since the prefix keeps
    // the two profiles apart.
    const qint32 otra = insertar(a, QStringLiteral("Otra"), QStringLiteral("Demo"));
    EXPECT_EQ(nombres(a.Conexiones(true)), QStringList { QStringLiteral("Otra") });
    // Profiles of the first installation cannot be read, changed nor deleted from here.
    TRConexion c;
    EXPECT_FALSE(a.Leer(central, c));
    c.IdConexion = central;
    c.Conexion = QStringLiteral("Pisada");
    c.DB = QStringLiteral("X");
    // The row does exist in the file, so the refusal comes from the prefix and not from a missing
    // id.
    EXPECT_FALSE(a.Modificar(c));
    EXPECT_FALSE(a.Eliminar(central));

    fijarPrefijo(QStringLiteral("cvt"), QStringLiteral("01"));
    // By name for the log-in dialog, in file order for the editor.
    EXPECT_EQ(nombres(a.Conexiones(true)),
        (QStringList { QStringLiteral("Alfa"), QStringLiteral("Zona Central") }));
    // "Zona Central" was inserted first, so file order and name order differ and a mix-up of the
    // two would show.
    EXPECT_EQ(nombres(a.Conexiones(false)),
        (QStringList { QStringLiteral("Zona Central"), QStringLiteral("Alfa") }));
    // The rule holds in the other direction too: the first installation cannot read the profile
    // the second one made.
    EXPECT_FALSE(a.Leer(otra, c));
}

TEST_F(ConexionesTest, PrefijoServidorYPuertoSeGuardanEncriptados)
{
    TArchivoConexiones a;
    ASSERT_TRUE(a.Abrir());
    const qint32 id = insertar(a, QStringLiteral("Central"), QStringLiteral("Demo"),
        QStringLiteral("db.empresa.local"), QStringLiteral("3310"));
    const qint32 sinServidor
        = insertar(a, QStringLiteral("Local"), QStringLiteral("Demo"), QString(), QString());

    // Read past TArchivoConexiones, which would return the columns decrypted. The numbers used
    // below are positions in this SELECT: 2 is PrefijoDB, 4 Server and 5 Port.
    const auto filas = filasCrudas(QStringLiteral(
        "SELECT Id_Conexion, Conexion, PrefijoDB, DB, Server, Port FROM Conexiones ORDER BY 1"));
    ASSERT_EQ(filas.size(), 2);
    const QStringList &f = filas[0];
    EXPECT_EQ(f[1], QStringLiteral("Central"));
    EXPECT_EQ(f[3], QStringLiteral("Demo"));
    for (int col : { 2, 4, 5 }) {
        EXPECT_FALSE(f[col].isEmpty());
        EXPECT_FALSE(f[col].contains(QStringLiteral("cvt01")));
        EXPECT_FALSE(f[col].contains(QStringLiteral("empresa")));
        EXPECT_FALSE(f[col].contains(QStringLiteral("3310")));
    }
    // The stored prefix includes the final underscore, the form the look-ups by installation have
    // to match.
    EXPECT_EQ(DesencriptarTexto(f[2]), QStringLiteral("cvt01_"));
    EXPECT_EQ(DesencriptarTexto(f[4]), QStringLiteral("db.empresa.local"));
    EXPECT_EQ(DesencriptarTexto(f[5]), QStringLiteral("3310"));
    // Empty stands for the workstation's default and stays empty.
    EXPECT_EQ(filas[1][4], QString());
    EXPECT_EQ(filas[1][5], QString());

    TRConexion c;
    ASSERT_TRUE(a.Leer(id, c));
    EXPECT_EQ(c.Server, QStringLiteral("db.empresa.local"));
    EXPECT_EQ(c.Port, QStringLiteral("3310"));
    // An empty server or port is handed back empty; the workstation's default is not filled in
    // when the profile is read.
    ASSERT_TRUE(a.Leer(sinServidor, c));
    EXPECT_TRUE(c.Server.isEmpty());
    EXPECT_TRUE(c.Port.isEmpty());
}

TEST_F(ConexionesTest, BusquedaPorBaseServidorYPuerto)
{
    TArchivoConexiones a;
    ASSERT_TRUE(a.Abrir());
    const qint32 central = insertar(a, QStringLiteral("Central"), QStringLiteral("Demo"),
        QStringLiteral("10.0.0.1"), QStringLiteral("3306"));
    const qint32 norte = insertar(a, QStringLiteral("Norte"), QStringLiteral("Demo"),
        QStringLiteral("10.0.0.2"), QStringLiteral("3306"));
    const qint32 local
        = insertar(a, QStringLiteral("Local"), QStringLiteral("Prueba"), QString(), QString());

    struct Caso
    {
        const char *db, *server, *port;
        qint32 esperado;
    };
    const Caso casos[] = {
        { "Demo", "10.0.0.1", "3306", central },
        { "demo", "10.0.0.1", "3306", central }, // the name in use is lower case
        { "Demo", "10.0.0.2", "3306", norte },
        { "Demo", "10.0.0.1", "3307", 0 },
        { "Demo", "10.0.0.3", "3306", 0 },
        { "Otra", "10.0.0.1", "3306", 0 },
        { "prueba", "", "", local },
        { "Prueba", "10.0.0.1", "3306", 0 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.db) + "@" + c.server + ":" + c.port);
        EXPECT_EQ(a.BuscarConexion(QString::fromLatin1(c.db), QString::fromLatin1(c.server),
                      QString::fromLatin1(c.port)),
            c.esperado);
    }
    // The same values as the first case, which found the profile, give 0 under another prefix.
    fijarPrefijo(QStringLiteral("cvt"), QStringLiteral("09"));
    EXPECT_EQ(a.BuscarConexion(
                  QStringLiteral("Demo"), QStringLiteral("10.0.0.1"), QStringLiteral("3306")),
        0);
}

TEST_F(ConexionesTest, UsuariosRecordadosPorPerfil)
{
    TArchivoConexiones a;
    ASSERT_TRUE(a.Abrir());
    const qint32 id = insertar(a, QStringLiteral("Central"), QStringLiteral("Demo"));
    const qint32 otro = insertar(a, QStringLiteral("Norte"), QStringLiteral("Demo"));

    ASSERT_TRUE(a.RecordarUsuarioConexion(id, QStringLiteral("Juan")));
    const auto primera = filasCrudas(
        QStringLiteral("SELECT FechaUltConexion FROM ConexionesUsuarios WHERE Usuario = 'Juan'"));
    ASSERT_EQ(primera.size(), 1);
    // The wait is longer than a second, so the later log-ins differ from the first even when the
    // stored date has only whole seconds.
    QTest::qWait(1100);
    // The same name again, in any letter case: no second row, the first date stays; the
    // profile's last log-in moves.
    ASSERT_TRUE(a.RecordarUsuarioConexion(id, QStringLiteral("JUAN")));
    ASSERT_TRUE(a.RecordarUsuarioConexion(id, QStringLiteral("ana")));
    ASSERT_TRUE(a.RecordarUsuarioConexion(otro, QStringLiteral("pedro")));
    EXPECT_EQ(
        a.UsuariosConexion(id), (QStringList { QStringLiteral("Juan"), QStringLiteral("ana") }));
    EXPECT_EQ(a.UsuariosConexion(otro), QStringList { QStringLiteral("pedro") });
    // The complete row is compared with the one read before the wait, so a refreshed date would
    // fail here.
    EXPECT_EQ(filasCrudas(QStringLiteral(
                  "SELECT FechaUltConexion FROM ConexionesUsuarios WHERE Usuario = 'Juan'")),
        primera);
    TRConexion c;
    ASSERT_TRUE(a.Leer(id, c));
    // The first log-in is read from the file as ISO text and turned into the same numeric date the
    // profile uses, so both can be compared.
    EXPECT_GT(
        c.FechaUltConexion, QDateTimeAFecha(QDateTime::fromString(primera[0][0], Qt::ISODate)));

    EXPECT_TRUE(a.OlvidarUsuarioConexion(id, QStringLiteral("Juan")));
    EXPECT_EQ(a.UsuariosConexion(id), QStringList { QStringLiteral("ana") });

    // Deleting the profile leaves its users in the file, unreachable.
    ASSERT_TRUE(a.Eliminar(id));
    // One row is left because Juan was forgotten just before and only "ana" remained under this
    // profile.
    EXPECT_EQ(filasCrudas(QStringLiteral("SELECT Usuario FROM ConexionesUsuarios WHERE "
                                         "Id_Conexion = %1")
                              .arg(id))
                  .size(),
        1);
    EXPECT_EQ(nombres(a.Conexiones(true)), QStringList { QStringLiteral("Norte") });
}

// ---- The editor -----------------------------------------------------------------------------

namespace {

// A click on a disabled or hidden button would do nothing and the test would fail later for no
// clear reason, so it is caught here. The ASSERT leaves only this helper; the caller goes on.
void clic(QPushButton *b)
{
    ASSERT_TRUE(b->isEnabled() && b->isVisible()) << b->objectName().toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
}

// Empties the field with the keyboard before typing, as a user would. With an empty text it just
// clears the field, which the tests use to leave the server blank.
void tipear(QLineEdit *e, const QString &texto)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    dialogos::Escribir(e, texto);
}

} // namespace

TEST_F(ConexionesTest, EditorCreaPerfilConElServidorPorDefectoYLoDevuelve)
{
    MsjGuion guion;
    qint32 idNuevo = 0;
    // Registers what to do once the form appears; nothing in this block runs until
    // MostrarConexionesABM shows it further down. The block works on the test's variables by
    // reference, so they must outlive that call.
    dialogos::AlMostrarse<TFrmConexionesABM>([&](TFrmConexionesABM *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Administrar Conexiones"));
        EXPECT_TRUE(f->LblSinConexiones->isVisible());
        EXPECT_FALSE(f->BtnEdita->isEnabled());
        EXPECT_FALSE(f->BtnElimina->isEnabled());
        EXPECT_FALSE(f->BtnAceptar->isEnabled());
        EXPECT_FALSE(f->BtnTest->isVisible());
        EXPECT_EQ(f->EdServidor->text(), TextoServidorOculto);
        EXPECT_FALSE(f->EdPuerto->isVisible());

        clic(f->BtnNuevo);
        EXPECT_TRUE(f->EdConexion->hasFocus());
        dialogos::Escribir(f->EdConexion, QStringLiteral("sucursal ñandú"));
        // Saving without a database is refused and the row stays pending.
        clic(f->BtnGuardar);
        EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Debe especificar una base de Datos."));
        EXPECT_TRUE(f->EdicionPendiente());
        EXPECT_TRUE(f->EdDB->hasFocus());
        dialogos::Escribir(f->EdDB, QStringLiteral("demo"));
        clic(f->BtnGuardar);
        EXPECT_FALSE(f->EdicionPendiente());
        EXPECT_EQ(f->GrdConexiones->rowCount(), 1);
        // Typed as "sucursal ñandú" and saved with a capital first letter; "demo" becomes "Demo"
        // in the same way, as the stored profile shows at the end.
        EXPECT_EQ(f->GrdConexiones->item(0, 0)->text(), QStringLiteral("Sucursal ñandú"));
        EXPECT_FALSE(f->LblSinConexiones->isVisible());
        EXPECT_TRUE(f->BtnAceptar->isEnabled());
        // Revealed, the new profile carries the workstation's defaults.
        QTest::keyClick(f->GrdConexiones, Qt::Key_F7, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_TRUE(f->ServidorRevelado());
        // Nobody typed these values: they are the ones SetUp left in KZWinReg, taken when the
        // profile was created with the server hidden.
        EXPECT_EQ(f->EdServidor->text(), QStringLiteral("srv.local"));
        EXPECT_EQ(f->EdPuerto->text(), QStringLiteral("3307"));
        EXPECT_TRUE(f->EdPuerto->isVisible());
        EXPECT_FALSE(f->EdServidor->isEnabled()); // browsing: shown, not typed
        clic(f->BtnAceptar);
        idNuevo = f->IdConexionElegida();
    });
    // Starts at a value no profile can have, so a positive id afterwards must have come from the
    // form.
    qint32 id = -1;
    EXPECT_EQ(MostrarConexionesABM(id), QMessageBox::Ok);
    EXPECT_GT(id, 0);
    EXPECT_EQ(id, idNuevo);

    TArchivoConexiones a;
    ASSERT_TRUE(a.Abrir());
    TRConexion c;
    ASSERT_TRUE(a.Leer(id, c));
    EXPECT_EQ(c.Conexion, QStringLiteral("Sucursal ñandú"));
    EXPECT_EQ(c.DB, QStringLiteral("Demo"));
    EXPECT_EQ(c.Server, QStringLiteral("srv.local"));
    EXPECT_EQ(c.Port, QStringLiteral("3307"));
}

TEST_F(ConexionesTest, EditorCambiaServidorSoloRevelado)
{
    TArchivoConexiones a;
    ASSERT_TRUE(a.Abrir());
    const qint32 id = insertar(a, QStringLiteral("Central"), QStringLiteral("Demo"),
        QStringLiteral("10.0.0.1"), QStringLiteral("3306"));
    MsjGuion guion;
    dialogos::AlMostrarse<TFrmConexionesABM>([&](TFrmConexionesABM *f) {
        // Only the name, with the server hidden: server and port stay.
        clic(f->BtnEdita);
        EXPECT_EQ(f->EdServidor->text(), TextoServidorOculto);
        EXPECT_FALSE(f->EdServidor->isEnabled());
        tipear(f->EdConexion, QStringLiteral("Casa central"));
        clic(f->BtnGuardar);
        ASSERT_FALSE(f->EdicionPendiente());

        // Revealed while editing: typed values are checked, then stored.
        clic(f->BtnEdita);
        QTest::keyClick(f->EdConexion, Qt::Key_F7, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_TRUE(f->EdServidor->isEnabled());
        // The first save was made with the placeholder in the field. Finding the real address here
        // proves that the placeholder was not stored in its place.
        EXPECT_EQ(f->EdServidor->text(), QStringLiteral("10.0.0.1"));
        tipear(f->EdServidor, QString());
        clic(f->BtnGuardar);
        EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Debe especificar un servidor"));
        EXPECT_TRUE(f->EdServidor->hasFocus());
        // The refused save leaves the edit open, so the values can be corrected and saved without
        // starting again.
        tipear(f->EdServidor, QStringLiteral("db2.local"));
        // Port 0 lies just below the accepted range of 1 to 65535.
        tipear(f->EdPuerto, QStringLiteral("0"));
        clic(f->BtnGuardar);
        EXPECT_EQ(
            guion.ultimo().texto, QStringLiteral("El puerto debe ser un número entre 1 y 65535."));
        tipear(f->EdPuerto, QStringLiteral("3320"));
        clic(f->BtnGuardar);
        EXPECT_FALSE(f->EdicionPendiente());
        // Saved: hidden again behind the placeholder.
        EXPECT_FALSE(f->ServidorRevelado());
        EXPECT_EQ(f->EdServidor->text(), TextoServidorOculto);
        // The changes were already saved, so leaving with Cancel keeps them and only means that no
        // profile was chosen.
        clic(f->BtnCancelar);
    });
    qint32 elegido = -1;
    EXPECT_EQ(MostrarConexionesABM(elegido), QMessageBox::Cancel);
    // Cancelling must leave the caller's variable as it was.
    EXPECT_EQ(elegido, -1);
    TRConexion c;
    ASSERT_TRUE(a.Leer(id, c));
    EXPECT_EQ(c.Conexion, QStringLiteral("Casa central"));
    EXPECT_EQ(c.Server, QStringLiteral("db2.local"));
    EXPECT_EQ(c.Port, QStringLiteral("3320"));
}

TEST_F(ConexionesTest, EditorEliminaConConfirmacionYEscCancelaLaEdicion)
{
    TArchivoConexiones a;
    ASSERT_TRUE(a.Abrir());
    const qint32 central = insertar(a, QStringLiteral("Central"), QStringLiteral("Demo"));
    insertar(a, QStringLiteral("Norte"), QStringLiteral("Demo"));
    ASSERT_TRUE(a.RecordarUsuarioConexion(central, QStringLiteral("juan")));
    MsjGuion guion;
    // The answers are used up in this order: the first press of the delete button gets No, the
    // second Yes.
    guion.responderNo().responderSi();
    dialogos::AlMostrarse<TFrmConexionesABM>([&](TFrmConexionesABM *f) {
        ASSERT_EQ(f->GrdConexiones->rowCount(), 2);
        // The editor lists profiles in file order, so row 0 is "Central", inserted first.
        f->GrdConexiones->setCurrentCell(0, 0);
        clic(f->BtnElimina);
        EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Confirmacion);
        EXPECT_EQ(
            guion.ultimo().texto, QStringLiteral("Seguro de eliminar la Conexión  \"Central\" ?"));
        EXPECT_EQ(f->GrdConexiones->rowCount(), 2); // answered No
        clic(f->BtnElimina);
        EXPECT_EQ(f->GrdConexiones->rowCount(), 1); // answered Yes
        EXPECT_EQ(f->GrdConexiones->item(0, 0)->text(), QStringLiteral("Norte"));

        // Esc first drops the pending edit, then closes the form.
        clic(f->BtnEdita);
        tipear(f->EdConexion, QStringLiteral("Cambiado"));
        // The key goes to the field being edited, where it must drop the change and leave the form
        // open; the second one, sent to the grid, closes it.
        QTest::keyClick(f->EdConexion, Qt::Key_Escape);
        EXPECT_FALSE(f->EdicionPendiente());
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->EdConexion->text(), QStringLiteral("Norte"));
        QTest::keyClick(f->GrdConexiones, Qt::Key_Escape);
    });
    qint32 id = 0;
    EXPECT_EQ(MostrarConexionesABM(id), QMessageBox::Cancel);
    // Read through the instance opened before the form: the deletion reached the file and the edit
    // dropped with Esc did not.
    EXPECT_EQ(nombres(a.Conexiones(false)), QStringList { QStringLiteral("Norte") });
    EXPECT_EQ(guion.sinGuion(), 0);
}

TEST_F(ConexionesTest, EditorSinArchivoNoSeMuestra)
{
    // A folder in place of the file: it can be neither created nor opened.
    ASSERT_TRUE(QDir().mkpath(m_archivo));
    MsjGuion guion;
    // Any value other than the usual starting ones would do; it shows that the call does not touch
    // the variable when the form never opens.
    qint32 id = 7;
    // NoButton tells a form that could not be shown from one the user cancelled.
    EXPECT_EQ(MostrarConexionesABM(id), QMessageBox::NoButton);
    EXPECT_EQ(id, 7);
    ASSERT_EQ(guion.pedidos().size(), 1u);
    EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Error);
    EXPECT_TRUE(guion.ultimo().texto.contains(QStringLiteral("archivo de conexiones")));
}

// A statement the file refuses is kept as the error; a read that finds nothing leaves no error.
TEST_F(ConexionesTest, UnaSentenciaRechazadaQuedaComoErrorYUnaLecturaSinFilasNo)
{
    TArchivoConexiones a;
    ASSERT_TRUE(a.Abrir());
    const qint32 id = insertar(a, QStringLiteral("Central"), QStringLiteral("Demo"));
    TRConexion c;
    // Only one profile exists, so the next id is sure to find nothing.
    EXPECT_FALSE(a.Leer(id + 1, c));
    EXPECT_EQ(a.BuscarConexion(
                  QStringLiteral("Otra"), QStringLiteral("10.0.0.1"), QStringLiteral("3306")),
        0);
    EXPECT_TRUE(a.Error().isEmpty()) << a.Error().toStdString();

    // The table is dropped through another connection while this instance stays open, so its next
    // statement on that table fails inside SQLite.
    filasCrudas(QStringLiteral("DROP TABLE ConexionesUsuarios"));
    // The list of users treats a failed read as no users and leaves no error, whereas the write
    // that follows must report its failure.
    EXPECT_TRUE(a.UsuariosConexion(id).isEmpty());
    EXPECT_TRUE(a.Error().isEmpty()) << a.Error().toStdString();
    EXPECT_FALSE(a.RecordarUsuarioConexion(id, QStringLiteral("ana")));
    EXPECT_FALSE(a.Error().isEmpty());

    filasCrudas(QStringLiteral("DROP TABLE Conexiones"));
    EXPECT_FALSE(a.Leer(id, c));
    c.Conexion = QStringLiteral("Nueva");
    c.DB = QStringLiteral("Demo");
    // Insertar answers 0 when the file refuses the row, which is why callers test for an id above
    // 0.
    EXPECT_EQ(a.Insertar(c), 0);
    EXPECT_FALSE(a.Error().isEmpty());
    EXPECT_FALSE(a.Eliminar(id));
    EXPECT_TRUE(a.Conexiones(true).isEmpty());
}
