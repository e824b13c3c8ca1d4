// The scan dialog over SANE's own test backend, as the company documents call it: the devices by
// product name, a grey scan whose picture size follows the resolution, "&Aceptar [F2]" held until
// the dialog's timer reaches the end of the scan, and a workstation without devices. The webcam
// of a workstation without a camera.

#include "foundation/frmkzscanner.h"
#include "foundation/kzgraphics.h"
#include "platform/camera.h"
#include "platform/scanner.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/support/msjguion.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

using dialogos::AlMostrarseSi;

// Points SANE at a configuration folder of its own and installs a SANE scanner as the process-wide
// one. Both are put back in TearDown, since m_config and m_sane die with the fixture.
class EscaneoSaneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test backend comes with the system's SANE packages, so a workstation without them
        // fails here with the name of the package to install.
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("scanimage")).isEmpty())
            << "falta el paquete sane-utils";
        // Null means the variable was not set, which TearDown must tell from an empty value.
        m_configAnterior = qgetenv("SANE_CONFIG_DIR");
        // SANE reads dll.conf in SANE_CONFIG_DIR to learn which backends to load, so real scanners
        // on the workstation stay out of the test.
        backends("test\n");
        qputenv("SANE_CONFIG_DIR", m_config.path().toLocal8Bit());
        m_anterior = platform::setImageScanner(&m_sane);
    }
    void TearDown() override
    {
        platform::setImageScanner(m_anterior);
        if (m_configAnterior.isNull())
            qunsetenv("SANE_CONFIG_DIR");
        else
            qputenv("SANE_CONFIG_DIR", m_configAnterior);
    }
    // The backends SANE loads: only those named.
    void backends(const QByteArray &lista)
    {
        QFile f(m_config.filePath(QStringLiteral("dll.conf")));
        // Truncating makes each call replace the list, so a test can call backends again to take
        // away what SetUp allowed.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(lista);
    }

    QTemporaryDir m_config;
    QByteArray m_configAnterior;
    platform::SaneImageScanner m_sane;
    platform::ImageScanner *m_anterior = nullptr;
};

TEST_F(EscaneoSaneTest, UnaPaginaEnGrisesDelDispositivoElegido)
{
    struct Caso
    {
        const char *dpi;
        QSize tamano; // the test backend's page, 80 by 100 mm
    };
    // Pixels are millimetres / 25.4 * dpi with the fraction dropped: 80 mm at 300 dpi is 944.88,
    // so 944, and 100 mm is 1181.1, so 1181. At 150 dpi they give 472 and 590.
    const Caso casos[] = { { "300", QSize(944, 1181) }, { "150", QSize(472, 590) } };
    for (const Caso &c : casos) {
        MsjGuion guion;
        // A failed ASSERT inside the lambda leaves only the lambda. This flag, set near its end,
        // shows that all the steps were reached.
        bool revisado = false;
        // The steps are set up before EscanearImagen is called, because that call does not return
        // until the dialog is closed, here by the last F2.
        AlMostrarseSi<TFrmKzScanner>([](TFrmKzScanner *) { return true; },
            [&](TFrmKzScanner *d) {
                EXPECT_EQ(d->windowTitle(), QStringLiteral("Escanear Documentos"));
                ASSERT_EQ(d->CboDispositivo->count(), 2);
                EXPECT_EQ(d->CboDispositivo->itemText(0), QStringLiteral("Noname frontend-tester"));
                EXPECT_EQ(d->CboDispositivo->currentIndex(), 0);
                EXPECT_EQ(d->CboColores->currentText(), QStringLiteral("Color"));
                EXPECT_EQ(d->CboDPI->currentText(), QStringLiteral("75"));
                // The dialog starts in colour at 75 dpi, so the grey format and the sizes checked
                // below can only come from these two choices.
                d->CboColores->setCurrentText(QStringLiteral("Escala de grises"));
                d->CboDPI->setCurrentText(QLatin1String(c.dpi));
                // Nothing to accept before a scan: F2 leaves the dialog open.
                QTest::keyClick(d, Qt::Key_F2);
                EXPECT_TRUE(d->isVisible());
                d->BtnEscanear->click();
                // "&Aceptar [F2]" stays off through every state until "done".
                QStringList estados;
                // qWaitFor keeps processing events, which lets the dialog's timer advance the
                // scan, and gives up after 20 seconds.
                ASSERT_TRUE(QTest::qWaitFor(
                    [&] {
                        // A state is noted only while the button is off. Finding "done" in the
                        // list therefore proves that the button was still disabled when the scan
                        // reached its end.
                        if (!d->BtnAceptar->isEnabled() && !estados.contains(d->scanState))
                            estados << d->scanState;
                        return d->BtnAceptar->isEnabled();
                    },
                    20000));
                EXPECT_TRUE(estados.contains(QStringLiteral("scan")))
                    << estados.join(u',').toStdString();
                EXPECT_TRUE(estados.contains(QStringLiteral("done")));
                EXPECT_EQ(d->LblEstado->text(), QStringLiteral("Finalizado."));
                revisado = true;
                QTest::keyClick(d, Qt::Key_F2);
            },
            10000);
        QImage imagen;
        ASSERT_TRUE(EscanearImagen(QStringLiteral("Escanear Documentos"), imagen)) << c.dpi;
        EXPECT_TRUE(revisado);
        EXPECT_EQ(imagen.format(), QImage::Format_Grayscale8) << c.dpi;
        EXPECT_EQ(imagen.size(), c.tamano) << c.dpi;
        EXPECT_TRUE(guion.textos().isEmpty());
    }
}

