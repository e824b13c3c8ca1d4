// The cheque store on a company database: the record through insert, load and update, the
// internal numbers drawn under the numerator row's lock (eight workstations at once, a rolled-back
// unit giving its number back), annulment, portfolio totals and pictures.

#include "foundation/kzstring.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/unitofwork.h"
#include "platform/picture.h"
#include "tests/invoicing/facturacion_prueba.h"
#include "tests/support/puestosenunidad.h"
#include "treasury/cheques.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>

namespace pruebas {
namespace {

// Above the signed 32-bit maximum of 2,147,483,647, so an id that passed through an int would come
// back as -1,294,967,296. It still fits an unsigned 32-bit integer, whose maximum is
// 4,294,967,295.
constexpr qint64 kMasDe32Bits = 3'000'000'000LL;

// Adds two customers, 40 in pesos and 44 in dollars, and helpers that read the tables by SQL, so a
// test can see what the store wrote without going through the store's own load.
class AlmacenChequesTest : public FacturacionTest
{
protected:
    void sembrar() override
    {
        FacturacionTest::sembrar();
        exec("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion) VALUES "
             "(3, 5, '0007', 'Caja')");
        // The numerators belong to point of sale 3, inserted above. Tests count on the row that
        // proximo() reads starting at 1.
        exec("CALL InicNumeradoresComprobantes(3)");
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
             "Divisa, Estado) VALUES (40, 5, 1, 'C40', 'Cuarenta SA', 'C', 'P', 20), "
             "(44, 5, 1, 'D44', 'Dolares SA', 'C', 'D', 20)");
        // Replaces whatever rates were there. The 1000 matters to the portfolio totals, which
        // divide by it for company 44.
        exec("DELETE FROM Divisas WHERE Codigo IN ('P', 'D')");
        exec("INSERT INTO Divisas (Codigo, Nombre, Abreviacion, Valor) VALUES "
             "('P', 'PESOS', '$', 1), ('D', 'DOLARES', 'U$S', 1000)");
    }

    // A record with every field set, none to its default.
    static TRCheque completo()
    {
        // Similar fields get different values, the large ids running from +1 to +7 and the dates
        // from 1 to 5 February, so two columns swapped between insert and load show up as a
        // difference. IdCheque is left alone, since the insert assigns it.
        TRCheque c;
        c.IdEntidad = kEntidad;
        c.IdSucursal = 1;
        c.IdPtoVta = 3;
        c.NroPtoVta = QStringLiteral("0007");
        c.NroInterno = QStringLiteral("4512");
        c.NroCheque = QStringLiteral("88001234");
        c.IdEntregadoA = kMasDe32Bits + 1;
        c.CodigoEntregadoA = QStringLiteral("E1");
        c.EntregadoA = QStringLiteral("Entregado SA");
        c.CompEgresoTipo = 5;
        c.CompEgresoSuc = QStringLiteral("0008");
        c.CompEgresoNro = QStringLiteral("00000099");
        c.ImporteTexto = QStringLiteral("mil");
        c.IdEntidadBancaria = kMasDe32Bits + 2;
        c.IdChequera = 17;
        c.IdBancoPropio = kMasDe32Bits + 3;
        c.CodigoBanco = QStringLiteral("B007");
        // Accented letters here and in the drawer's name make the round trip cover the character
        // set as well.
        c.Banco = QStringLiteral("Banco Núñez");
        c.EnCartera = true;
        c.FechaConciliacion = CodificarFecha(2026, 2, 1);
        c.FechaRecibido = CodificarFecha(2026, 2, 2);
        c.FechaEgreso = CodificarFecha(2026, 2, 3);
        c.FechaDeposito = CodificarFecha(2026, 2, 4);
        c.IdRecibidoDe = kMasDe32Bits + 4;
        c.CodigoRecibidoDe = QStringLiteral("R1");
        c.RecibidoDe = QStringLiteral("Recibido SRL");
        c.IdComprobanteIngreso = kMasDe32Bits + 5;
        c.IdComprobanteEgreso = kMasDe32Bits + 6;
        c.CompIngresoTipo = 4;
        c.CompIngresoSuc = QStringLiteral("0002");
        c.CompIngresoNro = QStringLiteral("00000011");
        c.Importe = imp("1234.567891234");
        c.ConceptoIngreso = QStringLiteral("Cobro de la factura");
        c.ConceptoEgreso = QStringLiteral("Pago a proveedor");
        c.CodigoPostal = QStringLiteral("S2000");
        c.CodigoPtoVtaBco = QStringLiteral("123");
        c.CodigoClearing = QStringLiteral("456");
        c.NoALaOrden = true;
        c.Divisa = QChar(u'D');
        c.Cotizacion = imp("987.6543");
        c.Clase = 3;
        c.EsPropio = true;
        c.FirmanteCUIT1 = QStringLiteral("20-11222333-4");
        c.FirmanteNombre1 = QStringLiteral("Juan Peña");
        c.FechaRechazo = CodificarFecha(2026, 2, 5);
        c.IdComprobanteRechazo = kMasDe32Bits + 7;
        c.ResponsableIngreso = QStringLiteral("cajero");
        c.ResponsableEgreso = QStringLiteral("tesorero");
        c.ResponsableConciliacion = QStringLiteral("contador");
        c.Estado = 20;
        return c;
    }

