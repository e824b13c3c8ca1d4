// The cash rows of a direct cash sale to a final consumer, written by the invoicing screen's save
// through the cash book's writers in the save's own unit, and taken out again by the voucher's
// annulment and deletion.

#include "foundation/kzini.h"
#include "invoicing/cobrocomprobante.h"
#include "tests/invoicing/grabacion_prueba.h"
#include "vouchers/anulacion.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pruebas {
namespace {

class CajaFacturadorTest : public GrabacionFacturadorTest
{
protected:
    void sembrar() override
    {
        GrabacionFacturadorTest::sembrar();
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
             "CodCondIVA, TipoDocumento, CUIT, Id_Pais, CodigoProvincia, CuentaCC, Divisa, Estado) "
             "VALUES (50, 5, 1, 'CF', 'Consumidor Final', 'C', 1, 99, '', 200, 1, 0, 'P', 20)");
    }
    void SetUp() override
    {
        GrabacionFacturadorTest::SetUp();
        if (HasFatalFailure())
            return;
        // The workstation sends cash sales to final consumers straight to the cash.
        m_iniAnterior = IniFileName;
        m_seccionAnterior = IniSeccion;
        IniFileName = m_dir.filePath(QStringLiteral("corvanta.ini"));
        IniSeccion = QStringLiteral("Corvanta");
        QFile f(IniFileName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[Corvanta]\r\nCobroContadoAConsumidorFinalDirectoACaja=SI\r\n");
    }
    void TearDown() override
    {
        IniFileName = m_iniAnterior;
        IniSeccion = m_seccionAnterior;
        GrabacionFacturadorTest::TearDown();
    }

    // A cash sale of one article to the final consumer, stored by the save; its id.
    qint64 vender()
    {
        TFrmFacturador &frm = comprobante(TFacturador::TFFactArticulos, "CF", { { "A2", "1" } });
        cabecera([](platform::Query &q) {
            q.fieldByName(QStringLiteral("TipoCondPagoSeleccionado")).setAsInteger(1);
        });
        MsjGuion guion;
        EXPECT_TRUE(GrabarComprobanteFacturador(frm.Edicion()))
            << guion.textos().join(u'\n').toStdString();
        EXPECT_EQ(guion.textos(), QStringList());
        cerrar();
        return entero("SELECT MAX(Id_Comprobante) FROM Facturas");
    }
    // The rows as "a|b|...", one a line.
    std::string filasDe(const char *tabla, const char *columnas, qint64 id)
    {
        return columna(QStringLiteral("SELECT CONCAT_WS('|', %1) FROM %2 WHERE Id_Comprobante = %3 "
                                      "ORDER BY 1")
                           .arg(QString::fromLatin1(columnas), QString::fromLatin1(tabla))
                           .arg(id))
            .join(u'\n')
            .toStdString();
    }

private:
    QTemporaryDir m_dir;
    QString m_iniAnterior, m_seccionAnterior;
};

TEST_F(CajaFacturadorTest, UnaVentaDeContadoDirectaACajaGrabaSusFilasYLaAnulacionLasSaca)
{
    CobroReal real;
    const qint64 id = vender();
    ASSERT_GT(id, 0);
    const QString total = QString::fromStdString(filasDe("Facturas", "Total", id));
    const QString nro = valor(
        QStringLiteral("SELECT NroComprobante FROM Facturas WHERE Id_Comprobante = %1").arg(id))
                            .toString();
    const QString detalle = GetNombreAbrevComprobante(13).trimmed() + " a Consumidor Final";
    EXPECT_EQ(filasDe("Facturas", "Estado, Saldo", id), "1|0.000000000");
    // The collection of the sale enters the cash, in the voucher's currency, with its number.
    EXPECT_EQ(filasDe("Caja",
                  "Rubro, ModoPago, Detalle, Importe, Divisa, Cotizacion, NroCompOri, "
                  "Estado",
                  id),
        ("J|C|" + detalle + "|" + total + "|P|1.000000000|" + nro + "|20").toStdString());
    EXPECT_EQ(filasDe("CajaDet", "Rubro, CONCEPTO, Importe, Estado", id),
        ("F|" + detalle + "|" + total + "|20").toStdString());

    // Annulled: the rows stay, annulled; deleted: they follow the voucher.
    MsjGuion guion;
    ASSERT_TRUE(AnularEliminarComprobante(qint32(id), false, false, Estados::Anulado))
        << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(filasDe("Caja", "Estado", id), "3");
    EXPECT_EQ(filasDe("CajaDet", "Estado", id), "3");

    const qint64 otra = vender();
    ASSERT_TRUE(AnularEliminarComprobante(qint32(otra), false, false, Estados::Eliminado))
        << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(filasDe("Caja", "Estado", otra), "22");
    EXPECT_EQ(filasDe("CajaDet", "Estado", otra), "22");
    EXPECT_EQ(filasDe("Caja", "Estado", id), "3");
}

// A row the cash book refuses undoes the whole save: no voucher, no number taken.
TEST_F(CajaFacturadorTest, UnaFilaDeCajaRechazadaNoDejaElComprobante)
{
    CobroReal real;
    exec("ALTER TABLE Caja ADD CONSTRAINT SinCobros CHECK (Rubro <> 'J')");
    const qint64 proximo = proximoNro(13);
    TFrmFacturador &frm = comprobante(TFacturador::TFFactArticulos, "CF", { { "A2", "1" } });
    cabecera([](platform::Query &q) {
        q.fieldByName(QStringLiteral("TipoCondPagoSeleccionado")).setAsInteger(1);
    });
    MsjGuion guion;
    EXPECT_FALSE(GrabarComprobanteFacturador(frm.Edicion()));
    EXPECT_FALSE(guion.textos().isEmpty());
    EXPECT_EQ(filas("Facturas"), 0);
    EXPECT_EQ(filas("CajaDet"), 0);
    EXPECT_EQ(proximoNro(13), proximo);
}

} // namespace
} // namespace pruebas
