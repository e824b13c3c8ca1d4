// The final save of the invoicing screen on drafts typed into the screen: what one unit of work
// stores, that a failure anywhere inside it stores nothing and takes no number, the draft held
// against the purge, the fiscal print that fails, the electronic authorisation and what runs
// after the commit.

#include "invoicing/grabacionfacturador.h"

#include "companies/dtmodempresas.h"
#include "foundation/parametrossql.h"
#include "invoicing/calculoborrador.h"
#include "invoicing/complementoscomprobante.h"
#include "invoicing/dialogosgrilla.h"
#include "invoicing/empresaborrador.h"
#include "invoicing/iniccomprobante.h"
#include "invoicing/interfacesfacturador.h"
#include "invoicing/pantalla/menurenglones.h"
#include "invoicing/pasosgrabacion.h"
#include "invoicing/renglonarticulo.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/idletimeout.h"
#include "tests/invoicing/grabacion_prueba.h"
#include "tests/invoicing/grabacioncompleta_esperada.h"

#include "tests/support/conexionporrelevo.h"
#include "tests/support/procesohijo.h"
#include "tests/support/testdb.h"

#include <QAction>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <array>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace pruebas {
namespace {

using TPasoHook = platform::Hook<bool(TEdicionComprobante &, const TRComprobante &)>;

constexpr char kVarBase[] = "CORVANTA_GRABACION_BASE";
constexpr char kVarCantidad[] = "CORVANTA_GRABACION_CANTIDAD";
constexpr char kVarLargada[] = "CORVANTA_GRABACION_LARGADA";

class GrabacionTest : public GrabacionFacturadorTest
{
protected:
    // A sales invoice of two articles to customer C40.
    TFrmFacturador &factura()
    {
        return comprobante(TFacturador::TFFactArticulos, "C40", { { "A1", "2" }, { "A2", "3" } });
    }
    int tipoBorrador() { return textoCabecera("Tipo").toInt(); }
    int tipoBorrador(const TEdicionComprobante &ed)
    {
        return int(ed.MyQCompTMP()->fieldByName(QStringLiteral("Tipo")).asInteger());
    }
    // Another connection's statement, refused after a second of waiting for a lock: false then.
    bool otraConexionPuede(const QString &sql)
    {
        QSqlQuery q(db());
        q.exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
        return q.exec(sql);
    }
    // Eight workstations, each a process of its own running the child test `filtro` with the
    // database in the variable varBase: they start saving together once all are ready, and each
    // must end without a failure.
    void ochoPuestosALaVez(const char *filtro, const char *varBase, int cada)
    {
        QTemporaryDir dir;
        const QString largada = dir.filePath(QStringLiteral("largada"));
        std::vector<std::unique_ptr<testsupport::ProcesoHijo>> puestos;
        for (int p = 0; p < 8; ++p)
            puestos.push_back(
                std::make_unique<testsupport::ProcesoHijo>(QString::fromLatin1(filtro),
                    QMap<QString, QString> { { QString::fromLatin1(varBase), databaseName() },
                        { QString::fromLatin1(kVarCantidad), QString::number(cada) },
                        { QString::fromLatin1(kVarLargada), largada } }));
        for (auto &p : puestos)
            ASSERT_TRUE(p->esperarMarca("LISTO", 120000)) << p->salida().toStdString();
        {
            QFile f(largada);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        for (auto &p : puestos) {
            ASSERT_TRUE(p->esperarMarca("FIN", 240000)) << p->salida().toStdString();
            EXPECT_TRUE(p->salida().contains("FIN 0")) << p->salida().toStdString();
        }
    }
    // The customer's account equals, to the cent, the vouchers sold to it, and each voucher has its
    // one movement with its number.
    void cuentaIgualASusComprobantes(qint64 comprobantes)
    {
        EXPECT_EQ(entero("SELECT COUNT(*) FROM Facturas WHERE Id_Empresa = 40"), comprobantes);
        EXPECT_EQ(entero("SELECT COUNT(*) FROM CCEmpre WHERE Id_Empresa = 40"), comprobantes);
        EXPECT_EQ(entero("SELECT COUNT(*) FROM Facturas F WHERE Id_Empresa = 40 AND NOT EXISTS ("
                         "SELECT 1 FROM CCEmpre C WHERE C.Id_Comprobante = F.Id_Comprobante AND "
                         "C.Importe = F.Total AND C.NroComprobante = F.NroComprobante AND "
                         "C.Estado = 20)"),
            0);
        const TImporte vendido
            = importe("SELECT IFNULL(SUM(Total), 0) FROM Facturas WHERE Id_Empresa = 40");
        EXPECT_EQ(importe("SELECT IFNULL(SUM(Importe), 0) FROM CCEmpre WHERE Id_Empresa = 40 AND "
                          "Estado NOT IN (3, 22)"),
            vendido);
        EXPECT_EQ(importe("SELECT IFNULL(SUM(Saldo), 0) FROM CCEmpreInxSaldos WHERE Id_Emp = 40 "
                          "AND Id_Entidad = 5"),
            vendido);
        EXPECT_EQ(valor("SELECT CONCAT(COUNT(*), '|', MIN(Estado)) FROM CCEmpreInxSaldos WHERE "
                        "Id_Emp = 40 AND Id_Entidad = 5")
                      .toString(),
            QStringLiteral("1|20"));
    }
};

TEST_F(GrabacionTest, UnaFacturaSeGuardaConSuNumeroYElBorradorQueda)
{
    TFrmFacturador &frm = factura();
    const int tipo = tipoBorrador();
    const qint64 proximo = proximoNro(tipo);
    MsjGuion guion;
    ASSERT_TRUE(GrabarComprobanteFacturador(FrmFacturador->Edicion()))
        << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(guion.textos(), QStringList());

    EXPECT_EQ(filas("Facturas"), 1);
    const qint64 id = entero("SELECT Id_Comprobante FROM Facturas");
    EXPECT_EQ(frm.Edicion().IdUltCompGenerado, id);
    EXPECT_EQ(valor("SELECT NroComprobante FROM Facturas").toString(), QString::number(proximo));
    EXPECT_EQ(proximoNro(tipo), proximo + 1);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Ventas WHERE NroComprobante = "
                  + QString::number(proximo) + " AND Id_Comprobante = " + QString::number(id)),
        2);
    // The draft stays, with the number and the stored line ids written back.
    EXPECT_EQ(textoCabecera("Numero"), QString::number(proximo));
    EXPECT_EQ(entero("SELECT COUNT(*) FROM TMP_ComprobanteDetalle WHERE Id_TmpComp = " + idTmp()
                  + " AND Id_CompDetalle IN (SELECT Id_Venta FROM Ventas)"),
        2);
}

// After the save the screen's header is the draft's row as stored (the number, the voucher it
// became, the stock mark), although the save does not read it again; a later edit of the number
// is written.
TEST_F(GrabacionTest, LaCabeceraDeLaPantallaQuedaComoElBorradorGuardado)
{
    TFrmFacturador &frm = factura();
    MsjGuion guion;
    ASSERT_TRUE(GrabarComprobanteFacturador(frm.Edicion()))
        << guion.textos().join(u'\n').toStdString();
    platform::Query &cab = *frm.Edicion().MyQCompTMP();
    EXPECT_FALSE(cab.isEditing());
    platform::Query guardada(DtMod->MyConnection);
    guardada.setSql(
        { QStringLiteral("SELECT * FROM TMP_Comprobante WHERE Id_TmpComp = ") + idTmp() });
    guardada.open();
    ASSERT_FALSE(guardada.isEmpty());
    ASSERT_FALSE(textoCabecera("Numero").isEmpty());
    for (int i = 0; i < guardada.fieldCount(); ++i) {
        const QString columna = guardada.field(i).name();
        if (columna == QLatin1String("ChkValidate")) // the heartbeat's
            continue;
        EXPECT_EQ(cab.fieldByName(columna).asString(), guardada.field(i).asString())
            << columna.toStdString();
    }

    cab.edit();
    cab.fieldByName(QStringLiteral("Numero")).setAsString(QString());
    cab.post();
    EXPECT_EQ(textoCabecera("Numero"), QString());
}

