// The customer, the voucher type, the perceptions and the article lines of the draft of an
// open invoicing screen, against the server.

#include "articles/dtmodarticulos.h"
#include "invoicing/empresaborrador.h"
#include "invoicing/interfacesfacturador.h"
#include "invoicing/percepcionesfacturador.h"
#include "invoicing/renglonarticulo.h"
#include "invoicing/tipocomprobantefacturador.h"
#include "tests/invoicing/facturacion_prueba.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pruebas {
namespace {

// Fills the draft of an open invoicing or purchase screen step by step and checks the stored
// result. Each test opens the screen through conEmpresa, which loads a company first, because the
// tax number, voucher type, perceptions and prices that follow depend on it. The functions under
// test work on the draft returned by Edicion(), and the checks read its header, line and tribute
// rows back. Where the screen would ask the user or start a printer, a scoped hook on
// ServiciosFacturador() answers instead, so the tests run unattended.
class FacturadorClienteTest : public FacturacionArticulosTest
{
protected:
    // Calls the seeding of FacturacionTest by name, not that of the direct base class, and adds
    // its own rows on top. The ids and amounts below are the ones the tests spell out in their
    // expectations, so changing a value here means changing them too.
    void sembrar() override
    {
        FacturacionTest::sembrar();
        // The two companies differ on purpose. 40 has a bare eleven-digit CUIT, a 10 % surcharge
        // and price selection 2; 41 has a DNI typed with dots, no surcharge and price selection
        // 127, which asks the user for the price.
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
             "CodCondIVA, TipoDocumento, CUIT, Recargo, TipoPrecio, Id_Pais, CodigoProvincia, "
             "Observaciones, Estado) VALUES "
             "(40, 5, 1, 'C40', 'Cuarenta SA', 'C', 2, 80, '20111111112', 10, 2, 200, 3, 'obs', "
             "20), "
             "(41, 5, 1, 'C41', 'Juan Pérez', 'C', 1, 96, '12.345.678', 0, 127, 200, 2, '', 20)");
        // The class column decides whether a point of sale is fiscal: 2 is of class 2 and sets
        // EsFiscal on the draft, while 1 is of class 1 and does not.
        exec("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion, "
             "Id_PtoVtaClase) VALUES (1, 5, '0001', 'Manual', 1), (2, 5, '0002', 'Fiscal', 2), "
             "(3, 5, '0003', 'Otra', 1)");
        // The two currencies are removed before being inserted so that the rates are the ones the
        // price checks count on, whatever the base seeding left: 1 for pesos and 1000 for dollars.
        exec("DELETE FROM Divisas WHERE Codigo IN ('P', 'D')");
        exec("INSERT INTO Divisas (Codigo, Nombre, Abreviacion, Valor) VALUES "
             "('P', 'PESOS', '$', 1), ('D', 'DOLARES', 'U$S', 1000)");
        // One article for each pricing path: a plain one in pesos, one in dollars with its own
        // extended code, and a descriptive one that has a price of 80 which must not reach the
        // voucher.
        exec("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, CodigoExtenso, Descripcion, "
             "PrecioVenta1, CostoUltimaCompra, Divisa, Id_TasaIVA, PorcentajeAlicuotaIVA, "
             "GravadoIVA, "
             "Descriptivo, Porcentaje, Estado) VALUES "
             "(1, 5, 'A1', '', 'Tornillo', 100, 60, 'P', 4, 10.5, 100, 0, 0, 20), "
             "(2, 5, 'A2', '7790001', 'Importado', 2.5, 1, 'D', 5, 21, 100, 0, 0, 20), "
             "(3, 5, 'A3', '', 'Leyenda', 80, 0, 'P', 5, 21, 100, 1, 0, 20)");
    }

    // Returns the screen so that a test can go on with its draft. The company is loaded right
    // after opening, before any voucher type is assigned.
    TFrmFacturador &conEmpresa(TFacturador modo, qint32 idEmpresa)
    {
        TFrmFacturador &frm = abrir(modo);
        CargarEmpresaEnCompTMP(frm.Edicion(), idEmpresa);
        return frm;
    }
    // Turns the column's text into an amount, so that expectations compare values and need not
    // repeat the number of decimals the column stores.
    TImporte importeRenglon(const char *campo, int nro = 1)
    {
        return TImporte::DesdeTexto(textoRenglon(campo, nro));
    }
};

