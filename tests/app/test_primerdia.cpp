// A shop's first day, offscreen on the private server, in the program as shipped: an empty server,
// the program's own start-up (the routine main() runs, already done by this test program's main),
// the log-in, and then the menu and the forms as a user drives them: the entity and branch, a
// manual and an electronic point of sale, a customer and a supplier, a deposit, two articles with
// their prices and stock; invoices B and A finished with F9 and printed to PDF through the shipped
// layouts; both found in "Estado de Comprobantes" and one annulled; a purchase; electronic
// invoices authorised against the agency's loopback stand-ins, one refused. Only the user's
// answers are scripted (message seam, connection dialog, the dialogs' keys); nothing is seeded by
// SQL.

#include "articles/pantalla/frmarticulosabm.h"
#include "articles/pantalla/frmarticulosactprecios.h"
#include "articles/pantalla/frmarticulosaltarapida.h"
#include "articles/pantalla/frmdepositosabm.h"
#include "articles/stock/stock.h"
#include "companies/frmclaseempresa.h"
#include "companies/frmelegirentidad.h"
#include "companies/frmempresasabm.h"
#include "companies/frmempresasaltarapida.h"
#include "companies/frmentidades.h"
#include "companies/frmsucursales.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/frmdlgfecha.h"
#include "foundation/frmfloatdlg.h"
#include "foundation/frmintdlg.h"
#include "foundation/frmlinea.h"
#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "foundation/kzwinreg.h"
#include "foundation/kzwinregentidad.h"
#include "invoicing/pantalla/frmfactdlgverificadorcompras.h"
#include "invoicing/pantalla/frmfacturador.h"
#include "invoicing/pantalla/grillarenglones.h"
#include "platform/com/classregistry.h"
#include "platform/db/query.h"
#include "platform/settingsstore.h"
#include "session/creacionbase.h"
#include "session/cuentaconexion.h"
#include "session/frmprincipal.h"
#include "session/frmsplash.h"
#include "session/inicio.h"
#include "tests/einvoice-server/testpki.h"
#include "tests/einvoice-server/wsaastandin.h"
#include "tests/einvoice-server/wsfev1agencia.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/invoicing/teclado_prueba.h"
#include "tests/printing/vistapdf_prueba.h"
#include "tests/session/principal_prueba.h"
#include "tests/support/arranqueprueba.h"
#include "tests/support/msjguion.h"
#include "tests/support/testdb.h"
#include "tests/support/variableentorno.h"
#include "vouchers/anulacion.h"
#include "vouchers/datospuntosdeventa.h"
#include "vouchers/pantalla/frmarticuloscompras3fechas.h"
#include "vouchers/pantalla/frmcomprobantesabm.h"
#include "vouchers/pantalla/frmcomprobantestiposestados.h"
#include "vouchers/pantalla/frmcondicionespagosabm.h"
#include "vouchers/pantalla/frmdatosnumeradores.h"
#include "vouchers/pantalla/frmdlgnrocomplegal.h"
#include "vouchers/pantalla/frmpuntosdeventasabm.h"
#include "vouchers/pantalla/frmpuntosdeventasmuestra.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

using dialogos::AlMostrarse;
using dialogos::Completar;

using Entorno = testsupport::VariableEntorno;

// The user's answers to the dialogs that come back at every voucher, by the dialog's class, for
// as long as it lives: each dialog shown is answered once and its title recorded.
class Contestador
{
public:
    using Respuesta = std::function<void(QWidget *)>;
    Contestador()
    {
        m_sondeo.setInterval(10);
        QObject::connect(&m_sondeo, &QTimer::timeout, [this] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w || w == m_ultimo)
                return;
            const auto r = m_respuestas.find(QString::fromLatin1(w->metaObject()->className()));
            if (r == m_respuestas.end())
                return;
            if (!w->isActiveWindow()) {
                w->activateWindow();
                return;
            }
            m_ultimo = w;
            Vistos << w->windowTitle();
            r->second(w);
        });
        m_sondeo.start();
    }
    template <class T, class F> void cuando(F respuesta)
    {
        m_respuestas[QString::fromLatin1(T::staticMetaObject.className())]
            = [respuesta](QWidget *w) { respuesta(static_cast<T *>(w)); };
    }
    QStringList Vistos;

