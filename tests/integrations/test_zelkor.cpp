// The interchange with Zelkor through a stand-in program that exchanges files as it does: the five
// exported files read back field by field; an order file turned into pending order vouchers
// (grouped by number, comments into the note, a refused order named and the file kept, a second
// import creating nothing twice); the orders screen confirming and invoicing with the random-key
// confirmation; the pending report counting every row and valuing what is pending.

#include "foundation/kzini.h"
#include "foundation/mensajes.h"
#include "integrations/zelkor/exportacionzelkor.h"
#include "integrations/zelkor/frmzelkorpedidos.h"
#include "integrations/zelkor/pedidoszelkor.h"
#include "integrations/zelkor/pendienteszelkor.h"
#include "platform/db/query.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/integrations/zelkor_prueba.h"
#include "tests/invoicing/grabacion_prueba.h"
#include "vouchers/comprobantesmuestra.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace pruebas {
namespace {

// Adds to the invoicing fixture the sellers, customers, balances and prices that the interchange
// needs, chosen so that each conversion rule shows in some exported field.
class ZelkorTest : public GrabacionFacturadorTest
{
protected:
    // The base rows go in first, because several statements here update them, such as customer 40
    // and articles 1 and 2.
    void sembrar() override
    {
        GrabacionFacturadorTest::sembrar();
        // The two shapes of a seller's code: "V12.3" carries seller and zone, "V7" only the
        // seller.
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
             "Estado) VALUES (60, 5, 1, 'V12.3', 'Vendedor Doce', 'V', 20), "
             "(61, 5, 1, 'V7', 'Vendedor Siete', 'V', 20)");
        // Customer 44 has a name, an address and a tax number full of characters that must be
        // filtered out. Customer 45 belongs to entity 9 and must stay out of the files.
        exec(
            "INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Direccion, "
            "Localidad, Telefono, Clase, CodCondIVA, TipoDocumento, CUIT, EMail, TipoPrecio, "
            "Id_Vendedor, Id_Pais, Divisa, Estado) VALUES "
            "(44, 5, 1, 'C44', 'Peña & \"Hijos\", S.A.', 'Av. Mitre 1.200', 'Lanús', '4444-1234', "
            "'C', 6, 80, '30-71234567-1', 'pena@example.com', 1, 61, 200, 'P', 20), "
            "(45, 9, 1, 'C45', 'Otra entidad', '', '', '', 'C', 1, 80, '', '', 1, 0, 200, 'P', "
            "20)");
        exec("UPDATE Empresas SET Id_Vendedor = 60, Direccion = 'Calle 1', Localidad = 'Quilmes' "
             "WHERE Id_Empresa = 40");
        // Only the first message may be exported: the second is inactive and the third is empty.
        // The line breaks of the first have to become blanks, or they would split the record.
        exec("INSERT INTO Empresas_Mensajes (Id_Empresa, CodEmpresa, Mensaje, Activo, Estado) "
             "VALUES "
             "(44, 'C44', 'Entregar por\r\nla tarde\r\nsin falta', TRUE, 20), "
             "(44, 'C44', 'inactivo', FALSE, 20), (40, 'C40', '', TRUE, 20)");
        // The third decimal of 1234.567 tests the rounding to 1234.57. The upsert lets the row
        // replace a balance that is already there.
        exec("INSERT INTO CCEmpreInxSaldos (Id_Emp, Id_Entidad, Clase, Divisa, Saldo, Estado) "
             "VALUES "
             "(40, 5, 'C', 'P', 1234.567, 20), (43, 5, 'P', 'P', 99, 20) "
             "ON DUPLICATE KEY UPDATE Saldo = VALUES(Saldo), Clase = VALUES(Clase)");
        exec("INSERT INTO Articulos_Marcas (Id_Marca, Id_Entidad, Marca, Estado) VALUES "
             "(3, 5, 'Acme', 20)");
        // With packs of 6 and 21% of VAT, price 1 gives 100 x 6 x 1.21 = 726.00 and price 2 gives
        // 10 x 6 x 1.21 = 72.60. The minimum of 4.9 tells cutting from rounding, since it must go
        // out as 4.
        exec("UPDATE Articulos SET PrecioVenta1 = 100, PrecioVenta2 = 10, PrecioVenta3 = 0, "
             "CantidadXPaquete = 6, Id_Marca = 3, EsOferta = TRUE, StockMinimo1 = 4.9, "
             "CodigoExtenso = '7791234' WHERE Id_Articulo = 1");
        // A pack size of 0 is the edge case: the prices 40 and 2.5 go out as 0.00, and on import
        // the quantity is taken as it comes.
        exec("UPDATE Articulos SET PrecioVenta1 = 40, PrecioVenta2 = 2.5, CantidadXPaquete = 0, "
             "GravadoIVA = 50 WHERE Id_Articulo = 2");
        // For article 1, 15 units are 2.5 packs of 6. For article 2, the 7 units go out as 0.0, as
        // there is no pack to divide by.
        exec("INSERT INTO StockInx (Id_Entidad, Id_Articulo, Stock, Estado) VALUES (5, 1, 15, 20), "
             "(5, 2, 7, 20)");
    }
    QString carpeta(const char *nombre) const { return m_dir.filePath(QLatin1String(nombre)); }
    // The order voucher created for a Zelkor order.
    qint32 pedido(int nro)
    {
        // MAX always returns one row and IFNULL turns its null into 0, so 0 means that no voucher
        // was created for that order.
        return qint32(entero(QStringLiteral(
            "SELECT IFNULL(MAX(Id_Comprobante), 0) FROM ZelkorPedidos WHERE NroPedido = %1")
                                 .arg(nro)));
    }
    // Runs `accion` once the invoicing screen shows, inside its own loop.
    static void alFacturador(std::function<void(TFrmFacturador &)> accion, int intentos = 500)
    {
        // Must be called before the click that opens the invoicing screen, since that click blocks
        // until the screen closes. It looks at once and then every 10 ms, up to 500 more times,
        // about five seconds; after that the assertion fails if there is no screen. The action is
        // copied into the lambda, because this function has returned long before it runs.
        QTimer::singleShot(intentos == 500 ? 0 : 10, [accion, intentos] {
            if (!(FrmFacturador && FrmFacturador->isVisible()) && intentos > 0)
                return alFacturador(accion, intentos - 1);
            ASSERT_TRUE(FrmFacturador);
            accion(*FrmFacturador);
        });
    }
    QTemporaryDir m_dir;
};

