// A shop's first day, offscreen on the private server, in the program as shipped: an empty server,
// the program's own start-up (the routine main() runs, already done by this test program's main),
// the log-in, and then the menu and the forms as a user drives them: the entity and branch, a
// manual and an electronic point of sale, a customer and a supplier, two articles with their
// stock. Only the user's answers are scripted (message seam, connection dialog); nothing is seeded
// by SQL.

#include "articles/frmarticulosabm.h"
#include "articles/frmarticulosaltarapida.h"
#include "articles/stock.h"
#include "companies/frmclaseempresa.h"
#include "companies/frmempresasabm.h"
#include "companies/frmempresasaltarapida.h"
#include "companies/frmelegirentidad.h"
#include "companies/frmentidades.h"
#include "companies/frmsucursales.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "foundation/kzwinreg.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/frmfloatdlg.h"
#include "platform/settingsstore.h"
#include "vouchers/datospuntosdeventa.h"
#include "vouchers/frmpuntosdeventasabm.h"
#include "session/creacionbase.h"
#include "session/cuentaconexion.h"
#include "session/frmprincipal.h"
#include "session/frmsplash.h"
#include "session/inicio.h"
#include "tests/einvoice-server/testpki.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/session/principal_prueba.h"
#include "tests/support/arranqueprueba.h"
#include "tests/support/msjguion.h"
#include "tests/support/testdb.h"

#include <QAction>
#include <QCheckBox>
#include <QListView>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using dialogos::AlMostrarse;
using dialogos::Completar;

// Sets an environment variable for the life of the object.
class Entorno
{
public:
    Entorno(const char *nombre, const QByteArray &valor)
        : m_nombre(nombre)
        , m_habia(qEnvironmentVariableIsSet(nombre))
        , m_anterior(qgetenv(nombre))
    {
        qputenv(nombre, valor);
    }
    ~Entorno()
    {
        if (m_habia)
            qputenv(m_nombre, m_anterior);
        else
            qunsetenv(m_nombre);
    }

private:
    const char *m_nombre;
    bool m_habia;
    QByteArray m_anterior;
};

class PrimerDiaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_server = testsupport::serverParams();
        ASSERT_TRUE(m_server.valid());
        m_codigo = QStringLiteral("p%1").arg(QCoreApplication::applicationPid());
        // The installation: the program's folder with the shipped layouts the build puts beside
        // the program, and its ini naming a system code of its own (the server is shared).
        FinalizarLog();
        FinalizarIni();
        FijarRutaPrograma(m_dir.filePath(QStringLiteral("corvanta")));
        QDirIterator formularios(QStringLiteral(CORVANTA_FORMULARIOS_DIR "/defecto"), QDir::Files);
        while (formularios.hasNext()) {
            const QString archivo = formularios.next();
            ASSERT_TRUE(QFile::copy(archivo, m_dir.filePath(QFileInfo(archivo).fileName())));
        }
        QFile ini(m_dir.filePath(QStringLiteral("corvanta.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[Corvanta]\r\nCodigoSistema=%1\r\nBaseEmpresa=tienda\r\n")
                      .arg(m_codigo)
                      .toLatin1());
        ini.close();
        // The workstation's own settings store (the user's, on a fresh machine).
        m_store = std::make_unique<platform::SettingsStore>(m_dir.filePath(QStringLiteral("settings.json")));
        m_regPrevio = std::move(KZWinReg);
        KZWinReg = std::make_unique<TKZWinReg>(*m_store);
        InicializarLog();
        InicializarIni();
    }

    void TearDown() override
    {
        FinalizarSistema();
        {
            QSqlDatabase db = testsupport::openServerConnection(QStringLiteral("primerdia"));
            QSqlQuery q(db);
            if (!m_base.isEmpty()) {
                q.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_base));
                q.exec(QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(CuentaConexion(m_base)));
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("primerdia"));
        KZWinReg = std::move(m_regPrevio);
        FinalizarIni();
        FinalizarLog();
        FijarRutaPrograma(QString());
    }

    // The main window's menu item, as the user clicks it.
    static void clic(QPushButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    static void elegir(QComboBox *c, const QVariant &dato)
    {
        const int i = c->findData(dato);
        ASSERT_GE(i, 0) << t(c->objectName()) << " " << t(dato.toString());
        c->setCurrentIndex(i);
    }
    static void elegirTexto(QComboBox *c, const QString &texto)
    {
        const int i = c->findText(texto, Qt::MatchStartsWith);
        ASSERT_GE(i, 0) << t(c->objectName()) << " " << t(texto);
        c->setCurrentIndex(i);
    }

    static void menu(const char *accion)
    {
        ASSERT_NE(FrmPrincipal, nullptr);
        auto *a = FrmPrincipal->findChild<QAction *>(QString::fromLatin1(accion));
        ASSERT_NE(a, nullptr) << accion;
        ASSERT_TRUE(a->isEnabled()) << accion;
        a->trigger();
    }

    QVariant valor(const QString &sql)
    {
        return testsupport::firstValue(DtMod->MyConnection->sqlDatabase(), sql).value_or(QVariant());
    }

    QTemporaryDir m_dir;
    testsupport::ServerParams m_server;
    QString m_codigo;
    QString m_base;
    std::unique_ptr<platform::SettingsStore> m_store;
    std::unique_ptr<TKZWinReg> m_regPrevio;
};

} // namespace

