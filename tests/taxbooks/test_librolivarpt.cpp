// The printed VAT book: the layout of its columns, the title, the folded runs of small vouchers,
// the annulled lines, the page totals, transport and final totals taken from the layout, its
// "Cancelar" stopping a statement the server is running, and an own code set on its screen
// reaching the book's column.

#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kznumeros.h"
#include "foundation/parametrossql.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/table.h"
#include "platform/report/report.h"
#include "session/comandosmenu.h"
#include "taxbooks/librolivarpt.h"
#include "taxbooks/pantalla/frmlibroivacampospersonalizados.h"
#include "taxbooks/pantalla/frmlibroivaeditarformato.h"
#include "taxbooks/pantalla/frmlibroivaseteo.h"
#include "tests/printing/vistapdf_prueba.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/msjguion.h"
#include "tests/taxbooks/libroiva_prueba.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace libroiva;
using platform::report::Label;

struct TCol
{
    const char *Titulo;
    const char *Campo;
    int Ancho;
    bool Importe = false;
    bool Totaliza = false;
};

// The book's format 1: text columns, amounts, a field the data set does not have.
const TCol kFormato[] = {
    { "Fecha", "Fecha", 8 },
    { "Tipo", "TipoAbrevComprobante", 5 },
    { "Nro.Comprobante", "NroComprobante", 13 },
    { "Nombre", "NombreEmpresa", 20 },
    { "Neto", "NetoGravado", 10, true, true },
    { "Total", "Total", 10, true, true },
    { "Saldo", "Saldo", 10, true, false },
    { "Hasta", "NroCompHasta", 8 },
    { "Laudo", "ImpLaudo", 10, true, true },
};

class LibroIVARptTest : public LibroIVATest
{
protected:
    void sembrarLibro() override
    {
        QStringList cols { QStringLiteral("Id_LibroIVAFormato"), QStringLiteral("NombreFormato"),
            QStringLiteral("Titulo") };
        QStringList vals { QStringLiteral("1"), QStringLiteral("'Ventas'"),
            QStringLiteral("'Libro @CLASE del @FDESDE al @fhasta (@Clase)'") };
        int n = 0;
        for (const TCol &c : kFormato) {
            ++n;
            cols << QStringLiteral("Col%1_Titulo, Col%1_Campo, Col%1_Ancho, Col%1_EsImporte, "
                                   "Col%1_Totaliza")
                        .arg(n);
            vals << QStringLiteral("'%1', '%2', %3, %4, %5")
                        .arg(QLatin1String(c.Titulo), QLatin1String(c.Campo))
                        .arg(c.Ancho)
                        .arg(c.Importe ? 1 : 0)
                        .arg(c.Totaliza ? 1 : 0);
        }
        exec(QStringLiteral("INSERT INTO LibroIvaFormatos (%1) VALUES (%2)")
                 .arg(cols.join(u','), vals.join(u',')));
    }

    static TOpcionesLibroIVA opciones(bool agrupar = false)
    {
        TOpcionesLibroIVA o;
        static_cast<TParametrosLibroIVA &>(o) = parametros(TClaseLIva::Ventas, 1);
        o.Agrupar = agrupar;
        o.FechaListado = QDateAFecha(QDate(2026, 4, 2));
        return o;
    }
    // The printed lines, column by title.
    static std::vector<QMap<QString, QString>> lineas(const TLibroIVARpt &r)
    {
        std::vector<QMap<QString, QString>> out;
        for (const TLineaLIVA &l : r.Lineas) {
            QMap<QString, QString> m;
            for (size_t i = 0; i < r.Columnas.size(); ++i)
                m.insert(r.Columnas[i].Titulo, l.Celdas.value(qsizetype(i)));
            out.push_back(m);
        }
        return out;
    }
    // Texts of the labels of one name on each page.
    static QMap<int, QStringList> textos(TLibroIVARpt &r, const QString &nombre)
    {
        QMap<int, QStringList> t;
        r.Reporte.visitLabels(0, [&](int p, const Label &l, double) {
            if (l.name == nombre)
                t[p] << l.text;
        });
        return t;
    }
};