QStringList campos(const QJsonObject &archivos, const char *archivo, int fila)
{
    // Row 0 is the header. A file or a row that does not exist yields an empty list, as Qt's JSON
    // arrays return an undefined value out of range, so the comparison fails instead of crashing.
    QStringList r;
    for (const QJsonValue &v : archivos.value(QLatin1String(archivo)).toArray().at(fila).toArray())
        r << v.toString();
    return r;
}

TEST_F(ZelkorTest, LosCincoArchivosSeLeenCampoPorCampo)
{
    QString error;
    ASSERT_TRUE(EscribirArchivosZelkor(m_dir.path(), error)) << error.toStdString();
    const QJsonObject a = LeerArchivosZelkor(m_dir.path());
    ASSERT_FALSE(a.isEmpty());
    struct Caso
    {
        // One expected record: the file, its row counting the header as 0, and the fields in file
        // order.
        const char *archivo;
        int fila;
        QStringList esperado;
    };
    const Caso casos[] = {
        { "Clientes.csv", 0,
            { "codigo", "razon_social", "direccion", "zona", "vendedor", "telefono", "lista",
                "orden", "ramo", "localidad", "cobraIB", "condIVA", "tablaBonifid", "topeVenta",
                "margen", "percepid", "cuit", "email" } },
        // The seller's code "V12.3": zone 3, seller 12; VAT condition 2 is Zelkor's 4.
        { "Clientes.csv", 1,
            { "C40", "Cuarenta SA", "Calle 1", "3", "12", "", "2", "1", "", "Quilmes", "0", "4", "",
                "", "", "C40", "20111111112", "" } },
        // Names filtered to letters, digits, blanks, "-" and "_"; condition 6 has no code; a seller
        // code without "." is all seller; the quote and the comma of the name never reach it.
        { "Clientes.csv", 2,
            { "C44", "Peña  Hijos SA", "Av Mitre 1200", "", "7", "4444-1234", "2", "1", "", "Lanús",
                "0", "", "", "", "", "C44", "30712345671", "pena@example.com" } },
        { "ClientesObs.csv", 0, { "clienteId", "Observaciones" } },
        { "ClientesObs.csv", 1, { "C44", "Entregar por la tarde sin falta" } },
        { "CCorriente.csv", 0, { "clienteId", "CCorriente" } },
        { "CCorriente.csv", 1, { "C40", "SALDO Cta.Cte. : $ 1234.57" } },
        { "Articulos.csv", 0,
            { "codigo", "descripcion", "lista1", "lista2", "lista3", "lista4", "lista5", "linea",
                "rubro", "capacidad", "pack", "impuestoInt", "topeDesc", "costo", "codigoIva",
                "codbarra" } },
        // 100 x 6 plus 21% of VAT on all of it: 726.00; on offer: "0".
        { "Articulos.csv", 1,
            { "A1", "Tornillo - Acme", "726.00", "72.60", "0.00", "0.00", "0.00", "Acme", "", "",
                "1", "0.00", "0", "60.00", "1", "7791234" } },
        // No pack size: no pack price.
        { "Articulos.csv", 2,
            { "A2", "Tuerca - ", "0.00", "0.00", "0.00", "0.00", "0.00", "", "", "", "1", "0.00",
                "8", "10.00", "1", "7790001" } },
        { "Stock.csv", 0, { "codart", "stockini", "stockmin" } },
        // 15 in packs of 6: 2.5; the minimum's decimals cut.
        { "Stock.csv", 1, { "A1", "2.5", "4" } },
        { "Stock.csv", 2, { "A2", "0.0", "0" } },
    };
    // Joined with "|" so that a failure prints the whole record and a field out of place is seen
    // at once.
    for (const Caso &c : casos)
        EXPECT_EQ(campos(a, c.archivo, c.fila).join(u'|'), c.esperado.join(u'|'))
            << c.archivo << " fila " << c.fila;
    // Only the current entity's live customers and articles for sale.
    EXPECT_EQ(a.value("Clientes.csv").toArray().size(), 3);
    // Each size includes the header. Here one customer has a message to export, which leaves
    // header plus one.
    EXPECT_EQ(a.value("ClientesObs.csv").toArray().size(), 2);
    EXPECT_EQ(a.value("Articulos.csv").toArray().size(), 3);
    EXPECT_EQ(a.value("Stock.csv").toArray().size(), 3);

    // From the menu: the folder asked, the files replaced whole.
    MsjGuion guion;
    guion.elegirArchivo(m_dir.path());
    // The name changes between the two exports, so a file left over from the first one would be
    // noticed.
    exec("UPDATE Empresas SET Nombre = 'Cuarenta Nueva' WHERE Id_Empresa = 40");
    ExportarTablasZelkor();
    // value(1) gives an empty text if the record is short, so the check fails without going out of
    // range.
    EXPECT_EQ(campos(LeerArchivosZelkor(m_dir.path()), "Clientes.csv", 1).value(1),
        QStringLiteral("Cuarenta Nueva"));
    EXPECT_EQ(guion.sinGuion(), 0);
}