    // The number the next draw will hand out: 1 at the start, 2 once a unit has kept number 1.
    // Read from the table, so it also shows that a refusal or a rollback left the row as it was.
    qint64 proximo()
    {
        return entero("SELECT ProximoNro FROM NumeradoresComprobantes WHERE "
                      "Id_PtoVta = 3 AND Tipo = 96");
    }
    // Every column of the cheque's row, as text.
    QString fila(qint64 id)
    {
        // Two calls give equal texts when no column changed, which is how a test compares a row
        // before and after an update.
        return valor(QStringLiteral("SELECT CONCAT_WS('|', %1) FROM Cheques WHERE Id_Cheque = %2")
                         .arg(columnasCheques().join(u','))
                         .arg(id))
            .toString();
    }
    QStringList columnasCheques()
    {
        // The column list comes from the database itself, in table order, so a column added to
        // Cheques later is compared without touching this helper.
        QStringList r;
        // CONCAT_WS skips NULL arguments, which would shift the remaining values by one place; the
        // '-' keeps each column in its position.
        for (const QString &c :
            columna("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = "
                    "DATABASE() AND TABLE_NAME = 'Cheques' ORDER BY ORDINAL_POSITION"))
            r << QStringLiteral("IFNULL(%1, '-')").arg(c);
        return r;
    }
    // Opens a read-committed unit on the shared connection. While the caller holds it, the number
    // drawn by BloquearTablasCheques belongs to it and goes back when it is rolled back.
    static std::unique_ptr<platform::UnitOfWork> unidadLeida()
    {
        return std::make_unique<platform::UnitOfWork>(DtMod->MyConnection->sqlDatabase(), QString(),
            platform::UnitOfWork::Isolation::ReadCommitted);
    }
};

// Encodes a small picture of one colour in the named format. The buffer writes straight into
// bytes, which must therefore be declared before it. If Qt cannot write the format the array stays
// empty.
QByteArray imagen(const char *formato, Qt::GlobalColor color)
{
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(color);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, formato);
    return bytes;
}

TEST_F(AlmacenChequesTest, CadaCampoDelRegistroIdaYVueltaConIdsDeMasDe32Bits)
{
    // Moves the table's counter so that the next insert gets an id of at least 3,000,000,000; a
    // small id would pass even if it were narrowed.
    exec(QStringLiteral("ALTER TABLE Cheques AUTO_INCREMENT = %1").arg(kMasDe32Bits));
    TRCheque c = completo();
    MsjGuion guion;
    ASSERT_TRUE(InsertarCheque(c));
    EXPECT_TRUE(guion.pedidos().empty());
    EXPECT_GE(c.IdCheque, kMasDe32Bits) << "the id of the own insert, never narrowed";

    TRCheque leido;
    ASSERT_TRUE(CargarCheque(leido, c.IdCheque));
    // Compares whole records. The id takes part too, since the insert has already stored it in c.
    EXPECT_EQ(leido, c);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM UsuariosLog WHERE Accion = 'Alta "
                                    "Cheque' AND Id_KeyTabla = %1")
                         .arg(c.IdCheque)),
        1);

    // By internal number, compared as a number.
    ASSERT_TRUE(CargarChequeXNroInterno(leido, 4512));
    EXPECT_EQ(leido.IdCheque, c.IdCheque);
    EXPECT_TRUE(ExisteNroInternoCheque(QStringLiteral("4512"), false));
    EXPECT_FALSE(ExisteNroInternoCheque(QStringLiteral("4513"), false));
}

