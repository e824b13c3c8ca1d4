#pragma once
// A company database with the program's start pieces in place: its ini and log in a temporary
// folder, a settings store of its own, a connection profile pointing at the test database, the
// server administrator standing in for the connection account, an entity with two branches, and
// a driver that answers the connection dialog as a user would, once per time it shows.

#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "foundation/kzwinreg.h"
#include "foundation/mensajes.h"
#include "platform/settingsstore.h"
#include "session/conexiones.h"
#include "session/contrasenias.h"
#include "session/frmconexion.h"
#include "session/frmprincipal.h"
#include "session/frmsplash.h"
#include "session/inicio.h"
#include "session/permisos.h"
#include "session/servicios.h"
#include "session/usuarios.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/support/companydb.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/testdb.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <deque>
#include <optional>

inline std::string t(const QString &s)
{
    return s.toStdString();
}

// One answer to the connection dialog: a name and password, or Esc.
struct TRespuestaConexion
{
    QString usuario;
    QString clave;
    bool cancelar = false;
};

// Answers every connection dialog that shows, in order, until the answers run out (then it
// cancels and counts the extra dialog).
class ConductorConexion : public QObject
{
public:
    explicit ConductorConexion(std::deque<TRespuestaConexion> respuestas)
        : m_respuestas(std::move(respuestas))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { sondear(); });
        m_timer.start();
    }
    int Mostrados() const { return m_mostrados; }
    int Sobrantes() const { return m_sobrantes; }

private:
    void sondear()
    {
        auto *f = qobject_cast<TFrmConexion *>(QApplication::activeModalWidget());
        if (!f || f == m_ultimo)
            return;
        m_ultimo = f;
        ++m_mostrados;
        if (m_respuestas.empty()) {
            ++m_sobrantes;
            f->reject();
            return;
        }
        const TRespuestaConexion r = m_respuestas.front();
        m_respuestas.pop_front();
        if (r.cancelar) {
            QTest::keyClick(f->EdPassW, Qt::Key_Escape);
            return;
        }
        QLineEdit *u = f->CmbUsuario->lineEdit();
        u->setFocus();
        u->selectAll();
        QTest::keyClick(u, Qt::Key_Backspace);
        dialogos::Escribir(u, r.usuario);
        f->EdPassW->setFocus();
        f->EdPassW->clear();
        dialogos::Escribir(f->EdPassW, r.clave);
        QTest::mouseClick(f->BtnConectar, Qt::LeftButton);
    }

    std::deque<TRespuestaConexion> m_respuestas;
    QTimer m_timer;
    QPointer<TFrmConexion> m_ultimo;
    int m_mostrados = 0;
    int m_sobrantes = 0;
};

class PrincipalTest : public testsupport::CompanyDatabaseTest
{
protected:
    void SetUp() override
    {
        CompanyDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_dir.isValid());
        m_server = testsupport::serverParams();
        m_iteraciones = FijarIteracionesContrasenia(1000);
        FinalizarLog();
        FinalizarIni();
        FijarRutaPrograma(m_dir.filePath(QStringLiteral("corvanta")));
        InicializarLog();
        InicializarIni();
        m_store = std::make_unique<platform::SettingsStore>(
            m_dir.filePath(QStringLiteral("registro.json")));
        m_regPrevio = std::move(KZWinReg);
        KZWinReg = std::make_unique<TKZWinReg>(*m_store);
        KZWinReg->WRegSetDefServer(m_server.host);
        KZWinReg->WRegSetDefPort(m_server.port);
        FijarArchivoConexiones(m_dir.filePath(QStringLiteral("Conexiones.db")));
        FijarIntervaloPresentacion(1);
        FijarPassAdminInicial([] { return QStringLiteral("admin"); });

        PrepararSistema();
        // The session's services as start-up installs them, whatever an earlier test cleared.
        RegistrarServiciosSesion();
        // The test database "c_..." is the prefix "c_" and the name the user sees.
        FijarFuentePrefijoDB([] { return QStringLiteral("c"); }, [] { return QString(); });
        const auto p = m_server;
        FijarCuentaConexion([p](const QString &, QString &usuario, QString &clave) {
            usuario = p.user;
            clave = p.password;
            return true;
        });
        TArchivoConexiones a;
        ASSERT_TRUE(a.Abrir()) << t(a.Error());
        TRConexion c;
        c.Conexion = QStringLiteral("Prueba");
        c.DB = databaseName().mid(2);
        ASSERT_GT(a.Insertar(c), 0);
        KZWinReg->WRegSetLstConection(QStringLiteral("Prueba"));