TEST_F(FacturadorClienteTest, EmpresaAlBorradorYConsumidorSinEmpresa)
{
    // The current-account balance comes from the company's balance row in the current entity,
    // whatever its state; another entity's or another company's row is not counted.
    exec("REPLACE INTO CCEmpreInxSaldos (Id_Emp, Id_Entidad, Clase, Divisa, Saldo, Estado) VALUES "
         "(40, 5, 'C', 'P', 1300.25, 3), (40, 6, 'C', 'P', -200, 20), (41, 5, 'C', 'P', 99, 20)");
    // The balance rows have to exist before the company is loaded, since loading copies the
    // balance to the header. Counting entity 6 as well would give 1300.25 - 200 = 1100.25, and
    // filtering by state 20 would miss the row, which has state 3.
    TFrmFacturador &frm = conEmpresa(TFacturador::TFFactArticulos, 40);
    EXPECT_EQ(columnaCabecera("Saldo_CtaCte"), imp("1300.25"));
    EXPECT_EQ(frm.Edicion().Emp.IdEmpresa, 40);
    EXPECT_EQ(textoCabecera("CUIT"), QStringLiteral("20-11111111-2"));
    EXPECT_EQ(textoCabecera("CodCondIVA"), QStringLiteral("2"));
    EXPECT_EQ(columnaCabecera("PorcRecargo"), imp("10"));
    EXPECT_EQ(textoCabecera("PrecioSeleccionado"), QStringLiteral("2"));
    EXPECT_EQ(textoCabecera("Id_Emisor"), QStringLiteral("0")) << "sólo en compras";

    // Clearing the company: a final consumer of the branch's province and country 200, the
    // typed observations kept.
    cabecera([](platform::Query &q) {
        q.fieldByName(QStringLiteral("Observaciones")).setAsString("nota");
    });
    // An empty company record takes the place of an id here. The values of company 40 must be
    // replaced and not left behind: VAT condition 2 becomes 1, the surcharge goes from 10 to zero
    // and the CUIT is emptied.
    CargarEmpresaEnCompTMP(frm.Edicion(), TREmpresa {});
    FrmFacturador->Edicion().MyQCompTMP()->post();
    EXPECT_EQ(textoCabecera("Id_Empresa"), QStringLiteral("0"));
    EXPECT_EQ(textoCabecera("CodCondIVA"), QStringLiteral("1"));
    EXPECT_EQ(textoCabecera("Id_Pais"), QStringLiteral("200"));
    EXPECT_TRUE(textoCabecera("CUIT").isEmpty());
    EXPECT_EQ(textoCabecera("Observaciones"), QStringLiteral("nota"));
    EXPECT_EQ(columnaCabecera("PorcRecargo"), TImporte());
}

// Document type 96 loses its dots but gets no hyphens, unlike the CUIT of company 40. In a
// purchase the company is also the issuer, and price selection 127 is replaced by 1, the cost.
TEST_F(FacturadorClienteTest, DniYCompraAlCosto)
{
    conEmpresa(TFacturador::TFFCompraArticulos, 41);
    EXPECT_EQ(textoCabecera("CUIT"), QStringLiteral("12345678"));
    EXPECT_EQ(textoCabecera("Id_Emisor"), QStringLiteral("41"));
    EXPECT_EQ(textoCabecera("PrecioSeleccionado"), QStringLiteral("1"))
        << "una compra trabaja al costo aunque la empresa pida preguntar";
}