TEST_F(AlmacenChequesTest, UnIdInexistenteODeOtraEntidadNoCargaNada)
{
    exec("INSERT INTO Cheques (Id_Cheque, Id_Entidad, NroInterno, Importe, Estado) VALUES "
         "(7, 9, '1', 50, 20), (8, 5, '2', 60, 20)");
    // Starts from a filled record, so the comparison with an empty one shows that a failed load
    // clears it instead of leaving old values behind.
    TRCheque c = completo();
    EXPECT_FALSE(CargarCheque(c, 99));
    EXPECT_EQ(c, TRCheque()) << "cleared";
    c = completo();
    EXPECT_FALSE(CargarCheque(c, 7)) << "another entity's cheque";
    EXPECT_EQ(c, TRCheque());
    // Internal number 1 exists, but in entity 9, so the search by number has to filter by entity
    // just as the load by id does.
    EXPECT_FALSE(CargarChequeXNroInterno(c, 1));
    ASSERT_TRUE(CargarCheque(c, 8));
    EXPECT_EQ(c.Importe, imp("60"));
}

TEST_F(AlmacenChequesTest, ActualizarConservaLoQueNoSeTocoYNuncaElFirmanteNiElBanco)
{
    TRCheque c = completo();
    ASSERT_TRUE(InsertarCheque(c));
    // A concept of the column's 60 characters, as another writer may leave it.
    const QString largo
        = QStringLiteral("Concepto de sesenta caracteres que el registro no guarda");
    // Written by SQL because the store would cut the text. The row now holds all 56 characters,
    // while a loaded record holds the first 40, "Concepto de sesenta caracteres que el re".
    exec(QStringLiteral("UPDATE Cheques SET ConceptoEgreso = '%1' WHERE Id_Cheque = %2")
             .arg(largo)
             .arg(c.IdCheque));
    const QString antes = fila(c.IdCheque);

    TRCheque leido;
    ASSERT_TRUE(CargarCheque(leido, c.IdCheque));
    EXPECT_EQ(leido.ConceptoEgreso, largo.left(40));
    ASSERT_TRUE(ActualizarCheque(leido));
    // An update that simply wrote the record back would shorten the concept in the row to 40
    // characters. A field the caller did not change must keep what the column had.
    EXPECT_EQ(fila(c.IdCheque), antes) << "a load and an update with nothing changed";

    // The drawer, the own flag and the drawee bank stay; what the caller changed is written, a
    // concept cut to 40.
    leido.FirmanteNombre1 = QStringLiteral("Otro");
    leido.FirmanteCUIT1 = QStringLiteral("27-1");
    leido.EsPropio = false;
    leido.IdEntidadBancaria = 5;
    leido.EntregadoA = QStringLiteral("Nuevo Destino");
    leido.EnCartera = false;
    leido.ConceptoIngreso = QStringLiteral("Un concepto nuevo que pasa de los cuarenta caracteres");
    // Has 41 characters, so the cut drops just the final A. It differs from the loaded text from
    // the 32nd character on, within the 40 that the record keeps, so it counts as changed.
    leido.ConceptoEgreso = QStringLiteral("Concepto de sesenta caracteres QUE CAMBIA");
    ASSERT_TRUE(ActualizarCheque(leido));
    TRCheque despues;
    ASSERT_TRUE(CargarCheque(despues, c.IdCheque));
    // c still holds the values of the insert and leido those the caller tried to write, so
    // equality with c means the update passed over these fields.
    EXPECT_EQ(despues.FirmanteNombre1, c.FirmanteNombre1);
    EXPECT_EQ(despues.FirmanteCUIT1, c.FirmanteCUIT1);
    EXPECT_TRUE(despues.EsPropio);
    EXPECT_EQ(despues.IdEntidadBancaria, c.IdEntidadBancaria);
    EXPECT_EQ(despues.EntregadoA, QStringLiteral("Nuevo Destino"));
    EXPECT_FALSE(despues.EnCartera);
    // Read by SQL because the load cuts concepts to 40 characters itself and would hide a longer
    // text in the row.
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT(ConceptoIngreso, '|', ConceptoEgreso) FROM "
                                   "Cheques WHERE Id_Cheque = %1")
                        .arg(c.IdCheque))
                  .toString(),
        QStringLiteral("Un concepto nuevo que pasa de los cuaren|Concepto de sesenta caracteres "
                       "QUE CAMBI"));

    MsjGuion guion;
    // completo() sets no IdCheque, so there is no row to update: the call returns false and
    // explains itself in a message, which the script records.
    TRCheque sinId = completo();
    EXPECT_FALSE(ActualizarCheque(sinId));
    EXPECT_EQ(
        guion.textos(), QStringList { QStringLiteral("Parametro debe tener cargo el campo Id") });
}