// The voucher being edited is saved without any window: an edit alone starts the voucher for
// the customer, takes two articles, is recalculated and stored through the same save.
TEST_F(GrabacionTest, UnaEdicionSinVentanaGuardaSuComprobante)
{
    ASSERT_TRUE(FrmFacturador.isNull());
    TEdicionComprobante ed;
    ed.TipoFacturador = TFacturador::TFFactArticulos;
    ed.InicFacturador();
    TREmpresa cliente;
    ASSERT_TRUE(CargarEmpresa(EmpOrdXId, 40, cliente));
    ed.Emp = cliente;
    CargarEmpresaEnCompTMP(ed, cliente);
    AsignarTipoPrecio(ed, cliente);
    {
        MsjGuion guion; // notices of the start are not asked
        ASSERT_TRUE(InicComprobante(ed)) << guion.textos().join(u'\n').toStdString();
    }
    platform::Query &d = *ed.MyQCompDetTMP();
    for (const auto &[idArticulo, cantidad] : { std::pair { 1, "2" }, std::pair { 2, "3" } }) {
        TRArticulo art;
        ASSERT_TRUE(CargarArticulo(ArtOrdXId, idArticulo, art));
        d.append();
        d.fieldByName(QStringLiteral("NroRenglon")).setAsInteger(d.recordCount() + 1);
        InicializarRenglonTmp(ed, art);
        d.fieldByName(QStringLiteral("Cantidad")).setAsDecimal(QString::fromLatin1(cantidad));
        d.post();
        // Priced from the article's base price, as the grid does when the code is typed.
        const bool conIVA
            = ed.MyQCompTMP()->fieldByName(QStringLiteral("FConIVAIncluido")).asBoolean();
        CalcularItem(ed, conIVA, PreciosConIVA(ed),
            TImporte::DesdeTexto(d.fieldByName(QStringLiteral("PrecioBase")).asString()));
    }
    RecalcularItems(ed, false);
    const TImporte total = CalcularTotalesComprobante(ed);
    ASSERT_GT(total, TImporte());
    const int tipo = tipoBorrador(ed);
    const qint64 proximo = proximoNro(tipo);

    // No one sits at a window to answer the print's questions: the voucher is stored, not printed.
    ed.MuestraDlgs = false;
    MsjGuion guion;
    ASSERT_TRUE(GrabarComprobanteFacturador(ed)) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(FrmFacturador.isNull());
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TFrmFacturador *>(w), nullptr);

    // The header with its number, customer and total; the numerator moved on by one.
    ASSERT_EQ(filas("Facturas"), 1);
    const QString id = QString::number(ed.IdUltCompGenerado);
    EXPECT_EQ(entero("SELECT Id_Comprobante FROM Facturas"), ed.IdUltCompGenerado);
    EXPECT_EQ(valor("SELECT CONCAT(Id_Empresa, '|', NroComprobante) FROM Facturas").toString(),
        QStringLiteral("40|%1").arg(proximo));
    EXPECT_EQ(importe("SELECT Total FROM Facturas"), total);
    EXPECT_EQ(proximoNro(tipo), proximo + 1);
    // The lines, the VAT rows (the amount the header carries) and the stock that left.
    EXPECT_EQ(valor("SELECT GROUP_CONCAT(CONCAT(Id_Articulo, 'x', ROUND(Cantidad)) ORDER BY "
                    "Id_Articulo) FROM Ventas WHERE Id_Comprobante = "
                  + id)
                  .toString(),
        QStringLiteral("1x2,2x3"));
    EXPECT_GT(filas("ComprobantesTasasIVA"), 0);
    EXPECT_EQ(
        importe("SELECT SUM(ImporteIVA) FROM ComprobantesTasasIVA WHERE Id_Comprobante = " + id),
        importe("SELECT ImporteIVAFinal FROM TMP_Comprobante WHERE Id_TmpComp = "
            + QString::number(ed.IdCompTmp())));
    EXPECT_EQ(valor("SELECT GROUP_CONCAT(CONCAT(Id_Articulo, ':', ROUND(StkComp)) ORDER BY "
                    "Id_Articulo) FROM Stock WHERE Id_Comp = "
                  + id)
                  .toString(),
        QStringLiteral("1:-2,2:-3"));
}