// The type is worked out again on each call from the draft's default point of sale. That is why
// one draft can go from 12 to 2 and back to 12 as the printer's answers change.
TEST_F(FacturadorClienteTest, TipoYPuntoDeVentaDelBorrador)
{
    TFrmFacturador &frm = conEmpresa(TFacturador::TFFactArticulos, 40);
    frm.Edicion().IdPtoVtaDef = 1;
    AsignarTipoComprobante(frm.Edicion(), false);
    EXPECT_EQ(textoCabecera("Tipo"), QStringLiteral("12"));
    EXPECT_EQ(textoCabecera("NroPtoVta"), QStringLiteral("0001"));
    EXPECT_FALSE(frm.Edicion().EsFiscal);

    // A fiscal point of sale: a ticket printer turns the invoice into a ticket; a printer that
    // cannot be initialised leaves the type alone.
    frm.Edicion().IdPtoVtaDef = 2;
    int modelo = 101;
    bool inicia = true;
    // The hook captures modelo and inicia by reference, so assigning to those locals is enough to
    // change what the printer reports on the next call. It is undone when the test's scope ends.
    platform::ScopedHook<bool(qint64, int &)> fiscal(
        ServiciosFacturador().InicializarImpFiscalModelo, [&](qint64 pv, int &m) {
            EXPECT_EQ(pv, 2);
            m = modelo;
            return inicia;
        });
    AsignarTipoComprobante(frm.Edicion(), false);
    EXPECT_TRUE(frm.Edicion().EsFiscal);
    EXPECT_EQ(textoCabecera("Tipo"), QStringLiteral("2"));
    EXPECT_EQ(textoCabecera("EsFiscal"), QStringLiteral("1"));
    // Being fiscal is not enough to change the type: with model 100 the same point of sale keeps
    // 12, and with model 101 it gave 2.
    modelo = 100;
    AsignarTipoComprobante(frm.Edicion(), false);
    EXPECT_EQ(textoCabecera("Tipo"), QStringLiteral("12"));
    modelo = 101;
    // The hook still writes model 101 while returning false, so a type of 12 here shows that the
    // returned result is honoured before the model is looked at.
    inicia = false;
    AsignarTipoComprobante(frm.Edicion(), false);
    EXPECT_EQ(textoCabecera("Tipo"), QStringLiteral("12"));
}

TEST_F(FacturadorClienteTest, PuntoDeVentaPreguntadoUnaSolaVez)
{
    exec("UPDATE Sucursales SET PreguntaPtoVtaAlFacturar = 1 WHERE Id_Sucursal = 1");
    // The branch is positioned after the UPDATE so that the session works with the question turned
    // on. If this fails the rest of the test has no meaning, hence the assertion that stops it.
    ASSERT_TRUE(PosicionarSucursal(1));
    TFrmFacturador &frm = conEmpresa(TFacturador::TFFactArticulos, 40);
    int preguntas = 0;
    // Answers 3 and counts the calls. The counter is checked after every later step to show that
    // none of them asks again.
    platform::ScopedHook<bool(quint16 &)> elegir(
        ServiciosFacturador().ElegirPuntoDeVenta, [&](quint16 &id) {
            ++preguntas;
            id = 3;
            return true;
        });
    AsignarTipoComprobante(frm.Edicion(), false);
    EXPECT_EQ(preguntas, 1);
    EXPECT_EQ(frm.Edicion().IdPtoVtaDef, 3);
    EXPECT_EQ(textoCabecera("NroPtoVta"), QStringLiteral("0003"));

    // The "..." button chose it already: no second question. Without a layout for the new
    // point of sale the voucher stays where it was. This workstation has no key for it, so its
    // layouts are looked for in the working folder: one without the shipped layouts.
    {
        QTemporaryDir sinFormularios;
        const QString anterior = QDir::currentPath();
        // The current folder belongs to the whole process, so it is put back before sinFormularios
        // is destroyed and deletes its directory. The checks in between are EXPECT and not ASSERT,
        // because an early return would skip that restoration.
        QDir::setCurrent(sinFormularios.path());
        MsjGuion guion;
        EXPECT_FALSE(CambiarPuntoDeVenta(frm.Edicion(), 1));
        EXPECT_FALSE(guion.textos().isEmpty());
        QDir::setCurrent(anterior);
    }
    EXPECT_EQ(preguntas, 1);
    EXPECT_EQ(frm.Edicion().IdPtoVtaDef, 3);
    EXPECT_EQ(textoCabecera("Id_PtoVta"), QStringLiteral("3"));
    EXPECT_EQ(textoCabecera("Tipo"), QStringLiteral("12"));
    EXPECT_FALSE(CambiarPuntoDeVenta(frm.Edicion(), 3)) << "el mismo punto de venta no cambia nada";

    // Purchases are never asked; a change of point of sale reaches every line.
    cerrar();
    TFrmFacturador &compra = conEmpresa(TFacturador::TFFCompraArticulos, 40);
    // The branch flag and the hook are both still active, so a count that stays at 1 shows that
    // the purchase itself avoids the question.
    AsignarTipoComprobante(compra.Edicion(), false);
    EXPECT_EQ(preguntas, 1);
    // Adds a line without setting any field, so that the change of point of sale below has a line
    // to reach besides the header.
    renglon([](platform::Query &) {});
    EXPECT_EQ(textoCabecera("Id_PtoVta"), QStringLiteral("1")) << "el de facturación del puesto";
    EXPECT_TRUE(CambiarPuntoDeVenta(compra.Edicion(), 3));
    EXPECT_EQ(textoCabecera("Id_PtoVta"), QStringLiteral("3"));
    EXPECT_EQ(textoRenglon("Id_PtoVta"), QStringLiteral("3"));
}