TEST_F(AlmacenChequesTest, ElNumeroInternoSeTomaDelNumeradorYVuelveSiLaUnidadSeDeshace)
{
    TRCheque c;
    {
        // With a unit already open the draw joins it instead of committing by itself, so the
        // rollback takes back the step from 1 to 2.
        const auto unidad = unidadLeida();
        ASSERT_TRUE(BloquearTablasCheques(c));
        EXPECT_EQ(c.NroInterno, QStringLiteral("1"));
        unidad->rollback();
    }
    EXPECT_EQ(proximo(), 1) << "a rolled-back unit gives its number back";

    // No unit is open now, so the call commits its own and the numerator stays at 2. It hands out
    // 1 again and fills in the entity, branch, point of sale, currency, rate and user of the new
    // cheque.
    ASSERT_TRUE(BloquearTablasCheques(c));
    EXPECT_EQ(c.IdEntidad, kEntidad);
    EXPECT_EQ(c.IdSucursal, 1);
    EXPECT_EQ(c.IdPtoVta, 3);
    EXPECT_EQ(c.NroPtoVta, QStringLiteral("0007"));
    EXPECT_EQ(c.NroInterno, QStringLiteral("1"));
    EXPECT_EQ(c.Divisa, QChar(u'P'));
    EXPECT_EQ(c.Cotizacion, imp("1"));
    EXPECT_EQ(c.ResponsableIngreso, QStringLiteral("cajero"));
    EXPECT_EQ(c.Estado, 20);
    EXPECT_EQ(proximo(), 2) << "kept by its own unit";
    c.Importe = imp("10");
    ASSERT_TRUE(InsertarCheque(c));

    // The next number already taken: refused, the numerator left alone.
    exec("INSERT INTO Cheques (Id_Entidad, NroInterno, Estado) VALUES (5, '2', 20)");
    {
        MsjGuion guion;
        EXPECT_FALSE(BloquearTablasCheques(c));
        EXPECT_EQ(guion.textos(), QStringList { QStringLiteral("Ya existe el Cheque 2") });
    }
    // The refused draw would have moved the numerator to 3; it still says 2, so the same clash can
    // be provoked again below.
    EXPECT_EQ(proximo(), 2);
    {
        // Inside a caller's unit the refusal undoes it, without a box while the row is held.
        MsjGuion guion;
        const auto unidad = unidadLeida();
        // The same clash on number 2 as above, but with the caller's unit open it comes as an
        // exception rather than as false and a message.
        EXPECT_THROW(BloquearTablasCheques(c), EKzError);
        EXPECT_TRUE(guion.pedidos().empty());
    }
    EXPECT_EQ(proximo(), 2);
}