// A statement refused by the server at any step inside the unit, a step that refuses, a step
// that throws: no voucher row, no line, the numerator unmoved and the draft as it was; the next
// save takes the very number the failed ones did not.
TEST_F(GrabacionTest, UnaFallaEnCualquierPasoNoGuardaNadaNiConsumeNumero)
{
    factura();
    const int tipo = tipoBorrador();
    const qint64 proximo = proximoNro(tipo);
    const auto comprobarNada = [&](const std::string &caso, const QString &mensaje) {
        SCOPED_TRACE(caso);
        const QString antes = fotoBorrador();
        MsjGuion guion;
        EXPECT_FALSE(GrabarComprobanteFacturador(FrmFacturador->Edicion()));
        EXPECT_TRUE(guion.textos().join(u'\n').contains(mensaje))
            << guion.textos().join(u'\n').toStdString();
        for (const char *tabla : { "Facturas", "ComprobantesINX", "Ventas", "ComprobantesTasasIVA",
                 "ComprobantesFacturasOtrosTributos", "ComprobantesCalc", "Stock",
                 "ComprobantesIMG" })
            EXPECT_EQ(filas(tabla), 0) << tabla;
        EXPECT_EQ(proximoNro(tipo), proximo);
        EXPECT_EQ(fotoBorrador().toStdString(), antes.toStdString());
    };

    // Every table the unit writes refuses its first row in turn.
    for (const char *tabla :
        { "Facturas", "Ventas", "ComprobantesTasasIVA", "ComprobantesCalc", "Stock" }) {
        exec(QStringLiteral("CREATE TRIGGER rechazo BEFORE INSERT ON %1 FOR EACH ROW "
                            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'rechazado'")
                 .arg(QString::fromLatin1(tabla)));
        comprobarNada(tabla, QStringLiteral("no se guardó nada"));
        exec("DROP TRIGGER rechazo");
    }
    {
        TPasoHook::Function rechaza
            = [](TEdicionComprobante &, const TRComprobante &) { return false; };
        platform::ScopedHook<bool(TEdicionComprobante &, const TRComprobante &)> h(
            pasos().ActualizarEntregadosComprobanteBase, rechaza);
        comprobarNada("paso que rechaza", QStringLiteral("no se guardó nada"));
    }
    {
        platform::ScopedHook<bool(TEdicionComprobante &, const TRComprobante &)> h(
            pasos().ActualizarEntregadosComprobanteBase,
            [](TEdicionComprobante &, const TRComprobante &) -> bool {
                throw platform::DatabaseError(QStringLiteral("sentencia rechazada"));
            });
        comprobarNada("paso que lanza", QStringLiteral("sentencia rechazada"));
    }

    MsjGuion guion;
    ASSERT_TRUE(GrabarComprobanteFacturador(FrmFacturador->Edicion()))
        << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(valor("SELECT NroComprobante FROM Facturas").toString(), QString::number(proximo));
}

// The workstation's connection dropped in the middle of the unit: the server undoes it.
TEST_F(GrabacionTest, UnaConexionCaidaEnMedioNoDejaNada)
{
    factura();
    const int tipo = tipoBorrador();
    const qint64 proximo = proximoNro(tipo);
    const qint64 conexion = [] {
        platform::Query q(DtMod->MyConnection);
        q.setSqlText(QStringLiteral("SELECT CONNECTION_ID() AS Id"));
        q.open();
        return q.fieldByName(QStringLiteral("Id")).asInteger();
    }();
    platform::ScopedHook<bool(TEdicionComprobante &, const TRComprobante &)> h(
        pasos().ActualizarEntregadosComprobanteBase,
        [&](TEdicionComprobante &, const TRComprobante &) {
            exec(QStringLiteral("KILL CONNECTION %1").arg(conexion));
            return true;
        });
    MsjGuion guion;
    EXPECT_FALSE(GrabarComprobanteFacturador(FrmFacturador->Edicion()));
    EXPECT_TRUE(guion.textos().join(u'\n').contains(QStringLiteral("no se guardó nada")))
        << guion.textos().join(u'\n').toStdString();
    for (const char *tabla : { "Facturas", "ComprobantesINX", "Ventas", "ComprobantesCalc" })
        EXPECT_EQ(filas(tabla), 0) << tabla;
    EXPECT_EQ(proximoNro(tipo), proximo);
    EXPECT_EQ(
        entero("SELECT COUNT(*) FROM TMP_ComprobanteDetalle WHERE Id_TmpComp = " + idTmp()), 2);
    DtMod->MyConnection->close();
    EXPECT_TRUE(DtMod->MyConnection->open());
}

// Inside the unit the draft is held: another workstation's purge waits instead of taking it. A
// draft already purged stops the save before anything is written.
TEST_F(GrabacionTest, ElBorradorSeRetieneDuranteLaGrabacionYSinElNoSeGuarda)
{
    factura();
    bool purgado = true;
    {
        platform::ScopedHook<bool(TEdicionComprobante &, const TRComprobante &)> h(
            pasos().ActualizarEntregadosComprobanteBase,
            [&](TEdicionComprobante &, const TRComprobante &) {
                purgado = otraConexionPuede(
                    QStringLiteral("DELETE FROM TMP_Comprobante WHERE Id_TmpComp = ") + idTmp());
                return true;
            });
        MsjGuion guion;
        ASSERT_TRUE(GrabarComprobanteFacturador(FrmFacturador->Edicion()))
            << guion.textos().join(u'\n').toStdString();
    }
    EXPECT_FALSE(purgado);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM TMP_Comprobante WHERE Id_TmpComp = " + idTmp()), 1);

    cerrar();
    factura();
    exec(QStringLiteral("DELETE FROM TMP_Comprobante WHERE Id_TmpComp = ") + idTmp());
    MsjGuion guion;
    EXPECT_FALSE(GrabarComprobanteFacturador(FrmFacturador->Edicion()));
    EXPECT_EQ(guion.textos(), QStringList { MensajeComprobanteTmpPerdido() });
    EXPECT_EQ(filas("Facturas"), 1);
}

// A fiscal point of sale: the printer that cannot be opened stops the save silently; a print
// that fails leaves the voucher annulled with the printer's number, no payment and no stock, and
// the save fails so that the screen keeps the draft; a print that works is paid for and nothing
// else (no authorisation, no layout print).
TEST_F(GrabacionTest, ImpresoraFiscal)
{
    TFrmFacturador &frm = factura();
    frm.Edicion().EsFiscal = true;
    int cobros = 0, impresiones = 0;
    platform::ScopedHook<void(TEdicionComprobante &, TRComprobante &)> cobro(
        pasos().ProcesarCobroComprobante,
        [&](TEdicionComprobante &, TRComprobante &) { ++cobros; });
    platform::ScopedHook<void(const TRComprobante &, bool, bool)> impresion(
        pasos().ImprimirComprobanteFacturador,
        [&](const TRComprobante &, bool, bool) { ++impresiones; });
    {
        MsjGuion guion;
        EXPECT_FALSE(GrabarComprobanteFacturador(FrmFacturador->Edicion()));
        EXPECT_EQ(guion.textos(), QStringList());
        EXPECT_EQ(filas("Facturas"), 0);
    }

    platform::ScopedHook<bool(qint32)> abre(pasos().InicializarImpFiscal, [](qint32 ptoVta) {
        EXPECT_EQ(ptoVta, 1);
        return true;
    });
    bool imprime = false;
    QString nro = QStringLiteral("77");
    platform::ScopedHook<bool(TEdicionComprobante &)> fiscal(
        pasos().ImprimirComprobanteFiscal, [&](TEdicionComprobante &) {
            exec(QStringLiteral("UPDATE TMP_Comprobante SET Numero = '%1' WHERE Id_TmpComp = %2")
                     .arg(nro, idTmp()));
            return imprime;
        });
    {
        MsjGuion guion;
        EXPECT_FALSE(GrabarComprobanteFacturador(FrmFacturador->Edicion()));
        EXPECT_TRUE(guion.textos().join(u'\n').contains(QStringLiteral("anulado")))
            << guion.textos().join(u'\n').toStdString();
    }
    EXPECT_EQ(valor("SELECT CONCAT(Estado, '|', NroComprobante) FROM Facturas").toString(),
        QStringLiteral("3|77"));
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Ventas WHERE Estado <> 3"), 0);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Ventas"), 2);
    EXPECT_EQ(filas("Stock"), 0);
    EXPECT_EQ(cobros, 0);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM TMP_Comprobante WHERE Id_TmpComp = " + idTmp()), 1);

    imprime = true;
    nro = QStringLiteral("78");
    frm.Edicion().MuestraDlgs = true;
    frm.Edicion().EsWS = true;
    MsjGuion guion;
    ASSERT_TRUE(GrabarComprobanteFacturador(FrmFacturador->Edicion()))
        << guion.textos().join(u'\n').toStdString();
    ASSERT_EQ(guion.textos().size(), 1);
    EXPECT_TRUE(guion.textos().first().startsWith(QStringLiteral("Se generado el comprobante ")));
    EXPECT_TRUE(guion.textos().first().endsWith(QStringLiteral(" - 78")));
    EXPECT_EQ(valor("SELECT Estado FROM Facturas WHERE NroComprobante = '78'").toInt() == 3, false);
    EXPECT_EQ(cobros, 1);
    EXPECT_EQ(impresiones, 0);
}

// An electronic voucher is stored unauthorised; the authorisation after the commit gives it the
// agency's number, the numerator moves past it and the print shows it. A refused authorisation
// leaves the voucher stored and tells the screen.
TEST_F(GrabacionTest, AutorizacionElectronica)
{
    TFrmFacturador &frm = factura();
    frm.Edicion().EsWS = true;
    frm.Edicion().MuestraDlgs = true;
    const int tipo = tipoBorrador();
    const qint64 proximo = proximoNro(tipo);
    bool acepta = true;
    QString impreso;
    platform::ScopedHook<void(const TRComprobante &, bool, bool)> impresion(
        pasos().ImprimirComprobanteFacturador, [&](const TRComprobante &c, bool electronico, bool) {
            EXPECT_TRUE(electronico);
            impreso = c.NroComprobante;
        });
    platform::ScopedHook<bool(qint32)> autoriza(pasos().AutorizarComprobanteFE, [&](qint32 id) {
        EXPECT_EQ(
            valor(QStringLiteral("SELECT NroComprobante FROM Facturas WHERE Id_Comprobante = %1")
                      .arg(id))
                .toString(),
            QStringLiteral("Sin Autorizar"));
        if (acepta)
            exec(QStringLiteral(
                "UPDATE Facturas SET NroComprobante = '41' WHERE Id_Comprobante = %1")
                     .arg(id));
        return acepta;
    });
    const auto pendiente = [&](const MsjGuion &guion) {
        return guion.textos().contains(
            QStringLiteral("El comprobante %1 queda pendiente de autorización de AFIP: se imprime "
                           "como no autorizado. Autorícelo desde \"Comprobantes Electrónicos\".")
                .arg(GetNombreComprobante(quint8(tipo))));
    };
    {
        MsjGuion guion;
        guion.responderSi();
        ASSERT_TRUE(GrabarComprobanteFacturador(FrmFacturador->Edicion()))
            << guion.textos().join(u'\n').toStdString();
        EXPECT_EQ(guion.textos().first(), QStringLiteral("Autorizar comprobante electrónico?."));
        EXPECT_FALSE(pendiente(guion));
    }
    EXPECT_EQ(proximoNro(tipo), 42);
    EXPECT_EQ(impreso, QStringLiteral("41"));
    EXPECT_FALSE(frm.Edicion().CanceloAutorizFE);
    EXPECT_EQ(textoCabecera("Numero"), QStringLiteral("41"));

    acepta = false;
    exec(QStringLiteral("UPDATE NumeradoresComprobantes SET ProximoNro = %1 WHERE Id_PtoVta = 1 "
                        "AND Tipo = %2")
             .arg(proximo)
             .arg(tipo));
    {
        TFrmFacturador &otra = factura();
        otra.Edicion().EsWS = true;
        otra.Edicion().MuestraDlgs = true;
        MsjGuion guion;
        guion.responderSi();
        ASSERT_TRUE(GrabarComprobanteFacturador(FrmFacturador->Edicion()));
        EXPECT_TRUE(otra.Edicion().CanceloAutorizFE);
        // the user is told that it stays pending
        EXPECT_TRUE(pendiente(guion)) << guion.textos().join(u'\n').toStdString();
    }
    EXPECT_EQ(proximoNro(tipo), proximo);
    EXPECT_EQ(impreso, QStringLiteral("Sin Autorizar"));
    EXPECT_EQ(filas("Facturas"), 2);

    // declined: pending as well
    TFrmFacturador &tercera = factura();
    tercera.Edicion().EsWS = true;
    tercera.Edicion().MuestraDlgs = true;
    MsjGuion guion;
    guion.responderNo();
    ASSERT_TRUE(GrabarComprobanteFacturador(FrmFacturador->Edicion()));
    EXPECT_TRUE(pendiente(guion)) << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(filas("Facturas"), 3);
}

