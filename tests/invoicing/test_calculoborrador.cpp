// The line and total arithmetic on the draft of an open screen, read back from the server.

#include "invoicing/calculoborrador.h"
#include "invoicing/celdasgrilla.h"
#include "invoicing/edicioncomprobante.h"
#include "tests/invoicing/facturacion_prueba.h"

#include <QSqlRecord>

namespace pruebas {
namespace {

class CalculoBorradorTest : public FacturacionTest
{
protected:
    // Every column of the draft's rows, in order: what a recalculation must leave unchanged.
    QStringList volcado() { return volcadoDe(idTmp()); }
    QStringList volcadoDe(const QString &id)
    {
        QStringList r;
        for (const char *sql : { "SELECT * FROM TMP_Comprobante WHERE Id_TmpComp = %1",
                 "SELECT * FROM TMP_ComprobanteDetalle WHERE Id_TmpComp = %1 ORDER BY NroRenglon",
                 "SELECT * FROM TMP_CompOtrosTributos WHERE Id_TmpComp = %1" }) {
            QSqlQuery q(db());
            q.setNumericalPrecisionPolicy(QSql::HighPrecision);
            EXPECT_TRUE(q.exec(QString::fromLatin1(sql).arg(id)));
            // The record once: built per column it costs seconds on 400 lines.
            const QSqlRecord registro = q.record();
            while (q.next()) {
                QStringList fila;
                for (int i = 0; i < registro.count(); ++i)
                    if (registro.fieldName(i) != QLatin1String("ChkValidate"))
                        fila << q.value(i).toString();
                r << fila.join(u'|');
            }
        }
        return r;
    }
    TImporte columnaRenglon(int nro, const char *campo)
    {
        return importe(QStringLiteral("SELECT %1 FROM TMP_ComprobanteDetalle WHERE Id_TmpComp = %2 "
                                      "AND NroRenglon = %3")
                           .arg(QString::fromLatin1(campo), idTmp())
                           .arg(nro));
    }
    // A DECIMAL column as text without trailing zeros.
    static QString sinCeros(const char *columna)
    {
        return QStringLiteral("TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM %1))")
            .arg(QString::fromLatin1(columna));
    }
    void calcular()
    {
        RecalcularItems(FrmFacturador->Edicion(), false);
        CalcularTotalesComprobante(FrmFacturador->Edicion());
    }
};

TEST_F(CalculoBorradorTest, RenglonesYTotalesDeUnaVentaConIVAIncluido)
{
    abrir(TFacturador::TFFactArticulos);
    cabecera([](platform::Query &q) { q.fieldByName(QStringLiteral("Tipo")).setAsInteger(6); });
    ASSERT_TRUE(PreciosConIVA(FrmFacturador->Edicion())); // a final consumer
    renglon([](platform::Query &d) { fijar(d, "ImportePantallaunitarioSD", "1210"); });
    renglon([](platform::Query &d) {
        fijar(d, "ImportePantallaunitarioSD", "100");
        fijar(d, "Cantidad", "3");
        fijar(d, "PorcDescuento", "10");
    });
    renglon([](platform::Query &d) {
        fijar(d, "ImportePantallaunitarioSD", "102.5");
        fijar(d, "Cantidad", "4");
        d.fieldByName(QStringLiteral("Id_TasaIva")).setAsInteger(9);
    });
    calcular();

    EXPECT_EQ(columnaRenglon(1, "ImporteNetoTotalBase"), imp("1000"));
    EXPECT_EQ(columnaRenglon(1, "ImporteIVABase"), imp("210"));
    EXPECT_EQ(columnaRenglon(2, "ImportePantallaunitario"), imp("90"));
    EXPECT_EQ(columnaRenglon(2, "ImportePantalla"), imp("270"));
    EXPECT_EQ(columnaRenglon(3, "ImporteNetoTotalBase"), imp("100"));
    EXPECT_EQ(columnaRenglon(3, "Pendiente"), imp("4")); // an order keeps its pending quantity
    EXPECT_EQ(columnaCabecera("NetoTotal"), imp("1623.14"));
    EXPECT_EQ(columnaCabecera("ImporteIVA"), imp("266.86"));
    EXPECT_EQ(columnaCabecera("TotalFinal"), imp("1890"));
    EXPECT_EQ(columnaCabecera("TotalPantalla"), imp("1890"));
    EXPECT_EQ(columnaCabecera("PorcIVA5"), imp("21"));
    EXPECT_EQ(columnaCabecera("BaseImpIVA5"), imp("1223.14"));
    EXPECT_EQ(columnaCabecera("PorcIVA9"), imp("2.5"));
    EXPECT_EQ(columnaCabecera("BaseImpIVA9"), imp("400"));
    EXPECT_EQ(columnaCabecera("ImporteIVA9"), imp("10"));
    EXPECT_EQ(columnaCabecera("Piezas"), imp("3"));

    // Nothing moves on a second pass, the pieces included.
    const QStringList antes = volcado();
    calcular();
    EXPECT_EQ(volcado(), antes);
}

TEST_F(CalculoBorradorTest, RecargoGeneralEntraUnaSolaVezEnLosPrecios)
{
    abrir(TFacturador::TFFactArticulos);
    cabecera([](platform::Query &q) {
        q.fieldByName(QStringLiteral("CodCondIVA")).setAsInteger(2);
        fijar(q, "PorcRecargo", "10");
    });
    ASSERT_FALSE(
        PreciosConIVA(FrmFacturador->Edicion())); // a registered responsible, no branch option
    renglon([](platform::Query &d) { fijar(d, "ImportePantallaunitarioSD", "100"); });
    calcular();
    EXPECT_EQ(columnaRenglon(1, "ImporteNetoTotalBase"), imp("110"));
    EXPECT_TRUE(FrmFacturador->Edicion().YaAplicoRecargo);
    calcular();
    EXPECT_EQ(columnaRenglon(1, "ImporteNetoTotalBase"), imp("110"));
    EXPECT_EQ(columnaCabecera("TotalPantalla"), imp("133.1"));
    EXPECT_EQ(columnaCabecera("IVAPantalla"), imp("23.1"));
}

TEST_F(CalculoBorradorTest, OtrosTributosConMinimoCorteYFilaDeImpuestosInternos)
{
    exec("INSERT INTO Entidades_AgentePercRet (Id_AgentePercRet, Id_Entidad, Id_TipoTributo, "
         "TipoAgente, ImporteMinimo) VALUES (1, 5, 2, 'Percepción', 0), "
         "(2, 5, 2, 'Percepción', 500), (3, 5, 1, 'Percepción', 0), (4, 5, 2, 'Retención', 0)");
    abrir(TFacturador::TFFactArticulos);
    cabecera(
        [](platform::Query &q) { q.fieldByName(QStringLiteral("CodCondIVA")).setAsInteger(2); });
    const QString id = idTmp();
    exec("INSERT INTO TMP_CompOtrosTributos (Id_TmpComp, Id_Tributo, Id_AgentePercRet, Porc, "
         "BaseImp, Importe) VALUES ("
        + id + ", 2, 1, 3, 0, 0), (" + id + ", 2, 2, 3, 7, 7), (" + id + ", 1, 3, 50, 0, 0), (" + id
        + ", 2, 4, 3, 9, 9)");
    renglon([](platform::Query &d) {
        fijar(d, "ImportePantallaunitarioSD", "411.5");
        fijar(d, "ImporteImpInternoFijoBase", "8");
    });
    calcular();
    const auto fila = [&](int agente) {
        return testsupport::firstText(db(),
            QStringLiteral("SELECT CONCAT_WS('|', %3, %4, %5) FROM "
                           "TMP_CompOtrosTributos WHERE Id_TmpComp = %1 AND Id_AgentePercRet = %2")
                .arg(id)
                .arg(agente)
                .arg(sinCeros("BaseImp"), sinCeros("Porc"), sinCeros("Importe")));
    };
    EXPECT_EQ(fila(1), QStringLiteral("411.5|3|12.34")); // 12.345 cut, not rounded
    EXPECT_EQ(fila(2), QStringLiteral("0|3|0")); // below its minimum: reset to 0
    EXPECT_EQ(fila(3), QStringLiteral("411.5|1.94|8")); // the internal taxes, at their share
    EXPECT_EQ(fila(4), QStringLiteral("0|3|0")); // a retention agent is no perception
    EXPECT_EQ(columnaCabecera("ImportePercepcionesTotal"), imp("20.34"));
    // 411.5 + 86.42 VAT + 8 fixed tax + 20.34
    EXPECT_EQ(columnaCabecera("TotalFinal"), imp("526.26"));

    // At the minimum the second perception applies.
    cabecera([](platform::Query &) {});
    exec("UPDATE TMP_ComprobanteDetalle SET ImportePantallaunitarioSD = 500, "
         "ImporteImpInternoFijoBase = 0 WHERE Id_TmpComp = "
        + id);
    calcular();
    EXPECT_EQ(fila(2), QStringLiteral("500|3|15"));

    // Internal taxes sixteen times a tiny net: the amount stands, the share stops at 999.99.
    exec("UPDATE TMP_ComprobanteDetalle SET ImportePantallaunitarioSD = 0.5, "
         "ImporteImpInternoFijoBase = 8 WHERE Id_TmpComp = "
        + id);
    calcular();
    EXPECT_EQ(fila(3), QStringLiteral("0.5|999.99|8"));
}

TEST_F(CalculoBorradorTest, CompraNoTocaSusOtrosTributos)
{
    abrir(TFacturador::TFFCompraArticulos);
    const QString id = idTmp();
    exec("INSERT INTO TMP_CompOtrosTributos (Id_TmpComp, Id_Tributo, Id_AgentePercRet, Porc, "
         "BaseImp, Importe) VALUES ("
        + id + ", 2, 1, 3, 100, 3)");
    renglon([](platform::Query &d) { fijar(d, "ImportePantallaunitarioSD", "100"); });
    calcular();
    EXPECT_EQ(testsupport::firstText(db(),
                  "SELECT CONCAT_WS('|', " + sinCeros("BaseImp") + ", " + sinCeros("Importe")
                      + ") FROM TMP_CompOtrosTributos WHERE Id_TmpComp = " + id),
        QStringLiteral("100|3"));
    EXPECT_EQ(columnaCabecera("ImportePercepcionesTotal"), TImporte());
}

TEST_F(CalculoBorradorTest, DescuentoGeneralInvalidoSeRechazaSinTocarNada)
{
    abrir(TFacturador::TFFactArticulos);
    renglon([](platform::Query &d) { fijar(d, "ImportePantallaunitarioSD", "121"); });
    calcular();
    {
        MsjGuion guion;
        EXPECT_FALSE(FijarDescuentoGeneral(FrmFacturador->Edicion(), QStringLiteral("10+a")));
        ASSERT_EQ(guion.pedidos().size(), 1u);
        EXPECT_TRUE(guion.textos().first().contains(QStringLiteral("10+a")));
    }
    EXPECT_EQ(testsupport::firstText(db(),
                  "SELECT COALESCE(PorcDescuento, '') FROM TMP_Comprobante WHERE Id_TmpComp = "
                      + idTmp()),
        QString());
    ASSERT_TRUE(FijarDescuentoGeneral(FrmFacturador->Edicion(), QStringLiteral("10")));
    CalcularTotalesComprobante(FrmFacturador->Edicion());
    EXPECT_EQ(columnaCabecera("NetoTotalFinal"), imp("90"));

    // A text that reached the header some other way stops the calculation before any change.
    exec("UPDATE TMP_Comprobante SET PorcDescuento = '5+z' WHERE Id_TmpComp = " + idTmp());
    FrmFacturador->Edicion().MyQCompTMP()->refresh();
    const QStringList antes = volcado();
    MsjGuion guion;
    EXPECT_EQ(CalcularTotalesComprobante(FrmFacturador->Edicion()), TImporte());
    EXPECT_EQ(guion.pedidos().size(), 1u);
    EXPECT_EQ(FrmFacturador->Edicion().MyQCompTMP()->state(), platform::DatasetState::Browse);
    EXPECT_EQ(volcado(), antes);
}

TEST_F(CalculoBorradorTest, ImporteEditadoDaElPrecioUnitario)
{
    abrir(TFacturador::TFFactArticulos);
    cabecera(
        [](platform::Query &q) { q.fieldByName(QStringLiteral("CodCondIVA")).setAsInteger(2); });
    renglon([](platform::Query &d) {
        fijar(d, "Cantidad", "3");
        fijar(d, "CantTotal", "3");
        fijar(d, "ImportePantalla", "300");
    });
    FrmFacturador->Edicion().CambioDBGrid = true;
    AplicarImporteEditado(FrmFacturador->Edicion());
    EXPECT_FALSE(FrmFacturador->Edicion().CambioDBGrid);
    EXPECT_EQ(columnaRenglon(1, "ImporteNetoTotalBase"), imp("100"));
    EXPECT_EQ(columnaCabecera("NetoTotal"), imp("300"));
}

TEST_F(CalculoBorradorTest, MovimientoDeStockSoloCantidadesYBorraVacios)
{
    abrir(TFacturador::TFIngresoStock);
    cabecera(
        [](platform::Query &q) { q.fieldByName(QStringLiteral("MultPiezas")).setAsBoolean(true); });
    renglon([](platform::Query &d) {
        fijar(d, "Cantidad", "4");
        fijar(d, "Piezas", "3");
        fijar(d, "ImportePantallaunitarioSD", "10");
    });
    renglon([](platform::Query &d) { d.fieldByName(QStringLiteral("Descripcion")).setNull(); });
    EXPECT_EQ(CalcularTotalesComprobante(FrmFacturador->Edicion()), TImporte());
    EXPECT_EQ(
        entero("SELECT COUNT(*) FROM TMP_ComprobanteDetalle WHERE Id_TmpComp = " + idTmp()), 1);
    EXPECT_EQ(columnaRenglon(1, "CantTotal"), imp("12"));
    EXPECT_EQ(columnaRenglon(1, "ImporteNetoTotalBase"), TImporte());
}

// The screen's full line limit and the other-tax table full.
TEST_F(CalculoBorradorTest, QuinientosDoceRenglonesY255OtrosTributos)
{
    exec("INSERT INTO Entidades_AgentePercRet (Id_AgentePercRet, Id_Entidad, TipoAgente, "
         "ImporteMinimo) VALUES (1, 5, 'Percepción', 0)");
    abrir(TFacturador::TFFactArticulos);
    cabecera(
        [](platform::Query &q) { q.fieldByName(QStringLiteral("CodCondIVA")).setAsInteger(2); });
    const QString id = idTmp();
    exec("INSERT INTO TMP_ComprobanteDetalle (Id_TmpComp, NroRenglon, Descripcion, Cantidad, "
         "Piezas, Id_TasaIva, PorcGravadoIVA, ImportePantallaunitarioSD) "
         "SELECT "
        + id + ", seq, 'x', 1, 1, 5, 100, 10.01 FROM seq_1_to_512");
    exec("INSERT INTO TMP_CompOtrosTributos (Id_TmpComp, Id_AgentePercRet, Porc) "
         "SELECT "
        + id + ", 1, 0.01 FROM seq_1_to_255");
    calcular();
    EXPECT_EQ(
        entero("SELECT MAX(NroRenglon) FROM TMP_ComprobanteDetalle WHERE Id_TmpComp = " + id), 512);
    EXPECT_EQ(columnaCabecera("NetoTotal"), imp("5125.12"));
    EXPECT_EQ(columnaCabecera("ImporteIVA"), imp("1075.2")); // 512 x 2.10 (2.1021 rounded per line)
    EXPECT_EQ(columnaCabecera("ImportePercepcionesTotal"), imp("130.05")); // 255 x 0.51
}

// The arithmetic runs on an edit that no window draws: 400 lines recalculated, then one line's
// quantity typed as the grid would and the totals taken again, which must equal the totals of
// the same draft read afresh (the totals read again only the lines that changed).
TEST_F(CalculoBorradorTest, CuatrocientosRenglonesSinVentana)
{
    cerrar();
    ASSERT_TRUE(FrmFacturador.isNull());
    TEdicionComprobante ed;
    ed.TipoFacturador = TFacturador::TFFactArticulos;
    ed.InicFacturador();
    const QString id = QString::number(ed.IdCompTmp());
    exec("UPDATE TMP_Comprobante SET CodCondIVA = 2 WHERE Id_TmpComp = " + id);
    exec("INSERT INTO TMP_ComprobanteDetalle (Id_TmpComp, NroRenglon, Descripcion, Cantidad, "
         "Piezas, Id_TasaIva, PorcGravadoIVA, ImportePantallaunitarioSD) "
         "SELECT "
        + id + ", seq, 'x', 1 + seq MOD 3, 1, 5, 100, 10.01 FROM seq_1_to_400");
    ed.MyQCompTMP()->refresh();
    RecalcularItems(ed, false);
    const auto cabecera = [&](const char *campo) {
        return importe(QStringLiteral("SELECT %1 FROM TMP_Comprobante WHERE Id_TmpComp = %2")
                           .arg(QString::fromLatin1(campo), id));
    };
    const TImporte total = CalcularTotalesComprobante(ed);
    EXPECT_EQ(total, cabecera("TotalFinal"));
    EXPECT_EQ(cabecera("NetoTotal"), imp("8008")); // 10.01 x 800 units
    // 2.10, 4.20 and 6.31 on 133, 134 and 133 lines of 1, 2 and 3 units.
    EXPECT_EQ(cabecera("ImporteIVA"), imp("1681.33"));

    // Line 200 typed to 10 units, its line recalculated and posted, then the totals.
    platform::Query &d = *ed.MyQCompDetTMP();
    d.setRecNo(200);
    d.edit();
    fijar(d, "Cantidad", "10");
    d.post();
    CalcularItem(ed, false, false, imp("10.01"));
    CalcularTotalesComprobante(ed);
    EXPECT_EQ(cabecera("NetoTotal"), imp("8078.07")); // line 200 had 3 units, now 10
    const QStringList incremental = volcadoDe(id);

    // The same draft read afresh gives the same rows to the last column.
    d.refresh();
    ed.MyQCompTMP()->refresh();
    CalcularTotalesComprobante(ed);
    EXPECT_EQ(volcadoDe(id), incremental);

    // A line deleted and one added through the live query are taken into the totals.
    d.setRecNo(1);
    d.remove();
    CalcularTotalesComprobante(ed);
    EXPECT_EQ(cabecera("NetoTotal"), imp("8058.05")); // line 1 had 2 units
    d.append();
    d.fieldByName(QStringLiteral("Id_TmpComp")).setAsInteger(ed.IdCompTmp());
    d.fieldByName(QStringLiteral("NroRenglon")).setAsInteger(401);
    d.fieldByName(QStringLiteral("Descripcion")).setAsString(QStringLiteral("y"));
    fijar(d, "Cantidad", "1");
    fijar(d, "Piezas", "1");
    d.fieldByName(QStringLiteral("Id_TasaIva")).setAsInteger(5);
    fijar(d, "PorcGravadoIVA", "100");
    fijar(d, "ImportePantallaunitarioSD", "100");
    d.post();
    CalcularItem(ed, false, false, imp("100"));
    CalcularTotalesComprobante(ed);
    EXPECT_EQ(cabecera("NetoTotal"), imp("8158.05"));
}

// A quantity typed on line 400 (and on line 1) of a 400-line draft and validated as a cell of
// an edit without a window: only that line is computed and written again and the totals are
// adjusted, and the draft ends exactly as a full recalculation of every line leaves it.
TEST_F(CalculoBorradorTest, TeclaEnUnRenglonDeCuatrocientosComoUnCalculoCompleto)
{
    cerrar();
    ASSERT_TRUE(FrmFacturador.isNull());
    TEdicionComprobante ed;
    ed.TipoFacturador = TFacturador::TFFactArticulos;
    ed.InicFacturador();
    ed.InicializoComp = true;
    const QString id = QString::number(ed.IdCompTmp());
    // Three rates, line discounts, a general discount chain, a fixed internal tax and prices
    // whose running sums round.
    exec("UPDATE TMP_Comprobante SET Tipo = 1, CodCondIVA = 2, PorcDescuento = '5+2' "
         "WHERE Id_TmpComp = "
        + id);
    exec("INSERT INTO TMP_ComprobanteDetalle (Id_TmpComp, NroRenglon, Descripcion, Cantidad, "
         "Piezas, Id_TasaIva, PorcGravadoIVA, PorcDescuento, ImporteImpInternoFijoBase, "
         "CostoPantallaunitario, ImportePantallaunitarioSD, Inicializo) "
         "SELECT "
        + id
        + ", seq, CONCAT('Artículo ', seq), 1 + (seq MOD 7) / 4, 1, "
          "ELT(1 + seq MOD 3, 4, 5, 9), 100, seq MOD 4 * 2.5, IF(seq MOD 5 = 0, 1.25, 0), "
          "seq MOD 50 + 3.33, 10 + (seq * 37 MOD 1000) / 7, 1 FROM seq_1_to_400");
    ed.MyQCompTMP()->refresh();
    RecalcularItems(ed, false);
    CalcularTotalesComprobante(ed);

    platform::Query &d = *ed.MyQCompDetTMP();
    for (const int renglon : { 400, 1 }) {
        SCOPED_TRACE(renglon);
        const QStringList antes = volcadoDe(id);
        d.setRecNo(renglon);
        d.edit();
        fijar(d, "Cantidad", "7.5");
        d.post();
        ed.CambioDBGrid = true;
        ValidarCeldaDetalle(ed, QStringLiteral("Cantidad"), false);
        EXPECT_FALSE(ed.CambioDBGrid);
        const QStringList tecla = volcadoDe(id);
        // The header and the typed line changed; every other line is as it was.
        ASSERT_EQ(tecla.size(), antes.size());
        int cambiados = 0;
        for (int i = 1; i <= 400; ++i)
            cambiados += tecla[i] != antes[i];
        EXPECT_EQ(cambiados, 1);
        EXPECT_NE(tecla[renglon], antes[renglon]);
        EXPECT_NE(tecla[0], antes[0]);

        // Every line and the totals computed afresh from the rows on the server.
        d.refresh();
        ed.MyQCompTMP()->refresh();
        RecalcularItems(ed, false);
        CalcularTotalesComprobante(ed);
        EXPECT_EQ(volcadoDe(id), tecla);
    }
}

} // namespace
} // namespace pruebas