// Imports the same file three times: first with one bad order, then unchanged, then with its
// article present. Each run depends on what the previous one left in the database and on disk.
TEST_F(ZelkorTest, UnArchivoDePedidosCreaLosPedidosUnaSolaVez)
{
    // Orders 7 (two lines, two comments), 9 and 11 (an article that does not exist).
    const QString archivo = carpeta("pedidos.odb");
    // Each line has twelve fields: order, customer, article, quantity, seller, unit price, zone,
    // discount, price list, warehouse, observations and comment. The second line leaves its
    // discount empty, which counts as 0.
    EscribirPedidoZelkor(archivo,
        { { "7", "C40", "A1", "2", "12", "726.0", "3", "10.0", "1", "0", "\"obs\"",
              "\"Entregar lunes\"" },
            { "7", "C40", "A2", "3.5", "12", "0.0", "3", "", "1", "0", "", "\"Con factura A\"" },
            { "9", "C44", "A2", "1", "12", "0.0", "3", "0.0", "1", "0", "", "" },
            { "11", "C44", "ZZ9", "1", "12", "0.0", "3", "0.0", "1", "0", "", "" } });
    MsjGuion guion;
    guion.elegirArchivo(archivo);
    // Orders 7 and 9 must go in although 11 is refused: a bad order does not hold back the others
    // of the file.
    ImportarArchivoPedidosZelkor();
    ASSERT_FALSE(guion.textos().isEmpty());
    const QString resultado = guion.textos().last();
    EXPECT_TRUE(resultado.contains(QStringLiteral("Pedidos creados : 2")))
        << resultado.toStdString();
    EXPECT_TRUE(resultado.contains(QStringLiteral("11: el artículo ZZ9 no existe")))
        << resultado.toStdString();
    EXPECT_TRUE(QFile::exists(archivo)) << "a refused order keeps the file";
    // The orders are stored without a box each: the result is the one message.
    EXPECT_EQ(guion.textos().filter(QStringLiteral("Se ha realizado")), QStringList());

    // The ids are read from ZelkorPedidos, the table that links each order number to its voucher.
    const qint32 siete = pedido(7), nueve = pedido(9);
    ASSERT_NE(siete, 0);
    ASSERT_NE(nueve, 0);
    EXPECT_EQ(pedido(11), 0);
    // Three good lines make two vouchers, since the two lines of order 7 share one.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Facturas WHERE TipoComprobante = 6"), 2);
    // The seller comes from the file, not from the customer: 12 leads to seller 60, coded "V12.3",
    // even for customer 44, whose own seller is 61.
    EXPECT_EQ(columna(QStringLiteral("SELECT CONCAT_WS(':', TipoComprobante, Estado, Id_Empresa, "
                                     "Id_Vendedor) FROM Facturas WHERE Id_Comprobante IN (%1, %2) "
                                     "ORDER BY Id_Comprobante")
                          .arg(siete)
                          .arg(nueve)),
        QStringList({ "6:5:40:60", "6:5:44:60" }));
    // Packs times the pack size, the discount, pending all of it.
    EXPECT_EQ(columna(QStringLiteral("SELECT CONCAT_WS(':', CodigoArticulo, "
                                     "CAST(Cantidad AS DECIMAL(10,2)), CAST(Pendiente AS "
                                     "DECIMAL(10,2)), CAST(IFNULL(ENTREGADO, 0) AS DECIMAL(10,2))) "
                                     "FROM CompDetallesCalc WHERE Id_Comp = %1 ORDER BY NroRenglon")
                          .arg(siete)),
        QStringList({ "A1:12.00:12.00:0.00", "A2:3.50:3.50:0.00" }));
    // The empty discount of the second line is stored as 0.00.
    EXPECT_EQ(columna(QStringLiteral("SELECT CONCAT(CAST(Descuento AS DECIMAL(10,2))) FROM Ventas "
                                     "WHERE Id_Comprobante = %1 ORDER BY NroDeRenglon")
                          .arg(siete)),
        QStringList({ "10.00", "0.00" }));
    // Only the comments, the last field, make up the note, one per line in file order; the text
    // "obs" of the observations is not in it.
    const QString nota
        = valor(QStringLiteral("SELECT Nota FROM ComprobantesCalc WHERE Id_Comp = %1").arg(siete))
              .toString();
    // The split accepts both kinds of line end, so the test depends only on the texts and their
    // order.
    EXPECT_EQ(nota.split(QRegularExpression(QStringLiteral("\r?\n"))),
        QStringList({ "Entregar lunes", "Con factura A" }));

    // Again: nothing twice, the refused order named again.
    guion.limpiar();
    guion.elegirArchivo(archivo);
    ImportarArchivoPedidosZelkor();
    const QString otra = guion.textos().last();
    EXPECT_TRUE(otra.contains(QStringLiteral("Pedidos creados : 0"))) << otra.toStdString();
    EXPECT_TRUE(otra.contains(QStringLiteral("ya importados antes : 7, 9"))) << otra.toStdString();
    // The count is taken again on the vouchers themselves, as the message alone would not show a
    // duplicate.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Facturas WHERE TipoComprobante = 6"), 2);

    // With the article there, the file's last order goes in and the file is deleted.
    exec("UPDATE Articulos SET Codigo = 'ZZ9' WHERE Id_Articulo = 4");
    exec("UPDATE Articulos SET EsPVenta = TRUE WHERE Id_Articulo = 4");
    guion.limpiar();
    guion.elegirArchivo(archivo);
    ImportarArchivoPedidosZelkor();
    EXPECT_NE(pedido(11), 0) << guion.textos().join(u'|').toStdString();
    // The file goes once none of its orders is refused: 7 and 9 were already imported and 11 has
    // just gone in.
    EXPECT_FALSE(QFile::exists(archivo));
}

