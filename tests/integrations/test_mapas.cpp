// Addresses on the map, with a loopback stand-in of the geocoding service that finds one place,
// several or none by the words of the query: the address dialog of "Varios" with its checks and
// catalogues, the marks placed or listed as errors, the page handed to the opener with every text
// escaped, and everything the map wrote or was given deleted when it closes.

#include "companies/frmempresasabm.h"
#include "foundation/kzini.h"
#include "integrations/mapas/frmdlgdireccion.h"
#include "integrations/mapas/frmkzgooglemaps.h"
#include "session/comandosmenu.h"
#include "session/comandosprincipal.h"
#include "session/usuarios.h"
#include "tests/companies/empresas_prueba.h"
#include "tests/einvoice-server/standinserver.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/support/msjguion.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrlQuery>

namespace {

using dialogos::AlMostrarse;

QStringList opciones(const QComboBox *c)
{
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        r << c->itemText(i);
    return r;
}

class MapasTest : public EmpresasTest
{
protected:
    void SetUp() override
    {
        EmpresasTest::SetUp();
        if (HasFatalFailure())
            return;
        // The company master needs a logged-in user.
        UsuarioActual.IdUsuario = 7;
        UsuarioActual.Usuario = QStringLiteral("ana");
        UsuarioActual.IdPerfil = 20;
        UsuarioActual.FiltraSisXEntActiva = true;
        // "Varios" finds two places, "Nada" none, any other address one.
        m_servicio = std::make_unique<standin::StandInServer>([this](const standin::Request &r) {
            const QUrlQuery q(QUrl(QString::fromLatin1(r.path)).query());
            const QString texto = q.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
            m_consultas << texto;
            standin::Reply respuesta;
            respuesta.contentType = "application/json";
            respuesta.body = texto.contains(QLatin1String("Varios"))
                ? R"([{"lat":"-34.1","lon":"-58.1"},{"lat":"-35","lon":"-59"}])"
                : texto.contains(QLatin1String("Nada")) ? "[]"
                                                        : R"([{"lat":-32.95,"lon":-60.65}])";
            return respuesta;
        });
        m_iniAnterior = IniFileName;
        IniFileName = m_ini.filePath(QStringLiteral("corvanta.ini"));
        EscribirIniString(QStringLiteral("Mapas"), QStringLiteral("GeocodificadorURL"),
            m_servicio->url(QStringLiteral("/buscar")));
        m_abridor = FijarAbridorPaginasWeb([this](const QUrl &u) {
            m_paginas << u;
            return true;
        });
    }
    void TearDown() override
    {
        FijarAbridorPaginasWeb(m_abridor);
        m_iniAnterior = IniFileName;
        IniFileName = m_ini.filePath(QStringLiteral("corvanta.ini"));
        IniFileName = m_iniAnterior;
        m_servicio.reset();
        EmpresasTest::TearDown();
    }