TEST_F(EscaneoSaneTest, SinDispositivosNoSeAbreElDialogo)
{
    // Overwrites the list written by SetUp, so SANE loads no backend and finds no device.
    backends("");
    MsjGuion guion;
    QImage imagen;
    // No dialog steps are set up here: the message comes instead of the dialog, and the image
    // stays null.
    EXPECT_FALSE(EscanearImagen(QString(), imagen));
    EXPECT_TRUE(imagen.isNull());
    EXPECT_EQ(guion.textos(),
        QStringList { QStringLiteral(
            "No se encuentran dispositivos disponibles para escanear una imagen.") });
    // Without any scanner installed, the same.
    platform::setImageScanner(nullptr);
    guion.limpiar();
    EXPECT_FALSE(EscanearImagen(QString(), imagen));
    EXPECT_EQ(guion.textos().size(), 1);
}

TEST_F(EscaneoSaneTest, SinTituloSeLlamaEscanearDocumentoYCancelarNoDaImagen)
{
    AlMostrarseSi<TFrmKzScanner>([](TFrmKzScanner *) { return true; },
        [](TFrmKzScanner *d) {
            // An empty title gets the dialog's own, in the singular, unlike the "Escanear
            // Documentos" passed in by the first test.
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Escanear documento"));
            d->BtnCancelar->click();
        },
        10000);
    QImage imagen;
    // Cancelling gives the same result as having no device, false and a null image, but without a
    // message.
    EXPECT_FALSE(EscanearImagen(QString(), imagen));
    EXPECT_TRUE(imagen.isNull());
}

TEST(WebCamTest, SinCamaraLoDiceYCierraCancelando)
{
    // The camera is process-wide, so the one in force is kept and put back below.
    platform::ImageCamera *anterior = platform::setImageCamera(nullptr);
    MsjGuion guion;
    QImage imagen;
    // The result is the dialog's code, not a bool, so it is compared with Rejected.
    EXPECT_EQ(CapturarImagenWebCam(imagen), int(QDialog::Rejected));
    EXPECT_TRUE(imagen.isNull());
    EXPECT_EQ(guion.textos(),
        QStringList { QStringLiteral("Error al conectar al driver de la cámara.") });
    platform::setImageCamera(anterior);
    // Nothing to show: the viewer refuses at once.
    EXPECT_EQ(MostrarImagenConfirmar(QStringLiteral("x"), QImage()), 0);
}

} // namespace