// Needs no database: it feeds single lines to the reader and checks which are taken.
TEST(PedidosZelkorLectura, LosNumerosSeLeenEstrictamente)
{
    struct Caso
    {
        const char *linea;
        bool leida;
    };
    // Empty numbers are allowed, as the price and the discount of the second line show, and so is
    // "0.0" in fields that hold whole numbers. Refused are a quantity with ";" or an exponent, a
    // quote left open, a line of nine fields and an order number that is not one.
    const Caso casos[] = {
        { "7,C40,A1,2,12,1.5,3,10.0,1,0,obs,coment", true },
        { "7,\"C40\",\"A1\",\"2.25\",12,,3,,1,0,\"a, b\",\"dijo \"\"si\"\"\"", true },
        { "7,C40,A1,2,12,0.0,0.0,0.0,0.0,0.0,,", true },
        { "7,C40,A1,2;5,12,1,3,0,1,0,,", false },
        { "7,C40,A1,1e3,12,1,3,0,1,0,,", false },
        { "7,C40,A1,2,12,1,3,0,1,0,\"sin cerrar,", false },
        { "7,C40,A1,2,12,1,3,0,1", false },
        { "x,C40,A1,2,12,1,3,0,1,0,,", false },
    };
    for (const Caso &c : casos) {
        // A new record and a new reason for each line, so nothing read from one line can make the
        // next one pass.
        TLineaPedidoZelkor l;
        QString motivo;
        EXPECT_EQ(LeerLineaPedidoZelkor(QString::fromUtf8(c.linea), l, motivo), c.leida)
            << c.linea << " " << motivo.toStdString();
    }
    TLineaPedidoZelkor l;
    QString motivo;
    // The second case again, now for its values: quotes around a number are dropped, a comma
    // inside quotes does not split the field, and a doubled quote stands for one.
    ASSERT_TRUE(LeerLineaPedidoZelkor(QString::fromUtf8(casos[1].linea), l, motivo));
    EXPECT_EQ(l.FvCant, TImporte::DesdeTexto(QStringLiteral("2.25")));
    EXPECT_EQ(l.FvObservaciones, QStringLiteral("a, b"));
    EXPECT_EQ(l.FvComentarioFac, QStringLiteral("dijo \"si\""));
}