TEST_F(LibroIVARptTest, AnchosDeColumnasRepartidosEntreLosImportes)
{
    TFormatoLibroIVA f;
    const int anchos[] = { 14, 13, 40 };
    for (int i = 0; i < 3; ++i) {
        f.Col[size_t(i)]
            = { QStringLiteral("T%1").arg(i), QStringLiteral("NombreEmpresa"), anchos[i] };
    }
    for (int i = 3; i < 7; ++i)
        f.Col[size_t(i)]
            = { QStringLiteral("I%1").arg(i), QStringLiteral("Total"), 10, false, true, true };
    // A field without title keeps its place.
    f.Col[8] = { QString(), QStringLiteral("Saldo"), 10, false, true, false };
    const double banda = 1000;
    const auto c = DisponerColumnasLIVA(f, banda);
    ASSERT_EQ(c.size(), 8u);
    double texto = 0;
    for (int i = 0; i < 3; ++i)
        texto += c[size_t(i)].Width + 2;
    const double w = std::floor((banda - texto) / 5) - 1;
    EXPECT_GT(w, 10);
    for (size_t i = 3; i < c.size(); ++i)
        EXPECT_EQ(c[i].Width, w) << i;
    EXPECT_EQ(c[7].N, 9);
    EXPECT_EQ(c[0].Left, 10);
    for (size_t i = 1; i < c.size(); ++i)
        EXPECT_EQ(c[i].Left, c[i - 1].Left + c[i - 1].Width + 2) << i;

    // Without amount columns the text columns keep their widths.
    TFormatoLibroIVA t;
    t.Col[0] = { QStringLiteral("Nombre"), QStringLiteral("NombreEmpresa"), 40 };
    const auto s = DisponerColumnasLIVA(t, banda);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_GT(s[0].Width, 40);
    EXPECT_LT(s[0].Width, banda / 2);
}

TEST_F(LibroIVARptTest, TituloConSusVariablesEnMayusculasOMinusculas)
{
    TParametrosLibroIVA p = parametros(TClaseLIva::Compras);
    p.Desde = QDateAFecha(QDate(2014, 6, 1));
    p.Hasta = QDateAFecha(QDate(2014, 6, 30));
    EXPECT_EQ(
        TituloLibroIVA(QStringLiteral("@CLASE/@clase @FDESDE @fdesde @FHASTA @fhasta @Clase"), p),
        QStringLiteral("Compras/Compras 01-06-2014 01-06-2014 30-06-2014 30-06-2014 @Clase"));
    p.FiltraPorProvincia = true;
    p.CodProv = 6;
    EXPECT_TRUE(TituloLibroIVA(QStringLiteral("Libro"), p)
                    .startsWith(QStringLiteral("Libro de la provincia de C")));
}

TEST_F(LibroIVARptTest, TitulosDeLaEntidadYLaSucursalActualesSinBlancos)
{
    exec("UPDATE Sucursales SET Titulo2 = '  Casa Central  ', Direccion = 'San Martín 100  ' "
         "WHERE Id_Sucursal = 1");
    ASSERT_TRUE(PosicionarSucursal(1));
    TFormatoLibroIVA f;
    f.Titulo = QStringLiteral("Libro");
    TOpcionesLibroIVA o;
    o.ProximaPagina = 7;
    TTitulosLIVA t = ArmarTitulosLIVA(f, o);
    EXPECT_EQ(t.NombreEmpresa, QStringLiteral("Cinco SA"));
    EXPECT_EQ(t.Titulo1, QStringLiteral("Cinco Sociedad Anónima"));
    EXPECT_EQ(t.Titulo2, QStringLiteral("Casa Central"));
    EXPECT_EQ(t.Titulo3, QString());
    EXPECT_EQ(t.Domicilio, QStringLiteral("San Martín 100 - Rosario - Santa Fe (2000)"));
    EXPECT_EQ(t.NroPagOriginal, 1);

    // Without a current branch its titles and address are blank; the entity's name stays.
    DtMod->MyTSucursales->close();
    t = ArmarTitulosLIVA(f, o);
    EXPECT_EQ(t.NombreEmpresa, QStringLiteral("Cinco SA"));
    EXPECT_EQ(t.Titulo1 + t.Titulo2 + t.Domicilio, QString());
    ASSERT_TRUE(PosicionarSucursal(1));
}

