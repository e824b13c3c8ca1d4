// The store of points of sale and the print settings per point of sale and voucher type, on a
// company database and a workstation of the test's own.

#include "puestoptovta_prueba.h"

#include "foundation/dtmodescalares.h"
#include "vouchers/datospuntosdeventa.h"
#include "vouchers/tiposcomprobantes.h"

#include <QFile>

using pruebas::kEntidad;
using pruebas::PuestoPtoVtaTest;

namespace {

// The database, the printer list and the temporary folders come from the base fixture; this adds
// only a shortcut for counts.
class DatosPuntosDeVentaTest : public PuestoPtoVtaTest
{
protected:
    qint64 cuenta(const QString &sql) { return valor(sql).toLongLong(); }
};

} // namespace

TEST_F(DatosPuntosDeVentaTest, NumberIsPaddedOrCut)
{
    // The result is four digits or nothing. Short numbers are padded on the left, long ones keep
    // their first four digits, blanks around are dropped, and text without digits gives an empty
    // string.
    const std::pair<const char *, const char *> casos[] = { { "5", "0005" }, { "123456", "1234" },
        { " 12 ", "0012" }, { "0003", "0003" }, { "", "" }, { "ab", "" } };
    for (const auto &[typed, stored] : casos)
        EXPECT_EQ(NormalizarNroPtoVta(QString::fromLatin1(typed)), QString::fromLatin1(stored))
            << typed;
}

TEST_F(DatosPuntosDeVentaTest, NewPointOfSaleGetsNumeratorsSettingsAndRefusesADuplicate)
{
    MsjGuion guion;
    // Returns the new id, or 0 when it refuses. The number is stored padded and the description
    // with a capital, as read back below.
    const qint32 id = AltaPuntoDeVenta(kEntidad, ClasePtoVtaImprenta, "7", "mostrador");
    ASSERT_GT(id, 0);
    EXPECT_TRUE(guion.pedidos().empty()) << guion.textos().join('|').toStdString();
    TRPuntoDeVenta pv;
    ASSERT_TRUE(CargarPuntoDeVenta(id, pv));
    EXPECT_EQ(pv.NroPtoVta, "0007");
    EXPECT_EQ(pv.Descripcion, "Mostrador");
    EXPECT_EQ(pv.IdEntidad, kEntidad);
    EXPECT_GT(
        cuenta(QStringLiteral("SELECT COUNT(*) FROM NumeradoresComprobantes WHERE Id_PtoVta = %1")
                   .arg(id)),
        0);
    // Its workstation key exists: the settings can be written and read back.
    SetTestFE(id, true);
    EXPECT_TRUE(GetTestFE(id));
    // A pre-printed point of sale has no fiscal row; the next test covers the class that does.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM PuntosDeVentasDatosFiscales"), 0);

    // The same number again, typed otherwise, is refused and nothing is stored.
    EXPECT_EQ(AltaPuntoDeVenta(kEntidad, ClasePtoVtaImprenta, "0007", "Otro"), 0);
    // The message shows the normalized number: the comparison is made on "0007", which is why "7"
    // and "0007" clash.
    EXPECT_EQ(guion.ultimo().texto, "Ya existe un Punto de Ventas con : 0007");
    EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Error);
    // Another entity may use it, and so may this one once the first is deleted.
    EXPECT_GT(AltaPuntoDeVenta(6, ClasePtoVtaImprenta, "7", "Seis"), 0);
    // State 22 marks a deleted row. The row stays in the table, so the duplicate check has to skip
    // it by its state.
    exec(QStringLiteral("UPDATE PuntosDeVentas SET Estado = 22 WHERE Id_PtoVta = %1").arg(id));
    EXPECT_GT(AltaPuntoDeVenta(kEntidad, ClasePtoVtaImprenta, "7", "Nuevo"), 0);

    guion.limpiar();
    // A description of only blanks counts as empty, and the refusal comes before anything is
    // stored.
    EXPECT_EQ(AltaPuntoDeVenta(kEntidad, ClasePtoVtaImprenta, "8", "  "), 0);
    EXPECT_EQ(guion.textos(), QStringList { "Debe asignar una Descripción." });
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM PuntosDeVentas WHERE NroPtoVta = '0008'"), 0);
}