// A refused number is named by its field with its text, whichever field it is.
TEST(PedidosZelkorLectura, ElMotivoNombraElCampoRechazado)
{
    const struct
    {
        // Position of the field in the line, counting from 0.
        int campo;
        // The order number has to be positive, so "0" and "-3" are refused although they are
        // numbers. Seller and zone admit no fraction, and the warehouse refuses the ten digits of
        // 1234567890 even though that value would fit in 32 bits.
        const char *valor, *motivo;
    } casos[] = {
        { 0, "0", "FvPed \"0\" no es un número" },
        { 0, "-3", "FvPed \"-3\" no es un número" },
        { 3, "2;5", "FvCant \"2;5\" no es un número" },
        { 4, "1.5", "FvVend \"1.5\" no es un número" },
        { 5, "x", "FvPrecioU \"x\" no es un número" },
        { 6, "3.5", "FvZ \"3.5\" no es un número" },
        { 7, "1e3", "FvDescu \"1e3\" no es un número" },
        { 8, "a", "FvLista \"a\" no es un número" },
        { 9, "1234567890", "FvDeposito \"1234567890\" no es un número" },
    };
    for (const auto &c : casos) {
        // A line that is right in its other fields, with one field replaced, so the refusal can
        // only come from that one. None of the values holds a comma, and a plain join is enough.
        QStringList campos { "7", "C40", "A1", "2", "12", "1", "3", "0", "1", "0", "", "" };
        campos[c.campo] = QString::fromUtf8(c.valor);
        TLineaPedidoZelkor l;
        QString motivo;
        EXPECT_FALSE(LeerLineaPedidoZelkor(campos.join(u','), l, motivo)) << c.valor;
        EXPECT_EQ(motivo, QString::fromUtf8(c.motivo));
    }
}