class AgrupacionTest : public LibroIVARptTest
{
protected:
    void sembrarLibro() override
    {
        LibroIVARptTest::sembrarLibro();
        auto cf = [](int id, const char *nro, const char *total = "100.00") {
            TFac f { id, 13, nro, total, 1 };
            f.Cuit = "";
            f.Fecha = "2026-03-05";
            return f;
        };
        // A run of five, then each boundary after a run of two.
        for (const TFac &f : {
                 cf(1, "101"),
                 cf(2, "102"),
                 cf(3, "103"),
                 cf(4, "104"),
                 cf(5, "105"),
                 cf(6, "106", "1000.01"), // over the limit
                 cf(7, "107"),
                 cf(8, "108"),
                 cf(9, "110"), // a missing number
                 cf(10, "111"),
             })
            factura(f);
        TFac otroDia = cf(11, "112");
        otroDia.Fecha = "2026-03-06";
        factura(otroDia);
        TFac conCuit = cf(12, "113");
        conCuit.Cuit = "20111111112";
        factura(conCuit);
        TFac anulado = cf(13, "114");
        anulado.Estado = 3;
        factura(anulado);
        TFac otraCond = cf(14, "115");
        otraCond.CondIva = 5;
        factura(otraCond);
        TFac otroPto = cf(15, "116");
        otroPto.PtoVta = "0004";
        factura(otroPto);
        TFac otroTipo = cf(16, "117");
        otroTipo.Tipo = 12;
        factura(otroTipo);
    }
};

TEST_F(AgrupacionTest, CorridasDeComprobantesChicosConsecutivos)
{
    MsjGuion guion;
    TLibroIVARpt r;
    ASSERT_TRUE(r.Armar(opciones(true)));
    const auto l = lineas(r);
    QStringList numeros;
    int comprobantes = 0;
    for (size_t i = 0; i < l.size(); ++i) {
        numeros << l[i]["Nro.Comprobante"];
        comprobantes += r.Lineas[i].Comprobantes;
    }
    EXPECT_EQ(comprobantes, 16); // every voucher counted once
    // Invoice A first (its short name sorts first), the other day's voucher last.
    EXPECT_EQ(numeros,
        (QStringList { QStringLiteral("0003-00000117"), QStringLiteral("0003-00000101"),
            QStringLiteral("0003-00000106"), QStringLiteral("0003-00000107"),
            QStringLiteral("0003-00000110"), QStringLiteral("0003-00000113"),
            QStringLiteral("0003-00000114"), QStringLiteral("0003-00000115"),
            QStringLiteral("0004-00000116"), QStringLiteral("0003-00000112") }));
    // The run of five: the last voucher's line with the first number, the last one as "Hasta",
    // no name, the summed totalised columns; the untotalised Saldo is the last voucher's.
    EXPECT_EQ(l[1]["Hasta"], QStringLiteral("00000105"));
    EXPECT_EQ(l[1]["Nombre"], QString());
    EXPECT_EQ(l[1]["Total"], QStringLiteral("500,00"));
    EXPECT_EQ(l[1]["Saldo"], QStringLiteral("100,00"));
    EXPECT_EQ(r.Lineas[1].Comprobantes, 5);
    EXPECT_EQ(l[2]["Nombre"], QStringLiteral("Cliente 6")); // over the limit: alone
    EXPECT_EQ(r.Lineas[3].Comprobantes, 2); // 107-108
    EXPECT_EQ(r.Lineas[4].Comprobantes, 2); // 110-111
    // The annulled voucher: its values where the rule keeps them, "Anulado" as its total.
    EXPECT_TRUE(r.Lineas[6].Anulado);
    EXPECT_EQ(l[6]["Total"], QStringLiteral("Anulado"));
    EXPECT_EQ(l[6]["Neto"], QStringLiteral("**********"));
    EXPECT_EQ(l[6]["Nombre"], QStringLiteral("**********"));
    EXPECT_EQ(l[6]["Fecha"], QStringLiteral("05/03/2026"));
    EXPECT_EQ(l[6]["Tipo"], QStringLiteral("FactB"));

    // The final total adds every voucher but the annulled one, once.
    r.Reporte.prepare(0);
    ASSERT_FALSE(r.TotalesFinales.empty());
    EXPECT_EQ(r.TotalesFinales[1], TImporte::DesdeTexto(QStringLiteral("2400.01")));
    // An unknown field prints an empty column and adds nothing.
    EXPECT_EQ(l[1]["Laudo"], QString());
    EXPECT_EQ(r.TotalesFinales[2], TImporte());

    // Without grouping, one line per voucher.
    TLibroIVARpt s;
    ASSERT_TRUE(s.Armar(opciones(false)));
    EXPECT_EQ(s.Lineas.size(), 16u);
}