TEST_F(FacturadorClienteTest, PercepcionesAlBorrador)
{
    exec("INSERT INTO Entidades_AgentePercRet (Id_AgentePercRet, Id_Entidad, Id_TipoTributo, "
         "Id_Provincia, TipoAgente, Concepto, CodCondIVA, UsaPadron, PorcDefault, Estado) VALUES "
         "(1, 5, 1, 0, 'Percepción', 'IVA', 0, 0, 3, 20), "
         "(2, 5, 2, 1, 'Percepción', 'IIBB CABA', 0, 1, 4, 20), "
         "(3, 5, 2, 1, 'Retención', 'Ret', 0, 0, 1, 20)");
    // Relative to today, so the registry row is in force whatever day the test runs. ISO format is
    // what the server reads as a date.
    const QString hasta = QDate::currentDate().addDays(5).toString(Qt::ISODate);
    exec(QStringLiteral("INSERT INTO Empresas_PercRet (Id_Entidad, Id_Empresa, Id_TipoTributo, "
                        "Id_Provincia, Percepcion, Retencion, FPublicacion, FHasta) VALUES "
                        "(5, 40, 2, 1, 2.5, 1, '2026-01-01', '%1')")
             .arg(hasta));
    TFrmFacturador &frm = conEmpresa(TFacturador::TFFactArticulos, 40);
    AsignarTipoComprobante(frm.Edicion(), false);
    QStringList titulos;
    // Returns the offered percentage plus 1, which makes a stored 3.50 prove two things: the
    // registry's 2.5 was offered, not the default 4, and the answer was the value kept.
    platform::ScopedHook<std::optional<TImporte>(const QString &, const TImporte &)> pedir(
        ServiciosFacturador().PedirPorcentaje, [&](const QString &t, const TImporte &v) {
            titulos << t;
            return std::optional<TImporte>(v + imp("1"));
        });
    EXPECT_TRUE(AsignarPercepciones(frm.Edicion()));
    const QString sql = "SELECT GROUP_CONCAT(CONCAT(Id_AgentePercRet, ':', Porc, ':', "
                        "Id_TipoAnticipoTributo) ORDER BY Id_AgentePercRet) "
                        "FROM TMP_CompOtrosTributos WHERE Id_TmpComp = ";
    // Agent 1 uses no registry and takes its default 3 without a question. Agent 2 gives 2.5 + 1 =
    // 3.50. Agent 3 is a withholding agent and leaves no row.
    EXPECT_EQ(valor(sql + idTmp()).toString(), QStringLiteral("1:3.00:1,2:3.50:1"));
    ASSERT_EQ(titulos.size(), 1);
    EXPECT_TRUE(titulos[0].startsWith(QStringLiteral("Perc.IBB AGIP - Válido hasta : ")));

    // An expired registry (within the month) stops the start and writes nothing.
    exec("DELETE FROM TMP_CompOtrosTributos");
    exec(QStringLiteral("UPDATE Empresas_PercRet SET FHasta = '%1'")
             .arg(QDate::currentDate().addDays(-3).toString(Qt::ISODate)));
    // Created only now, so that the single message counted below belongs to the refused call.
    MsjGuion guion;
    EXPECT_FALSE(AsignarPercepciones(frm.Edicion()));
    // The rows of the first call were deleted beforehand, so zero means that not even the VAT
    // perception was written, although it depends on no registry.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM TMP_CompOtrosTributos"), 0);
    ASSERT_EQ(guion.textos().size(), 1);
    EXPECT_TRUE(guion.textos()[0].contains(QStringLiteral("IBB AGIP de sus Empresas.")));
}