// What follows the commit runs in the Part's order, with the voucher committed and no lock held
// (another workstation takes the numerator and the draft at once); a step that fails there is
// told and the save still counts as done.
TEST_F(GrabacionTest, LoQueSigueAlGuardadoCorreSinBloqueos)
{
    TFrmFacturador &frm = factura();
    frm.Edicion().MuestraDlgs = true;
    frm.Edicion().ActUsaExpedicion->setEnabled(true);
    frm.Edicion().ActUsaExpedicion->setVisible(true);
    frm.Edicion().ActMailEnviarComprobantes->setEnabled(true);
    exec("UPDATE Sucursales SET ImprimeInformeImpagosDespuesDeFacturar = 1 WHERE Id_Sucursal = 1");
    ASSERT_TRUE(PosicionarSucursal(1));
    QStringList pasosCorridos;
    const auto libre = [&](const char *paso) {
        pasosCorridos << QString::fromLatin1(paso);
        EXPECT_EQ(filas("Facturas"), 1) << paso;
        EXPECT_TRUE(otraConexionPuede(QStringLiteral(
            "SELECT * FROM NumeradoresComprobantes WHERE Id_PtoVta = 1 FOR UPDATE NOWAIT")))
            << paso;
        EXPECT_TRUE(otraConexionPuede(
            QStringLiteral("SELECT * FROM TMP_Comprobante WHERE Id_TmpComp = %1 FOR UPDATE NOWAIT")
                .arg(idTmp())))
            << paso;
    };
    platform::ScopedHook<void(TEdicionComprobante &, TRComprobante &)> cobro(
        pasos().ProcesarCobroComprobante,
        [&](TEdicionComprobante &, TRComprobante &) { libre("cobro"); });
    platform::ScopedHook<void(const TRComprobante &)> expedicion(
        pasos().InsertarComprobanteExpedicion, [&](const TRComprobante &) {
            libre("expedicion");
            throw platform::DatabaseError(QStringLiteral("sin expedición"));
        });
    platform::ScopedHook<void(const TRComprobante &, bool, bool)> impresion(
        pasos().ImprimirComprobanteFacturador,
        [&](const TRComprobante &, bool, bool) { libre("impresion"); });
    QObject::connect(frm.Edicion().ActMailEnviarComprobantes, &QAction::triggered, [&] {
        libre("mail");
        EXPECT_EQ(frm.Edicion().CMail.IdComprobante, frm.Edicion().IdUltCompGenerado);
    });
    platform::ScopedHook<void(qint32, const SetOfTipoComprobante &)> impagos(
        pasos().ImprimirImpagosDeEmpresa, [&](qint32 empresa, const SetOfTipoComprobante &) {
            EXPECT_EQ(empresa, 40);
            libre("impagos");
        });
    MsjGuion guion;
    ASSERT_TRUE(GrabarComprobanteFacturador(FrmFacturador->Edicion()));
    EXPECT_EQ(
        pasosCorridos, QStringList({ "cobro", "expedicion", "impresion", "mail", "impagos" }));
    ASSERT_EQ(guion.textos().size(), 1);
    EXPECT_TRUE(guion.textos().first().contains(QStringLiteral("quedó guardado")));
    EXPECT_TRUE(guion.textos().first().contains(QStringLiteral("sin expedición")));
}