class PaginasTest : public LibroIVARptTest
{
protected:
    void sembrarLibro() override
    {
        LibroIVARptTest::sembrarLibro();
        for (int i = 1; i <= 250; ++i) {
            const QByteArray nro = QByteArray::number(1000 + i);
            factura({ i, 12, nro.constData(), i % 2 ? "10.00" : "20.50" });
        }
    }
};

TEST_F(PaginasTest, TransporteTotalesDePaginaYFinalesDesdeLaDisposicion)
{
    MsjGuion guion;
    TLibroIVARpt r;
    TOpcionesLibroIVA o = opciones();
    o.Resumen = false;
    ASSERT_TRUE(r.Armar(o));
    const auto paginas = r.Reporte.prepare(0);
    ASSERT_GE(paginas.size(), 3u);
    const size_t total = 1; // "Total" is the second totalised column
    TImporte acumulado;
    for (size_t p = 0; p < paginas.size(); ++p) {
        EXPECT_EQ(r.Transporte[p][total], acumulado) << p;
        acumulado += r.TotalesPagina[p][total];
    }
    EXPECT_EQ(acumulado, r.TotalesFinales[total]);
    EXPECT_EQ(r.TotalesFinales[total],
        TImporte::DesdeTexto(QStringLiteral("3812.50"))); // 125 x 10 + 125 x 20.50

    // As printed: the transport from the second page, "Total Página" at the foot of every page
    // but the last, and the same figures the second time.
    for (int vez = 0; vez < 2; ++vez) {
        const auto transp = textos(r, QStringLiteral("QrLblTransp6"));
        const auto pie = textos(r, QStringLiteral("QrLblTtlPag6"));
        const auto pagina = textos(r, QStringLiteral("QRLblPagina"));
        EXPECT_FALSE(transp.contains(0));
        EXPECT_EQ(
            transp.value(1).value(0), FormatearNumero(GetMascaraImporte(), r.Transporte[1][total]));
        EXPECT_TRUE(pie.contains(0));
        EXPECT_FALSE(pie.contains(int(paginas.size()) - 1));
        EXPECT_EQ(pagina.value(0).value(0), QStringLiteral("Página : 1"));
    }
    const auto ttl = textos(r, QStringLiteral("QrLblTtlTtl6"));
    EXPECT_EQ(ttl.last().value(0), QStringLiteral("3.812,50"));
}