TEST_F(DatosPuntosDeVentaTest, FiscalPointOfSaleGetsItsFiscalDefaults)
{
    MsjGuion guion;
    const qint32 id = AltaPuntoDeVenta(kEntidad, ClasePtoVtaFiscal, "3", "Fiscal");
    ASSERT_GT(id, 0);
    EXPECT_EQ(
        columna(QStringLiteral("SELECT CONCAT_WS('/', Marca, Modelo, Puerto, Baudios, Estado) "
                               "FROM PuntosDeVentasDatosFiscales WHERE Id_PtoVta = %1")
                    .arg(id)),
        QStringList { "Hasar/8/3/9600/20" });
    // Changing an existing pre-printed one to fiscal adds the row once.
    const qint32 otro = AltaPuntoDeVenta(kEntidad, ClasePtoVtaImprenta, "4", "Imprenta");
    // Called twice on purpose: the second call finds the fiscal row already there and must not add
    // another.
    ASSERT_TRUE(ModificarPuntoDeVenta(otro, "imprenta", ClasePtoVtaFiscal, 0));
    ASSERT_TRUE(ModificarPuntoDeVenta(otro, "imprenta", ClasePtoVtaFiscal, 0));
    EXPECT_EQ(cuenta(QStringLiteral(
                  "SELECT COUNT(*) FROM PuntosDeVentasDatosFiscales WHERE Id_PtoVta = %1")
                         .arg(otro)),
        1);
    EXPECT_EQ(GetClasePtoVta(otro), ClasePtoVtaFiscal);
}

// Vouchers of any branch keep the point of sale; only a point of sale with none is deleted, and
// then with its fiscal row.
TEST_F(DatosPuntosDeVentaTest, DeletingIsRefusedWhileAnyBranchHasVouchers)
{
    MsjGuion guion;
    const qint32 id = AltaPuntoDeVenta(kEntidad, ClasePtoVtaFiscal, "9", "Fiscal");
    // Four vouchers over two branches, in states 20, 20, 3 and 22. The refusal counts 3 of them:
    // the deleted one is left out, while state 3 still holds the point of sale.
    exec(QStringLiteral(
        "INSERT INTO Facturas (Id_Entidad, Id_Sucursal, Id_PtoVta, TipoComprobante, "
        "NroComprobante, Estado) VALUES (5, 1, %1, 13, '1', 20), (5, 2, %1, 13, '2', "
        "20), (5, 2, %1, 13, '3', 3), (5, 2, %1, 13, '4', 22)")
             .arg(id));
    EXPECT_FALSE(EliminarPuntoDeVenta(id));
    EXPECT_EQ(guion.ultimo().texto,
        "Operación imposible de realizar, ya que exiten (3) Comprobantes con ese punto de venta.");
    EXPECT_EQ(GetNroPtoVta(id), "0009");

    exec(QStringLiteral("UPDATE Facturas SET Estado = 22 WHERE Id_PtoVta = %1").arg(id));
    guion.limpiar();
    // With no live vouchers left the deletion is allowed but must be confirmed. Answering No
    // returns false and the same call can be made again.
    guion.responderNo();
    EXPECT_FALSE(EliminarPuntoDeVenta(id));
    EXPECT_EQ(guion.ultimo().texto, "Seguro de borrar el punto de venta : 0009 Fiscal ?");
    guion.responderSi();
    EXPECT_TRUE(EliminarPuntoDeVenta(id));
    // Nothing is removed physically: both the point of sale and its fiscal row go to state 22.
    EXPECT_EQ(columna(QStringLiteral(
                  "SELECT Estado FROM PuntosDeVentas WHERE Id_PtoVta = %1 UNION ALL "
                  "SELECT Estado FROM PuntosDeVentasDatosFiscales WHERE Id_PtoVta = %1")
                          .arg(id)),
        (QStringList { "22", "22" }));
}