// Follows order 7 through its states on the screen: 5 when imported, 8 once confirmed and 7 once
// invoiced. Order 9 stays as imported and serves to check the filters.
TEST_F(ZelkorTest, LaPantallaConfirmaYFacturaLosPedidos)
{
    const QString archivo = carpeta("pedidos.odb");
    EscribirPedidoZelkor(archivo,
        { { "7", "C40", "A1", "2", "12", "0", "3", "0", "1", "0", "", "" },
            { "9", "C44", "A2", "1", "12", "0", "3", "0", "1", "0", "", "" } });
    {
        MsjGuion guion;
        // Completo() must hold before going on, since the checks below count on both orders being
        // there.
        ASSERT_TRUE(GenerarPedidosZelkor(archivo).Completo());
    }
    const qint32 siete = pedido(7);
    TFrmZelkor_Pedidos f;
    f.Refrescar();
    EXPECT_EQ(f.MyQPedidos->recordCount(), 2);
    EXPECT_EQ(f.LblEstado->text(), QStringLiteral("Comprobantes mostrados : 2"));
    // The buttons follow the state listed: imported orders can be edited, and only confirmed ones
    // can be invoiced.
    EXPECT_FALSE(f.BtnImportar->isHidden());
    EXPECT_FALSE(f.BtnEditar->isHidden());
    EXPECT_TRUE(f.BtnFacturar->isHidden());
    // No point of sale checked: nothing listed.
    for (int i = 0; i < f.ChkLstPtosVta->count(); ++i)
        f.ChkLstPtosVta->item(i)->setCheckState(Qt::Unchecked);
    // Refrescar() is not called here: changing the checks is enough to make the list read itself
    // again.
    EXPECT_EQ(f.MyQPedidos->recordCount(), 0);
    EXPECT_TRUE(f.BtnEditar->isHidden());
    EXPECT_FALSE(f.BtnImprimir->isEnabled());
    f.ChkLstPtosVta->item(0)->setCheckState(Qt::Checked);
    ASSERT_EQ(f.MyQPedidos->recordCount(), 2);

    // Printing lists every order shown.
    QString impresos;
    // Takes the place of the printing service for the rest of the test and keeps the ids it is
    // given, joined by commas in the order of the list.
    platform::ScopedHook<void(const QString &)> listado(
        ServiciosMuestraComprobantes().ImprimirComprobantesPorIds,
        [&](const QString &ids) { impresos = ids; });
    f.BtnImprimir->click();
    EXPECT_EQ(impresos, QStringLiteral("%1,%2").arg(siete).arg(pedido(9)));
    // Emptied so that the key cannot pass on what the button left.
    impresos.clear();
    QTest::keyClick(&f, Qt::Key_F7); // the key prints as the button does
    EXPECT_EQ(impresos, QStringLiteral("%1,%2").arg(siete).arg(pedido(9)));

    // Editing the first order, saved: confirmed after the random key.
    alFacturador([](TFrmFacturador &frm) { frm.Cerrar(QMessageBox::Ok); });
    MsjGuion guion;
    guion.responder(QMessageBox::Ok);
    f.BtnEditar->click();
    ASSERT_FALSE(guion.pedidos().empty());
    // Only the start of the text is compared, because the rest includes the voucher's number.
    EXPECT_TRUE(guion.ultimo().texto.startsWith(QStringLiteral("Confirma el Pedido 0001-")))
        << guion.ultimo().texto.toStdString();
    EXPECT_EQ(
        entero(QStringLiteral("SELECT Estado FROM Facturas WHERE Id_Comprobante = %1").arg(siete)),
        8);
    // The confirmed order leaves the list at once; order 9 remains.
    EXPECT_EQ(f.MyQPedidos->recordCount(), 1);

    // Confirmed ones: invoiced, then marked invoiced only when the user says so.
    f.CmbEstados->setCurrentIndex(1);
    ASSERT_EQ(f.MyQPedidos->recordCount(), 1);
    EXPECT_TRUE(f.BtnImportar->isHidden());
    EXPECT_TRUE(f.BtnEditar->isHidden());
    EXPECT_FALSE(f.BtnFacturar->isHidden());
    // The order of the two passes matters: answering no first leaves the order in state 8 and
    // still listed, so that the second pass can invoice it again. The other way round there would
    // be nothing left to invoice.
    for (const bool marca : { false, true }) {
        SCOPED_TRACE(marca);
        alFacturador([](TFrmFacturador &frm) { frm.Cerrar(QMessageBox::Ok); });
        MsjGuion g;
        // Answers only the question about marking the order; for any other box it returns nullopt
        // and so gives no answer of its own.
        g.alPreguntar([marca](const MsjPedido &p) -> std::optional<QMessageBox::StandardButton> {
            if (p.texto.startsWith(QStringLiteral("Considera el Pedido ")))
                return marca ? QMessageBox::Ok : QMessageBox::Cancel;
            return std::nullopt;
        });
        f.BtnFacturar->click();
        // Both passes close the invoicing screen with Ok, so the difference between 7 and 8 comes
        // from the user's answer alone.
        EXPECT_EQ(
            entero(
                QStringLiteral("SELECT Estado FROM Facturas WHERE Id_Comprobante = %1").arg(siete)),
            marca ? 7 : 8);
    }
    // Once marked as invoiced, the order drops out of the confirmed ones.
    EXPECT_EQ(f.MyQPedidos->recordCount(), 0);
}