// What each kind of voucher stores, row by row, in one save: the header, its lines, VAT rows,
// other taxes, the companion tables, stock and scanned pictures; the draft stays with its lines.
TEST_F(GrabacionTest, CadaTipoDeComprobanteGuardaSusFilas)
{
    exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
         "CodCondIVA, TipoDocumento, CUIT, TipoPrecio, Id_Pais, CodigoProvincia, CuentaCC, "
         "Divisa, Estado) VALUES (44, 5, 1, 'F44', 'Final', 'C', 5, 80, '20111111112', 2, 200, 3, "
         "0, 'P', 20)");
    platform::ScopedHook<bool(const QString &, QString &, QString &)> numeroCompra(
        ServiciosFacturador().PedirNroCompLegal, [](const QString &, QString &pv, QString &nro) {
            pv = QStringLiteral("0007");
            nro = QStringLiteral("123");
            return true;
        });
    platform::ScopedHook<TModalResult(TDateTime &, TDateTime &, TDateTime &)> fechasCompra(
        ServiciosFacturador().PedirFechasCompra, [](TDateTime &f, TDateTime &l, TDateTime &v) {
            f = l = v = QDateAFecha(QDate::currentDate());
            return TModalResult(QMessageBox::Ok);
        });
    // A vehicle article with one vehicle available, picked by the grid's vehicle browser.
    exec("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, CodigoExtenso, Descripcion, "
         "PrecioVenta1, Divisa, Id_TasaIVA, PorcentajeAlicuotaIVA, GravadoIVA, EsPVenta, "
         "TipoArticulo, Estado) VALUES (6, 5, 'V6', '', 'Camioneta', 1000, 'P', 5, 21, 100, 1, 6, "
         "20)");
    exec("INSERT INTO Vehiculos (Id_Vehiculo, Id_Entidad, Id_Articulo, Patente, Estado) VALUES "
         "(1, 5, 6, 'AA100AA', 33), (2, 5, 6, 'AA200AA', 33)");
    QStringList titulosVehiculos;
    platform::ScopedHook<int(const QString &, bool, qint64, const SetOfByte &, QString &)>
        vehiculos(DialogosGrilla().MostrarVehiculos,
            [&](const QString &titulo, bool, qint64, const SetOfByte &, QString &ids) {
                titulosVehiculos << titulo;
                ids = QStringLiteral("1");
                return 1;
            });
    // A cheque store that records its calls and writes its own tables through the save's
    // connection, as the treasury's does.
    QList<TRRechazoCheque> rechazos;
    platform::ScopedHook almacen(ServiciosAlmacenCheques().RechazarCheque,
        [&](const TRRechazoCheque &r) -> std::optional<TRChequeRechazado> {
            rechazos << r;
            auto q = ConsultaDtMod(
                { QStringLiteral("UPDATE Cheques SET Estado = 44 WHERE Id_Cheque = :id") });
            q->paramByName(QStringLiteral("id")).setAsInteger(r.IdCheque);
            q->execSql();
            auto cc = ConsultaDtMod(
                { QStringLiteral("UPDATE CCEmpre SET Estado = 22 WHERE "
                                 "(Id_SubComprobante = :id) AND (TipoComprobante = 96)") });
            cc->paramByName(QStringLiteral("id")).setAsInteger(r.IdCheque);
            cc->execSql();
            return TRChequeRechazado { 'P', imp("150.25"), imp("1") };
        });
    const auto chequesRechazados = [&] {
        rechazos.clear();
        FrmFacturador->Edicion().AChequesRech[0] = 11;
        FrmFacturador->Edicion().AChequesRech[3] = 12;
    };
    const auto comprobarCheques = [&](bool deCliente) {
        return [&, deCliente](const QString &id) {
            ASSERT_EQ(rechazos.size(), 2);
            EXPECT_EQ(rechazos[0].IdCheque, 11);
            EXPECT_EQ(rechazos[1].IdCheque, 12);
            for (const TRRechazoCheque &r : rechazos) {
                EXPECT_EQ(QString::number(r.IdComprobante), id);
                EXPECT_EQ(r.DevueltoAlCliente, deCliente);
                EXPECT_EQ(r.EnCartera, !deCliente);
            }
            EXPECT_EQ(columna("SELECT CONCAT_WS('|', Id_Comprobante, ModoPago, Importe, "
                              "Id_ComprobanteModoPago) FROM ComprobantesFormaPagoDetalle "
                              "ORDER BY Id_ComprobanteModoPago"),
                QStringList({ id + "|2|150.250000000|11", id + "|2|150.250000000|12" }));
            exec("DELETE FROM ComprobantesFormaPagoDetalle");
        };
    };
    struct Caso
    {
        const char *nombre;
        TFacturador modo;
        const char *empresa;
        std::function<void()> preparar;
        // Rows of the voucher in Ventas, ComprobantesTasasIVA, ComprobantesFacturasOtrosTributos,
        // ComprobantesCalc, CompDetallesCalc, Stock, ComprobantesIMG; the sign of its total.
        std::array<int, 7> filas;
        int signo;
        // Lines typed, when not the two articles; what else the kind stores, checked by id.
        std::vector<std::pair<const char *, const char *>> lineas
            = { { "A1", "2" }, { "A2", "3" } };
        std::function<void(const QString &)> comprobar = {};
    };
    const QStringList tablas { "Ventas", "ComprobantesTasasIVA",
        "ComprobantesFacturasOtrosTributos", "ComprobantesCalc", "CompDetallesCalc", "Stock",
        "ComprobantesIMG" };
    // The companion tables and the stock journal name the voucher Id_Comp.
    const QStringList claves { "Id_Comprobante", "Id_Comprobante", "Id_Comprobante", "Id_Comp",
        "Id_Comp", "Id_Comp", "Id_Comprobante" };
    const std::vector<Caso> casos {
        { "factura A", TFacturador::TFFactArticulos, "C40", {}, { 2, 1, 0, 1, 2, 2, 0 }, 1 },
        { "consumidor final", TFacturador::TFFactArticulos, "F44", {}, { 2, 1, 0, 1, 2, 2, 0 }, 1 },
        { "factura A con percepción e impuesto interno", TFacturador::TFFactArticulos, "C40",
            [&] {
                for (const char *fila : { "(%1, 1, 'Impuestos Internos', 15)",
                         "(%1, 2, 'Percepción IIBB', 7.5)", "(%1, 3, 'Percepción IVA', 0)" })
                    exec(QStringLiteral("INSERT INTO TMP_CompOtrosTributos (Id_TmpComp, "
                                        "Id_Tributo, Concepto, Importe) VALUES ")
                        + QString::fromLatin1(fila).arg(idTmp()));
            },
            { 2, 1, 2, 1, 2, 2, 0 }, 1 },
        { "nota de crédito", TFacturador::TFNCreArticulos, "C40", {}, { 2, 1, 0, 1, 2, 2, 0 }, -1 },
        { "compra con dos imágenes", TFacturador::TFFCompraArticulos, "P43",
            [&] {
                for (const char *jpeg : { "\xff\xd8"
                                          "uno\xff\xd9",
                         "\xff\xd8"
                         "dos\xff\xd9" }) {
                    auto q = ConsultaDtMod({ QStringLiteral("INSERT INTO CompsImgTmp (IdCompTMP, "
                                                            "FileBin) VALUES (:id, :bin)") });
                    q->paramByName(QStringLiteral("id"))
                        .setAsInteger(FrmFacturador->Edicion().IdCompTmp());
                    q->paramByName(QStringLiteral("bin")).setValue(QByteArray(jpeg));
                    q->execSql();
                }
            },
            { 2, 1, 0, 1, 2, 2, 2 }, 1 },
        // No prices: a total of zero; both lines leave the exit deposit.
        { "movimiento de stock", TFacturador::TFEgresoStock, "",
            [&] { FrmFacturador->Edicion().MyQCompDetTMP()->refresh(); }, { 2, 0, 0, 1, 2, 2, 0 },
            0, { { "A1", "2" }, { "A2", "3" } },
            [&](const QString &id) {
                EXPECT_EQ(valor("SELECT GROUP_CONCAT(CONCAT(Id_Articulo, ':', CAST(StkComp AS "
                                "DECIMAL(20,2))) ORDER BY Id_Articulo) FROM Stock WHERE Id_Comp = "
                              + id)
                              .toString(),
                    QStringLiteral("1:-2.00,2:-3.00"));
            } },
        { "venta de un vehículo", TFacturador::TFFactArticulos, "C40",
            [&] {
                FrmFacturador->Edicion().ActUsaVehiculos->setEnabled(true);
                FrmFacturador->Edicion().ActUsaVehiculos->setVisible(true);
                // The line's vehicle as the grid's button picks it.
                if (entero("SELECT COUNT(*) FROM TMP_CompDetalleVehiculos WHERE Id_TmpComp = "
                        + idTmp())
                    == 0) {
                    FrmFacturador->Edicion().MyQCompDetTMP()->last();
                    FrmFacturador->PopupMnDetalle->SetVehiculo();
                }
                ASSERT_EQ(entero("SELECT COUNT(*) FROM TMP_CompDetalleVehiculos WHERE Id_TmpComp = "
                              + idTmp()),
                    1);
            },
            { 2, 1, 0, 1, 2, 2, 0 }, 1, { { "A1", "2" }, { "V6", "1" } },
            [&](const QString &id) {
                EXPECT_EQ(columna("SELECT CONCAT(Id_Vehiculo, '/', Id_Comprobante) FROM "
                                  "VehiculosComprobantes"),
                    QStringList { "1/" + id });
                EXPECT_EQ(
                    columna("SELECT CONCAT(Id_Vehiculo, ':', Estado) FROM Vehiculos ORDER BY 1"),
                    QStringList({ "1:43", "2:33" }));
                EXPECT_FALSE(titulosVehiculos.isEmpty());
            } },
        { "nota de débito por cheques rechazados", TFacturador::TFNDebChequesRech, "C40",
            chequesRechazados, { 2, 1, 0, 1, 2, 2, 0 }, 1, { { "A1", "2" }, { "A2", "3" } },
            comprobarCheques(true) },
        // A supplier's note takes its number from the supplier: it is saved under table locks.
        { "nota de débito de compra por cheques rechazados", TFacturador::TFNDebCompraChequesRech,
            "P43", chequesRechazados, { 2, 1, 0, 1, 2, 2, 0 }, 1, { { "A1", "2" }, { "A2", "3" } },
            comprobarCheques(false) },
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        comprobante(caso.modo, caso.empresa, caso.lineas);
        if (caso.preparar)
            caso.preparar();
        if (HasFatalFailure())
            return;
        const qint64 vehiculosBorrador
            = entero("SELECT COUNT(*) FROM TMP_CompDetalleVehiculos WHERE Id_TmpComp = " + idTmp());
        const qint64 lineasBorrador
            = entero("SELECT COUNT(*) FROM TMP_ComprobanteDetalle WHERE Id_TmpComp = " + idTmp());
        MsjGuion guion;
        ASSERT_TRUE(GrabarComprobanteFacturador(FrmFacturador->Edicion()))
            << guion.textos().join(u'\n').toStdString();
        const QString id = QString::number(FrmFacturador->Edicion().IdUltCompGenerado);
        for (int t = 0; t < tablas.size(); ++t)
            EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3")
                                 .arg(tablas[t], claves[t], id)),
                caso.filas[size_t(t)])
                << tablas[t].toStdString();
        EXPECT_EQ(
            entero("SELECT SIGN(Total) FROM Facturas WHERE Id_Comprobante = " + id), caso.signo);
        EXPECT_EQ(
            entero("SELECT COUNT(*) FROM TMP_ComprobanteDetalle WHERE Id_TmpComp = " + idTmp()),
            lineasBorrador);
        EXPECT_EQ(
            entero("SELECT COUNT(*) FROM TMP_CompDetalleVehiculos WHERE Id_TmpComp = " + idTmp()),
            vehiculosBorrador);
        if (caso.comprobar)
            caso.comprobar(id);
        cerrar();
    }
}