// Point of sale 256 and point of sale 0 are different keys: nothing of one reads as the other.
TEST_F(DatosPuntosDeVentaTest, SettingsAreKeyedByTheWholeId)
{
    InicializarRegPtoVta(0, kEntidad);
    // 256 is the first id whose low byte is 0. If the key were cut to one byte, it would read back
    // everything written for 0 below.
    InicializarRegPtoVta(256, kEntidad);
    ASSERT_TRUE(SetImpresoraTipoCmp(0, 12, "Ticket Caja"));
    SetPrnTipoCmpPDF(0, 12, true);
    SetTestFE(0, true);
    SetCrtFE(0, "/certs/cero.crt");
    const TConfigImpresionComprobante c = LeerConfigImpresion(256, 12);
    // Still the first printer of the list, as left by the initialization, although 0 has been
    // given another.
    EXPECT_EQ(c.Impresora, "Laser Oficina");
    EXPECT_FALSE(c.GenerarPDF);
    EXPECT_FALSE(GetTestFE(256));
    EXPECT_NE(GetCrtFE(256), "/certs/cero.crt");
    EXPECT_EQ(LeerConfigImpresion(0, 12).Impresora, "Ticket Caja");
}

TEST_F(DatosPuntosDeVentaTest, PrinterFollowsItsNameWhenTheListChanges)
{
    InicializarRegPtoVta(1, kEntidad);
    // Both the name and its position in the list are stored, here position 2. The name is looked
    // up first and the position is the fallback.
    EXPECT_TRUE(SetImpresoraTipoCmp(1, 13, "PDF Virtual"));
    EXPECT_EQ(GetPrnTipoCmp(1, 13), 2);
    // A new printer listed first shifts the slots; the name still finds the chosen one.
    impresoras.prepend("Nueva");
    // After the insertion position 2 holds "Ticket Caja", so going by position would print on the
    // wrong printer.
    EXPECT_EQ(ImpresoraTipoCmp(1, 13), "PDF Virtual");
    // Once it is uninstalled the slot rules: a slot past the list is reset to the first.
    impresoras = QStringList { "Nueva", "Laser Oficina" };
    EXPECT_EQ(ImpresoraTipoCmp(1, 13), "Nueva");
    // The fallback also corrects the stored position, but not the stored name, which is still "PDF
    // Virtual" further down.
    EXPECT_EQ(GetPrnTipoCmp(1, 13), 0);
    // A name that is not installed is never stored.
    EXPECT_FALSE(SetImpresoraTipoCmp(1, 13, "Fantasma"));
    EXPECT_EQ(GetPrnTipoCmpNombre(1, 13), "PDF Virtual");
    impresoras.clear();
    EXPECT_EQ(ImpresoraTipoCmp(1, 13), QString());
}

TEST_F(DatosPuntosDeVentaTest, GeneralPrinterCoversEveryPrintableType)
{
    InicializarRegPtoVta(1, kEntidad);
    ASSERT_TRUE(SetImpresoraTodosLosTipos(1, "Ticket Caja"));
    int vistos = 0;
    // The counter is an int because a quint8 could never exceed 255 and the loop would not end.
    for (int tipo = 1; tipo <= 255; ++tipo) {
        if (!TiposImprimibles.contiene(tipo))
            continue;
        ++vistos;
        EXPECT_EQ(GetPrnTipoCmp(1, tipo), 1) << tipo;
        EXPECT_EQ(ImpresoraTipoCmp(1, quint8(tipo)), "Ticket Caja") << tipo;
    }
    // Guards against an empty set of printable types, with which the loop would pass without
    // checking anything.
    EXPECT_GT(vistos, 30);
    EXPECT_FALSE(SetImpresoraTodosLosTipos(1, "Fantasma"));
}