TEST_F(PaginasTest, CancelarDetieneLaSentenciaQueElServidorEstaEjecutando)
{
    // The book's connection would wait for a lock far longer than this test takes.
    EjecutarEnUnidad({ QStringLiteral("SET SESSION lock_wait_timeout = 120") });
    // Another workstation holds Facturas: the build's read of it waits on the server.
    platform::Connection otro(nullptr, QStringLiteral("libroiva_otro_puesto"));
    ASSERT_TRUE(testsupport::openOnTestServer(&otro, databaseName()));
    {
        QSqlQuery q(otro.sqlDatabase());
        ASSERT_TRUE(q.exec(QStringLiteral("LOCK TABLES Facturas WRITE")));
    }
    // "Cancelar" of the progress window, once it is up and the statement has waited a while.
    QElapsedTimer reloj;
    reloj.start();
    qint64 cancelado = -1;
    QTimer vigia;
    vigia.setInterval(50);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (cancelado >= 0 || reloj.elapsed() < 1500)
            return;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<QProgressDialog *>(w); p && p->isVisible())
                if (auto *b = p->findChild<QPushButton *>()) {
                    cancelado = reloj.elapsed();
                    b->click();
                }
    });
    vigia.start();
    MsjGuion guion;
    EXPECT_FALSE(ArmarDatosLibroIVA(opciones(), true));
    const qint64 fin = reloj.elapsed();
    vigia.stop();
    {
        QSqlQuery q(otro.sqlDatabase());
        EXPECT_TRUE(q.exec(QStringLiteral("UNLOCK TABLES")));
    }
    ASSERT_GE(cancelado, 0) << "the progress window shows while the statement waits";
    EXPECT_LT(fin - cancelado, 5000) << "stopped at once, not when the lock came free";
    EXPECT_TRUE(guion.textos().isEmpty());
    for (const char *t : { "TmpLIVAIds", "TmpCompLIVA", "OTTmp" })
        EXPECT_THROW(
            EjecutarEnUnidad({ QStringLiteral("SELECT 1 FROM %1 LIMIT 0").arg(QLatin1String(t)) }),
            platform::DatabaseError)
            << t;
    // The connection goes on as before: the whole book builds.
    TLibroIVARpt r;
    ASSERT_TRUE(r.Armar(opciones()));
    EXPECT_EQ(r.Lineas.size(), 250u);
}

TEST_F(PaginasTest, PrimeraPaginaDeLaSucursalConNumeracionConsecutiva)
{
    MsjGuion guion;
    TOpcionesLibroIVA o = opciones();
    o.PaginasConsecutivas = true;
    o.ProximaPagina = 7;
    TLibroIVARpt r;
    ASSERT_TRUE(r.Armar(o));
    const auto pagina = textos(r, QStringLiteral("QRLblPagina"));
    EXPECT_EQ(pagina.value(0).value(0), QStringLiteral("Página : 7"));
    EXPECT_EQ(pagina.value(1).value(0), QStringLiteral("Página : 8"));
}

TEST_F(PaginasTest, VistaPreviaAPdfConLosResumenesEnPaginasPropias)
{
    QTemporaryDir dir;
    impresion::VistaAPdf vista(dir.path());
    MsjGuion guion;
    TOpcionesLibroIVA o = opciones();
    o.ResumenPorProvincia = true;
    ImprimirLibroIVA(o);
    ASSERT_EQ(vista.archivos.size(), 1);
    EXPECT_EQ(vista.titulos.value(0),
        QStringLiteral("Libro Ventas del 01-03-2026 al 31-03-2026 (@Clase)"));
    EXPECT_FALSE(
        impresion::RenderizarPagina(vista.archivos[0], QStringLiteral("libroiva")).isNull());
    // The temporary tables are gone.
    EXPECT_THROW(
        EjecutarEnUnidad({ QStringLiteral("SELECT 1 FROM TmpCompLIVA") }), platform::DatabaseError);
}

class CodigoPropioTest : public LibroIVATest
{
protected:
    void sembrarLibro() override
    {
        exec("INSERT INTO LibroIvaFormatos (Id_LibroIVAFormato, NombreFormato, Titulo, "
             "Col1_Titulo, Col1_Campo, Col1_Ancho, Col2_Titulo, Col2_Campo, Col2_Ancho, "
             "Col3_Titulo, Col3_Campo, Col3_Ancho, Col3_EsImporte, Col3_Totaliza) VALUES (3, "
             "'Propios', 'Libro propio', 'Cod.Propio', 'TipoCustom', 10, 'Nro', "
             "'NroComprobante', 13, 'Total', 'Total', 10, TRUE, TRUE)");
        factura({ 1, 12, "707", "121.00" });
        factura({ 2, 13, "708", "60.50" });
    }
};