private:
    QTimer m_sondeo;
    QPointer<QWidget> m_ultimo;
    std::map<QString, Respuesta> m_respuestas;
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
        m_store = std::make_unique<platform::SettingsStore>(
            m_dir.filePath(QStringLiteral("settings.json")));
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

    // Runs the steps on the invoicing screen once it shows with nothing modal over it; the menu
    // item that opened it returns when the steps close it.
    template <class F> static void enFacturador(F pasos)
    {
        auto *sondeo = new QTimer;
        sondeo->setInterval(20);
        QObject::connect(sondeo, &QTimer::timeout, [sondeo, pasos] {
            if (!FrmFacturador || !FrmFacturador->isVisible()
                || (QApplication::activeModalWidget()
                    && QApplication::activeModalWidget() != FrmFacturador))
                return;
            sondeo->stop();
            sondeo->deleteLater();
            activar(*FrmFacturador);
            pasos(*FrmFacturador);
        });
        sondeo->start();
    }
    // The screen in front, as after the dialogs it opened close.
    static void activar(QWidget &w)
    {
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        QApplication::processEvents();
    }
    // Types into a cell of the line grid and confirms it with Enter, as the cashier does.
    static void celda(TFrmFacturador &frm, const QString &campo, const QString &texto)
    {
        pruebas::TeclearCeldaFacturador(frm, campo, texto);
    }
    static void renglones(TFrmFacturador &frm, const QList<QPair<QString, QString>> &lineas)
    {
        activar(frm);
        const QString codigo = frm.DBGrdFact->CamposVisibles().first();
        for (int i = 0; i < lineas.size(); ++i) {
            if (i > 0) {
                // Tab on the last column of the last line opens the next line.
                frm.DBGrdFact->setCurrentIndex(
                    frm.DBGrdFact->model()->index(frm.DBGrdFact->model()->rowCount() - 1,
                        frm.DBGrdFact->ColumnaCampo(frm.DBGrdFact->CamposVisibles().last())));
                QTest::keyClick(frm.DBGrdFact, Qt::Key_Tab);
                QApplication::processEvents();
            }
            celda(frm, codigo, lineas[i].first);
            celda(frm, QStringLiteral("Cantidad"), lineas[i].second);
        }
    }
    QString volcar(const QString &sql)
    {
        QSqlQuery q(DtMod->MyConnection->sqlDatabase());
        q.exec(sql);
        QStringList filas;
        while (q.next()) {
            QStringList c;
            for (int i = 0; i < q.record().count(); ++i)
                c << q.record().fieldName(i) + QLatin1Char('=') + q.value(i).toString();
            filas << c.join(u' ');
        }
        return filas.join(QStringLiteral("\n"));
    }
    QVariant valor(const QString &sql)
    {
        return testsupport::firstValue(DtMod->MyConnection->sqlDatabase(), sql)
            .value_or(QVariant());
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
    // A dialog nobody answers fails the day instead of hanging it.
    dialogos::Vigia vigia(30);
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
    ASSERT_TRUE(
        QFile::copy(pki.keyFile(), m_dir.filePath(QStringLiteral("certificados/electronico.Key"))));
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
            AlMostrarse<TFrmEntidadesSucursales>(
                [](TFrmEntidadesSucursales *e) { QTest::keyClick(e, Qt::Key_F2); });
        });
        // ---- Points of sale: an entity without any opens their form. A manual one the workstation
        // invoices with, and an electronic one in homologation with its certificate.
        // Armed before the entity's steps, which write to the server: under a loaded machine they
        // take longer than the default wait.
        dialogos::AlMostrarseSi<TFrmPuntosDeVentasABM>([](TFrmPuntosDeVentasABM *) { return true; },
            [&](TFrmPuntosDeVentasABM *f) {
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
                elegirTexto(f->defecto(QStringLiteral("DefaultIdPtoVtaFacturacionGral")),
                    QStringLiteral("0001"));
                elegirTexto(f->defecto(QStringLiteral("DefaultIdPtoVta")), QStringLiteral("0001"));
                clic(f->BtnAceptar);
            },
            60000);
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

    const qint32 ptoVtaManual
        = valor(QStringLiteral("SELECT Id_PtoVta FROM PuntosDeVentas WHERE NroPtoVta = '0001'"))
              .toInt();
    const qint32 ptoVtaFE
        = valor(QStringLiteral("SELECT Id_PtoVta FROM PuntosDeVentas WHERE NroPtoVta = '0002'"))
              .toInt();
    ASSERT_NE(ptoVtaManual, 0);
    ASSERT_NE(ptoVtaFE, 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT Id_PtoVtaClase FROM PuntosDeVentas WHERE Id_PtoVta = %1")
                        .arg(ptoVtaFE))
                  .toInt(),
        ClasePtoVtaElectronico);
    EXPECT_TRUE(GetTestFE(ptoVtaFE));
    EXPECT_FALSE(GetTestFE(ptoVtaManual));
    EXPECT_EQ(GetCrtFE(ptoVtaFE), certificado);

    // ---- A customer (registered for VAT, invoiced with A) and a supplier, by quick creation.
    {
        MsjGuion guion;
        auto alta = [&](bool proveedor, const QString &codigo, const QString &nombre,
                        const QString &cuit) {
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
            alta(false, QStringLiteral("C1"), QStringLiteral("Constructora Sur SA"),
                QStringLiteral("30-70000001-0"));
            clic(f->BtnAltaRapida);
            alta(true, QStringLiteral("P1"), QStringLiteral("Bulonera Norte SRL"),
                QStringLiteral("30-70000002-9"));
            clic(f->BtnAltaRapida);
            QTest::keyClick(f, Qt::Key_Escape);
        });
        menu("ActEmpresasDatos");
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT(Clase, '|', Nombre, '|', CodCondIVA) FROM "
                                   "Empresas WHERE Codigo = 'C1'"))
                  .toString(),
        QStringLiteral("C|Constructora Sur SA|2"));
    EXPECT_EQ(
        valor(QStringLiteral("SELECT CONCAT(Clase, '|', Nombre) FROM Empresas WHERE Codigo = 'P1'"))
            .toString(),
        QStringLiteral("P|Bulonera Norte SRL"));

    // ---- A deposit.
    {
        MsjGuion guion;
        AlMostrarse<TFrmDepositosABM>([](TFrmDepositosABM *f) {
            clic(f->BtnNuevo);
            dialogos::Escribir(f->DBEdtCodigo, QStringLiteral("CEN"));
            Completar(f->DBEdtNombre, QStringLiteral("Depósito Central"));
            clic(f->BtnGrabar);
            QTest::keyClick(f, Qt::Key_Escape);
        });
        menu("dxBarBtnABMDepositos");
        EXPECT_TRUE(guion.textos().isEmpty()) << t(guion.textos().join(u'|'));
    }
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM Depositos WHERE Codigo = 'CEN'")).toInt(), 1);

    // ---- Two articles with their prices (cost and the public list's markup, through "Modificar
    // Precios") and their stock.
    {
        MsjGuion guion;
        guion.alPreguntar([](const MsjPedido &) { return QMessageBox::Yes; });
        auto nuevo = [&](TFrmArticulosABM *f, const QString &codigo, const QString &descripcion,
                         const QString &costo, const QString &stock) {
            AlMostrarse<TFrmArticulosAltaRapida>([=](TFrmArticulosAltaRapida *a) {
                Completar(a->EdtCodigo, codigo);
                QTest::keyClick(a->EdtCodigo, Qt::Key_Return);
                dialogos::Escribir(a->EdtDescripcion, descripcion);
                QTest::keyClick(a, Qt::Key_F2);
            });
            clic(f->BtnNuevo);
            EXPECT_EQ(f->EdCodigo->text().trimmed(), codigo);
            AlMostrarse<TFrmArticulosActPrecios>([=](TFrmArticulosActPrecios *p) {
                Completar(p->JvCalcEdtNuevoCostoCompra, costo);
                for (int i = 0; i < 3; ++i)
                    Completar(p->EdtRecargo[i], QStringLiteral("50"));
                clic(p->BtnCalcCosto);
                QTest::keyClick(p, Qt::Key_F2);
            });
            clic(f->BtnModPrecios);
            QTest::keyClick(f, Qt::Key_F2);
            AlMostrarse<TFrmFloatDlg>([=](TFrmFloatDlg *d) {
                Completar(d->JvCalcEdit, stock);
                QTest::keyClick(d, Qt::Key_F2);
            });
            QTest::keyClick(f, Qt::Key_F4);
        };
        AlMostrarse<TFrmArticulosABM>([&](TFrmArticulosABM *f) {
            nuevo(f, QStringLiteral("TOR8"), QStringLiteral("Tornillo 8 mm"), QStringLiteral("100"),
                QStringLiteral("20"));
            nuevo(f, QStringLiteral("TUE8"), QStringLiteral("Tuerca 8 mm"), QStringLiteral("40"),
                QStringLiteral("50"));
            QTest::keyClick(f, Qt::Key_Escape);
        });
        menu("ActArticulosDatos");
    }
    EXPECT_EQ(t(valor(QStringLiteral("SELECT CONCAT(Descripcion, '|', ROUND(CostoUltimaCompra, 2), "
                                     "'|', ROUND(PrecioVenta1, 2)) "
                                     "FROM Articulos WHERE Codigo = 'TOR8'"))
                      .toString()),
        "Tornillo 8 mm|100.00|150.00");
    const qint64 tornillo
        = valor(QStringLiteral("SELECT Id_Articulo FROM Articulos WHERE Codigo = 'TOR8'"))
              .toLongLong();
    const qint64 tuerca
        = valor(QStringLiteral("SELECT Id_Articulo FROM Articulos WHERE Codigo = 'TUE8'"))
              .toLongLong();
    EXPECT_EQ(GetStockGral(tornillo), QStringLiteral("20"));
    EXPECT_EQ(GetStockGral(tuerca), QStringLiteral("50"));

    // ---- The counter prints straight to PDF, in a folder of the shop's.
    const QString carpetaPDF = m_dir.filePath(QStringLiteral("pdf"));
    ASSERT_TRUE(QDir().mkpath(carpetaPDF));
    {
        MsjGuion guion;
        guion.elegirArchivo(carpetaPDF).elegirArchivo(carpetaPDF);
        AlMostrarse<TFrmDatosNumeradores>([&](TFrmDatosNumeradores *f) {
            // The counter's point of sale first, then the electronic one, the next in the list.
            for (const char *nro : { "0001", "0002" }) {
                if (!f->CmbPtoVta->currentText().startsWith(QLatin1String(nro)))
                    QTest::keyClick(f->CmbPtoVta, Qt::Key_Down);
                ASSERT_TRUE(f->CmbPtoVta->currentText().startsWith(QLatin1String(nro)))
                    << t(f->CmbPtoVta->currentText());
                clic(f->BtnPDFPath);
                for (quint8 tipo : { quint8(12), quint8(13) }) {
                    auto *c = f->controles(tipo);
                    ASSERT_NE(c, nullptr) << int(tipo);
                    if (c->prev && c->prev->isChecked())
                        QTest::mouseClick(c->prev, Qt::LeftButton);
                    if (c->pdf && !c->pdf->isChecked())
                        QTest::mouseClick(c->pdf, Qt::LeftButton);
                }
            }
            clic(f->BtnAceptar);
        });
        menu("ActDatosNumeradores");
        ASSERT_EQ(guion.pedidos().size(), 2u) << t(guion.textos().join(u'|'));
        EXPECT_EQ(guion.pedidos().front().titulo, QStringLiteral("Ubicación Docs. PDF"));
    }
    EXPECT_EQ(QDir(GetPDFPath(ptoVtaManual)).absolutePath(), QDir(carpetaPDF).absolutePath());
    EXPECT_EQ(QDir(GetPDFPath(ptoVtaFE)).absolutePath(), QDir(carpetaPDF).absolutePath());

    // ---- Invoice B to a final consumer and A to the customer, two articles each, paid in cash,
    // finished with F9 and printed to PDF.
    {
        MsjGuion guion;
        // Cash, and the due date the screen proposes.
        Contestador usuario;
        QStringList condiciones;
        usuario.cuando<TFrmCondicionesPagosABM>([&condiciones](TFrmCondicionesPagosABM *c) {
            condiciones
                << c->MyQCondicionesPago->fieldByName(QStringLiteral("Descripcion")).asString();
            QTest::keyClick(c, Qt::Key_F2);
        });
        usuario.cuando<TFrmDlgFecha>([](TFrmDlgFecha *d) { QTest::keyClick(d, Qt::Key_F2); });
        usuario.cuando<TFrmIntDlg>([](TFrmIntDlg *d) { QTest::keyClick(d, Qt::Key_F2); });
        usuario.cuando<TFrmLinea>([](TFrmLinea *d) { QTest::keyClick(d, Qt::Key_F2); });
        enFacturador([&](TFrmFacturador &frm) {
            frm.resize(1100, 640);
            renglones(frm,
                { { QStringLiteral("TOR8"), QStringLiteral("2") },
                    { QStringLiteral("TUE8"), QStringLiteral("3") } });
            QTest::keyClick(frm.DBGrdFact, Qt::Key_F9);
            QApplication::processEvents();
            activar(frm);
            Completar(frm.DBEditCodigoEmp, QStringLiteral("C1"));
            renglones(frm,
                { { QStringLiteral("TOR8"), QStringLiteral("1") },
                    { QStringLiteral("TUE8"), QStringLiteral("4") } });
            QTest::keyClick(frm.DBGrdFact, Qt::Key_F9);
            QApplication::processEvents();
            clic(frm.cxBtnSalir);
        });
        menu("ActFactDeArticulos");
        EXPECT_EQ(
            condiciones, QStringList({ QStringLiteral("Contado"), QStringLiteral("Contado") }));
        // Each sale is collected in cash at once, without a word.
        EXPECT_EQ(guion.textos(), QStringList());
    }
    // B carries the VAT in its prices, once; A shows it apart.
    EXPECT_EQ(t(valor(QStringLiteral(
                          "SELECT GROUP_CONCAT(TipoComprobante, ':', ROUND(Total, 2), ':', Estado "
                          "ORDER BY Id_Comprobante SEPARATOR '|') FROM Facturas"))
                      .toString()),
        "13:580.80:1|42:580.80:1|12:471.90:1|42:471.90:1");
    EXPECT_EQ(GetStockGral(tornillo), QStringLiteral("17"));
    EXPECT_EQ(GetStockGral(tuerca), QStringLiteral("43"));
    // Printed to PDF through the shipped layouts, in the point of sale's folder by type.
    QStringList pdfs;
    for (QDirIterator i(
             carpetaPDF, { QStringLiteral("*.pdf") }, QDir::Files, QDirIterator::Subdirectories);
         i.hasNext();)
        pdfs << QDir(carpetaPDF).relativeFilePath(i.next());
    pdfs.sort();
    const QString fecha = QDate::currentDate().toString(QStringLiteral("dd-MM-yy"));
    ASSERT_EQ(pdfs,
        QStringList({ QStringLiteral("Factura-A/Factura-A 0001-00000001_%1_Constructora Sur SA.pdf")
                          .arg(fecha),
            QStringLiteral("Factura-B/Factura-B 0001-00000001_%1_.pdf").arg(fecha) }));
    const QString facturaA = impresion::TextoPdf(m_dir.filePath(QStringLiteral("pdf/") + pdfs[0]));
    const QString facturaB = impresion::TextoPdf(m_dir.filePath(QStringLiteral("pdf/") + pdfs[1]));
    const auto contiene = [](const QString &texto, const char *patron) {
        return texto.contains(QRegularExpression(QString::fromUtf8(patron)));
    };
    for (const char *patron :
        { "Ferretería El Tornillo SRL", "\\bB\\s+COD\\. 06", "Cliente:\\s+Consumidor Final\\s*\\n",
            "TOR8\\s+Tornillo 8 mm\\s+2,00\\s+181,50\\s+363,00",
            "TUE8\\s+Tuerca 8 mm\\s+3,00\\s+72,60\\s+217,80", "TOTAL:\\s+580,80" })
        EXPECT_TRUE(contiene(facturaB, patron)) << patron << "\n" << t(facturaB);
    for (const char *patron : { "\\bA\\s+COD\\. 01", "Cliente:\\s+Constructora Sur SA \\(C1\\)",
             "CUIT:\\s+30-70000001-0", "TOR8\\s+Tornillo 8 mm\\s+1,00\\s+150,00\\s+21,00\\s+150,00",
             "TUE8\\s+Tuerca 8 mm\\s+4,00\\s+60,00\\s+21,00\\s+240,00", "IVA % 21,00\\s+81,90",
             "TOTAL:\\s+471,90" })
        EXPECT_TRUE(contiene(facturaA, patron)) << patron << "\n" << t(facturaA);
    // ---- Both found in "Estado de Comprobantes" among the sales; the B one annulled gives its
    // stock back.
    const qint32 idFacturaB
        = valor(QStringLiteral("SELECT Id_Comprobante FROM Facturas WHERE TipoComprobante = 13"))
              .toInt();
    // Its collection goes first: an invoice a collection settles is not annulled under it.
    {
        MsjGuion guion;
        const qint32 cobroB = valor(QStringLiteral("SELECT Id_Comprobante FROM "
                                                   "ComprobantesAfectadosSaldos WHERE "
                                                   "Id_ComprobanteAfectado = %1")
                                        .arg(idFacturaB))
                                  .toInt();
        ASSERT_TRUE(AnularEliminarComprobante(cobroB, false, false, Estados::Anulado))
            << t(guion.textos().join(u'|'));
    }
    {
        MsjGuion guion;
        guion.alPreguntar([](const MsjPedido &) { return QMessageBox::Yes; });
        AlMostrarse<TFrmComprobantesTiposEstados>([](TFrmComprobantesTiposEstados *d) {
            QTest::mouseClick(d->RdBtnDeVentas, Qt::LeftButton);
            if (!d->cxChkBxAllTypes->isChecked())
                QTest::mouseClick(d->cxChkBxAllTypes, Qt::LeftButton);
            QTest::keyClick(d, Qt::Key_F2);
        });
        QStringList vistos;
        AlMostrarse<TFrmComprobantesABM>([&](TFrmComprobantesABM *f) {
            vistos << f->StatusPanel1->text();
            // Both invoices, one after the other; then back to the B one.
            clic(f->BtnPrimero);
            vistos << f->EdtTipo->text().trimmed() + QLatin1Char(' ')
                    + f->EdtNumero->text().trimmed() + QLatin1Char(' ')
                    + f->EdtEmpresa->text().trimmed();
            clic(f->BtnSiguiente);
            vistos << f->EdtTipo->text().trimmed() + QLatin1Char(' ')
                    + f->EdtNumero->text().trimmed() + QLatin1Char(' ')
                    + f->EdtEmpresa->text().trimmed();
            if (f->IdActual() != idFacturaB)
                clic(f->BtnAnterior);
            ASSERT_EQ(f->IdActual(), idFacturaB);
            clic(f->BtnAnular);
            EXPECT_EQ(f->EdtEstado->text(), QStringLiteral("Anulado"));
            QTest::keyClick(f, Qt::Key_Escape);
        });
        menu("ActCompEstado");
        ASSERT_EQ(vistos.size(), 3);
        EXPECT_EQ(vistos[0], QStringLiteral("Registros Mostrados : 2"));
        QStringList facturas = vistos.mid(1);
        for (QString &f : facturas)
            f = f.section(u' ', 0, 1);
        facturas.sort();
        EXPECT_EQ(facturas,
            QStringList({ QStringLiteral("Factura-A 0001-00000001"),
                QStringLiteral("Factura-B 0001-00000001") }));
        ASSERT_FALSE(guion.textos().isEmpty());
        EXPECT_TRUE(
            guion.textos().last().contains(QStringLiteral("Anular : Factura-B 0001-00000001")))
            << t(guion.textos().last());
    }
    EXPECT_EQ(
        valor(
            QStringLiteral("SELECT Estado FROM Facturas WHERE Id_Comprobante = %1").arg(idFacturaB))
            .toInt(),
        3);
    EXPECT_EQ(GetStockGral(tornillo), QStringLiteral("19"));
    EXPECT_EQ(GetStockGral(tuerca), QStringLiteral("46"));

    // ---- A purchase from the supplier: its number and dates, the lines, the totals checked
    // against the supplier's invoice; the stock goes up.
    {
        MsjGuion guion;
        // The totals as checked; the prices stay as the shop set them.
        guion.alPreguntar([](const MsjPedido &p) {
            return p.texto.startsWith(QStringLiteral("Actualiza Costos")) ? QMessageBox::No
                                                                          : QMessageBox::Yes;
        });
        Contestador usuario;
        usuario.cuando<TFrmDlgNroCompLegal>([](TFrmDlgNroCompLegal *d) {
            Completar(d->EdtSuc, QStringLiteral("0003"));
            Completar(d->EdtNro, QStringLiteral("1234"));
            QTest::keyClick(d, Qt::Key_F2);
        });
        usuario.cuando<TFrmArticulosCompras3Fechas>(
            [](TFrmArticulosCompras3Fechas *d) { QTest::keyClick(d, Qt::Key_F2); });
        usuario.cuando<TFrmFactDlgVerificadorCompras>(
            [](TFrmFactDlgVerificadorCompras *d) { clic(d->cxBtnAceptar); });
        usuario.cuando<TFrmCondicionesPagosABM>(
            [](TFrmCondicionesPagosABM *c) { QTest::keyClick(c, Qt::Key_F2); });
        usuario.cuando<TFrmDlgFecha>([](TFrmDlgFecha *d) { QTest::keyClick(d, Qt::Key_F2); });
        usuario.cuando<TFrmLinea>([](TFrmLinea *d) { QTest::keyClick(d, Qt::Key_F2); });
        enFacturador([&](TFrmFacturador &frm) {
            frm.resize(1100, 640);
            Completar(frm.DBEditCodigoEmp, QStringLiteral("P1"));
            // Entering the grid starts the purchase: the supplier's number and the dates.
            activar(frm);
            frm.DBGrdFact->setFocus();
            for (int i = 0; i < 5; ++i)
                QApplication::processEvents();
            EXPECT_TRUE(frm.Edicion().InicializoComp);
            renglones(frm, { { QStringLiteral("TOR8"), QStringLiteral("10") } });
            QTest::keyClick(frm.DBGrdFact, Qt::Key_F9);
            QApplication::processEvents();
            clic(frm.cxBtnSalir);
        });
        menu("ActArticulosCompraDeArt");
        EXPECT_EQ(usuario.Vistos,
            QStringList({ QStringLiteral("Compra-A"), QStringLiteral("Condiciones de Comprobante"),
                QStringLiteral("Verifique los Totales del Comprobante") }));
    }
    EXPECT_EQ(t(valor(QStringLiteral("SELECT CONCAT(NroPtoVta, '-', NroComprobante, '|', "
                                     "ROUND(Total, 2), '|', E.Codigo) "
                                     "FROM Facturas F JOIN Empresas E ON E.Id_Empresa = "
                                     "F.Id_Emisor WHERE TipoComprobante = 26"))
                      .toString()),
        "0003-1234|1210.00|P1");
    EXPECT_EQ(GetStockGral(tornillo), QStringLiteral("29"));
    // ---- Electronic invoices at the point of sale in homologation, against the agency's loopback
    // stand-ins (their addresses in the shop's ini): the first is authorised; the agency refuses
    // the second, which stays pending and prints as not authorised.
    qputenv("no_proxy", "127.0.0.1");
    qputenv("NO_PROXY", "127.0.0.1");
    testsupport::RegistroDeClasesPropio registro(m_dir.path());
    ASSERT_TRUE(registro.ok());
    ASSERT_TRUE(platform::com::registryStore().setValue(QStringLiteral("Software\\Tributel"),
        QStringLiteral("CarpetaCache"), m_dir.filePath(QStringLiteral("cache")),
        platform::SettingsStore::Kind::String));
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("cache"))));
    standin::WsaaStandIn wsaa(pki.caCert());
    standin::Wsfev1Agencia agencia;
    EscribirIniString(
        QStringLiteral("FacturaElectronica"), QStringLiteral("URLWsaaHomologacion"), wsaa.url());
    EscribirIniString(QStringLiteral("FacturaElectronica"), QStringLiteral("URLWsfev1Homologacion"),
        agencia.url());
    {
        MsjGuion guion;
        guion.alPreguntar([](const MsjPedido &) { return QMessageBox::Yes; });
        Contestador usuario;
        usuario.cuando<TFrmPuntosDeVentasMuestra>([](TFrmPuntosDeVentasMuestra *d) {
            d->MyQPtosVtas->locate(QStringLiteral("NroPtoVta"), QStringLiteral("0002"));
            QTest::keyClick(d, Qt::Key_F2);
        });
        usuario.cuando<TFrmCondicionesPagosABM>(
            [](TFrmCondicionesPagosABM *c) { QTest::keyClick(c, Qt::Key_F2); });
        usuario.cuando<TFrmDlgFecha>([](TFrmDlgFecha *d) { QTest::keyClick(d, Qt::Key_F2); });
        usuario.cuando<TFrmIntDlg>([](TFrmIntDlg *d) { QTest::keyClick(d, Qt::Key_F2); });
        usuario.cuando<TFrmLinea>([](TFrmLinea *d) { QTest::keyClick(d, Qt::Key_F2); });
        enFacturador([&](TFrmFacturador &frm) {
            frm.resize(1100, 640);
            for (const char *codigo : { "TOR8", "TUE8" }) {
                renglones(frm, { { QString::fromLatin1(codigo), QStringLiteral("1") } });
                activar(frm);
                clic(frm.cxBtnCambiarPtoVta);
                EXPECT_TRUE(frm.Edicion().EsWS);
                if (QLatin1String(codigo) == QLatin1String("TUE8"))
                    agencia.rechazarProxima(QStringLiteral("El servicio no está disponible"));
                QTest::keyClick(frm.DBGrdFact, Qt::Key_F9);
                QApplication::processEvents();
            }
            clic(frm.cxBtnSalir);
        });
        menu("ActFactDeArticulos");
        const QStringList textos = guion.textos();
        EXPECT_EQ(textos.count(QStringLiteral("Autorizar comprobante electrónico?.")), 2)
            << t(textos.join(u'|'));
        EXPECT_TRUE(textos.contains(QStringLiteral("El servicio no está disponible")))
            << t(textos.join(u'|'));
        EXPECT_TRUE(textos.contains(QStringLiteral(
            "El comprobante Factura-B queda pendiente de autorización de AFIP: se imprime "
            "como no autorizado. Autorícelo desde \"Comprobantes Electrónicos\".")))
            << t(textos.join(u'|'));
    }
    EXPECT_EQ(t(volcar(QStringLiteral(
                  "SELECT F.NroComprobante, ROUND(F.Total, 2), IFNULL(C.CAIE, ''), C.Autorizado "
                  "FROM Facturas F "
                  "JOIN ComprobantesCalc C ON C.Id_Comp = F.Id_Comprobante WHERE F.Id_PtoVta = %1 "
                  "ORDER BY F.Id_Comprobante")
                           .arg(ptoVtaFE))),
        "NroComprobante=1 ROUND(F.Total, 2)=181.50 IFNULL(C.CAIE, '')=*** Modo Testing *** "
        "Autorizado=1\n"
        "NroComprobante=Sin Autorizar ROUND(F.Total, 2)=72.60 IFNULL(C.CAIE, '')= Autorizado=0");
    EXPECT_EQ(agencia.solicitudes(), 2);
    EXPECT_TRUE(agencia.comprobante(2, 6, 1).has_value());
    const QString autorizada = impresion::TextoPdf(
        m_dir.filePath(QStringLiteral("pdf/Factura-B/Factura-B 0002-00000001_%1_.pdf").arg(fecha)));
    const QString pendiente = impresion::TextoPdf(m_dir.filePath(
        QStringLiteral("pdf/Factura-B/Factura-B 0002-Sin Autorizar_%1_.pdf").arg(fecha)));
    for (const char *patron : { "TOR8\\s+Tornillo 8 mm\\s+1,00\\s+181,50",
             "CAE N°:\\s+\\*\\*\\* Modo Testing \\*\\*\\*", "Comprobante autorizado por AFIP" })
        EXPECT_TRUE(contiene(autorizada, patron)) << patron << "\n" << t(autorizada);
    EXPECT_TRUE(contiene(pendiente, "TUE8\\s+Tuerca 8 mm\\s+1,00\\s+72,60")) << t(pendiente);
    EXPECT_TRUE(contiene(pendiente, "COMPROBANTE NO AUTORIZADO")) << t(pendiente);
    // Until the agency numbers it, no number of the series is printed on it.
    EXPECT_FALSE(contiene(pendiente, "0002-0000000")) << t(pendiente);
    for (const char *patron : { "CAE N°", "Vencimiento del CAE", "autorizado por AFIP" })
        EXPECT_FALSE(contiene(pendiente, patron)) << patron << "\n" << t(pendiente);
}