// Every column of every row a sale of three lines stores (two VAT rates, other taxes, stock, a
// lot and its series, the current-account and cash-book rows, the log, the draft's marks),
// ids and clock values replaced by what they stand for.
QStringList FilasDeLaGrabacion(QSqlDatabase db, const QString &base, qint64 id, qint64 tmp)
{
    struct TTabla
    {
        const char *tabla, *donde, *orden;
    };
    const TTabla tablas[] = {
        { "Facturas", "Id_Comprobante = %1", "1" },
        { "ComprobantesINX", "Id_Comp = %1", "1" },
        { "Ventas", "Id_Comprobante = %1", "NroDeRenglon" },
        { "ComprobantesTasasIVA", "Id_Comprobante = %1", "Id_TasaIVA" },
        { "ComprobantesFacturasOtrosTributos", "Id_Comprobante = %1", "Id_Tributo" },
        { "ComprobantesCalc", "Id_Comp = %1", "1" },
        { "CompDetallesCalc", "Id_Comp = %1", "2, 3" },
        { "Stock", "Id_Comp = %1", "Id_Articulo" },
        { "StockInx", "TRUE", "Id_Articulo" },
        { "CCEmpre", "Id_Comprobante = %1", "1" },
        { "CCEmpreInxSaldos", "Id_Emp = 40", "1" },
        { "Caja", "Id_Comprobante = %1", "1" },
        { "CajaDet", "Id_Comprobante = %1", "1" },
        { "Articulos_Lotes", "Id_Articulo = 7", "1" },
        { "Articulos_LotesSeries", "Id_Articulo = 7", "1" },
        { "Articulos", "Id_Articulo IN (1, 2, 7)", "1" },
        { "Empresas", "Id_Empresa = 40", "1" },
        { "UsuariosLog", "Tabla = 'COMPROBANTES' AND Id_KeyTabla = %1", "1" },
        { "TMP_Comprobante", "Id_TmpComp = %2", "1" },
        { "TMP_ComprobanteDetalle", "Id_TmpComp = %2", "NroRenglon" },
        { "TMP_CompDetalleLotes", "Id_TmpComp = %2", "1" },
        { "TMP_CompDetalleLotesSeries", "Id_TmpComp = %2", "1" },
    };
    // Ids the server hands out stand for their order of appearance within their kind.
    const QHash<QString, QString> familias { { "id_comprobante", "C" }, { "id_comp", "C" },
        { "id_keytabla", "C" }, { "id_compguardado", "C" }, { "id_venta", "V" },
        { "id_compdetalle", "V" }, { "id_tmpcomp", "T" }, { "id_tmpcompdet", "D" } };
    QHash<QString, QHash<QString, int>> simbolos;
    QStringList filas;
    for (const TTabla &t : tablas) {
        QSet<QString> autos;
        QSqlQuery c(db);
        c.exec(QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE "
                              "TABLE_SCHEMA = '%1' AND TABLE_NAME = '%2' AND EXTRA LIKE "
                              "'%auto_increment%'")
                   .arg(base, QString::fromLatin1(t.tabla)));
        while (c.next())
            autos.insert(c.value(0).toString().toLower());
        QSqlQuery q(db);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        EXPECT_TRUE(q.exec(
            QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY %3")
                .arg(QString::fromLatin1(t.tabla), QString::fromLatin1(t.donde).arg(id).arg(tmp),
                    QString::fromLatin1(t.orden))))
            << q.lastError().text().toStdString();
        while (q.next()) {
            QStringList valores;
            const QSqlRecord r = q.record();
            for (int i = 0; i < r.count(); ++i) {
                const QString nombre = r.fieldName(i);
                const QVariant v = q.value(i);
                QString texto = v.isNull() ? QStringLiteral("NULL") : v.toString();
                const QString familia = familias.value(nombre.toLower());
                const int tipo = v.typeId();
                if (nombre == QLatin1String("ChkValidate"))
                    continue;
                if (!v.isNull() && !familia.isEmpty() && texto != QLatin1String("0")) {
                    QHash<QString, int> &m = simbolos[familia];
                    texto = familia
                        + QString::number(m.contains(texto)
                                ? m.value(texto)
                                : m.insert(texto, int(m.size()) + 1).value());
                } else if (!v.isNull() && autos.contains(nombre.toLower())) {
                    texto = QStringLiteral("auto");
                } else if (!v.isNull()
                    && (tipo == QMetaType::QDate || tipo == QMetaType::QDateTime
                        || tipo == QMetaType::QTime || nombre == QLatin1String("Hora"))) {
                    texto = QStringLiteral("reloj");
                }
                valores << nombre + QLatin1Char('=') + texto;
            }
            filas << QString::fromLatin1(t.tabla) + QLatin1Char(' ') + valores.join(u' ');
        }
    }
    return filas;
}

TEST_F(GrabacionTest, UnaVentaCompletaGuardaCadaColumnaComoAntes)
{
    exec("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, CodigoExtenso, Descripcion, "
         "PrecioVenta1, CostoUltimaCompra, Divisa, Id_TasaIVA, PorcentajeAlicuotaIVA, GravadoIVA, "
         "EsPVenta, Estado) VALUES (7, 5, 'B7', '', 'Arandela', 50, 20, 'P', 4, 10.5, 100, 1, 20)");
    exec("INSERT INTO Articulos_Lotes (Id_Lote, Id_Articulo, Lote, Estado) VALUES (31, 7, 'L-31', "
         "36)");
    exec("INSERT INTO Articulos_LotesSeries (Id_LoteSerie, Id_Lote, Id_Articulo, NroSerie, Estado) "
         "VALUES (41, 31, 7, 'S-41', 36)");
    // The sale on account, posted as the program posts it.
    platform::ScopedHook<void(TEdicionComprobante &, const TRComprobante &)> prepararCobro {
        ServiciosGrabacionFacturador().PrepararCobroComprobante,
        [](TEdicionComprobante &ed, const TRComprobante &c) { PrepararCobroEnGrabacion(ed, c); }
    };
    platform::ScopedHook<bool(TEdicionComprobante &, const TRComprobante &)> asentarCobro {
        ServiciosGrabacionFacturador().AsentarCobroComprobante,
        [](TEdicionComprobante &ed, const TRComprobante &c) {
            return AsentarCobroEnGrabacion(ed, c);
        }
    };
    comprobante(
        TFacturador::TFFactArticulos, "C40", { { "A1", "2" }, { "B7", "3" }, { "A2", "1" } });
    for (const char *fila :
        { "(%1, 1, 'Impuestos Internos', 15)", "(%1, 2, 'Percepción IIBB', 7.5)" })
        exec(QStringLiteral("INSERT INTO TMP_CompOtrosTributos (Id_TmpComp, Id_Tributo, Concepto, "
                            "Importe) VALUES ")
            + QString::fromLatin1(fila).arg(idTmp()));
    const QString det
        = valor("SELECT Id_TmpCompDet FROM TMP_ComprobanteDetalle WHERE Id_Articulo = 7 "
                "AND Id_TmpComp = "
            + idTmp())
              .toString();
    exec(QStringLiteral("INSERT INTO TMP_CompDetalleLotes (Id_TmpComp, Id_TmpCompDet, Id_Articulo, "
                        "Id_Lote) VALUES (%1, %2, 7, 31)")
             .arg(idTmp(), det));
    exec(QStringLiteral("INSERT INTO TMP_CompDetalleLotesSeries (Id_TmpComp, Id_TmpCompDet, "
                        "Id_Articulo, Id_Lote, Id_LoteSerie) VALUES (%1, %2, 7, 31, 41)")
             .arg(idTmp(), det));
    MsjGuion guion;
    ASSERT_TRUE(GrabarComprobanteFacturador(FrmFacturador->Edicion()))
        << guion.textos().join(u'\n').toStdString();
    const QStringList filas = FilasDeLaGrabacion(db(), databaseName(),
        FrmFacturador->Edicion().IdUltCompGenerado, FrmFacturador->Edicion().IdCompTmp());
    const QString escribir = qEnvironmentVariable("CORVANTA_GRABACION_ESPERADA");
    if (!escribir.isEmpty()) {
        QFile f(escribir);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(filas.join(u'\n').toUtf8());
    }
    const QStringList esperadas = QString::fromUtf8(kFilasVentaCompleta).split(u'\n');
    ASSERT_EQ(filas.size(), esperadas.size()) << filas.join(u'\n').toStdString();
    for (qsizetype i = 0; i < filas.size(); ++i)
        EXPECT_EQ(filas[i], esperadas[i]);
}