        exec("INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial, Estado) VALUES "
             "(5, '20111111112', 'Cinco SA', 20)");
        exec("INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre, TituloPantalla, Estado) "
             "VALUES (1, 5, 'Central', 'Casa Central', 20), (2, 5, 'Norte', 'Norte', 20)");
        // A point of sale: without one the main window opens the form to create it.
        exec("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion, "
             "Id_PtoVtaClase, Estado) VALUES (1, 5, '0001', 'Caja', 1, 20)");
        // The entity choice stands in for the companies subsystem until TearDown.
        m_entidades.emplace(ServiciosEntidades());
        TServiciosEntidades &s = ServiciosEntidades();
        s.ElegirEntidadSucursalActiva.provide([this] {
            ++m_elecciones;
            return m_eleccionOk && PosicionarEntidad(5) && PosicionarSucursal(1);
        });
        s.RestablecerEntidadSucursal.provide([this](qint64 e, qint32 su) {
            if (PosicionarEntidad(e) && PosicionarSucursal(su))
                return true;
            ++m_elecciones;
            return PosicionarEntidad(5) && PosicionarSucursal(1);
        });
        LimpiarRegistroUsuario(UsuarioActual);
    }

    void TearDown() override
    {
        FinalizarSistema();
        m_entidades.reset();
        FijarRegistroFinDeSesion({});
        FijarEsSupervisor({});
        FijarPassAdminInicial({});
        FijarPedirConfirmacionUsuario({});
        FijarIdVendedorUsuario({});
        FijarFiltroPtosVtaDenegados({});
        FijarAplicarPermisos({});
        FijarNombreUsuarioActual({});
        FijarCuentaConexion({});
        FijarIntervaloPresentacion(0);
        FijarIteracionesContrasenia(m_iteraciones);
        LimpiarRegistroUsuario(UsuarioActual);
        KZWinReg = std::move(m_regPrevio);
        FijarArchivoConexiones(QString());
        FijarFuentePrefijoDB(nullptr, nullptr);
        FinalizarIni();
        FinalizarLog();
        FijarRutaPrograma(QString());
        CompanyDatabaseTest::TearDown();
    }

    // Connects the main data module the way the dialog would and loads the user as logged in.
    void sesionDe(const QString &usuario)
    {
        platform::Connection *c = DtMod->MyConnection;
        ASSERT_TRUE(testsupport::openOnTestServer(c, databaseName())) << t(c->lastErrorText());
        ASSERT_TRUE(CargarUsuarioPorNombre(usuario, QString(), UsuarioActual)) << t(usuario);
        ASSERT_TRUE(PosicionarEntidad(5));
        ASSERT_TRUE(PosicionarSucursal(1));
    }

    qint32 crearUsuario(const QString &nombre, const QString &clave, quint8 perfil)
    {
        const bool conectadoAntes = DtMod->MyConnection->isConnected();
        if (!conectadoAntes) {
            EXPECT_TRUE(testsupport::openOnTestServer(DtMod->MyConnection, databaseName()));
        }
        TRUsuario u;
        u.Usuario = nombre;
        u.Nombre = nombre;
        u.PassW = clave;
        u.IdPerfil = perfil;
        u.Estado = 20;
        EXPECT_TRUE(InsertarUsuario(u)) << t(nombre);
        EXPECT_TRUE(SetPerfilUsuario(perfil, u.IdUsuario));
        if (!conectadoAntes)
            DtMod->MyConnection->close();
        return u.IdUsuario;
    }

    QVariant valor(const QString &sql)
    {
        return testsupport::firstValue(db(), sql).value_or(QVariant());
    }

    QStringList lineasLog() const
    {
        QFile f(m_dir.filePath(QStringLiteral("corvanta.Log")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList out;
        for (const QByteArray &l : f.readAll().split('\n'))
            if (!l.trimmed().isEmpty())
                out << QString::fromLatin1(l.trimmed()).mid(17);
        return out;
    }

    void supervisor(bool es)
    {
        FijarEsSupervisor([es] { return es; });
    }

    QTemporaryDir m_dir;
    testsupport::ServerParams m_server;
    std::unique_ptr<platform::SettingsStore> m_store;
    std::unique_ptr<TKZWinReg> m_regPrevio;
    std::optional<platform::ScopedFallbacks<TServiciosEntidades>> m_entidades;
    int m_iteraciones = 0;
    int m_elecciones = 0;
    bool m_eleccionOk = true;
};