    // The data the page gives its script: the marks placed and the layers.
    static QJsonObject datosPagina(const QString &archivo)
    {
        QFile f(archivo);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << archivo.toStdString();
        const QString html = QString::fromUtf8(f.readAll());
        const qsizetype i = html.indexOf(QLatin1String("var datos = "));
        const qsizetype fin = html.indexOf(QLatin1String(";\n"), i);
        EXPECT_GE(i, 0);
        return QJsonDocument::fromJson(html.mid(i + 12, fin - i - 12).toUtf8()).object();
    }
    static QStringList errores(TFrmKzGoogleMaps *d)
    {
        return d->MemErrores->toPlainText().split(u'\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir m_ini;
    QString m_iniAnterior;
    std::unique_ptr<standin::StandInServer> m_servicio;
    std::function<bool(const QUrl &)> m_abridor;
    QStringList m_consultas;
    QList<QUrl> m_paginas;
};

TEST_F(MapasTest, VariosPideLaDireccionYLaMuestra)
{
    MsjGuion guion;
    bool mapa = false;
    AlMostrarse<TFrmDlgDireccion>([&](TFrmDlgDireccion *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Ingrese Dirección"));
        EXPECT_EQ(d->CboProvincia->currentData().toInt(), 1);
        EXPECT_EQ(d->CboLocalidad->count(), 0);
        EXPECT_EQ(d->CboPais->currentData().toInt(), 200);
        // The two refusals, each leaving the dialog open on its field.
        d->BtnAceptar->click();
        EXPECT_TRUE(d->isVisible());
        d->EdCalle->setText(QStringLiteral("varios"));
        d->BtnAceptar->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(guion.textos(),
            (QStringList { QStringLiteral("Debe especificar una dirección."),
                QStringLiteral("Debe una altura para dirección.") }));
        // Another province lists only its localities, in order.
        d->CboProvincia->setCurrentIndex(d->CboProvincia->findData(23));
        EXPECT_EQ(opciones(d->CboLocalidad),
            (QStringList { QStringLiteral("Laguna Escondida"), QStringLiteral("Río Grande"),
                QStringLiteral("Tolhuin"), QStringLiteral("Ushuaia") }));
        d->CboLocalidad->setCurrentIndex(3);
        // Leaving the street capitalises it; F2 accepts without the checks.
        d->EdAltura->setFocus();
        EXPECT_EQ(d->EdCalle->text(), QStringLiteral("Varios"));
        QTest::keyClick(d, Qt::Key_F2);
        AlMostrarse<TFrmKzGoogleMaps>([&](TFrmKzGoogleMaps *m) {
            ASSERT_TRUE(QTest::qWaitFor([m] { return m->Listo(); }, 20000));
            EXPECT_EQ(m->windowTitle(), QStringLiteral("Mapa - Varios"));
            // Several places: the first, with its error line.
            EXPECT_EQ(m_consultas,
                QStringList { QStringLiteral("Varios Ushuaia Tierra Del Fuego ARGENTINA") });
            EXPECT_EQ(errores(m),
                QStringList { QStringLiteral("• Se han encontrado mas de un domicilio : Varios "
                                             "Ushuaia Tierra Del Fuego ARGENTINA") });
            const QJsonArray marcas = datosPagina(m->ArchivoPagina())[u"marcas"].toArray();
            ASSERT_EQ(marcas.size(), 1);
            EXPECT_DOUBLE_EQ(marcas[0][u"lat"].toDouble(), -34.1);
            EXPECT_DOUBLE_EQ(marcas[0][u"lon"].toDouble(), -58.1);
            EXPECT_EQ(m_paginas, QList<QUrl> { QUrl::fromLocalFile(m->ArchivoPagina()) });
            mapa = true;
            m->BtnSalir->click();
        });
    });
    ComandoMenu(QStringLiteral("ActGoogleMaps"))();
    EXPECT_TRUE(mapa);
}

TEST_F(MapasTest, LaFichaMuestraLaEmpresaYLaSucursalConTextosEscapados)
{
    const qint32 id = alta(QStringLiteral("C1"), QStringLiteral("<b>Cliente & Cía</b>"));
    exec(QStringLiteral("UPDATE Empresas SET Direccion = 'Mitre 1250', Localidad = 'Rosario', "
                        "Telefono = '<script>', PaginaWeb = 'https://x.com/\"a' "
                        "WHERE Id_Empresa = %1")
             .arg(id));
    MsjGuion guion;
    TFrmEmpresasABM f;
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    ASSERT_TRUE(f.CargarIndice(id));
    QString pagina, carpeta;
    AlMostrarse<TFrmKzGoogleMaps>([&](TFrmKzGoogleMaps *m) {
        ASSERT_TRUE(QTest::qWaitFor([m] { return m->Listo(); }, 20000));
        pagina = m->ArchivoPagina();
        carpeta = QFileInfo(pagina).absolutePath();
        // An empty country looks the address up in Argentina; the branch is the second mark.
        EXPECT_EQ(m_consultas,
            (QStringList { QStringLiteral("Mitre 1250 Rosario Argentina"),
                QStringLiteral("Sarmiento 1 Rosario Argentina") }));
        EXPECT_TRUE(errores(m).isEmpty());
        const QJsonArray marcas = datosPagina(pagina)[u"marcas"].toArray();
        ASSERT_EQ(marcas.size(), 2);
        EXPECT_EQ(marcas[0][u"titulo"].toString(), QStringLiteral("<b>Cliente & Cía</b>"));
        const QString info = marcas[0][u"info"].toString();
        EXPECT_TRUE(info.startsWith(
            QStringLiteral("<strong>&lt;b&gt;Cliente &amp; Cía&lt;/b&gt;</strong><br>")))
            << info.toStdString();
        EXPECT_TRUE(info.contains(QStringLiteral("Tel.: &lt;script&gt;<br>")));
        EXPECT_TRUE(info.contains(QStringLiteral("href=\"http://x.com/&quot;a\"")));
        EXPECT_FALSE(info.contains(QStringLiteral("<script")));
        EXPECT_EQ(marcas[1][u"titulo"].toString(), QStringLiteral("Central"));
        // The page's script never sees a "<" of the data.
        QFile html(pagina);
        ASSERT_TRUE(html.open(QIODevice::ReadOnly));
        EXPECT_FALSE(html.readAll().contains("<b>Cliente"));
        m->BtnSalir->click();
    });
    f.BtnMapa->click();
    ASSERT_FALSE(pagina.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(carpeta));
}

// Further marks: only a single place is placed, none or several give their error lines, a mark
// without street is skipped; the initial mark that is not found places nothing. Closing deletes
// the icon and picture files the caller handed over.
TEST_F(MapasTest, LasMarcasSinUnSoloLugarSeListanYLosArchivosSeBorran)
{
    QTemporaryDir dir;
    const auto archivo = [&](const char *nombre) {
        QImage imagen(8, 8, QImage::Format_RGB32);
        imagen.fill(Qt::red);
        const QString ruta = dir.filePath(QLatin1String(nombre));
        EXPECT_TRUE(imagen.save(ruta));
        return ruta;
    };
    TRGoogleMapsMark inicial;
    auto marcas = std::make_unique<TARGoogleMapsMarks>();
    LimpiarMarcasGoogleMaps(inicial, *marcas);
    inicial.Direccion = QStringLiteral("Nada 1");
    inicial.Pais = QStringLiteral("Uruguay");
    inicial.MarkIconPath = archivo("icono.png");
    (*marcas)[0].Direccion = QStringLiteral("Uno 10");
    (*marcas)[0].Titulo = QStringLiteral("Uno");
    (*marcas)[0].MarkImagePath = archivo("foto.png");
    (*marcas)[1].Titulo = QStringLiteral("sin calle");
    (*marcas)[2].Direccion = QStringLiteral("Varios 20");
    (*marcas)[3].Direccion = QStringLiteral("Nada 30");
    (*marcas)[3].MarkImagePath = archivo("otra.png");
    MsjGuion guion;
    AlMostrarse<TFrmKzGoogleMaps>([&](TFrmKzGoogleMaps *m) {
        ASSERT_TRUE(QTest::qWaitFor([m] { return m->Listo(); }, 20000));
        EXPECT_EQ(m_consultas.size(), 4);
        EXPECT_EQ(errores(m),
            (QStringList { QStringLiteral("• No se a encontrado el domicilio : Nada 1 Uruguay"),
                QStringLiteral("• Se han encontrado mas de un domicilio Varios 20 Argentina"),
                QStringLiteral("• No se a encontrado el domicilio Nada 30 Argentina") }));
        const QJsonObject datos = datosPagina(m->ArchivoPagina());
        EXPECT_FALSE(datos[u"inicial"].toBool());
        const QJsonArray puestas = datos[u"marcas"].toArray();
        ASSERT_EQ(puestas.size(), 1);
        EXPECT_EQ(puestas[0][u"titulo"].toString(), QStringLiteral("Uno"));
        // The picture is the page's own copy, beside it.
        const QString info = puestas[0][u"info"].toString();
        EXPECT_TRUE(
            info.startsWith(QStringLiteral(" <img src=\"imagen1.png\" width=60 height=54/>")))
            << info.toStdString();
        EXPECT_TRUE(QFileInfo::exists(
            QFileInfo(m->ArchivoPagina()).absoluteDir().filePath(QStringLiteral("imagen1.png"))));
        // "Abrir Mapa" opens the same page again.
        m->BtnAbrir->click();
        EXPECT_EQ(m_paginas.size(), 2);
        EXPECT_EQ(m_paginas.first(), m_paginas.last());
        QTest::keyClick(m, Qt::Key_Escape);
    });
    EXPECT_EQ(MostrarGoogleMaps(QStringLiteral("Prueba"), inicial, *marcas), QDialog::Rejected);
    for (const char *nombre : { "icono.png", "foto.png", "otra.png" })
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QLatin1String(nombre)))) << nombre;
}

} // namespace