// Run only as a child of the eight-workstation test: one workstation typing and saving.
TEST(GrabacionPuesto, GuardaSusComprobantes)
{
    const QString base = qEnvironmentVariable(kVarBase);
    if (!base.isEmpty())
        PuestoDeGrabacion(base, qEnvironmentVariableIntValue(kVarCantidad),
            qEnvironmentVariable(kVarLargada), false);
}

// Eight workstations save vouchers of one point of sale and type at once, each through its own
// screen: every number is handed out exactly once and none is skipped.
TEST_F(GrabacionTest, OchoPuestosAlMismoTiempoNoRepitenNiSaltean)
{
    constexpr int kPuestos = 8;
    constexpr int kCada = 10;
    ochoPuestosALaVez("GrabacionPuesto.GuardaSusComprobantes", kVarBase, kCada);
    if (HasFatalFailure())
        return;
    const int total = kPuestos * kCada;
    EXPECT_EQ(valor("SELECT CONCAT(COUNT(*), '|', COUNT(DISTINCT TipoComprobante), '|', "
                    "COUNT(DISTINCT NroComprobante + 0), '|', MIN(NroComprobante + 0), '|', "
                    "MAX(NroComprobante + 0)) FROM Facturas")
                  .toString(),
        QStringLiteral("%1|1|%1|1|%1").arg(total));
    EXPECT_EQ(proximoNro(valor("SELECT MAX(TipoComprobante) FROM Facturas").toInt()), total + 1);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Ventas V JOIN Facturas F ON F.Id_Comprobante = "
                     "V.Id_Comprobante AND F.NroComprobante = V.NroComprobante"),
        2 * total);
}

// The payment of a sale as the program registers it (the workstation's fixture puts every step
// of the save on its fallback).
void cobroReal(TServiciosGrabacionFacturador &p, const TServiciosGrabacionFacturador &programa)
{
    p.PrepararCobroComprobante = programa.PrepararCobroComprobante;
    p.AsentarCobroComprobante = programa.AsentarCobroComprobante;
    p.ProcesarCobroComprobante = programa.ProcesarCobroComprobante;
}

// Run only as a child of the current-account test: a workstation saving sales on account.
TEST(GrabacionPuesto, GuardaVentasEnCuentaCorriente)
{
    const QString base = qEnvironmentVariable("CORVANTA_CTACTE_BASE");
    if (!base.isEmpty())
        PuestoDeGrabacion(base, qEnvironmentVariableIntValue(kVarCantidad),
            qEnvironmentVariable(kVarLargada), false, cobroReal);
}

// Eight workstations sell on account to one customer at once: every sale stores its movement in
// the same unit, and the balance row takes each movement in turn, so that nothing is lost to a
// deadlock and the account ends equal to the vouchers.
TEST_F(GrabacionTest, OchoPuestosVendiendoAUnaCuentaLaDejanIgualASusComprobantes)
{
    constexpr int kCada = 10;
    ochoPuestosALaVez(
        "GrabacionPuesto.GuardaVentasEnCuentaCorriente", "CORVANTA_CTACTE_BASE", kCada);
    if (HasFatalFailure())
        return;
    cuentaIgualASusComprobantes(8 * kCada);
    // The sale on account also leaves its cash-book line, once.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM CajaDet WHERE Rubro = 'C'"), 8 * kCada);
}

// Run only as a child of the killed-workstation test: a workstation that stops for good right
// after its save wrote the current-account movement, before the commit.
TEST(GrabacionPuesto, MuereConElMovimientoEscrito)
{
    const QString base = qEnvironmentVariable("CORVANTA_CTACTE_MUERE");
    if (base.isEmpty())
        return;
    PuestoDeGrabacion(base, 1, qEnvironmentVariable(kVarLargada), false,
        [](TServiciosGrabacionFacturador &p, const TServiciosGrabacionFacturador &programa) {
            cobroReal(p, programa);
            p.AsentarCobroComprobante.provide([asentar = programa.AsentarCobroComprobante](
                                                  TEdicionComprobante &ed, const TRComprobante &c) {
                const bool ok = asentar(ed, c);
                std::printf("ASENTADO %d\n", int(ok));
                std::fflush(stdout);
                QThread::sleep(120);
                return ok;
            });
        });
}

// A workstation killed between its current-account movement and the commit leaves neither the
// voucher nor the movement, and the balance unmoved; the next sale posts as usual.
TEST_F(GrabacionTest, UnPuestoMuertoEnMedioNoDejaComprobanteSinMovimiento)
{
    QTemporaryDir dir;
    const QString largada = dir.filePath(QStringLiteral("largada"));
    {
        QFile f(largada);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    testsupport::ProcesoHijo puesto(QStringLiteral("GrabacionPuesto.MuereConElMovimientoEscrito"),
        { { QStringLiteral("CORVANTA_CTACTE_MUERE"), databaseName() },
            { QString::fromLatin1(kVarLargada), largada } });
    ASSERT_TRUE(puesto.esperarMarca("ASENTADO 1", 120000)) << puesto.salida().toStdString();
    puesto.matar();
    cuentaIgualASusComprobantes(0);

    PromptsYCobroReales reales;
    factura();
    MsjGuion guion;
    ASSERT_TRUE(GrabarComprobanteFacturador(FrmFacturador->Edicion()))
        << guion.textos().join(u'\n').toStdString();
    cuentaIgualASusComprobantes(1);
}

// The save's first read tells whether the lines need tidying: a blank line is deleted and the
// voucher stored without it; with lots checked, a line that uses lots and has none stops the save.
TEST_F(GrabacionTest, LaGrabacionBorraLosRenglonesVaciosYPideLosLotes)
{
    const auto renglonesDelBorrador = [&] {
        return entero("SELECT COUNT(*) FROM TMP_ComprobanteDetalle WHERE Id_TmpComp = " + idTmp());
    };
    {
        SCOPED_TRACE("renglón vacío");
        factura();
        exec("INSERT INTO TMP_ComprobanteDetalle (Id_TmpComp, NroRenglon, Descripcion, "
             "ImportePantalla) VALUES ("
            + idTmp() + ", 3, ' ', 0)");
        ASSERT_EQ(renglonesDelBorrador(), 3);
        MsjGuion guion;
        ASSERT_TRUE(GrabarComprobanteFacturador(FrmFacturador->Edicion()))
            << guion.textos().join(u'\n').toStdString();
        EXPECT_EQ(renglonesDelBorrador(), 2);
        EXPECT_EQ(entero("SELECT COUNT(*) FROM Ventas WHERE Id_Comprobante = "
                      + QString::number(FrmFacturador->Edicion().IdUltCompGenerado)),
            2);
    }
    {
        SCOPED_TRACE("renglón sin lote");
        TFrmFacturador &frm = factura();
        frm.Edicion().ActArticulosUsaLotesSerie->setEnabled(true);
        frm.Edicion().ActArticulosUsaLotesSerie->setVisible(true);
        exec("UPDATE TMP_ComprobanteDetalle SET UsaLotesSeries = TRUE WHERE Id_TmpComp = " + idTmp()
            + " AND NroRenglon = 1");
        const int tipo = tipoBorrador();
        const qint64 proximo = proximoNro(tipo);
        const qint64 antes = filas("Facturas");
        {
            MsjGuion guion;
            EXPECT_FALSE(GrabarComprobanteFacturador(FrmFacturador->Edicion()));
            EXPECT_FALSE(guion.textos().isEmpty());
        }
        EXPECT_EQ(filas("Facturas"), antes);
        EXPECT_EQ(proximoNro(tipo), proximo);
        // Lots still checked, no line that needs one: stored.
        exec("UPDATE TMP_ComprobanteDetalle SET UsaLotesSeries = FALSE WHERE Id_TmpComp = "
            + idTmp());
        MsjGuion guion;
        ASSERT_TRUE(GrabarComprobanteFacturador(FrmFacturador->Edicion()))
            << guion.textos().join(u'\n').toStdString();
        EXPECT_EQ(filas("Facturas"), antes + 1);
    }
}

// The customer's movement goes in the company's currency (the peso when it names none) at that
// currency's value, with the type's short name before the number; a currency without a value
// refuses the save before anything is stored.
TEST_F(GrabacionTest, ElMovimientoDelClienteVaEnLaDivisaDeSuEmpresa)
{
    PromptsYCobroReales reales;
    exec("INSERT INTO Divisas (Codigo, Nombre, Abreviacion, Valor) VALUES ('D', 'DOLARES', "
         "'U$S', 1000)");
    struct Caso
    {
        const char *divisaEmpresa; // NULL: none
        // The movement's currency|value|amount from the voucher's row; nullptr: refused.
        const char *esperado;
    };
    const Caso casos[] = {
        { "D", "D|1000|TRUNCATE(F.Total / 1000, 2)" },
        { "P", "P|1|F.Total" },
        { "", "P|1|F.Total" },
        { nullptr, "P|1|F.Total" },
        { "X", nullptr },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.divisaEmpresa ? c.divisaEmpresa : "NULL");
        exec(QStringLiteral("UPDATE Empresas SET Divisa = %1 WHERE Id_Empresa = 40")
                 .arg(c.divisaEmpresa ? u'\'' + QString::fromLatin1(c.divisaEmpresa) + u'\''
                                      : QStringLiteral("NULL")));
        factura();
        const int tipo = tipoBorrador();
        const qint64 proximo = proximoNro(tipo);
        const qint64 antes = filas("Facturas");
        MsjGuion guion;
        const bool guardado = GrabarComprobanteFacturador(FrmFacturador->Edicion());
        if (!c.esperado) {
            EXPECT_FALSE(guardado);
            EXPECT_TRUE(guion.textos().join(u'\n').contains(
                QStringLiteral("la divisa \"X\" de la empresa no tiene cotización")))
                << guion.textos().join(u'\n').toStdString();
            EXPECT_EQ(filas("Facturas"), antes);
            EXPECT_EQ(proximoNro(tipo), proximo);
            continue;
        }
        ASSERT_TRUE(guardado) << guion.textos().join(u'\n').toStdString();
        const QStringList partes = QString::fromLatin1(c.esperado).split(u'|');
        EXPECT_EQ(valor(QStringLiteral(
                            "SELECT CONCAT_WS('|', C.Divisa, C.Cotizacion = %5, C.Importe = %1, "
                            "C.Concepto = CONCAT(TRIM(GetNombreAbrevComprobante(%2)), ' ', "
                            "'%3')) FROM CCEmpre C JOIN Facturas F ON F.Id_Comprobante "
                            "= C.Id_Comprobante WHERE F.Id_Comprobante = %4")
                            .arg(partes[2])
                            .arg(tipo)
                            .arg(FormatearNroComprobanteTxt(
                                valor("SELECT NroPtoVta FROM Facturas ORDER BY Id_Comprobante DESC "
                                      "LIMIT 1")
                                    .toString(),
                                QString::number(proximo)))
                            .arg(FrmFacturador->Edicion().IdUltCompGenerado)
                            .arg(partes[1]))
                      .toString(),
            partes[0] + QStringLiteral("|1|1|1"));
    }
}