TEST_F(CodigoPropioTest, UnCodigoPropioCambiadoEnSuPantallaLlegaALaColumnaDelLibro)
{
    // "Campos Personalizados" from the format editor, its voucher-type screen: invoice A's own
    // code becomes "FAC-A" and leaving it answers Yes.
    TFrmLibroIVAEditarFormato editor;
    ASSERT_TRUE(editor.Abrir(0, 3));
    MsjGuion guion;
    guion.responderSi();
    bool editado = false;
    QTimer::singleShot(0, [&] {
        auto *ppal
            = qobject_cast<TFrmLibroIVACustomFieldsPpal *>(QApplication::activeModalWidget());
        ASSERT_TRUE(ppal);
        QTimer::singleShot(0, [&] {
            auto *pantalla
                = qobject_cast<TFrmLibroIVACodigosCustom *>(QApplication::activeModalWidget());
            ASSERT_TRUE(pantalla);
            ASSERT_TRUE(pantalla->MyQTmp->locate(QStringLiteral("TipoSistema"), 12));
            pantalla->MyQTmp->edit();
            pantalla->MyQTmp->fieldByName(QStringLiteral("CodCustom"))
                .setAsString(QStringLiteral("FAC-A"));
            pantalla->BtnSalir->click();
            editado = true;
        });
        ppal->BtnTipoComp->click();
        ppal->BtnSalir->click();
    });
    editor.BtnCamposPersonalizados->click();
    ASSERT_TRUE(editado);
    EXPECT_EQ(
        guion.textos(), QStringList { QStringLiteral("Desea guardar los cambios realizados?") });

    // The sales book of March from the menu, format "Propios", previewed to a PDF.
    QTemporaryDir dir;
    impresion::VistaAPdf vista(dir.path());
    bool impreso = false;
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<TFrmLibroIVASeteo *>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        d->ElegirAnio(QStringLiteral("2026"));
        d->CmbMes->setCurrentIndex(2);
        d->ElegirMes(2);
        d->CmbFormato->setCurrentIndex(d->CmbFormato->findText(QStringLiteral("Propios")));
        d->ChkResumen->setChecked(false);
        d->BtnImprimir->click();
        impreso = true;
        d->BtnCancelar->click();
    });
    ComandoMenu(QStringLiteral("ActCompLIVAVentas"))();
    ASSERT_TRUE(impreso);
    ASSERT_EQ(vista.archivos.size(), 1);
    const QStringList lineas = impresion::TextoPdf(vista.archivos[0]).split(u'\n');
    const auto linea = [&](const QString &nro) {
        for (const QString &l : lineas)
            if (l.contains(nro))
                return l.simplified();
        return QString();
    };
    // The own code in its column beside each voucher; the invoice B keeps the default code.
    EXPECT_TRUE(linea(QStringLiteral("00000707")).startsWith(QStringLiteral("FAC-A ")))
        << lineas.join(u'\n').toStdString();
    EXPECT_FALSE(linea(QStringLiteral("00000708")).contains(QStringLiteral("FAC-A")));
    EXPECT_FALSE(linea(QStringLiteral("00000708")).isEmpty());
}

TEST_F(LibroIVARptTest, SinComprobantesOFormatoAvisaYNoMuestraNada)
{
    QTemporaryDir dir;
    impresion::VistaAPdf vista(dir.path());
    MsjGuion guion;
    ImprimirLibroIVA(opciones());
    EXPECT_EQ(guion.textos(),
        (QStringList { QStringLiteral("No se encuentran comprobantes en el periodo") }));
    guion.limpiar();
    TOpcionesLibroIVA o = opciones();
    o.IdFormato = 99; // deleted after it was chosen
    ImprimirLibroIVA(o);
    EXPECT_EQ(guion.textos(),
        (QStringList { QStringLiteral("No se encuentra Formatdo de Libro de IVA") }));
    EXPECT_TRUE(vista.archivos.isEmpty());
}

} // namespace