TEST_F(DatosPuntosDeVentaTest, PdfFolderMustExistAndBeWritable)
{
    InicializarRegPtoVta(1, kEntidad);
    const QString antes = GetPDFPath(1);
    MsjGuion guion;
    EXPECT_FALSE(SetCarpetaPDFPtoVta(1, carpeta("x") + "/no/existe"));
    EXPECT_TRUE(guion.ultimo().texto.startsWith("La carpeta de documentos PDF no existe: "));
    const QString soloLectura = carpeta("solo");
    QFile::setPermissions(soloLectura, QFile::ReadOwner | QFile::ExeOwner);
    // Asks about the directory itself through "/.", and skips the check when the permissions have
    // no effect.
    if (!QFileInfo(soloLectura + "/.").isWritable()) { // root ignores permissions
        EXPECT_FALSE(SetCarpetaPDFPtoVta(1, soloLectura));
        EXPECT_TRUE(guion.ultimo().texto.startsWith("No se puede escribir en la carpeta"));
    }
    // Neither refusal may touch the folder already set.
    EXPECT_EQ(GetPDFPath(1), antes);
    const QString buena = carpeta("pdf");
    EXPECT_TRUE(SetCarpetaPDFPtoVta(1, buena));
    // The path is stored with a closing slash, which the folder passed in did not have.
    EXPECT_EQ(GetPDFPath(1), buena + "/");
    EXPECT_EQ(LeerConfigImpresion(1, 13).CarpetaPDF, buena + "/");
}

TEST_F(DatosPuntosDeVentaTest, NumeratorValuesRoundTripAndMissingTypesAreNotCreated)
{
    MsjGuion guion;
    const qint32 id = AltaPuntoDeVenta(kEntidad, ClasePtoVtaImprenta, "2", "Caja");
    ASSERT_TRUE(SetCopiasNumerador(id, 13, 3));
    // The line break and the accented letter must both come back unchanged from the database.
    ASSERT_TRUE(SetNotaNumerador(id, 13, "Gracias por su compra\r\nCambios: 30 días"));
    ASSERT_TRUE(SetProximoNroNumerador(id, 13, 150));
    const TConfigImpresionComprobante c = LeerConfigImpresion(id, 13);
    EXPECT_TRUE(c.TieneNumerador);
    EXPECT_EQ(c.Copias, 3);
    EXPECT_EQ(c.ProximoNro, 150);
    EXPECT_EQ(c.Nota, "Gracias por su compra\r\nCambios: 30 días");
    // The paper type and the preview were never set in this test: they are what the new numerator
    // was created with.
    EXPECT_EQ(c.TipoPapel, 7);
    EXPECT_TRUE(c.Previsualizar);
    // Copies are held to 0..8.
    ASSERT_TRUE(SetCopiasNumerador(id, 13, 20));
    EXPECT_EQ(LeerConfigImpresion(id, 13).Copias, 8);

    const qint64 filas = cuenta("SELECT COUNT(*) FROM NumeradoresComprobantes");
    // Type 250 has no numerator at this point of sale. The setters update existing rows only, so
    // they return false, and neither they nor the reading may add a row.
    EXPECT_FALSE(SetCopiasNumerador(id, 250, 2));
    EXPECT_FALSE(SetNotaNumerador(id, 250, "x"));
    EXPECT_FALSE(LeerConfigImpresion(id, 250).TieneNumerador);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM NumeradoresComprobantes"), filas);
}

TEST_F(DatosPuntosDeVentaTest, PaperTypesComeFromTheFoldersFormsIni)
{
    const QString dir = carpeta("forms");
    // A folder without forms.ini gives an empty list.
    EXPECT_TRUE(TiposPapelCarpeta(dir).isEmpty());
    QFile f(dir + "/forms.ini");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The number in each key becomes the paper type, so 0 and 7 are returned and the gap between
    // them does not matter. The entry for 300 is left out.
    f.write("[Formularios]\r\nFrm0=Hoja A4\r\nFrm7=Continuo\r\nFrm300=Nunca\r\n");
    // Closing writes out the buffered text, which has to be on disk before the folder is read.
    f.close();
    const auto tipos = TiposPapelCarpeta(dir);
    ASSERT_EQ(tipos.size(), 2);
    EXPECT_EQ(tipos[0], qMakePair(0, QStringLiteral("Hoja A4")));
    EXPECT_EQ(tipos[1], qMakePair(7, QStringLiteral("Continuo")));
}