// Eight workstations storing cheques at once, each in a read-committed unit of its own that the
// draw and the insert join; every third unit is rolled back after both.
TEST_F(AlmacenChequesTest, OchoPuestosNumeranCadaChequeUnaVezSinSaltear)
{
    // Each workstation runs 24 units. Draw and insert use the connection they are given, so both
    // belong to the same unit and the numerator row stays locked from the draw until that unit
    // ends.
    const auto puestos = testsupport::OchoPuestosEnUnidad(
        databaseName(), 24, [](platform::Connection &conexion, int) {
            TRCheque c;
            c.IdEntidad = kEntidad;
            c.IdPtoVta = 3;
            c.Estado = 20;
            // A refusal comes back as a value. Throwing it stops the unit before the insert, which
            // would otherwise store a cheque with no number drawn for it.
            if (const auto rechazo = detail::TomarNroInternoCheque(&conexion, c))
                throw platform::DatabaseError(*rechazo);
            detail::InsertarFilaCheque(&conexion, c);
            return c.NroInterno;
        });
    const int confirmados = testsupport::CadaNumeroUnaVez(puestos);
    // Of 24 units per workstation 8 are rolled back, which leaves 16, or 128 for the eight.
    EXPECT_EQ(confirmados, 8 * 16);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Cheques"), confirmados) << "the rolled-back rows went";
    EXPECT_EQ(entero("SELECT COUNT(DISTINCT NroInterno) FROM Cheques"), confirmados);
    // With 128 distinct numbers stored and 129 next, numbers 1 to 128 are all in use: a
    // rolled-back number went to a later unit and left no gap.
    EXPECT_EQ(proximo(), confirmados + 1);
}

TEST_F(AlmacenChequesTest, AnularCambiaElEstadoOBorraYPreguntaSiSePide)
{
    exec("INSERT INTO Cheques (Id_Cheque, Id_Entidad, Estado) VALUES (1, 5, 20), (2, 5, 20)");
    // Id 0 means there is no cheque to annul: the call succeeds and, as the count at the end
    // shows, logs nothing.
    EXPECT_TRUE(AnularCheque(0, false, false, 3));
    {
        MsjGuion guion;
        // The answer has to be queued before the call that asks. A no makes it return false and
        // leaves the state at 20.
        guion.responderNo();
        EXPECT_FALSE(AnularCheque(1, false, true, 3));
        EXPECT_EQ(guion.textos(), QStringList { QStringLiteral("Borrar Cheque?") });
    }
    EXPECT_EQ(entero("SELECT Estado FROM Cheques WHERE Id_Cheque = 1"), 20);
    EXPECT_TRUE(AnularCheque(1, false, false, 3));
    EXPECT_EQ(entero("SELECT Estado FROM Cheques WHERE Id_Cheque = 1"), 3);
    // With the second argument true the row is deleted instead of being given the state in the
    // last argument.
    EXPECT_TRUE(AnularCheque(2, true, false, 0));
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Cheques WHERE Id_Cheque = 2"), 0);
    // The change of state and the deletion are logged under the same action, one entry each; the
    // call with id 0 and the one answered no add none.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM UsuariosLog WHERE Accion = 'Eliminó Cheque'"), 2);
}

// Most rows that must stay out carry amounts of 500 or 1000, so one let in by mistake is easy to
// recognise in the total.
TEST_F(AlmacenChequesTest, LosTotalesDeCarteraPasanCadaChequeALaDivisaDeLaEmpresa)
{
    // Company 40 keeps pesos, 44 dollars (1000).
    exec("INSERT INTO Cheques (Id_Entidad, Id_RecibidoDe, EnCartera, FechaDeposito, Divisa, "
         "Cotizacion, Importe, Estado) VALUES "
         "(5, 40, 1, '2026-01-01', 'P', 1, 100, 20), "
         "(5, 40, 1, '2026-01-01', 'D', 900, 2, 20), "
         "(5, 40, 1, '2026-01-01', 'P', 1, 7, 44), "
         "(5, 40, 1, '2026-01-01', 'P', 1, 1000, 3), "
         "(5, 40, 1, '2026-01-01', 'P', 1, 1000, 22), "
         "(9, 40, 1, '2026-01-01', 'P', 1, 1000, 20), "
         "(5, 40, 0, CURDATE(), 'P', 1, 30, 20), "
         "(5, 40, 0, CURDATE() + INTERVAL 5 DAY, 'D', 1000, 1, 20), "
         "(5, 40, 0, CURDATE() - INTERVAL 1 DAY, 'P', 1, 500, 20), "
         "(5, 44, 1, '2026-01-01', 'P', 1, 5000, 20), "
         "(5, 44, 1, '2026-01-01', 'D', 950, 3, 20)");
    // A cheque in another currency is converted at its own rate, 900, not at the 1000 of Divisas.
    // State 44 counts, while states 3 and 22 and the cheque of entity 9 do not.
    EXPECT_EQ(GetTotalChequesEnCartera(40), imp("1907")) << "100 + 2 x 900 + a rejected 7";
    // Adds cheques out of the portfolio whose deposit date is today or later: 30 pesos plus 1
    // dollar at 1000. The 500 dated yesterday is left out.
    EXPECT_EQ(GetTotalChequesEntregadosAFuturo(40), imp("1030"));
    // The total is in dollars: 5000 pesos divided by the currency table's 1000 give 5, plus 3
    // already in dollars. The 950 on the dollar cheque is not used, as no conversion is needed.
    EXPECT_EQ(GetTotalChequesEnCartera(44), imp("8"));
    // A company with no cheques, and below one with none delivered, gives zero rather than an
    // error.
    EXPECT_EQ(GetTotalChequesEnCartera(41), TImporte());
    EXPECT_EQ(GetTotalChequesEntregadosAFuturo(44), TImporte());
}