TEST_F(FacturadorClienteTest, ArticuloAlRenglon)
{
    TFrmFacturador &frm = conEmpresa(TFacturador::TFFactArticulos, 40);
    AsignarTipoComprobante(frm.Edicion(), false);
    // The voucher currency is fixed before any line is added, since article prices are converted
    // to it.
    cabecera([](platform::Query &q) {
        q.fieldByName(QStringLiteral("DivisaComprobante")).setAsString(QStringLiteral("P"));
    });

    // A line without a stored article: the defaults.
    AgregarRenglonArticulo(frm.Edicion(), 0);
    // The line is posted here before its fields are read back; the same is done after each article
    // below.
    FrmFacturador->Edicion().MyQCompDetTMP()->post();
    EXPECT_EQ(importeRenglon("Cantidad"), imp("1"));
    EXPECT_EQ(textoRenglon("Id_TasaIva"), QStringLiteral("5"));
    EXPECT_EQ(importeRenglon("PorcAlicuotaIVA"), imp("21"));
    EXPECT_EQ(importeRenglon("PorcGravadoIVA"), imp("100"));
    EXPECT_EQ(textoRenglon("Id_Unidad"), QStringLiteral("7"));
    EXPECT_EQ(textoRenglon("PuedeSuperarCantidad"), QStringLiteral("1"));
    EXPECT_EQ(textoRenglon("Tipo"), QStringLiteral("12"));

    // The customer's 10 % surcharge on list 2.
    AgregarRenglonArticulo(frm.Edicion(), 1);
    FrmFacturador->Edicion().MyQCompDetTMP()->post();
    // Price selection 2 reads PrecioVenta1, as 1 is the cost. The original price stays at 100 and
    // only the base price takes the surcharge: 100 + 10 % = 110.
    EXPECT_EQ(importeRenglon("PrecioOriginalArticulo", 2), imp("100"));
    EXPECT_EQ(importeRenglon("PrecioBase", 2), imp("110"));
    EXPECT_TRUE(frm.Edicion().YaAplicoRecargo);
    // Article 1 has an empty extended code, so its short code is used instead. Its own VAT rate 4
    // also replaces the default 5 seen on the first line.
    EXPECT_EQ(textoRenglon("CodigoExtensoArticulo", 2), QStringLiteral("A1"));
    EXPECT_EQ(textoRenglon("Id_TasaIva", 2), QStringLiteral("4"));
    EXPECT_EQ(importeRenglon("CostoNeto", 2), imp("60"));

    // Dollars on a peso voucher, surcharge included.
    AgregarRenglonArticulo(frm.Edicion(), 2);
    FrmFacturador->Edicion().MyQCompDetTMP()->post();
    EXPECT_EQ(importeRenglon("CotizacionDivisa", 3), imp("1000"));
    // 2.5 dollars at 1000 are 2500 pesos, and 10 % more gives 2750. The YaAplicoRecargo flag set
    // by the previous line does not keep the surcharge from this one.
    EXPECT_EQ(importeRenglon("PrecioBase", 3), imp("2750"));
    EXPECT_EQ(textoRenglon("CodigoExtensoArticulo", 3), QStringLiteral("7790001"));

    // A descriptive article carries no amount.
    AgregarRenglonArticulo(frm.Edicion(), 3);
    FrmFacturador->Edicion().MyQCompDetTMP()->post();
    EXPECT_EQ(textoRenglon("NOFACTURAR", 4), QStringLiteral("1"));
    EXPECT_EQ(importeRenglon("PrecioBase", 4), TImporte());

    // The quantity is looked up by article id among the draft's lines: article 1 was added once
    // with quantity 1, and an id with no line gives zero.
    EXPECT_EQ(GetCantidadArticuloEnTmp(FrmFacturador->Edicion(), 1), imp("1"));
    EXPECT_EQ(GetCantidadArticuloEnTmp(FrmFacturador->Edicion(), 99), TImporte());
}

} // namespace
} // namespace pruebas