// Four lines in two orders, one of them delivered whole, so the report must show three lines under
// two companies.
TEST_F(ZelkorTest, ElReportePendientesCuentaTodasLasFilas)
{
    const QString archivo = carpeta("pedidos.odb");
    EscribirPedidoZelkor(archivo,
        { { "7", "C40", "A1", "1", "12", "0", "3", "0", "1", "0", "", "" },
            { "7", "C40", "A2", "10", "12", "0", "3", "0", "1", "0", "", "" },
            { "9", "C44", "A2", "2", "12", "0", "3", "0", "1", "0", "", "" },
            { "9", "C44", "A1", "1", "12", "0", "3", "0", "1", "0", "", "" } });
    {
        MsjGuion guion;
        ASSERT_TRUE(GenerarPedidosZelkor(archivo).Completo());
    }
    // A line ordered 10 and delivered 4 at 2.50; a line delivered whole is not pending.
    exec(QStringLiteral("UPDATE CompDetallesCalc SET ImporteNetoTotalBase = 2.5, ENTREGADO = 4 "
                        "WHERE Id_Comp = %1 AND CodigoArticulo = 'A2'")
             .arg(pedido(7)));
    // A1 of order 9 is the line that must vanish: with everything delivered nothing is pending.
    exec(QStringLiteral("UPDATE CompDetallesCalc SET ENTREGADO = Cantidad WHERE Id_Comp = %1 AND "
                        "CodigoArticulo = 'A1'")
             .arg(pedido(9)));
    // All the lines get the category that is passed to ArmarPendientesZelkor below, so none is
    // left out on that account.
    exec("UPDATE CompDetallesCalc SET RUBRO = 1");
    // Taken once and used for both ends of the period and for the description, so that the two
    // calls agree.
    const TDateTime hoy = Hoy();
    // Has to run before Leer(): it prepares the pending lines that the description then reads.
    ArmarPendientesZelkor(hoy, hoy, QStringLiteral("1"));
    TReporteGrilla r(DescripcionPendientesZelkor(QStringLiteral("Ferretería"), hoy, hoy));
    ASSERT_TRUE(r.Leer());
    // Two companies, three lines.
    EXPECT_EQ(r.Tabla(0).Filas.size(), 2u);
    ASSERT_EQ(r.Tabla(1).Filas.size(), 3u);
    const TTablaGrilla &t = r.Tabla(1);
    // Found by customer and article, not by position, so the check does not depend on the order of
    // the report. It stays at -1 if the line is absent, and the assertion below stops the test
    // before it is used as an index.
    int fila = -1;
    for (int i = 0; i < int(t.Filas.size()); ++i)
        if (t.Texto(i, QStringLiteral("CodigoEmpresa")) == QLatin1String("C40")
            && t.Texto(i, QStringLiteral("CodigoArticulo")) == QLatin1String("A2"))
            fila = i;
    ASSERT_GE(fila, 0);
    EXPECT_EQ(t.Importe(fila, QStringLiteral("CantPendiente")),
        TImporte::DesdeTexto(QStringLiteral("6")));
    EXPECT_EQ(t.Importe(fila, QStringLiteral("PendienteValorizado")),
        TImporte::DesdeTexto(QStringLiteral("15")));
    // The final count and totals are read only after the report has been built and prepared.
    r.Armar();
    r.Reporte.prepare(0);
    // Counts the lines of both companies together, not those of the last one only.
    EXPECT_EQ(r.CantidadFinal, 3);
    ASSERT_EQ(r.TotalesFinales.size(), 1u);
    // The expected total is added up from the lines themselves, so it covers the two lines whose
    // value is not fixed here.
    EXPECT_EQ(r.TotalesFinales[0],
        t.Importe(0, QStringLiteral("PendienteValorizado"))
            + t.Importe(1, QStringLiteral("PendienteValorizado"))
            + t.Importe(2, QStringLiteral("PendienteValorizado")));
}

} // namespace
} // namespace pruebas