TEST_F(AlmacenChequesTest, LasImagenesSeGuardanComoBytesJpegOPng)
{
    exec("INSERT INTO Cheques (Id_Cheque, Id_Entidad, Estado) VALUES (12, 5, 20)");
    const QByteArray jpeg = imagen("JPG", Qt::red);
    const QByteArray png = imagen("PNG", Qt::blue);
    const QByteArray dorso = imagen("PNG", Qt::green);
    // Makes sure the encoder really produced a JPEG, which begins with the bytes FF D8; otherwise
    // the steps below would run on something else.
    ASSERT_TRUE(jpeg.startsWith("\xFF\xD8"));
    MsjGuion guion;
    ASSERT_TRUE(GrabarImagenCheque(12, true, jpeg));
    ASSERT_TRUE(GrabarImagenCheque(12, true, png));
    ASSERT_TRUE(GrabarImagenCheque(12, false, dorso));
    EXPECT_TRUE(guion.pedidos().empty());

    const QList<TImagenCheque> frente = ImagenesCheque(12, true);
    ASSERT_EQ(frente.size(), 2) << "two of one side coexist";
    // The list comes newest first: the PNG was stored after the JPEG and is at index 0.
    EXPECT_EQ(frente[0].Imagen, png);
    EXPECT_EQ(frente[1].Imagen, jpeg);
    // The name carries the cheque id padded to ten digits, F for the front or D for the back, and
    // a number of up to five digits after the @. It ends in .jpg even though this picture is a
    // PNG.
    EXPECT_TRUE(frente[0].FileNameServer.contains(
        QRegularExpression(QStringLiteral("^_DBsFiles/5ChqF_0000000012@[0-9]{1,5}\\.jpg$"))))
        << frente[0].FileNameServer.toStdString();
    const QList<TImagenCheque> atras = ImagenesCheque(12, false);
    ASSERT_EQ(atras.size(), 1);
    EXPECT_EQ(atras[0].Imagen, dorso);
    EXPECT_TRUE(atras[0].FileNameServer.startsWith(QStringLiteral("_DBsFiles/5ChqD_")));

    // Empty writes nothing; anything but JPEG or PNG bytes that decode is refused.
    EXPECT_TRUE(GrabarImagenCheque(12, true, QByteArray()));
    // Three ways to fail: plain text, a valid picture in a format that is not accepted, and nine
    // bytes that open like a JPEG but cannot be decoded, which a look at the first bytes alone
    // would let through.
    const QByteArray noImagenes[] = { QByteArray("texto que no es imagen"), imagen("BMP", Qt::red),
        QByteArray("\xFF\xD8\xFF\xE0 roto", 9) };
    for (const QByteArray &mala : noImagenes) {
        // Drops the messages of the previous round, so the list compared below holds just this
        // refusal.
        guion.limpiar();
        EXPECT_FALSE(GrabarImagenCheque(12, true, mala));
        EXPECT_EQ(guion.textos(),
            QStringList { QStringLiteral("La imagen del cheque debe ser una imagen JPEG o PNG.") });
    }
    // Still the JPEG, the PNG and the back: neither the empty picture nor the refused ones left a
    // row.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Cheques_Imagenes"), 3);
}

} // namespace
} // namespace pruebas