using testsupport::ConexionPorRelevo;

// The reply to the statement that commits the save is lost on the way (the numbering call that
// commits, or the unit's COMMIT, also the one after the sale's cash row, which the save writes
// with the voucher): the workstation connects again, finds through the draft what was stored and
// says so; the sale keeps its one movement and its one cash row, and Terminar [F9] pressed again
// stores nothing more.
TEST_F(GrabacionTest, UnaRespuestaPerdidaAlConfirmarNoGuardaDosVeces)
{
    struct Caso
    {
        const char *sentencia;
        const char *despuesDe;
        const char *aviso;
    };
    const Caso casos[] = {
        { "CALL NumerarComprobanteAlFinal", "", "pero quedó guardado como" },
        { "COMMIT", "CALL NumerarComprobanteAlFinal", "pero quedó guardado como" },
        { "COMMIT", "INSERT INTO CajaDet", "pero quedó guardado como" },
    };
    PromptsYCobroReales reales;
    ConexionPorRelevo conexion;
    ASSERT_TRUE(conexion.abierta) << DtMod->MyConnection->lastErrorText().toStdString();
    int guardados = 0;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(std::string(caso.sentencia) + " " + caso.despuesDe);
        factura();
        conexion.relevo.perderRespuesta(caso.sentencia, caso.despuesDe);
        {
            MsjGuion guion;
            ASSERT_TRUE(GrabarComprobanteFacturador(FrmFacturador->Edicion()))
                << guion.textos().join(u'\n').toStdString() << "\n"
                << conexion.relevo.vistas().toStdString();
            EXPECT_TRUE(conexion.relevo.respuestaPerdida())
                << conexion.relevo.vistas().toStdString();
            EXPECT_TRUE(guion.textos().join(u'\n').contains(QString::fromUtf8(caso.aviso)))
                << guion.textos().join(u'\n').toStdString();
        }
        ++guardados;
        cuentaIgualASusComprobantes(guardados);
        EXPECT_EQ(entero("SELECT COUNT(*) FROM CajaDet WHERE Rubro = 'C'"), guardados);
        {
            MsjGuion guion;
            EXPECT_TRUE(GrabarComprobanteFacturador(FrmFacturador->Edicion()));
            EXPECT_TRUE(guion.textos().join(u'\n').contains(QStringLiteral("ya se guardó como")))
                << guion.textos().join(u'\n').toStdString();
        }
        cuentaIgualASusComprobantes(guardados);
        cerrar();
    }
}

constexpr char kVarCongelar[] = "CORVANTA_GRABACION_CONGELAR";

// Run only as a child of the frozen-workstation test: a workstation whose save stops (as a
// frozen or suspended machine does) in the middle of its unit of work, its rows taken.
TEST(GrabacionPuesto, SeCongelaEnMedioDeLaGrabacion)
{
    const QString base = qEnvironmentVariable(kVarCongelar);
    if (base.isEmpty())
        return;
    platform::setIdleTransactionTimeout(2);
    PuestoDeGrabacion(base, 1, qEnvironmentVariable("CORVANTA_LARGADA"), false,
        [](TServiciosGrabacionFacturador &p, const TServiciosGrabacionFacturador &) {
            p.ActualizarEntregadosComprobanteBase.provide(
                [](TEdicionComprobante &, const TRComprobante &) {
                    std::printf("CONGELADO\n");
                    std::fflush(stdout);
                    ::raise(SIGSTOP);
                    return true;
                });
        });
}

// A workstation frozen inside its save holds the articles' rows; the server ends its unit after
// the idle limit of its sessions and the next workstation's save of the same articles goes
// through, well before its own lock wait would give up. Nothing of the frozen save stays.
TEST_F(GrabacionTest, UnPuestoCongeladoEnMedioDeLaGrabacionNoDetieneAOtro)
{
    QTemporaryDir dir;
    const QString largada = dir.filePath(QStringLiteral("largada"));
    {
        QFile f(largada);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    testsupport::ProcesoHijo congelado(
        QStringLiteral("GrabacionPuesto.SeCongelaEnMedioDeLaGrabacion"),
        { { QString::fromLatin1(kVarCongelar), databaseName() },
            { QStringLiteral("CORVANTA_LARGADA"), largada } });
    ASSERT_TRUE(congelado.esperarMarca("CONGELADO", 120000)) << congelado.salida().toStdString();
    ASSERT_EQ(DtMod->MyConnection->limits().lockWaitTimeout, 30);

    factura();
    MsjGuion guion;
    QElapsedTimer reloj;
    reloj.start();
    EXPECT_TRUE(GrabarComprobanteFacturador(FrmFacturador->Edicion()))
        << guion.textos().join(u'\n').toStdString();
    EXPECT_LT(reloj.elapsed(), 15000);
    EXPECT_EQ(filas("Facturas"), 1);
    EXPECT_EQ(filas("Ventas"), 2);
    congelado.matar();
}

} // namespace
} // namespace pruebas