TEST_F(PrimerDiaTest, AShopsFirstDayFromAnEmptyServer)
{
    // ---- The start: the database made without asking, the first log-in, the entity and branch
    const Entorno host("CORVANTA_DB_HOST", m_server.host.toUtf8());
    const Entorno port("CORVANTA_DB_PORT", QByteArray::number(m_server.port));
    const Entorno user("CORVANTA_DB_USER", m_server.user.toUtf8());
    const Entorno pass("CORVANTA_DB_PASSWORD", m_server.password.toUtf8());
    ASSERT_TRUE(ArranqueSistema().Modulos.contains(QStringLiteral("DtModArticulos")));
    PrepararSistema();
    {
        MsjGuion guion;
        ASSERT_TRUE(PrepararBaseInicial()) << t(guion.textos().join(u'|'));
    }
    m_base = NombreBaseEmpresa();
    // The electronic point of sale's certificate, ready in a folder of the user's.
    static QTemporaryDir carpetaPki;
    standin::TestPki pki(carpetaPki.path(), QStringLiteral("Ferreteria El Tornillo SRL"));
    const QString certificado = m_dir.filePath(QStringLiteral("certificados/electronico.crt"));
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("certificados"))));
    ASSERT_TRUE(QFile::copy(pki.certFile(), certificado));
    ASSERT_TRUE(QFile::copy(pki.keyFile(), m_dir.filePath(QStringLiteral("certificados/electronico.Key"))));
    {
        MsjGuion guion;
        guion.elegirArchivo(certificado);
        ConductorConexion conductor({ { QStringLiteral("admin"), QStringLiteral("admin") } });
        // A database without entities opens the entity form, then its first branch.
        bool entidad = false, sucursal = false;
        AlMostrarse<TFrmEntidadesABM>([&](TFrmEntidadesABM *f) {
            entidad = true;
            if (f->Modo() != TFrmEntidadesABM::TModo::Nueva)
                QTest::mouseClick(f->BtnNueva, Qt::LeftButton);
            Completar(f->EdRazonSocial, QStringLiteral("Ferretería El Tornillo SRL"));
            Completar(f->EdCUIT, QStringLiteral("30-71234567-1"));
            AlMostrarse<TFrmSucursalesABM>([&](TFrmSucursalesABM *s) {
                sucursal = true;
                Completar(s->EdCodSucursal, QStringLiteral("01"));
                Completar(s->EdNombre, QStringLiteral("Casa Central"));
                QTest::keyClick(s, Qt::Key_F2);
            });
            QTest::keyClick(f, Qt::Key_F2);
            // Then the choice of the entity and branch to work on: the only ones there are.
            AlMostrarse<TFrmEntidadesSucursales>([](TFrmEntidadesSucursales *e) { QTest::keyClick(e, Qt::Key_F2); });
        });
        // ---- Points of sale: an entity without any opens their form. A manual one the workstation
        // invoices with, and an electronic one in homologation with its certificate.
        AlMostrarse<TFrmPuntosDeVentasABM>([&](TFrmPuntosDeVentasABM *f) {
            clic(f->BtnNuevo);
            EXPECT_EQ(f->DBEdtNroPtoVta->text(), QStringLiteral("0001"));
            f->DBEdtDescripcion->setText(QStringLiteral("Mostrador"));
            elegir(f->CmbClase, ClasePtoVtaImprenta);
            clic(f->BtnGrabar);
            clic(f->BtnNuevo);
            EXPECT_EQ(f->DBEdtNroPtoVta->text(), QStringLiteral("0002"));
            f->DBEdtDescripcion->setText(QStringLiteral("Electrónico"));
            elegir(f->CmbClase, ClasePtoVtaElectronico);
            clic(f->BtnGrabar);
            // The new one stands selected: homologation and its certificate.
            f->MyQPtosVtas->locate(QStringLiteral("NroPtoVta"), QStringLiteral("0002"));
            QTest::mouseClick(f->ChkBxModoTest, Qt::LeftButton);
            clic(f->BtnCertificado);
            // The workstation invoices with the counter's point of sale.
            elegirTexto(f->defecto(QStringLiteral("DefaultIdPtoVtaFacturacionGral")), QStringLiteral("0001"));
            elegirTexto(f->defecto(QStringLiteral("DefaultIdPtoVta")), QStringLiteral("0001"));
            clic(f->BtnAceptar);
        });
        const bool ok = IniciarSesion();
        ASSERT_TRUE(ok) << t(guion.textos().join(u'|'));
        EXPECT_TRUE(entidad);
        EXPECT_TRUE(sucursal);
        EXPECT_EQ(conductor.Mostrados(), 1);
        // Only the certificate's file was asked for.
        ASSERT_EQ(guion.pedidos().size(), 1u);
        EXPECT_EQ(guion.pedidos().front().titulo, QStringLiteral("Certificado"));
    }
    ASSERT_NE(VentanaPrincipal(), nullptr);
    EXPECT_EQ(valor(QStringLiteral("SELECT RazonSocial FROM Entidades")).toString(),
        QStringLiteral("Ferretería El Tornillo SRL"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Sucursales")).toInt(), 1);

    const qint32 ptoVtaManual = valor(QStringLiteral("SELECT Id_PtoVta FROM PuntosDeVentas WHERE NroPtoVta = '0001'")).toInt();
    const qint32 ptoVtaFE = valor(QStringLiteral("SELECT Id_PtoVta FROM PuntosDeVentas WHERE NroPtoVta = '0002'")).toInt();
    ASSERT_NE(ptoVtaManual, 0);
    ASSERT_NE(ptoVtaFE, 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT Id_PtoVtaClase FROM PuntosDeVentas WHERE Id_PtoVta = %1").arg(ptoVtaFE)).toInt(),
        ClasePtoVtaElectronico);
    EXPECT_TRUE(GetTestFE(ptoVtaFE));
    EXPECT_FALSE(GetTestFE(ptoVtaManual));
    EXPECT_EQ(GetCrtFE(ptoVtaFE), certificado);

    // ---- A customer (registered for VAT, invoiced with A) and a supplier, by quick creation.
    {
        MsjGuion guion;
        auto alta = [&](bool proveedor, const QString &codigo, const QString &nombre, const QString &cuit) {
            AlMostrarse<TFrmClaseEmpresa>([proveedor](TFrmClaseEmpresa *c) {
                if (proveedor)
                    QTest::keyClick(c->DBLkpLBoxClaseEmpresa, Qt::Key_Down);
                QTest::keyClick(c, Qt::Key_F2);
            });
            AlMostrarse<TFrmEmpresasAltaRapida>([=](TFrmEmpresasAltaRapida *a) {
                Completar(a->JvEditCod, codigo);
                QTest::keyClick(a->JvEditCod, Qt::Key_Return);
                Completar(a->DBEditNom, nombre);
                elegir(a->cxDBLkpCboBoxCondIva, 2);
                elegir(a->cxDBLkpCboBoxTDoc, 80);
                Completar(a->DBEditCuit, cuit);
                QTest::keyClick(a, Qt::Key_F2);
            });
        };
        AlMostrarse<TFrmEmpresasABM>([&](TFrmEmpresasABM *f) {
            alta(false, QStringLiteral("C1"), QStringLiteral("Constructora Sur SA"), QStringLiteral("30-70000001-0"));
            clic(f->BtnAltaRapida);
            alta(true, QStringLiteral("P1"), QStringLiteral("Bulonera Norte SRL"), QStringLiteral("30-70000002-9"));
            clic(f->BtnAltaRapida);
            QTest::keyClick(f, Qt::Key_Escape);
        });
        menu("ActEmpresasDatos");
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT(Clase, '|', Nombre, '|', CodCondIVA) FROM Empresas WHERE Codigo = 'C1'")).toString(),
        QStringLiteral("C|Constructora Sur SA|2"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT(Clase, '|', Nombre) FROM Empresas WHERE Codigo = 'P1'")).toString(),
        QStringLiteral("P|Bulonera Norte SRL"));

    // ---- Two articles with their stock.
    {
        MsjGuion guion;
        guion.alPreguntar([](const MsjPedido &) { return QMessageBox::Yes; });
        auto nuevo = [&](TFrmArticulosABM *f, const QString &codigo, const QString &descripcion,
                         const QString &stock) {
            AlMostrarse<TFrmArticulosAltaRapida>([=](TFrmArticulosAltaRapida *a) {
                Completar(a->EdtCodigo, codigo);
                QTest::keyClick(a->EdtCodigo, Qt::Key_Return);
                dialogos::Escribir(a->EdtDescripcion, descripcion);
                QTest::keyClick(a, Qt::Key_F2);
            });
            clic(f->BtnNuevo);
            EXPECT_EQ(f->EdCodigo->text().trimmed(), codigo);
            QTest::keyClick(f, Qt::Key_F2);
            AlMostrarse<TFrmFloatDlg>([=](TFrmFloatDlg *d) {
                Completar(d->JvCalcEdit, stock);
                QTest::keyClick(d, Qt::Key_F2);
            });
            QTest::keyClick(f, Qt::Key_F4);
        };
        AlMostrarse<TFrmArticulosABM>([&](TFrmArticulosABM *f) {
            nuevo(f, QStringLiteral("TOR8"), QStringLiteral("Tornillo 8 mm"), QStringLiteral("20"));
            nuevo(f, QStringLiteral("TUE8"), QStringLiteral("Tuerca 8 mm"), QStringLiteral("50"));
            QTest::keyClick(f, Qt::Key_Escape);
        });
        menu("ActArticulosDatos");
    }
    EXPECT_EQ(t(valor(QStringLiteral("SELECT Descripcion FROM Articulos WHERE Codigo = 'TOR8'")).toString()),
        "Tornillo 8 mm");
    EXPECT_EQ(GetStockGral(valor(QStringLiteral("SELECT Id_Articulo FROM Articulos WHERE Codigo = 'TOR8'")).toLongLong()),
        QStringLiteral("20"));
    EXPECT_EQ(GetStockGral(valor(QStringLiteral("SELECT Id_Articulo FROM Articulos WHERE Codigo = 'TUE8'")).toLongLong()),
        QStringLiteral("50"));
}
